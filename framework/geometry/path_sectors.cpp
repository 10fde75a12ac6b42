// Sectors, sides, touching and crossing at the vertices of paths, and turn directions.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "framework/geometry/matrix.h"
#include "framework/geometry/path.h"
#include "framework/geometry/point_key.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame
{

namespace
{

// sector_angle returns exactly this value at the ends of an open path, and the sector tests
// compare with ==, so they must share one constant.
constexpr double pi = std::numbers::pi;

} // namespace

// Size of the sector at the vertex that holds the point, bounded by the two edges meeting there.
// With edges leaving at 0 and pi/2, a point at pi/4 gives pi/2 and a point at pi gives 3*pi/2.
// Zero means that the point lies on a bounding direction or that the path has fewer than 3
// vertices.
double Archi_path::sector_angle(const Archi_point& point, std::int32_t index) const
{
    const std::int32_t count = vertex_count();
    if (count < 3)
    {
        return 0.0;
    }
    if (!closed && (index == 0 || index + 1 == count))
    {
        return pi;
    }
    const double out = Archi_polar(get_edge(index).tangent_vector(true)).angle;
    // The arriving tangent is reversed so that both directions point away from the vertex.
    const double back = Archi_polar(get_edge(index - 1).tangent_vector(false) * -1.0).angle;
    const double lo = std::min(out, back);
    const double hi = std::max(out, back);
    const double a = Archi_polar(point - get_vertex(index)).angle;
    // Must come before the strict range test, which would count a point on a boundary as part of
    // the outer sector.
    if (a == hi || a == lo)
    {
        return 0.0;
    }
    if (lo < a && a < hi)
    {
        return hi - lo;
    }
    return 2.0 * pi - (hi - lo);
}

bool Archi_path::on_right_side(const Archi_point& point, std::int32_t index) const
{
    if (vertex_count() < 2)
    {
        return false;
    }
    const Archi_point normal = get_segment(index).normal_vector();
    const Archi_point offset = point - get_vertex(index);
    // The offset's part along the normal, scaled to length 1, equals the normal on one side of the
    // segment and its opposite on the other.
    return offset.project_onto(normal).unit_vector() == normal;
}

bool Archi_path::in_convex_sector(const Archi_point& point, std::int32_t index) const
{
    const double a = sector_angle(point, index);
    // A straight angle has no smaller side, so the side of the segment decides. The reflex test
    // takes the opposite answer, so exactly one of the two holds.
    if (a == pi)
    {
        return on_right_side(point, index);
    }
    return a < pi && a != 0.0;
}

bool Archi_path::in_reflex_sector(const Archi_point& point, std::int32_t index) const
{
    const double a = sector_angle(point, index);
    if (a == pi)
    {
        return !on_right_side(point, index);
    }
    return a > pi;
}

// The two vertices are taken to coincide; this is not checked. The other path touches without
// crossing when both its neighbouring vertices fall in the same kind of sector. A neighbour in
// neither, such as one along an edge, makes the answer false.
bool Archi_path::touches_at(const Archi_path& other, std::int32_t other_index,
                            std::int32_t index) const
{
    if (vertex_count() < 3 || other.vertex_count() < 3)
    {
        return false;
    }
    if (!closed && (index == 0 || index == vertex_count() - 1))
    {
        return false;
    }
    if (!other.closed && (other_index == 0 || other_index == other.vertex_count() - 1))
    {
        return false;
    }
    const Archi_point& prev = other.get_vertex(other_index - 1);
    const Archi_point& next = other.get_vertex(other_index + 1);
    return (in_convex_sector(prev, index) && in_convex_sector(next, index)) ||
           (in_reflex_sector(prev, index) && in_reflex_sector(next, index));
}

std::int32_t Archi_path::find_crossing_vertex(const Archi_path& other, std::uint32_t offset,
                                              bool skip_touching) const
{
    const std::int32_t count = vertex_count();
    if (count == 0 || other.vertex_count() == 0)
    {
        return -1;
    }
    // The other path's first vertex at each rounded position.
    Archi_point_key_index first_at(static_cast<std::size_t>(other.vertex_count()));
    for (std::int32_t j = 0; j < other.vertex_count(); ++j)
    {
        Archi_point_key key;
        if (Archi_point_key::make(other.get_vertex(j), key))
        {
            first_at.insert(key, j);
        }
    }
    const std::int64_t start =
        static_cast<std::int64_t>(offset % static_cast<std::uint32_t>(count));
    // Visits each vertex once, wrapping at the end: with 5 vertices and offset 7 the order is 2,
    // 3, 4, 0, 1. The 64-bit sum cannot overflow.
    for (std::int64_t i = 0; i < count; ++i)
    {
        const auto here = static_cast<std::int32_t>((start + i) % count);
        Archi_point_key key;
        if (!Archi_point_key::make(get_vertex(here), key))
        {
            continue;
        }
        const std::int32_t found = first_at.find(key);
        if (found < 0)
        {
            continue;
        }
        // The roles are swapped: the sectors are those of the other path, and this path's
        // neighbours are placed in them. Where touches_at answers false, as at open ends, the
        // vertex counts as a crossing.
        if (!skip_touching || !other.touches_at(*this, here, found))
        {
            return here;
        }
    }
    return -1;
}

// Answers 1 for a left turn, 2 for a right turn and 0 for straight on; the first and last vertices
// give 0 even on a closed path. For (0,0), (1,0), (1,1) the middle vertex has y = 1 and gives 1.
std::int32_t Archi_path::turn_direction(std::int32_t index) const
{
    const std::int32_t count = vertex_count();
    if (count == 0)
    {
        return 0;
    }
    const std::int32_t i = wrap_index(index);
    if (i == 0 || i == count - 1)
    {
        return 0;
    }
    const Archi_point& before = get_vertex(i - 1);
    const Archi_point incoming = get_vertex(i) - before;
    const Archi_point across = get_vertex(i + 1) - before;
    // Turn the incoming direction onto +x; the next vertex is then above or below the x axis.
    const Archi_point turned = across * Archi_matrix::rotation(-Archi_polar(incoming).angle);
    const double y = round_to_places(turned.get_y(), 8);
    if (y > 0.0)
    {
        return 1;
    }
    return y < 0.0 ? 2 : 0;
}

} // namespace Archi_frame
