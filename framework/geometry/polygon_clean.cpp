// Clean-up of the outer contour: short edges and collinear vertices.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "framework/geometry/polar.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame
{

namespace
{

// The polar angle of an edge's chord, as Archi_segment::is_parallel measures it.
double chord_angle(const Archi_arc_edge& edge)
{
    return Archi_polar(edge.chord()).angle;
}

// Archi_segment::is_parallel on chords whose polar angles are known.
bool parallel_angles(double theta1, double theta2)
{
    const double r = std::fmod(std::fabs(theta1 - theta2), std::numbers::pi);
    return round_to_places(std::min(r, std::numbers::pi - r), 3) == 0.0;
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
// parallel and then testing the vertex that moves into position i, as the sequential rule does. The
// decisions are made on a linked ring of indices and the contour is rebuilt once at the end, so
// a smooth outline with many collinear vertices costs linear time, not one erase per vertex.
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
    std::vector<std::int32_t> prev(count);
    std::vector<std::int32_t> next(count);
    for (std::int32_t k = 0; k < count; ++k)
    {
        prev[k] = (k + count - 1) % count;
        next[k] = (k + 1) % count;
    }
    auto edge_from = [this](std::int32_t from, std::int32_t to)
    {
        const Archi_path_point& start = contour.get_vertex(from);
        return Archi_arc_edge(start, contour.get_vertex(to), start.get_angle());
    };

    std::int32_t first = 0;
    std::int32_t remaining = count;
    std::int32_t rank = 0; // the position i of the sequential rule
    std::int32_t node = first;
    // The edge leaving a kept vertex is the edge arriving at the next one, so it is made (and
    // its chord's angle measured) once.
    Archi_arc_edge before;
    bool have_before = false;
    double before_angle = 0.0;
    bool have_before_angle = false;
    while (rank < remaining && remaining >= 2)
    {
        if (!have_before)
        {
            before = edge_from(prev[node], node);
            have_before_angle = false;
        }
        const Archi_arc_edge after = edge_from(node, next[node]);
        double after_angle = 0.0;
        bool have_after_angle = false;
        bool parallel = false;
        if (before.is_straight() && after.is_straight())
        {
            if (!have_before_angle)
            {
                before_angle = chord_angle(before);
                have_before_angle = true;
            }
            after_angle = chord_angle(after);
            have_after_angle = true;
            parallel = parallel_angles(before_angle, after_angle);
        }
        if (parallel)
        {
            const std::int32_t before_node = prev[node];
            const std::int32_t after_node = next[node];
            next[before_node] = after_node;
            prev[after_node] = before_node;
            --remaining;
            if (node == first)
            {
                first = after_node;
            }
            node = after_node; // the next vertex moves into position i and is tested next
            have_before = false;
            continue;
        }
        ++rank;
        node = next[node];
        before = after;
        have_before = true;
        before_angle = after_angle;
        have_before_angle = have_after_angle;
    }
    if (remaining == count)
    {
        return;
    }

    std::vector<Archi_path_point*> kept;
    kept.reserve(static_cast<std::size_t>(remaining));
    for (std::int32_t k = 0, at = first; k < remaining; ++k, at = next[at])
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
