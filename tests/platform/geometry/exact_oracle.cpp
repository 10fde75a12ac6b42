// The exact oracle of the polygon tests: CGAL's boolean operations on exact constructions.

// CGAL's interval arithmetic switches the rounding mode, which GCC must not fold across.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("rounding-math")
#endif

#include "exact_oracle.h"

#include <CGAL/Boolean_set_operations_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_set_2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace polygon_test
{

using Geometry::Coord2D;
namespace bg = boost::geometry;

namespace
{

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Exact_polygon = CGAL::Polygon_2<Kernel>;
using Exact_set = CGAL::Polygon_set_2<Kernel>;

// Turns a contour into a polygon the set operations accept: no repeated neighbours and
// counterclockwise. The doubles enter the exact kernel without rounding, so the oracle works on
// the same points as the library.
Exact_polygon exact_contour(const Contour& contour)
{
    Exact_polygon polygon;
    for (const Coord2D& p : contour.points)
    {
        const Kernel::Point_2 q(p.x, p.y);
        // A point equal to the one before it would make an edge of zero length, and the polygon
        // would no longer count as simple.
        if (polygon.is_empty() || *(polygon.vertices_end() - 1) != q)
            polygon.push_back(q);
    }
    // CGAL takes the region from a counterclockwise boundary. Holes are turned as well, because
    // exact_region subtracts them as filled polygons.
    if (polygon.orientation() == CGAL::CLOCKWISE)
        polygon.reverse_orientation();
    return polygon;
}

// The first contour is the outline and must exist; each further one is cut out of it, whatever its
// direction.
Exact_set exact_region(const std::vector<Contour>& contours)
{
    Exact_set set(exact_contour(contours[0]));
    for (std::size_t c = 1; c < contours.size(); ++c)
        set.difference(exact_contour(contours[c]));
    return set;
}

// For a long strip this is close to its real width: 1 by 0.000001 has area 1e-6 and perimeter
// about 2, which gives about 1e-6. A compact shape gets less than its side, a unit square 0.5. A
// perimeter of zero counts as width 0.
double mean_width(double area, double perimeter)
{
    return perimeter > 0 ? 2 * area / perimeter : 0;
}

// The square roots leave exact arithmetic, which is enough here since the length only serves to
// compare a width with a threshold.
double exact_perimeter(const Exact_polygon& p)
{
    double length = 0;
    for (auto e = p.edges_begin(); e != p.edges_end(); ++e)
        length += std::sqrt(CGAL::to_double(e->squared_length()));
    return length;
}

// The number of distinct vertices of the ring once its coordinates carry six decimals.
std::size_t distinct_at_six_decimals(const std::vector<Coord2D>& ring)
{
    std::set<std::pair<double, double>> distinct;
    for (const Coord2D& p : ring)
        distinct.emplace(std::round(p.x * 1e6) / 1e6, std::round(p.y * 1e6) / 1e6);
    return distinct.size();
}

} // namespace

const char* op_name(Op op)
{
    switch (op)
    {
    case Op::unify:
        return "union";
    case Op::intersect:
        return "intersection";
    case Op::subtract:
        return "difference";
    }
    // Reached only by a value outside the enumeration. Without a default label the compiler can
    // warn when an operation is added but not named.
    return "";
}

Bg_polygon as_polygon(const Geometry::Polygon2DData& record, const Coord2D& origin)
{
    Bg_polygon polygon;
    const auto contours = contours_of(record);
    for (std::size_t c = 0; c < contours.size(); ++c)
    {
        // The first contour is the outer ring. For each later one the comma expression first
        // appends an empty inner ring and then refers to it.
        auto& ring =
            c == 0 ? polygon.outer() : (polygon.inners().emplace_back(), polygon.inners().back());
        for (const Coord2D& p : contours[c])
            ring.push_back(Bg_point(p.x - origin.x, p.y - origin.y));
        // Bg_polygon is declared with closed rings, so the first point is repeated at the end. The
        // contour must have at least one point.
        ring.push_back(ring.front());
    }
    return polygon;
}

Geometry::GeomErr run(Op op, const Geometry::Polygon2DData& a, const Geometry::Polygon2DData& b,
                      Results& results, double tolerance)
{
    // The tolerance reaches only the intersection; union and difference take none.
    if (op == Op::unify)
        return Geometry::UnifyPolygon2DData(a, b, results.array);
    if (op == Op::intersect)
        return Geometry::IntersectPolygon2DData(a, b, results.array, nullptr, tolerance);
    return Geometry::SubstractPolygon2DData(a, b, results.array);
}

std::vector<Contour> moved(std::vector<Contour> contours, const Coord2D& by)
{
    for (Contour& c : contours)
        for (Coord2D& p : c.points)
            p = Coord2D{p.x + by.x, p.y + by.y};
    return contours;
}

std::vector<Contour> contours_of_piece(const Geometry::Polygon2DData& record)
{
    std::vector<Contour> contours;
    // Only the points are handed over. The arcs of the new contour stay empty, so it has straight
    // edges only.
    for (std::vector<Coord2D>& points : contours_of(record))
        contours.push_back(Contour{std::move(points)});
    return contours;
}

double oracle_area(Op op, const std::vector<Contour>& a, const std::vector<Contour>& b,
                   double min_width)
{
    Exact_set set = exact_region(a);
    const Exact_set other = exact_region(b);
    if (op == Op::unify)
        set.join(other);
    else if (op == Op::intersect)
        set.intersection(other);
    else
        set.difference(other);
    std::vector<CGAL::Polygon_with_holes_2<Kernel>> pieces;
    set.polygons_with_holes(std::back_inserter(pieces));
    double area = 0;
    for (const auto& piece : pieces)
    {
        // This is the area inside the outer boundary, with the holes not yet taken off, so the
        // width test judges the outline alone.
        const double outer = CGAL::to_double(piece.outer_boundary().area());
        // Skipping a narrow piece skips its holes too, so nothing is subtracted for an area that
        // was never added.
        if (mean_width(outer, exact_perimeter(piece.outer_boundary())) < min_width)
            continue;
        area += outer;
        for (auto h = piece.holes_begin(); h != piece.holes_end(); ++h)
        {
            // Hole boundaries run clockwise and have negative area, hence the absolute value. A
            // hole that is too narrow is not subtracted, so it counts as filled.
            const double hole = std::fabs(CGAL::to_double(h->area()));
            if (mean_width(hole, exact_perimeter(*h)) >= min_width)
                area -= hole;
        }
    }
    return area;
}

// The expected area is computed from the unmoved operands, while the pieces are shifted by
// `origin` only for the validity and area checks. A failed ASSERT leaves just this function, so
// the caller goes on.
void check_against_oracle(const std::string& name, Op op, const std::vector<Contour>& a,
                          const std::vector<Contour>& b, double tolerance, const Coord2D& origin,
                          Results* kept)
{
    SCOPED_TRACE(name + ", " + op_name(op) + " at (" + std::to_string(origin.x) + ", " +
                 std::to_string(origin.y) + ")");
    Record ra(a);
    Record rb(b);
    Results own;
    Results& results = kept != nullptr ? *kept : own;
    // The library appends to the array, so pieces of an earlier call would otherwise be added to
    // the area.
    results.clear();
    ASSERT_EQ(run(op, ra.data, rb.data, results, tolerance), Geometry::NoError);
    double area = 0;
    for (std::int64_t i = 1; i <= results.size(); ++i)
    {
        const Bg_polygon piece = as_polygon(results[i], origin);
        std::string reason;
        EXPECT_TRUE(bg::is_valid(piece, reason)) << "piece " << i << ": " << reason;
        for (const auto& ring : contours_of(results[i]))
            EXPECT_GE(distinct_at_six_decimals(ring), 3u) << "piece " << i;
        area += bg::area(piece);
    }
    // The floor of 5e-7 is half a unit of the sixth decimal: anything narrower can collapse when
    // rounded, so the oracle leaves it out for all three operations. An intersection with
    // tolerance 1e-5 uses 1e-5 instead.
    const double min_width = std::max(op == Op::intersect ? tolerance : 0.0, 5e-7);
    const double expected = oracle_area(op, a, b, min_width);
    const double scale = std::max(std::fabs(oracle_area(Op::unify, a, b, 0)), 1e-300);
    // The allowance is relative, with a floor for nearly empty results. If the union has area 100
    // and the expected area is 0, the floor is 0.1 and the allowance 1e-7. The 1e-300 above keeps
    // the scale positive when the union is empty.
    EXPECT_NEAR(area, expected, 1e-6 * std::max(std::fabs(expected), 1e-3 * scale))
        << "pieces: " << results.size();
}

} // namespace polygon_test
