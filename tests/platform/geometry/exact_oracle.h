#pragma once

// The boolean operations checked against CGAL's exact boolean operations: the oracle's area,
// and the checks every result must pass (no error, every piece valid where the caller sees it,
// at least three distinct vertices at six decimals, the area within 1e-6 relative).

#include "polygon_records.h"

#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include <string>
#include <vector>

namespace polygon_test
{

enum class Op
{
    unify,
    intersect,
    subtract
};

const char* op_name(Op op);

using Bg_point = boost::geometry::model::d2::point_xy<double>;
using Bg_polygon = boost::geometry::model::polygon<Bg_point, false, true>;

// The result record as a Boost.Geometry polygon, moved by `origin` (so that the check works
// on small coordinates, as the library itself does).
Bg_polygon as_polygon(const Geometry::Polygon2DData& record, const Geometry::Coord2D& origin);

Geometry::GeomErr run(Op op, const Geometry::Polygon2DData& a, const Geometry::Polygon2DData& b,
                      Results& results, double tolerance);

std::vector<Contour> moved(std::vector<Contour> contours, const Geometry::Coord2D& by);

// The contours of a result record, as the next operand.
std::vector<Contour> contours_of_piece(const Geometry::Polygon2DData& record);

// The area of the exact result, without the pieces and holes the library documents as dropped
// (narrower than `min_width`).
double oracle_area(Op op, const std::vector<Contour>& a, const std::vector<Contour>& b,
                   double min_width);

// Runs the operation and checks it against the oracle: no error, every piece valid (also with
// its coordinates rounded to six decimals, as the framework keeps them), the area within 1e-6
// relative (of the larger operand's area where the result is nearly empty). The pieces are left
// in `results` when given.
void check_against_oracle(const std::string& name, Op op, const std::vector<Contour>& a,
                          const std::vector<Contour>& b, double tolerance,
                          const Geometry::Coord2D& origin, Results* results = nullptr);

} // namespace polygon_test
