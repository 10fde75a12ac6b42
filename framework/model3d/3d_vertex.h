#pragma once

// A vertex of a body of the host's 3D model: the host's vertex index, its position in metres
// and the edges that meet at it. The body owns its vertices and edges; the edge list only
// points into the body, in the order the edges were attached, and may hold an edge twice.

#include "framework/geometry/point.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Archi_frame
{

class Archi_3d_edge;
class Archi_matrix;

// Asks a copy constructor of a 3D model class for the fields alone, without the pointers into
// the body (the body rebuilds those when it copies itself).
struct Without_links
{
};
inline constexpr Without_links without_links{};

class Archi_3d_vertex
{
  public:
    Archi_3d_vertex() = default;
    Archi_3d_vertex(std::uint32_t index, const Archi_point& point) : index(index), point(point) {}
    // Index, point and the same edge pointers.
    Archi_3d_vertex(const Archi_3d_vertex& other) = default;
    // Index and point only.
    Archi_3d_vertex(const Archi_3d_vertex& other, Without_links)
        : index(other.index), point(other.point)
    {
    }
    Archi_3d_vertex& operator=(const Archi_3d_vertex& other) = default;
    virtual ~Archi_3d_vertex() = default;

    std::uint32_t get_index() const { return index; }
    Archi_point get_point() const { return point; }

    void add_edge(Archi_3d_edge* edge) { edges.push_back(edge); }
    // Room for the edge list's entries.
    void reserve_edges(std::size_t count) { edges.reserve(count); }
    // Removes the first entry equal to the pointer; nothing when there is none.
    void remove_edge(const Archi_3d_edge* edge);
    std::uint32_t edge_count() const { return static_cast<std::uint32_t>(edges.size()); }
    const std::vector<Archi_3d_edge*>& get_edges() const { return edges; }
    // Every edge pointer replaced by its image, for a body cloning itself.
    template <class Map> void relink(const Map& edge_image)
    {
        for (Archi_3d_edge*& edge : edges)
            edge = edge_image(edge);
    }

    // The point equal at 6 decimals, and the point's zero test.
    bool operator==(const Archi_point& other) const { return point == other; }
    bool is_zero() const { return point.is_zero(); }

    Archi_3d_vertex& operator+=(const Archi_point& offset);
    Archi_3d_vertex& operator-=(const Archi_point& offset);
    // p = M p.
    Archi_3d_vertex& operator*=(const Archi_matrix& matrix);

    // One report line at the level: "3d vertex : " with the index in 3 characters and the
    // position.
    void dump(std::uint32_t level) const;

  private:
    std::uint32_t index = 0;
    Archi_point point;
    std::vector<Archi_3d_edge*> edges;
};

} // namespace Archi_frame
