// The edge handle: the ends of its edge in the polygon's direction.

#include "framework/model3d/3d_edge.h"

#include "framework/base/exception.h"
#include "framework/model3d/3d_vertex.h"

namespace Archi_frame
{

void Archi_3d_edge_ptr::refuse(const char* call)
{
    throw Archi_except_badindex(call);
}

Archi_point Archi_3d_edge_ptr::get_origin_point() const
{
    if (edge == nullptr || edge->get_vertices().empty())
        return Archi_point();
    return get_origin_vertex()->get_point();
}

Archi_point Archi_3d_edge_ptr::get_end_point() const
{
    if (edge == nullptr || edge->get_vertices().empty())
        return Archi_point();
    return get_end_vertex()->get_point();
}

} // namespace Archi_frame
