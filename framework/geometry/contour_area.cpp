#include "framework/geometry/contour_area.h"

#include "framework/geometry/arc_edge.h"

namespace Archi_frame
{

double signed_contour_area(const Archi_path& contour)
{
    // Trapezoids down to the lowest y, plus for every arc the area between it and its chord.
    // The trapezoid sum of a counterclockwise contour is negative, of a clockwise one positive;
    // an arc with a positive angle bulges to the right of its direction of travel, which is
    // outwards on a counterclockwise contour and inwards on a clockwise one. In both cases its
    // bulge moves the sum towards the negative side, so the correction depends on the arc's sign
    // alone and not on the contour's orientation.
    const double y0 = contour.get_bounds().get_first().get_y();
    double sum = 0.0;
    const std::int32_t edges = contour.edge_count();
    for (std::int32_t i = 0; i < edges; ++i)
    {
        const Archi_arc_edge edge = contour.get_edge(i);
        const Archi_point& s = edge.start();
        const Archi_point& e = edge.end();
        sum += (e.get_x() - s.get_x()) * ((s.get_y() + e.get_y()) / 2.0 - y0);
        if (edge.is_arc())
            sum += edge.get_angle() > 0.0 ? -edge.bulge_area() : edge.bulge_area();
    }
    return -sum;
}

} // namespace Archi_frame
