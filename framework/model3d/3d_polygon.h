#pragma once

// A face of a body of the host's 3D model: its loop of edge handles (the contours one after
// another, in the host's order), the face normal and the host's identifiers. The body owns the
// polygon and the edges its handles point to.
//
// Three conversions lead to plan geometry: join merges two faces across their first shared
// edge; to_plan_polygon turns a face lying in z = 0 into a plan polygon with holes; flatten
// unrolls a face into the plane of its plan length and height.

#include "framework/model3d/3d_edge.h"

#include "framework/geometry/point.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Archi_frame
{

class Archi_polygon;

class Archi_3d_polygon
{
  public:
    Archi_3d_polygon() = default;
    Archi_3d_polygon(std::uint32_t index, std::uint32_t carried_16, std::uint16_t material,
                     const Archi_point& normal, std::uint16_t material_carried)
        : index(index), carried_16(carried_16), material(material),
          material_carried(material_carried), normal(normal)
    {
    }
    // All fields and the handles.
    Archi_3d_polygon(const Archi_3d_polygon& other) = default;
    // The fields without the handles.
    Archi_3d_polygon(const Archi_3d_polygon& other, Without_links);
    Archi_3d_polygon& operator=(const Archi_3d_polygon& other) = default;
    virtual ~Archi_3d_polygon() = default;

    std::uint32_t get_index() const { return index; }
    std::uint32_t get_carried_16() const { return carried_16; }
    std::uint16_t get_material() const { return material; }
    std::uint16_t get_material_carried() const { return material_carried; }
    Archi_point get_normal() const { return normal; }
    const std::vector<Archi_3d_edge_ptr>& get_edges() const { return handles; }

    void add_edge(Archi_3d_edge* edge, bool reversed) { handles.emplace_back(edge, reversed); }
    void add_handle(const Archi_3d_edge_ptr& handle) { handles.push_back(handle); }
    // Room for the handles.
    void reserve_handles(std::size_t count) { handles.reserve(count); }
    // Removes the first handle to the edge; nothing when none refers to it.
    void remove_edge(const Archi_3d_edge* edge);
    bool contains_edge(const Archi_3d_edge* edge) const;
    // Every handle's edge replaced by its image, the direction kept, for a body cloning itself.
    template <class Map> void relink(const Map& edge_image)
    {
        for (Archi_3d_edge_ptr& handle : handles)
            handle = Archi_3d_edge_ptr(edge_image(handle.get_edge()), handle.is_reversed());
    }
    // Some edge of this polygon is one of the other's.
    bool shares_edge(const Archi_3d_polygon& other) const;

    // The output takes this polygon's fields and, when the two share an edge, the loop
    // P before i, Q after j, Q before j, P after i around the first shared pair (i, j), the
    // shared handles left out and every flag kept. False without a shared edge (no handles).
    bool join(const Archi_3d_polygon& other, Archi_3d_polygon& out) const;
    // The handles' origins (z set to 0) as the outer contour, further contours as holes. A
    // contour closes when a handle's end (its own z kept) meets the contour's start at 6
    // decimals, so contours close only on a face lying in z = 0.
    bool to_plan_polygon(Archi_polygon& out) const;
    // Unrolls the face from the handle whose origin lies nearest to the origin point: x the
    // plan length run (counting back where the face turns back), y the height gained. Appends
    // to the output without emptying it; true when its outer contour has a vertex.
    bool flatten(Archi_polygon& out, const Archi_point& origin) const;

    // A report line "3d polygon : " with the index, then the edge of each handle one level
    // deeper.
    void dump(std::uint32_t level) const;

  private:
    std::uint32_t index = 0;
    std::uint32_t carried_16 = 0;
    std::uint16_t material = 0;
    std::uint16_t material_carried = 0;
    Archi_point normal;
    std::vector<Archi_3d_edge_ptr> handles;
};

} // namespace Archi_frame
