// The corner of a path at one of its vertices.

#include "framework/base/exception.h"
#include "framework/geometry/corner.h"
#include "framework/geometry/path.h"

namespace Archi_frame
{

Archi_corner Archi_path::get_corner(std::int32_t index) const
{
    const std::int32_t count = vertex_count();
    // An open path has no edge arriving at its first vertex and none leaving its last.
    if (count < 2 || (!closed && (index <= 0 || index >= count - 1)))
    {
        throw Archi_except_badindex("Archi_path::get_corner");
    }
    return Archi_corner(get_edge(index - 1), get_edge(index));
}

} // namespace Archi_frame
