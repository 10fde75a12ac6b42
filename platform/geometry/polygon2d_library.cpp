// The library's own state: the last tolerance it was handed. Nothing else outlives a call.

#include "platform/geometry/polygon2d_detail.h"

namespace Geometry
{
namespace
{

struct Library_state
{
    double last_tolerance = 0.0;
};

Library_state& state()
{
    static Library_state library;
    return library;
}

} // namespace

void Init()
{
    state() = Library_state{};
}

void Free()
{
    // Nothing stays allocated between calls; forgetting the state is all there is to release,
    // and doing it twice is harmless.
    state() = Library_state{};
}

double LastIntersectTolerance()
{
    return state().last_tolerance;
}

namespace detail
{

void set_last_tolerance(double tolerance)
{
    state().last_tolerance = tolerance;
}

} // namespace detail

} // namespace Geometry
