// The boolean operations on hard but valid operands (nearly coincident edges, vertices within
// 1e-9 of the other's edges, slivers, needles, long boundaries), checked against CGAL's exact
// boolean operations, at the origin and at survey coordinates.

#include "exact_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace polygon_test;
using Geometry::Coord2D;

namespace
{

namespace bg = boost::geometry;

Contour polygon(std::vector<Coord2D> points)
{
    return Contour{std::move(points)};
}

// A closed boundary of `count` vertices round (cx, cy), its radius wavering.
Contour wavy_boundary(double cx, double cy, double radius, int count)
{
    Contour c;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> waver(-0.02, 0.02);
    for (int i = 0; i < count; ++i)
    {
        const double t = 2 * std::numbers::pi * i / count;
        const double r = radius * (1 + waver(random));
        c.points.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
    return c;
}

// A square with a grid of square holes.
std::vector<Contour> grid_of_squares(double x0, double y0, int n, double cell, double gap)
{
    std::vector<Contour> contours{rectangle(x0, y0, x0 + n * cell, y0 + n * cell)};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            contours.push_back(
                reversed(rectangle(x0 + i * cell + gap, y0 + j * cell + gap,
                                   x0 + (i + 1) * cell - gap, y0 + (j + 1) * cell - gap)));
    return contours;
}

// A triangle of area 6e-11 whose tip pokes 6 mm out of the top of the square (0, 0, 20, 20).
Contour needle()
{
    return polygon({{10, 19.994}, {10 + 1e-8, 19.994}, {10 + 5e-9, 20.006}});
}

struct Hard_case
{
    const char* name;
    std::vector<Contour> a;
    std::vector<Contour> b;
    double tolerance;
};

std::vector<Hard_case> hard_cases()
{
    const double e = 1e-9;
    return {
        {"edges nearly on each other",
         {rectangle(0, 0, 10, 10)},
         {polygon({{10 + e, -5}, {20, -5}, {20, 15}, {10 - e, 15}})},
         1e-5},
        {"edges nearly on each other, slanted",
         {polygon({{0, 0}, {10, 1}, {9, 11}, {-1, 10}})},
         {polygon({{10 + e, 1 - e}, {20, 2}, {19, 12}, {9 - e, 11 + e}})},
         1e-5},
        {"collinear overlapping edges", {rectangle(0, 0, 10, 10)}, {rectangle(5, 0, 15, 10)}, 1e-5},
        {"collinear overlapping edges of a hole",
         {rectangle(0, 0, 10, 10), reversed(rectangle(2, 2, 8, 8))},
         {rectangle(2, 2, 12, 5)},
         1e-5},
        {"vertex within 1e-9 inside the other's edge",
         {rectangle(0, 0, 10, 10)},
         {polygon({{10 - e, 5}, {20, 0}, {20, 10}})},
         1e-5},
        {"vertex within 1e-9 outside the other's edge",
         {rectangle(0, 0, 10, 10)},
         {polygon({{10 + e, 5}, {20, 0}, {20, 10}})},
         1e-5},
        {"vertices on both sides of an edge within 1e-9",
         {polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}})},
         {polygon({{3, 10 - e}, {5, 10 + e}, {7, 10 - e}, {7, 20}, {3, 20}})},
         1e-5},
        {"sliver just above the tolerance",
         {polygon({{0, 0}, {1, 0}, {1, 0.09}, {0, 0.09}})},
         {polygon({{1 - 33e-6, 0}, {2, 0}, {2, 0.09}, {1 - 33e-6 + 1e-7, 0.09}})},
         1e-5},
        {"sliver above the tolerance, tolerance 0",
         {polygon({{0, 0}, {1, 0}, {1, 0.09}, {0, 0.09}})},
         {polygon({{1 - 33e-6, 0}, {2, 0}, {2, 0.09}, {1 - 33e-6 + 1e-7, 0.09}})},
         0.0},
        {"sliver just below the tolerance",
         {polygon({{0, 0}, {1, 0}, {1, 0.09}, {0, 0.09}})},
         {polygon({{1 - 9e-6, 0}, {2, 0}, {2, 0.09}, {1 - 9e-6 + 1e-7, 0.09}})},
         1e-5},
        {"needle out of a square", {rectangle(0, 0, 20, 20)}, {needle()}, 1e-5},
        // A vertex of the first a few ulps off an edge of the second (both outlines a turned
        // grid): its two edges cross that edge at one point, decided by rounding.
        {"vertex a few ulps off the other's edge",
         {polygon({{-299.79220885836287, -183.78388921490628},
                   {-228.61969405756778, -249.10380180278278},
                   {-126.25037351606407, -244.71435014309387},
                   {-92.127266668896183, -243.25119958986423},
                   {-58.00415982172828, -241.78804903663456},
                   {-96.516718328585114, -140.88187904836053}})},
         {polygon({{-293.93960664544426, -320.27631660357787},
                   {-124.78722296283443, -278.83745699026173},
                   {-200.34918942331845, -111.14822386088156},
                   {-302.71850996482215, -115.5376755205705}})},
         1e-5},
        // A corner of the triangle touches the other's edge from outside (a turned grid again),
        // and nothing crosses: the overlay decides by a point test which rings to keep.
        {"corner touching the other's edge from outside",
         {polygon({{394.29653474446502, 474.52272966213144},
                   {236.42106485026238, 395.30489472142904},
                   {236.53310484770282, 316.3111397756075}})},
         {polygon({{631.38983957937, 395.86509470863126},
                   {394.0724547495841, 632.51023955377457},
                   {394.52061473934589, 316.53521977048837},
                   {552.62016462842939, 237.76554481954773}})},
         1e-5},
        // A corner of the second lies a few ulps off an edge of the first (a turned grid): the
        // union's outline passes that point twice, and the exact result rounds the two passes
        // to points a few ulps apart.
        {"union outline passing a point twice",
         {polygon({{-0.13030511989125942, 0.15894635604534971},
                   {-0.17536926954259222, 0.13763611348536806},
                   {-0.099561588316971719, 0.035630860637026786},
                   {-0.1233154954083229, -0.030743531574287695},
                   {0.045064149651332833, 0.021310242559981644}})},
         {polygon({{0.15650269151398014, 0.018866578028612097},
                   {0.20156684116531298, 0.040176820588593738},
                   {0.10444891737971082, 0.18724622308826783},
                   {-0.042620485119963289, 0.090128299302665665},
                   {0.078251345756990068, 0.0094332890143060486},
                   {0.10899487733127777, -0.11388220639401687}})},
         1e-5},
        // Two outlines of a turned grid, some vertices of one the other's mirrored through the
        // origin: the overlay on the coordinates as they are finds no crossing and answered the
        // first outline whole for the difference.
        {"overlapping outlines whose crossings the overlay misses",
         {polygon({{-2.9683778883287344, 0.95290011595645596},
                   {-1.9606390021425952, -1.0077388861861392},
                   {-0.95290011595645596, -2.9683778883287344},
                   {4.9838556607010123, -4.8741781202416465},
                   {8.8502948947565194, 2.0703165426019612},
                   {4.9290168904713294, 0.054838770229683108},
                   {1.9058002319129119, 5.9367557766574688}})},
         {polygon({{-5.9915945468871517, 6.8348171223842416},
                   {-6.8896558926139253, -1.062577656415822},
                   {2.0154777723722783, -3.9212780042851905},
                   {2.9683778883287344, -0.95290011595645596},
                   {1.9606390021425952, 1.0077388861861392},
                   {-1.062577656415822, 6.8896558926139253}})},
         1e-5},
        // A triangle whose three vertices are collinear but for 7e-19 of area (clockwise): a
        // sliver the cleaning removes, not an outline to refuse.
        {"sliver triangle of no area in doubles",
         {polygon({{4, 1.9999999997671694},
                   {3.0000000004656613, 1.999999999301508},
                   {1.9999999995343387, 2.000000000698492},
                   {0.9999999995343387, 1.0000000002328306},
                   {-9.313225746154785e-10, -2.3283064365386963e-10},
                   {9.313225746154785e-10, -0.9999999997671694},
                   {2.0000000009313226, -0.9999999995343387},
                   {4, -2.9999999995343387},
                   {5.000000000465661, -1.0000000004656613},
                   {3.0000000009313226, 6.984919309616089e-10}})},
         {polygon({{2.0000000004656613, 1.0000000009313226},
                   {-1.9999999990686774, -4.656612873077393e-10},
                   {-2.0, -6.984919309616089e-10}})},
         1e-5},
        // The triangle shares a corner of the first and touches an edge of it with another
        // corner: their union is two outlines touching at two points, which the overlay gives
        // as one outline with a hole touching it twice (an interior in two parts).
        {"union of outlines touching at two points",
         {polygon({{0.15674733622749712, -0.03361164654061094},
                   {0.12690598851207202, 0.082090459791257439},
                   {-0.018637465535221429, 0.16795121840770078},
                   {0.01680582327030547, 0.07837366811374856},
                   {-0.082090459791257439, 0.12690598851207202},
                   {-0.014920673857712537, 0.057851053165934196},
                   {-0.046647170985730547, 0.037328438218119826},
                   {0.0056019410901018236, 0.026124556037916184}})},
         {polygon({{0.15674733622749712, -0.03361164654061094},
                   {-0.02052261494781436, 0.031726497128018005},
                   {0.14554345404729346, -0.085860758616443308}})},
         1e-5},
        // An edge of the second passes a few millionths from a corner of the first: the overlay
        // on the coordinates as they are found the difference's part beyond that corner missing
        // and answered the other part alone, keeping the one corner outside the second's box
        // that the check of the kept vertices looked at.
        {"difference whose overlay loses a part",
         {polygon({{-6.8976410282486924, -18.200359933305048},
                   {35.444462503926779, 38.603258805013922},
                   {-2.2025389384038321, 21.649180447429394},
                   {-4.4050778768076642, 43.298360894858789},
                   {-11.302718905056357, 25.09800096155374},
                   {-38.603258805013922, 35.444462503926779},
                   {-23.851719385833228, 19.446641509025564}})},
         {polygon({{7.8538983909320104, -34.198180928206263},
                   {26.344282537274257, 42.052079319138272},
                   {13.795282056497385, 36.400719866610096},
                   {2.4925631514410274, 61.498720828163833},
                   {-14.751539419180702, 15.997820994901216},
                   {-28.54682147567809, -20.402898871708878}})},
         1e-5},
    };
}

TEST(PolygonHardCases, MatchTheExactResultAndAreValid)
{
    for (const Coord2D origin :
         {Coord2D{0, 0}, Coord2D{2'600'000, 1'200'000}, Coord2D{500'000, 10'000'000}})
    {
        for (const Hard_case& c : hard_cases())
        {
            const auto a = moved(c.a, origin);
            const auto b = moved(c.b, origin);
            for (Op op : {Op::unify, Op::intersect, Op::subtract})
            {
                check_against_oracle(c.name, op, a, b, c.tolerance, origin);
                check_against_oracle(std::string(c.name) + ", swapped", op, b, a, c.tolerance,
                                     origin);
            }
        }
    }
}

// A long boundary against many squares at once (the holes of a grid), at survey coordinates.
TEST(PolygonHardCases, LongBoundaryAgainstAGridOfSquares)
{
    const Coord2D origin{2'600'000, 1'200'000};
    const auto boundary = moved({wavy_boundary(50, 50, 45, 5000)}, origin);
    const auto grid = moved(grid_of_squares(0, 0, 6, 100.0 / 6, 0.5), origin);
    for (Op op : {Op::unify, Op::intersect, Op::subtract})
        check_against_oracle("5000-vertex boundary against a grid of squares", op, boundary, grid,
                             1e-5, origin);
}

TEST(PolygonHardCases, SquareWithANeedleUnitesToTheSquare)
{
    Record square({rectangle(0, 0, 20, 20)});
    Record needle({::needle()});
    Results results;
    ASSERT_EQ(Geometry::UnifyPolygon2DData(square.data, needle.data, results.array),
              Geometry::NoError);
    ASSERT_EQ(results.size(), 1);
    EXPECT_NEAR(region_area(results[1]), 400.0, 1e-9);
    const auto contours = contours_of(results[1]);
    for (const Coord2D& p : contours[0])
        EXPECT_LE(p.y, 20.0);
}

// Pairs sharing an edge, one of them perturbed by 1e-9 (vertices, then whole edges), against
// the oracle; every result valid and every result usable as the next operand.
TEST(PolygonHardCases, RandomNearDegeneratePairsMatchTheExactResult)
{
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> sign(0, 2);
    for (int trial = 0; trial < 60; ++trial)
    {
        // A convex-ish quadrilateral a and a neighbour b that shares a's edge (p, q).
        const double w = 1 + 9 * unit(random);
        const double h = 1 + 9 * unit(random);
        const Coord2D p{0, 0};
        const Coord2D q{w, h * 0.1 * unit(random)};
        const Contour a = polygon({p, q, {w * 0.8, h}, {-w * 0.2, h * 0.9}});
        auto nudge = [&](Coord2D v)
        {
            v.x += (sign(random) - 1) * 1e-9;
            v.y += (sign(random) - 1) * 1e-9;
            return v;
        };
        const double t = 0.2 + 0.6 * unit(random);
        const Coord2D on_edge{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
        const Contour b = polygon({nudge(p), {w * 0.5, -h}, nudge(q), nudge(on_edge)});
        const Coord2D origin = trial % 2 == 0 ? Coord2D{0, 0} : Coord2D{2'600'000, 1'200'000};
        for (Op op : {Op::unify, Op::intersect, Op::subtract})
            check_against_oracle("random pair " + std::to_string(trial), op, moved({a}, origin),
                                 moved({b}, origin), 1e-5, origin);
    }
}

// Survey coordinates far apart and far from the origin: Boost.Geometry's integer arithmetic
// overflows on such extents unless the library computes in a local frame (the sanitizer build
// stops on the overflow).
TEST(PolygonHardCases, OperandsFarApartKeepTheirDetail)
{
    const std::vector<Contour> small{rectangle(0, 0, 1e-3, 1e-3)};
    for (const Coord2D far : {Coord2D{1e7, 1e7}, Coord2D{3e9, -2e9}})
    {
        const std::vector<Contour> big{rectangle(far.x, far.y, far.x + 1, far.y + 1)};
        for (Op op : {Op::unify, Op::intersect, Op::subtract})
        {
            Record a(small);
            Record b(big);
            Results results;
            ASSERT_EQ(run(op, a.data, b.data, results, 1e-5), Geometry::NoError);
            double area = 0;
            for (std::int64_t i = 1; i <= results.size(); ++i)
                area += bg::area(as_polygon(results[i], coords(results[i])[1]));
            EXPECT_NEAR(area,
                        op == Op::unify      ? 1 + 1e-6
                        : op == Op::subtract ? 1e-6
                                             : 0,
                        1e-12)
                << op_name(op);
        }
    }
}

// The library computes near a local origin; operand vertices still come back bit for bit.
TEST(PolygonHardCases, OperandVerticesComeBackExactlyAtSurveyCoordinates)
{
    const double x = 2'600'123.456789;
    const double y = 1'200'987.654321;
    Record a({rectangle(x, y, x + 10.1, y + 20.3)});
    Record b({polygon({{x + 5.05, y - 1}, {x + 30, y - 1}, {x + 30, y + 30}})});
    Results results;
    ASSERT_EQ(Geometry::UnifyPolygon2DData(a.data, b.data, results.array), Geometry::NoError);
    ASSERT_EQ(results.size(), 1);
    const auto contours = contours_of(results[1]);
    auto has = [&](double px, double py)
    {
        for (const Coord2D& p : contours[0])
            if (p.x == px && p.y == py)
                return true;
        return false;
    };
    EXPECT_TRUE(has(x, y));
    EXPECT_TRUE(has(x, y + 20.3));
    EXPECT_TRUE(has(x + 30, y + 30));
    EXPECT_TRUE(has(x + 30, y - 1));
}

// An arc of nearly a full turn between points a millimetre apart lies on a circle of 40,000 km
// radius; within the sagitta it would need over a million chords.
TEST(PolygonHardCases, ArcOfNearlyAFullTurnGivesABoundedNumberOfChords)
{
    const double angle = 2 * std::numbers::pi - 2.5e-11;
    const double radius = 0.5e-3 / std::sin(angle / 2);
    Record disc({Contour{{{0, 0}, {1e-3, 0}}, {angle, 0}}});
    Record square({rectangle(-1, -1, 1, 1)});
    Results results;
    ASSERT_EQ(Geometry::UnifyPolygon2DData(disc.data, square.data, results.array),
              Geometry::NoError);
    ASSERT_EQ(results.size(), 1);
    EXPECT_LE(results[1].nVertices, Geometry::MaxChordsPerArc + 8);
    const double area = bg::area(as_polygon(results[1], Coord2D{0, radius}));
    EXPECT_NEAR(area, std::numbers::pi * radius * radius, 1e-4 * area);
}

// A hole whose arc of nearly a full turn bulges far beyond the outline cannot lie inside it.
// Boost sizes its integer grid by the outline alone, so checking such a hole would multiply
// grid coordinates far outside the grid (signed overflow); it is refused as invalid instead,
// at small and at huge coordinates, by every operation that reads the record.
TEST(PolygonHardCases, HoleBulgingBeyondTheOutlineIsRefusedWithoutOverflow)
{
    for (const double unit : {1.0, 1e13})
    {
        SCOPED_TRACE(unit);
        auto holed = [unit](double angle)
        {
            return Record({rectangle(-unit, -unit, 10 * unit, 10 * unit),
                           Contour{{{2 * unit, 2 * unit}, {2 * unit, 3 * unit}}, {angle, 0}}});
        };
        Record bulging = holed(2 * std::numbers::pi - 1e-6);
        Record square({rectangle(0, 0, 5 * unit, 5 * unit)});
        Results results;
        EXPECT_EQ(Geometry::IntersectPolygon2DData(bulging.data, square.data, results.array,
                                                   nullptr, 0.0),
                  Geometry::ErrInvalidPolygon);
        EXPECT_EQ(Geometry::UnifyPolygon2DData(square.data, bulging.data, results.array),
                  Geometry::ErrInvalidPolygon);
        EXPECT_EQ(Geometry::OffsetPolygon2DDataEdge(bulging.data, 1, unit, results.array),
                  Geometry::ErrInvalidPolygon);
        EXPECT_EQ(Geometry::ResizePolygon2DDataContour(bulging.data, 1, unit, results.array),
                  Geometry::ErrInvalidPolygon);
        EXPECT_EQ(results.size(), 0);
        // The same hole bent by a quarter turn stays inside and is accepted.
        Record inside = holed(std::numbers::pi / 2);
        ASSERT_EQ(
            Geometry::IntersectPolygon2DData(inside.data, square.data, results.array, nullptr, 0.0),
            Geometry::NoError);
        EXPECT_EQ(results.size(), 1);
    }
}

// A long boundary that crosses itself at one place among thousands of clean vertices: the
// crossing is found wherever it lies, and the same boundary without it is computed.
TEST(PolygonHardCases, OneCrossingAmongThousandsOfVerticesIsFoundWhereverItLies)
{
    for (const double origin : {0.0, 5.6e6})
    {
        for (const std::size_t at : {std::size_t(1), std::size_t(997), std::size_t(1996)})
        {
            SCOPED_TRACE(std::to_string(origin) + " at " + std::to_string(at));
            const Contour sound = wavy_boundary(origin, origin, 100, 2000);
            Contour crossed = sound;
            std::swap(crossed.points[at], crossed.points[at + 2]); // two chords now cross
            Record square({rectangle(origin - 10, origin - 10, origin + 10, origin + 10)});
            Results results;
            EXPECT_EQ(
                Geometry::UnifyPolygon2DData(Record({crossed}).data, square.data, results.array),
                Geometry::ErrInvalidPolygon);
            EXPECT_EQ(results.size(), 0);
            Record boundary({sound});
            ASSERT_EQ(Geometry::UnifyPolygon2DData(boundary.data, square.data, results.array),
                      Geometry::NoError);
            ASSERT_EQ(results.size(), 1);
            const double area = std::fabs(signed_area(sound.points));
            EXPECT_NEAR(region_area(results.array[1]), area, 1e-9 * area);
        }
    }
}

} // namespace
