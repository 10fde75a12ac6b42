// Contour resize and edge offset of polygon records.

#include "polygon_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace polygon_test;
using Geometry::Coord2D;
using Geometry::Polygon2DData;

namespace
{

constexpr double pi = std::numbers::pi;

class PolygonOffset : public ::testing::Test
{
  protected:
    void SetUp() override { live_before = BMLiveHandleCount(); }
    void TearDown() override { EXPECT_EQ(BMLiveHandleCount(), live_before); }
    std::int64_t live_before = 0;
};

void expect_outline(const Polygon2DData& record, const std::vector<Coord2D>& expected)
{
    const auto outline = contours_of(record)[0];
    ASSERT_EQ(outline.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(outline[i].x, expected[i].x, 1e-9) << "vertex " << i;
        EXPECT_NEAR(outline[i].y, expected[i].y, 1e-9) << "vertex " << i;
    }
}

TEST_F(PolygonOffset, ResizeMovesTheOutlineWithMitredCorners)
{
    struct Case
    {
        double distance;
        std::vector<Coord2D> outline;
    };
    const Case cases[] = {
        {0.5, {{-0.5, -0.5}, {2.5, -0.5}, {2.5, 2.5}, {-0.5, 2.5}}},
        {-0.5, {{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}}},
        {0.0, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {0.001, {{-0.001, -0.001}, {2.001, -0.001}, {2.001, 2.001}, {-0.001, 2.001}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        // Given clockwise: the sign of the distance does not depend on the record's direction.
        Record square({reversed(rectangle(0, 0, 2, 2))});
        Results results;
        ASSERT_EQ(Geometry::ResizePolygon2DDataContour(square.data, 1, c.distance, results.array),
                  0);
        ASSERT_EQ(results.size(), 1);
        EXPECT_EQ(results[1].nContours, 1);
        expect_outline(results[1], c.outline);
    }
}

TEST_F(PolygonOffset, ResizeThatVanishesGivesNoResult)
{
    Record square({rectangle(0, 0, 2, 2)});
    Results results;
    ASSERT_EQ(Geometry::ResizePolygon2DDataContour(square.data, 1, -1.5, results.array), 0);
    EXPECT_EQ(results.size(), 0);
}

TEST_F(PolygonOffset, ResizeKeepsHolesAndLetsThemCutAShrunkOutline)
{
    Record holed({rectangle(0, 0, 4, 4), rectangle(1, 1, 3, 3)});
    Results results;
    ASSERT_EQ(Geometry::ResizePolygon2DDataContour(holed.data, 1, 1.0, results.array), 0);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[1].nContours, 2);
    EXPECT_NEAR(region_area(results[1]), 36.0 - 4.0, 1e-9);
    results.clear();

    // Shrunk to [0.5, 3.5]: the hole [1, 3] is still inside.
    ASSERT_EQ(Geometry::ResizePolygon2DDataContour(holed.data, 1, -0.5, results.array), 0);
    ASSERT_EQ(results.size(), 1);
    EXPECT_NEAR(region_area(results[1]), 9.0 - 4.0, 1e-9);
    results.clear();

    // Growing the hole (contour 2) by 0.5 takes the ring down to a width of 0.5.
    ASSERT_EQ(Geometry::ResizePolygon2DDataContour(holed.data, 2, 0.5, results.array), 0);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[1].nContours, 2);
    EXPECT_NEAR(region_area(results[1]), 16.0 - 9.0, 1e-9);
    results.clear();

    // Grown past the outline, the hole splits nothing but leaves no region.
    ASSERT_EQ(Geometry::ResizePolygon2DDataContour(holed.data, 2, 1.5, results.array), 0);
    EXPECT_EQ(results.size(), 0);
}

TEST_F(PolygonOffset, ResizeOfADumbbellCanGiveSeveralPieces)
{
    // Two 2 x 2 squares joined by a 0.2-wide neck: shrinking by 0.2 cuts the neck.
    Record dumbbell({Contour{{{0, 0},
                              {2, 0},
                              {2, 0.9},
                              {4, 0.9},
                              {4, 0},
                              {7, 0},
                              {7, 3},
                              {4, 3},
                              {4, 1.1},
                              {2, 1.1},
                              {2, 2},
                              {0, 2}}}});
    Results results;
    ASSERT_EQ(Geometry::ResizePolygon2DDataContour(dumbbell.data, 1, -0.2, results.array), 0);
    ASSERT_EQ(results.size(), 2);
    // The larger piece (the right block) comes first.
    EXPECT_NEAR(region_area(results[1]), 2.6 * 2.6, 1e-9);
    EXPECT_NEAR(region_area(results[2]), 1.6 * 1.6, 1e-9);
}

TEST_F(PolygonOffset, ResizeRefusesBadArguments)
{
    Record square({rectangle(0, 0, 2, 2)});
    Polygon2DData empty;
    Geometry::InitPolygon2DData(&empty);
    Results results;
    EXPECT_EQ(Geometry::ResizePolygon2DDataContour(square.data, 0, 0.1, results.array),
              Geometry::ErrBadArgument);
    EXPECT_EQ(Geometry::ResizePolygon2DDataContour(square.data, 2, 0.1, results.array),
              Geometry::ErrBadArgument);
    EXPECT_EQ(Geometry::ResizePolygon2DDataContour(square.data, 1, HUGE_VAL, results.array),
              Geometry::ErrBadArgument);
    EXPECT_EQ(Geometry::ResizePolygon2DDataContour(empty, 1, 0.1, results.array),
              Geometry::ErrBadArgument);
    EXPECT_EQ(results.size(), 0);
}

TEST_F(PolygonOffset, ResizeFlattensArcsFirst)
{
    Record disc({Contour{{{1, 0}, {-1, 0}}, {pi, pi}}});
    Results results;
    ASSERT_EQ(Geometry::ResizePolygon2DDataContour(disc.data, 1, 1.0, results.array), 0);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[1].nArcs, 0);
    // A mitred polygon around a circle of radius 2: between the circle and a slightly larger
    // one.
    EXPECT_GT(region_area(results[1]), pi * 4.0 - 0.01);
    EXPECT_LT(region_area(results[1]), pi * 4.0 * 1.001);
}

// The square (0,0) (2,0) (2,2) (0,2): edge 1 runs along the bottom.
struct Edge_case
{
    const char* name;
    std::vector<Contour> polygon;
    std::int32_t edge;
    double distance;
    std::vector<Coord2D> outline;
    double area;
};

const Edge_case edge_cases[] = {
    {"positive moves into the region",
     {rectangle(0, 0, 2, 2)},
     1,
     0.5,
     {{0, 0.5}, {2, 0.5}, {2, 2}, {0, 2}},
     3.0},
    {"negative moves away from the region",
     {rectangle(0, 0, 2, 2)},
     1,
     -0.5,
     {{0, -0.5}, {2, -0.5}, {2, 2}, {0, 2}},
     5.0},
    // Clockwise (0,2) (2,2) (2,0) (0,0): edge 2 runs (2,2) -> (2,0), the right side.
    {"the record's direction does not change the side",
     {reversed(rectangle(0, 0, 2, 2))},
     2,
     0.5,
     {{0, 0}, {1.5, 0}, {1.5, 2}, {0, 2}},
     3.0},
    {"slanted neighbours follow their lines",
     {Contour{{{0, 0}, {4, 0}, {3, 2}, {1, 2}}}},
     1,
     1.0,
     {{0.5, 1}, {3.5, 1}, {3, 2}, {1, 2}},
     2.5},
    {"a parallel neighbour gets a step",
     {Contour{{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}}},
     2,
     0.25,
     {{0, 0}, {1, 0}, {1, 0.25}, {2, 0.25}, {2, 1}, {0, 1}},
     1.75},
    {"an edge of a hole moves into the region",
     {rectangle(0, 0, 4, 4), rectangle(1, 1, 2, 2)},
     6,
     0.5,
     {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
     16.0 - 1.5},
};

class EdgeOffset : public ::testing::TestWithParam<Edge_case>
{
};

TEST_P(EdgeOffset, MovesOneEdgeAlongItsNormal)
{
    const Edge_case& c = GetParam();
    const std::int64_t live_before = BMLiveHandleCount();
    {
        Record record(c.polygon);
        Results results;
        ASSERT_EQ(Geometry::OffsetPolygon2DDataEdge(record.data, c.edge, c.distance, results.array),
                  0);
        ASSERT_EQ(results.size(), 1);
        EXPECT_EQ(results[1].nArcs, 0);
        expect_outline(results[1], c.outline);
        EXPECT_NEAR(region_area(results[1]), c.area, 1e-9);
    }
    EXPECT_EQ(BMLiveHandleCount(), live_before);
}

INSTANTIATE_TEST_SUITE_P(Cases, EdgeOffset, ::testing::ValuesIn(edge_cases),
                         [](const ::testing::TestParamInfo<Edge_case>& info)
                         {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST_F(PolygonOffset, EdgeOffsetRefusesWhatItCannotMove)
{
    Record square({rectangle(0, 0, 2, 2), rectangle(0.5, 0.5, 1, 1)});
    Record arc({Contour{{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {0.5, 0, 0, 0}}});
    Results results;
    struct Case
    {
        const char* name;
        const Polygon2DData* record;
        std::int32_t edge;
        double distance;
        Geometry::GeomErr code;
    };
    const Case cases[] = {
        {"edge 0", &square.data, 0, 0.1, Geometry::ErrBadArgument},
        {"a closing coordinate", &square.data, 5, 0.1, Geometry::ErrBadArgument},
        {"the last closing coordinate", &square.data, 10, 0.1, Geometry::ErrBadArgument},
        {"beyond the record", &square.data, 11, 0.1, Geometry::ErrBadArgument},
        {"negative", &square.data, -3, 0.1, Geometry::ErrBadArgument},
        {"distance not finite", &square.data, 1, std::nan(""), Geometry::ErrBadArgument},
        {"an arc edge", &arc.data, 1, 0.1, Geometry::ErrBadArgument},
        {"folded over the opposite side", &square.data, 1, 3.0, Geometry::ErrOperationFailed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Geometry::OffsetPolygon2DDataEdge(*c.record, c.edge, c.distance, results.array),
                  c.code);
    }
    EXPECT_EQ(results.size(), 0);
    // The straight edges next to an arc can move; the arc is flattened on the way.
    ASSERT_EQ(Geometry::OffsetPolygon2DDataEdge(arc.data, 3, -1.0, results.array), 0);
    EXPECT_EQ(results.size(), 1);
}

TEST_F(PolygonOffset, MovingAnEdgeIntoAHoleCutsItOpen)
{
    // Moving the bottom edge up past the hole's bottom: the hole becomes a notch.
    Record holed({rectangle(0, 0, 4, 4), rectangle(1, 1, 2, 2)});
    Results results;
    ASSERT_EQ(Geometry::OffsetPolygon2DDataEdge(holed.data, 1, 1.5, results.array), 0);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[1].nContours, 1);
    EXPECT_NEAR(region_area(results[1]), 4.0 * 2.5 - 0.5, 1e-9);
}

} // namespace

namespace
{

// A neighbour a hair off parallel to the moved edge sends the corner some 1e11 along both axes
// (at survey coordinates, where the tilt is a few ulps, some 1e8); the contour then folds over
// itself. The move is refused with a clear error, both ways, and nothing is appended; it is
// computed in a frame that holds the far corner, so Boost's integer grid never sees coordinates
// of 1e11 (the sanitizer build stops on any overflow).
TEST_F(PolygonOffset, EdgeOffsetWithANearlyParallelNeighbourFailsCleanly)
{
    for (const Coord2D origin : {Coord2D{0, 0}, Coord2D{2'600'000, 1'200'000}})
    {
        SCOPED_TRACE(origin.x);
        const double x = origin.x;
        const double y = origin.y;
        const double tilt = std::max(1e-10, 4 * (std::nextafter(y + 20, 2 * y + 40) - (y + 20)));
        Record record({Contour{{{x, y},
                                {x + 10, y + 10},
                                {x + 20, y + 20 + tilt},
                                {x + 10, y + 30},
                                {x - 10, y + 10}}}});
        Results results;
        for (const double distance : {1.0, -1.0})
            EXPECT_EQ(Geometry::OffsetPolygon2DDataEdge(record.data, 1, distance, results.array),
                      Geometry::ErrOperationFailed);
        EXPECT_EQ(results.size(), 0);
    }
}

} // namespace
