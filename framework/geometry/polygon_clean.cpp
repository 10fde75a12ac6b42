// Clean-up of the outer contour: short edges and collinear vertices.

#include <cmath>

#include "framework/geometry/polygon.h"

namespace Archi_frame
{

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

void Archi_polygon::remove_collinear_vertices()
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
