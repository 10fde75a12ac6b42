#include "framework/database/font_catalogue.h"
#include "framework/database/spec_cache.h"
#include "framework/database/specification.h"

#include "host/project_store.h"
#include "platform/api/slots.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

using Archi_frame::Archi_font_catalogue;
using Archi_frame::Archi_spec_cache;
namespace api = platform::api;

std::vector<std::string> walk(Archi_font_catalogue& catalogue, bool with_suffixes)
{
    std::vector<std::string> names;
    catalogue.rewind();
    std::string name;
    while (catalogue.next(name, with_suffixes))
        names.push_back(name);
    return names;
}

TEST(Font_catalogue, GroupsAFamilyUnderItsBaseName)
{
    Archi_font_catalogue catalogue({"Alpha Narrow", "Alpha", "@Alpha", "Alpha Bold", "Beta",
                                    "Alpha", "Gamma Sans Bold", "Gamma Sans", "Gammadion"});
    EXPECT_EQ(walk(catalogue, false),
              (std::vector<std::string>{"Alpha", "Beta", "Gamma Sans", "Gammadion"}));
    EXPECT_EQ(walk(catalogue, true),
              (std::vector<std::string>{"Alpha ", "Alpha Bold", "Alpha Narrow", "Beta ",
                                        "Gamma Sans ", "Gamma Sans Bold", "Gammadion "}));
    EXPECT_EQ(catalogue.suffixes_of("Alpha"), (std::set<std::string>{"", "Bold", "Narrow"}));
    EXPECT_TRUE(catalogue.suffixes_of("Alpha Bold").empty());
    EXPECT_TRUE(catalogue.suffixes_of("@Alpha").empty());
}

TEST(Font_catalogue, WordsMatchWholeAndWithoutRegardToCase)
{
    // "Ab Cd" is no family of "Ab Cde"; "ARIAL" and "Arial Black" are one.
    Archi_font_catalogue catalogue({"Ab Cd", "Ab Cde", "ARIAL", "Arial Black"});
    EXPECT_EQ(catalogue.suffixes_of("Ab"), (std::set<std::string>{"Cd", "Cde"}));
    EXPECT_EQ(catalogue.suffixes_of("ARIAL"), (std::set<std::string>{""}));
    EXPECT_EQ(catalogue.suffixes_of("Arial"), (std::set<std::string>{"Black"}));
    Archi_font_catalogue empty;
    std::string name = "untouched";
    EXPECT_FALSE(empty.next(name, true));
    EXPECT_EQ(name, "untouched");
}

class Spec_cache : public Host_fixture
{
  protected:
    host::Project_store& project() { return host::project_store(host()); }
};

TEST_F(Spec_cache, WalksTheProjectsFontsBuiltOnce)
{
    for (const char* font : {"Alpha", "Alpha Bold", "@Alpha", "Removed", "Beta"})
        project().add_attribute(api::project::attribute_type_font, font);
    project().delete_attribute(api::project::attribute_type_font, 4);
    Archi_spec_cache cache(nullptr);
    std::string name;
    ASSERT_TRUE(cache.get_first_font(name, false));
    EXPECT_EQ(name, "Alpha");
    ASSERT_TRUE(cache.get_next_font(name, false));
    EXPECT_EQ(name, "Beta");
    EXPECT_FALSE(cache.get_next_font(name, false));
    ASSERT_TRUE(cache.get_first_font(name, true));
    EXPECT_EQ(name, "Alpha ");
    std::set<std::string> scripts = {"stale"};
    EXPECT_EQ(&cache.get_font_scripts(scripts, "Alpha"), &scripts);
    EXPECT_EQ(scripts, (std::set<std::string>{"", "Bold"}));
    cache.get_font_scripts(scripts, "Removed");
    EXPECT_TRUE(scripts.empty());
    // The catalogue is kept: later changes of the project do not reach it.
    project().add_attribute(api::project::attribute_type_font, "Zeta");
    ASSERT_TRUE(cache.get_first_font(name, false));
    EXPECT_EQ(host().count_calls(api::slot_host_attribute_count), 1u);
}

TEST_F(Spec_cache, AProjectWithoutFontsGivesNone)
{
    Archi_spec_cache cache(nullptr);
    std::string name = "untouched";
    EXPECT_FALSE(cache.get_first_font(name, true));
    EXPECT_EQ(name, "untouched");
    EXPECT_EQ(cache.type_count(api::project::attribute_type_font), 0);
    api::project::Attribute_record record;
    EXPECT_FALSE(cache.read_attribute(api::project::attribute_type_font, 1, record));
}

} // namespace
