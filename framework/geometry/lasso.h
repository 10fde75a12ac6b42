#pragma once

// The outline of a set of plan points: the rectangle of their bounding box (method 0), an outline
// found by an angular scan about an interior point (method 1), or their convex outline (method
// 2). The survey import draws the perimeter of an imported terrain mesh with methods 0 and 2, on
// files of up to millions of points.
//
// All work is in plan. The convex outline tells points apart by their plan position rounded to
// 6 decimals (as Archi_point compares them): of points at one plan position the first in the
// list stands for all of them, with its own height, and points lie on one line when they do at
// that rounding.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/geometry/box.h"
#include "framework/geometry/point.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/polygon.h"

namespace Archi_frame
{

class Archi_lasso
{
  public:
    // The four extreme points: least x, greatest x, greatest y, least y. A point replaces an
    // extreme only when it lies strictly beyond it, so of equal values the earliest point wins.
    struct extremes
    {
        // All four are the first point; an empty list gives (0, 0, 0).
        explicit extremes(const std::vector<Archi_point>& points);
        // The polygon left, top, right, bottom, each point once (it runs clockwise).
        Archi_polygon quad() const;

        Archi_point left;
        Archi_point right;
        Archi_point top;
        Archi_point bottom;
    };

    // The centroid of the extremes' quadrilateral. The flag stays false below 3 points and for
    // a quadrilateral without area (points all on one line), whose centroid is not defined.
    struct quad_centre
    {
        explicit quad_centre(const std::vector<Archi_point>& points);

        bool success = false;
        Archi_point centre;
    };

    // A point of the angular scan with its polar form about the centroid.
    struct polar_item
    {
        Archi_point point;
        Archi_polar polar;
    };

    // The convex outline, built by the constructor: the corners of the convex hull of the
    // candidate points and the candidates on its edges, counterclockwise from the top extreme,
    // nearer points first along an edge. Candidates are the points outside the extremes'
    // quadrilateral and its corners: a point inside it or on one of its edges cannot be a
    // corner. The flag is false below 3 distinct points, for points all on one line, and for a
    // coordinate that is not finite or is larger than 10^12 in size; the polygon is then empty.
    // O(n log n) in the number of points.
    struct gift_wrap
    {
        explicit gift_wrap(const std::vector<Archi_point>& points);

        bool success = false;
        Archi_polygon polygon{false, 5};
    };

    // The outline of the angular scan, built by the constructor: the points sorted clockwise by
    // their angle about the centroid, dents cut off one at a time, then re-linked nearest-first
    // within a window of 10. The flag says whether the outline is simple; it is false when the
    // centroid is not defined.
    struct angular_scan
    {
        explicit angular_scan(const std::vector<Archi_point>& points);

        bool success = false;
        Archi_polygon polygon{false, 5};
    };

    // The convex outline takes coordinates up to this size (in metres) in x and y.
    static constexpr double largest_hull_coordinate = 1e12;

    // get_polygon on the caller's points, which are not copied: the survey import outlines
    // millions of points it holds itself.
    static bool outline(const std::vector<Archi_point>& points, Archi_polygon& output,
                        std::uint32_t method);

    // a is strictly nearer to the reference point than b in plan.
    static bool nearer_to(const Archi_point& reference, const Archi_point& a, const Archi_point& b);
    // a's clockwise polar angle is smaller than b's.
    static bool by_angle(const polar_item& a, const polar_item& b);

    Archi_lasso() = default;
    explicit Archi_lasso(const std::vector<Archi_point>& points);
    Archi_lasso(const Archi_lasso& other) = default;
    Archi_lasso(Archi_lasso&& other) noexcept = default;
    Archi_lasso& operator=(const Archi_lasso& other) = default;
    Archi_lasso& operator=(Archi_lasso&& other) noexcept = default;
    virtual ~Archi_lasso() = default;

    const std::vector<Archi_point>& get_points() const { return points; }

    // The outline by method 0 (bounding rectangle, always true), 1 (angular scan) or 2 (convex
    // outline); for methods 1 and 2 the answer is the method's flag and the output takes what
    // the method built either way. False with the output left as it was below 3 points, for an
    // unknown method and when a point's x or y is not a finite number.
    bool get_polygon(Archi_polygon& output, std::uint32_t method) const;

    // The box around the extremes, normalised.
    Archi_box bounds() const;

  private:
    std::vector<Archi_point> points;
};

} // namespace Archi_frame
