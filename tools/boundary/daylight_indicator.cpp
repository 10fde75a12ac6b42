/*
 * Builds a raised envelope mesh over each selected terrain mesh that has a usable ring of boundary
 * objects, then links terrain, envelope and boundary objects. Control goes from menu_command
 * through run to process_mesh, once per selected mesh. gather_selection must fill boundary_objects
 * first, since picking, matching and the later writes draw on it. Within a mesh the order matters
 * too: make_envelope_mesh sets the material and index that later steps need, and write_edge_data
 * produces the matched objects that write_corner_values and link_objects work on.
 */
#include "tools/boundary/daylight_indicator.h"

#include "tools/boundary/boundary_chain.h"
#include "tools/boundary/daylight_dialog.h"
#include "tools/boundary/daylight_wait_dlg.h"
#include "tools/boundary/envelope_builder.h"
#include "tools/tool_menu.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/alert.h"
#include "framework/base/exception.h"
#include "framework/database/attribute.h"
#include "framework/database/element_links.h"
#include "framework/database/element_services.h"
#include "framework/database/mesh.h"
#include "framework/database/pick.h"
#include "framework/database/plan.h"
#include "framework/database/select.h"
#include "framework/database/specification.h"

#include <memory>
#include <string>

using Archi_frame::Archi_mesh;
using Archi_frame::Archi_object;
using Archi_frame::Archi_polygon;

// Compared as a whole with the placed object's part name, here and when an edit is notified, so a
// differently named part is ignored by both.
const char* const daylight_indicator::boundary_part = "Vellacor Boundary";
const char* const daylight_indicator::tool_title = "Place Building Envelope";
const char* const daylight_indicator::no_mesh_message =
    "This tool requires a selection of mesh elements to work against.  Please select at least "
    "one mesh and re-run this tool.";
const char* const daylight_indicator::link_exists_text =
    "Solid Link already exists between the elements";
const char* const daylight_indicator::link_failed_text =
    "ACAPI_Element_SolidLink_Create has failed";

namespace
{

constexpr std::uint32_t mesh_type = 10;
// Attribute types, numbered apart from element types: 6 is a material here, while the notification
// code uses 6 for an object element.
constexpr std::uint32_t material_type = 6;
constexpr std::uint32_t fill_type = 4;
// What the envelope takes when the project lacks the glass material or the empty fill.
constexpr std::int16_t fallback_material = 3;
constexpr std::int16_t fallback_fill = 65;
// The terrain's link to its envelope carries the envelope's element type.
constexpr std::uint32_t envelope_link_value = 10;
// Boundary objects count for a mesh when both ends lie within this band of its outline.
constexpr double outline_band = 0.1;
// Keeps the envelope's top just below the rolling height.
constexpr double height_margin = 0.00001;

Archi_frame::Archi_project_context* context()
{
    return Archi_frame::Archi_application::instance().get_context();
}

// Null without an open project, so callers test the result before they call into the plan.
Archi_frame::Archi_plan* plan()
{
    Archi_frame::Archi_project_context* project = context();
    return project == nullptr ? nullptr : project->get_plan();
}

// The index of the first of the names the project has an attribute of; 0 for none.
std::int16_t attribute_index(std::initializer_list<const char*> names, std::uint32_t type)
{
    // The order of the names is their priority: a later name is tried only when the earlier ones
    // gave no attribute.
    Archi_frame::Archi_specification specification(context());
    for (const char* name : names)
        if (specification.get_by_name(name, type))
        {
            const std::unique_ptr<Archi_frame::Archi_attribute> attribute(
                specification.make_attribute());
            if (attribute)
                return attribute->get_index();
        }
    // Callers take 0 as "not found" and put their fallback index in its place.
    return 0;
}

// The GUID of the element of the type at the database index; false when the host has none.
bool guid_at(std::uint32_t type, std::int32_t index, Archi_frame::Host_guid& guid)
{
    // Type and index in the header tell the host which element to look up; its answer comes back
    // in the same record.
    Archi_frame::Element_record record;
    record.header.type = type;
    record.header.index = index;
    if (Archi_frame::host_call<platform::api::slot_host_element_get>(&record) != 0)
        return false;
    // Written only after a successful call, so on false the caller's GUID keeps its former value.
    guid = record.header.guid;
    return true;
}

} // namespace

void daylight_indicator::report_link_failure(Archi_frame::Host_result answer)
{
    if (answer == 0)
        return;
    // Every nonzero answer other than solid_link_exists gets the general failure text.
    Archi_frame::host_write_report(
        answer == Archi_frame::solid_link_exists ? link_exists_text : link_failed_text, 1);
}

bool daylight_indicator::screen_boundary::test(Archi_frame::Archi_element* element)
{
    // An element that is not an object casts to null and is turned down before its part name is
    // read.
    Archi_object* object = Archi_object::cast(element);
    return object != nullptr && object->get_part_name() == boundary_part;
}

daylight_indicator::daylight_indicator() = default;

daylight_indicator::~daylight_indicator() = default;

std::string daylight_indicator::name() const
{
    return "Daylight Indicator";
}

bool daylight_indicator::menu_command(Archi_frame::Archi_menu_event& event)
{
    return run_menu_command(event, tool_menu_id, tool_item::building_envelope,
                            [this]
                            {
                                try
                                {
                                    run();
                                }
                                catch (...)
                                {
                                    // The model shows what the run made before it failed.
                                    if (Archi_frame::Archi_plan* drawing = plan())
                                        drawing->rebuild();
                                    // Rethrown after the rebuild so that the failure still reaches
                                    // the caller.
                                    throw;
                                }
                                // Reached after a cancelled run as well, because run returns
                                // normally then.
                                if (Archi_frame::Archi_plan* drawing = plan())
                                    drawing->rebuild();
                            });
}

void daylight_indicator::run()
{
    daylight_dialog dialog;
    Archi_frame::Archi_select selection(plan(), 20);
    daylight_wait_dlg wait;
    // Gathered before the dialog opens, so without a selected mesh the user sees only the alert
    // and is not asked for a height.
    if (!gather_selection(selection))
        return;
    if (dialog.run_modal() != daylight_dialog::item_ok)
        return;
    wait.open_modeless(true);
    // A mesh whose outline the polygon operations cannot use is the user's to correct: it is
    // named once the run is over, and the other meshes still get their envelopes.
    std::string unusable;
    try
    {
        for (std::int32_t i = 0; i < selection.size(); ++i)
        {
            Archi_frame::Archi_element* element = selection.at(i)->get_element();
            try
            {
                // The result is dropped: a mesh that yields false is skipped without a message,
                // and the loop goes on.
                process_mesh(element, dialog.get_rolling_height());
            }
            catch (const Archi_frame::Archi_except_geo&)
            {
                // Only the first unusable mesh is named. With failures on stories 1 and then 3,
                // the alert mentions story 1.
                if (unusable.empty() && element != nullptr)
                    unusable = "The outline of the mesh on story " +
                               std::to_string(element->get_story()) +
                               " could not be used.  Please correct its outline and run this "
                               "tool again.";
            }
        }
    }
    catch (...)
    {
        // The failure is the user's to see: the box goes first, then the callback shows the
        // failure's text in the internal-error dialog. What was made stays in the step.
        wait.close_modeless();
        throw;
    }
    // Closed before the alert, so the wait box is gone while the user reads it.
    wait.close_modeless();
    if (!unusable.empty())
        Archi_frame::Archi_notify::alert(Archi_frame::alert_error, tool_title, unusable, "OK", "",
                                         "");
}

bool daylight_indicator::process_mesh(Archi_frame::Archi_element* element, double rolling_height)
{
    Archi_mesh* terrain = element == nullptr ? nullptr : Archi_mesh::cast(element);
    if (terrain == nullptr || terrain->get_polygon() == nullptr)
        return false;
    // The terrain's own level, read for the boundary objects; the rolling height is added to the
    // envelope's record only.
    const double level = terrain->get_level();
    // Starts as a copy of the terrain, so settings that build_envelope and make_envelope_mesh
    // leave alone carry over from it.
    Archi_mesh envelope(*terrain);
    Archi_polygon work(false, 5);
    if (!boundary_polygon(*terrain, work))
        return false;
    if (!build_envelope(*terrain, work, envelope))
        return false;
    // From here the work polygon is the draped outline at ground heights, which the edge profiles
    // are taken from.
    if (const Archi_polygon* draped = envelope.get_polygon())
        work = *draped;

    const std::int16_t story = terrain->get_story();
    const std::int32_t terrain_index = terrain->get_index();
    const Archi_frame::Host_guid terrain_guid = terrain->get_guid();
    // Watching makes the host report later edits of this terrain, which notification repeats on
    // the linked elements.
    Archi_frame::watch(*terrain, true);

    std::int32_t envelope_index = 0;
    if (!make_envelope_mesh(envelope, rolling_height, envelope_index, terrain_guid))
        return false;
    link_source_mesh(envelope_index, terrain_index);

    // The polygon must begin at a corner before it is simplified; otherwise a straight side could
    // be split at vertex 0 and handled as two runs.
    start_at_corner(work);
    simplify_outline(work);
    write_edge_data(work, story, level, terrain_guid);
    write_corner_values(work);
    // Comes last because the matched objects are created anew in write_edge_data, and the cuts
    // must refer to those new elements.
    link_objects(envelope_index);
    return true;
}

bool daylight_indicator::gather_selection(Archi_frame::Archi_select& selection)
{
    // Emptied first, so objects from an earlier run cannot mix with this one's, even when no mesh
    // is selected.
    boundary_objects.clear();
    if (!collect_meshes(selection))
        return false;
    Archi_frame::Archi_select objects(plan(), 20);
    collect_boundary_objects(objects);
    for (std::int32_t i = 0; i < objects.size(); ++i)
        if (Archi_object* object = Archi_object::cast(objects.at(i)->get_element()))
            boundary_objects.push_back(*object);
    // True even without boundary objects; each mesh is then skipped in pick_objects_for_mesh.
    return true;
}

bool daylight_indicator::collect_meshes(Archi_frame::Archi_select& selection)
{
    Archi_frame::Archi_plan* drawing = plan();
    // Each step runs only if the one before succeeded: load the user's selection, narrow it to
    // meshes, copy it into the list.
    const bool found = drawing != nullptr && drawing->load_selection() &&
                       drawing->reset(0, mesh_type, nullptr, 0) && drawing->select_all(selection);
    // Called whether or not those steps succeeded, so the plan's list is left on failure too.
    if (drawing != nullptr)
        drawing->leave_list();
    if (!found)
        Archi_frame::Archi_notify::alert(Archi_frame::alert_warning, tool_title, no_mesh_message,
                                         "OK", "", "");
    return found;
}

bool daylight_indicator::collect_boundary_objects(Archi_frame::Archi_select& selection)
{
    // Every boundary object of the plan on a visible, unlocked layer, selected or not.
    if (Archi_frame::Archi_plan* drawing = plan())
        if (drawing->reset(6, Archi_object::element_type, std::make_unique<screen_boundary>(), 0))
            drawing->select_all(selection);
    return true;
}

bool daylight_indicator::boundary_polygon(Archi_mesh& mesh, Archi_polygon& polygon)
{
    const Archi_polygon* held = mesh.get_polygon();
    if (held == nullptr)
        return false;
    const Archi_polygon outline(*held);
    std::vector<Archi_object> objects;
    if (!pick_objects_for_mesh(outline, objects))
        return false;
    boundary_chain chain;
    return chain.chain_objects(objects, polygon);
}

bool daylight_indicator::pick_objects_for_mesh(const Archi_polygon& outline,
                                               std::vector<Archi_object>& objects)
{
    Archi_polygon band(false, 5);
    // The grown outline is tested as an area, so an object well inside the site passes as well as
    // one on its edge. An end 0.05 outside is accepted, one 0.3 outside is not.
    if (!outline.resize_contour(outline_band, band))
        return false;
    bool found = false;
    for (Archi_object& object : boundary_objects)
        if (band.contains(object.get_position()) && band.contains(object.get_a_end()))
        {
            // The chain gets copies; matching later works on the boundary_objects members
            // themselves.
            objects.push_back(object);
            found = true;
        }
    return found;
}

bool daylight_indicator::build_envelope(Archi_mesh& terrain, const Archi_polygon& ring,
                                        Archi_mesh& envelope)
{
    envelope_builder builder;
    // The builder needs the terrain before compute can drape the ring over it.
    builder.init_from_mesh(terrain);
    return builder.compute(ring, envelope);
}

bool daylight_indicator::make_envelope_mesh(Archi_mesh& envelope, double rolling_height,
                                            std::int32_t& envelope_index,
                                            const Archi_frame::Host_guid& terrain)
{
    std::int16_t material = attribute_index({"Glass", "_GEN-Glass Clear"}, material_type);
    if (material == 0)
        material = fallback_material;
    // Kept in the member because the boundary objects receive the same material when they are
    // placed on the mesh.
    envelope_material = material;
    std::int16_t fill = attribute_index({"Empty Fill"}, fill_type);
    if (fill == 0)
        fill = fallback_fill;

    Archi_frame::Mesh_record& record = envelope.get_record();
    // A terrain at level 2.0 with a rolling height of 8.0 gives an envelope at level 10.0.
    record.level = record.level + rolling_height;
    Archi_frame::Element_header header = envelope.get_header();
    // Index and GUID were copied from the terrain and are cleared so that the envelope does not
    // carry the terrain's identity into create.
    header.index = 0;
    header.guid = Archi_frame::Host_guid{};
    envelope.set_header(header);
    record.value_130 = 0;
    // A rolling height of 8.0 gives 7.99999 here.
    record.value_144 = rolling_height - height_margin;
    record.material_top = material;
    record.material_bottom = material;
    record.material_side = material;
    record.fill = fill;
    record.pen4 = 0;
    envelope.set_modified();
    if (!envelope.create())
        return false;
    // Index and GUID are read only after create, since both were cleared above.
    envelope_index = envelope.get_index();
    const Archi_frame::Host_guid made = envelope.get_guid();
    // follow_mesh_edit reads this value back as the type to fetch the linked element by, so it
    // must stay the mesh type.
    Archi_frame::host_element_guid_135(terrain, made, envelope_link_value);
    return true;
}

void daylight_indicator::link_source_mesh(std::int32_t envelope_index, std::int32_t terrain_index)
{
    Archi_frame::Host_guid envelope;
    Archi_frame::Host_guid terrain;
    // Solid links take GUIDs while the caller holds indices. If either lookup fails, no link is
    // made and nothing is reported.
    if (!guid_at(mesh_type, envelope_index, envelope) ||
        !guid_at(mesh_type, terrain_index, terrain))
        return;
    report_link_failure(
        Archi_frame::host_solid_link_create(envelope, terrain, Archi_frame::solid_subtract_up, 0));
}
