// Hatches through the stand-in: a new hatch from the host's defaults written with its outline,
// a copy carrying the outline, the fill looked up by the field's bits, the fill direction, the
// vertices as dimension points and the attribute fields.

#include "framework/elements/hatch.h"

#include "framework/app/application.h"
#include "framework/database/attribute_classes.h"
#include "framework/database/attribute_comp_wall.h"
#include "framework/database/memo.h"
#include "framework/database/plan.h"
#include "framework/geometry/poly_collection.h"

#include "outline_fixture.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;

// Writes hatches to the host and reads them back, and also builds hatches straight from
// hand-filled records to check single fields. The outline lives in the memo, apart from the
// record: it is set before create, is fetched again when a measure needs it, and can be replaced
// in memory without touching the project. Raw offsets into the record show which bytes a setter or
// getter really uses.
class Hatch : public Outline_fixture
{
  protected:
    // A hatch written through the class: the rectangle's outline, placed.
    std::unique_ptr<Archi_hatch> placed_hatch(double width, double depth)
    {
        Archi_hatch hatch;
        hatch.set_polygon(rectangle(width, depth));
        EXPECT_TRUE(hatch.create(plan.get()));
        return placed<Archi_hatch>(hatch.get_guid());
    }
};

TEST_F(Hatch, ANewHatchTakesTheDefaultsAndWritesItsOutlineWithTheCounts)
{
    Archi_hatch hatch;
    EXPECT_EQ(hatch.get_record().pen4, 4);
    EXPECT_EQ(hatch.get_record().fill, 1);
    // The failed create leaves the hatch usable: the same object is created once it has an
    // outline.
    EXPECT_FALSE(hatch.create(plan.get())) << "a hatch without an outline has no memo to send";
    hatch.set_polygon(rectangle(3.0, 2.0));
    ASSERT_TRUE(hatch.create(plan.get()));
    ASSERT_TRUE(hatch.is_placed());
    const el::Element_record stored_record = stored(hatch.get_guid());
    const auto counts = get<el::Polygon_counts>(stored_record, 320);
    // Four corners give five points because the outline is closed by repeating its first point.
    EXPECT_EQ(counts.points, 5);
    EXPECT_EQ(counts.contours, 1);
    EXPECT_EQ(get<std::int16_t>(stored_record, 144), 4);

    std::unique_ptr<Archi_hatch> again = placed<Archi_hatch>(hatch.get_guid());
    ASSERT_NE(again, nullptr);
    double width = 0;
    double depth = 0;
    Archi_point centre;
    ASSERT_TRUE(again->get_width(width));
    ASSERT_TRUE(again->get_depth(depth));
    ASSERT_TRUE(again->get_centre(centre));
    EXPECT_DOUBLE_EQ(width, 3.0);
    EXPECT_DOUBLE_EQ(depth, 2.0);
    // The centre is half of each extent, 3 / 2 and 2 / 2, as the rectangle starts at the origin.
    EXPECT_EQ(centre, Archi_point(1.5, 1.0, 0.0));
    Archi_poly_collection polygons;
    EXPECT_TRUE(again->get_polygons(polygons));
    EXPECT_EQ(polygons.size(), 1);
}

// Reading throws away an outline that was changed but not stored. The 9 x 9 rectangle exists only
// in memory, so after read() the next measure loads the project's outline and gives a width of 3
// again.
TEST_F(Hatch, ReadMarksTheMemoNotLoaded)
{
    std::unique_ptr<Archi_hatch> hatch = placed_hatch(3.0, 2.0);
    ASSERT_NE(hatch, nullptr);
    hatch->set_polygon(rectangle(9.0, 9.0));
    ASSERT_TRUE(hatch->read());
    EXPECT_FALSE(hatch->is_loaded());
    double width = 0;
    ASSERT_TRUE(hatch->get_width(width));
    EXPECT_DOUBLE_EQ(width, 3.0);
}

TEST_F(Hatch, AClearedCopyKeepsTheOutlineAndStoresItAsANewHatch)
{
    std::unique_ptr<Archi_hatch> hatch = placed_hatch(3.0, 2.0);
    ASSERT_NE(hatch, nullptr);
    // Loading first gives the source an outline to hand on. The copy still reports itself as not
    // loaded, although the outline comes with it.
    ASSERT_TRUE(hatch->ensure_loaded());
    Archi_hatch copy(*hatch);
    EXPECT_FALSE(copy.is_loaded());
    // Without a guid the copy no longer stands for the source's element, so store() adds a second
    // one to the project.
    copy.clear_guid();
    ASSERT_TRUE(copy.store());
    ASSERT_TRUE(copy.is_placed());
    EXPECT_NE(copy.get_guid(), hatch->get_guid());
    EXPECT_EQ(live_count(), 2u);
    double width = 0;
    ASSERT_TRUE(placed<Archi_hatch>(copy.get_guid())->get_width(width));
    EXPECT_DOUBLE_EQ(width, 3.0);
}

// The width and the centre are refused, and the caller's point keeps its values. Collecting
// polygons succeeds all the same, because a hatch without an outline simply has none to add.
TEST_F(Hatch, AHatchWithoutOutlineAnswersNoMeasures)
{
    Archi_hatch hatch;
    double width = 0;
    Archi_point centre(7, 7, 7);
    Archi_poly_collection polygons;
    EXPECT_FALSE(hatch.get_width(width));
    EXPECT_FALSE(hatch.get_centre(centre));
    EXPECT_EQ(centre, Archi_point(7, 7, 7));
    EXPECT_TRUE(hatch.get_polygons(polygons));
    EXPECT_EQ(polygons.size(), 0);
}

// The one fill field holds either a fill's index or a composite's index negated, but the attribute
// lookup reads it as a fill in both cases.
TEST_F(Hatch, TheFillFieldIsLookedUpAsAFillByItsBits)
{
    const std::int16_t fill = project().add_attribute(4, "Brick", 0);
    project().add_attribute(5, "Partition", 0);
    Archi_hatch hatch;
    Archi_fill_type as_fill;
    as_fill.set_index(static_cast<std::uint16_t>(fill));
    hatch.set_fill(as_fill);
    ASSERT_NE(hatch.get_attribute(0), nullptr);
    EXPECT_EQ(hatch.get_attribute(0)->get_type(), 4u);
    EXPECT_EQ(hatch.get_fill_name(), "Brick");

    Archi_comp_wall composite;
    composite.set_index(1);
    hatch.set_comp_wall(composite);
    // Composite 1 is kept as -1. As unsigned 16 bits that is 65535, the number the fill lookup
    // then asks for.
    EXPECT_EQ(hatch.get_record().fill, -1);
    EXPECT_EQ(hatch.get_attribute_index(0), -1);
    EXPECT_TRUE(hatch.uses_comp_wall(composite));
    // Fill 65535 does not exist; the composite is not looked up.
    EXPECT_EQ(hatch.get_attribute(0), nullptr);
    EXPECT_EQ(hatch.get_fill_name(), "");
}

// The pair (a, b) is turned a quarter to (-b, a) and divided by its length. For (3, -4) that is
// (4, 3) / 5 = (0.8, 0.6).
TEST_F(Hatch, TheDirectionIsTheTurnedValuesScaledToLengthOne)
{
    struct Case
    {
        std::uint32_t kind;
        double a;
        double b;
        Archi_point direction;
    };
    // Kind 0 gives the x axis whatever the pair holds, and a pair of zeros gives it too, as it has
    // no length to divide by. Kind 7 shows that kinds other than 0 and 1 may use the pair as well.
    const Case cases[] = {
        {0, 3.0, -4.0, Archi_point(1, 0, 0)},     {1, 0.0, 2.0, Archi_point(-1, 0, 0)},
        {1, 3.0, -4.0, Archi_point(0.8, 0.6, 0)}, {1, 0.0, 0.0, Archi_point(1, 0, 0)},
        {7, 5.0, 0.0, Archi_point(0, 1, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.a << " " << c.b);
        el::Element_record record;
        record.header.type = 18;
        put<std::uint32_t>(record, 368, c.kind);
        put<double>(record, 400, c.a);
        put<double>(record, 408, c.b);
        const Archi_hatch hatch(record, plan.get(), nullptr);
        EXPECT_EQ(hatch.has_default_direction(), c.kind == 0);
        const Archi_point got = hatch.get_direction();
        EXPECT_NEAR(got.get_x(), c.direction.get_x(), 1e-12);
        EXPECT_NEAR(got.get_y(), c.direction.get_y(), 1e-12);
        EXPECT_EQ(got.get_z(), 0.0);
    }
}

TEST_F(Hatch, AVertexDimensionPointIsWhereTheHostPutsTheVertex)
{
    std::unique_ptr<Archi_hatch> hatch = placed_hatch(3.0, 2.0);
    ASSERT_NE(hatch, nullptr);
    Archi_dimension_point point;
    // Vertices count from 1, so number 3 is the corner (3, 2) opposite the origin.
    ASSERT_TRUE(hatch->get_vertex_dimension_point(3, point));
    const Archi_dimension_point::Record& bytes = point.record();
    std::uint32_t type = 0;
    std::int32_t index = 0;
    std::uint32_t vertex = 0;
    double at[2] = {};
    // The record is plain bytes, so its values are copied out by offset: the type at 0, the
    // element's index at 8, the vertex at 12 and the x and y pair at 272.
    std::memcpy(&type, bytes.data(), 4);
    std::memcpy(&index, bytes.data() + 8, 4);
    std::memcpy(&vertex, bytes.data() + 12, 4);
    std::memcpy(at, bytes.data() + 272, sizeof at);
    EXPECT_EQ(type, 18u);
    EXPECT_EQ(index, hatch->get_index());
    EXPECT_EQ(vertex, 3u);
    EXPECT_EQ(at[0], 3.0);
    EXPECT_EQ(at[1], 2.0);

    // Out of the outline's points: refused, the point kept.
    for (std::uint32_t outside : {0u, 6u, 70000u})
    {
        SCOPED_TRACE(outside);
        EXPECT_FALSE(hatch->get_vertex_dimension_point(outside, point));
        EXPECT_EQ(point.record(), bytes);
    }
    Archi_hatch unplaced;
    EXPECT_FALSE(unplaced.get_vertex_dimension_point(1, point));
}

// The setters accept an attribute of any kind and store its index, so a single pen with index 9
// can drive them all, the fill and line type setters included.
TEST_F(Hatch, EachFieldSetterWritesItsOwnFieldAndTheKindSettersWriteThemAll)
{
    using Setter = void (Archi_hatch::*)(const Archi_attribute&);
    struct Case
    {
        Setter set;
        std::size_t offset;
    };
    const Case cases[] = {
        {&Archi_hatch::set_line_type_field, 112}, {&Archi_hatch::set_pen_1, 104},
        {&Archi_hatch::set_pen_2, 106},           {&Archi_hatch::set_fill_field, 110},
        {&Archi_hatch::set_fill_field_2, 110},    {&Archi_hatch::set_pen_3, 108},
        {&Archi_hatch::set_pen_4, 144},
    };
    Archi_pen pen;
    pen.set_index(9);
    el::Element_record zero;
    zero.header.type = 18;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.offset);
        Archi_hatch hatch(zero, plan.get(), nullptr);
        (hatch.*c.set)(pen);
        EXPECT_TRUE(hatch.is_modified());
        Element_record whole;
        hatch.to_record(whole);
        // Every 16-bit value from offset 104 up to 504 is checked, so a setter that also wrote a
        // neighbouring field would be caught. Both fill setters share offset 110.
        for (std::size_t at = 104; at < 504; at += 2)
            EXPECT_EQ(get<std::int16_t>(whole, at), at == c.offset ? 9 : 0) << at;
    }
    Archi_hatch hatch(zero, plan.get(), nullptr);
    hatch.set_pen(pen);
    Element_record whole;
    hatch.to_record(whole);
    // set_pen reaches all four pen fields, including the fourth, which lies apart from the others
    // at 144.
    for (std::size_t at : {104, 106, 108, 144})
        EXPECT_EQ(get<std::int16_t>(whole, at), 9);
    EXPECT_TRUE(hatch.uses_pen(pen));
    EXPECT_FALSE(hatch.uses_material(pen));

    hatch.set_id_string("twenty characters ab");
    // The id keeps 15 of the 20 characters, and the byte at 135 stays free for the closing null.
    EXPECT_EQ(hatch.get_id_string(), "twenty characte");
    hatch.to_record(whole);
    EXPECT_EQ(get<char>(whole, 135), '\0');
}

} // namespace
