// Dimensions through the stand-in: the linear dimension's points in the memo both ways, its
// point list operations, and the pens and fonts of the four classes.

#include "framework/database/attribute_classes.h"
#include "framework/database/plan.h"
#include "framework/elements/dimension.h"

#include "framework/database/plan_fixture.h"
#include "platform/api/drawing_records.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;
// The stride between points in the memo's handle. The cases below fix it at 344 bytes: a handle of
// 1032 bytes holds exactly three points.
constexpr std::size_t point_size = Archi_dimension_point::record_size;

// Makes an attribute from its class's own type constant and an index. No project is behind it, so
// the pen and font tests below compare indices only.
template <class Attribute> Attribute attribute(std::int16_t index)
{
    api::project::Attribute_record record;
    record.type = Attribute::attribute_type;
    record.index = index;
    return Attribute(record, nullptr);
}

// A dimension point record at (x, y) in both positions.
Archi_dimension_point::Record point_at(double x, double y)
{
    // The braces zero the whole record, so the bytes outside the two positions are known. The
    // doubles go in by memcpy because the record is a plain byte array with no promise of
    // alignment for a double.
    Archi_dimension_point::Record bytes{};
    const double xy[2] = {x, y};
    std::memcpy(bytes.data() + 40, xy, sizeof xy);
    std::memcpy(bytes.data() + 272, xy, sizeof xy);
    return bytes;
}

// Reads x from the first position only, the one at 40; the second position at 272 has to be
// checked separately.
double x_of(const Archi_dimension_point::Record& bytes)
{
    double x = 0;
    std::memcpy(&x, bytes.data() + 40, sizeof x);
    return x;
}

// Gives each test a plan over the fixture's host and helpers that go round the dimension class:
// they place and read back raw records and memos, so what the class wrote is checked against the
// bytes the host holds.
class Dimension : public Plan_fixture
{
  protected:
    void SetUp() override
    {
        // The base comes first here and last in TearDown, so the plan exists only while the
        // fixture's host is set up.
        Plan_fixture::SetUp();
        plan = std::make_unique<Archi_plan>(nullptr, 0, true);
    }
    void TearDown() override
    {
        // The plan goes before the host it was opened on is taken down.
        plan.reset();
        Plan_fixture::TearDown();
    }

    // A placed linear dimension whose memo holds points at x = 0, 1, ... (count @472 given).
    api::Host_guid place(std::size_t points, std::int32_t count)
    {
        // The count is given apart from the number of points, so a test can place a record that
        // disagrees with its handle, as place(3, 0) does.
        el::Dimension_record part;
        part.header.type = 11;
        part.header.layer = 1;
        part.header.has_memo = 1;
        part.point_count = count;
        el::Element_record record;
        // The dimension's part covers the front of the full record, and the bytes after it keep
        // the record's own initial values. The cast to void* keeps compilers from warning about a
        // raw copy into a class type.
        std::memcpy(static_cast<void*>(&record), &part, sizeof part);
        el::Memo_record memo;
        memo.dimension_points = BMAllocateHandle(GSSize(points * point_size), 2, 0);
        for (std::size_t i = 0; i < points; ++i)
            std::memcpy(*memo.dimension_points + i * point_size, point_at(double(i), 0).data(),
                        point_size);
        // The host writes the new identifier into the record's header, so the guid can only be
        // returned after this call.
        EXPECT_EQ(store().create(record, &memo), 0u);
        // The handles made here are released at once; later reads go through get_memo and see what
        // the host keeps.
        host_dispose_memo(memo);
        return record.header.guid;
    }
    std::unique_ptr<Archi_dimension> placed(const api::Host_guid& guid)
    {
        std::unique_ptr<Archi_element> made = plan->element_by_guid(guid, 11);
        auto* dimension = dynamic_cast<Archi_dimension*>(made.get());
        EXPECT_NE(dimension, nullptr);
        // Ownership passes from the base pointer to a pointer of the derived class. Between the
        // release and the return the raw pointer is the only hold on the element, so nothing that
        // can throw or return may be put between them.
        made.release();
        return std::unique_ptr<Archi_dimension>(dimension);
    }
    // Copies the memo's points out before the handles are released. A null handle gives an empty
    // list, and the integer division drops a trailing piece shorter than one point.
    std::vector<Archi_dimension_point::Record> stored_points(const api::Host_guid& guid)
    {
        el::Memo_record memo;
        EXPECT_EQ(store().get_memo(guid, memo, el::memo_all_parts), 0u);
        std::vector<Archi_dimension_point::Record> out(
            memo.dimension_points == nullptr ? 0
                                             : BMGetHandleSize(memo.dimension_points) / point_size);
        for (std::size_t i = 0; i < out.size(); ++i)
            std::memcpy(out[i].data(), *memo.dimension_points + i * point_size, point_size);
        host_dispose_memo(memo);
        return out;
    }

    // Reads the count from the host's record rather than from the element, so a store that forgets
    // to update it shows.
    std::int32_t count_of(const api::Host_guid& guid)
    {
        const el::Element_record whole = stored(guid);
        el::Dimension_record part;
        std::memcpy(static_cast<void*>(&part), &whole, sizeof part);
        return part.point_count;
    }

    std::unique_ptr<Archi_plan> plan;
};

TEST_F(Dimension, PointsAreReadNoFurtherThanTheHandleHoldsThem)
{
    struct Case
    {
        std::size_t bytes;
        std::int32_t count;
        std::size_t read;
    };
    // A count of 0 takes every whole point in the handle: 1032 / 344 is 3, and 1000 bytes hold 2
    // with 312 left over. Any other count is a limit beside the handle's own, and the smaller
    // wins: 5 counted in a handle of two reads 2, and 2 counted in a handle of five reads 2.
    const Case cases[] = {
        {1032, 0, 3}, {1000, 0, 2}, {2 * point_size, 5, 2}, {5 * point_size, 2, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bytes << " bytes, count " << c.count);
        el::Memo_record memo;
        // The handle's bytes are not filled in, because only the number of points read is
        // compared.
        memo.dimension_points = BMAllocateHandle(GSSize(c.bytes), 2, 0);
        Archi_dimension dimension;
        ASSERT_TRUE(dimension.read_points(memo, c.count));
        EXPECT_EQ(dimension.point_count(), c.read);
        host_dispose_memo(memo);
    }
}

TEST_F(Dimension, AnIndexOutsideTheListGivesTheSharedEmptyPointAndRemovesNothing)
{
    Archi_dimension fresh;
    // Kept as a reference so that its address can be compared below: the empty point is one object
    // for all dimensions, not one for each list.
    const Archi_dimension_point& none = fresh.get_point(0);
    EXPECT_EQ(none.record(), Archi_dimension_point::Record{});

    std::unique_ptr<Archi_dimension> dimension = placed(place(3, 3));
    // For three points the valid indices are 0 to 2, so -1 and 3 are the nearest ones outside on
    // either side.
    EXPECT_EQ(&dimension->get_point(-1), &none);
    EXPECT_EQ(&dimension->get_point(3), &none);
    EXPECT_EQ(x_of(dimension->get_point(2).record()), 2.0);
    // A refused removal must leave the list as it was, which the count of 3 confirms before index
    // 2 is really removed.
    EXPECT_FALSE(dimension->remove_point(3));
    EXPECT_EQ(dimension->point_count(), 3u);
    EXPECT_TRUE(dimension->remove_point(2));
    EXPECT_EQ(dimension->point_count(), 2u);
}

TEST_F(Dimension, ANewDimensionOfThreePointsIsCreatedWithThemAndTheirCount)
{
    Archi_dimension dimension;
    ASSERT_TRUE(dimension.add_points(std::vector<Archi_point>{
        Archi_point(0, 0, 5), Archi_point(2, 0, 5), Archi_point(2, 3, 5)}));
    // The cast selects the base's create without a plan. The refusal must keep the points, since
    // the same object is created with a plan two lines on.
    EXPECT_FALSE(static_cast<Archi_element&>(dimension).create()) << "no drawing: nothing written";
    EXPECT_FALSE(dimension.is_placed());
    ASSERT_TRUE(dimension.create(plan.get()));
    const api::Host_guid guid = dimension.get_guid();
    EXPECT_EQ(count_of(guid), 3);
    const auto points = stored_points(guid);
    ASSERT_EQ(points.size(), 3u);
    // Only x and y are expected back; the z of 5 given to each point is not among the values
    // compared.
    const double expected[3][2] = {{0, 0}, {2, 0}, {2, 3}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        double first[2];
        double second[2];
        // These two belong to the dimension, not to the point given: adding a point copies them
        // from the dimension's record into the point's, so they must be the same in all three.
        std::uint32_t value_264 = 0;
        double value_256 = 0;
        std::memcpy(first, points[i].data() + 40, sizeof first);
        std::memcpy(second, points[i].data() + 272, sizeof second);
        std::memcpy(&value_264, points[i].data() + 264, sizeof value_264);
        std::memcpy(&value_256, points[i].data() + 256, sizeof value_256);
        EXPECT_EQ(first[0], expected[i][0]);
        EXPECT_EQ(first[1], expected[i][1]);
        EXPECT_EQ(second[0], expected[i][0]);
        EXPECT_EQ(second[1], expected[i][1]);
        EXPECT_EQ(points[i][268], 0);
        EXPECT_EQ(value_264, 7u) << "the dimension's value at 124";
        EXPECT_EQ(value_256, 0.5) << "the dimension's value at 128";
    }
}

TEST_F(Dimension, SetPointsReplacesTheProjectsPointsAndAddPointLoadsThemFirst)
{
    const api::Host_guid five = place(5, 5);
    std::unique_ptr<Archi_dimension> dimension = placed(five);
    // Setting replaces where adding appends: the five stored points must be gone after the store,
    // and the count at 472 must fall from 5 to 2 with them.
    ASSERT_TRUE(dimension->set_points(
        std::vector<Archi_point>{Archi_point(9, 0, 0), Archi_point(9, 1, 0)}));
    ASSERT_TRUE(dimension->store());
    EXPECT_EQ(stored_points(five).size(), 2u);
    EXPECT_EQ(count_of(five), 2);
    EXPECT_EQ(x_of(stored_points(five)[0]), 9.0);

    // The count of 0 still yields all three points from the handle, so the point added next lands
    // at index 3.
    const api::Host_guid three = place(3, 0);
    std::unique_ptr<Archi_dimension> other = placed(three);
    ASSERT_TRUE(other->add_point(Archi_point(7, 7, 0)));
    EXPECT_EQ(other->point_count(), 4u) << "the project's three first";
    EXPECT_EQ(x_of(other->get_point(3).record()), 7.0);

    // A copy reads the project's points again.
    Archi_dimension copy(*other);
    EXPECT_FALSE(copy.is_loaded());
}

TEST_F(Dimension, StoredAsTheDefaultTheRecordAndPointsBecomeTheHostsOnlyWhereTheMaskSays)
{
    // A new dimension is in no drawing: the host's defaults are still its to change.
    Archi_dimension dimension;
    // Pen 6 is what the checks further down look for: a new dimension made after the store must
    // start with it.
    dimension.set_pen(attribute<Archi_pen>(6));
    ASSERT_TRUE(
        dimension.add_points(std::vector<Archi_point>{Archi_point(1, 0, 0), Archi_point(4, 0, 0)}));
    ASSERT_TRUE(dimension.store_as_default(nullptr));
    EXPECT_FALSE(dimension.is_placed()) << "nothing placed";
    EXPECT_TRUE(store().guids_of_type(11).empty());

    el::Element_record defaults;
    // The type must be set before the call, as it tells the host whose defaults to read.
    defaults.header.type = 11;
    el::Memo_record memo;
    ASSERT_EQ(store().read_defaults(defaults, memo), 0u);
    // The handle's size is taken before the memo is disposed, since the handle is gone afterwards.
    const std::size_t points =
        memo.dimension_points == nullptr ? 0 : BMGetHandleSize(memo.dimension_points) / point_size;
    host_dispose_memo(memo);
    EXPECT_EQ(points, 2u);
    EXPECT_EQ(get<std::int32_t>(defaults, 472), 2);
    EXPECT_EQ(Archi_dimension().get_record().pen3, 6) << "a new dimension takes them";

    // Without points a new dimension has no memo to give: nothing is written.
    Archi_dimension other;
    EXPECT_FALSE(other.store_as_default(nullptr));

    // A mask of the font field alone changes the font and leaves the pens.
    ASSERT_TRUE(other.add_point(Archi_point(2, 2, 0)));
    // Pen 3 is set so that a store ignoring the mask would show: the defaults must still hold the
    // earlier 6 afterwards.
    other.set_pen(attribute<Archi_pen>(3));
    other.set_font(attribute<Archi_font>(9));
    el::Element_mask font_only;
    // The font is the two bytes at 140, and 0xFF in the mask selects a byte. The rest of the mask
    // stays clear, so those fields of the defaults are kept.
    std::memset(font_only.bytes + 140, 0xFF, sizeof(std::int16_t));
    ASSERT_TRUE(other.store_as_default(&font_only));
    const el::Dimension_record now = Archi_dimension().get_record();
    EXPECT_EQ(now.font, 9);
    EXPECT_EQ(now.pen, 6);
    EXPECT_EQ(now.pen2, 6);
}

TEST_F(Dimension, APointAddedFromAnotherTakesItsBlockAndPositionsAndNothingElse)
{
    Archi_dimension_point::Record given;
    // A filler that is not zero makes any byte carried over by mistake differ from the zeros
    // expected.
    given.fill(0xAB);
    const double first[2] = {1.0, 2.0};
    const double second[2] = {3.0, 4.0};
    std::memcpy(given.data() + 40, first, sizeof first);
    std::memcpy(given.data() + 272, second, sizeof second);

    Archi_dimension dimension; // the stand-in's default: 7 at 124, 0.5 at 128
    ASSERT_TRUE(dimension.set_points(std::vector<Archi_dimension_point>{
        Archi_dimension_point(given), Archi_dimension_point(given)}));
    ASSERT_EQ(dimension.point_count(), 2u);
    const Archi_dimension_point::Record added = dimension.get_point(1).get_record();

    // Built up from zeros: bytes 0 to 39 and the two positions come from the given point, 256 and
    // 264 from the dimension, and all the rest must be zero although the given point held 0xAB
    // there.
    Archi_dimension_point::Record expected{};
    std::memcpy(expected.data(), given.data(), 40);
    std::memcpy(expected.data() + 40, first, sizeof first);
    std::memcpy(expected.data() + 272, second, sizeof second);
    const double value_256 = 0.5;
    const std::uint32_t value_264 = 7;
    std::memcpy(expected.data() + 256, &value_256, sizeof value_256);
    std::memcpy(expected.data() + 264, &value_264, sizeof value_264);
    // Compared byte by byte so that a failure names the offset that differs.
    for (std::size_t k = 0; k < added.size(); ++k)
        ASSERT_EQ(added[k], expected[k]) << "byte " << k;
}

TEST_F(Dimension, ADimensionPointHandsOutItsFieldsByValueAndInPlace)
{
    Archi_dimension_point::Record bytes{};
    // The value is the index modulo 256, so neighbouring bytes differ and a block read from a
    // shifted offset would not match.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    const double first[2] = {1.5, -2.5};
    const double second[2] = {3.5, 4.5};
    std::memcpy(bytes.data() + 40, first, sizeof first);
    std::memcpy(bytes.data() + 272, second, sizeof second);
    Archi_dimension_point point(bytes);

    EXPECT_EQ(point.get_position(), (Archi_dimension_point::Position{1.5, -2.5}));
    EXPECT_EQ(point.get_second_position(), (Archi_dimension_point::Position{3.5, 4.5}));
    const Archi_dimension_point::Leading_block leading = point.get_leading_block();
    EXPECT_TRUE(std::equal(leading.begin(), leading.end(), bytes.begin()));
    EXPECT_EQ(point.get_record(), bytes);

    // Through the references the record itself changes, at the fields' own offsets.
    point.second_position_ref()[1] = 8.0;
    point.value_256_ref() = 0.25;
    point.value_264_ref() = 77;
    point.flag_268_ref() = 1;
    const Archi_dimension_point::Record changed = point.get_record();
    double y2 = 0;
    double at_256 = 0;
    std::uint32_t at_264 = 0;
    std::memcpy(&y2, changed.data() + 280, sizeof y2);
    std::memcpy(&at_256, changed.data() + 256, sizeof at_256);
    std::memcpy(&at_264, changed.data() + 264, sizeof at_264);
    EXPECT_EQ(y2, 8.0);
    EXPECT_EQ(at_256, 0.25);
    EXPECT_EQ(at_264, 77u);
    EXPECT_EQ(changed[268], 1);
    // The first position must not move when the second is written.
    EXPECT_EQ(point.get_position(), (Archi_dimension_point::Position{1.5, -2.5}));
}

TEST_F(Dimension, PensAndFontsOverEachClasssFields)
{
    Archi_dimension_radial radial;
    radial.set_pen(attribute<Archi_pen>(4));
    EXPECT_EQ(radial.get_record().pen, 4);
    EXPECT_EQ(radial.get_record().pen2, 4);
    EXPECT_EQ(radial.get_record().pen3, 4);
    // The radial dimension's pens are now 4, 6 and 4, and uses_pen answers for any of them: yes to
    // 6 and 4, no to 5.
    radial.set_second_pen(attribute<Archi_pen>(6));
    EXPECT_TRUE(radial.uses_pen(attribute<Archi_pen>(6)));
    EXPECT_TRUE(radial.uses_pen(attribute<Archi_pen>(4)));
    EXPECT_FALSE(radial.uses_pen(attribute<Archi_pen>(5)));

    Archi_dimension_level level;
    level.set_pen(attribute<Archi_pen>(2));
    EXPECT_EQ(level.get_record().pen2, 2);
    Archi_dimension_angle angle;
    angle.set_third_pen(attribute<Archi_pen>(3));
    EXPECT_TRUE(angle.uses_pen(attribute<Archi_pen>(3)));

    Archi_dimension linear;
    // Taken as a copy, not a reference, so it keeps the values from before the font is set.
    const el::Dimension_record before = linear.get_record();
    linear.set_dimension_font(attribute<Archi_font>(3));
    el::Dimension_record after = linear.get_record();
    EXPECT_EQ(after.font, 3);
    // With the old font put back the two records must be equal in every byte, which proves that
    // set_dimension_font wrote nothing else.
    after.font = before.font;
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0) << "only the font field changed";
    linear.set_font(attribute<Archi_font>(5));
    EXPECT_TRUE(linear.uses_font(attribute<Archi_font>(5)));
}

} // namespace
