// The stand-in's hotspots of objects by 'NTOC' kind 13.

#include "host/object_slots.h"

#include "host/element_store.h"
#include "host/environment_store.h"
#include "host/library_parts.h"
#include "host/parameter_list.h"
#include "host/project_store.h"
#include "platform/api/environment_records.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"
#include "support/library_part_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;
namespace env = platform::api::environment;

// Places objects straight into the element store and asks for their hotspots by number, comparing
// the answers with points worked out from the placement, the side lengths, the angle and the
// part's defaults. The record returned by place carries the GUID that node sends through the
// goodies slot, so an object has to be placed before it is asked about. One test also reads the
// whole hotspot list from the host directly.
class Object_hotspot_nodes : public Library_part_fixture
{
  protected:
    el::Element_record place(std::int32_t part, double x, double y, double angle, double a,
                             double b, bool mirrored = false)
    {
        el::Element_record record;
        // The object's fields are written over the bytes of the general element record, which is
        // the form the store takes.
        auto& object = reinterpret_cast<el::Object_record&>(record);
        object.header.type = 6;
        object.libpart_index = std::uint32_t(part);
        object.x = x;
        object.y = y;
        object.angle = angle;
        object.a = a;
        object.b = b;
        object.mirrored = mirrored ? 1 : 0;
        EXPECT_EQ(store().create(record, nullptr, false), 0u);
        return record;
    }

    // The hotspot through the goodies slot; false when refused.
    bool node(const el::Element_record& record, std::uint32_t kind, std::uint16_t number,
              api::Coord_2d& at)
    {
        env::Neighbour_record reference;
        reference.kind = kind;
        reference.guid = record.header.guid;
        reference.node = number;
        auto goodies = api::slot_cast<api::slot_function_t<api::slot_host_goodies_call>>(
            host().slot(api::slot_host_goodies_call));
        return goodies(fixture_context, api::fourcc("NTOC"), &reference, &at, nullptr) ==
               api::err_ok;
    }
};

TEST_F(Object_hotspot_nodes, HotspotsArePlacementAndAEndScaledByTheDefaultUnlessAbsolute)
{
    const std::int32_t scaled = add(4, "Scaled", 2.0, 3.0);
    const std::int32_t absolute = add(4, "Absolute", 2.0, 3.0, true);
    struct Case
    {
        std::int32_t part;
        double angle;
        bool mirrored;
        api::Coord_2d a_end;
    };
    const double quarter = std::numbers::pi / 2;
    // With a = 3 and a default A of 2, the scaled part is 6 long and ends at 5 + 6 = 11, while the
    // absolute one ends at 5 + 3 = 8. A quarter turn moves that length onto y. Mirroring turns the
    // A side round before the rotation, so the last case ends at 5 - 3 = 2.
    for (const Case& c :
         {Case{scaled, 0.0, false, {11.0, 5.0}}, Case{absolute, 0.0, false, {8.0, 5.0}},
          Case{scaled, quarter, false, {5.0, 11.0}}, Case{absolute, quarter, true, {5.0, 2.0}}})
    {
        const el::Element_record record = place(c.part, 5.0, 5.0, c.angle, 3.0, 1.0, c.mirrored);
        api::Coord_2d at;
        ASSERT_TRUE(node(record, 13, 1, at));
        EXPECT_DOUBLE_EQ(at.x, 5.0);
        EXPECT_DOUBLE_EQ(at.y, 5.0);
        ASSERT_TRUE(node(record, 13, 2, at));
        EXPECT_NEAR(at.x, c.a_end.x, 1e-12) << c.part << " " << c.angle;
        EXPECT_NEAR(at.y, c.a_end.y, 1e-12) << c.part << " " << c.angle;
        // Numbers run from 1, and a part without hotspots of its own has just these two, so 3 and
        // 0 are both refused.
        EXPECT_FALSE(node(record, 13, 3, at));
        EXPECT_FALSE(node(record, 13, 0, at));
    }
}

TEST_F(Object_hotspot_nodes, APartNamesItsOwnHotspotsAlongBothSides)
{
    // The hotspots are given as fractions of the two sides. A is 4 x 1 = 4 and B is 1.5 x 2 = 3,
    // so from the placement at (1, 1) the fraction (0.5, 0) lies at x = 3 and (1, 1) lies at (5,
    // 4).
    const std::int32_t part =
        add(4, "Stamp", 1.0, 2.0, false, {{0.5, 0.0}, {0.0, 1.0}, {1.0, 1.0}});
    const el::Element_record record = place(part, 1.0, 1.0, 0.0, 4.0, 1.5);
    const std::vector<api::Coord_2d> spots = host::object_hotspots(host(), record);
    ASSERT_EQ(spots.size(), 3u);
    EXPECT_DOUBLE_EQ(spots[0].x, 3.0);
    EXPECT_DOUBLE_EQ(spots[1].y, 4.0);
    EXPECT_DOUBLE_EQ(spots[2].x, 5.0);
    EXPECT_DOUBLE_EQ(spots[2].y, 4.0);
    api::Coord_2d at;
    ASSERT_TRUE(node(record, 13, 3, at));
    EXPECT_DOUBLE_EQ(at.x, 5.0);
    EXPECT_FALSE(node(record, 13, 4, at));

    // Kind 13 of an element that is not an object is refused, as is an unknown GUID.
    el::Element_record line;
    line.header.type = 19;
    ASSERT_EQ(store().create(line, nullptr, false), 0u);
    EXPECT_FALSE(node(line, 13, 1, at));
    // The copy differs from the placed object in its GUID alone, so nothing but the lookup can
    // cause the refusal.
    el::Element_record gone = record;
    gone.header.guid = api::Host_guid{77, 77};
    EXPECT_FALSE(node(gone, 13, 1, at));
}

} // namespace
