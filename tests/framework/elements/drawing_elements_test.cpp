// Circles, ellipses, arcs, splines and polylines through the stand-in: the factories by axis
// ratio, a new element's defaults, widths and depths, pens and identifiers, the round trips
// through the host, and the polyline memo in both directions.

#include "framework/app/application.h"
#include "framework/database/attribute_classes.h"
#include "framework/database/plan.h"
#include "framework/elements/arc.h"
#include "framework/elements/camera.h"
#include "framework/elements/circle.h"
#include "framework/elements/dimension.h"
#include "framework/elements/group_type.h"
#include "framework/elements/polyline.h"
#include "framework/elements/spline.h"

#include "framework/database/plan_fixture.h"
#include "platform/api/drawing_records.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;

// The type comes from the attribute class itself, so a caller gives only the index. The attribute
// has no project behind it, which is enough for setters and queries that go by index.
template <class Attribute> Attribute attribute(std::int16_t index)
{
    api::project::Attribute_record record;
    record.type = Attribute::attribute_type;
    record.index = index;
    return Attribute(record, nullptr);
}

// Two doubles without padding, matching the sixteen bytes of a coordinate in the memo. The handles
// below are filled and read by raw copies of it, so adding a member would shift every entry.
struct Xy
{
    double x;
    double y;
};

// An empty list gives a handle of size 0 rather than a null one. Where a test needs an absent
// table, polyline_memo leaves the handle null instead of calling this.
template <class T> GSHandle handle_of(const std::vector<T>& entries)
{
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(entries.size() * sizeof(T)), 2, 0);
    if (!entries.empty())
        std::memcpy(*handle, entries.data(), entries.size() * sizeof(T));
    return handle;
}

// The reverse of handle_of: a null handle gives an empty list, and bytes that do not fill a whole
// entry are dropped. The result is a copy, so the memo may be disposed straight afterwards.
template <class T> std::vector<T> entries_of(GSConstHandle handle)
{
    std::vector<T> out(handle == nullptr ? 0 : BMGetHandleSize(handle) / sizeof(T));
    if (!out.empty())
        std::memcpy(out.data(), *handle, out.size() * sizeof(T));
    return out;
}

// Places raw records and memos in the host and reads them back, while elements come from a plan. A
// test can thus compare what a class does with the bytes the project holds before and after.
class DrawingElements : public Plan_fixture
{
  protected:
    // The plan goes first, then the application's context, then the host of the base class, so
    // nothing outlives what it was opened on.
    void TearDown() override
    {
        plan.reset();
        Archi_application::instance().drop_context();
        Plan_fixture::TearDown();
    }
    Archi_plan& drawing()
    {
        // The plan is opened on first use, so a test that only builds new elements never has one.
        if (!plan)
            plan = std::make_unique<Archi_plan>(nullptr, 0, true);
        return *plan;
    }

    // A record of the type with its fields set by `fill`, placed with the memo (or none).
    template <class Record>
    api::Host_guid place(std::uint32_t type, const std::function<void(Record&)>& fill,
                         el::Memo_record* memo = nullptr)
    {
        Record part;
        part.header.type = type;
        part.header.layer = 1;
        // The flag follows the pointer, so the record and what is handed to the host agree. The
        // fill runs after the header is set and could still change it.
        part.header.has_memo = memo != nullptr ? 1 : 0;
        fill(part);
        el::Element_record record;
        // Only the front of the full record is overwritten; the bytes behind the smaller part keep
        // their initial values.
        std::memcpy(static_cast<void*>(&record), &part, sizeof part);
        EXPECT_EQ(store().create(record, memo), 0u);
        // The caller's handles are released here, so a memo passed to this function is spent and
        // must not be used or disposed again.
        if (memo != nullptr)
            host_dispose_memo(*memo);
        return record.header.guid;
    }
    std::unique_ptr<Archi_element> element(const api::Host_guid& guid, std::uint32_t type)
    {
        return drawing().element_by_guid(guid, type);
    }
    template <class Record> Record stored_part(const api::Host_guid& guid)
    {
        // Copies the front of the host's record into the smaller type, independently of any
        // element that is still open.
        const el::Element_record whole = stored(guid);
        Record part;
        std::memcpy(static_cast<void*>(&part), &whole, sizeof part);
        return part;
    }
    el::Memo_record stored_memo(const api::Host_guid& guid)
    {
        // The caller gets the handles and has to release them with host_dispose_memo, once it has
        // copied out what it needs.
        el::Memo_record memo;
        EXPECT_EQ(store().get_memo(guid, memo, el::memo_all_parts), 0u);
        return memo;
    }

    // A polyline memo of the coordinates (1-based, entry 0 added), ends and arcs.
    static el::Memo_record polyline_memo(const std::vector<Xy>& points,
                                         const std::vector<std::int32_t>& ends,
                                         const std::vector<el::Polyline_arc>& arcs = {},
                                         const std::vector<double>& z = {})
    {
        // Coordinates count from 1, so two points make three entries and the first of them is only
        // a filler.
        std::vector<Xy> coordinates{{0, 0}};
        coordinates.insert(coordinates.end(), points.begin(), points.end());
        el::Memo_record memo;
        memo.coordinates = handle_of(coordinates);
        // Empty lists leave their handles null. The case of two parts without their table depends
        // on this.
        if (!ends.empty())
            memo.contour_ends = handle_of(ends);
        if (!arcs.empty())
            memo.arcs = handle_of(arcs);
        if (!z.empty())
        {
            // Heights run parallel to the coordinates, so they need the same filler at entry 0;
            // without it each z would belong to the point before its own.
            std::vector<double> heights{0.0};
            heights.insert(heights.end(), z.begin(), z.end());
            memo.heights = handle_of(heights);
        }
        return memo;
    }
    api::Host_guid place_polyline(std::int32_t n, std::int32_t parts, std::int32_t arc_count,
                                  el::Memo_record memo)
    {
        // The counts go into the record exactly as given and are not derived from the memo, which
        // lets tests place polylines whose counts are wrong. The memo comes by value, but its
        // handles are the caller's own and are released by place.
        return place<el::Polyline_record>(
            20,
            [&](el::Polyline_record& r)
            {
                r.counts.coordinates = n;
                r.counts.parts = parts;
                r.counts.arcs = arc_count;
            },
            &memo);
    }

    std::unique_ptr<Archi_plan> plan;
};

// ---- Circles and arcs.

TEST_F(DrawingElements, TheFactoriesChooseByAnExactAxisRatio)
{
    struct Case
    {
        std::uint32_t type;
        double ratio;
        bool elliptic;
        double depth; // for radius 1
    };
    // The depth is the width divided by the ratio: with radius 1 the width is 2, so ratio 2 gives
    // 1 and ratio 0.5 gives 4. The ratio 0.999999 shows that no tolerance is applied: so near to
    // 1, it still makes an ellipse.
    const Case cases[] = {
        {22, 1.0, false, 2.0}, {22, 2.0, true, 1.0}, {22, 0.999999, true, 2.0 / 0.999999},
        {21, 1.0, false, 2.0}, {21, 0.5, true, 4.0}, {21, 0.999999, true, 2.0 / 0.999999},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " ratio " << c.ratio);
        api::Host_guid guid;
        if (c.type == 22)
            guid = place<el::Circle_record>(22,
                                            [&](el::Circle_record& r)
                                            {
                                                r.radius = 1.0;
                                                r.axis_ratio = c.ratio;
                                            });
        else
            guid = place<el::Arc_record>(21,
                                         [&](el::Arc_record& r)
                                         {
                                             r.radius = 1.0;
                                             r.axis_ratio = c.ratio;
                                         });
        std::unique_ptr<Archi_element> made = element(guid, c.type);
        ASSERT_NE(made, nullptr);
        if (c.type == 22)
        {
            // This cast succeeds for the elliptic cases too, as an ellipse is also a circle here.
            // Only the second cast tells the two apart, and the same holds for arcs below.
            ASSERT_NE(dynamic_cast<Archi_circle*>(made.get()), nullptr);
            EXPECT_EQ(dynamic_cast<Archi_ellipse*>(made.get()) != nullptr, c.elliptic);
        }
        else
        {
            ASSERT_NE(dynamic_cast<Archi_arc*>(made.get()), nullptr);
            EXPECT_EQ(dynamic_cast<Archi_ellipse_arc*>(made.get()) != nullptr, c.elliptic);
        }
        double width = 0;
        double depth = 0;
        ASSERT_TRUE(made->get_width(width));
        ASSERT_TRUE(made->get_depth(depth));
        EXPECT_DOUBLE_EQ(width, 2.0);
        EXPECT_DOUBLE_EQ(depth, c.depth);
    }
}

TEST_F(DrawingElements, ANewCircleIsResetToTheOriginWhileANewArcKeepsEveryDefault)
{
    // The pen of 5 and the zeros come from two steps: the host's defaults are taken first, and the
    // geometry is then cleared over them. The ratio must become 1 and not 0, or the circle would
    // be read back as an ellipse.
    const Archi_circle circle;
    EXPECT_EQ(circle.get_record().pen, 5) << "the host's default pen stays";
    EXPECT_EQ(circle.get_record().centre_x, 0.0);
    EXPECT_EQ(circle.get_record().centre_y, 0.0);
    EXPECT_EQ(circle.get_record().radius, 0.0);
    EXPECT_EQ(circle.get_record().field_192, 0.0);
    EXPECT_EQ(circle.get_record().axis_ratio, 1.0);
    EXPECT_FALSE(circle.is_placed());

    // Nothing is cleared for an arc: radius, centre and angles' neighbours in the record stay as
    // the host's default arc has them.
    Archi_arc arc;
    EXPECT_EQ(arc.get_record().radius, 1.5);
    EXPECT_EQ(arc.get_record().value_208, 0.5);
    Archi_point centre;
    ASSERT_TRUE(arc.get_centre(centre));
    EXPECT_EQ(centre, Archi_point(2.0, 1.0, 0.0));

    // The centre's z of 9 is not kept, so it comes back as 0.
    Archi_circle made(Archi_point(7, 8, 9), 2.0);
    ASSERT_TRUE(made.get_centre(centre));
    EXPECT_EQ(centre, Archi_point(7, 8, 0));
    EXPECT_EQ(made.get_record().pen, 0) << "made from a centre and radius, no defaults asked";
}

TEST_F(DrawingElements, AnArcFromADescriptionTakesItsFieldsOverTheHostsDefaultArc)
{
    // The values are all different, except where a field has another type or the pair of them is
    // 0.5-free, so two fields swapped on the way into the record would show.
    Archi_arc_description description;
    description.line_type = 3;
    description.flag = 1;
    description.value_128 = 0.125;
    description.centre = Archi_point(5, 6, 7);
    description.radius = 2.0;
    description.value_224 = 0.25;
    description.value_232 = 0.75;
    description.value_208 = 1.25;
    description.axis_ratio = 0.5;
    const Archi_arc arc(description);
    // The fields compared first come from the description. The pens are not part of it, so they
    // show whether the default arc was taken before the description was laid over it.
    const el::Arc_record& r = arc.get_record();
    EXPECT_EQ(r.line_type, 3);
    EXPECT_EQ(r.flag_241, 1);
    EXPECT_EQ(r.value_128, 0.125);
    EXPECT_EQ(r.centre_x, 5.0);
    EXPECT_EQ(r.centre_y, 6.0);
    EXPECT_EQ(r.radius, 2.0);
    EXPECT_EQ(r.value_224, 0.25);
    EXPECT_EQ(r.value_232, 0.75);
    EXPECT_EQ(r.value_208, 1.25);
    EXPECT_EQ(r.axis_ratio, 0.5);
    EXPECT_EQ(r.pen, 4) << "the default arc's pens stay";
    EXPECT_EQ(r.pen2, 4);
    EXPECT_FALSE(arc.is_placed());
}

TEST_F(DrawingElements, IdentifiersKeepFifteenCharactersAtTheirClassesOffset)
{
    Archi_circle circle(Archi_point(), 1.0);
    Archi_arc arc;
    Archi_spline spline;
    Archi_polyline polyline;
    // The four record types share no base through which the field could be reached, so each row
    // carries the record's address and the offset of its identifier.
    struct Row
    {
        Archi_element* element;
        const void* record;
        std::size_t offset;
    };
    const Row rows[] = {
        {&circle, &circle.get_record(), 120},
        {&arc, &arc.get_record(), 136},
        {&spline, &spline.get_record(), 136},
        {&polyline, &polyline.get_record(), 136},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.offset);
        // Twenty letters go into a field of sixteen bytes: fifteen are kept, A to O, and the last
        // byte is the closing zero.
        row.element->set_id_string("ABCDEFGHIJKLMNOPQRST");
        const char* field = static_cast<const char*>(row.record) + row.offset;
        EXPECT_EQ(std::string(field), "ABCDEFGHIJKLMNO");
        EXPECT_EQ(field[15], '\0');
        EXPECT_EQ(row.element->get_id_string(), "ABCDEFGHIJKLMNO");
        EXPECT_TRUE(row.element->is_modified());
        // A shorter identifier must end at its own zero, with nothing of the earlier fifteen
        // letters showing behind it.
        row.element->set_id_string("abc");
        EXPECT_EQ(row.element->get_id_string(), "abc");
    }

    // A record whose field has no zero gives its sixteen bytes, never more.
    el::Spline_record full;
    // The bytes right after the field are set to another letter, so a read that ran past the
    // sixteenth byte would bring a y into the result.
    std::memset(full.identifier, 'x', sizeof full.identifier);
    std::memset(full.pad_152, 'y', sizeof full.pad_152);
    EXPECT_EQ(get_record_id_string(&full), std::string(16, 'x'));
}

TEST_F(DrawingElements, PensAndLineTypesOverEachClasssFields)
{
    Archi_arc arc;
    Archi_spline spline;
    for (Archi_element* two_pens :
         {static_cast<Archi_element*>(&arc), static_cast<Archi_element*>(&spline)})
    {
        two_pens->set_pen(attribute<Archi_pen>(6));
        // The arc's record is viewed as a spline's. For the two pens this works because both types
        // keep them at 104 and 118; other fields must not be read this way.
        const auto& fields = *reinterpret_cast<const el::Spline_record*>(
            two_pens == &arc ? static_cast<const void*>(&arc.get_record())
                             : static_cast<const void*>(&spline.get_record()));
        EXPECT_EQ(fields.pen, 6);
        EXPECT_EQ(fields.pen2, 6) << "set_pen writes both pens";
    }
    // Only the first pen becomes 2 and the second keeps 6, so the arc now uses both. Pen 3 is in
    // neither field.
    arc.set_first_pen(attribute<Archi_pen>(2));
    EXPECT_TRUE(arc.uses_pen(attribute<Archi_pen>(2)));
    EXPECT_TRUE(arc.uses_pen(attribute<Archi_pen>(6))) << "the second pen answers too";
    EXPECT_FALSE(arc.uses_pen(attribute<Archi_pen>(3)));
    spline.set_spline_line_type(attribute<Archi_line_type>(4));
    EXPECT_TRUE(spline.uses_line_type(attribute<Archi_line_type>(4)));
    EXPECT_EQ(spline.get_line_type_index(), 4);

    Archi_circle circle(Archi_point(), 1.0);
    circle.set_pen(attribute<Archi_pen>(8));
    circle.set_circle_line_type(attribute<Archi_line_type>(2));
    EXPECT_TRUE(circle.uses_pen(attribute<Archi_pen>(8)));
    EXPECT_TRUE(circle.uses_line_type(attribute<Archi_line_type>(2)));
    EXPECT_EQ(circle.get_line_type_index(), 2);
}

TEST_F(DrawingElements, EachDrawingElementAnswersItsLineTypeThroughTheElementBase)
{
    // Read through the plan, so that the class the factory chose answers by the base's query.
    struct Case
    {
        std::uint32_t type;
        double ratio; // the axis ratio of arcs and circles
        std::uint16_t answer;
    };
    // The same 7 is written at 106 for each type. The camera has no line type there, so it must
    // answer 0 and not the bytes it finds. Arcs and circles appear with two ratios to reach both
    // of their classes.
    const Case cases[] = {{19, 0.0, 7}, {20, 0.0, 7}, {21, 1.0, 7}, {21, 0.5, 7},
                          {22, 1.0, 7}, {22, 2.0, 7}, {23, 0.0, 7}, {26, 0.0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " ratio " << c.ratio);
        el::Element_record record;
        record.header.type = c.type;
        record.header.layer = 1;
        put<std::int16_t>(record, 106, 7);
        // The ratio is written only where the type has one. Its offset differs between arcs and
        // circles, hence the two separate steps.
        if (c.type == 21)
            put<double>(record, el::arc_axis_ratio_offset, c.ratio);
        if (c.type == 22)
            put<double>(record, el::circle_axis_ratio_offset, c.ratio);
        ASSERT_EQ(store().create(record, nullptr), 0u);
        const std::unique_ptr<Archi_element> made = element(record.header.guid, c.type);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->get_line_type_index(), c.answer);
    }
}

TEST_F(DrawingElements, AnEllipseWhoseAxisRatioIsNotAPositiveNumberHasNoDepth)
{
    // Zero, a negative number, NaN and infinity each make the division by the ratio useless as a
    // depth. NaN also fails every ordinary comparison, so a plain test for being at most zero
    // would let it through.
    const double ratios[] = {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
    for (const std::uint32_t type : {21u, 22u})
        for (const double ratio : ratios)
        {
            SCOPED_TRACE(testing::Message() << "type " << type << " ratio " << ratio);
            el::Element_record record;
            record.header.type = type;
            record.header.layer = 1;
            // The radius is at 200 in an arc and at 184 in a circle, sixteen bytes apart like the
            // ratios.
            put<double>(record, type == 21 ? 200 : 184, 1.0); // the radius
            put<double>(record,
                        type == 21 ? el::arc_axis_ratio_offset : el::circle_axis_ratio_offset,
                        ratio);
            ASSERT_EQ(store().create(record, nullptr), 0u);
            const std::unique_ptr<Archi_element> made = element(record.header.guid, type);
            ASSERT_NE(made, nullptr);
            // None of these ratios equals 1, so the factory still picks the elliptic classes, and
            // the width stays twice the radius.
            EXPECT_TRUE(dynamic_cast<Archi_ellipse*>(made.get()) != nullptr ||
                        dynamic_cast<Archi_ellipse_arc*>(made.get()) != nullptr);
            double width = 0;
            ASSERT_TRUE(made->get_width(width));
            EXPECT_EQ(width, 2.0);
            // A value that no calculation here gives, so a depth written despite the refusal would
            // be noticed.
            double depth = 9.0;
            EXPECT_FALSE(made->get_depth(depth));
            EXPECT_EQ(depth, 9.0) << "left alone";
        }
}

TEST_F(DrawingElements, ANewEllipseOrEllipticArcIsWrittenAndReadBackAsOne)
{
    Archi_ellipse ellipse;
    Archi_ellipse_arc elliptic_arc;
    for (Archi_element* made :
         {static_cast<Archi_element*>(&ellipse), static_cast<Archi_element*>(&elliptic_arc)})
    {
        SCOPED_TRACE(made->get_type());
        // create with a plan is called on the concrete object, so the loop's base pointer only
        // decides which of the two is meant.
        ASSERT_TRUE(made == &ellipse ? ellipse.create(&drawing())
                                     : elliptic_arc.create(&drawing()));
        const std::unique_ptr<Archi_element> read = element(made->get_guid(), made->get_type());
        ASSERT_NE(read, nullptr);
        // typeid compares the exact classes. It also shows that the ratio written for a new one is
        // not 1, since the factory would otherwise have made a plain circle or arc.
        EXPECT_EQ(typeid(*read), typeid(*made)) << "not taken for a circle or an arc";
    }
}

TEST_F(DrawingElements, NewRadialLevelAndAngleDimensionsCamerasAndSplinesTakeNoDefaults)
{
    // The stand-in is given defaults for every one of these types, so that a class asking for
    // them would show; the linear dimension, which asks, is the row that must differ.
    struct Row
    {
        std::uint32_t type;
        // A function and not a finished list of bytes, because the element must be built after the
        // loop has set the defaults for its type. Built any earlier, it could not have taken them.
        std::function<std::vector<std::uint8_t>()> made_tail; // a new one's record after its header
        bool takes_defaults;
    };
    // The header is skipped because it is filled in for a new element anyway. The bytes are copied
    // out while the temporary element still exists, which it does until the call ends.
    const auto tail = [](const auto& element)
    {
        const auto& record = element.get_record();
        const auto* begin = reinterpret_cast<const std::uint8_t*>(&record);
        return std::vector<std::uint8_t>(begin + sizeof(api::Element_header),
                                         begin + sizeof record);
    };
    const Row rows[] = {
        {12, [&] { return tail(Archi_dimension_radial()); }, false},
        {13, [&] { return tail(Archi_dimension_level()); }, false},
        {14, [&] { return tail(Archi_dimension_angle()); }, false},
        {26, [&] { return tail(Archi_camera()); }, false},
        {23, [&] { return tail(Archi_spline()); }, false},
        {11, [&] { return tail(Archi_dimension()); }, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.type);
        el::Element_record defaults;
        defaults.header.type = row.type;
        // 900 bytes of 0x11 reach past the end of the largest record here, the angle dimension's
        // 752 bytes, so any default taken leaves a byte that is not zero.
        std::memset(reinterpret_cast<std::uint8_t*>(&defaults) + sizeof(api::Element_header), 0x11,
                    900);
        store().set_default(row.type, 0, defaults);
        const std::vector<std::uint8_t> made = row.made_tail();
        const bool all_zero =
            std::all_of(made.begin(), made.end(), [](std::uint8_t b) { return b == 0; });
        // Zero bytes throughout mean that no defaults were asked for. The linear dimension must
        // differ, which proves that the filler reaches a class that does ask.
        EXPECT_EQ(all_zero, !row.takes_defaults);
    }
}

TEST_F(DrawingElements, ANewCircleRoundTripsThroughTheHostAndAStoreChangesItInPlace)
{
    Archi_circle circle(Archi_point(1, 2, 0), 3.0);
    ASSERT_TRUE(circle.create(&drawing()));
    const api::Host_guid guid = circle.get_guid();
    EXPECT_EQ(stored_part<el::Circle_record>(guid).radius, 3.0);
    // Creating leaves nothing to write, so the element counts as unmodified until the pen is set.
    EXPECT_FALSE(circle.is_modified());

    circle.set_pen(attribute<Archi_pen>(9));
    ASSERT_TRUE(circle.store());
    EXPECT_EQ(circle.get_guid(), guid) << "one circle, changed in place";
    // Still one circle in the project: the store changed the existing record and added no second
    // one.
    EXPECT_EQ(store().guids_of_type(22).size(), 1u);
    EXPECT_EQ(stored_part<el::Circle_record>(guid).pen, 9);

    Archi_circle copy(circle);
    // The copy stands for the same stored circle. Its pen of 1 is never stored, so reading
    // discards it, brings back 9 and clears the modified state.
    copy.set_pen(attribute<Archi_pen>(1));
    ASSERT_TRUE(copy.read());
    EXPECT_EQ(copy.get_record().pen, 9) << "read takes the project's record";
    EXPECT_FALSE(copy.is_modified());
}

// ---- Splines.

TEST_F(DrawingElements, AStoredSplineKeepsTheCurveTheProjectHoldsAndANewOneCannotBeMade)
{
    el::Memo_record curve;
    curve.coordinates = handle_of(std::vector<Xy>{{0, 0}, {1, 1}, {2, 0}});
    // The record itself needs no fields; the header and the curve's memo are all that matters
    // here.
    const api::Host_guid guid = place<el::Spline_record>(
        23, [](el::Spline_record&) {}, &curve);
    std::unique_ptr<Archi_element> placed = element(guid, 23);
    auto* spline = dynamic_cast<Archi_spline*>(placed.get());
    ASSERT_NE(spline, nullptr);
    spline->set_pen(attribute<Archi_pen>(7));
    // The record changes but the memo is never loaded by the class, so the curve the project holds
    // has to be sent back with it, or the three points would be lost.
    ASSERT_TRUE(spline->store());
    EXPECT_FALSE(spline->is_loaded()) << "the spline's memo never loads";
    EXPECT_EQ(stored_part<el::Spline_record>(guid).pen2, 7);
    el::Memo_record kept = stored_memo(guid);
    const std::vector<Xy> points = entries_of<Xy>(kept.coordinates);
    host_dispose_memo(kept);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].x, 1.0);

    // A new spline has neither a curve of its own nor a stored one to fall back on, so nothing is
    // written and the project still holds one spline.
    Archi_spline fresh;
    EXPECT_FALSE(fresh.create(&drawing()));
    EXPECT_EQ(store().guids_of_type(23).size(), 1u);
}

// ---- Polylines: reading.

TEST_F(DrawingElements, APolylineMemoReadsByTheRules)
{
    // The vertices are those of the path after reading, and count_after is the coordinate count
    // the record then holds, which can be lower than the one placed.
    struct Case
    {
        const char* name;
        std::vector<Xy> points;
        std::vector<el::Polyline_arc> arcs;
        std::vector<double> z;
        bool closed;
        std::vector<Xy> vertices;
        std::int32_t count_after;
    };
    // Merging lowers the count: of four coordinates the last two are nearly equal, so 3 remain.
    // Closing does not: the repeated first point is dropped from the vertices but still counted,
    // giving 3 vertices with a count of 4, and 2 with a count of 3. The arc begins at coordinate
    // 2, counted from 1, which is vertex 1.
    const Case cases[] = {
        {"trailing duplicates merge",
         {{0, 0}, {5, 0}, {5, 5}, {5, 5.0000001}},
         {},
         {},
         false,
         {{0, 0}, {5, 0}, {5, 5}},
         3},
        {"an exact repeat of the first closes",
         {{0, 0}, {4, 0}, {4, 3}, {0, 0}},
         {},
         {},
         true,
         {{0, 0}, {4, 0}, {4, 3}},
         4},
        {"an open path ending on its start reads closed",
         {{0, 0}, {3, 0}, {0, 0}},
         {},
         {},
         true,
         {{0, 0}, {3, 0}},
         3},
        {"an arc begins at its coordinate",
         {{0, 0}, {2, 0}, {2, 2}},
         {{2, 3, 1.5708}},
         {},
         false,
         {{0, 0}, {2, 0}, {2, 2}},
         3},
        {"z values when present", {{0, 0}, {1, 0}}, {}, {1.5, 2.5}, false, {{0, 0}, {1, 0}}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto n = static_cast<std::int32_t>(c.points.size());
        // One part from coordinate 1 to n; n leaves out the filler entry that polyline_memo adds.
        const api::Host_guid guid = place_polyline(n, 1, static_cast<std::int32_t>(c.arcs.size()),
                                                   polyline_memo(c.points, {0, n}, c.arcs, c.z));
        std::unique_ptr<Archi_element> placed = element(guid, 20);
        auto* polyline = Archi_polyline::cast(placed.get());
        ASSERT_NE(polyline, nullptr);
        const Archi_path* path = polyline->get_path();
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->is_closed(), c.closed);
        ASSERT_EQ(path->vertex_count(), static_cast<std::int32_t>(c.vertices.size()));
        for (std::size_t i = 0; i < c.vertices.size(); ++i)
        {
            const Archi_path_point& v = path->get_vertex(static_cast<std::int32_t>(i));
            EXPECT_EQ(v.get_x(), c.vertices[i].x);
            EXPECT_EQ(v.get_y(), c.vertices[i].y);
            // Without a table of heights each vertex lies at z 0.
            EXPECT_EQ(v.get_z(), c.z.empty() ? 0.0 : c.z[i]);
        }
        EXPECT_EQ(polyline->get_record().counts.coordinates, c.count_after);
        if (!c.arcs.empty())
        {
            EXPECT_DOUBLE_EQ(path->get_vertex(1).get_angle(), 1.5708);
        }
    }
}

TEST_F(DrawingElements, APolylineWhoseCountsOrTablesDoNotAgreeIsNotLoaded)
{
    struct Case
    {
        const char* name;
        std::int32_t n;
        std::int32_t parts;
        std::int32_t arcs;
        el::Memo_record memo;
    };
    std::vector<Case> cases;
    // One coordinate is present but the count says 0, and the count is enough to refuse it.
    cases.push_back({"no coordinates counted", 0, 1, 0, polyline_memo({{0, 0}}, {0, 1})});
    // The table describes one part while the record counts none.
    cases.push_back({"no sub-polyline", 2, 0, 0, polyline_memo({{0, 0}, {1, 0}}, {0, 2})});
    // With two parts the table is needed to tell where the first one ends, and an empty list
    // leaves its handle null.
    cases.push_back({"two parts without their table", 4, 2, 0,
                     polyline_memo({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {})});
    // The first part ends at 3 and the second at 2, so the second would have a negative length.
    cases.push_back(
        {"ends that go back", 4, 2, 0, polyline_memo({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {0, 3, 2})});
    // The arc runs from 7 to 8 while there are only two coordinates.
    cases.push_back({"an arc past the coordinates", 2, 1, 1,
                     polyline_memo({{0, 0}, {1, 0}}, {0, 2}, {{7, 8, 1.0}})});
    // The third coordinate already equals the first, although the part goes on to the sixth, so
    // where it closes is ambiguous.
    cases.push_back({"a closed part meeting its start early", 6, 1, 0,
                     polyline_memo({{0, 0}, {1, 0}, {0, 0}, {2, 2}, {3, 3}, {0, 0}}, {0, 6})});
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // This releases the handles in the case's memo, so each case can be placed only once.
        const api::Host_guid guid = place_polyline(c.n, c.parts, c.arcs, c.memo);
        std::unique_ptr<Archi_element> placed = element(guid, 20);
        auto* polyline = Archi_polyline::cast(placed.get());
        ASSERT_NE(polyline, nullptr);
        EXPECT_EQ(polyline->get_path(), nullptr);
        // Values that must survive: a failed get_centre leaves its argument alone.
        Archi_point centre(9, 9, 9);
        EXPECT_FALSE(polyline->get_centre(centre));
        EXPECT_EQ(centre, Archi_point(9, 9, 9));
        // A store falls back to the memo the project holds, which stays as it was.
        el::Memo_record before = stored_memo(guid);
        const std::vector<Xy> held = entries_of<Xy>(before.coordinates);
        host_dispose_memo(before);
        // Gives the element a change to store. The coordinates are compared with those read before
        // it, as the store must not replace a memo it could not read with an empty one.
        polyline->set_id_string("kept");
        EXPECT_TRUE(polyline->store());
        el::Memo_record after = stored_memo(guid);
        const std::vector<Xy> now = entries_of<Xy>(after.coordinates);
        host_dispose_memo(after);
        ASSERT_EQ(now.size(), held.size());
        for (std::size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i].x, held[i].x);
    }
}

TEST_F(DrawingElements, ACountBeyondItsHandleReadsOnlyWhatTheHandleHolds)
{
    // Both the count and the part's end say 5, but the handle has two coordinates behind its
    // filler, so the path gets 2 vertices.
    const api::Host_guid guid = place_polyline(5, 1, 0, polyline_memo({{0, 0}, {4, 0}}, {0, 5}));
    std::unique_ptr<Archi_element> placed = element(guid, 20);
    const Archi_path* path = Archi_polyline::cast(placed.get())->get_path();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->vertex_count(), 2);
}

// ---- Polylines: writing.

TEST_F(DrawingElements, APolylinePathIsWrittenByTheRules)
{
    Archi_polyline polyline;
    Archi_path closed(5, true);
    closed.add_point(Archi_point(0, 0, 0));
    closed.add_point(Archi_point(4, 0, 0));
    // This angle is below the limit for an arc and the one used in the open path below, 0.0000006,
    // is above it. The pair brackets the limit between them.
    closed.add_vertex(Archi_path_point(4, 3, 0, 0.0000004));
    ASSERT_TRUE(polyline.set_path(closed));
    ASSERT_TRUE(polyline.create(&drawing()));
    const api::Host_guid guid = polyline.get_guid();
    const auto record = stored_part<el::Polyline_record>(guid);
    EXPECT_EQ(record.counts.coordinates, 4);
    EXPECT_EQ(record.counts.parts, 1);
    EXPECT_EQ(record.counts.arcs, 0) << "0.0000004 counts as no arc";
    el::Memo_record memo = stored_memo(guid);
    const std::vector<Xy> points = entries_of<Xy>(memo.coordinates);
    const std::vector<std::int32_t> ends = entries_of<std::int32_t>(memo.contour_ends);
    EXPECT_EQ(memo.heights, nullptr) << "a store writes no z";
    host_dispose_memo(memo);
    // Three vertices, the first repeated to close the path, and the filler make 5 entries. The
    // record counts 4, without the filler, and entry 4 must equal entry 1.
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[4].x, points[1].x);
    EXPECT_EQ(points[4].y, points[1].y);
    EXPECT_EQ(ends, (std::vector<std::int32_t>{0, 4}));

    Archi_path open(5, false);
    open.add_point(Archi_point(0, 0, 0));
    // The second vertex carries the arc, so it is written as running from coordinate 2 to
    // coordinate 3.
    open.add_vertex(Archi_path_point(2, 0, 0, 0.0000006));
    open.add_point(Archi_point(2, 2, 0));
    Archi_polyline arced;
    ASSERT_TRUE(arced.set_path(open));
    ASSERT_TRUE(arced.create(&drawing()));
    memo = stored_memo(arced.get_guid());
    const std::vector<el::Polyline_arc> arcs = entries_of<el::Polyline_arc>(memo.arcs);
    host_dispose_memo(memo);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].begin, 2);
    EXPECT_EQ(arcs[0].end, 3);
    EXPECT_DOUBLE_EQ(arcs[0].angle, 0.0000006);

    Archi_polyline empty;
    // A path without points is refused and the polyline stays without one, so create has nothing
    // to send.
    EXPECT_FALSE(empty.set_path(Archi_path(5)));
    EXPECT_FALSE(empty.create(&drawing())) << "nothing to write, nothing stored to fall back on";
}

TEST_F(DrawingElements, WriteOnRequestGivesVertexIdsAndZThatReadBack)
{
    Archi_polyline polyline;
    Archi_path closed(5, true);
    closed.add_point(Archi_point(0, 0, 1));
    closed.add_point(Archi_point(4, 0, 2));
    closed.add_point(Archi_point(4, 3, 3));
    ASSERT_TRUE(polyline.set_path(closed));
    el::Polyline_counts counts;
    el::Memo_record memo;
    // The two last arguments ask for vertex identifiers and heights, which an ordinary store
    // leaves out of the memo.
    ASSERT_TRUE(polyline.write_polyline(counts, memo, true, true));
    // Entry 0 holds the highest identifier, 3. Then follow 1, 2 and 3, and the closing coordinate
    // repeats the 1 of the vertex it returns to.
    EXPECT_EQ(entries_of<std::uint32_t>(memo.vertex_ids),
              (std::vector<std::uint32_t>{3, 1, 2, 3, 1}));
    // The closing coordinate takes the first vertex's z of 1 again, and the filler is 0.
    EXPECT_EQ(entries_of<double>(memo.heights), (std::vector<double>{0, 1, 2, 3, 1}));

    Archi_polyline other;
    ASSERT_TRUE(other.read_polyline(counts, memo));
    // The memo is released before the path is looked at, so the polyline must have copied all it
    // needs from the handles.
    host_dispose_memo(memo);
    const Archi_path* path = other.get_path();
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->is_closed());
    ASSERT_EQ(path->vertex_count(), 3);
    // The comparison includes z, so it covers the heights as well as the coordinates.
    EXPECT_EQ(path->get_vertex(2), Archi_point(4, 3, 3));
}

TEST_F(DrawingElements, APolylineOfTwoPartsIsStoredWithBothPartsApart)
{
    // The ends {0, 2, 4} give coordinates 1 and 2 to the first part and 3 and 4 to the second.
    const api::Host_guid guid =
        place_polyline(4, 2, 0, polyline_memo({{0, 0}, {4, 0}, {0, 2}, {4, 2}}, {0, 2, 4}));
    std::unique_ptr<Archi_element> placed = element(guid, 20);
    auto* polyline = Archi_polyline::cast(placed.get());
    ASSERT_NE(polyline, nullptr);
    ASSERT_NE(polyline->get_parts(), nullptr);
    ASSERT_EQ(polyline->get_parts()->size(), 2u);
    EXPECT_EQ(polyline->get_path()->vertex_count(), 2) << "the first part";
    Archi_point centre;
    ASSERT_TRUE(polyline->get_centre(centre));
    // The box runs from 0 to 4 in x and from 0 to 2 in y. The first part alone would give a centre
    // of y 0.
    EXPECT_EQ(centre, Archi_point(2, 1, 0)) << "the box of both parts";

    polyline->set_pen(attribute<Archi_pen>(5));
    ASSERT_TRUE(polyline->store());
    el::Memo_record memo = stored_memo(guid);
    const std::vector<std::int32_t> ends = entries_of<std::int32_t>(memo.contour_ends);
    const std::vector<Xy> points = entries_of<Xy>(memo.coordinates);
    host_dispose_memo(memo);
    EXPECT_EQ(ends, (std::vector<std::int32_t>{0, 2, 4})) << "the parts stay apart";
    ASSERT_EQ(points.size(), 5u);
    // Entry 3 is the second part's first coordinate, so the part was written again at its own
    // place behind the first.
    EXPECT_EQ(points[3].y, 2.0);
    EXPECT_EQ(stored_part<el::Polyline_record>(guid).counts.parts, 2);
}

TEST_F(DrawingElements, SetPathMarksNothingYetTheStoreWritesThePathGiven)
{
    const api::Host_guid guid = place_polyline(2, 1, 0, polyline_memo({{0, 0}, {1, 0}}, {0, 2}));
    std::unique_ptr<Archi_element> placed = element(guid, 20);
    auto* polyline = Archi_polyline::cast(placed.get());
    ASSERT_NE(polyline, nullptr);
    Archi_path path(5, false);
    path.add_point(Archi_point(0, 0, 0));
    path.add_point(Archi_point(6, 0, 0));
    path.add_point(Archi_point(6, 6, 0));
    ASSERT_TRUE(polyline->set_path(path));
    // The new path is not reported as a modification, so a caller must not skip the store because
    // is_modified is false.
    EXPECT_FALSE(polyline->is_modified());
    ASSERT_TRUE(polyline->store());
    el::Memo_record memo = stored_memo(guid);
    const std::vector<Xy> points = entries_of<Xy>(memo.coordinates);
    host_dispose_memo(memo);
    // Four entries are the filler and the three new points; nothing of the old two-point path is
    // appended or kept.
    ASSERT_EQ(points.size(), 4u) << "the project's path was loaded first, then replaced";
    EXPECT_EQ(points[3].y, 6.0);
    EXPECT_EQ(stored_part<el::Polyline_record>(guid).counts.coordinates, 3);

    // A new polyline's memo, empty when set_path loads it, is not marked loaded by it; it loads
    // (and so is written) once it holds the path.
    Archi_polyline fresh;
    ASSERT_TRUE(fresh.set_path(path));
    EXPECT_FALSE(fresh.is_loaded());
    ASSERT_TRUE(fresh.create(&drawing()));
    EXPECT_EQ(stored_part<el::Polyline_record>(fresh.get_guid()).counts.coordinates, 3);
}

TEST_F(DrawingElements, ThePolylinesCentreLineTypeAndCopy)
{
    Archi_polyline polyline;
    Archi_path open(5, false);
    open.add_point(Archi_point(0, 0, 0));
    open.add_point(Archi_point(10, 0, 0));
    open.add_point(Archi_point(10, 4, 0));
    ASSERT_TRUE(polyline.set_path(open));
    Archi_point centre;
    ASSERT_TRUE(polyline.get_centre(centre));
    // The middle of the box from (0, 0) to (10, 4), not the mean of the three vertices, whose x
    // would be about 6.7.
    EXPECT_EQ(centre, Archi_point(5, 2, 0));

    Archi_polyline copy(polyline);
    EXPECT_FALSE(copy.is_loaded()) << "a copy's memo starts not loaded";
    ASSERT_NE(copy.get_path(), nullptr);
    EXPECT_EQ(copy.get_path()->vertex_count(), 3) << "but it carries the path";

    // Added first so that it gets index 1, the one the default polyline refers to. The index of
    // the second is kept, to be written into a record below.
    project().add_attribute(Archi_line_type::attribute_type, "Solid");
    const std::int16_t dashed = project().add_attribute(Archi_line_type::attribute_type, "Dashed");
    Archi_polyline typed;
    EXPECT_EQ(typed.get_line_type_name(), "Solid") << "the host's default line type 1";
    // The record's field is set through a stored element read back.
    const api::Host_guid guid =
        place<el::Polyline_record>(20, [&](el::Polyline_record& r) { r.line_type = dashed; });
    std::unique_ptr<Archi_element> placed = element(guid, 20);
    EXPECT_EQ(Archi_polyline::cast(placed.get())->get_line_type_name(), "Dashed");
}

// ---- Cameras and group elements.

TEST_F(DrawingElements, ACameraStoredUnchangedWritesItsBytesBackAndAFailedReadChangesNothing)
{
    const api::Host_guid guid =
        place<el::Camera_record>(26,
                                 [](el::Camera_record& r)
                                 {
                                     // Times 7, cut to a byte, gives neighbouring bytes different
                                     // values, so a field shifted or zeroed on the way through the
                                     // class would show.
                                     for (std::size_t i = 0; i < sizeof r.fields; ++i)
                                         r.fields[i] = static_cast<std::uint8_t>(i * 7);
                                 });
    const el::Camera_record before = stored_part<el::Camera_record>(guid);
    std::unique_ptr<Archi_element> placed = element(guid, 26);
    auto* camera = dynamic_cast<Archi_camera*>(placed.get());
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->store());
    const el::Camera_record after = stored_part<el::Camera_record>(guid);
    EXPECT_EQ(std::memcmp(after.fields, before.fields, sizeof before.fields), 0);

    // Copied while the camera is still in the project, then the stored one is removed, so the copy
    // refers to an element the host no longer has.
    Archi_camera copy(*camera);
    ASSERT_EQ(store().remove(camera->get_header()), 0u);
    EXPECT_FALSE(copy.read());
    EXPECT_EQ(std::memcmp(copy.get_record().fields, before.fields, sizeof before.fields), 0);
    // A failed read leaves the identity alone too: the copy still counts as placed, although its
    // element is gone.
    EXPECT_TRUE(copy.is_placed());
}

TEST_F(DrawingElements, AGroupElementIsWrittenWithTheMemoTheProjectHolds)
{
    el::Memo_record held;
    held.coordinates = handle_of(std::vector<Xy>{{0, 0}, {3, 4}});
    const api::Host_guid guid = place<el::Group_element_record>(
        28, [](el::Group_element_record& r) { r.fields[0] = 1; }, &held);
    std::unique_ptr<Archi_element> placed = element(guid, 28);
    auto* group = dynamic_cast<Archi_group_type*>(placed.get());
    ASSERT_NE(group, nullptr);
    // False is the normal answer for a group element, as its memo never loads. The check is
    // repeated after read, which must not change that.
    EXPECT_FALSE(group->ensure_loaded());
    // The element was placed on layer 1, so layer 2 in the host proves that the record was
    // written, while the two points show that the memo went back unchanged.
    group->set_layer(2);
    ASSERT_TRUE(group->store());
    EXPECT_EQ(stored(guid).header.layer, 2);
    el::Memo_record memo = stored_memo(guid);
    const std::vector<Xy> points = entries_of<Xy>(memo.coordinates);
    host_dispose_memo(memo);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].y, 4.0);
    ASSERT_TRUE(group->read());
    EXPECT_FALSE(group->ensure_loaded());

    Archi_group_type fresh;
    // As with a new spline, there is no memo to send and none stored, so creation fails and the
    // project keeps its single group element.
    EXPECT_FALSE(fresh.create(&drawing()));
    EXPECT_EQ(store().guids_of_type(28).size(), 1u);
}

} // namespace
