// The plan cursor's databases, windows, scale, zoom, marker creation and the cut line of the
// section window.

#include "framework/database/plan.h"
#include "framework/elements/cut_plane.h"
#include "framework/elements/worksheet.h"
#include "framework/geometry/box.h"
#include "framework/geometry/path.h"

#include "host/environment_store.h"
#include "plan_fixture.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"

#include <gtest/gtest.h>

namespace
{

using Archi_frame::Archi_plan;
namespace api = platform::api;

class Windows : public Plan_fixture
{
  protected:
    host::Environment_store& environment() { return host::environment_store(host()); }

    // A section marker opening the window (kind, id) with the cut line given.
    api::Host_guid marker(std::uint32_t type, std::int16_t kind, std::uint32_t id,
                          std::uint8_t direction, std::vector<el::Coord_2d> line)
    {
        el::Element_record record;
        record.header.type = type;
        record.header.has_memo = 1;
        put<std::int16_t>(record, el::cut_plane_link_offset + 2, kind);
        put<std::uint32_t>(record, el::cut_plane_link_offset + 4, id);
        put<std::uint8_t>(record, el::cut_plane_direction_offset, direction);
        put<std::int16_t>(record, el::cut_plane_point_count_offset,
                          static_cast<std::int16_t>(line.size()));
        el::Memo_record memo;
        memo.coordinates = BMAllocateHandle(GSSize(line.size() * sizeof(el::Coord_2d)), 2, 0);
        std::memcpy(*memo.coordinates, line.data(), line.size() * sizeof(el::Coord_2d));
        EXPECT_EQ(store().create(record, &memo), 0u);
        BMKillHandle(&memo.coordinates);
        return record.header.guid;
    }
};

TEST_F(Windows, NoCutLineInTheFloorPlanAndTheDatabaseIsNotSwitched)
{
    Archi_plan plan(nullptr, 0, true);
    host().clear_calls();
    EXPECT_EQ(plan.get_window_cut_line(), nullptr);
    EXPECT_EQ(host().count_calls(api::slot_host_database_call, api::fourcc("CDAT")), 0u);
    environment().window.type = 12;
    EXPECT_EQ(plan.get_window_cut_line(), nullptr) << "a worksheet window";
}

TEST_F(Windows, TheSectionWindowsMarkerGivesItsCutLineReversedWhenTheFlagIsClear)
{
    // The window record names kind 0 and id 0.
    marker(25, 5, 9, 1, {{0, 0}, {5, 0}});
    // Only this marker matches the window. Its direction byte is 0, so the points come back last
    // first: (10, 5), (10, 0), (0, 0).
    marker(25, 0, 0, 0, {{0, 0}, {10, 0}, {10, 5}});
    environment().show_window(host::Environment_store::database_of(2, 0, 0));
    Archi_plan plan(nullptr, 0, true);
    const Archi_frame::Archi_path* path = plan.get_window_cut_line();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->vertex_count(), 3);
    EXPECT_EQ(path->get_point(0), Archi_frame::Archi_point(10, 5, 0)) << "reversed";
    EXPECT_EQ(environment().database.type, 2u) << "the database current before is back";
    // Three again and not six: a repeated look-up must not append to the points of the first.
    EXPECT_EQ(plan.get_window_cut_line()->vertex_count(), 3) << "a second look-up";
}

TEST_F(Windows, ScaleZoomAndDatabaseListsGoThroughTheirCodes)
{
    Archi_plan plan(nullptr, 0, true);
    EXPECT_EQ(plan.get_scale(), 100.0);
    EXPECT_TRUE(plan.set_scale(50.0));
    EXPECT_EQ(plan.get_scale(), 50.0);
    EXPECT_FALSE(plan.set_scale(-1.0));
    // Taking the code away makes the host fail the call, which is how the error path is reached
    // without replacing the slot.
    host().unregister_code(api::slot_host_database_call, api::fourcc("GSCL"));
    EXPECT_EQ(plan.get_scale(), 0.0) << "0 when the host fails";

    Archi_frame::Archi_box box;
    // The corners come back through get_min and get_max by axis: 0 is x, giving -5, and 1 is y,
    // giving 30.
    box.set_first(Archi_frame::Archi_point(-5, 2, 0));
    box.set_second(Archi_frame::Archi_point(20, 30, 0));
    ASSERT_TRUE(plan.set_zoom(box));
    Archi_frame::Archi_box read;
    plan.get_zoom(read);
    EXPECT_EQ(read.get_min(0), -5.0);
    EXPECT_EQ(read.get_max(1), 30.0);
    EXPECT_TRUE(plan.reset_zoom());

    std::vector<std::uint64_t> ids{7};
    EXPECT_TRUE(plan.get_section_databases(ids));
    EXPECT_EQ(ids, std::vector<std::uint64_t>{7}) << "appended to, none added";
    host().unregister_code(api::slot_host_database_call, api::fourcc("GWDI"));
    EXPECT_FALSE(plan.get_worksheet_databases(ids));

    // restore_database goes with a switch made before it, so the two are called in this order.
    ASSERT_TRUE(plan.switch_to_plan());
    EXPECT_TRUE(plan.restore_database());
    EXPECT_TRUE(plan.run_doom());
}

TEST_F(Windows, AnElementWithAMarkerCreatesBothAndASecondRecordTakesTheMarkersPlace)
{
    Archi_plan plan(nullptr, 0, true);
    Archi_frame::Archi_worksheet sheet(false);
    el::Element_record record;
    sheet.to_record(record);
    el::Element_record marker;
    // Types tell the three records apart in the store afterwards: 35 is the worksheet, 6 the
    // marker and 24 the second record, which ends up where the marker was.
    marker.header.type = 6;
    el::Element_record second;
    second.header.type = 24;
    ASSERT_TRUE(static_cast<Archi_frame::Archi_element&>(sheet).create_with_marker(
        record, nullptr, &plan, &marker, nullptr, &second, nullptr));
    EXPECT_TRUE(sheet.is_placed());
    EXPECT_EQ(store().guids_of_type(35).size(), 1u);
    EXPECT_EQ(store().guids_of_type(24).size(), 1u) << "the second record, written over the first";
    EXPECT_EQ(store().guids_of_type(6).size(), 0u);
}

} // namespace
