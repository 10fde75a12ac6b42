// The local frame the operations compute in.

#include "platform/geometry/polygon2d_detail.h"

#include <cmath>

namespace Geometry::detail
{
namespace
{

// The largest extent the frame lets Boost.Geometry see: its integer grid then has steps of
// about 0.1 units and the products of grid coordinates stay far inside 64 bits.
constexpr double frame_extent = 1048576.0; // 2^20

// The origin on one axis for coordinates in [lo, hi]. Moving x to x - origin loses nothing
// when the origin is a multiple of the last bit of every coordinate in the range and the
// coordinates lie further from 0 than the range is wide; otherwise the range reaches near 0,
// the coordinates are no larger than about twice its width, and no move is needed.
double axis_origin(double lo, double hi)
{
    const double width = hi - lo;
    if (!(lo > width || hi < -width))
        return 0.0;
    const double largest = std::max(std::fabs(lo), std::fabs(hi));
    int exponent = 0;
    std::frexp(largest, &exponent);
    // The last bit of the largest coordinate, which no coordinate of the range has finer.
    const double bit = std::ldexp(1.0, exponent - 53);
    return std::round((lo / 2 + hi / 2) / bit) * bit;
}

} // namespace

Frame frame_for(const Box2DData& box)
{
    Frame frame;
    frame.ox = axis_origin(box.xMin, box.xMax);
    frame.oy = axis_origin(box.yMin, box.yMax);
    // Halves, so that the widest finite box has a finite extent.
    const double half_extent = std::max(box.xMax / 2 - box.xMin / 2, box.yMax / 2 - box.yMin / 2);
    if (half_extent > frame_extent / 2)
    {
        // half_extent / (frame_extent / 2) = m * 2^exponent with m in [0.5, 1).
        int exponent = 0;
        std::frexp(half_extent / (frame_extent / 2), &exponent);
        frame.scale = std::ldexp(1.0, -exponent);
    }
    return frame;
}

void contours_to_frame(std::vector<Contour>& contours, const Frame& frame)
{
    for (Contour& contour : contours)
    {
        for (Coord2D& p : contour.points)
        {
            const Point q = frame.local(p.x, p.y);
            p = Coord2D{q.x(), q.y()};
        }
    }
}

} // namespace Geometry::detail
