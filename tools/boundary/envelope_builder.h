#pragma once

// The geometry behind Place Building Envelope: the top surface of one terrain mesh, read from
// the host's 3D model, and the ground height at any plan point; then the boundary polygon of a
// plot draped over that surface (its corners at the ground height, the points where its sides
// cross the terrain's face edges added) together with the terrain's level lines, as the outline
// and level lines of the envelope mesh.
//
// Every point the engine keeps is measured from the terrain mesh's reference plane: the host's
// 3D point minus (0, 0, base level), the base level being the level of the mesh's story plus the
// mesh's own level. The heights of the terrain outline and of its level lines are already in
// that measure.
//
// The queries never walk every face, vertex or edge: init_from_mesh builds a spatial index over
// the top faces' boxes, the vertex set and the terrain edges once, and each query answers what
// the walk in sequence order would (the first vertex of the set order, the first face of the
// face order, the edges in their order). An engine serves one mesh in one run.

#include "framework/database/mesh.h"
#include "framework/geometry/arc_edge.h"
#include "framework/geometry/path.h"
#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class envelope_index;

class envelope_builder
{
  public:
    // The terrain mesh of the host's defaults; everything else empty.
    envelope_builder();
    envelope_builder(const envelope_builder&) = delete;
    envelope_builder& operator=(const envelope_builder&) = delete;
    ~envelope_builder();

    // ---- The terrain model.
    // Reads the mesh's top surface (the 3D polygons whose normal's z, rounded to 3 decimals,
    // is above 0, and that have edges) from its 3D description: one face polygon per top
    // polygon, every 3D edge of those polygons as a terrain edge, their vertices into the
    // vertex set; the search outline is the terrain outline grown by 0.001; the engine's mesh
    // becomes a copy of the terrain. An edge without vertices throws (the 3D model's
    // exception).
    void init_from_mesh(Archi_frame::Archi_mesh& terrain);
    // The same from a top surface already in hand, every point measured from the reference
    // plane: the faces and terrain edges in model order, the vertices in model order (the set
    // keeps the first of each plan position). For callers that build a surface themselves.
    void init_from_surface(const Archi_frame::Archi_mesh& terrain,
                           std::vector<Archi_frame::Archi_polygon> faces,
                           std::vector<Archi_frame::Archi_arc_edge> edges,
                           const std::vector<Archi_frame::Archi_point>& vertices);

    // The terrain height at the point's plan position (its z is not used): the height of the
    // first vertex of the set equal in plan at 3 decimals, else the height on the first top face
    // containing it, else the height along the nearest terrain-outline edge. A point outside the
    // search outline takes the height along the outline too, so a corner just outside the
    // terrain continues the terrain's slope instead of dropping to the reference plane.
    double ground_height(const Archi_frame::Archi_point& point) const;
    // The height of the point's plan position on the plane of one face, found from its first
    // three consecutive vertices that are not collinear in plan and not all at one height;
    // a face whose non-collinear triples are all level answers the height of its first vertex,
    // a face with fewer than 3 vertices 0. Never divides by a zero run.
    static double face_height(const Archi_frame::Archi_polygon& face,
                              const Archi_frame::Archi_point& point);
    // Turns the plan direction u round unless it points to the side towards which the height
    // rises from a to b; a b - a without a component along u turns it round.
    static void orient_uphill(const Archi_frame::Archi_point& a, const Archi_frame::Archi_point& b,
                              Archi_frame::Archi_point& u);
    // The height at the point's projection onto the line of the nearest terrain-outline edge
    // (in plan; the first in contour order among equally near ones), the edge's slope extended
    // beyond its ends; 0 for an outline without edges.
    double outline_height(const Archi_frame::Archi_point& point) const;

    // ---- Draping.
    // Gives every corner of the boundary polygon its ground height, adds along each side the
    // terrain points on it in order, drops outer edges shorter than 10^-3 and makes the result
    // the envelope's outline; replaces the envelope's level lines by the terrain's level lines
    // clipped to that outline. Answers true.
    bool compute(Archi_frame::Archi_polygon boundary, Archi_frame::Archi_mesh& envelope);
    // The terrain points on the edge, sorted by plan distance from its start: a terrain edge's
    // start on it (else its end on it), else the points where the terrain edge crosses it, with
    // the height interpolated along the terrain edge. Appended to the emptied list.
    void edge_crossings(const Archi_frame::Archi_arc_edge& edge,
                        std::vector<Archi_frame::Archi_point>& points) const;
    // Carries one level line of the terrain into the envelope, clipped to the envelope's outline
    // (inside or on its boundary): a level point inside is added as it is; a level line is cut
    // where it crosses the outline into pieces of two or more points. A cut point takes the
    // height of the outline's vertex at its plan position (6 decimals) where the outline has
    // one there, else the height interpolated along the level-line segment it splits.
    void clip_level_line(const Archi_frame::Archi_polygon& envelope_outline,
                         const Archi_frame::Archi_path& line,
                         Archi_frame::Archi_mesh& envelope) const;

    // The vertex set's order: by x, then by y, both rounded to 6 decimals.
    static bool point_key_less(const Archi_frame::Archi_point& a,
                               const Archi_frame::Archi_point& b);

    // ---- What the engine holds.
    const Archi_frame::Archi_mesh& get_terrain() const { return terrain; }
    const Archi_frame::Archi_polygon& get_search_outline() const { return search_outline; }
    // In set order, one point per plan position at 6 decimals.
    const std::vector<Archi_frame::Archi_point>& get_vertex_set() const { return vertex_set; }
    const std::vector<Archi_frame::Archi_arc_edge>& get_terrain_edges() const
    {
        return terrain_edges;
    }
    // The top faces in model order, each made anew as a polygon of its vertices on each call
    // (the engine keeps them as one run of points, since a large terrain has very many).
    std::size_t get_top_face_count() const
    {
        return face_starts.empty() ? 0 : face_starts.size() - 1;
    }
    Archi_frame::Archi_polygon get_top_face(std::size_t i) const;
    // The level of the terrain's story plus the terrain's own level (0 before initialisation).
    double get_base_level() const { return base_level; }

  private:
    // Appends a face of the points, each refused when equal (3D, 6 decimals) to one it holds.
    void add_face_point(const Archi_frame::Archi_point& point);
    void end_face();
    void take_surface(const Archi_frame::Archi_mesh& mesh,
                      std::vector<Archi_frame::Archi_arc_edge> edges,
                      const std::vector<Archi_frame::Archi_point>& vertices);
    void build_index();
    // Every level line of the terrain clipped to the envelope's outline into the envelope.
    void carry_level_lines(const Archi_frame::Archi_polygon& envelope_outline,
                           Archi_frame::Archi_mesh& envelope);

    Archi_frame::Archi_mesh terrain;
    Archi_frame::Archi_polygon search_outline;
    std::vector<Archi_frame::Archi_point> vertex_set;
    std::vector<Archi_frame::Archi_arc_edge> terrain_edges;
    std::vector<Archi_frame::Archi_point> face_points; // the faces' vertices, face after face
    std::vector<std::uint32_t> face_starts;            // where each face starts, and the end
    std::vector<std::array<double, 3>> face_keys;      // the current face's points rounded
    double base_level = 0.0;
    std::unique_ptr<envelope_index> index;
};
