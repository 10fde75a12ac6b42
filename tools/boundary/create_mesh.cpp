#include "tools/boundary/create_mesh.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/alert.h"
#include "framework/database/layer_state.h"
#include "framework/database/mesh.h"
#include "framework/database/plan.h"
#include "framework/database/select.h"
#include "framework/database/specification.h"
#include "framework/geometry/polar.h"
#include "tools/boundary/boundary_chain.h"
#include "tools/tool_menu.h"

#include <numbers>

using Archi_frame::Archi_object;
using Archi_frame::Archi_point;

const char* const create_mesh::boundary_part = "Vellacor Boundary";

namespace
{

const char* const title = "Create Mesh";

Archi_frame::Archi_project_context* context()
{
    return Archi_frame::Archi_application::instance().get_context();
}

void alert(std::int16_t type, const std::string& message)
{
    Archi_frame::Archi_notify::alert(type, title, message, "OK", "", "");
}

void make_usable(std::int16_t layer)
{
    if (Archi_frame::Archi_specification* specification = context()->get_specification())
        specification->make_layer_usable(layer);
}

} // namespace

bool create_mesh::screen_boundary::test(Archi_frame::Archi_element* element)
{
    Archi_object* object = Archi_object::cast(element);
    return object != nullptr && object->get_part_name() == boundary_part;
}

create_mesh::create_mesh() = default;

create_mesh::~create_mesh() = default;

std::string create_mesh::name() const
{
    return "Create Mesh";
}

bool create_mesh::menu_command(Archi_frame::Archi_menu_event& event)
{
    return run_menu_command(event, tool_menu_id, tool_item::create_mesh, [this] { run(); });
}

void create_mesh::run()
{
    // Layers the run makes visible or unlocked are put back on every way out.
    const Archi_frame::Archi_layer_snapshot layers(true);
    Archi_frame::Archi_mesh mesh;
    Archi_frame::Archi_select selection(nullptr, 20);
    Archi_frame::Archi_polygon outline(false, 5);
    Archi_frame::Archi_plan* plan = context()->get_plan();
    if (plan == nullptr || !collect_selection(selection))
        return;
    if (!build_outline(selection, outline))
        return;
    const std::int16_t layer = selection.at(0)->get_element()->get_layer();
    make_usable(layer);
    mesh.set_layer(layer);
    if (outline.is_valid())
        mesh.set_polygon(outline);
    if (!mesh.create(plan))
        alert(Archi_frame::alert_error, "The mesh could not be created in the project.");
}

bool create_mesh::collect_selection(Archi_frame::Archi_select& selection)
{
    Archi_frame::Archi_plan* plan = context()->get_plan();
    const bool found =
        plan->load_selection() &&
        plan->reset(0, Archi_object::element_type, std::make_unique<screen_boundary>(), 0) &&
        plan->select_all(selection) && selection.size() >= 2;
    if (!found)
        alert(Archi_frame::alert_warning,
              "This tool requires a selection of boundary items, that will define the border of "
              "the new mesh.  Please select two or more boundary items and re-run this tool.");
    plan->leave_list();
    return found;
}

bool create_mesh::build_outline(Archi_frame::Archi_select& selection,
                                Archi_frame::Archi_polygon& outline)
{
    Archi_frame::Archi_path path(5);
    boundary_chain chain;
    bool chained = chain.chain_selection(selection, path);
    // Closure is judged on the chaining's own grid; the last corner then sits exactly on the
    // first, so the closing repeat goes with the short edges instead of leaving a sliver.
    const bool closed = chained && boundary_chain::snap_closed(path);
    if (!chained || !Archi_frame::Archi_polygon(path).is_simple(true))
    {
        alert(Archi_frame::alert_warning,
              "The selection of boundary objects do not form a single polygon, or form an "
              "invalid polygon. Please check your selection of boundary objects.");
        return false;
    }
    if (!closed)
    {
        if (!confirm_open())
            return false;
        if (!add_closing_object(path, selection.at(0)->get_element()->get_layer()))
            return false;
    }
    outline = Archi_frame::Archi_polygon(path);
    outline.remove_short_edges(6);
    return true;
}

bool create_mesh::confirm_open()
{
    return Archi_frame::Archi_notify::alert(
               Archi_frame::alert_warning, title,
               "The selection of boundary objects creates an open polygon. If you wish to "
               "proceed, a new boundary object will be created to close the polygon.",
               "Continue", "Cancel", "") == 1;
}

bool create_mesh::load_boundary_part(std::unique_ptr<Archi_object>& holder)
{
    if (load_part_object(boundary_part, holder))
        return true;
    alert(Archi_frame::alert_error,
          "The Create Mesh tool requires 'Vellacor Boundary' to be in the loaded libraries.  "
          "Please add this object to the loaded libraries using the 'Library Manager...' menu.");
    return false;
}

bool create_mesh::add_closing_object(Archi_frame::Archi_path path, std::int16_t layer)
{
    std::unique_ptr<Archi_object> object;
    if (!load_boundary_part(object))
        return false;
    const Archi_point first = path.get_vertex(0);
    const Archi_point last = path.get_vertex(path.vertex_count() - 1);
    const Archi_frame::Archi_polar run(
        Archi_point(last.x - first.x, last.y - first.y, last.z - first.z));
    // The polar angle runs clockwise in [0, 2pi); the rotation counter-clockwise in (0, 2pi].
    object->set_angle(2.0 * std::numbers::pi - run.get_angle());
    object->set_a_factor(run.get_distance());
    object->set_layer(layer);
    object->set_position(Archi_point(first.x, first.y, first.z));
    object->set_level(first.z);
    make_usable(layer);
    if (object->create(context()->get_plan()))
        return true;
    alert(Archi_frame::alert_error,
          "The closing boundary object could not be created in the project.");
    return false;
}
