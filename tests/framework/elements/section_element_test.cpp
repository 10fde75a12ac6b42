// Section elements through the stand-in: the parent's cut in the current section window, found
// through the marker that opened it, and the current database left as it was on every path.

#include "framework/app/application.h"
#include "framework/database/plan.h"
#include "framework/elements/section_element.h"
#include "framework/geometry/box.h"
#include "framework/geometry/poly_collection.h"

#include "framework/database/plan_fixture.h"
#include "host/environment_store.h"
#include "host/model3d.h"
#include "platform/api/cut_plane_records.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"
#include "platform/gsroot/memory.h"
#include "support/model3d_elements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;

class Sections : public Plan_fixture
{
  public:
    using Host_fixture::host;
    using Plan_fixture::store;

    void TearDown() override
    {
        Archi_application::instance().drop_context();
        Plan_fixture::TearDown();
    }
    host::Environment_store& environment() { return host::environment_store(host()); }

    // A section marker for the window the stand-in answers (kind 0, id 0) with the cut line.
    void place_marker(const std::vector<el::Coord_2d>& line)
    {
        el::Cut_plane_record part;
        part.header.type = 25;
        part.header.has_memo = 1;
        part.direction = 1;
        part.point_count = static_cast<std::int16_t>(line.size());
        el::Element_record record;
        std::memcpy(static_cast<void*>(&record), &part, sizeof part);
        el::Memo_record memo;
        memo.coordinates = BMAllocateHandle(GSSize(line.size() * sizeof(el::Coord_2d)), 2, 0);
        std::memcpy(*memo.coordinates, line.data(), line.size() * sizeof(el::Coord_2d));
        EXPECT_EQ(store().create(record, &memo), 0u);
        BMKillHandle(&memo.coordinates);
    }
    // The section element of the parent, as the section window holds it.
    Archi_section_element section_of(const api::Element_header& parent)
    {
        el::Section_element_record part;
        part.header.type = 29;
        part.parent_type = parent.type;
        part.parent_guid = parent.guid;
        el::Element_record record;
        std::memcpy(static_cast<void*>(&record), &part, sizeof part);
        EXPECT_EQ(store().create(record, nullptr), 0u);
        return Archi_section_element(record, nullptr, nullptr);
    }
    // A 4 x 4 slab from z 2 to 3, cut across by a marker's line at x 2; the section window
    // current.
    api::Element_header cut_slab()
    {
        const el::Element_record slab =
            model3d_test::place_slab(host(), {model3d_test::square(0, 0, 4, 4)}, 3.0, 1.0);
        place_marker({{2, -1}, {2, 5}, {6, 5}});
        open_section_window();
        return slab.header;
    }
    void open_section_window()
    {
        environment().window_type = 2;
        environment().database = api::environment::Database_info{};
        environment().database.type = 2;
        environment().database.index = 41;
    }
    void expect_section_current()
    {
        EXPECT_EQ(environment().database.type, 2u);
        EXPECT_EQ(environment().database.index, 41);
    }
    std::size_t database_changes()
    {
        return host().count_calls(api::slot_host_database_call, api::fourcc("CDAT"));
    }
};

TEST_F(Sections, TheCentreIsTheMiddleOfTheParentsCutAndTheSectionStaysCurrent)
{
    const api::Element_header slab = cut_slab();
    Archi_section_element section = section_of(slab);
    Archi_point centre(-9, -9, -9);
    ASSERT_TRUE(section.get_centre(centre));
    EXPECT_NEAR(centre.get_y(), 2.5, 1e-9) << "half way up the slab";
    expect_section_current();

    Archi_poly_collection polygons;
    ASSERT_TRUE(section.get_cut_polygons(polygons));
    ASSERT_EQ(polygons.size(), 1);
    const Archi_box box = polygons.get_bounds();
    EXPECT_NEAR(box.get_max(0) - box.get_min(0), 4.0, 1e-9) << "across the slab";
    EXPECT_NEAR(box.get_max(1) - box.get_min(1), 1.0, 1e-9) << "its thickness";
    EXPECT_EQ(box.get_centre(), centre);
    expect_section_current();
}

TEST_F(Sections, WithoutASectionWindowNothingIsAskedOrChanged)
{
    const api::Element_header slab = cut_slab();
    Archi_section_element section = section_of(slab);
    environment().window_type = 1;
    environment().database = host::Environment_store::floor_plan();
    host().clear_calls();
    Archi_point centre(-9, -9, -9);
    EXPECT_FALSE(section.get_centre(centre));
    EXPECT_EQ(centre, Archi_point(-9, -9, -9));
    EXPECT_EQ(database_changes(), 0u);
}

struct Failure
{
    const char* what;
    api::Element_header (*parent)(Sections&); // sets the project up; the parent
};

class SectionFailures : public Sections, public testing::WithParamInterface<Failure>
{
};

TEST_P(SectionFailures, AnswerFalseWithTheOutputAsItWasAndTheSectionCurrentAgain)
{
    const api::Element_header parent = GetParam().parent(*this);
    Archi_section_element section = section_of(parent);
    Archi_point centre(-9, -9, -9);
    EXPECT_FALSE(section.get_centre(centre));
    EXPECT_EQ(centre, Archi_point(-9, -9, -9));
    Archi_poly_collection polygons{
        Archi_polygon(Archi_box(Archi_point(0, 0, 0), Archi_point(1, 1, 0)))};
    EXPECT_FALSE(section.get_cut_polygons(polygons));
    EXPECT_EQ(polygons.size(), 1) << "the collection as it was";
    expect_section_current();
}

api::Element_header plain_slab(Sections& t)
{
    return model3d_test::place_slab(t.host(), {model3d_test::square(0, 0, 4, 4)}, 3.0, 1.0).header;
}

INSTANTIATE_TEST_SUITE_P(Sections, SectionFailures,
                         testing::Values(Failure{"the parent deleted",
                                                 [](Sections& t)
                                                 {
                                                     const api::Element_header slab = t.cut_slab();
                                                     EXPECT_EQ(t.store().remove(slab), 0u);
                                                     return slab;
                                                 }},
                                         Failure{"no 3D model",
                                                 [](Sections& t)
                                                 {
                                                     const api::Element_header slab = t.cut_slab();
                                                     host::model3d_store(t.host()).refuse_info(
                                                         slab.guid, api::err_bad_argument);
                                                     return slab;
                                                 }},
                                         Failure{"no marker for the window",
                                                 [](Sections& t)
                                                 {
                                                     const api::Element_header slab = plain_slab(t);
                                                     t.open_section_window();
                                                     return slab;
                                                 }},
                                         Failure{"a cut line of one point",
                                                 [](Sections& t)
                                                 {
                                                     const api::Element_header slab = plain_slab(t);
                                                     t.place_marker({{2, -1}});
                                                     t.open_section_window();
                                                     return slab;
                                                 }}),
                         [](const testing::TestParamInfo<Failure>& info)
                         { return std::to_string(info.index); });

TEST_F(Sections, TheParentIsFoundInTheFloorPlanAndTheDatabaseIsPutBack)
{
    const api::Element_header slab = cut_slab();
    Archi_section_element section = section_of(slab);
    host().clear_calls();
    std::unique_ptr<Archi_element> parent = section.get_parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->get_guid(), slab.guid);
    EXPECT_EQ(database_changes(), 2u) << "to the floor plan and back";
    expect_section_current();

    store().remove(slab);
    EXPECT_EQ(section.get_parent(), nullptr);
    expect_section_current();
}

TEST_F(Sections, ANewSectionElementTakesTheDefaults)
{
    Archi_section_element section;
    EXPECT_EQ(section.get_type(), 29u);
    EXPECT_EQ(section.get_record().parent_type, 1u);
}

} // namespace
