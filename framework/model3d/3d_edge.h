#pragma once

// An edge of a body of the host's 3D model and the handle through which a polygon runs along
// it. The edge knows its two vertices (entry 0 first, entry 1 second) and the polygons it
// bounds, all owned by the body.
//
// The edge also holds the arithmetic with which a body is cut by a vertical plane. It works in
// the plane frame, where the plane is y = 0 (the 3D description moves the bodies there); the
// "in_plane" variants take any vertical plane and move copies of the two vertices into its
// frame themselves. The contact tolerance is 1e-5.
//
// Classes of an edge against the plane y = 0, tested in this order with A vertex 0 and B
// vertex 1: 1 both |y| <= 1e-5 (in the plane); 2 |A.y| < 1e-5 (touches at A); 3 |B.y| < 1e-5
// (touches at B); 0 A.y and B.y of one sign (no contact); 4 otherwise (crosses). An end at
// exactly 1e-5 while the other is off the plane thus falls through to the sign test.
//
// An edge the host left with fewer than two vertices (a refused vertex record) has class 0, no
// crossing, no side, length 0 and no run for the slope; nothing reads a vertex it lacks.

#include "framework/geometry/point.h"
#include "framework/model3d/3d_vertex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Archi_frame
{

class Archi_3d_polygon;
class Archi_plane;

class Archi_3d_edge
{
  public:
    Archi_3d_edge() = default;
    Archi_3d_edge(std::uint32_t index, std::uint32_t carried_16, std::uint16_t carried_22)
        : index(index), carried_16(carried_16), carried_22(carried_22)
    {
    }
    // All fields and the same list pointers.
    Archi_3d_edge(const Archi_3d_edge& other) = default;
    // The fields without the lists.
    Archi_3d_edge(const Archi_3d_edge& other, Without_links);
    Archi_3d_edge& operator=(const Archi_3d_edge& other) = default;
    virtual ~Archi_3d_edge() = default;

    std::uint32_t get_index() const { return index; }
    std::uint32_t get_carried_16() const { return carried_16; }
    std::uint16_t get_carried_22() const { return carried_22; }

    // Append; remove the first equal pointer (nothing when absent).
    void add_polygon(Archi_3d_polygon* polygon) { polygons.push_back(polygon); }
    void remove_polygon(const Archi_3d_polygon* polygon);
    void add_vertex(Archi_3d_vertex* vertex) { vertices.push_back(vertex); }
    // Room for the lists' entries, so that a body built or copied in one go links without
    // growing them piece by piece.
    void reserve_links(std::size_t polygon_count, std::size_t vertex_count)
    {
        polygons.reserve(polygon_count);
        vertices.reserve(vertex_count);
    }
    void remove_vertex(const Archi_3d_vertex* vertex);
    const std::vector<Archi_3d_polygon*>& get_polygons() const { return polygons; }
    const std::vector<Archi_3d_vertex*>& get_vertices() const { return vertices; }
    // Every list pointer replaced by its image, for a body cloning itself.
    template <class Polygon_map, class Vertex_map>
    void relink(const Polygon_map& polygon_image, const Vertex_map& vertex_image)
    {
        for (Archi_3d_polygon*& polygon : polygons)
            polygon = polygon_image(polygon);
        for (Archi_3d_vertex*& vertex : vertices)
            vertex = vertex_image(vertex);
    }
    // Polygons plus vertices.
    std::uint32_t link_count() const
    {
        return static_cast<std::uint32_t>(polygons.size() + vertices.size());
    }

    // The class 0 to 4 against y = 0 (above).
    std::int32_t classify() const;
    // Where the edge meets y = 0: A for class 2, B for class 3, the straight edge's passage for
    // class 4, (0, 0, 0) for classes 0 and 1.
    Archi_point get_crossing() const;
    // For classes 0, 2 and 3 (0, s, 0), s the sign of the y of the end farther from the plane
    // (B on a tie); (0, 0, 0) for the others.
    Archi_point get_side() const;

    // The same for a vertical plane: the vertices' copies moved into its frame; the crossing
    // brought back to the plan, the side turned back.
    std::int32_t classify_in_plane(const Archi_plane& plane) const;
    Archi_point get_crossing_in_plane(const Archi_plane& plane) const;
    Archi_point get_side_in_plane(const Archi_plane& plane) const;

    // Entry 0 or 1 of the vertex lists (the polygon lists) equal, by pointer; entries an edge
    // lacks are not compared.
    bool shares_vertex(const Archi_3d_edge& other) const;
    bool shares_polygon(const Archi_3d_edge& other) const;
    // Whether this edge bridges a and b: false when they share a vertex, else whether this edge
    // shares a vertex with both.
    bool connects(const Archi_3d_edge& a, const Archi_3d_edge& b) const;
    // The 3D distance from vertex 0 to vertex 1.
    double get_length() const;
    // |d_i| / |d_j| of B - A on the axes (0 x, 1 y, else z), negative when A's j is above B's;
    // 1e99 when |d_j| <= 1e-5.
    double slope_ratio(std::uint32_t i, std::uint32_t j) const;

    // A report line "3d edge : " with the index, then the vertices one level deeper.
    void dump(std::uint32_t level) const;

  private:
    bool has_ends() const { return vertices.size() >= 2; }

    std::uint32_t index = 0;
    std::uint32_t carried_16 = 0;
    std::uint16_t carried_22 = 0;
    std::vector<Archi_3d_polygon*> polygons;
    std::vector<Archi_3d_vertex*> vertices;
};

// A polygon's reference to an edge in one of its two directions; when reversed the polygon runs
// from the edge's second vertex to its first.
class Archi_3d_edge_ptr
{
  public:
    Archi_3d_edge_ptr() = default;
    Archi_3d_edge_ptr(Archi_3d_edge* edge, bool reversed) : edge(edge), reversed(reversed ? 1 : 0)
    {
    }
    Archi_3d_edge_ptr(const Archi_3d_edge_ptr& other) = default;
    Archi_3d_edge_ptr& operator=(const Archi_3d_edge_ptr& other) = default;
    virtual ~Archi_3d_edge_ptr() = default;

    Archi_3d_edge* get_edge() const { return edge; }
    bool is_reversed() const { return reversed != 0; }

    // The edge pointers alone; the flag is not compared.
    bool operator==(const Archi_3d_edge_ptr& other) const { return edge == other.edge; }
    bool operator!=(const Archi_3d_edge_ptr& other) const { return edge != other.edge; }

    // The edge's vertex 0 (its last when reversed), and its last (vertex 0 when reversed).
    // Throw Archi_except_badindex when there is no edge or it has no vertex.
    Archi_3d_vertex* get_origin_vertex() const
    {
        if (edge == nullptr || edge->get_vertices().empty())
            refuse("Archi_3d_edge_ptr::get_origin_vertex");
        const auto& vertices = edge->get_vertices();
        return reversed != 0 ? vertices.back() : vertices.front();
    }
    Archi_3d_vertex* get_end_vertex() const
    {
        if (edge == nullptr || edge->get_vertices().empty())
            refuse("Archi_3d_edge_ptr::get_end_vertex");
        const auto& vertices = edge->get_vertices();
        return reversed != 0 ? vertices.front() : vertices.back();
    }
    // Their positions; (0, 0, 0) where the vertex calls throw.
    Archi_point get_origin_point() const;
    Archi_point get_end_point() const;

  private:
    // Throws Archi_except_badindex naming the call.
    [[noreturn]] static void refuse(const char* call);

    Archi_3d_edge* edge = nullptr;
    std::uint8_t reversed = 0;
};

} // namespace Archi_frame
