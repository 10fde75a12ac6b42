#include "framework/database/attribute.h"
#include "framework/database/font_catalogue.h"
#include "framework/database/spec_cache.h"
#include "framework/database/specification.h"

#include "host/project_store.h"
#include "platform/api/slots.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Archi_frame::Archi_attribute;
using Archi_frame::Archi_spec_cache;
using Font_catalogue = Archi_spec_cache::font_catalogue;
namespace api = platform::api;
namespace pr = platform::api::project;

// Rewinds first, so one catalogue can be walked several times with different settings. The loop
// ends when next answers false.
std::vector<std::string> walk(Font_catalogue& catalogue, bool with_suffixes)
{
    std::vector<std::string> names;
    catalogue.rewind();
    std::string name;
    while (catalogue.next(name, with_suffixes))
        names.push_back(name);
    return names;
}

TEST(FontCatalogue, GroupsAFamilyUnderItsBaseName)
{
    Font_catalogue catalogue({"Alpha Narrow", "Alpha", "@Alpha", "Alpha Bold", "Beta", "Alpha",
                              "Gamma Sans Bold", "Gamma Sans", "Gammadion"});
    // The names come unsorted, with a repeat and with a name starting with @, which is left out.
    // "Gamma Sans Bold" begins with "Gamma Sans", so both words form the base, while "Gammadion"
    // stays a family of its own.
    EXPECT_EQ(walk(catalogue, false),
              (std::vector<std::string>{"Alpha", "Beta", "Gamma Sans", "Gammadion"}));
    // A name with suffixes is the base, a space and the suffix. The plain face has an empty
    // suffix, which leaves the space at the end, as in "Alpha ".
    EXPECT_EQ(walk(catalogue, true),
              (std::vector<std::string>{"Alpha ", "Alpha Bold", "Alpha Narrow", "Beta ",
                                        "Gamma Sans ", "Gamma Sans Bold", "Gammadion "}));
    EXPECT_EQ(catalogue.suffixes_of("Alpha"), (std::set<std::string>{"", "Bold", "Narrow"}));
    // Only base names can be looked up; a full name with its suffix gives an empty set.
    EXPECT_TRUE(catalogue.suffixes_of("Alpha Bold").empty());
    EXPECT_TRUE(catalogue.suffixes_of("@Alpha").empty());
}

// The next name need only begin with the leading words, compared without regard to case: it
// may go on within the last of them.
TEST(FontCatalogue, TheNextNameBeginsWithTheLeadingWordsIgnoringCase)
{
    Font_catalogue catalogue({"Ab Cd", "Ab Cde", "ARIAL", "Arial Black"});
    // "Ab Cde" begins with "Ab Cd": both words are the base; "Ab Cde" carries two words on.
    EXPECT_EQ(catalogue.suffixes_of("Ab Cd"), (std::set<std::string>{""}));
    EXPECT_EQ(catalogue.suffixes_of("Ab Cde"), (std::set<std::string>{""}));
    EXPECT_TRUE(catalogue.suffixes_of("Ab").empty());
    EXPECT_EQ(catalogue.suffixes_of("ARIAL"), (std::set<std::string>{""}));
    // Case is ignored when neighbours are compared but not in the look-up: "ARIAL" and "Arial" are
    // two families here, each with its own suffixes.
    EXPECT_EQ(catalogue.suffixes_of("Arial"), (std::set<std::string>{"Black"}));
    Font_catalogue empty;
    std::string name = "untouched";
    // When no name is left, next does not write to its output.
    EXPECT_FALSE(empty.next(name, true));
    EXPECT_EQ(name, "untouched");
}

TEST(FontCatalogue, ScriptNamesAreSplitOffTheEnd)
{
    // A script name counts only as whole words after a base, whatever its case, and comes back in
    // its standard spelling: "GREEK" gives "Greek". The longer name wins, so "Traditional Chinese"
    // is not cut down to "Chinese". Anything else keeps its full name and gets "Other".
    const std::pair<const char*, std::pair<std::string, std::string>> cases[] = {
        {"Alpha Cyrillic", {"Alpha", "Cyrillic"}},
        {"Alpha Traditional Chinese", {"Alpha", "Traditional Chinese"}},
        {"Alpha Chinese", {"Alpha", "Chinese"}},
        {"Alpha Central European", {"Alpha", "Central European"}},
        {"Alpha GREEK", {"Alpha", "Greek"}},
        {"Alpha Symbols", {"Alpha Symbols", "Other"}},
        {"Greek", {"Greek", "Other"}},
        {"AlphaGreek", {"AlphaGreek", "Other"}},
    };
    for (const auto& [name, split] : cases)
        EXPECT_EQ(Font_catalogue::split_script(name), split) << name;

    Font_catalogue catalogue;
    catalogue.add_name("Alpha Cyrillic");
    catalogue.add_name("Alpha Greek");
    catalogue.add_name("Alpha");
    // add_name files each font under its script. A bare "Alpha" therefore goes under "Other", not
    // under the empty suffix that the constructor's list would give it.
    EXPECT_EQ(catalogue.suffixes_of("Alpha"),
              (std::set<std::string>{"Cyrillic", "Greek", "Other"}));
    EXPECT_EQ(walk(catalogue, false), (std::vector<std::string>{"Alpha"}));
}

class SpecCache : public Host_fixture
{
  protected:
    host::Project_store& project() { return host::project_store(host()); }
};

TEST_F(SpecCache, WalksTheProjectsFontsBuiltOnce)
{
    for (const char* font : {"Alpha", "Alpha Bold", "@Alpha", "Removed", "Beta"})
        project().add_attribute(pr::attribute_type_font, font);
    // The fonts are numbered from 1 in the order added, so 4 is "Removed".
    project().delete_attribute(pr::attribute_type_font, 4);
    Archi_spec_cache cache(nullptr);
    std::string name;
    ASSERT_TRUE(cache.get_first_font(name, false));
    EXPECT_EQ(name, "Alpha");
    ASSERT_TRUE(cache.get_next_font(name, false));
    EXPECT_EQ(name, "Beta");
    EXPECT_FALSE(cache.get_next_font(name, false));
    ASSERT_TRUE(cache.get_first_font(name, true));
    EXPECT_EQ(name, "Alpha ");
    // The old entry shows that get_font_scripts replaces the contents of the set instead of adding
    // to them.
    std::set<std::string> scripts = {"stale"};
    EXPECT_EQ(&cache.get_font_scripts(scripts, "Alpha"), &scripts);
    EXPECT_EQ(scripts, (std::set<std::string>{"", "Bold"}));
    cache.get_font_scripts(scripts, "Removed");
    EXPECT_TRUE(scripts.empty());
    // The catalogue is kept: later changes of the project do not reach it.
    const std::size_t counts = host().count_calls(api::slot_host_attribute_count);
    project().add_attribute(pr::attribute_type_font, "Zeta");
    ASSERT_TRUE(cache.get_first_font(name, false));
    // An unchanged number of count calls shows that get_first_font did not ask the project again
    // after "Zeta" was added.
    EXPECT_EQ(host().count_calls(api::slot_host_attribute_count), counts);
}

TEST_F(SpecCache, AProjectWithoutFontsGivesNone)
{
    Archi_spec_cache cache(nullptr);
    std::string name = "untouched";
    EXPECT_FALSE(cache.get_first_font(name, true));
    EXPECT_EQ(name, "untouched");
    EXPECT_EQ(cache.type_count(pr::attribute_type_font), 0);
    pr::Attribute_record record;
    EXPECT_FALSE(cache.read_attribute(pr::attribute_type_font, 1, record));
}

TEST(SpecCacheKey, OrdersByTypeThenIndex)
{
    using Key = Archi_spec_cache::attr_key;
    // The key takes the index first and the type second. Index 5 of type 1 comes before index 1 of
    // type 2, because the type is compared first.
    EXPECT_TRUE(Key(5, 1) < Key(1, 2));
    EXPECT_TRUE(Key(1, 2) < Key(2, 2));
    EXPECT_FALSE(Key(2, 2) < Key(2, 2));
    EXPECT_TRUE(Key(2, 2) == Key(2, 2));
    EXPECT_FALSE(Key(2, 2) == Key(2, 3));
    // Types compare as signed numbers, indices as signed 16-bit numbers.
    EXPECT_TRUE(Key(1, 0xFFFFFFFFu) < Key(1, 1));
    // The types are equal here, so the index decides, and -1 comes before 1.
    EXPECT_TRUE(Key(-1, 2) < Key(1, 2));
}

TEST_F(SpecCache, KeepsOneObjectPerAttributeAndHandsOutClones)
{
    project().add_attribute(1, "Pen");
    project().add_attribute(2, "Site", pr::layer_hidden);
    Archi_spec_cache cache(nullptr);
    Archi_attribute* pen = cache.get_cached(1, 1);
    ASSERT_NE(pen, nullptr);
    // The same pointer comes back, and it belongs to the cache: the test keeps it bare and deletes
    // only the clones.
    EXPECT_EQ(cache.get_cached(1, 1), pen);
    std::unique_ptr<Archi_attribute> one(cache.get_attribute(1, 1));
    std::unique_ptr<Archi_attribute> two(cache.get_attribute(1, 1));
    ASSERT_NE(one, nullptr);
    EXPECT_NE(one.get(), pen);
    EXPECT_NE(one.get(), two.get());
    EXPECT_EQ(one->get_name(), "Pen");
    // A miss is not remembered.
    EXPECT_EQ(cache.get_cached(4, 1), nullptr);
    // The pen alone is counted; looking for a fill that does not exist left no empty entry behind.
    EXPECT_EQ(cache.cached_count(), 1u);
    // The cursor stands on the pen: current_cached is the same object.
    EXPECT_EQ(cache.current_cached(), pen);
    std::unique_ptr<Archi_attribute> current(cache.make_attribute());
    ASSERT_NE(current, nullptr);
    EXPECT_NE(current.get(), pen);

    // Changes through a clone reach the project, not the cache.
    Archi_attribute* site = cache.get_cached(1, 2);
    std::unique_ptr<Archi_attribute> clone(cache.get_attribute(1, 2));
    clone->set_flags(0);
    ASSERT_TRUE(clone->store(&cache));
    EXPECT_EQ(project().attribute_at(2, 1)->flags, 0);
    EXPECT_EQ(site->get_flags(), pr::layer_hidden);
    // The entry is found from the clone's own type and index. The cached layer goes, so site must
    // not be used from here on, and the next get_cached reads the new flags from the project.
    cache.forget_attribute(*clone);
    EXPECT_EQ(cache.get_cached(1, 2)->get_flags(), 0);
    // Forgetting an entry the cache does not hold changes nothing: the pen and the layer read
    // again make two.
    cache.forget(9, 9);
    EXPECT_EQ(cache.cached_count(), 2u);
    cache.clear();
    EXPECT_EQ(cache.cached_count(), 0u);
}

TEST_F(SpecCache, TypesWithoutAClassAreNotCachedAndNotSkipped)
{
    project().add_attribute(11, "Eleven");
    project().add_attribute(12, "Twelve");
    Archi_spec_cache cache(nullptr);
    ASSERT_EQ(cache.current_type(), 11u);
    EXPECT_EQ(cache.current_cached(), nullptr);
    EXPECT_EQ(cache.make_attribute(), nullptr);
    // make_attribute did not move on to the entry of type 12 in search of one it could wrap.
    EXPECT_EQ(cache.current_type(), 11u);
    EXPECT_EQ(cache.get_attribute(1, 11), nullptr);
}

TEST_F(SpecCache, LayerOperationsGoThroughTheCachesClones)
{
    project().add_attribute(2, "Locked", pr::layer_locked | pr::layer_hidden);
    Archi_spec_cache cache(nullptr);
    Archi_attribute* cached = cache.get_cached(1, 2);
    cache.make_layer_usable(1);
    EXPECT_EQ(project().attribute_at(2, 1)->flags, 0);
    // The layer was changed through a clone, so the cached object still shows both flags until it
    // is forgotten.
    EXPECT_EQ(cached->get_flags(), pr::layer_locked | pr::layer_hidden);
    // The answer is true even though the only layer has no flags left to clear.
    EXPECT_TRUE(cache.clear_layer_flags());
}

} // namespace
