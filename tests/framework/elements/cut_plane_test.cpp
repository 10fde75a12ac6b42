// Cut planes and elevation markers through the stand-in: the cut line read within its handle
// and written with its count, the names cut to their field, the height, the linked window and
// the marker objects.

#include "framework/app/application.h"
#include "framework/database/attribute_classes.h"
#include "framework/database/plan.h"
#include "framework/elements/cut_plane.h"
#include "framework/elements/object.h"

#include "framework/database/plan_fixture.h"
#include "platform/api/cut_plane_records.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;
using Record = el::Cut_plane_record;

// Builds an attribute from a record with only its type and index set, which is enough for the
// setters and the uses_ checks below.
template <class Attribute> Attribute attribute(std::int16_t index)
{
    api::project::Attribute_record record;
    record.type = Attribute::attribute_type;
    record.index = index;
    return Attribute(record, nullptr);
}

Archi_path line_of(const std::vector<el::Coord_2d>& points)
{
    Archi_path path;
    for (const el::Coord_2d& p : points)
        path.add_point(Archi_point(p.x, p.y, 0.0));
    return path;
}

// Puts marker records straight into the host's store and reads them back raw, so that what the cut
// plane classes read and write is checked against the stored data and not against their own
// getters.
class CutPlanes : public Plan_fixture
{
  protected:
    // The plan goes first, then the application's context, and the base fixture beneath them last.
    void TearDown() override
    {
        plan.reset();
        Archi_application::instance().drop_context();
        Plan_fixture::TearDown();
    }
    // The plan is made on first use and then shared by all markers of the test; TearDown drops it.
    Archi_plan& drawing()
    {
        if (!plan)
            plan = std::make_unique<Archi_plan>(nullptr, 0, true);
        return *plan;
    }

    // A marker of the type whose memo holds the points and whose record counts `count`.
    api::Host_guid place_marker(std::uint32_t type, const std::vector<el::Coord_2d>& points,
                                std::int16_t count, const std::function<void(Record&)>& fill = {})
    {
        Record part;
        part.header.type = type;
        part.header.layer = 1;
        part.header.has_memo = 1;
        part.point_count = count;
        // Runs after the defaults above, so a test can override any of them as well as set further
        // fields.
        if (fill)
            fill(part);
        el::Element_record record;
        // The marker's part lies at the start of the whole element record; what follows it keeps
        // its initial value.
        std::memcpy(static_cast<void*>(&record), &part, sizeof part);
        el::Memo_record memo;
        // The handle is sized by the points alone, while the record's count comes from the caller,
        // so a test can make the two disagree.
        memo.coordinates =
            BMAllocateHandle(static_cast<GSSize>(points.size() * sizeof(el::Coord_2d)), 2, 0);
        if (!points.empty())
            std::memcpy(*memo.coordinates, points.data(), points.size() * sizeof(el::Coord_2d));
        EXPECT_EQ(store().create(record, &memo), 0u);
        // The handle made here stays the caller's after create and is freed here; later reads get
        // the line from the store.
        BMKillHandle(&memo.coordinates);
        return record.header.guid;
    }
    // Gives the element as a cut plane, or null when it is not one. Ownership moves only after the
    // cast succeeds; otherwise `made` still holds the element and destroys it on return.
    std::unique_ptr<Archi_cut_plane> marker(const api::Host_guid& guid, std::uint32_t type = 25)
    {
        std::unique_ptr<Archi_element> made = drawing().element_by_guid(guid, type);
        Archi_cut_plane* cut = Archi_cut_plane::cast(made.get());
        if (cut != nullptr)
            made.release();
        return std::unique_ptr<Archi_cut_plane>(cut);
    }
    Record stored_part(const api::Host_guid& guid)
    {
        const el::Element_record whole = stored(guid);
        Record part;
        std::memcpy(static_cast<void*>(&part), &whole, sizeof part);
        return part;
    }
    // The number of points comes from the handle's size, not from the record's count, so a test
    // can check the two separately. The memo filled by get_memo belongs to this method, which
    // disposes of it after copying the points out.
    std::vector<el::Coord_2d> stored_line(const api::Host_guid& guid)
    {
        el::Memo_record memo;
        EXPECT_EQ(store().get_memo(guid, memo, el::memo_all_parts), 0u);
        std::vector<el::Coord_2d> points(
            memo.coordinates == nullptr ? 0
                                        : BMGetHandleSize(memo.coordinates) / sizeof(el::Coord_2d));
        if (!points.empty())
            std::memcpy(points.data(), *memo.coordinates, points.size() * sizeof(el::Coord_2d));
        host_dispose_memo(memo);
        return points;
    }

    // Null until drawing() is first called.
    std::unique_ptr<Archi_plan> plan;
};

TEST_F(CutPlanes, TheCutLineIsReadInOrderNeverPastItsHandle)
{
    struct Case
    {
        std::int16_t count;
        std::size_t held;
        std::int32_t expected; // -1: not loaded
    };
    // The line has the smaller of count and held points: count 5 with 2 held gives 2, count 2 with
    // 3 held gives 2. A count of 0 or -1, or an empty handle, gives no line at all.
    const Case cases[] = {{3, 3, 3}, {5, 2, 2}, {2, 3, 2}, {0, 3, -1}, {-1, 3, -1}, {3, 0, -1}};
    const std::vector<el::Coord_2d> all{{1, 2}, {3, 4}, {5, 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " held " << c.held);
        const std::vector<el::Coord_2d> points(all.begin(),
                                               all.begin() + static_cast<long>(c.held));
        for (std::uint32_t type : {25u, 33u})
        {
            std::unique_ptr<Archi_cut_plane> cut =
                marker(place_marker(type, points, c.count), type);
            ASSERT_NE(cut, nullptr);
            // Both types load as cut planes, but only type 33 is also an elevation.
            EXPECT_EQ(Archi_elevation::cast(cut.get()) != nullptr, type == 33);
            const Archi_path* path = cut->get_path();
            if (c.expected < 0)
            {
                EXPECT_EQ(path, nullptr);
                // Asked after get_path, so this shows that the failed attempt did not mark the
                // line as loaded.
                EXPECT_FALSE(cut->is_loaded());
                continue;
            }
            ASSERT_NE(path, nullptr);
            ASSERT_EQ(path->vertex_count(), c.expected);
            for (std::int32_t i = 0; i < c.expected; ++i)
                EXPECT_EQ(path->get_point(i), Archi_point(all[i].x, all[i].y, 0.0));
        }
    }
}

TEST_F(CutPlanes, StoringWritesTheLineIntoTheHandleWithItsCountInPlace)
{
    const api::Host_guid guid = place_marker(25, {{0, 0}, {1, 0}}, 2);
    // Taken once the marker is in place, so that reading, changing and storing it must leave the
    // count as it was.
    const std::size_t before = live_count();
    std::unique_ptr<Archi_cut_plane> cut = marker(guid);
    ASSERT_NE(cut, nullptr);
    // Four points replace the two placed above, so the stored handle has to grow and the count has
    // to follow.
    const std::vector<el::Coord_2d> line{{0, 0}, {4, 0}, {4, 3}, {8, 3}};
    ASSERT_TRUE(cut->set_path(line_of(line)));
    // One call sets two fields of the record, pen and pen4, as the stored part shows below.
    cut->set_pen(attribute<Archi_pen>(9));
    EXPECT_TRUE(cut->uses_pen(attribute<Archi_pen>(9)));
    cut->set_plane_line_type(attribute<Archi_line_type>(2));
    EXPECT_TRUE(cut->uses_line_type(attribute<Archi_line_type>(2)));
    ASSERT_TRUE(cut->store());
    EXPECT_EQ(live_count(), before);
    const Record part = stored_part(guid);
    EXPECT_EQ(part.point_count, 4);
    EXPECT_EQ(part.pen, 9);
    EXPECT_EQ(part.pen4, 9);
    EXPECT_EQ(part.line_type, 2);
    const std::vector<el::Coord_2d> stored = stored_line(guid);
    ASSERT_EQ(stored.size(), 4u);
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        EXPECT_EQ(stored[i].x, line[i].x);
        EXPECT_EQ(stored[i].y, line[i].y);
    }
    // After read the line is gone from the object, and the next get_path fetches it again from the
    // store, now with four points.
    cut->read();
    EXPECT_FALSE(cut->is_loaded()) << "read empties the line";
    ASSERT_NE(cut->get_path(), nullptr);
    EXPECT_EQ(cut->get_path()->vertex_count(), 4);
}

TEST_F(CutPlanes, ALineTooLongForItsCountIsNotWritten)
{
    Archi_cut_plane cut;
    std::vector<el::Coord_2d> points;
    // The loop includes its upper bound, which makes one point more than most_points.
    for (int i = 0; i <= Archi_cutplane_memo::most_points; ++i)
        points.push_back({double(i), 0.0});
    // The limit is not applied here: set_path takes the long line, and it is the writing that
    // refuses it.
    ASSERT_TRUE(cut.set_path(line_of(points)));
    el::Memo_record memo;
    // An arbitrary start value, which shows that a refused write leaves the count alone, just as
    // it leaves the memo without a handle.
    std::int16_t count = 7;
    EXPECT_FALSE(cut.write_cut_line(count, memo));
    EXPECT_EQ(memo.coordinates, nullptr);
    EXPECT_EQ(count, 7);
    const std::size_t before = live_count();
    // create meets the same limit and must leave nothing behind when it fails.
    EXPECT_FALSE(cut.create(&drawing()));
    EXPECT_EQ(live_count(), before);

    // One point fewer is exactly the limit, which is still written in full.
    points.pop_back();
    ASSERT_TRUE(cut.set_path(line_of(points)));
    EXPECT_TRUE(cut.write_cut_line(count, memo));
    EXPECT_EQ(count, Archi_cutplane_memo::most_points);
    EXPECT_EQ(BMGetHandleSize(memo.coordinates),
              GSSize(Archi_cutplane_memo::most_points) * GSSize(sizeof(el::Coord_2d)));
    // The handle made by write_cut_line is left to the caller to dispose of.
    host_dispose_memo(memo);
}

TEST_F(CutPlanes, ANewMarkerTakesItsTypesDefaultsAndRoundTrips)
{
    Archi_cut_plane cut;
    Archi_elevation elevation;
    EXPECT_EQ(cut.get_type(), 25u);
    EXPECT_EQ(elevation.get_type(), 33u);
    // The default pens differ, 6 against 7, so each object is seen to take the defaults of its own
    // type.
    EXPECT_EQ(cut.get_record().pen, 6);
    EXPECT_EQ(elevation.get_record().pen, 7);
    EXPECT_EQ(cut.get_path(), nullptr) << "no line yet";
    EXPECT_FALSE(elevation.create(&drawing())) << "no line to create it with";

    ASSERT_TRUE(elevation.set_path(line_of({{1, 1}, {2, 5}})));
    ASSERT_NE(elevation.get_path(), nullptr);
    // The source is not placed yet, so the copy has no stored element to read a line from, and
    // without a line it cannot be created.
    Archi_elevation copy(elevation);
    EXPECT_FALSE(copy.is_loaded());
    EXPECT_EQ(copy.get_path(), nullptr) << "a copy starts without the line";
    EXPECT_FALSE(copy.create(&drawing()));

    ASSERT_TRUE(elevation.create(&drawing()));
    ASSERT_TRUE(elevation.is_placed());
    EXPECT_EQ(stored_part(elevation.get_guid()).point_count, 2);
    EXPECT_EQ(stored(elevation.get_guid()).header.type, 33u);
    // A second object made from the guid has to get its line from the store, so the comparison
    // below covers both writing and reading.
    std::unique_ptr<Archi_cut_plane> back = marker(elevation.get_guid(), 33);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->get_path(), nullptr);
    EXPECT_EQ(*back->get_path(), line_of({{1, 1}, {2, 5}}));

    // Unlike the copy above, this one comes from a placed element and can load the line through
    // it.
    Archi_elevation placed_copy(*Archi_elevation::cast(back.get()));
    ASSERT_NE(placed_copy.get_path(), nullptr) << "a placed copy reads the line again";
    EXPECT_EQ(placed_copy.get_path()->vertex_count(), 2);
    EXPECT_FALSE(placed_copy.set_path(Archi_path())) << "an empty line is refused";
    // The refused call leaves the earlier line of two points untouched.
    EXPECT_EQ(placed_copy.get_path()->vertex_count(), 2);
}

TEST_F(CutPlanes, NamesAreCutToTheirFieldAndReadWithinIt)
{
    Archi_cut_plane cut;
    // The lengths lie around the limit of 255 units that a setter keeps, leaving the last of the
    // field's 256 for the zero.
    for (std::size_t length : {0u, 10u, 255u, 256u, 300u})
    {
        SCOPED_TRACE(length);
        const std::u16string name(length, u'x');
        cut.set_first_name(name);
        // One unit longer than the first name, so at length 255 the first name still fits whole
        // while the second loses its y.
        cut.set_second_name(name + u"y");
        const std::size_t kept = std::min<std::size_t>(length, 255);
        EXPECT_EQ(cut.get_first_name(), name.substr(0, kept));
        EXPECT_EQ(cut.get_second_name(), (name + u"y").substr(0, 255));
        // The zero stands right after the kept units: at 10 for a name of 10, at 255 for one of
        // 300. The names grow from round to round, so each zero has to be written anew.
        EXPECT_EQ(cut.get_record().first_name[kept], u'\0');
        EXPECT_EQ(cut.get_record().first_name[255], u'\0');
    }

    // A stored name without its zero reads as the field's 256 units, nothing past them.
    const api::Host_guid guid =
        place_marker(25, {{0, 0}, {1, 0}}, 2,
                     [](Record& r)
                     {
                         // Fills all 256 units, a state the setters never leave, as they always
                         // end the name with a zero.
                         std::fill(std::begin(r.first_name), std::end(r.first_name), u'a');
                         std::fill(std::begin(r.second_name), std::end(r.second_name), u'b');
                     });
    std::unique_ptr<Archi_cut_plane> placed = marker(guid);
    ASSERT_NE(placed, nullptr);
    // Reading allows one unit more than writing: 256 without a zero, against the 255 a setter
    // keeps.
    EXPECT_EQ(placed->get_first_name(), std::u16string(256, u'a'));
    EXPECT_EQ(placed->get_second_name(), std::u16string(256, u'b'));
}

TEST_F(CutPlanes, TheHeightNeedsItsFlag)
{
    struct Case
    {
        std::uint8_t flag;
        bool answers;
        double height;
    };
    // The height is upper less lower, 6.0 - 2.5 = 3.5. Any flag other than 0 counts as set, as 255
    // shows; with 0 the call answers false and leaves the caller's -1.0 as it was.
    for (const Case& c : {Case{0, false, -1.0}, Case{1, true, 3.5}, Case{255, true, 3.5}})
    {
        const api::Host_guid guid = place_marker(25, {{0, 0}, {1, 0}}, 2,
                                                 [&](Record& r)
                                                 {
                                                     r.height_flag = c.flag;
                                                     r.lower = 2.5;
                                                     r.upper = 6.0;
                                                 });
        double height = -1.0;
        EXPECT_EQ(marker(guid)->get_height(height), c.answers);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(CutPlanes, TheLinkedWindowIsNamedByItsKindAndTheIdBytes)
{
    const auto fill = [](Record& r)
    {
        // The bytes are in little-endian order, so the first two, AA BB, read as 0xBBAA.
        const std::uint8_t link[8] = {0xAA, 0xBB, 3, 0, 9, 0, 0, 0}; // i16 3 @1298, u32 9 @1300
        std::memcpy(r.linked_database, link, sizeof link);
    };
    for (std::uint32_t type : {25u, 33u})
    {
        std::unique_ptr<Archi_cut_plane> cut =
            marker(place_marker(type, {{0, 0}, {1, 0}}, 2, fill), type);
        ASSERT_NE(cut, nullptr);
        api::environment::Database_info info = cut->get_database_info();
        // The kind of window follows from the marker's type and is not among the eight linked
        // bytes, which are the same for both types here.
        EXPECT_EQ(info.type, type == 33 ? 10u : 2u);
        // The field is signed, so 0xBBAA is -17494 and the expected value needs the same cast.
        EXPECT_EQ(info.id_8, std::int16_t(0xBBAA));
        EXPECT_EQ(info.id_10, 3);
        EXPECT_EQ(info.index, 9);
        // The same eight bytes as one number: the index 9 in the upper half, then 3, then 0xBBAA
        // lowest.
        EXPECT_EQ(cut->get_linked_database(), 0x000000090003BBAAull);
        info.id_8 = 77; // bytes 8 and 9 play no part
        EXPECT_TRUE(cut->is_linked_to(info));
        info.id_10 = 4;
        EXPECT_FALSE(cut->is_linked_to(info));
        // Put back before the index is changed, so that each of the two fields is shown to break
        // the link alone.
        info.id_10 = 3;
        info.index = 8;
        EXPECT_FALSE(cut->is_linked_to(info));
    }
}

TEST_F(CutPlanes, MarkerObjectsAreTheLibraryPartObjectsAtTheirIndices)
{
    const api::Element_header object = Plan_fixture::place(6);
    const api::Element_header other = Plan_fixture::place(5);
    const api::Host_guid guid =
        place_marker(25, {{0, 0}, {1, 0}}, 2,
                     [&](Record& r)
                     {
                         // The record refers to a marker object by its index, while the check
                         // below compares guids, so the index has to lead to this very element.
                         r.first_marker = static_cast<std::uint32_t>(object.index);
                         r.second_marker = 9999;
                         r.third_marker = static_cast<std::uint32_t>(other.index) + 1000;
                     });
    std::unique_ptr<Archi_cut_plane> cut = marker(guid);
    ASSERT_NE(cut, nullptr);
    std::unique_ptr<Archi_object> first = cut->get_first_marker();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->get_guid(), object.guid);
    // An index with no library part object behind it gives null, and the first marker is still
    // found beside it.
    EXPECT_EQ(cut->get_second_marker(), nullptr);
    EXPECT_EQ(cut->get_third_marker(), nullptr);
}

} // namespace
