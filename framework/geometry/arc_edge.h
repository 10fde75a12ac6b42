#pragma once

// One edge of a contour: a straight segment or a circular arc between two points, given by the
// ends and the central angle. A positive angle turns left (counterclockwise) on the way from the
// start to the end, so the centre lies left of the chord for angles under a half turn; a negative
// angle is the mirror image. An edge whose angle is a multiple of a full turn (at 6 decimals) is
// straight. The segment operations of the base class apply to the chord. All measuring is in
// plan; centre, radius, length and bounds are computed on every call.

#include <cstdint>
#include <vector>

#include "framework/geometry/box.h"
#include "framework/geometry/point.h"
#include "framework/geometry/segment.h"

namespace Archi_frame
{

class Archi_line_equation;
class Archi_matrix;
class Archi_path;

// The angle in [0, 2*pi] through which the direction centre -> a must turn counterclockwise to
// reach centre -> b; a full turn when the two directions agree (unit vectors at 6 decimals).
double counterclockwise_sweep(const Archi_point& centre, const Archi_point& a,
                              const Archi_point& b);
// The same measured clockwise; 0 when the directions agree.
double clockwise_sweep(const Archi_point& centre, const Archi_point& a, const Archi_point& b);

class Archi_arc_edge : public Archi_segment
{
  public:
    // Orders points along the edge from its start in its direction of travel: by plan distance
    // from the start on a straight edge, by the sweep from the start about the centre on an arc.
    // The start itself sorts last on a positive arc (a full turn) and first on a negative one.
    struct point_order
    {
        explicit point_order(const Archi_arc_edge& edge);
        bool operator()(const Archi_point& p1, const Archi_point& p2) const;

        Archi_point centre;
        Archi_point start;
        bool straight;
        bool negative;
    };

    Archi_arc_edge() = default;
    // The angle is stored as passed; set_angle reduces it.
    Archi_arc_edge(const Archi_point& start, const Archi_point& end, double angle)
        : Archi_segment(start, end), angle(angle)
    {
    }
    explicit Archi_arc_edge(const Archi_segment& segment) : Archi_segment(segment) {}
    Archi_arc_edge(const Archi_arc_edge& other) = default;
    Archi_arc_edge& operator=(const Archi_arc_edge& other) = default;
    // The segment's ends with angle 0.
    Archi_arc_edge& operator=(const Archi_segment& segment);

    Archi_segment chord() const { return Archi_segment(start_point, end_point); }
    double get_angle() const { return angle; }
    bool is_straight() const;
    // Whether an edge with this angle is straight: the angle, taken modulo a full turn, 0 at six
    // decimals.
    static bool is_straight_angle(double angle);
    bool is_arc() const { return !is_straight(); }
    bool is_positive() const { return angle > 0.0; }
    bool is_negative() const { return angle < 0.0; }

    // 0 for a straight edge; negative for a negative angle unless absolute is set.
    double radius(bool absolute) const;
    // The chord for a straight edge, else the arc length.
    double length() const;
    // The chord midpoint for a straight edge; for a half turn (4 decimals) the chord midpoint.
    Archi_point get_centre() const;
    // The box of the ends, widened by the arc's extreme points in +x, -x, +y and -y that the arc
    // reaches. A straight edge keeps its ends as the corners, not normalised.
    Archi_box get_bounds() const;
    // The area between the arc and its chord; 0 for a straight edge.
    double bulge_area() const;

    // Stores the angle reduced modulo a full turn, keeping its sign.
    void set_angle(double value);
    // The minor arc through both ends with the radius (sign of the radius = sign of the angle);
    // 0 makes the edge straight. A radius too small to reach both ends leaves the angle as it was.
    void set_radius(double value);
    // Sets the angle to the sweep from the start to the end about the point: mode 1 the negated
    // clockwise sweep, any other mode the counterclockwise sweep. Mode 0 keeps a straight edge
    // and otherwise follows the sign of the current angle.
    void set_angle_about(const Archi_point& point, std::uint32_t mode);

    // The direction from the centre to the point lies in the arc's angular range (5 decimals).
    bool in_sweep(const Archi_point& point) const;
    // On the edge. Straight edges are always tested at 5 decimals; arcs at the given precision
    // for the distance from the centre.
    bool contains(const Archi_point& point, bool include_ends, std::int32_t precision) const;
    // In the area between the edge and its chord (or on the chord of a straight edge).
    bool bulge_contains(const Archi_point& point, bool include_ends) const;

    // Unit plan direction of travel at the start (at_start) or the end, or at a point.
    Archi_point tangent_vector(bool at_start) const;
    Archi_point tangent_vector(const Archi_point& point) const;
    // Unit right-hand normal of the direction of travel at the same places.
    Archi_point normal_vector(bool at_start) const;
    Archi_point normal_vector(const Archi_point& point) const;

    // The signed central angle of the piece between the two points, in the edge's direction; 0
    // unless both lie in the bulge, and 0 for a straight edge.
    double piece_angle(const Archi_point& p1, const Archi_point& p2) const;
    // The sweep from the start to the end about the point: counterclockwise for side 2,
    // clockwise otherwise; less a full turn for a negative edge.
    double angle_about(const Archi_point& point, std::uint32_t side) const;

    // Angles equal at 6 decimals and the same ends in either order (3D, 6 decimals).
    bool operator==(const Archi_arc_edge& other) const;
    bool operator!=(const Archi_arc_edge& other) const { return !(*this == other); }
    // Two straight edges: parallel chords; two arcs: the same centre; otherwise false.
    bool is_parallel(const Archi_arc_edge& other) const;

    Archi_arc_edge& operator+=(const Archi_point& offset);
    Archi_arc_edge& operator-=(const Archi_point& offset);
    Archi_arc_edge operator+(const Archi_point& offset) const;
    Archi_arc_edge operator-(const Archi_point& offset) const;
    // Both ends transformed; the angle stays.
    Archi_arc_edge& operator*=(const Archi_matrix& matrix);
    Archi_arc_edge operator*(const Archi_matrix& matrix) const;
    // Every coordinate of both ends and the angle rounded to the decimals.
    void round(std::int32_t places);
    // Exchanges the ends and negates the angle: the same arc travelled the other way.
    void reverse();

    // ---- Relations with other edges ----------------------------------------------------------
    // In plan. Arcs are worked on copies moved into a local frame; neither edge is changed. The
    // intersections empty the list first and append the meeting points in a fixed order (never
    // sorted, never deduplicated). With extend set, straight edges count as unbounded lines and
    // arcs as whole circles. Nothing is thrown: edges that do not meet leave the list empty.

    // Straight with straight: the one crossing, none for parallel or collinear edges. Straight
    // with arc: the point farther along the straight edge first. Two arcs with the same two ends:
    // this edge's start, then its end; otherwise the point left of the line from this centre to
    // the other's first.
    void intersect(const Archi_arc_edge& other, std::vector<Archi_point>& points,
                   bool extend) const;
    // The points where this edge meets the unbounded line.
    void intersect(const Archi_line_equation& line, std::vector<Archi_point>& points,
                   bool extend) const;
    bool intersects(const Archi_arc_edge& other, bool extend) const;
    // The two edges share a stretch (straight pairs at 5 decimals; arcs on one circle).
    bool overlaps(const Archi_arc_edge& other) const;
    // The other edge lies on this one.
    bool lies_within(const Archi_arc_edge& other) const;
    // An open path from the start through every point where the other edge meets this one, in
    // order along this edge, to the end; each vertex carries the central angle of the piece that
    // leaves it, the end angle 0, every vertex id 0. Without meeting points: start and end.
    Archi_path split(const Archi_arc_edge& other) const;
    // The same for one point, used when it lies in the edge's bulge and is neither end.
    Archi_path split(const Archi_point& point) const;

  private:
    void intersect_straight(const Archi_arc_edge& other, std::vector<Archi_point>& points,
                            bool extend) const;
    void intersect_straight_line(const Archi_line_equation& line, std::vector<Archi_point>& points,
                                 bool extend) const;
    // This edge is the straight one; the arc is the argument.
    void intersect_straight_arc(const Archi_arc_edge& arc, std::vector<Archi_point>& points,
                                bool extend) const;
    void intersect_arc_line(const Archi_line_equation& line, std::vector<Archi_point>& points,
                            bool extend) const;
    void intersect_arcs(const Archi_arc_edge& other, std::vector<Archi_point>& points,
                        bool extend) const;
    // The open path from the start through the points (already in order along the edge).
    Archi_path split_at(const std::vector<Archi_point>& points) const;

    double angle = 0.0;
};

} // namespace Archi_frame
