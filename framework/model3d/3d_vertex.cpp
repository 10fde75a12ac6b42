// The vertex of a 3D body: its edge list and the moves of its point.

#include "framework/model3d/3d_vertex.h"

#include "framework/geometry/matrix.h"

#include <algorithm>

namespace Archi_frame
{

void Archi_3d_vertex::remove_edge(const Archi_3d_edge* edge)
{
    const auto found = std::find(edges.begin(), edges.end(), edge);
    if (found != edges.end())
        edges.erase(found);
}

Archi_3d_vertex& Archi_3d_vertex::operator+=(const Archi_point& offset)
{
    point += offset;
    return *this;
}

Archi_3d_vertex& Archi_3d_vertex::operator-=(const Archi_point& offset)
{
    point -= offset;
    return *this;
}

Archi_3d_vertex& Archi_3d_vertex::operator*=(const Archi_matrix& matrix)
{
    point *= matrix;
    return *this;
}

} // namespace Archi_frame
