/*
 * Runs the library and its cache against an in-process host that holds two hand-made parts, a type
 * 4 object and a type 11 picture. The set-up puts them into the host's project store, so the
 * look-ups travel through the host interface and come back as definitions. Part numbers follow the
 * order of adding, 1 for the object and 2 for the picture, and the expected indices depend on it.
 * The cache test also counts the host's read calls, to tell a cached answer from a fresh one.
 */
#include "framework/libpart/lib_cache.h"
#include "framework/libpart/library.h"

#include "host/project_store.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using Archi_frame::Archi_lib_cache;
using Archi_frame::Archi_library;
namespace api = platform::api;

class Library : public Host_fixture
{
  protected:
    void SetUp() override
    {
        // The store belongs to the host, so the base set-up must run before project() is used.
        Host_fixture::SetUp();
        host::Project_part boundary;
        boundary.type = 4;
        boundary.name = u"Vellacor Boundary";
        boundary.file_name = u"Vellacor Boundary.gsm";
        boundary.location = "C:\\Library\\Vellacor Boundary.gsm";
        project().add_part(boundary);
        host::Project_part arrow;
        arrow.type = 11;
        arrow.name = u"north2";
        arrow.file_name = u"north2.tif";
        arrow.location = "C:\\Library\\north2.tif";
        // Sections are keyed by a four-character code and a number, and get_section has to be
        // given both.
        arrow.sections[{api::fourcc("GIFF"), 65535}] = {std::string("GIF89a-picture"), {}};
        project().add_part(arrow);
    }
    host::Project_store& project() { return host::project_store(host()); }
};

TEST_F(Library, FindsAPartByNameOrFileName)
{
    Archi_library library(nullptr);
    EXPECT_EQ(library.count(), 2);
    auto boundary = library.definition_by_name(u"Vellacor Boundary");
    ASSERT_NE(boundary, nullptr);
    EXPECT_EQ(boundary->get_index(), 1);
    EXPECT_EQ(boundary->get_type(), 4u);
    EXPECT_EQ(boundary->get_name(), u"Vellacor Boundary");
    EXPECT_EQ(boundary->get_file_name(), u"Vellacor Boundary.gsm");
    std::string path;
    boundary->get_location().ToPath(&path);
    EXPECT_EQ(path, "C:\\Library\\Vellacor Boundary.gsm");

    auto arrow = library.definition_by_name(u"north2.tif");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->get_type(), 11u);
    EXPECT_EQ(library.definition_by_name(u"vellacor boundary"), nullptr); // names match exactly
    EXPECT_EQ(library.definition_by_name(u"Missing"), nullptr);
    // A name of 300 units is answered with 0, like any other miss.
    EXPECT_EQ(library.find_index(std::u16string(300, u'x')), 0);
    // The same name is found without a restriction, but the part has type 4, so asking for 11
    // excludes it.
    EXPECT_EQ(library.find_index(u"Vellacor Boundary", 11), 0);
    EXPECT_EQ(library.find_index(u"north2", 11), 2);
    // With two parts, 3 is one past the end and 0 lies before the first index.
    EXPECT_EQ(library.definition_at(3), nullptr);
    EXPECT_EQ(library.definition_at(0), nullptr);
}

TEST_F(Library, ASectionBelongsToTheCallerAndAMissingOneIsNull)
{
    Archi_library library(nullptr);
    auto arrow = library.definition_by_name(u"north2");
    ASSERT_NE(arrow, nullptr);
    GSHandle picture = arrow->get_section(api::fourcc("GIFF"), 65535);
    ASSERT_NE(picture, nullptr);
    // The length comes from the handle, because the section's bytes need not end in a null.
    EXPECT_EQ(std::string(*picture, std::size_t(BMGetHandleSize(picture))), "GIF89a-picture");
    // The caller owns the handle and must free it.
    BMKillHandle(&picture);
    EXPECT_EQ(arrow->get_section(api::fourcc("PARD"), 0), nullptr);
    // A definition made by default stands for no part, so it has no section to give.
    EXPECT_EQ(Archi_frame::Archi_libpart_definition().get_section(api::fourcc("GIFF"), 65535),
              nullptr);
}

TEST_F(Library, TheCacheReadsEachPartOnceAndHandsOutCopies)
{
    Archi_lib_cache cache(nullptr); // stands on the first part: one read of it
    // Taken after the constructor, whose own read would otherwise be counted. The first look-up
    // then costs one read and the second none.
    const std::size_t reads_before = host().count_calls(api::slot_host_libpart_get);
    auto first = cache.definition_by_name(u"Vellacor Boundary");
    auto second = cache.definition_by_name(u"Vellacor Boundary");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->get_name(), second->get_name());
    EXPECT_EQ(host().count_calls(api::slot_host_libpart_get) - reads_before, 1u);
    EXPECT_EQ(cache.cached_count(), 1u);
    EXPECT_EQ(cache.get_part(1), cache.get_part(1));
    EXPECT_EQ(cache.get_part(9), nullptr);
    EXPECT_EQ(cache.cached_count(), 1u); // a miss is not remembered
    cache.drop_part(1);
    EXPECT_EQ(cache.cached_count(), 0u);
    // The look-up must also work through a pointer to the base class. Deleting the cache through
    // that pointer relies on the base having a virtual destructor.
    std::unique_ptr<Archi_library> through_base = std::make_unique<Archi_lib_cache>(nullptr);
    EXPECT_NE(through_base->definition_by_name(u"north2"), nullptr);
}

} // namespace
