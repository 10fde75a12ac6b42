#include "tools/boundary/create_boundary.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/alert.h"
#include "framework/database/mesh.h"
#include "framework/database/plan.h"
#include "framework/database/select.h"
#include "framework/geometry/polar.h"
#include "tools/boundary/boundary_chain.h"
#include "tools/boundary/create_mesh.h"
#include "tools/tool_menu.h"

#include <cmath>
#include <numbers>

using Archi_frame::Archi_object;
using Archi_frame::Archi_point;
using Archi_frame::Archi_segment;

namespace
{

const char* const title = "Create Boundary from Mesh";
constexpr double two_pi = 2.0 * std::numbers::pi;
// The host's element filter: visible and unlocked layers.
constexpr std::uint32_t usable_layers = 6;

Archi_frame::Archi_plan* plan()
{
    Archi_frame::Archi_project_context* context =
        Archi_frame::Archi_application::instance().get_context();
    return context == nullptr ? nullptr : context->get_plan();
}

void alert(std::int16_t type, const std::string& message)
{
    Archi_frame::Archi_notify::alert(type, title, message, "OK", "", "");
}

// The object's A side by its own record: the A factor unscaled, counter-clockwise by the
// rotation, a half turn more when mirrored.
Archi_segment a_side(const Archi_object& object)
{
    const Archi_point start = object.get_position();
    const double angle = object.get_angle() + (object.is_mirrored() ? std::numbers::pi : 0.0);
    const double a = object.get_a_factor();
    return Archi_segment(
        Archi_point(start.x, start.y, 0.0),
        Archi_point(start.x + a * std::cos(angle), start.y + a * std::sin(angle), 0.0));
}

} // namespace

bool create_boundary::screen_boundary::test(Archi_frame::Archi_element* element)
{
    Archi_object* object = Archi_object::cast(element);
    return object != nullptr && object->get_part_name() == create_mesh::boundary_part;
}

create_boundary::create_boundary() = default;

create_boundary::~create_boundary() = default;

std::string create_boundary::name() const
{
    return "Create Boundary from Mesh";
}

bool create_boundary::menu_command(Archi_frame::Archi_menu_event& event)
{
    return run_menu_command(event, tool_menu_id, tool_item::create_boundary, [this] { run(); });
}

bool create_boundary::edge_has_boundary(const Archi_segment& edge,
                                        const Archi_frame::Archi_select& boundaries)
{
    Archi_segment flat(edge);
    flat.set_start(Archi_point(edge.get_start().x, edge.get_start().y, 0.0));
    flat.set_end(Archi_point(edge.get_end().x, edge.get_end().y, 0.0));
    for (std::int32_t i = 0; i < boundaries.size(); ++i)
        if (const Archi_frame::Archi_pick* pick = boundaries.at(i))
            if (const Archi_object* object = Archi_object::cast(pick->get_element()))
                if (a_side(*object).overlaps(flat, 3))
                    return true;
    return false;
}

bool create_boundary::extend_last_edge(std::vector<Archi_segment>& edges,
                                       const Archi_segment& segment)
{
    if (edges.empty())
        return false;
    Archi_segment& last = edges.back();
    if (!last.is_parallel(segment) || !(last.get_end() == segment.get_start()))
        return false;
    last.set_end(segment.get_end());
    return true;
}

bool create_boundary::load_boundary_part(std::unique_ptr<Archi_object>& holder)
{
    if (load_part_object(create_mesh::boundary_part, holder))
        return true;
    alert(Archi_frame::alert_error,
          "Unable to load the library part 'Vellacor Boundary'. The Create Boundary from Mesh "
          "tool cannot run when this library part is unavailable.");
    return false;
}

bool create_boundary::collect_meshes(Archi_frame::Archi_select& meshes)
{
    Archi_frame::Archi_plan* drawing = plan();
    const bool found = drawing->load_selection() &&
                       drawing->reset(0, Archi_frame::Archi_mesh::element_type, nullptr, 0) &&
                       drawing->select_all(meshes);
    drawing->leave_list();
    if (!found)
        alert(Archi_frame::alert_warning,
              "This tool requires a selection of mesh elements to work against.  Please select "
              "at least one mesh and re-run this tool.");
    return found;
}

bool create_boundary::run()
{
    Archi_frame::Archi_plan* drawing = plan();
    if (drawing == nullptr)
        return false;
    std::vector<Archi_segment> edges;
    Archi_frame::Archi_select meshes(nullptr, 20);
    Archi_frame::Archi_select boundaries(nullptr, 20);
    std::unique_ptr<Archi_object> holder;
    // The part comes first: without it nothing is looked at.
    if (!load_boundary_part(holder) || !collect_meshes(meshes))
        return false;
    // Every placed boundary object of the project on a visible, unlocked layer, selected or not.
    drawing->leave_list();
    if (drawing->reset(usable_layers, Archi_object::element_type,
                       std::make_unique<screen_boundary>(), 0))
        drawing->select_all(boundaries);

    for (std::int32_t m = 0; m < meshes.size(); ++m)
    {
        Archi_frame::Archi_mesh* mesh = Archi_frame::Archi_mesh::cast(meshes.at(m)->get_element());
        Archi_frame::Archi_polygon* read = mesh == nullptr ? nullptr : mesh->get_polygon();
        if (read == nullptr)
            continue;
        Archi_frame::Archi_polygon outline(*read);
        outline.set_orientation(1);
        outline.flatten();
        edges.clear();
        for (std::int32_t i = 0; i < outline.vertex_count(0); ++i)
        {
            const Archi_segment edge = outline.get_segment(i);
            if (edge_has_boundary(edge, boundaries))
                continue;
            if (!extend_last_edge(edges, edge))
                edges.push_back(edge);
        }
        // The polygon's first vertex may split a side in two.
        if (edges.size() > 1 && extend_last_edge(edges, edges.front()))
            edges.erase(edges.begin());
        for (const Archi_segment& edge : edges)
        {
            Archi_object object(*holder);
            object.set_layer(mesh->get_layer());
            const Archi_point start = edge.get_start();
            object.set_position(Archi_point(start.x, start.y, start.z));
            object.set_level(start.z);
            object.set_a_factor(edge.length());
            object.set_angle(two_pi - Archi_frame::Archi_polar(edge).get_angle());
            if (!object.create(drawing))
            {
                alert(Archi_frame::alert_error,
                      "A boundary object could not be created in the project.");
                return false;
            }
        }
    }
    return true;
}
