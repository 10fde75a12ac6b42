#pragma once

// The host's triangulation of a mesh's top surface, which is the mesh's 3D model.
//
// Interface (for the 3D model and the element store):
//   triangulate_mesh(record, memo) -> Mesh_surface    the surface of a mesh record and its memo
//   mesh_refusal(record, memo)     -> std::string     why the host refuses it, or empty
//   polygon_refusal(record, memo, counts_at)         the same test for another element's polygon
//   mesh_surface(host, element)    -> const Mesh_surface*
//                                   the same, kept per element and made again only when the
//                                   element's record or memo changed; null for an element that
//                                   is no mesh. The pointer stays good until the next call for
//                                   that element or until the host goes.
//   mesh_accepted(host, element)   false for a mesh the element store refuses to create or
//                                   change (the surface is kept, so the model costs nothing more)
//   Mesh_surface::refused / why     a mesh the host does not accept (the element store refuses
//                                   to create or change it): fewer than 3 outline vertices, an
//                                   outline that crosses or touches itself, a coordinate or
//                                   height that is not finite, a memo shorter than its counts.
//   Mesh_surface::vertices          x, y and the height z as the memo holds it: relative to the
//                                   mesh's reference plane, so a model adds the story's level and
//                                   the mesh's level (record @136) to get absolute heights.
//   Mesh_surface::triangles         three indexes into vertices, counter-clockwise seen from
//                                   above (the normal's z is positive); heights are linear over
//                                   each triangle.
//   Mesh_surface::outline           the outline contours as indexes into vertices, each contour
//                                   once round without its closing point (the first is the outer
//                                   one): the top edges of the model's sides.
//
// The surface is a constrained Delaunay triangulation of the outline vertices (with their
// heights) and the level points, the outline's contours and the level lines of more than one
// point being constraints; where two constraints cross, both are split at a new vertex whose
// height is interpolated along one of them. Triangles outside the outer contour or inside a
// hole are dropped. On a grid many points are cocircular, so which of the equally Delaunay
// diagonals a cell gets is arbitrary; the cover (its triangles' count, area and heights at the
// points) is not. Where several points share one plan position, the first one (outline before
// level lines, each in memo order) keeps its height. O(n log n) in the number of points. Arcs of
// the outline are taken as their chords.

#include "host/host.h"
#include "platform/api/element_records.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace host
{

struct Stored_memo;
struct Stored_element;

struct Mesh_surface
{
    bool refused = false;
    std::string why;
    std::vector<platform::api::Coord_3d> vertices;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    std::vector<std::vector<std::uint32_t>> outline;
};

Mesh_surface triangulate_mesh(const platform::api::element::Element_record& record,
                              const Stored_memo& memo);

// Why the host refuses the mesh (Mesh_surface::why), or empty when it accepts it; worked out
// from the outline alone, without triangulating the level points.
std::string mesh_refusal(const platform::api::element::Element_record& record,
                         const Stored_memo& memo);

// Why the host refuses the polygon an element's memo holds with its counts at `counts_at` of
// the record (too few vertices, crossing, touching or overlapping itself, not finite), or empty
// when it accepts it: the same test as a mesh's outline, for other elements built on a polygon.
std::string polygon_refusal(const platform::api::element::Element_record& record,
                            const Stored_memo& memo, std::size_t counts_at);

// Null for an element that is no mesh.
const Mesh_surface* mesh_surface(Host& host, const Stored_element& element);

// False for a mesh the host refuses (see Mesh_surface::refused); true for any other element.
bool mesh_accepted(Host& host, const Stored_element& element);

// Forgets the surfaces kept for the host (the element store calls it when it is made afresh).
void forget_mesh_surfaces(Host& host);

} // namespace host
