/*
 * Runs a boundary survey from the menu command to the closing edge. A run asks for the start
 * point, reads the project's north and angle unit, offers the settings in object mode and opens a
 * modeless palette. Button presses then arrive in item_clicked, whose press methods pass the
 * shared survey record to the current edge strategy, which places elements and moves the record's
 * current point. Add makes the strategy and closing the palette drops it, while the object
 * template lasts from run to run.
 */
#include "tools/boundary/boundary_dlg.h"

#include "tools/tool_menu.h"

#include "framework/app/application.h"
#include "framework/app/input.h"
#include "framework/app/project_context.h"
#include "framework/base/alert.h"
#include "framework/base/event.h"
#include "framework/base/host_api_site.h"
#include "framework/base/undo_scope.h"
#include "framework/database/element_services.h"
#include "framework/database/spec_cache.h"
#include "framework/elements/object.h"
#include "framework/elements/object_settings.h"
#include "framework/libpart/lib_part.h"

#include <cmath>
#include <numbers>

using Archi_frame::Archi_object;

namespace
{

constexpr double two_pi = 2.0 * std::numbers::pi;

// Where the host docks the survey palette.
GS::Guid palette_guid()
{
    GS::Guid guid;
    guid.ConvertFromString("6F1C2B9E-4D3A-4E57-9B21-5A0C3D8E7F14");
    return guid;
}

} // namespace

boundary_dlg::boundary_dlg() : Archi_dialog(palette_resource, false)
{
    survey.current = Archi_frame::Archi_point(0.0, 0.0, 0.0);
    survey.start = Archi_frame::Archi_point(0.0, 0.0, 0.0);
}

// Defined here because the header only forward-declares Archi_object, and destroying the template
// needs the full type.
boundary_dlg::~boundary_dlg() = default;

// Also serves as the label of the undo step that each of the three button presses opens.
std::string boundary_dlg::name() const
{
    return "Boundary Dialog";
}

bool boundary_dlg::menu_command(Archi_frame::Archi_menu_event& event)
{
    if (event.get_menu_id() != tool_menu_id)
        return false;
    const std::int16_t item = event.get_menu_item();
    if (item != tool_item::survey_boundary_objects && item != tool_item::survey_boundary_lines)
        return false;
    // Each button press is its own step; the command itself opens none.
    if (!is_open())
        run(item == tool_item::survey_boundary_objects ? mode_objects : mode_lines);
    // The command counts as handled even when an open palette keeps a new run from starting, so
    // the survey in progress keeps its state.
    return true;
}

// The result is in the sense used for placing edges, where a positive angle turns towards -y.
// Under the counter-clockwise unit a bearing of 90 gives -pi/2, which points to +y. Otherwise the
// bearing runs clockwise from north: with north at pi/2, bearing 0 gives -pi/2 (+y) and bearing 90
// gives 0 (+x). fmod drops whole turns but keeps the sign, so 450 acts as 90 and -450 as -90.
double boundary_dlg::edge_angle(double bearing, double north, std::uint32_t angle_unit)
{
    const double radians = bearing * std::numbers::pi / 180.0;
    if (angle_unit == angle_unit_counter_clockwise)
        return -std::fmod(radians, two_pi);
    return std::fmod(radians, two_pi) - north;
}

double boundary_dlg::read_north()
{
    Archi_frame::Project_location location;
    Archi_frame::host_get_location(location);
    return location.north;
}

std::uint32_t boundary_dlg::read_angle_unit()
{
    Archi_frame::Preference_record preferences;
    Archi_frame::host_get_unit_preferences(preferences);
    return preferences.angle_unit;
}

void boundary_dlg::run(std::uint32_t survey_mode)
{
    Archi_frame::Archi_project_context* context =
        Archi_frame::Archi_application::instance().get_context();
    if (context != nullptr)
        if (Archi_frame::Archi_spec_cache* cache = context->get_spec_cache())
            cache->clear();
    Archi_frame::Archi_point clicked;
    try
    {
        clicked = Archi_frame::input_point("Click to position the boundary");
    }
    catch (const User_abort_err&)
    {
        // The user cancelled the click: nothing to tell. Any other failure is a fault and
        // goes on to the callback, which reports it.
        return;
    }
    survey.start = Archi_frame::Archi_point(clicked.get_x(), clicked.get_y(), 0.0);
    // Add makes a strategy even for a length too small to place. Without this reset, a Flip after
    // such an Add would look up and turn the last edge of the previous survey.
    survey.last_edge = Archi_frame::Host_guid{};
    survey.current = survey.start;
    // North and angle unit are read once per run, so changing them in the project while the
    // palette is open affects only the next survey.
    north = read_north();
    angle_unit = read_angle_unit();
    mode = survey_mode;
    // A cancel here returns before the palette opens, so no edge can be added without settings.
    if (mode == mode_objects && !choose_object_settings())
        return;
    const GS::Guid guid = palette_guid();
    open_palette(true, &guid);
}

bool boundary_dlg::choose_object_settings()
{
    // The part is loaded only when there is no template yet; later runs start from the one already
    // held.
    if (!object_template && !load_boundary_part(object_template))
        return false;
    // The settings dialog comes back for as long as the layer check asks for another layer; a
    // cancel in either dialog ends the run.
    for (;;)
    {
        std::unique_ptr<Archi_object> chosen = edit_object_settings(object_template);
        if (!chosen)
            return false;
        const std::int16_t answer = Archi_frame::check_layer(*chosen);
        if (answer == Archi_frame::layer_cancel)
            return false;
        if (answer != Archi_frame::layer_choose_other)
            return true;
    }
}

std::unique_ptr<Archi_object>
boundary_dlg::edit_object_settings(std::unique_ptr<Archi_object>& holder)
{
    // The host's defaults are put back afterwards; the layer is checked by the caller.
    return Archi_frame::Archi_object_settings::choose_settings(holder, true, 0, false);
}

bool boundary_dlg::load_boundary_part(std::unique_ptr<Archi_object>& holder)
{
    std::unique_ptr<Archi_frame::Archi_element> element =
        Archi_frame::Archi_lib_part::create_from_name(boundary_part, nullptr, 0);
    if (Archi_object* object = Archi_object::cast(element.get()))
    {
        // The cast pointer refers to the object that element owns, so element must let go before
        // the holder takes it, or it would be deleted twice.
        element.release();
        holder.reset(object);
        return true;
    }
    Archi_frame::Archi_notify::alert(Archi_frame::alert_error, "Survey Boundary",
                                     missing_part_message, "OK", "", "");
    return false;
}

// Called on each Add. Replacing the strategy loses nothing, because the progress of the survey is
// kept in the survey record and not in the strategy.
void boundary_dlg::make_edge()
{
    if (mode == mode_objects)
        edge = std::make_unique<boundary_object>(object_template.get());
    else
        edge = std::make_unique<boundary_line>();
}

void boundary_dlg::initialising(std::int64_t)
{
    set_size(palette_width, palette_height, 0);
}

void boundary_dlg::closing(std::int16_t)
{
    // Without a strategy, Flip and Finish place nothing until the next run's first Add, which
    // makes one for that run's mode.
    edge.reset();
}

std::int16_t boundary_dlg::item_clicked(std::int16_t item, std::int64_t data)
{
    std::int16_t result = 0;
    switch (item)
    {
    case item_add:
        result = press_add();
        break;
    case item_flip:
        result = press_flip();
        break;
    case item_finish:
        result = press_finish();
        break;
    default:
        return Archi_dialog::item_clicked(item, data);
    }
    // Zero means the press succeeded and the palette stays open for the next edge. Finish, and an
    // Add or Flip that fails, answer with their own item number and go on to close it.
    if (result == 0)
        return Archi_dialog::item_clicked(item, data);
    // A non-zero answer ends the palette; the dialog closes itself, as the dialog manager
    // leaves a modeless dialog open whatever its click answers.
    close_modeless();
    return result;
}

std::int16_t boundary_dlg::press_add()
{
    make_edge();
    // The scope lasts until the method returns, so whatever this press places falls into one undo
    // step.
    Archi_frame::Archi_undo_scope step(name());
    const double length = get_item_real(item_length);
    const double bearing = get_item_real(item_bearing);
    if (!edge->add_edge(survey, edge_angle(bearing, north, angle_unit), length))
        return item_add;
    set_focus(item_bearing);
    return 0;
}

std::int16_t boundary_dlg::press_flip()
{
    Archi_frame::Archi_undo_scope step(name());
    // Before the first Add there is no strategy, and the press only moves the focus back to the
    // bearing.
    if (edge && !edge->flip_edge(survey))
        return item_flip;
    set_focus(item_bearing);
    return 0;
}

std::int16_t boundary_dlg::press_finish()
{
    // The palette closes whatever close_boundary answers, and if no edge was ever added there is
    // nothing to close.
    Archi_frame::Archi_undo_scope step(name());
    if (edge)
        edge->close_boundary(survey);
    return item_finish;
}
