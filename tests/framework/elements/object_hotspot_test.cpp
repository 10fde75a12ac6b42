// Hotspots of library-part objects as the stand-in answers them ('NTOC' kind 13): the A end by
// the part's default A unless it takes absolute sizes, and each hotspot as a dimension point.

#include "framework/elements/object.h"

#include "host/library_parts.h"
#include "library_part_fixture.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{

using namespace Archi_frame;

// Checks where the host puts the hotspots of placed library-part objects and how a hotspot becomes
// a dimension point. A part is added with its size rule, an object of it is placed and stored, and
// the A end, hotspots and centre are read back against hand-worked coordinates. The second test
// needs no host: it checks that a dimension point copies its raw record byte for byte and that its
// two coordinates are separate storage.
class Object_hotspots : public Library_part_fixture
{
  protected:
    // Adds a part and returns its index in the project, which place_object takes. With the spots
    // left empty, the tests still find hotspots 1 and 2 on the placed object.
    std::int32_t add(const std::string& name, double a, bool absolute,
                     std::vector<host::Part_hotspot> spots = {})
    {
        host::Project_part part;
        part.type = 4;
        // Widens byte by byte, so the names given here have to be plain ASCII.
        for (const char c : name)
            part.name.push_back(char16_t(c));
        part.default_a = a;
        part.default_b = 1.0;
        part.absolute_size = absolute;
        part.hotspots = std::move(spots);
        part.parameters = boundary_parameters();
        return host::add_library_part(host(), std::move(part));
    }
};

TEST_F(Object_hotspots, TheAEndIsTheSecondHotspotAndHotspotsAreDimensionPoints)
{
    const std::int32_t scaled = add("Scaled", 2.0, false);
    const std::int32_t absolute = add("Absolute", 2.0, true);
    struct Case
    {
        std::int32_t part;
        double angle;
        bool mirrored;
        double a_end_x;
        double a_end_y;
    };
    const double quarter = std::numbers::pi / 2;
    // The A factor is 3. A scaled part multiplies it by its default A, 2 * 3 = 6, so the end lies
    // at 1 + 6 = 7. An absolute part takes 3 as the length and ends at 4. A quarter turn moves the
    // end from x to y, and the mirrored case runs the other way, 1 - 3 = -2.
    for (const Case& c :
         {Case{scaled, 0.0, false, 7.0, 1.0}, Case{absolute, 0.0, false, 4.0, 1.0},
          Case{scaled, quarter, false, 1.0, 7.0}, Case{absolute, quarter, true, 1.0, -2.0}})
    {
        el::Memo_record memo = memo_of(boundary_parameters());
        el::Element_record record = place_object(c.part, 1.0, 1.0, c.angle, 3.0, memo);
        Archi_object object(record, plan());
        object.set_mirrored(c.mirrored);
        // The mirror flag is set on the object after placing, so it has to be written before the
        // geometry is asked for.
        ASSERT_TRUE(object.store_once());
        const Archi_point end = object.get_a_end();
        EXPECT_NEAR(end.get_x(), c.a_end_x, 1e-12) << c.part << " " << c.angle;
        EXPECT_NEAR(end.get_y(), c.a_end_y, 1e-12) << c.part << " " << c.angle;
        EXPECT_NEAR(object.get_a_length(), c.part == scaled ? 6.0 : 3.0, 1e-12);

        Archi_dimension_point point;
        ASSERT_TRUE(object.get_hotspot(2, point));
        EXPECT_NEAR(point.x(), c.a_end_x, 1e-12);
        EXPECT_NEAR(point.y(), c.a_end_y, 1e-12);
        EXPECT_EQ(point.element_type(), 6u);
        EXPECT_EQ(point.element_index(), object.get_index());
        EXPECT_EQ(point.node(), 2u);
        EXPECT_EQ(point.get_second_coord()[0], point.x());
        EXPECT_EQ(point.get_second_coord()[1], point.y());
        ASSERT_TRUE(object.get_hotspot(1, point));
        EXPECT_EQ(point.x(), 1.0);
        // A node the part does not have leaves the point as it was; one beyond the host's 16
        // bits is not taken for the node it would wrap to.
        EXPECT_FALSE(object.get_hotspot(3, point));
        // Cut to 16 bits, 0x10002 would be 2, a node this part does have.
        EXPECT_FALSE(object.get_hotspot(0x10002, point));
        EXPECT_EQ(point.node(), 1u);

        // The centre is halfway between the insertion point and the A end. The z of 9 shows that
        // the call writes x and y alone.
        Archi_point centre(0.0, 0.0, 9.0);
        ASSERT_TRUE(object.get_centre(centre));
        EXPECT_NEAR(centre.get_x(), (1.0 + c.a_end_x) / 2, 1e-12);
        EXPECT_EQ(centre.get_z(), 9.0);
    }
}

TEST_F(Object_hotspots, ADimensionPointCopiesTheWholeRecord)
{
    Archi_dimension_point zero;
    EXPECT_EQ(zero.x(), 0.0);
    EXPECT_EQ(zero.get_second_coord()[1], 0.0);
    Archi_dimension_point::Record bytes{};
    // The multiplied index gives neighbouring bytes different values, so a copy that skips or
    // shifts a field shows up.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 7);
    Archi_dimension_point full(bytes);
    zero = full;
    EXPECT_EQ(zero.record(), bytes);
    // Self-assignment must leave the record intact.
    zero = zero;
    EXPECT_EQ(zero.record(), bytes);
    const double second = zero.get_second_coord()[0];
    // get_coord gives access to the record itself, so the write shows in x() while the second
    // coordinate keeps its value.
    zero.get_coord()[0] = 12.5;
    EXPECT_EQ(zero.x(), 12.5);
    EXPECT_EQ(zero.get_second_coord()[0], second);
}

} // namespace
