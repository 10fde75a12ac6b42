// Clean-up of the outer contour: short edges and collinear vertices.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame
{

namespace
{

// Archi_segment::is_parallel on chords whose polar angles are known.
bool parallel_angles(double theta1, double theta2)
{
    const double r = std::fmod(std::fabs(theta1 - theta2), std::numbers::pi);
    return round_to_places(std::min(r, std::numbers::pi - r), 3) == 0.0;
}

// Whether the chords from a to b and from b to c are parallel by parallel_angles, where that
// is plain without their polar angles: +1 parallel, -1 not, 0 when the angles must tell. The
// polar angles are the chords' true directions (to a few ulps) unless a chord is nearly upright
// (its x below 1e-5, where Archi_polar rounds), and the rule takes the chords for parallel when
// their lines meet at an angle whose three-decimal rounding is 0, under 0.000499999. Only lines
// within a hundred-millionth of that angle are left to the polar angles.
int quick_parallel(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double ux = bx - ax;
    const double uy = by - ay;
    const double vx = cx - bx;
    const double vy = cy - by;
    if (!(std::fabs(ux) >= 1e-5 && std::fabs(vx) >= 1e-5))
    {
        return 0;
    }
    // The sine of the angle between the lines, squared.
    const double cross = ux * vy - uy * vx;
    const double lengths = (ux * ux + uy * uy) * (vx * vx + vy * vy);
    static const double sin_low = std::sin(0.499999e-3 * (1.0 - 1e-8));
    static const double sin_high = std::sin(0.499999e-3 * (1.0 + 1e-8));
    if (cross * cross < sin_low * sin_low * lengths)
    {
        return 1;
    }
    if (cross * cross > sin_high * sin_high * lengths)
    {
        return -1;
    }
    return 0;
}

} // namespace

void Archi_polygon::remove_short_edges(std::int32_t places)
{
    const double shortest = std::pow(10.0, -places);
    std::int32_t i = 0;
    while (i < contour.edge_count())
    {
        if (contour.get_edge(i).length() < shortest)
        {
            contour.remove_vertices(i, 1);
            forget_orientation();
        }
        else
        {
            ++i;
        }
    }
}

// Walks the contour once, removing vertex i when the straight edges before and after it are
// parallel and then testing the vertex that moves into position i, as the sequential rule does.
// Vertices are only ever removed where the walk stands, so the kept vertices so far form a stack
// and the rest of the ring is still whole: the vertex before the one tested is the last kept one
// (the ring's last vertex while none is kept), the one after it the next in the ring (the first
// kept one at the end). A smooth outline with many collinear vertices costs linear time, not one
// erase per vertex.
std::vector<std::int32_t> Archi_polygon::collinear_kept(const std::vector<Plain_vertex>& vertices)
{
    const auto count = static_cast<std::int32_t>(vertices.size());
    std::vector<std::int32_t> kept;
    if (count == 0)
    {
        return kept;
    }
    kept.reserve(static_cast<std::size_t>(count));
    // Edge k starts at vertex k and is straight by its start's angle.
    auto straight = [&vertices](std::int32_t from)
    { return Archi_arc_edge::is_straight_angle(vertices[from].angle); };
    // The polar angle of the chord from one vertex to another, as Archi_segment::is_parallel
    // measures it.
    auto chord_angle = [&vertices](std::int32_t from, std::int32_t to)
    {
        return Archi_polar(Archi_point(vertices[to].x - vertices[from].x,
                                       vertices[to].y - vertices[from].y, 0.0))
            .angle;
    };

    std::int32_t node = 0; // the vertex tested; every vertex from it on is still there
    std::int32_t remaining = count;
    // The edge leaving a kept vertex is the edge arriving at the next one, so its chord's angle
    // is measured once.
    bool before_straight = false;
    bool have_before = false;
    double before_angle = 0.0;
    bool have_before_angle = false;
    while (node < count && remaining >= 2)
    {
        const std::int32_t before = kept.empty() ? count - 1 : kept.back();
        const std::int32_t after = node + 1 < count ? node + 1 : kept.front();
        if (!have_before)
        {
            before_straight = straight(before);
            have_before_angle = false;
        }
        const bool after_straight = straight(node);
        double after_angle = 0.0;
        bool have_after_angle = false;
        bool parallel = false;
        const Plain_vertex& b = vertices[before];
        const Plain_vertex& v = vertices[node];
        const Plain_vertex& a = vertices[after];
        const int quick =
            before_straight && after_straight ? quick_parallel(b.x, b.y, v.x, v.y, a.x, a.y) : 0;
        if (quick != 0)
        {
            parallel = quick > 0;
        }
        else if (before_straight && after_straight)
        {
            if (!have_before_angle)
            {
                before_angle = chord_angle(before, node);
                have_before_angle = true;
            }
            after_angle = chord_angle(node, after);
            have_after_angle = true;
            parallel = parallel_angles(before_angle, after_angle);
        }
        if (parallel)
        {
            // The next vertex moves into position i and is tested next, from the same vertex
            // before it.
            --remaining;
            ++node;
            have_before = false;
            continue;
        }
        kept.push_back(node);
        ++node;
        before_straight = after_straight;
        have_before = true;
        before_angle = after_angle;
        have_before_angle = have_after_angle;
    }
    // Below two vertices the walk stops; what it did not reach stays.
    for (; node < count; ++node)
    {
        kept.push_back(node);
    }
    return kept;
}

void Archi_polygon::remove_collinear_vertices()
{
    const std::int32_t count = contour.vertex_count();
    if (count < 2)
    {
        return;
    }
    if (!contour.is_closed())
    {
        remove_collinear_vertices_open();
        return;
    }
    std::vector<Plain_vertex> vertices;
    vertices.reserve(static_cast<std::size_t>(count));
    for (std::int32_t k = 0; k < count; ++k)
    {
        const Archi_path_point& v = contour.get_vertex(k);
        vertices.push_back(Plain_vertex{v.get_x(), v.get_y(), v.get_angle()});
    }
    const std::vector<std::int32_t> kept_positions = collinear_kept(vertices);
    if (static_cast<std::int32_t>(kept_positions.size()) == count)
    {
        return;
    }
    std::vector<Archi_path_point*> kept;
    kept.reserve(kept_positions.size());
    for (const std::int32_t at : kept_positions)
    {
        kept.push_back(&contour.get_vertex(at));
    }
    contour = Archi_path(kept, true);
    forget_orientation();
}

// An open contour has no closing edge to wrap round, so the rule runs on the path directly.
void Archi_polygon::remove_collinear_vertices_open()
{
    std::int32_t i = 0;
    while (i < contour.edge_count())
    {
        if (contour.edge_count() < 2)
        {
            break;
        }
        const Archi_arc_edge before = contour.get_edge(i - 1);
        const Archi_arc_edge after = contour.get_edge(i);
        if (before.is_straight() && after.is_straight() &&
            before.chord().is_parallel(after.chord()))
        {
            contour.remove_vertices(i, 1);
            forget_orientation();
            --i;
        }
        ++i;
    }
}

} // namespace Archi_frame
