// Geometric questions about polygons: vertex angles, normals, bisector offsets, shared and
// parallel edges, crossing points, look-ups and the numbering of edges across contours.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/geometry/line_equation.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/plane.h"
#include "framework/geometry/point_key.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/polygon.h"

namespace Archi_frame
{

namespace
{

constexpr double pi = std::numbers::pi;

// A chord with its ends in a fixed order, so that a segment and its reverse get one key.
struct Chord_key
{
    // After make() succeeds, a is never greater than b; equality and the hash both rely on that
    // order.
    Archi_point_key a;
    Archi_point_key b;

    // Returns false when either end has no key, and the contents of key must then not be used.
    static bool make(const Archi_segment& segment, Chord_key& key)
    {
        if (!Archi_point_key::make(segment.get_start(), key.a) ||
            !Archi_point_key::make(segment.get_end(), key.b))
        {
            return false;
        }
        // A chord from P to Q and one from Q to P both end up with the smaller key in a, so
        // neighbours that run along a common edge in opposite directions still match.
        if (key.b < key.a)
        {
            std::swap(key.a, key.b);
        }
        return true;
    }
    bool operator==(const Chord_key& other) const { return a == other.a && b == other.b; }
};

struct Chord_key_hash
{
    std::size_t operator()(const Chord_key& key) const
    {
        const Archi_point_key_hash h;
        return h(key.a) * 31 + h(key.b);
    }
};

// Collects points into a list that holds each rounded position once, the list's own points
// included.
class Distinct_points
{
  public:
    // Keeps a reference to the list, which must outlive this object. Seeding from the points
    // already there means a caller can gather crossings over several calls without repeats;
    // repeats that were in the list beforehand stay.
    explicit Distinct_points(std::vector<Archi_point>& out) : out(out)
    {
        for (const Archi_point& p : out)
        {
            Archi_point_key key;
            if (Archi_point_key::make(p, key))
            {
                seen.insert(key);
            }
        }
    }

    // The points must come from another list than the one being filled, because push_back may move
    // the storage that the loop is reading.
    void add(const std::vector<Archi_point>& points)
    {
        for (const Archi_point& p : points)
        {
            Archi_point_key key;
            // A point with a coordinate that is not a number equals nothing, itself included.
            if (!Archi_point_key::make(p, key) || seen.insert(key).second)
            {
                out.push_back(p);
            }
        }
    }

  private:
    std::vector<Archi_point>& out;
    std::unordered_set<Archi_point_key, Archi_point_key_hash> seen;
};

} // namespace

// Const methods get the orientation through here, and the call may write the cached member. 0
// stands for not known, so a contour whose orientation cannot be computed is tried again at the
// next call.
std::uint32_t Archi_polygon::known_orientation() const
{
    if (orientation == 0)
    {
        orientation = compute_orientation();
    }
    return orientation;
}

// Measures between the chords that meet at the vertex, so the bulge of an arc does not count. The
// arriving chord is moved into a frame at the vertex, and the polar angle of its start is the turn
// from the leaving chord.
double Archi_polygon::vertex_angle(std::int32_t index, std::uint32_t code) const
{
    if (contour.edge_count() < 2)
    {
        return 0.0;
    }
    const Archi_segment leaving = contour.get_segment(index);
    const Archi_segment arriving = contour.get_segment(index - 1);
    // The frame of vertex i with the leaving chord along +x.
    const Archi_plane frame(contour.get_vertex(index), leaving.normal_vector());
    const Archi_segment local = (arriving + frame.origin_offset()) * frame.to_local_rotation();
    double alpha = Archi_polar(local.get_start()).angle;
    // True when exactly one of the two is 1. The angle then belongs to the other side of the
    // outline, and both sides add up to a full turn: pi/2 on one side is 3 pi/2 on the other.
    if ((known_orientation() == 1) != (code == 1))
    {
        alpha = 2.0 * pi - alpha;
    }
    return alpha;
}

// Side 1 is the one overlaps_one_way uses as inward; another code gives the opposite normal.
// Without a point, an arc is treated as its chord. For an arc with a point outside its sweep, the
// result stays a default point, so callers must be ready for a vector without direction.
Archi_point& Archi_polygon::edge_normal(Archi_point& out, std::int32_t index, std::uint32_t code,
                                        const Archi_point* point) const
{
    Archi_point n;
    if (contour.edge_count() == 0)
    {
        out = n;
        return out;
    }
    const Archi_arc_edge edge = contour.get_edge(index);
    if (point == nullptr || edge.is_straight())
    {
        n = contour.get_segment(index).normal_vector();
    }
    else if (edge.in_sweep(*point))
    {
        // On an arc the normal changes from point to point, so it is the tangent at this point
        // turned by a quarter.
        n = edge.tangent_vector(*point) * Archi_matrix::rotation(pi / 2.0);
    }
    if ((known_orientation() == 1) != (code == 1))
    {
        n = Archi_point(-n.get_x(), -n.get_y(), 0.0);
    }
    out = n;
    return out;
}

// Gives the vector from a vertex to the corner of an outline shifted by distance, for side 1 or
// the opposite side. Fewer than three vertices form no corner, and the answer is then a fixed unit
// vector along x, whatever the distance.
Archi_point& Archi_polygon::bisector_offset(Archi_point& out, std::int32_t index,
                                            std::uint32_t side, double distance) const
{
    if (contour.vertex_count() < 3)
    {
        out = Archi_point(1.0, 0.0, 0.0);
        return out;
    }
    double a = vertex_angle(index, 1);
    const double s = known_orientation() == 1 ? 1.0 : -1.0;
    // Half the vertex angle, turned from the leaving chord, points along the bisector. The sign
    // follows the orientation because the side in question lies on opposite hands of the two
    // directions of travel.
    Archi_point v = contour.get_segment(index).direction() * Archi_matrix::rotation(s * a / 2.0);
    // This has to follow the rotation above, which needs the full angle of a reflex corner.
    if (a > pi)
    {
        a = 2.0 * pi - a;
    }
    // Dividing by the sine makes the shifted corner lie at distance from both edges, not from the
    // vertex. For a right angle and a distance of 10 the vector is 10 / sin(pi/4), about 14.14
    // long; it grows without limit as the corner closes.
    v = v * distance / std::sin(a / 2.0);
    if (side != 1)
    {
        v = v * -1.0;
    }
    out = v;
    return out;
}

// Compares outer contours by chord, so an arc and a straight edge with the same ends match.
// Counting the other polygon's chords first avoids testing every pair of edges. Results are
// appended in this contour's order and direction.
void Archi_polygon::get_shared_edges(const Archi_polygon& other,
                                     std::vector<Archi_segment>& out) const
{
    // How many of the other's chords sit on each pair of rounded ends.
    std::unordered_map<Chord_key, std::int32_t, Chord_key_hash> theirs;
    const std::int32_t other_edges = other.contour.edge_count();
    for (std::int32_t j = 0; j < other_edges; ++j)
    {
        Chord_key key;
        if (Chord_key::make(other.contour.get_segment(j), key))
        {
            ++theirs[key];
        }
    }
    const std::int32_t edges = contour.edge_count();
    for (std::int32_t i = 0; i < edges; ++i)
    {
        const Archi_segment chord = contour.get_segment(i);
        Chord_key key;
        if (!Chord_key::make(chord, key))
        {
            continue;
        }
        const auto found = theirs.find(key);
        if (found == theirs.end())
        {
            continue;
        }
        // One entry is written per matching pair: a chord that occurs twice here and three times
        // in the other contour is added six times.
        for (std::int32_t n = 0; n < found->second; ++n)
        {
            out.push_back(chord);
        }
    }
}

void Archi_polygon::get_parallel_edges(const Archi_point& direction,
                                       std::vector<Archi_segment>& out, bool with_holes) const
{
    // The direction is a vector from the origin, not a second point on some edge.
    const Archi_segment reference(Archi_point(), direction);
    const std::int32_t edges = contour.edge_count();
    for (std::int32_t i = 0; i < edges; ++i)
    {
        const Archi_segment chord = contour.get_segment(i);
        if (chord.is_parallel(reference))
        {
            out.push_back(chord);
        }
    }
    if (with_holes)
    {
        for (const auto& h : holes)
        {
            // Passing false stops at the first level, so holes of a hole are not searched.
            h->get_parallel_edges(direction, out, false);
        }
    }
}

// Appends to out and skips positions it already holds. Arcs are intersected as arcs here, not as
// chords.
void Archi_polygon::crossing_points(const Archi_arc_edge& edge, bool with_holes,
                                    std::vector<Archi_point>& out) const
{
    // One collector serves the outer contour and the holes. A crossing at a vertex can be found on
    // both edges that meet there, and without the collector it would be listed twice.
    Distinct_points distinct(out);
    std::vector<Archi_point> found;
    const auto walk = [&](const Archi_path& path)
    {
        const std::int32_t edges = path.edge_count();
        for (std::int32_t i = 0; i < edges; ++i)
        {
            path.get_edge(i).intersect(edge, found, false);
            distinct.add(found);
        }
    };
    walk(contour);
    if (with_holes)
    {
        for (const auto& h : holes)
        {
            walk(h->contour);
        }
    }
}

void Archi_polygon::crossing_points(const Archi_segment& segment, bool with_holes,
                                    std::vector<Archi_point>& out) const
{
    crossing_points(Archi_arc_edge(segment), with_holes, out);
}

void Archi_polygon::crossing_points(const Archi_line_equation& line, bool with_holes,
                                    std::vector<Archi_point>& out) const
{
    // Works as for an edge, but the line has no ends that limit the crossings.
    Distinct_points distinct(out);
    std::vector<Archi_point> found;
    const auto walk = [&](const Archi_path& path)
    {
        const std::int32_t edges = path.edge_count();
        for (std::int32_t i = 0; i < edges; ++i)
        {
            path.get_edge(i).intersect(line, found, false);
            distinct.add(found);
        }
    };
    walk(contour);
    if (with_holes)
    {
        for (const auto& h : holes)
        {
            walk(h->contour);
        }
    }
}

bool Archi_polygon::on_outline(const Archi_point& point) const
{
    // Only the outer contour is tested; a point on the outline of a hole does not count unless it
    // also lies on this contour.
    return contour.on_path(point);
}

// Ignores height, and the first of equally near vertices wins. An empty contour gives 0, where
// nearest_vertex gives -1, so the result alone does not prove that a vertex exists.
std::int32_t Archi_polygon::nearest_vertex_2d(const Archi_point& point) const
{
    const std::int32_t count = contour.vertex_count();
    std::int32_t best = 0;
    double best_distance = 0.0;
    for (std::int32_t i = 0; i < count; ++i)
    {
        const double d = contour.get_vertex(i).distance_2d(point);
        if (i == 0 || d < best_distance)
        {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

std::int32_t Archi_polygon::nearest_vertex(const Archi_point& point) const
{
    const std::int32_t count = contour.vertex_count();
    if (count == 0)
    {
        return -1;
    }
    std::int32_t best = 0;
    double best_distance = contour.get_vertex(0).distance(point);
    for (std::int32_t i = 1; i < count; ++i)
    {
        const double d = contour.get_vertex(i).distance(point);
        if (d < best_distance)
        {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

// Looks at vertices and not at arcs that rise above them, unlike find_top_point. The strict
// comparison keeps the first of several equally high vertices; an empty contour gives 0.
std::int32_t Archi_polygon::top_vertex() const
{
    const std::int32_t count = contour.vertex_count();
    std::int32_t best = 0;
    for (std::int32_t i = 1; i < count; ++i)
    {
        if (contour.get_vertex(i).get_y() > contour.get_vertex(best).get_y())
        {
            best = i;
        }
    }
    return best;
}

std::int32_t Archi_polygon::find_point(const Archi_point& point) const
{
    return contour.find_vertex(point);
}

namespace
{

// The index of the first of `count` items `get` answers that equals `value`, or -1.
template <class Get, class Value>
std::int32_t first_equal(std::int32_t count, Get get, const Value& value)
{
    for (std::int32_t i = 0; i < count; ++i)
    {
        if (get(i) == value)
        {
            return i;
        }
    }
    return -1;
}

} // namespace

std::int32_t Archi_polygon::find_vertex(const Archi_path_point& vertex) const
{
    // decltype(auto) passes on the return type of get_vertex, so a returned reference is compared
    // without copying the vertex.
    return first_equal(
        contour.vertex_count(),
        [&](std::int32_t i) -> decltype(auto) { return contour.get_vertex(i); }, vertex);
}

std::int32_t Archi_polygon::find_edge(const Archi_arc_edge& edge) const
{
    return first_equal(
        contour.edge_count(), [&](std::int32_t i) { return contour.get_edge(i); }, edge);
}

// Compares chords, so an arc can be found by its straight segment, while find_edge compares the
// edges themselves.
std::int32_t Archi_polygon::find_segment(const Archi_segment& segment) const
{
    return first_equal(
        contour.edge_count(), [&](std::int32_t i) { return contour.get_segment(i); }, segment);
}

Archi_path Archi_polygon::sub_path(std::int32_t first, std::int32_t last) const
{
    // Wrapping both ends lets callers pass an index just past the last vertex, such as i + 1 on
    // the closing edge.
    return contour.sub_path(contour.wrap_index(first), contour.wrap_index(last));
}

// Edges are numbered through the outer contour first and then through the holes in order. With 4
// outer edges and holes of 3 and 5, index 8 leaves 4 after the outer contour and 1 after the first
// hole, so the answer is 2. An index past the last edge gives 0, the same as an outer edge.
std::int32_t Archi_polygon::contour_of_edge(std::int32_t index) const
{
    std::int32_t rest = index - contour.edge_count();
    if (rest < 0)
    {
        return 0;
    }
    for (std::int32_t k = 1; k <= hole_count(); ++k)
    {
        const std::int32_t edges = holes[static_cast<std::size_t>(k - 1)]->contour.edge_count();
        if (rest < edges)
        {
            return k;
        }
        rest -= edges;
    }
    return 0;
}

// Uses the numbering of contour_of_edge, but counts from 1 and leaves one number free after each
// contour. With the same 4, 3 and 5 edges, index 3 becomes 4, index 4 becomes 6 and index 8
// becomes 8 + 1 + 2 = 11.
std::int32_t Archi_polygon::host_vertex_index(std::int32_t index) const
{
    std::int32_t rest = index - contour.edge_count();
    if (rest < 0)
    {
        return index + 1;
    }
    for (std::int32_t k = 1; k <= hole_count(); ++k)
    {
        const std::int32_t edges = holes[static_cast<std::size_t>(k - 1)]->contour.edge_count();
        if (rest < edges)
        {
            return index + 1 + k;
        }
        rest -= edges;
    }
    // Past the last edge one more number is skipped: index 12 becomes 16 in that example, after 14
    // for the last edge.
    return index + 2 + hole_count();
}

Archi_arc_edge Archi_polygon::longest_edge() const
{
    return contour.longest_edge(1);
}

} // namespace Archi_frame
