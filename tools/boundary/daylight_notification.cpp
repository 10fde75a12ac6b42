// Place Building Envelope after the run: the host reports edits of the terrain meshes and
// boundary objects the run watched. A terrain's drag, elevation, mirror or rotation is repeated
// on the elements linked from it that the user's edit did not already cover; a boundary
// object's "bHeight", "dayAng" and "yard" go into the start or end values of the neighbours
// linked from it. Corner angles, profiles and the envelope mesh itself wait for the next run.

#include "tools/boundary/daylight_indicator.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/event.h"
#include "framework/database/element_links.h"
#include "framework/database/element_services.h"
#include "framework/database/mesh.h"
#include "framework/database/pick.h"
#include "framework/database/plan.h"
#include "framework/database/select.h"
#include "framework/elements/object.h"
#include "framework/libpart/parameter_memo.h"

#include <cmath>
#include <memory>

using Archi_frame::Archi_object;
using Archi_frame::Host_guid;

namespace
{

constexpr std::int32_t object_changed = 3;
constexpr std::int32_t element_edited = 4;
constexpr std::int32_t object_type = 6;
constexpr std::int32_t mesh_type = 10;
// A neighbour's end within this plan distance of an end of the edited object meets it there.
constexpr double meeting_distance = 0.2;

constexpr std::uint32_t code_of(const char (&text)[5])
{
    return std::uint32_t(std::uint8_t(text[0])) << 24 | std::uint32_t(std::uint8_t(text[1])) << 16 |
           std::uint32_t(std::uint8_t(text[2])) << 8 | std::uint32_t(std::uint8_t(text[3]));
}

bool followed_operation(std::uint32_t operation)
{
    return operation == code_of("DRAG") || operation == code_of("ELEV") ||
           operation == code_of("MIRR") || operation == code_of("ROTZ");
}

Archi_frame::Archi_plan* plan()
{
    Archi_frame::Archi_project_context* project =
        Archi_frame::Archi_application::instance().get_context();
    return project == nullptr ? nullptr : project->get_plan();
}

bool same_guid(const Host_guid& a, const Host_guid& b)
{
    return a.first == b.first && a.second == b.second;
}

// The one element of the GUID as the type, null when there is none.
std::unique_ptr<Archi_frame::Archi_element> fetch(Archi_frame::Archi_plan& drawing,
                                                  const Host_guid& guid, std::uint32_t type)
{
    Archi_frame::Element_list list;
    drawing.append_by_guid(list, guid, type);
    if (list.empty())
        return nullptr;
    return std::move(list.front());
}

// The parameters of a boundary object (its own get_angle and set_angle are its rotation's).
Archi_frame::Archi_parameter_memo& parameters(Archi_object& object)
{
    return object;
}

// The values an edited boundary object hands on to one end of a neighbour.
struct Corner_values
{
    double yard = 0.0;
    double height = 0.0;
    double day_angle = 0.0;
};

// Writes the values into the neighbour's start or end; true when any of them changed.
bool write_end(Archi_object& neighbour, const char* end, const Corner_values& values)
{
    const std::string side(end);
    const std::string yard = side + "Yard";
    const std::string height = side + "Height";
    const std::string angle = side + "DayAng";
    const bool same = neighbour.get_length(yard) == values.yard &&
                      neighbour.get_length(height) == values.height &&
                      parameters(neighbour).get_angle(angle) == values.day_angle;
    if (same)
        return false;
    neighbour.set_length(yard, values.yard);
    neighbour.set_length(height, values.height);
    parameters(neighbour).set_angle(angle, values.day_angle);
    return true;
}

} // namespace

bool daylight_indicator::notification(Archi_frame::Archi_notification_event& event)
{
    const std::int32_t code = event.get_notify_code();
    const std::int32_t type = event.get_element_type();
    if (code == object_changed && type == object_type)
        pass_on_object_edit(event);
    else if (code == element_edited && type == mesh_type)
    {
        platform::api::Notification_edit_record operation;
        Archi_frame::host_notify_call_219(&operation);
        if (followed_operation(operation.operation))
            follow_mesh_edit(event);
    }
    else if (code == element_edited && type == object_type)
        pass_on_object_edit(event);
    return false;
}

bool daylight_indicator::list_links(const Archi_frame::Archi_element& element,
                                    std::vector<Host_guid>& targets)
{
    // The wrapper never reads more GUIDs than the host's handle holds, whatever its count.
    return Archi_frame::linked_targets(element.get_guid(), targets) == 0 && !targets.empty();
}

void daylight_indicator::follow_mesh_edit(const Archi_frame::Archi_notification_event& event)
{
    Archi_frame::Archi_plan* drawing = plan();
    if (drawing == nullptr)
        return;
    const std::unique_ptr<Archi_frame::Archi_element> element =
        fetch(*drawing, event.get_element_guid(), mesh_type);
    if (element == nullptr || Archi_frame::Archi_mesh::cast(element.get()) == nullptr)
        return;
    std::vector<Host_guid> targets;
    if (!list_links(*element, targets))
        return;

    // What the host's own edit moved already: the elements of its selection.
    Archi_frame::Archi_select selected(drawing, 20);
    if (drawing->load_selection() && drawing->reset(0, 0, nullptr, 0))
        drawing->select_all(selected);
    drawing->leave_list();

    const Host_guid source = element->get_guid();
    for (const Host_guid& target : targets)
    {
        bool covered = false;
        for (std::int32_t i = 0; i < selected.size() && !covered; ++i)
            if (Archi_frame::Archi_element* picked = selected.at(i)->get_element())
                covered = same_guid(picked->get_guid(), target);
        if (covered)
            continue;
        std::uint32_t value = 0;
        if (Archi_frame::host_element_guid_138(source, target, value) != 0)
            continue;
        // The link's value is the linked element's type.
        if (const std::unique_ptr<Archi_frame::Archi_element> linked =
                fetch(*drawing, target, value))
        {
            const Archi_frame::Archi_notification_event copy(event);
            Archi_frame::apply_edit(*linked, copy);
        }
    }
}

void daylight_indicator::pass_on_object_edit(const Archi_frame::Archi_notification_event& event)
{
    // The stores below may be reported back while they run (or after): a value passed on is
    // not passed on again from the neighbour it reached.
    if (passing_on)
        return;
    Archi_frame::Archi_plan* drawing = plan();
    if (drawing == nullptr)
        return;
    const std::unique_ptr<Archi_frame::Archi_element> element =
        fetch(*drawing, event.get_element_guid(), object_type);
    Archi_object* edited = Archi_object::cast(element.get());
    if (edited == nullptr || edited->get_part_name() != boundary_part)
        return;
    std::vector<Host_guid> targets;
    if (!list_links(*edited, targets))
        return;

    Corner_values values;
    values.height = edited->get_length("bHeight");
    values.day_angle = parameters(*edited).get_angle("dayAng");
    values.yard = edited->get_length("Yard");
    const Archi_frame::Archi_point p = edited->get_position();
    const Archi_frame::Archi_point e = edited->get_a_end();

    passing_on = true;
    try
    {
        for (const Host_guid& target : targets)
        {
            const std::unique_ptr<Archi_frame::Archi_element> linked =
                fetch(*drawing, target, object_type);
            Archi_object* neighbour = Archi_object::cast(linked.get());
            if (neighbour == nullptr)
                continue;
            // Whether the neighbour starts at its A end rather than its placement point.
            const bool x = neighbour->get_bool("flip") != neighbour->is_mirrored();
            const Archi_frame::Archi_point pb = neighbour->get_position();
            const Archi_frame::Archi_point eb = neighbour->get_a_end();
            const double d1 = std::min(pb.distance_2d(e), pb.distance_2d(p));
            const double d2 = std::min(eb.distance_2d(e), eb.distance_2d(p));
            const bool placement_end = d1 <= meeting_distance && d2 >= d1;
            const bool a_end = d2 <= meeting_distance && d1 >= d2;
            bool changed = false;
            if ((placement_end && !x) || (a_end && x))
                changed = write_end(*neighbour, "start", values) || changed;
            if ((placement_end && x) || (a_end && !x))
                changed = write_end(*neighbour, "end", values) || changed;
            // An object that holds these values already is left as it is, so that a store
            // reported back reaches no further.
            if (changed)
                neighbour->store();
        }
    }
    catch (...)
    {
        passing_on = false;
        throw;
    }
    passing_on = false;
}
