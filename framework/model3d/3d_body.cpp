// The 3D body: its deep copy, its moves and its clean-up passes.

#include "framework/model3d/3d_body.h"

#include "framework/geometry/matrix.h"
#include "framework/model3d/3d_dump.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace Archi_frame
{

namespace
{

// Removes the marked objects in one sweep, keeping the order of the others.
template <class T, class Marked>
void erase_marked(std::vector<T*>& list, Marked marked)
{
    // The lists hold bare pointers, so erasing an entry does not delete the object. The marking
    // test must not depend on an item's position, because remove_if shifts the kept pointers while
    // it runs.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&marked](const T* item) { return marked(*item); }),
               list.end());
}

} // namespace

Archi_3d_body::Archi_3d_body(const Archi_3d_body& other)
{
    copy_from(other);
}

Archi_3d_body& Archi_3d_body::operator=(const Archi_3d_body& other)
{
    // copy_from starts by clearing this body, so a self-assignment would destroy its own source.
    if (this != &other)
        copy_from(other);
    return *this;
}

Archi_3d_body::~Archi_3d_body()
{
    clear();
}

void Archi_3d_body::clear()
{
    // The lists point into the stores, so they are emptied first and never hold the address of a
    // destroyed object.
    polygons.clear();
    edges.clear();
    vertices.clear();
    polygon_store.clear();
    edge_store.clear();
    vertex_store.clear();
}

Archi_3d_edge* Archi_3d_body::add_edge(Index_maps& maps, const Archi_3d_edge& fields)
{
    // Only the edge's own data is copied. Its links point at polygons and vertices of the other
    // body, and the caller builds new ones here.
    Archi_3d_edge* edge = edge_store.make(fields, without_links);
    edges.push_back(edge);
    maps.edges.add(edge->get_index(), edge);
    return edge;
}

void Archi_3d_body::attach_vertex(Index_maps& maps, Archi_3d_edge& edge, std::uint32_t vertex_index,
                                  const Archi_point& point, std::size_t edge_room)
{
    // Vertices are shared by index: the first edge to name an index creates the vertex with its
    // point, and for later edges the point passed in is ignored.
    Archi_3d_vertex* vertex = maps.vertices.find(vertex_index);
    if (vertex == nullptr)
    {
        vertex = vertex_store.make(vertex_index, point);
        vertices.push_back(vertex);
        vertex->reserve_edges(edge_room);
        maps.vertices.add(vertex_index, vertex);
    }
    // The link is made on both sides, because the clean-up passes find edges from vertices and
    // vertices from edges.
    vertex->add_edge(&edge);
    edge.add_vertex(vertex);
}

void Archi_3d_body::copy_from(const Archi_3d_body& other)
{
    clear();
    index = other.index;
    carried_120 = other.carried_120;
    carried_124 = other.carried_124;
    carried_126 = other.carried_126;
    block = other.block;
    min = other.min;
    max = other.max;
    // Copying whole blocks keeps the source's storage order, so it is used only when that order is
    // already the one a rebuild gives; otherwise the objects are made anew in that order.
    if (other.in_rebuild_order)
        clone_from(other);
    else
        rebuild_from(other);
    // Either way the copy's objects lie in the order of a rebuild.
    in_rebuild_order = true;
}

void Archi_3d_body::clone_from(const Archi_3d_body& other)
{
    // All three stores are copied before any relinking, since edges refer to polygons and
    // vertices, and both of those refer back to edges. Until relinked, the copies still point into
    // the other body.
    edge_store.copy_blocks(other.edge_store);
    vertex_store.copy_blocks(other.vertex_store);
    polygon_store.copy_blocks(other.polygon_store);
    // An image turns the address of an object in the other body into the address of its
    // counterpart here.
    Store<Archi_3d_edge>::Image edge_image(other.edge_store, edge_store);
    Store<Archi_3d_vertex>::Image vertex_image(other.vertex_store, vertex_store);
    Store<Archi_3d_polygon>::Image polygon_image(other.polygon_store, polygon_store);
    const auto to_edge = [&edge_image](const Archi_3d_edge* edge) { return edge_image(edge); };
    const auto to_vertex = [&vertex_image](const Archi_3d_vertex* vertex)
    { return vertex_image(vertex); };
    const auto to_polygon = [&polygon_image](const Archi_3d_polygon* polygon)
    { return polygon_image(polygon); };

    polygons.reserve(other.polygons.size());
    for (const Archi_3d_polygon* source : other.polygons)
    {
        Archi_3d_polygon* polygon = to_polygon(source);
        polygon->relink(to_edge);
        polygons.push_back(polygon);
    }
    edges.reserve(other.edges.size());
    for (const Archi_3d_edge* source : other.edges)
    {
        Archi_3d_edge* edge = to_edge(source);
        edge->relink(to_polygon, to_vertex);
        edges.push_back(edge);
    }
    vertices.reserve(other.vertices.size());
    for (const Archi_3d_vertex* source : other.vertices)
    {
        Archi_3d_vertex* vertex = to_vertex(source);
        vertex->relink(to_edge);
        vertices.push_back(vertex);
    }
}

void Archi_3d_body::rebuild_from(const Archi_3d_body& other)
{
    // The walk goes from polygons to edges to vertices, so an edge no polygon uses, or a vertex
    // reached by no such edge, is not copied. Edges are stored as first met: polygons with edges
    // 5, 2 and then 2, 9 give the order 5, 2, 9.
    Index_maps maps(other.edges.size(), other.vertices.size());
    polygons.reserve(other.polygons.size());
    edges.reserve(other.edges.size());
    vertices.reserve(other.vertices.size());
    for (const auto& source : other.polygons)
    {
        Archi_3d_polygon& polygon = *polygon_store.make(*source, without_links);
        polygons.push_back(&polygon);
        polygon.reserve_handles(source->get_edges().size());
        for (const Archi_3d_edge_ptr& handle : source->get_edges())
        {
            const Archi_3d_edge* source_edge = handle.get_edge();
            // A handle without an edge is left out, so the copy can have fewer handles than its
            // source.
            if (source_edge == nullptr)
                continue;
            Archi_3d_edge* edge = maps.edges.find(source_edge->get_index());
            if (edge == nullptr)
            {
                edge = add_edge(maps, *source_edge);
                edge->reserve_links(source_edge->get_polygons().size(),
                                    source_edge->get_vertices().size());
                // Vertices are attached only when the edge is first met; doing it for each polygon
                // would link them again.
                for (const Archi_3d_vertex* vertex : source_edge->get_vertices())
                    attach_vertex(maps, *edge, vertex->get_index(), vertex->get_point(),
                                  vertex->edge_count());
            }
            edge->add_polygon(&polygon);
            // Direction belongs to the handle, not the edge, so two polygons can run along one
            // shared edge in opposite directions.
            polygon.add_edge(edge, handle.is_reversed());
        }
    }
}

Archi_3d_body& Archi_3d_body::operator+=(const Archi_point& offset)
{
    // Moving the vertices moves the whole body, since edges and polygons reach their points
    // through them. Walking the vertex list instead of the edges keeps a shared vertex from moving
    // once per edge.
    for (auto& vertex : vertices)
        *vertex += offset;
    return *this;
}

Archi_3d_body& Archi_3d_body::operator-=(const Archi_point& offset)
{
    for (auto& vertex : vertices)
        *vertex -= offset;
    return *this;
}

Archi_3d_body& Archi_3d_body::operator*=(const Archi_matrix& matrix)
{
    for (auto& vertex : vertices)
        *vertex *= matrix;
    return *this;
}

bool Archi_3d_body::drop_short_edges()
{
    std::unordered_set<const Archi_3d_edge*> gone;
    for (const auto& edge : edges)
    {
        // An edge of exactly 1e-8 goes, while one whose length is not a number fails the
        // comparison and stays.
        if (!(edge->get_length() <= 1e-8))
            continue;
        for (Archi_3d_vertex* vertex : edge->get_vertices())
            vertex->remove_edge(edge);
        for (Archi_3d_polygon* polygon : edge->get_polygons())
            polygon->remove_edge(edge);
        gone.insert(edge);
    }
    if (gone.empty())
        return false;
    // Losing an edge can leave a polygon with two handles or a vertex with none, which is what the
    // later passes look for.
    erase_marked(edges, [&gone](const Archi_3d_edge& edge) { return gone.count(&edge) != 0; });
    return true;
}

bool Archi_3d_body::drop_two_edge_polygons()
{
    // The neighbour a two-handle polygon P passes its other edge to is the first polygon in
    // body order with a handle to P's first or second edge; it stands in that edge's polygon
    // list, so only those lists are looked at. The edges' lists follow the handles: an edge
    // whose handle a neighbour gains lists the neighbour, one whose handle it drops no longer
    // does, so no handle is left pointing at an edge the lone-edge pass destroys.
    std::unordered_map<const Archi_3d_polygon*, std::size_t> position;
    for (std::size_t i = 0; i < polygons.size(); ++i)
        position.emplace(polygons[i], i);
    // Polygons are only marked during the walk, so the indices in `position` stay valid until the
    // sweep at the end.
    std::vector<bool> removed(polygons.size(), false);
    bool any = false;

    for (std::size_t i = 0; i < polygons.size(); ++i)
    {
        Archi_3d_polygon* polygon = polygons[i];
        if (polygon->get_edges().size() != 2)
            continue;
        const Archi_3d_edge_ptr h0 = polygon->get_edges()[0];
        const Archi_3d_edge_ptr h1 = polygon->get_edges()[1];
        Archi_3d_edge* e0 = h0.get_edge();
        Archi_3d_edge* e1 = h1.get_edge();

        Archi_3d_polygon* neighbour = nullptr;
        std::size_t neighbour_at = polygons.size();
        for (Archi_3d_edge* edge : {e0, e1})
        {
            if (edge == nullptr)
                continue;
            for (Archi_3d_polygon* other : edge->get_polygons())
            {
                if (other == polygon)
                    continue;
                const auto at = position.find(other);
                // Passes over polygons already removed and those no earlier than the best so far,
                // which leaves the first in body order whichever edge led to it.
                if (at == position.end() || removed[at->second] || at->second >= neighbour_at)
                    continue;
                if (other->contains_edge(e0) || other->contains_edge(e1))
                {
                    neighbour = other;
                    neighbour_at = at->second;
                }
            }
        }
        if (neighbour != nullptr)
        {
            // Say P has edges a and d, and its neighbour a, b and c. The neighbour drops a and
            // takes over d, ending with b, c and d, and a is left without polygons if no other
            // polygon uses it.
            const bool across_first = neighbour->contains_edge(e0);
            Archi_3d_edge* dropped = across_first ? e0 : e1;
            const Archi_3d_edge_ptr& taken = across_first ? h1 : h0;
            neighbour->remove_edge(dropped);
            dropped->remove_polygon(neighbour);
            neighbour->add_handle(taken);
            taken.get_edge()->add_polygon(neighbour);
        }
        // Done even when no neighbour was found, so that neither edge still lists the removed
        // polygon and the lone-edge pass can recognise them.
        if (e0 != nullptr)
            e0->remove_polygon(polygon);
        if (e1 != nullptr)
            e1->remove_polygon(polygon);
        removed[i] = true;
        any = true;
    }
    if (!any)
        return false;
    std::unordered_set<const Archi_3d_polygon*> gone;
    for (std::size_t i = 0; i < polygons.size(); ++i)
        if (removed[i])
            gone.insert(polygons[i]);
    erase_marked(polygons,
                 [&gone](const Archi_3d_polygon& polygon) { return gone.count(&polygon) != 0; });
    return true;
}

bool Archi_3d_body::drop_lone_edges()
{
    bool any = false;
    for (const auto& edge : edges)
    {
        if (!edge->get_polygons().empty())
            continue;
        // Walks a copy of the vertex list, so the loop does not depend on the edge's own list
        // while links are being cut.
        for (Archi_3d_vertex* vertex : std::vector<Archi_3d_vertex*>(edge->get_vertices()))
            vertex->remove_edge(edge);
        any = true;
    }
    // Cutting the vertex links leaves the polygon lists alone, so this test picks the same edges
    // as the loop above.
    if (any)
        erase_marked(edges, [](const Archi_3d_edge& edge) { return edge.get_polygons().empty(); });
    return any;
}

bool Archi_3d_body::drop_lone_vertices()
{
    const std::size_t before = vertices.size();
    // An edge count reaches zero only once the edges have been unlinked, so this pass belongs
    // after those that drop edges.
    erase_marked(vertices, [](const Archi_3d_vertex& vertex) { return vertex.edge_count() == 0; });
    return vertices.size() != before;
}

void Archi_3d_body::dump(std::uint32_t level) const
{
    write_report_line("3d body : " + std::to_string(index), level);
    for (const auto& polygon : polygons)
        polygon->dump(level + 1);
}

} // namespace Archi_frame
