// Area, perimeter and bounds of polygons.

#include <cmath>

#include "framework/geometry/contour_area.h"
#include "framework/geometry/polygon.h"

namespace Archi_frame
{

// The absolute value makes the direction of travel irrelevant. With -1 the holes come off the
// outer area: a 10 by 10 square with a 2 by 2 hole gives 100 - 4 = 96.
double Archi_polygon::area(std::int32_t contour_number) const
{
    double result = std::fabs(signed_contour_area(contour));
    if (contour_number == -1)
    {
        for (const auto& h : holes)
        {
            // Asking for contour 0 keeps a hole's own holes out of the sum.
            result -= h->area(0);
        }
    }
    return result;
}

// Number 0 is the outer contour and 1 to hole_count() are the holes; -1 adds them together, so the
// same square gives 40 + 8 = 48. A number outside these measures 0.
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
    // Without an outer edge the holes are not looked at either.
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
