#pragma once

// Place Building Envelope (menu item 5): a glass mesh over the site whose faces rise from each
// boundary edge at the edge's daylight angle, rebuilt when the site is edited later. Its command
// runs inside one undoable step named by its title.

#include "framework/base/host_api.h"
#include "framework/base/task.h"
#include "framework/elements/object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame
{
class Archi_arc_edge;
class Archi_polygon;
} // namespace Archi_frame

class daylight_indicator : public Archi_frame::Archi_task
{
  public:
    // Every member empty.
    daylight_indicator();
    ~daylight_indicator() override;

    // "Daylight Indicator": the name of its undoable step.
    std::string name() const override;
    // Only menu 32500, item 5.
    bool menu_command(Archi_frame::Archi_menu_event& event) override;

    // The material index the most recent envelope mesh received; 0 before the first one.
    std::int16_t get_envelope_material() const { return envelope_material; }

  public:
    // ---- Boundary-object data (daylight_objects.cpp) -----------------------------------------
    // After an envelope mesh is made, every boundary object along its outline (the work
    // polygon, its vertices at the ground heights) receives the ground profile along it, its
    // edge's direction, whether it runs against the outline, and its neighbours' setback values
    // at its two corners; it moves onto the terrain's story and level with the envelope's
    // material and is linked from the terrain (value 6) and cut from the envelope ('SSUB').
    // A boundary object without one of the parameters throws the parameter memo's exception.

    // Matches every outer edge of the polygon in order to its boundary object and writes the
    // edge's profile into it in memory; then re-creates each matched object once, and links
    // the terrain to it. The matched list is emptied first.
    void write_edge_data(Archi_frame::Archi_polygon& polygon, std::int16_t story, double level,
                         const Archi_frame::Host_guid& terrain);
    // The edge k (chord segment, edge) of the polygon: the first boundary object whose A side
    // overlaps it becomes the current object and gets the edge's direction, flip and profile.
    void match_edge(const Archi_frame::Archi_polygon& polygon,
                    const Archi_frame::Archi_segment& segment, std::int32_t k,
                    const Archi_frame::Archi_arc_edge& edge, std::int16_t story, double level,
                    const Archi_frame::Host_guid& terrain);
    // Parallel (3 decimals) and sharing a stretch: an end of one strictly inside the other
    // (0.001 across), or the same two ends.
    static bool side_overlaps_edge(const Archi_frame::Archi_segment& side,
                                   const Archi_frame::Archi_segment& edge);
    // Within 0.001 across the segment and between its ends along it; the ends themselves
    // (plan, 6 decimals) answer ends_count.
    static bool point_inside_segment(const Archi_frame::Archi_segment& segment,
                                     const Archi_frame::Archi_point& point, bool ends_count);
    // "flip" of the current object: true when its A side runs against the edge (the plan
    // directions' dot product below 0).
    void set_flip(const Archi_frame::Archi_arc_edge& edge);
    // Appends edge k's profile point to the current object's "edge_distance" and
    // "edge_height", and puts its material, story and level in memory.
    void place_on_mesh(const Archi_frame::Archi_polygon& polygon, std::int32_t k,
                       const Archi_frame::Archi_segment& segment, std::int16_t story, double level,
                       const Archi_frame::Host_guid& terrain);
    // The profile of edge k into row `row`: column 0 at the object's first edge (the signed
    // distance of the edge's start from the object's start, and its height), then column
    // `count` at the edge's end.
    static void write_profile(Archi_frame::Archi_object& object,
                              const Archi_frame::Archi_polygon& polygon, std::int32_t k,
                              std::int32_t row, std::int32_t& count);
    // Each matched object written into the project once: the new object created first, the
    // old one deleted only after that succeeded; then the terrain linked to it (value 6). A
    // refused create keeps the old object. False when any was refused.
    bool recreate_matched_objects(const Archi_frame::Host_guid& terrain);
    // Every matched object takes its neighbours' "bHeight", "dayAng" and "yard" at the corners
    // where they meet it, with the polygon's corner angle there, is linked from them (value 0),
    // shows in 3D and is stored.
    void write_corner_values(Archi_frame::Archi_polygon polygon);
    // The envelope mesh cut by every matched object ('SSUB'); the first failure ends it.
    void link_objects(std::int32_t envelope_index);

    std::vector<Archi_frame::Archi_object>& get_boundary_objects() { return boundary_objects; }
    const std::vector<Archi_frame::Archi_object*>& get_matched_objects() const
    {
        return matched_objects;
    }
    Archi_frame::Archi_object* get_current_object() const { return current_object; }
    void set_envelope_material(std::int16_t material) { envelope_material = material; }

  private:
    // One run of the tool, inside its undoable step.
    void run();

    std::int16_t envelope_material = 0;
    // Every boundary object of the plan, refilled by each run.
    std::vector<Archi_frame::Archi_object> boundary_objects;
    // The object the edge step works on: one of the boundary objects.
    Archi_frame::Archi_object* current_object = nullptr;
    // The boundary objects along the polygon of the mesh in hand, in the order first met,
    // without repeats; emptied for every mesh.
    std::vector<Archi_frame::Archi_object*> matched_objects;
};
