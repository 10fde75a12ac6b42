#pragma once

// The stand-in's 3D model: the bodies it answers for an element through slots 143 and 184,
// computed from the element's record and memo and made again when either changes.
//
//   a mesh      the host's triangulation of its surface as top faces (normals up, counter-
//               clockwise from above), a vertical side face per outline edge where the mesh
//               has height there, and one bottom face at story level + @136 - @144 with the
//               holes as further contours; heights story level + @136 + the surface's height;
//   a slab      a prism of its polygon from its top (story level + @136) down by its thickness
//               (@128), holes through;
//   a zone      a prism of its polygon from story level + base (@528) up by its height (@536);
//   a window,   a box in the opening's own frame: x along the wall (width @128 about the
//   a door      anchor), y up (height @144), z across the wall (the owning wall's thickness).
//
// Bodies are numbered globally from 1; every other component from 1 within its body, asked
// relative to the body last asked for with type 1. Vertices and edges are shared within a body;
// a polygon's edge index is negative where it runs against the edge and 0 between contours; each
// face has its own normal vector (a bottom face refers to the top's, negated). Bounds are f32.
//
// A test makes slot 143 refuse an element, or makes the n-th request of a component refused
// (polygon 3 of a body, the third body of an element), once or always.

#include "host/host.h"
#include "platform/api/element_records.h"
#include "platform/api/model3d_records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace host
{

struct Stored_element;

struct Model_polygon
{
    std::uint32_t carried_16 = 0;
    std::int16_t material = 0;
    std::int32_t vector = 0;     // 1-based; negative: the normal is the vector reversed
    std::int32_t first_edge = 0; // 1-based positions in polygon_edges
    std::int32_t last_edge = 0;
};

struct Model_edge
{
    std::int32_t first = 0; // 1-based vertices
    std::int32_t second = 0;
};

struct Model_body
{
    std::vector<platform::api::Coord_3d> vertices;
    std::vector<Model_edge> edges;
    std::vector<std::int32_t> polygon_edges; // signed edge indices, 0 between contours
    std::vector<Model_polygon> polygons;
    std::vector<platform::api::Coord_3d> vectors;
    float min[3] = {0.0f, 0.0f, 0.0f};
    float max[3] = {0.0f, 0.0f, 0.0f};
};

// Makes one body: vertices as given, edges shared by their two vertices, faces of contours.
class Body_builder
{
  public:
    std::int32_t vertex(double x, double y, double z);
    std::int32_t vector(double x, double y, double z);
    // The signed index of the edge from a to b (negative when the body has it as b to a).
    std::int32_t edge(std::int32_t a, std::int32_t b);
    // A face of vertex loops (each once round; the first the outer one), with its vector.
    void face(const std::vector<std::vector<std::int32_t>>& contours, std::int32_t vector,
              std::int16_t material);
    // The body with its bounds.
    Model_body finish();
    const std::vector<platform::api::Coord_3d>& vertices() const { return body.vertices; }

  private:
    Model_body body;
    std::unordered_map<std::uint64_t, std::int32_t> edge_of_ends;
};

// Whether the body is closed: every edge its faces use is used once each way round.
bool is_closed_shell(const Model_body& body);
// The volume a closed body encloses, from its faces' loops (counter-clockwise seen from
// outside); negative when the faces are turned inwards.
double enclosed_volume(const Model_body& body);

// A prism of plan contours (the first the outline, the others holes; any orientation) from
// z_bottom to z_top, with the top, bottom and side materials.
Model_body prism_body(const std::vector<std::vector<platform::api::Coord_2d>>& contours,
                      double z_bottom, double z_top, std::int16_t top, std::int16_t bottom,
                      std::int16_t side);

// The plan contours of an element's polygon memo (closing points dropped); none when the memo
// does not hold what the record's counts say.
std::optional<std::vector<std::vector<platform::api::Coord_2d>>>
polygon_contours(const platform::api::element::Element_record& record,
                 const std::array<std::optional<std::string>,
                                  platform::api::element::memo_field_count>& memo_fields,
                 std::size_t counts_offset);

// The model of a stored element; none for an element the stand-in makes no model of.
std::optional<std::vector<Model_body>> element_model(Host& host, const Stored_element& element);

// The model of an element type this file does not model itself (walls make theirs in their own
// file and install it here once); the story level is the element's story's.
using Model_maker = std::function<std::optional<std::vector<Model_body>>(
    Host& host, const Stored_element& element, double story_level)>;
// Replaces the type's maker (an empty one removes it); the types modelled here cannot be
// replaced.
void set_model_maker(std::uint32_t type, Model_maker maker);
// The type's maker; empty when it has none.
Model_maker model_maker(std::uint32_t type);
// The model of a mesh (model3d_mesh.cpp); none when its surface is refused.
std::optional<std::vector<Model_body>> mesh_model(Host& host, const Stored_element& element,
                                                  double story_level);

// The level of the project story of that index; 0 when there is none.
double story_level_of(Host& host, std::int16_t story);

class Model3d_store
{
  public:
    explicit Model3d_store(Host& host) : host(host) {}

    // Slot 143 and slot 184.
    Host_result info(std::uint32_t type, std::int32_t index,
                     platform::api::model3d::Info_record* out);
    Host_result component(platform::api::model3d::Component_record* record);

    // Slot 143 answers the code for the element (`times` 1: once).
    void refuse_info(const platform::api::Host_guid& element, Host_result code, int times = -1);
    // Requests of the component type and index answer the code. With an element: for type 1
    // the index counts that element's bodies from 1 (3: its third body); for the other types
    // only while the body asked for last is one of the element's. Without: type 1 is the
    // global body number and the others apply in every body.
    void refuse_component(std::uint32_t type, std::int32_t index, Host_result code, int times = -1,
                          std::optional<platform::api::Host_guid> element = std::nullopt);
    void clear_refusals();

    // Gives the element these bodies from now on, whatever its record and memo (tests that need
    // bodies no element computes: short edges, two-edge faces, many bodies).
    void pin_model(const platform::api::Host_guid& element, std::vector<Model_body> model);

    // The body of a global number; null for none.
    const Model_body* body(std::int32_t number) const;
    // How many times a model was computed (each element's first use, then each change).
    std::size_t models_made() const { return made; }

  private:
    struct Kept_model
    {
        std::string key; // the record, memo and what else the model was computed from
        std::int32_t first = 0;
        std::int32_t last = -1;
        bool pinned = false;
    };
    struct Refusal
    {
        std::uint32_t type = 0;
        std::int32_t index = 0;
        Host_result code = 0;
        int times = -1;
        std::optional<platform::api::Host_guid> element;
    };

    // The kept or freshly computed model of the element; null when it has none.
    const Kept_model* model_of(const Stored_element& element);
    Kept_model keep(const platform::api::Host_guid& element, std::vector<Model_body>& model);
    void forget(const platform::api::Host_guid& element);
    std::string key_of(const Stored_element& element) const;
    Host_result refused(const platform::api::model3d::Component_record& record);
    bool in_element(std::int32_t body, const platform::api::Host_guid& element) const;

    Host& host;
    std::vector<std::shared_ptr<const Model_body>> bodies; // global number - 1
    std::vector<platform::api::Host_guid> owners;          // the element of each body
    std::map<platform::api::Host_guid, Kept_model> models;
    std::map<platform::api::Host_guid, std::pair<Host_result, int>> info_refusals;
    std::vector<Refusal> refusals;
    std::int32_t current = 0; // the body asked for last
    std::size_t made = 0;
};

Model3d_store& model3d_store(Host& host);
void reset_model3d_store(Host& host);

// Slots 143 and 184 of a host.
void install_model3d_slots(Host& host);

} // namespace host
