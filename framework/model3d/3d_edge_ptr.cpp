// The edge handle: the ends of its edge in the polygon's direction.

#include "framework/model3d/3d_edge.h"

#include "framework/base/exception.h"
#include "framework/model3d/3d_vertex.h"

namespace Archi_frame
{

Archi_3d_vertex* Archi_3d_edge_ptr::get_origin_vertex() const
{
    if (edge == nullptr || edge->get_vertices().empty())
        throw Archi_except_badindex("Archi_3d_edge_ptr::get_origin_vertex");
    const auto& vertices = edge->get_vertices();
    return reversed != 0 ? vertices.back() : vertices.front();
}

Archi_3d_vertex* Archi_3d_edge_ptr::get_end_vertex() const
{
    if (edge == nullptr || edge->get_vertices().empty())
        throw Archi_except_badindex("Archi_3d_edge_ptr::get_end_vertex");
    const auto& vertices = edge->get_vertices();
    return reversed != 0 ? vertices.front() : vertices.back();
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
