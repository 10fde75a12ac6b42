// The envelope engine's terrain model: the top surface read from the 3D model, and the ground
// height at a plan point.

#include "tools/boundary/envelope_builder.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/exception.h"
#include "framework/base/story_list.h"
#include "framework/geometry/rounding.h"
#include "framework/model3d/3d_body.h"
#include "framework/model3d/3d_description.h"
#include "framework/model3d/3d_edge.h"
#include "framework/model3d/3d_polygon.h"
#include "framework/model3d/3d_vertex.h"
#include "tools/boundary/envelope_contour.h"
#include "tools/boundary/envelope_index.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

using Archi_frame::Archi_arc_edge;
using Archi_frame::Archi_mesh;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

namespace
{

// The distance by which the terrain outline is grown into the search outline.
constexpr double search_margin = 0.001;

// A face counts as top when its normal's z, rounded to 3 decimals, is above zero: 0.0004 rounds to
// 0 and is refused like an upright side, 0.0006 passes. Faces without edges are refused too,
// because init_from_mesh takes the first edge handle untested.
bool is_top_face(const Archi_frame::Archi_3d_polygon& polygon)
{
    return Archi_frame::round_to_places(polygon.get_normal().get_z(), 3) > 0.0 &&
           !polygon.get_edges().empty();
}

// One coordinate that is infinite or not a number rejects the whole point; take_surface relies on
// this, since such a value would break the ordering its sort needs.
bool finite_point(const Archi_point& p)
{
    return std::isfinite(p.get_x()) && std::isfinite(p.get_y()) && std::isfinite(p.get_z());
}

// Without a project context or a story list the level is 0.0, so the caller is left with the
// mesh's own level alone.
double story_level(std::int16_t story)
{
    Archi_frame::Archi_project_context* context =
        Archi_frame::Archi_application::instance().get_context();
    Archi_frame::Archi_story_list* stories = context == nullptr ? nullptr : context->get_stories();
    return stories == nullptr ? 0.0 : stories->find_by_index(story).get_level();
}

// A set of host indices, read by index: the host numbers from 1 up, so flags as many as the
// largest index hold them, built and read in linear time. A set whose largest index lies far
// beyond its size (the host's numbers are not trusted) is kept sorted instead.
class Index_set
{
  public:
    // Picks the form from the largest value: 1000 indices reaching 5000 lie under the limit of
    // 1000 * 4 + 65536 = 69536 and become flags, while the same count with one index at 1000000 is
    // sorted and stripped of duplicates.
    explicit Index_set(std::vector<std::uint32_t> values)
    {
        std::uint32_t largest = 0;
        for (const std::uint32_t value : values)
            largest = std::max(largest, value);
        if (std::size_t(largest) <= values.size() * 4 + 65536)
        {
            flags.assign(std::size_t(largest) + 1, 0);
            for (const std::uint32_t value : values)
                flags[value] = 1;
            return;
        }
        sorted = std::move(values);
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    }

    bool contains(std::uint32_t value) const
    {
        // The flag form has at least one entry, even for an empty input, so empty flags mean the
        // sorted form. The size test must come first, as a value asked for may lie beyond the
        // largest one held.
        if (!flags.empty())
            return value < flags.size() && flags[value] != 0;
        return std::binary_search(sorted.begin(), sorted.end(), value);
    }

  private:
    std::vector<std::uint8_t> flags;
    std::vector<std::uint32_t> sorted;
};

} // namespace

// Builds an index over the still empty model, so that the height queries, which use the index
// without testing it, have one before any terrain is read.
envelope_builder::envelope_builder() : search_outline(false, 5)
{
    build_index();
}

// Defaulted here, where envelope_index.h is included, because deleting the index needs its
// complete type.
envelope_builder::~envelope_builder() = default;

// Orders by x, then y, both rounded to 6 decimals; z plays no part. For (1.0000001, 5) and
// (1.0000002, 2) the x values round alike, so y decides and the second point comes first.
bool envelope_builder::point_key_less(const Archi_point& a, const Archi_point& b)
{
    const double ax = Archi_frame::round_to_places(a.get_x(), 6);
    const double bx = Archi_frame::round_to_places(b.get_x(), 6);
    if (ax < bx)
        return true;
    if (ax > bx)
        return false;
    return Archi_frame::round_to_places(a.get_y(), 6) < Archi_frame::round_to_places(b.get_y(), 6);
}

// Reads the top faces straight into the face lists, collecting the indices of their edges and
// vertices, then uses those indices to pick the terrain edges and points out of the bodies, and
// hands both to take_surface.
void envelope_builder::init_from_mesh(Archi_mesh& mesh)
{
    const Archi_frame::Archi_3d_description& description = mesh.get_3d_description();
    // Subtracting this level makes the stored heights relative to the mesh: with the story at 3.0
    // and the mesh at 0.5 above it, a vertex at 4.2 is kept as 0.7.
    const double level = story_level(mesh.get_story()) + mesh.get_level();
    const Archi_point base(0.0, 0.0, level);

    // First pass: the top faces, and which edges and vertices they use.
    face_points.clear();
    // The leading 0 is the first face's start. Each end_face appends the next bound, so n faces
    // give n + 1 entries.
    face_starts.assign(1, 0);
    face_keys.clear();
    // Room for every polygon of triangles: reserved pages that stay unused cost nothing, while
    // growing lists of this size copy and touch their memory again and again.
    std::size_t polygon_count = 0, edge_count = 0, vertex_count = 0;
    for (const Archi_frame::Archi_3d_body& body : description.get_bodies())
    {
        polygon_count += body.get_polygons().size();
        edge_count += body.get_edges().size();
        vertex_count += body.get_vertices().size();
    }
    face_points.reserve(polygon_count * 3);
    face_starts.reserve(polygon_count + 1);
    std::vector<std::uint32_t> edge_indices;
    std::vector<std::uint32_t> vertex_indices;
    edge_indices.reserve(polygon_count * 3);
    vertex_indices.reserve(polygon_count * 4);
    for (const Archi_frame::Archi_3d_body& body : description.get_bodies())
        for (const auto& polygon : body.get_polygons())
        {
            if (!is_top_face(*polygon))
                continue;
            const auto& handles = polygon->get_edges();
            // The walk takes the first handle's origin and then every handle's end. On a closed
            // triangle that offers four points, and add_face_point drops the last because it
            // repeats the first.
            const Archi_frame::Archi_3d_vertex* origin = handles.front().get_origin_vertex();
            add_face_point(origin->get_point() - base);
            vertex_indices.push_back(origin->get_index());
            for (const Archi_frame::Archi_3d_edge_ptr& handle : handles)
            {
                const Archi_frame::Archi_3d_vertex* end = handle.get_end_vertex();
                add_face_point(end->get_point() - base);
                vertex_indices.push_back(end->get_index());
                edge_indices.push_back(handle.get_edge()->get_index());
            }
            end_face();
        }
    const Index_set top_edges(std::move(edge_indices));
    const Index_set top_vertices(std::move(vertex_indices));

    // Second pass: the terrain edges and the vertices, in the bodies' own order.
    std::vector<Archi_arc_edge> edges;
    std::vector<Archi_point> points;
    edges.reserve(edge_count);
    points.reserve(vertex_count);
    for (const Archi_frame::Archi_3d_body& body : description.get_bodies())
    {
        for (const auto& edge : body.get_edges())
        {
            // Edges that no top face uses, such as those found only on the sides or underside,
            // stay out of the terrain edges.
            if (!top_edges.contains(edge->get_index()))
                continue;
            const auto& ends = edge->get_vertices();
            // The first and last vertex are read next, which an empty list does not have, so such
            // an edge ends the reading with an exception.
            if (ends.empty())
                throw Archi_frame::Archi_except_badindex("envelope_builder::init_from_mesh");
            edges.emplace_back(ends.front()->get_point() - base, ends.back()->get_point() - base,
                               0.0);
        }
        for (const auto& vertex : body.get_vertices())
            if (top_vertices.contains(vertex->get_index()))
                points.push_back(vertex->get_point() - base);
    }

    take_surface(mesh, std::move(edges), points);
    // Must follow take_surface, which resets the base level to 0.0.
    base_level = level;
}

// Takes a ready surface in place of a 3D model. The coordinates are stored as given, with no level
// subtracted, and the base level stays at the 0.0 that take_surface sets.
void envelope_builder::init_from_surface(const Archi_mesh& mesh, std::vector<Archi_polygon> faces,
                                         std::vector<Archi_arc_edge> edges,
                                         const std::vector<Archi_point>& vertices)
{
    face_points.clear();
    face_starts.assign(1, 0);
    face_keys.clear();
    for (const Archi_polygon& face : faces)
    {
        for (std::int32_t k = 0; k < face.vertex_count(0); ++k)
            add_face_point(face.get_vertex(k));
        end_face();
    }
    take_surface(mesh, std::move(edges), vertices);
}

void envelope_builder::add_face_point(const Archi_point& point)
{
    // Archi_point's equality at 6 decimals, each point rounded once: equal rounded values,
    // never a value that is not a number (which equals nothing).
    const std::array<double, 3> key = {Archi_frame::round_to_places(point.get_x(), 6),
                                       Archi_frame::round_to_places(point.get_y(), 6),
                                       Archi_frame::round_to_places(point.get_z(), 6)};
    // Only the current face's points are compared, since end_face empties the keys; a corner
    // shared by two faces is therefore stored once for each.
    for (const std::array<double, 3>& held : face_keys)
        if (held[0] == key[0] && held[1] == key[1] && held[2] == key[2])
            return;
    face_keys.push_back(key);
    face_points.push_back(point);
}

// Closes the face whose points were just added. It must be called once after each face, or the
// next face's points would run into this one.
void envelope_builder::end_face()
{
    face_starts.push_back(std::uint32_t(face_points.size()));
    face_keys.clear();
}

Archi_polygon envelope_builder::get_top_face(std::size_t i) const
{
    Archi_polygon face(false, 5);
    // Face i lies between bounds i and i + 1, so with n + 1 bounds any i from n up answers an
    // empty polygon.
    if (i + 1 >= face_starts.size())
        return face;
    for (std::uint32_t k = face_starts[i]; k < face_starts[i + 1]; ++k)
        face.add_vertex(face_points[k]);
    return face;
}

// The common end of both ways in: the face lists must already be filled, because the index built
// at the end is made from them as well as from the members set here.
void envelope_builder::take_surface(const Archi_mesh& mesh, std::vector<Archi_arc_edge> edges,
                                    const std::vector<Archi_point>& vertices)
{
    terrain = mesh;
    terrain_edges = std::move(edges);
    // The set keeps the first point of each plan position; a point that is not a number has
    // no place in the order and is left out.
    // The keys are rounded once per point; ties keep the input order, as a stable sort by
    // point_key_less would.
    struct keyed
    {
        double x, y;
        std::uint32_t at;
    };
    std::vector<keyed> keys;
    keys.reserve(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (finite_point(vertices[i]))
            keys.push_back({Archi_frame::round_to_places(vertices[i].get_x(), 6),
                            Archi_frame::round_to_places(vertices[i].get_y(), 6),
                            std::uint32_t(i)});
    std::sort(keys.begin(), keys.end(),
              [](const keyed& a, const keyed& b)
              { return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.at < b.at; });
    vertex_set.clear();
    vertex_set.reserve(keys.size());
    // Equal positions now stand side by side, so a look at the previous key is enough. If input
    // points 3 and 7 share a rounded position, point 3 is kept, with its height, whatever the
    // height of point 7.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (i == 0 || keys[i].x != keys[i - 1].x || keys[i].y != keys[i - 1].y)
            vertex_set.push_back(vertices[keys[i].at]);
    base_level = 0.0;
    Archi_polygon* outline = terrain.get_polygon();
    // With no outline, or when growing it fails, the search outline is emptied so that an earlier
    // terrain's one does not remain.
    if (outline == nullptr || !outline->resize_contour(search_margin, search_outline))
        search_outline = Archi_polygon(false, 5);
    build_index();
}

// Replaces the whole index, so it has to run after the vertices, faces, edges and search outline
// have all been set. A terrain without a polygon gets an empty outline.
void envelope_builder::build_index()
{
    Archi_polygon* outline = terrain.get_polygon();
    index = std::make_unique<envelope_index>(vertex_set, face_points, face_starts, terrain_edges,
                                             search_outline,
                                             outline == nullptr ? Archi_polygon() : *outline);
}

// Tries the sources in order: outside the search outline the terrain outline's height, then a
// vertex at the point, then the face holding it. The stored z is returned as it is, without adding
// the base level.
double envelope_builder::ground_height(const Archi_point& point) const
{
    if (!index->search().contains(point))
        return outline_height(point);
    const std::int64_t vertex = index->first_vertex_at(point);
    if (vertex >= 0)
        return vertex_set[std::size_t(vertex)].get_z();
    std::vector<std::uint32_t> near;
    // The index only narrows the choice, so each candidate is still tested for the point. The
    // first that contains it gives the height, and if none does, the outline answers.
    index->faces_near(point, near);
    for (std::uint32_t i : near)
    {
        const Archi_polygon face = get_top_face(i);
        if (face.contains(point))
            return face_height(face, point);
    }
    return outline_height(point);
}

// Projects the point onto the nearest outline edge and interpolates between the heights of its
// ends. An outline that yields no edge gives 0.0.
double envelope_builder::outline_height(const Archi_point& point) const
{
    const envelope_contour& outline = index->outline();
    const std::int32_t k = outline.nearest_edge(point);
    if (k < 0)
        return 0.0;
    const Archi_polygon& polygon = outline.get_polygon();
    const Archi_point& s = polygon.get_vertex(k);
    const Archi_point& e = polygon.get_vertex(k + 1);
    const double dx = e.get_x() - s.get_x();
    const double dy = e.get_y() - s.get_y();
    const double length = std::hypot(dx, dy);
    // An edge this short has no usable direction, and dividing by its length could fail, so its
    // start height stands for the whole edge.
    if (Archi_frame::round_to_places(length, 6) == 0.0)
        return s.get_z();
    const double along =
        ((point.get_x() - s.get_x()) * dx + (point.get_y() - s.get_y()) * dy) / length;
    // For an edge from (0, 0) at height 100 to (10, 0) at 102, the point (4, 3) lies 4 along it
    // and gets 100 + 2 * 4 / 10 = 100.8.
    return s.get_z() + (e.get_z() - s.get_z()) * along / length;
}
