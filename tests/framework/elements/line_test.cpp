// The line element through the stand-in: the host's default line, the record kept in line
// with the header, the length and midpoint, pens and line types, and its ends as dimension
// points.

#include "framework/app/application.h"
#include "framework/database/attribute_classes.h"
#include "framework/database/plan.h"
#include "framework/elements/circle.h"
#include "framework/elements/dimension_point.h"
#include "framework/elements/line.h"

#include "framework/database/plan_fixture.h"
#include "platform/api/result_codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{

using Archi_frame::Archi_circle;
using Archi_frame::Archi_dimension_point;
using Archi_frame::Archi_line;
using Archi_frame::Archi_line_type;
using Archi_frame::Archi_pen;
using Archi_frame::Archi_plan;
using Archi_frame::Archi_point;
namespace api = platform::api;

// Makes an attribute that carries only its type and index. That is enough for the pen and line
// type setters, and the project need not hold such an attribute.
template <class Attribute> Attribute attribute(std::int16_t index)
{
    api::project::Attribute_record record;
    record.type = Attribute::attribute_type;
    record.index = index;
    return Attribute(record, nullptr);
}

// Gives each test a plan of its own, which lives strictly inside the host's lifetime: made after
// the base set-up and destroyed before the base tear-down.
class Line : public Plan_fixture
{
  protected:
    void SetUp() override
    {
        Plan_fixture::SetUp();
        plan = std::make_unique<Archi_plan>(nullptr, 0, true);
    }
    void TearDown() override
    {
        plan.reset();
        Plan_fixture::TearDown();
    }

    // A placed line from begin to end.
    std::unique_ptr<Archi_line> placed(const Archi_point& begin, const Archi_point& end)
    {
        auto line = std::make_unique<Archi_line>();
        line->set_begin(begin);
        line->set_end(end);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one. A failed create is reported and the line still comes back.
        EXPECT_TRUE(line->create(plan.get()));
        return line;
    }

    std::unique_ptr<Archi_plan> plan;
};

TEST_F(Line, ANewLineCarriesTheHostsDefaultLineAndCreateKeepsItsHeaderInLine)
{
    // Fields are written by byte offset to stay independent of the line's own record type. The
    // checks below tie 104 to the pen, 106 to the line type and 118 to the second pen.
    el::Element_record defaults;
    defaults.header.type = Archi_line::element_type;
    put<std::int16_t>(defaults, 104, 7);
    put<std::int16_t>(defaults, 106, 3);
    put<std::int16_t>(defaults, 118, 9);
    put<std::uint8_t>(defaults, 150, 0xAB); // a byte the line does not know
    put<std::uint8_t>(defaults, 240, 0xCD); // past the line's part: not kept
    // Must come before the line is constructed, since the constructor is what fetches the default.
    store().set_default(Archi_line::element_type, 0, defaults);

    Archi_line line;
    EXPECT_FALSE(line.is_placed());
    EXPECT_TRUE(line.is_modified());
    const auto& record = line.get_record();
    EXPECT_EQ(record.pen, 7);
    EXPECT_EQ(record.line_type, 3);
    EXPECT_EQ(record.pen2, 9);
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&record)[150], 0xAB);

    line.set_begin(Archi_point(1.0, 2.0, 0.0));
    line.set_end(Archi_point(4.0, 6.0, 0.0));
    ASSERT_TRUE(line.create(plan.get()));
    EXPECT_TRUE(line.is_placed());
    EXPECT_NE(line.get_guid(), api::Host_guid{});
    // The line holds its header twice, on its own and inside the record. Create assigns the guid,
    // so both copies have to be updated and match byte for byte.
    EXPECT_EQ(
        std::memcmp(&line.get_record().header, &line.get_header(), sizeof(api::Element_header)), 0);
    const el::Element_record host_record = stored(line.get_guid());
    // Offset 184 is the x of the end point. The unknown byte at 150 travels through create
    // unchanged, while the one at 240 lies past the line's part and arrives as 0.
    EXPECT_EQ(get<double>(host_record, 184), 4.0);
    EXPECT_EQ(get<std::uint8_t>(host_record, 150), 0xAB);
    EXPECT_EQ(get<std::uint8_t>(host_record, 240), 0);
}

TEST_F(Line, ReadTakesTheProjectsRecordAndAFailedReadLeavesTheLine)
{
    auto line = placed(Archi_point(0, 0, 0), Archi_point(1, 0, 0));
    el::Element_record changed = stored(line->get_guid());
    // Only the project's record gets the new end; the line object still holds 1.0 until it reads.
    put<double>(changed, 184, 8.0);
    el::Element_mask mask;
    // Every mask bit is set, so the change applies to the whole record and not to selected fields.
    std::memset(mask.bytes, 0xFF, sizeof mask.bytes);
    ASSERT_EQ(store().change(changed.header, changed, nullptr, mask), 0u);
    ASSERT_TRUE(line->read());
    EXPECT_EQ(line->get_end().get_x(), 8.0);

    store().remove(changed.header);
    // With the element gone the read fails, and the 8.0 from the earlier read must still be there.
    EXPECT_FALSE(line->read());
    EXPECT_EQ(line->get_end().get_x(), 8.0);
}

TEST_F(Line, WidthIsThePlanLength)
{
    struct Case
    {
        Archi_point begin, end;
        double length;
    };
    // The ends (0, 0) and (3, 4) give the square root of 9 + 16, which is 5. Coinciding ends give
    // 0 and still count as success, and a line running downwards gives a positive 2.
    for (const Case& c : {Case{{0, 0, 0}, {3, 4, 0}, 5.0}, Case{{2, 2, 0}, {2, 2, 0}, 0.0},
                          Case{{-1, 0, 0}, {-1, -2, 0}, 2.0}})
    {
        Archi_line line;
        line.set_begin(c.begin);
        line.set_end(c.end);
        // No length is negative, so -1.0 would reveal an output that was never written.
        double width = -1.0;
        EXPECT_TRUE(line.get_width(width));
        EXPECT_DOUBLE_EQ(width, c.length);
    }
}

TEST_F(Line, CentreSetsOnlyXAndY)
{
    Archi_line line;
    line.set_begin(Archi_point(0, 0, 0));
    line.set_end(Archi_point(4, -2, 0));
    // x becomes (0 + 4) / 2 = 2 and y becomes (0 - 2) / 2 = -1. The 7.5 passed in as z has to
    // survive, so a caller can keep its own height.
    Archi_point centre(9, 9, 7.5);
    EXPECT_TRUE(line.get_centre(centre));
    EXPECT_EQ(centre.get_x(), 2.0);
    EXPECT_EQ(centre.get_y(), -1.0);
    EXPECT_EQ(centre.get_z(), 7.5);
}

TEST_F(Line, PensAndLineTypes)
{
    Archi_line line;
    line.set_first_pen(attribute<Archi_pen>(2));
    line.set_second_pen(attribute<Archi_pen>(5));
    EXPECT_TRUE(line.uses_pen(attribute<Archi_pen>(5))) << "only the second pen";
    EXPECT_TRUE(line.uses_pen(attribute<Archi_pen>(2)));
    EXPECT_FALSE(line.uses_pen(attribute<Archi_pen>(3)));
    // Sets both pens at once, replacing the 2 and 5 set one by one above.
    line.set_pen(attribute<Archi_pen>(4));
    EXPECT_EQ(line.get_first_pen(), 4);
    EXPECT_EQ(line.get_second_pen(), 4);

    line.set_line_type(attribute<Archi_line_type>(6));
    EXPECT_TRUE(line.uses_line_type(attribute<Archi_line_type>(6)));
    EXPECT_EQ(line.get_line_type_index(), 6u)
        << "a drawing element answers its line type, not a pen";
    line.set_own_line_type(attribute<Archi_line_type>(8));
    EXPECT_EQ(line.get_line_type(), 8);
}

TEST_F(Line, CastFindsOnlyLines)
{
    Archi_line line;
    Archi_circle circle(Archi_point(1, 2, 0), 3.0);
    EXPECT_EQ(Archi_line::cast(&line), &line);
    EXPECT_EQ(Archi_line::cast(&circle), nullptr);
    // The cast gives the null an element pointer type; casting null is allowed and answers null.
    EXPECT_EQ(Archi_line::cast(static_cast<Archi_frame::Archi_element*>(nullptr)), nullptr);
}

TEST_F(Line, ThePlanCursorMakesLinesOfLineRecords)
{
    auto line = placed(Archi_point(0, 0, 0), Archi_point(0, 5, 0));
    // This is a new object read from the project, separate from the line placed above, so the 5.0
    // shows that the stored record was used.
    auto found = plan->element_by_guid(line->get_guid(), Archi_line::element_type);
    ASSERT_NE(found, nullptr);
    Archi_line* as_line = Archi_line::cast(found.get());
    ASSERT_NE(as_line, nullptr);
    EXPECT_EQ(as_line->get_end().get_y(), 5.0);
}

TEST_F(Line, EndsAreDimensionPointsOfNodeKind39)
{
    auto line = placed(Archi_point(1, 2, 0), Archi_point(7, -3, 0));
    Archi_dimension_point begin, end;
    // Node 1 is the begin and node 2 the end; the point also records the line's type, index and
    // node number.
    ASSERT_TRUE(line->get_dimension_point(1, begin));
    ASSERT_TRUE(line->get_dimension_point(2, end));
    EXPECT_EQ(begin.x(), 1.0);
    EXPECT_EQ(begin.y(), 2.0);
    EXPECT_EQ(end.x(), 7.0);
    EXPECT_EQ(end.y(), -3.0);
    EXPECT_EQ(end.element_type(), Archi_line::element_type);
    EXPECT_EQ(end.element_index(), line->get_index());
    EXPECT_EQ(end.node(), 2u);

    // A node the line lacks, or a line that is gone: the output is left alone.
    Archi_dimension_point untouched = end;
    EXPECT_FALSE(line->get_dimension_point(3, untouched));
    EXPECT_EQ(untouched.x(), 7.0);
    // Even node 1, which worked before, is refused once the project no longer holds the line.
    store().remove(line->get_header());
    EXPECT_FALSE(line->get_dimension_point(1, untouched));
    EXPECT_EQ(untouched.x(), 7.0);
}

} // namespace

// The line type a line draws with, as the project's cached attribute and its name.
class LineType : public Plan_fixture
{
  protected:
    void TearDown() override
    {
        // The application is a single instance shared between tests. Its context is dropped while
        // the host still stands, so the next test does not meet this project's cached attributes.
        Archi_frame::Archi_application::instance().drop_context();
        Plan_fixture::TearDown();
    }
};

TEST_F(LineType, ALineFindsItsLineTypeInTheProjectsCacheAndNamesIt)
{
    // Another line type is added first, so a look-up that simply took the first attribute would
    // answer the wrong name.
    project().add_attribute(Archi_line_type::attribute_type, "Solid");
    const std::int16_t dashed = project().add_attribute(Archi_line_type::attribute_type, "Dashed");
    Archi_line line;
    line.set_own_line_type(attribute<Archi_line_type>(dashed));
    Archi_line_type* found = line.get_line_type_attribute();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->get_index(), dashed);
    EXPECT_EQ(line.get_line_type_name(), "Dashed");
    EXPECT_EQ(line.get_line_type_attribute(), found) << "the cache's own object, not a copy";

    // An index the project does not hold names nothing.
    line.set_own_line_type(attribute<Archi_line_type>(40));
    // The attribute look-up gives null for an unknown index, and the name must then be empty
    // rather than read through that null.
    EXPECT_EQ(line.get_line_type_attribute(), nullptr);
    EXPECT_EQ(line.get_line_type_name(), "");
}
