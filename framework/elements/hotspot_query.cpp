// The hotspot queries: one walk over the object's hotspots, kept by an ordering of candidates.

#include "framework/elements/hotspot_query.h"

#include "framework/elements/object.h"
#include "framework/geometry/rounding.h"

#include <cmath>

namespace Archi_frame
{

namespace
{

// A candidate's keys; `better` says whether a is strictly better than b.
struct Keys
{
    // Compared first; the secondary key counts only when two primaries are exactly equal.
    double primary = 0.0;
    double secondary = 0.0;
};

// Reads hotspots 1, 2, ... (up to the limit unless 0) and keeps the first best by `keys` and
// the strict order of smaller keys.
template <class Make_keys>
bool best_hotspot(const Archi_object& object, std::uint32_t limit, Archi_dimension_point& result,
                  Make_keys make_keys)
{
    bool found = false;
    Archi_dimension_point best;
    Keys best_keys;
    Archi_dimension_point point;
    for (std::uint32_t n = 1; limit == 0 || n <= limit; ++n)
    {
        // The first number that cannot be read ends the walk, which is how a limit of 0 stops
        // after the last hotspot. Numbers beyond a gap are not tried.
        if (!object.get_hotspot(n, point))
            break;
        const Keys keys = make_keys(point.x(), point.y());
        // Strict comparisons keep the earlier hotspot when both keys tie, so the result depends on
        // the hotspots' order.
        if (!found || keys.primary < best_keys.primary ||
            (keys.primary == best_keys.primary && keys.secondary < best_keys.secondary))
        {
            best = point;
            best_keys = keys;
            found = true;
        }
        // Without this, the increment would wrap to 0 and the walk would never end when the limit
        // is 0 or UINT32_MAX.
        if (n == UINT32_MAX)
            break;
    }
    // The caller's result changes only when a hotspot was found.
    if (found)
        result = best;
    return found;
}

// Each key is made "smaller is better": a largest coordinate is its negation.
bool extreme(const Archi_object& object, std::uint32_t limit, Archi_dimension_point& result,
             bool x_first, bool primary_min, bool secondary_min)
{
    return best_hotspot(object, limit, result,
                        [&](double x, double y)
                        {
                            const double p = x_first ? x : y;
                            const double s = x_first ? y : x;
                            // For the largest x, then the smallest y, the points (2, 5), (7, 3)
                            // and (7, 1) get the keys (-2, 5), (-7, 3) and (-7, 1), so the third
                            // wins.
                            return Keys{primary_min ? p : -p, secondary_min ? s : -s};
                        });
}

double rounded_distance(double a, double b)
{
    // Rounding lets nearly equal distances tie, so that the other axis can decide: 1.000001 and
    // 1.000004 both become 1. Unrounded, tiny differences in the coordinates would settle nearly
    // every choice on the first axis alone.
    return round_to_places(std::fabs(a - b), 5);
}

} // namespace

bool hotspot_min_x_min_y(const Archi_object& object, Archi_dimension_point& result,
                         std::uint32_t limit)
{
    // The three flags are x first, smallest primary and smallest secondary; the eight corner
    // queries differ in nothing else.
    return extreme(object, limit, result, true, true, true);
}

bool hotspot_min_x_max_y(const Archi_object& object, Archi_dimension_point& result,
                         std::uint32_t limit)
{
    return extreme(object, limit, result, true, true, false);
}

bool hotspot_max_x_min_y(const Archi_object& object, Archi_dimension_point& result,
                         std::uint32_t limit)
{
    return extreme(object, limit, result, true, false, true);
}

bool hotspot_max_x_max_y(const Archi_object& object, Archi_dimension_point& result,
                         std::uint32_t limit)
{
    return extreme(object, limit, result, true, false, false);
}

bool hotspot_max_y_min_x(const Archi_object& object, Archi_dimension_point& result,
                         std::uint32_t limit)
{
    // With y first, the last flag is about x: the highest hotspot, and the leftmost among equally
    // high ones.
    return extreme(object, limit, result, false, false, true);
}

bool hotspot_max_y_max_x(const Archi_object& object, Archi_dimension_point& result,
                         std::uint32_t limit)
{
    return extreme(object, limit, result, false, false, false);
}

bool hotspot_min_y_min_x(const Archi_object& object, Archi_dimension_point& result,
                         std::uint32_t limit)
{
    return extreme(object, limit, result, false, true, true);
}

bool hotspot_min_y_max_x(const Archi_object& object, Archi_dimension_point& result,
                         std::uint32_t limit)
{
    return extreme(object, limit, result, false, true, false);
}

bool hotspot_nearest(const Archi_object& object, const Archi_point& point,
                     Archi_dimension_point& result, std::uint32_t limit)
{
    // Height is dropped on both sides, so nearest means nearest in plan.
    const Archi_point target(point.get_x(), point.get_y(), 0.0);
    return best_hotspot(object, limit, result,
                        [&](double x, double y) {
                            // The constant second key leaves ties to the walk's order: of two
                            // equally distant hotspots the lower number wins.
                            return Keys{Archi_point(x, y, 0.0).distance_2d(target), 0.0};
                        });
}

bool hotspot_nearest_x_first(const Archi_object& object, const Archi_point& point,
                             Archi_dimension_point& result, std::uint32_t limit)
{
    return best_hotspot(
        object, limit, result,
        [&](double x, double y) {
            // The distance in y matters only among hotspots equally near in x. From (0, 0), a
            // hotspot at (1, 50) beats one at (2, 0), although it is much farther away.
            return Keys{rounded_distance(x, point.get_x()), rounded_distance(y, point.get_y())};
        });
}

bool hotspot_nearest_y_first(const Archi_object& object, const Archi_point& point,
                             Archi_dimension_point& result, std::uint32_t limit)
{
    return best_hotspot(
        object, limit, result,
        [&](double x, double y) {
            return Keys{rounded_distance(y, point.get_y()), rounded_distance(x, point.get_x())};
        });
}

Archi_box hotspot_box(const Archi_object& object, std::uint32_t limit)
{
    Archi_box box;
    bool any = false;
    Archi_dimension_point point;
    // Unlike in best_hotspot, a limit of 0 reads no hotspots here.
    for (std::uint32_t n = 1; n <= limit; ++n)
    {
        if (!object.get_hotspot(n, point))
            break;
        const Archi_point at(point.x(), point.y(), 0.0);
        if (!any)
            box = Archi_box(at, at);
        else
            box.extend(at);
        // The first point replaces the box instead of extending it, so the values of a default box
        // do not mix into the result.
        any = true;
        if (n == UINT32_MAX)
            break;
    }
    // With no hotspot read, this is still the default box, and hotspot_centre computes from it
    // without noticing.
    return box;
}

Archi_point hotspot_centre(const Archi_object& object, std::uint32_t limit)
{
    const Archi_box box = hotspot_box(object, limit);
    const double min_x = box.get_min(0);
    const double min_y = box.get_min(1);
    // The middle of the box, not the average of the hotspots: (2, 1), (8, 5) and (2, 5) give (5,
    // 3), the same as the first two alone.
    return Archi_point(min_x + (box.get_max(0) - min_x) / 2, min_y + (box.get_max(1) - min_y) / 2,
                       0.0);
}

} // namespace Archi_frame
