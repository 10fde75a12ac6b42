// Roofs through the stand-in: the outline and the host's extra records carried through a read
// and a store, a new roof that cannot be written, the pivot line, the slope directions and the
// plane's heights and elevations, and the attribute fields.

#include "framework/elements/roof.h"

#include "framework/app/application.h"
#include "framework/database/attribute_classes.h"
#include "framework/database/attribute_comp_wall.h"
#include "framework/database/attribute_material.h"
#include "framework/database/memo.h"
#include "framework/database/plan.h"
#include "framework/geometry/poly_collection.h"

#include "outline_fixture.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;

// The tests reach roofs in two ways. place_roof() puts a record and memo into the host's store,
// from which placed() makes the object under test; other tests fill a bare record at byte offsets
// and build the roof from it directly. stored_extras() then looks at what the store holds, not at
// what the roof reports.
class Roof : public Outline_fixture
{
  protected:
    // The caller owns the handle; place_roof() hands it to a memo and frees it with
    // host_dispose_memo(). A size of 0 still gives a handle, just with nothing copied into it.
    static GSHandle handle_of(const void* bytes, std::size_t size)
    {
        GSHandle handle = BMAllocateHandle(static_cast<GSSize>(size), 2, 0);
        if (size > 0)
            std::memcpy(*handle, bytes, size);
        return handle;
    }

    // The extra bytes the host keeps: `size` bytes numbered from 1.
    static std::string extra_bytes(std::size_t size)
    {
        // The numbering makes order and position visible: the byte at index 16, the first of the
        // second 16-byte record, is 17.
        std::string bytes(size, '\0');
        for (std::size_t k = 0; k < size; ++k)
            bytes[k] = static_cast<char>(k + 1);
        return bytes;
    }

    // A placed roof over the square 0..side with its pivot line along the x axis (rising
    // towards -y for side flag 0 and a positive angle), and `extras` bytes in its memo.
    api::Host_guid place_roof(const std::string& extras, double side = 4.0, double angle = 0.5,
                              std::int16_t story = 0, bool rising_with_y = false)
    {
        el::Roof_record part;
        part.header.type = 9;
        part.header.layer = 1;
        part.header.has_memo = 1;
        part.header.story = story;
        // Five points in one contour: the four corners and the first corner repeated to close it.
        // These numbers must agree with the coordinates and contour ends put in the memo below.
        part.counts = el::Polygon_counts{5, 1, 0};
        part.level = 1.0;
        part.height_offset = 0.25;
        part.angle = angle;
        // Along +x the plane rises towards -y; along -x towards +y.
        (rising_with_y ? part.pivot_start_x : part.pivot_end_x) = 1.0;
        part.fill = 3;
        el::Element_record record;
        // The roof record is laid over the start of the general record, so its header and fields
        // land at the offsets the other tests use with get and put.
        std::memcpy(static_cast<void*>(&record), &part, sizeof part);

        // The first entry is a filler, so points count from 1 and the contour end 5 is the index
        // of the closing point, equal to the point count.
        const el::Coord_2d square[6] = {{}, {0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}};
        const std::int32_t ends[2] = {0, 5};
        el::Memo_record memo;
        memo.coordinates = handle_of(square, sizeof square);
        memo.contour_ends = handle_of(ends, sizeof ends);
        memo.roof_extras = handle_of(extras.data(), extras.size());
        EXPECT_EQ(store().create(record, &memo), 0u);
        // The memo can go as soon as create() returns, because the store has to keep its own copy:
        // the tests read the outline and the extra bytes back long after this.
        host_dispose_memo(memo);
        return record.header.guid;
    }

    std::optional<std::string> stored_extras(const api::Host_guid& guid)
    {
        const host::Stored_element* element = store().find(guid);
        // The 48 is a byte offset into the memo and 8 the size of one entry, which gives entry 6.
        // An empty result can mean that the element is gone or that it holds no extra bytes, so a
        // test that expects none should know the roof exists.
        return element == nullptr ? std::nullopt : element->memo.fields[48 / 8];
    }
};

TEST_F(Roof, AStoredRoofWritesItsWholeExtraRecordsBackInOrderAndDropsThePartialOne)
{
    const api::Host_guid guid = place_roof(extra_bytes(40));
    std::unique_ptr<Archi_roof> roof = placed<Archi_roof>(guid);
    ASSERT_NE(roof, nullptr);
    ASSERT_TRUE(roof->ensure_loaded());
    // An extra record is 16 bytes, so 40 bytes hold two whole ones and 8 bytes over.
    ASSERT_EQ(roof->get_extra_records().size(), 2u);
    EXPECT_EQ(roof->get_extra_records()[1][0], 17);

    roof->set_modified();
    ASSERT_TRUE(roof->store());
    const std::optional<std::string> written = stored_extras(guid);
    ASSERT_TRUE(written.has_value());
    // The store writes 2 x 16 = 32 bytes; the 8 left over are not carried along.
    EXPECT_EQ(*written, extra_bytes(32));
    const el::Element_record now = stored(guid);
    const auto counts = get<el::Polygon_counts>(now, 216);
    EXPECT_EQ(counts.points, 5);
    EXPECT_EQ(counts.contours, 1);
    double width = 0;
    // A newly made roof has to fetch the outline from the host, so the width of 4 shows that the
    // points were written back with the counts.
    ASSERT_TRUE(placed<Archi_roof>(guid)->get_width(width));
    EXPECT_DOUBLE_EQ(width, 4.0);
}

TEST_F(Roof, ARoofWithoutExtraRecordsOrWithAShortHandleStoresWithAnEmptyOne)
{
    // Both sizes are below the 16 bytes of one record: 0 gives an empty handle, 15 one that is a
    // byte too short. Either way no record is read and none is written.
    for (std::size_t size : {std::size_t{0}, std::size_t{15}})
    {
        SCOPED_TRACE(size);
        const api::Host_guid guid = place_roof(extra_bytes(size));
        std::unique_ptr<Archi_roof> roof = placed<Archi_roof>(guid);
        ASSERT_NE(roof, nullptr);
        ASSERT_TRUE(roof->store());
        EXPECT_TRUE(roof->get_extra_records().empty());
        EXPECT_FALSE(stored_extras(guid).has_value());
    }
}

TEST_F(Roof, ReadKeepsTheOutlineLoadedBefore)
{
    const api::Host_guid guid = place_roof(extra_bytes(16));
    std::unique_ptr<Archi_roof> roof = placed<Archi_roof>(guid);
    ASSERT_NE(roof, nullptr);
    // The host still holds the outline 4 wide. After read() the width is the 10 set here, so a
    // read refreshes the record without replacing an outline already in memory.
    roof->set_polygon(rectangle(10.0, 10.0));
    ASSERT_TRUE(roof->read());
    EXPECT_TRUE(roof->is_loaded());
    double width = 0;
    ASSERT_TRUE(roof->get_width(width));
    EXPECT_DOUBLE_EQ(width, 10.0);
}

TEST_F(Roof, ANewRoofOrAClearedCopyCanBeChangedButNotWritten)
{
    Archi_roof fresh;
    fresh.set_polygon(rectangle(2.0, 2.0));
    // Setting a polygon does not make up for the outline that a new roof lacks: create, store and
    // even the width query answer false.
    EXPECT_FALSE(fresh.create());
    EXPECT_FALSE(fresh.store());
    double width = 0;
    EXPECT_FALSE(fresh.get_width(width));

    const api::Host_guid guid = place_roof(extra_bytes(16));
    std::unique_ptr<Archi_roof> roof = placed<Archi_roof>(guid);
    ASSERT_NE(roof, nullptr);
    ASSERT_TRUE(roof->ensure_loaded());
    Archi_roof copy(*roof);
    // The copy starts without the loaded outline although its source has one. While it keeps the
    // GUID it could still fetch it from the host; clear_guid() takes that way off, so create() has
    // nothing to write.
    EXPECT_FALSE(copy.is_loaded());
    copy.clear_guid();
    EXPECT_FALSE(copy.create());
    // The count is still that of the one roof placed above, so the refused create left nothing
    // behind in the project.
    EXPECT_EQ(live_count(), 1u);
}

TEST_F(Roof, ARoofMadeFromARecordAndAMemoHoldsItsOutlineAndCreatesACopy)
{
    const api::Host_guid guid = place_roof(extra_bytes(48));
    el::Memo_record memo;
    ASSERT_EQ(store().get_memo(guid, memo, el::memo_all_parts), 0u);
    Archi_roof roof(stored(guid), memo, plan.get());
    // Disposing of the memo before the roof is used shows that the constructor took its own copy
    // of the outline and the extra records.
    host_dispose_memo(memo);
    ASSERT_TRUE(roof.is_loaded());
    EXPECT_EQ(roof.get_extra_records().size(), 3u);
    ASSERT_TRUE(roof.create());
    EXPECT_NE(roof.get_guid(), guid);
    // 48 bytes are exactly three records, so nothing is cut off and the copy's bytes equal the
    // source's.
    EXPECT_EQ(stored_extras(roof.get_guid()), extra_bytes(48));
}

TEST_F(Roof, SettingThePivotLineTakesTheMeanHeightAsItsLevel)
{
    Archi_roof roof;
    // The ends lie at heights 1 and 3, so the level becomes (1 + 3) / 2 = 2, and both ends come
    // back at 2 because the pivot line is level.
    roof.set_pivot_line(Archi_segment(Archi_point(1, 2, 1.0), Archi_point(5, 6, 3.0)));
    EXPECT_DOUBLE_EQ(roof.level_ref(), 2.0);
    const Archi_segment line = roof.get_pivot_line();
    EXPECT_EQ(line.get_start(), Archi_point(1, 2, 2.0));
    EXPECT_EQ(line.get_end(), Archi_point(5, 6, 2.0));
}

TEST_F(Roof, TheSlopeDirectionsFollowTheSideFlagAndTheAngleSign)
{
    struct Case
    {
        std::uint8_t side;
        double angle;
        bool height_along_normal;
        bool top_along_normal;
    };
    // For sides 0 and 1 the two directions are opposite, and turning both the side and the sign of
    // the angle gives the same answer again. For side 2 they agree, and the sign alone picks the
    // direction. With side 0 and angle 0.5 the top lies along the normal, towards -y, as in
    // place_roof().
    const Case cases[] = {
        {0, -0.5, true, false}, {1, 0.5, true, false},  {0, 0.5, false, true},
        {1, -0.5, false, true}, {2, 0.5, false, false}, {2, -0.5, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "side " << int(c.side) << " angle " << c.angle);
        el::Element_record record;
        record.header.type = 9;
        // Offset 256 is the x of the pivot line's end, 144 the angle and 272 the side flag. With
        // the start left at the origin the line runs along +x, which gives the normal (0, -1, 0).
        put<double>(record, 256, 1.0);
        put<double>(record, 144, c.angle);
        put<std::uint8_t>(record, 272, c.side);
        const Archi_roof roof(record, plan.get(), nullptr);
        const Archi_point n = roof.pivot_normal();
        EXPECT_EQ(n, Archi_point(0, -1, 0));
        const Archi_point minus(0, 1, 0);
        EXPECT_EQ(roof.height_normal(), c.height_along_normal ? n : minus);
        EXPECT_EQ(roof.top_normal(), c.top_along_normal ? n : minus);
    }
}

TEST_F(Roof, HeightsGrowWithTheDistanceFromThePivotLine)
{
    for (double angle : {0.0, 0.5, -0.5})
    {
        SCOPED_TRACE(angle);
        el::Element_record record;
        record.header.type = 9;
        put<double>(record, 128, 1.0);
        put<double>(record, 136, 0.25);
        put<double>(record, 144, angle);
        put<double>(record, 256, 1.0);
        // Changing the side together with the sign keeps the slope direction the same, so the
        // expectations below hold for both angles.
        put<std::uint8_t>(record, 272, angle < 0 ? 1 : 0);
        const Archi_roof roof(record, plan.get(), nullptr);
        // On the line: level plus offset, whatever the angle.
        EXPECT_NEAR(roof.height_at(Archi_point(7, 0, 0)), 1.25, 1e-12);
        // The rising side takes d tan |a| more; the other side as much less.
        const Archi_point up = roof.height_normal();
        // height_normal() points down the slope for these roofs, hence the factor -2 for the
        // rising side. At angle 0.5 the two heights are 1.25 + 1.0926 = 2.3426 and 1.25 - 1.0926 =
        // 0.1574; at angle 0 both are 1.25.
        EXPECT_NEAR(roof.height_at(Archi_point(3, 0, 0) + up * -2.0),
                    1.25 + 2.0 * std::tan(std::fabs(angle)), 1e-12);
        EXPECT_NEAR(roof.height_at(Archi_point(3, 0, 0) + up * 2.0),
                    1.25 - 2.0 * std::tan(std::fabs(angle)), 1e-12);
    }
}

TEST_F(Roof, TheTopElevationIsTheHighestPointOfTheOutlineOnItsStory)
{
    project().set_stories({{0, 0.0, "Ground"}, {1, 3.0, "First"}}, 0);
    // The roof is on story 1, whose level is 3, and rises with y from the pivot line at y = 0 to
    // its far edge at y = 4.
    const api::Host_guid guid = place_roof(extra_bytes(0), 4.0, 0.5, 1, true);
    std::unique_ptr<Archi_roof> roof = placed<Archi_roof>(guid);
    ASSERT_NE(roof, nullptr);
    const double rise = 4.0 * std::tan(0.5);
    // The height changes with y alone here, so one point on each of the two edges is enough. The
    // far edge is at 1.25 + 4 tan 0.5 = 3.4352, and the elevation adds the story's 3 to give
    // 6.4352.
    const double highest =
        std::max(roof->height_at(Archi_point(0, 0, 0)), roof->height_at(Archi_point(0, 4, 0)));
    EXPECT_NEAR(highest, 1.25 + rise, 1e-9);
    EXPECT_NEAR(roof->elevation_at(Archi_point(0, 0, 0)), 3.0 + 1.25, 1e-9);
    EXPECT_NEAR(roof->top_elevation(), 3.0 + highest, 1e-9);
    // Turned the other way the outline falls away from the pivot line, its top on it.
    std::unique_ptr<Archi_roof> falling =
        placed<Archi_roof>(place_roof(extra_bytes(0), 4.0, 0.5, 1));
    ASSERT_NE(falling, nullptr);
    EXPECT_NEAR(falling->top_elevation(), 3.0 + 1.25, 1e-9);

    // Without an outline: the elevation at the pivot line.
    Archi_roof fresh;
    fresh.level_ref() = 2.0;
    fresh.angle_ref() = 0.5;
    fresh.set_pivot_line(Archi_segment(Archi_point(0, 0, 2.0), Archi_point(1, 0, 2.0)));
    EXPECT_NEAR(fresh.top_elevation(), 2.0, 1e-12);
}

TEST_F(Roof, APivotLineWithoutLengthGivesALevelPlaneNotANumberlessOne)
{
    Archi_roof roof;
    roof.level_ref() = 2.0;
    roof.angle_ref() = 0.5;
    // With both ends at the origin the line has no direction, and scaling it to unit length would
    // divide by zero. The height therefore stays at the level, 2, although the point is 5 away and
    // the angle is not zero.
    EXPECT_DOUBLE_EQ(roof.height_at(Archi_point(3, 4, 0)), 2.0);
    EXPECT_DOUBLE_EQ(roof.top_elevation(), 2.0);
}

TEST_F(Roof, ANegativeFillFieldIsAComposite)
{
    const std::int16_t fill = project().add_attribute(4, "Tiles", 0);
    const std::int16_t composite = project().add_attribute(5, "Roof Build-Up", 0);
    el::Element_record record;
    record.header.type = 9;
    // Fills and composites share this field, and the sign tells them apart. get_attribute()
    // reaches it with number 1, get_attribute_index() with number 0.
    put<std::int16_t>(record, 108, static_cast<std::int16_t>(-composite));
    Archi_roof roof(record, plan.get(), nullptr);
    ASSERT_NE(roof.get_attribute(1), nullptr);
    EXPECT_EQ(roof.get_attribute(1)->get_type(), 5u);
    EXPECT_EQ(roof.get_fill_name(), "Roof Build-Up");
    EXPECT_EQ(roof.get_attribute_index(0), -composite);
    Archi_comp_wall as_composite;
    as_composite.set_index(static_cast<std::uint16_t>(composite));
    Archi_fill_type as_fill;
    // The fill is given the composite's own number on purpose: if the sign were ignored,
    // uses_fill() below would answer true.
    as_fill.set_index(static_cast<std::uint16_t>(composite));
    EXPECT_TRUE(roof.uses_comp_wall(as_composite));
    EXPECT_FALSE(roof.uses_fill(as_fill));
    as_fill.set_index(static_cast<std::uint16_t>(fill));
    // The field is overwritten with a positive index, so the roof changes from a composite to a
    // plain fill.
    roof.set_fill(as_fill);
    EXPECT_EQ(roof.get_fill_name(), "Tiles");
}

TEST_F(Roof, EachFieldSetterWritesItsOwnFieldAndTheKindSettersWriteThemAll)
{
    using Setter = void (Archi_roof::*)(const Archi_attribute&);
    struct Case
    {
        Setter set;
        std::size_t offset;
    };
    const Case cases[] = {
        {&Archi_roof::set_fill_field, 108},      {&Archi_roof::set_fill_field_2, 108},
        {&Archi_roof::set_line_type_field, 106}, {&Archi_roof::set_material_1, 118},
        {&Archi_roof::set_material_2, 120},      {&Archi_roof::set_material_3, 122},
        {&Archi_roof::set_pen_1, 104},           {&Archi_roof::set_pen_2, 110},
        {&Archi_roof::set_pen_3, 112},           {&Archi_roof::set_pen_4, 114},
    };
    // A pen is passed even to the material, fill and line type setters. They take the attribute
    // base class and write its index, whatever its kind.
    Archi_pen pen;
    pen.set_index(7);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.offset);
        // Each case starts from a new roof, whose attribute fields are zero, so a value left by an
        // earlier setter cannot hide a wrong offset.
        Archi_roof roof;
        (roof.*c.set)(pen);
        EXPECT_TRUE(roof.is_modified());
        Element_record whole;
        roof.to_record(whole);
        // The walk covers the roof part from 104 up to 336 in 16-bit steps; a setter that touched
        // a second field would show up as a value other than 0.
        for (std::size_t at = 104; at < 336; at += 2)
            EXPECT_EQ(get<std::int16_t>(whole, at), at == c.offset ? 7 : 0) << at;
    }

    Archi_roof roof;
    roof.set_pen(pen);
    Archi_material material;
    material.set_index(5);
    roof.set_material(material);
    EXPECT_TRUE(roof.uses_pen(pen));
    EXPECT_TRUE(roof.uses_material(material));
    Element_record whole;
    roof.to_record(whole);
    for (std::size_t at : {104, 110, 112, 114})
        EXPECT_EQ(get<std::int16_t>(whole, at), 7);
    for (std::size_t at : {118, 120, 122})
        EXPECT_EQ(get<std::int16_t>(whole, at), 5);

    roof.set_id_string("a twenty character id");
    // The identifier keeps its first 15 characters.
    EXPECT_EQ(roof.get_id_string(), "a twenty charac");
    // The start value differs from the 0.3 set next, so the check shows that the query wrote to
    // its argument.
    double angle = 1;
    roof.angle_ref() = 0.3;
    EXPECT_TRUE(roof.slot15_query(angle));
    EXPECT_DOUBLE_EQ(angle, 0.3);
}

} // namespace
