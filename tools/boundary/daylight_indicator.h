#pragma once

// Place Building Envelope (menu item 5): a glass mesh over the site whose faces rise from each
// boundary edge at the edge's daylight angle, rebuilt when the site is edited later. Its command
// runs inside one undoable step named by its title.
//
// A run drapes the boundary ring of each selected terrain mesh over the terrain, raised by the
// rolling height the user enters, creates that envelope mesh, links it to the terrain and to
// the boundary objects, and writes the boundary objects the data their part draws its daylight
// body from. Later edits of the terrain are repeated on the linked elements, and an edited
// boundary object hands its values to its linked neighbours (the notification operation).

#include "framework/base/host_api.h"
#include "framework/base/task.h"
#include "framework/database/screen_elem.h"
#include "framework/elements/object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame
{
class Archi_arc_edge;
class Archi_mesh;
class Archi_point;
class Archi_polygon;
class Archi_select;
class Archi_element;
} // namespace Archi_frame

class daylight_indicator : public Archi_frame::Archi_task
{
  public:
    // The library part whose placed objects are boundary objects.
    static const char* const boundary_part;
    // The title of the tool's alerts and dialog.
    static const char* const tool_title;
    static const char* const no_mesh_message;
    // The report texts of a refused solid link (also shown as a message).
    static const char* const link_exists_text;
    static const char* const link_failed_text;

    // Objects of the boundary part, by its whole name, case counting.
    class screen_boundary : public Archi_frame::Screen_elem
    {
      public:
        bool test(Archi_frame::Archi_element* element) override;
    };

    // Every member empty.
    daylight_indicator();
    ~daylight_indicator() override;

    // "Daylight Indicator": the name of its undoable step.
    std::string name() const override;
    // Only menu 32500, item 5: the run inside its step, then the model rebuilt ('RBLD'), also
    // after a cancelled or failed run.
    bool menu_command(Archi_frame::Archi_menu_event& event) override;
    // Edits of watched terrain meshes and boundary objects; always false, so that every
    // listener sees the notification.
    bool notification(Archi_frame::Archi_notification_event& event) override;

    // The material index the most recent envelope mesh received; 0 before the first one.
    std::int16_t get_envelope_material() const { return envelope_material; }

    // A refused solid link goes to the host's report, also shown as a message: the text of a
    // link that exists already, or the general failure; nothing for 0.
    static void report_link_failure(Archi_frame::Host_result answer);

    // ---- The outline's simplification (computation only, daylight_outline.cpp) --------------

    // Drops the vertices of each straight side whose heights lie within 0.01 of the straight
    // line between the kept ones; corners stay.
    static void simplify_outline(Archi_frame::Archi_polygon& polygon);
    // The outer contour cut into straight runs: consecutive runs share their corner, the last
    // ends at vertex 0 again.
    static std::vector<std::vector<Archi_frame::Archi_point>>
    split_straight_runs(const Archi_frame::Archi_polygon& polygon);
    // Whether every point strictly between j and k lies within 0.01 of the height line from
    // run[j] to run[k] (by plan distance).
    static bool heights_linear(const std::vector<Archi_frame::Archi_point>& run, std::size_t j,
                               std::size_t k);
    // Starts the work polygon at a corner where its direction changes, after dropping its
    // edges shorter than 10^-6 and turning it to orientation 1.
    static void start_at_corner(Archi_frame::Archi_polygon& polygon);

  private:
    // ---- The run (daylight_indicator.cpp) ----------------------------------------------------

    // One run of the tool, inside its undoable step.
    void run();
    // The envelope of one selected mesh; false when the mesh is skipped.
    bool process_mesh(Archi_frame::Archi_element* element, double rolling_height);
    // The selected meshes into the list and every boundary object of the plan into the
    // boundary-object sequence; false (after the selection alert) when no mesh is selected.
    bool gather_selection(Archi_frame::Archi_select& selection);
    bool collect_meshes(Archi_frame::Archi_select& selection);
    bool collect_boundary_objects(Archi_frame::Archi_select& selection);
    // The closed boundary ring of the boundary objects on the mesh's outline.
    bool boundary_polygon(Archi_frame::Archi_mesh& mesh, Archi_frame::Archi_polygon& polygon);
    // Copies of the boundary objects with both ends inside the outline grown by 0.1.
    bool pick_objects_for_mesh(const Archi_frame::Archi_polygon& outline,
                               std::vector<Archi_frame::Archi_object>& objects);
    // The boundary ring draped over the terrain into the envelope copy.
    bool build_envelope(Archi_frame::Archi_mesh& terrain, const Archi_frame::Archi_polygon& ring,
                        Archi_frame::Archi_mesh& envelope);
    // Glass, empty fill, raised by the rolling height; created and linked from the terrain
    // (value 10). False when the host refuses the mesh.
    bool make_envelope_mesh(Archi_frame::Archi_mesh& envelope, double rolling_height,
                            std::int32_t& envelope_index, const Archi_frame::Host_guid& terrain);
    // The solid link from the envelope to the terrain ('SSUD'); a refusal goes to the report.
    void link_source_mesh(std::int32_t envelope_index, std::int32_t terrain_index);

    // ---- Notifications (daylight_notification.cpp) ------------------------------------------

    // The targets linked from the element; false (the list as it was) when the host refuses,
    // false too when there are none.
    bool list_links(const Archi_frame::Archi_element& element,
                    std::vector<Archi_frame::Host_guid>& targets);
    // A terrain edit repeated on its linked elements that the host's selection does not hold.
    void follow_mesh_edit(const Archi_frame::Archi_notification_event& event);
    // An edited boundary object's values written into its linked neighbours' start or end.
    void pass_on_object_edit(const Archi_frame::Archi_notification_event& event);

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
    // ---- Fields ------------------------------------------------------------------------------

    std::int16_t envelope_material = 0;
    // Every boundary object of the plan, refilled by each run.
    std::vector<Archi_frame::Archi_object> boundary_objects;
    // The object the edge step works on: one of the boundary objects.
    Archi_frame::Archi_object* current_object = nullptr;
    // The boundary objects along the polygon of the mesh in hand, in the order first met,
    // without repeats; emptied for every mesh.
    std::vector<Archi_frame::Archi_object*> matched_objects;
    // While an object's values are passed on and stored, the notifications those stores cause
    // pass nothing on again: neighbours linked both ways would otherwise update each other
    // without end.
    bool passing_on = false;
};
