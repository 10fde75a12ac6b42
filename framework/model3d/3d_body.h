#pragma once

// One body of the host's 3D model of an element, rebuilt as a linked topology: the polygons,
// the edges bounding them and the vertices at the edges' ends, each made once and shared by
// pointer. The body owns every object of the three sequences; edges and vertices are unique by
// their host index within it.
//
// build reads the body from the host's component records (slot 184), then cleans it up in four
// passes: edges of at most 1e-8 go, polygons of two handles go (a neighbour across their first
// edge takes their second), edges no polygon bounds go, vertices no edge meets go. A refused
// request ends the build at once with false and keeps what was built, without the clean-up.
//
// Edges and vertices are found by host index through tables indexed by it, which give the same
// match as a search in body order would, since the indices are unique; each clean-up pass
// removes what it drops in one sweep. A copy is deep: it has the topology a rebuild from the
// source's polygons gives, so the two bodies share nothing. Where the source's objects already
// lie in that order (a build no clean-up pass changed, or a copy) the copy takes their blocks
// whole and moves the pointers over; otherwise it rebuilds handle by handle.

#include "framework/geometry/point.h"
#include "framework/model3d/3d_edge.h"
#include "framework/model3d/3d_polygon.h"
#include "framework/model3d/3d_vertex.h"
#include "platform/api/model3d_records.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <unordered_map>
#include <vector>

namespace Archi_frame
{

class Archi_matrix;

class Archi_3d_body
{
  public:
    using Body_record = platform::api::model3d::Component_record;

    Archi_3d_body() = default;
    Archi_3d_body(const Archi_3d_body& other);
    Archi_3d_body(Archi_3d_body&& other) noexcept = default;
    Archi_3d_body& operator=(const Archi_3d_body& other);
    Archi_3d_body& operator=(Archi_3d_body&& other) noexcept = default;
    virtual ~Archi_3d_body();

    // Destroys every edge, vertex and polygon; index, carried values and bounds stay.
    void clear();
    // Rebuilds the body from a filled host body record (type 1).
    bool build(const Body_record& record);

    std::uint32_t get_index() const { return index; }
    std::uint32_t get_carried_120() const { return carried_120; }
    std::uint16_t get_carried_124() const { return carried_124; }
    std::uint16_t get_carried_126() const { return carried_126; }
    const std::array<std::uint8_t, 96>& get_block() const { return block; }
    Archi_point get_min() const { return min; }
    Archi_point get_max() const { return max; }

    const std::vector<Archi_3d_edge*>& get_edges() const { return edges; }
    const std::vector<Archi_3d_vertex*>& get_vertices() const { return vertices; }
    const std::vector<Archi_3d_polygon*>& get_polygons() const { return polygons; }

    // Every vertex moved or transformed (p = M p); bounds and normals stay.
    Archi_3d_body& operator+=(const Archi_point& offset);
    Archi_3d_body& operator-=(const Archi_point& offset);
    Archi_3d_body& operator*=(const Archi_matrix& matrix);

    // A report line "3d body : " with the index, then its polygons one level deeper.
    void dump(std::uint32_t level) const;

  private:
    // Where the body's objects lie: in blocks that never move, in the order they were made, so
    // that building, copying and destroying a body allocate a block per thousand objects and a
    // walk over the sequences reads memory in order. The sequences point into the blocks; an
    // object a clean-up pass drops leaves its sequence and stays in its block until clear.
    template <class T> class Store
    {
      public:
        template <class... Args> T* make(Args&&... args)
        {
            if (blocks.empty() || blocks.back().size() == blocks.back().capacity())
            {
                blocks.emplace_back();
                blocks.back().reserve(block_size);
            }
            blocks.back().emplace_back(std::forward<Args>(args)...);
            return &blocks.back().back();
        }
        void clear() { blocks.clear(); }
        // The objects copied block for block, their pointers still the source's.
        void copy_blocks(const Store& other) { blocks = other.blocks; }

        // Where an object of one store lies in a block-for-block copy of it: its block found
        // by address (the last block found is tried first, since neighbours point near each
        // other), the same offset in the copy's block.
        class Image
        {
          public:
            Image(const Store& from, Store& to)
            {
                starts.reserve(from.blocks.size());
                for (std::size_t b = 0; b < from.blocks.size(); ++b)
                    if (!from.blocks[b].empty())
                        starts.push_back({address(from.blocks[b].data()),
                                          address(from.blocks[b].data() + from.blocks[b].size()),
                                          to.blocks[b].data()});
                std::sort(starts.begin(), starts.end(),
                          [](const Span& a, const Span& b) { return a.begin < b.begin; });
            }
            T* operator()(const T* object)
            {
                const std::uintptr_t at = address(object);
                if (object == nullptr)
                    return nullptr;
                if (last == nullptr || at < last->begin || at >= last->end)
                {
                    const auto after =
                        std::upper_bound(starts.begin(), starts.end(), at,
                                         [](std::uintptr_t a, const Span& s) { return a < s.begin; });
                    if (after == starts.begin() || at >= std::prev(after)->end)
                        return nullptr;
                    last = &*std::prev(after);
                }
                return last->image + (at - last->begin) / sizeof(T);
            }

          private:
            struct Span
            {
                std::uintptr_t begin, end;
                T* image;
            };
            static std::uintptr_t address(const T* object)
            {
                return reinterpret_cast<std::uintptr_t>(object);
            }
            std::vector<Span> starts;
            const Span* last = nullptr;
        };

      private:
        static constexpr std::size_t block_size = 1024;
        std::vector<std::vector<T>> blocks;
    };

    // Host index -> the body's object, read by index: the host numbers a body's edges and
    // vertices from 1 up, so a table as long as the largest index holds them. The host's
    // numbers are not trusted, though: an index far beyond what a body of the expected size
    // uses goes to a hash map instead of growing the table.
    template <class T> class Index_table
    {
      public:
        explicit Index_table(std::size_t expected)
            : limit(std::max<std::size_t>(expected * 4, std::size_t(1) << 16))
        {
            direct.reserve(std::min(limit, expected + 1));
        }
        T* find(std::uint32_t index) const
        {
            if (index < direct.size())
                return direct[index];
            if (index < limit)
                return nullptr;
            const auto found = far.find(index);
            return found != far.end() ? found->second : nullptr;
        }
        void add(std::uint32_t index, T* object)
        {
            if (index >= limit)
            {
                far.emplace(index, object);
                return;
            }
            if (index >= direct.size())
                direct.resize(std::min(limit, std::max<std::size_t>(index + 1, direct.size() * 2)),
                              nullptr);
            direct[index] = object;
        }

      private:
        std::size_t limit;
        std::vector<T*> direct;
        std::unordered_map<std::uint32_t, T*> far;
    };

    // The look-ups of one build or copy.
    struct Index_maps
    {
        Index_maps(std::size_t edge_count, std::size_t vertex_count)
            : edges(edge_count), vertices(vertex_count)
        {
        }
        Index_table<Archi_3d_edge> edges;
        Index_table<Archi_3d_vertex> vertices;
    };

    void copy_from(const Archi_3d_body& other);
    // The copy of a body whose objects a rebuild from its polygons would make in the order
    // they lie in: its blocks copied and every pointer moved to the copy's object.
    void clone_from(const Archi_3d_body& other);
    // The copy rebuilt from the other's polygons, handle by handle.
    void rebuild_from(const Archi_3d_body& other);
    // A new edge appended to the body and to the map.
    Archi_3d_edge* add_edge(Index_maps& maps, const Archi_3d_edge& fields);
    // Links the edge and the body's vertex of the host index, made at the point (with room for
    // the edges expected to meet it) when the body has none yet.
    void attach_vertex(Index_maps& maps, Archi_3d_edge& edge, std::uint32_t vertex_index,
                       const Archi_point& point, std::size_t edge_room);
    bool read_polygon(Index_maps& maps, std::uint32_t number);

    // Each pass answers whether it dropped anything.
    bool drop_short_edges();
    bool drop_two_edge_polygons();
    bool drop_lone_edges();
    bool drop_lone_vertices();

    std::uint32_t index = 0;
    std::uint32_t carried_120 = 0;
    std::uint16_t carried_124 = 0;
    std::uint16_t carried_126 = 0;
    std::array<std::uint8_t, 96> block = {};
    Archi_point min;
    Archi_point max;
    Store<Archi_3d_edge> edge_store;
    Store<Archi_3d_vertex> vertex_store;
    Store<Archi_3d_polygon> polygon_store;
    std::vector<Archi_3d_edge*> edges;
    std::vector<Archi_3d_vertex*> vertices;
    std::vector<Archi_3d_polygon*> polygons;
    // The sequences are in the order of a rebuild from the polygons (edges and vertices as the
    // handles first reach them, the links in the order the rebuild makes them): true for an
    // empty body, a copy, and a build no clean-up pass changed.
    bool in_rebuild_order = true;
};

} // namespace Archi_frame
