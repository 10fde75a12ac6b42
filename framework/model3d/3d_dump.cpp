// The 3D model's text dump: one indented report line per vertex, edge, polygon, body and
// description.

#include "framework/model3d/3d_dump.h"

#include "framework/base/host_api.h"
#include "framework/model3d/3d_edge.h"
#include "framework/model3d/3d_polygon.h"
#include "framework/model3d/3d_vertex.h"
#include "platform/gsroot/text.h"

#include <cstdio>
#include <vector>

namespace Archi_frame
{

// Walks from a face to its edges and from an edge to its vertices, each step calling the next dump
// one level deeper, so a shared edge is printed again under each face that is dumped.
void write_report_line(const std::string& text, std::uint32_t level)
{
    const std::string line = std::string(std::size_t(level) * 3, ' ') + text;
    // One char more than the line, for its terminating zero.
    std::vector<char> buffer(line.size() + 1, '\0');
    CHCopyC(line.c_str(), buffer.data());
    host_write_report(buffer.data(), 0);
}

void Archi_3d_vertex::dump(std::uint32_t level) const
{
    std::string number = std::to_string(index);
    // Pads a short index to three characters, so that the positions after 7 and 42 start in the
    // same column.
    number.resize(3, ' ');
    char position[128];
    std::snprintf(position, sizeof position, "  (%.14g, %.14g, %.14g)", point.x, point.y, point.z);
    write_report_line("3d vertex : " + number + position, level);
}

void Archi_3d_edge::dump(std::uint32_t level) const
{
    write_report_line("3d edge : " + std::to_string(index), level);
    for (std::size_t i = 0; i < vertices.size() && i < 2; ++i)
        vertices[i]->dump(level + 1);
}

void Archi_3d_polygon::dump(std::uint32_t level) const
{
    write_report_line("3d polygon : " + std::to_string(index), level);
    for (const Archi_3d_edge_ptr& handle : handles)
        if (handle.get_edge() != nullptr)
            handle.get_edge()->dump(level + 1);
}

} // namespace Archi_frame
