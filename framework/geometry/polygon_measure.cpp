// Area, perimeter and bounds of polygons.

#include <cmath>

#include "framework/geometry/polygon.h"

namespace Archi_frame
{

double Archi_polygon::area(std::int32_t contour_number) const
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
        {
            const double bulge = edge.bulge_area();
            if (edge.get_angle() > 0.0)
            {
                sum -= bulge;
            }
            else
            {
                sum += bulge;
            }
        }
    }
    double result = std::fabs(sum);
    if (contour_number == -1)
    {
        for (const auto& h : holes)
        {
            result -= h->area(0);
        }
    }
    return result;
}

double Archi_polygon::perimeter(std::int32_t contour_number) const
{
    if (contour_number == -1)
    {
        double total = perimeter(0);
        for (std::int32_t k = 1; k <= hole_count(); ++k)
        {
            total += perimeter(k);
        }
        return total;
    }
    const Archi_path* measured = nullptr;
    if (contour_number == 0)
    {
        measured = &contour;
    }
    else if (contour_number >= 1 && contour_number <= hole_count())
    {
        measured = &holes[static_cast<std::size_t>(contour_number - 1)]->contour;
    }
    if (measured == nullptr)
    {
        return 0.0;
    }
    double total = 0.0;
    for (std::int32_t i = measured->edge_count() - 1; i >= 0; --i)
    {
        total += measured->get_edge(i).length();
    }
    return total;
}

Archi_box Archi_polygon::get_bounds() const
{
    if (contour.vertex_count() < 2)
    {
        return Archi_box();
    }
    Archi_box bounds = contour.get_bounds();
    for (const auto& h : holes)
    {
        // A hole without edges has no extent; its zero box would pull the origin in.
        if (h->contour.vertex_count() >= 2)
        {
            bounds += h->get_bounds();
        }
    }
    return bounds;
}

} // namespace Archi_frame
