// The hotspot queries over the stand-in's "Hotspot Sampler" (hotspots tied in x, in y and in
// both, and one 0.000003 off a side), placed straight, turned and turned mirrored.

#include "framework/elements/hotspot_query.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/database/plan.h"
#include "framework/elements/object.h"

#include "framework/libpart/library_fixture.h"
#include "host/element_store.h"
#include "platform/api/element_records.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{

using namespace Archi_frame;
namespace el = platform::api::element;

using Query = bool (*)(const Archi_object&, Archi_dimension_point&, std::uint32_t);

// Places library objects in the host's store and asks the queries which hotspot is outermost or
// nearest, and what box the hotspots fill. A query writes its hit into a dimension point and
// returns whether it found one. The limit restricts it to the first hotspots in number order, and
// the expected values follow from where the placement puts the sampler's points. An object must be
// in the store before a query can find its hotspots.
class HotspotQueries : public Library_fixture
{
  protected:
    void SetUp() override
    {
        // The base fixture is set up first, since the library files are loaded into what it
        // prepares.
        Library_fixture::SetUp();
        load_files({"hotspots.libpart", "vellacor.libpart"});
    }

    // An object of the part placed at (10, 20).
    std::unique_ptr<Archi_object> place(const char* part, double angle, bool mirrored)
    {
        el::Element_record record;
        // The typed record is laid over the general one, so writing through object fills the
        // record passed to the store below.
        auto& object = reinterpret_cast<el::Object_record&>(record);
        object.header.type = 6;
        object.header.layer = 1;
        object.libpart_index = std::uint32_t(index[part]);
        object.x = 10.0;
        object.y = 20.0;
        object.angle = angle;
        object.mirrored = mirrored ? 1 : 0;
        object.a = 1.0;
        object.b = 1.0;
        // The record goes to the store before an object is made from it; an object the host does
        // not hold would show no hotspots.
        EXPECT_EQ(host::element_store(host()).create(record, nullptr, false), 0u);
        return std::make_unique<Archi_object>(
            record, Archi_application::instance().get_context()->get_plan());
    }
    std::unique_ptr<Archi_object> sampler(double angle = 0.0, bool mirrored = false)
    {
        return place("Hotspot Sampler", angle, mirrored);
    }

    // The number of the hotspot a query keeps; 0 when it finds none.
    static std::uint32_t kept(Query query, const Archi_object& object, std::uint32_t limit = 0)
    {
        Archi_dimension_point point;
        // Hotspots are numbered from 1, which leaves 0 free to mean that nothing was found.
        return query(object, point, limit) ? point.node() : 0;
    }
};

TEST_F(HotspotQueries, ExtremesKeepTheFirstOfTiedHotspotsHoweverTheObjectLies)
{
    // The order here matches the columns of expected below. The first axis in a name decides, the
    // second breaks ties, and among hotspots equal in both the lowest number wins.
    const Query queries[] = {hotspot_min_x_min_y, hotspot_min_x_max_y, hotspot_max_x_min_y,
                             hotspot_max_x_max_y, hotspot_max_y_min_x, hotspot_max_y_max_x,
                             hotspot_min_y_min_x, hotspot_min_y_max_x};
    struct Case
    {
        double angle;
        bool mirrored;
        // A limit of 0 puts no bound on these queries: hotspot 8 wins the largest y with limit 0
        // but not with limit 7, where 4 and 3 take its place.
        std::uint32_t limit;
        std::uint32_t expected[8];
    };
    // A quarter turn sends b to -x and a to +y, so hotspot 8, with the largest b, becomes the one
    // with the smallest x.
    const double quarter = std::numbers::pi / 2;
    const double half = std::numbers::pi;
    // Straight: (10 + a, 20 + b); turned a quarter: (10 - b, 20 + a); turned a half and
    // mirrored: (10 + a, 20 - b).
    for (const Case& c : {Case{0.0, false, 0, {1, 4, 2, 3, 8, 8, 1, 2}},
                          Case{0.0, false, 2, {1, 1, 2, 2, 1, 2, 1, 2}},
                          Case{0.0, false, 7, {1, 4, 2, 3, 4, 3, 1, 2}},
                          Case{quarter, false, 0, {8, 8, 1, 2, 3, 2, 4, 1}},
                          Case{half, true, 0, {4, 1, 3, 2, 1, 2, 8, 8}}})
    {
        const auto object = sampler(c.angle, c.mirrored);
        for (std::size_t q = 0; q < 8; ++q)
            EXPECT_EQ(kept(queries[q], *object, c.limit), c.expected[q])
                << "query " << q << " angle " << c.angle << " limit " << c.limit;
    }
}

TEST_F(HotspotQueries, NearestByPlanDistanceAndByRoundedAxisDistances)
{
    const auto object = sampler();
    Archi_dimension_point point;
    // Hotspots 3 and 6 lie on (12, 21): the first stays.
    ASSERT_TRUE(hotspot_nearest(*object, Archi_point(11.9, 21.2, 50.0), point));
    EXPECT_EQ(point.node(), 3u);
    EXPECT_EQ(point.x(), 12.0);
    EXPECT_EQ(point.y(), 21.0);
    // With only hotspots 1 and 2 allowed, (12, 20) is closer than (10, 20).
    ASSERT_TRUE(hotspot_nearest(*object, Archi_point(11.9, 21.2, 0.0), point, 2));
    EXPECT_EQ(point.node(), 2u);

    // Hotspot 9 lies 0.000003 short of x = 12: at five decimals as close in x as 2, 3 and 6,
    // and then closest in y.
    ASSERT_TRUE(hotspot_nearest_x_first(*object, Archi_point(12.0, 20.6, 0.0), point));
    EXPECT_EQ(point.node(), 9u);
    // Without hotspot 9, number 3 is 0.4 away in y and number 2 is 0.6 away, so 3 wins.
    ASSERT_TRUE(hotspot_nearest_x_first(*object, Archi_point(12.0, 20.6, 0.0), point, 8));
    EXPECT_EQ(point.node(), 3u);
    // The offset of 0.000001 in y rounds away in the same manner. Hotspots 1 and 2 then tie, and x
    // decides with 0.2 against 1.8.
    ASSERT_TRUE(hotspot_nearest_y_first(*object, Archi_point(10.2, 20.000001, 0.0), point));
    EXPECT_EQ(point.node(), 1u);
    ASSERT_TRUE(hotspot_nearest_y_first(*object, Archi_point(11.8, 21.4, 0.0), point));
    EXPECT_EQ(point.node(), 3u);
}

TEST_F(HotspotQueries, BoxAndCentreOfTheFirstHotspots)
{
    const auto object = sampler();
    struct Case
    {
        std::uint32_t limit;
        double min_x, min_y, max_x, max_y;
    };
    // Here a limit of 0 means no hotspots at all, unlike in the queries above, and gives a box of
    // zeros at the origin, not at the object. A limit of 100 just takes them all.
    for (const Case& c : {Case{0, 0, 0, 0, 0}, Case{1, 10, 20, 10, 20}, Case{2, 10, 20, 12, 20},
                          Case{3, 10, 20, 12, 21}, Case{100, 10, 20, 12, 22}})
    {
        const Archi_box box = hotspot_box(*object, c.limit);
        EXPECT_EQ(box.get_min(0), c.min_x) << c.limit;
        EXPECT_EQ(box.get_min(1), c.min_y) << c.limit;
        EXPECT_EQ(box.get_max(0), c.max_x) << c.limit;
        EXPECT_EQ(box.get_max(1), c.max_y) << c.limit;
        EXPECT_EQ(box.get_min(2), 0.0);
        EXPECT_EQ(box.get_max(2), 0.0);
        const Archi_point centre = hotspot_centre(*object, c.limit);
        // The centre is the middle of the box, not the mean of the hotspots. With limit 3 the box
        // 10..12 by 20..21 gives (11, 20.5).
        EXPECT_EQ(centre.get_x(), c.min_x + (c.max_x - c.min_x) / 2) << c.limit;
        EXPECT_EQ(centre.get_y(), c.min_y + (c.max_y - c.min_y) / 2) << c.limit;
        EXPECT_EQ(centre.get_z(), 0.0);
    }
    // A limit past a part's two hotspots gives the box of those two.
    const auto boundary = place("Vellacor Boundary", 0.0, false);
    const Archi_box two = hotspot_box(*boundary, 3);
    EXPECT_EQ(two.get_min(0), 10.0);
    EXPECT_EQ(two.get_max(0), 11.0);
}

TEST_F(HotspotQueries, AnObjectWithoutHotspotsFindsNothingAndLeavesTheResult)
{
    // An object the host does not hold has no hotspots to read.
    el::Element_record record;
    record.header.type = 6;
    record.header.guid = {77, 77};
    Archi_object unplaced(record, Archi_application::instance().get_context()->get_plan());
    Archi_dimension_point::Record bytes{};
    // One byte is set beforehand, so a query that cleared or rewrote the point without finding
    // anything would show in the comparison at the end.
    bytes[12] = 42;
    Archi_dimension_point point(bytes);
    const Query queries[] = {hotspot_min_x_min_y, hotspot_max_y_max_x, hotspot_min_y_max_x};
    for (Query query : queries)
        EXPECT_FALSE(query(unplaced, point, 0));
    EXPECT_FALSE(hotspot_nearest(unplaced, Archi_point(0, 0, 0), point));
    EXPECT_FALSE(hotspot_nearest_x_first(unplaced, Archi_point(0, 0, 0), point));
    EXPECT_FALSE(hotspot_nearest_y_first(unplaced, Archi_point(0, 0, 0), point));
    EXPECT_EQ(point.record(), bytes);
    const Archi_box box = hotspot_box(unplaced, 5);
    EXPECT_EQ(box.get_min(0), 0.0);
    EXPECT_EQ(box.get_max(1), 0.0);
}

} // namespace
