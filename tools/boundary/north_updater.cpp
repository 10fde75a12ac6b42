/*
 * Places a north-arrow object that carries its own GUID, then turns the project north whenever
 * that arrow is rotated. The menu command leads to run(), which writes the GUID and starts the
 * watch. Host notifications lead to turn_north(), which checks that the arrow names itself,
 * compares its angle with that of its previous state and writes the new north to the project
 * location. The flag turning links the two ends of a change: a successful turn sets it, and
 * notification code -1 clears it.
 */
#include "tools/boundary/north_updater.h"

#include "tools/tool_menu.h"

#include "framework/app/application.h"
#include "framework/app/input.h"
#include "framework/app/project_context.h"
#include "framework/base/alert.h"
#include "framework/base/event.h"
#include "framework/base/host_api_site.h"
#include "framework/base/story_list.h"
#include "framework/base/text_convert.h"
#include "framework/base/undo_scope.h"
#include "framework/database/element_services.h"
#include "framework/database/memo.h"
#include "framework/database/plan.h"
#include "framework/elements/object.h"
#include "framework/elements/object_settings.h"
#include "framework/libpart/lib_part.h"
#include "framework/libpart/parameter.h"

#include <cmath>
#include <numbers>

using Archi_frame::Archi_object;

namespace
{

constexpr double two_pi = 2.0 * std::numbers::pi;
constexpr std::uint32_t string_parameter = 12;
// What the host answers for an element it reads with a warning; the record is still whole.
constexpr Archi_frame::Host_result read_with_warning = 0x8106012E;

Archi_frame::Archi_project_context* context()
{
    return Archi_frame::Archi_application::instance().get_context();
}

// Null when there is no project context, so notification() tests the result before it rebuilds.
Archi_frame::Archi_plan* plan()
{
    Archi_frame::Archi_project_context* project = context();
    return project == nullptr ? nullptr : project->get_plan();
}

// A parameter of the right name but another type counts as missing, so text is read and written
// only where the part holds a string.
bool has_string_parameter(Archi_object& object, const std::string& name)
{
    const Archi_frame::Archi_parameter* parameter = object.find_parameter(name);
    return parameter != nullptr && parameter->type_code() == string_parameter;
}

} // namespace

north_updater::north_updater() = default;

north_updater::~north_updater() = default;

std::string north_updater::name() const
{
    return "North Update";
}

bool north_updater::menu_command(Archi_frame::Archi_menu_event& event)
{
    if (event.get_menu_id() != tool_menu_id || event.get_menu_item() != tool_item::north_arrow)
        return false;
    // The command counts as handled even when run() places nothing, since run() returns no
    // outcome.
    run();
    return true;
}

void north_updater::run()
{
    // Only the path that places an arrow reaches step.close(); every earlier return leaves the
    // step to its destructor.
    Archi_frame::Archi_undo_scope step(step_name);
    // The story list is loaded first because the arrow's story index is taken from it after the
    // click.
    if (Archi_frame::Archi_project_context* project = context())
        if (Archi_frame::Archi_story_list* stories = project->get_stories())
            stories->load();

    std::unique_ptr<Archi_frame::Archi_element> element =
        Archi_frame::Archi_lib_part::create_from_name(arrow_part, nullptr, 0);
    Archi_object* found = Archi_object::cast(element.get());
    if (found == nullptr)
    {
        Archi_frame::Archi_notify::alert(Archi_frame::alert_warning, "Missing Library Part",
                                         missing_part_message, "OK", "", "");
        return;
    }
    // The cast pointer refers to the object that element owns. Ownership is given up here before
    // prototype takes it, or the object would be deleted twice; on the failed cast above, element
    // still frees it.
    element.release();
    std::unique_ptr<Archi_object> prototype(found);

    std::unique_ptr<Archi_object> arrow =
        Archi_frame::Archi_object_settings::choose_settings(prototype, true, 0, true);
    if (!arrow)
        return;

    Archi_frame::Archi_point clicked;
    try
    {
        clicked = Archi_frame::input_point("Click to place North Arrow");
    }
    catch (const User_abort_err&)
    {
        // A cancelled click places nothing; there is no fault to report.
        return;
    }
    arrow->set_position(clicked);
    arrow->set_level(clicked.get_z());
    if (Archi_frame::Archi_project_context* project = context())
        if (Archi_frame::Archi_story_list* stories = project->get_stories())
        {
            // The header is changed in a local copy and must be set back for the story index to
            // reach the arrow.
            Archi_frame::Element_header header = arrow->get_header();
            header.story = stories->get_current().get_index();
            arrow->set_header(header);
            arrow->set_modified();
        }

    // An arrow without its parameter could never name itself: place nothing rather than an
    // arrow that is left half set up.
    if (!has_string_parameter(*arrow, arrow_parameter))
    {
        Archi_frame::Archi_notify::alert(Archi_frame::alert_warning, "Missing Library Part",
                                         missing_parameter_message, "OK", "", "");
        return;
    }
    if (!arrow->create())
        return;
    // Written after create() has succeeded, so that the text is the GUID of the placed element,
    // the value is_own_arrow() later compares with. The parameter changes after creation, hence
    // the store() that follows.
    arrow->set_string(arrow_parameter, Archi_frame::to_wstring(arrow->get_guid()));
    arrow->store();
    Archi_frame::watch(*arrow, false);
    step.close();
}

bool north_updater::notification(Archi_frame::Archi_notification_event& event)
{
    const std::int32_t code = event.get_notify_code();
    if (code == -1)
    {
        turning = false;
        return false;
    }
    const bool database = code == 3 || code == 4;
    const bool model = code == 12 || code == 15;
    // The flag is tested before turn_north() runs. With codes 3, 3, -1 for an arrow of the tool, a
    // successful first turn makes the second 3 do nothing, and -1 allows turning again.
    if ((database || model) && !turning && turn_north(event))
    {
        if (Archi_frame::Archi_plan* drawing = plan())
        {
            if (database)
                drawing->rebuild_database();
            else
                drawing->rebuild();
        }
    }
    return false;
}

double north_updater::turned_north(double north, double d)
{
    // fmod keeps the sign of its dividend, so one added turn is not enough for a large negative d.
    // With north 0 and d -7 the sum is about -0.717, and the next step lifts it to about 5.566.
    double turned = std::fmod(north + d + two_pi, two_pi);
    if (turned < 0.0)
        turned += two_pi;
    // A tiny negative remainder plus two_pi can round to two_pi itself, which lies outside the
    // half-open range; this brings it back to 0.
    if (turned >= two_pi)
        turned -= two_pi;
    return turned;
}

bool north_updater::is_own_arrow(Archi_object& object)
{
    if (object.get_part_name() != arrow_part || !has_string_parameter(object, arrow_parameter))
        return false;
    // An arrow holding another element's GUID fails here, as would a duplicate with copied
    // parameters and a GUID of its own.
    return object.get_string(arrow_parameter) == Archi_frame::to_wstring(object.get_guid());
}

bool north_updater::turn_north(const Archi_frame::Archi_notification_event& event)
{
    if (event.get_element_type() != static_cast<std::int32_t>(Archi_object::element_type))
        return false;
    // Type and GUID tell the host which element to read into the record.
    Archi_frame::Element_record record;
    record.header.type = Archi_object::element_type;
    record.header.guid = event.get_element_guid();
    const Archi_frame::Host_result read =
        Archi_frame::host_call<platform::api::slot_host_element_get>(&record);
    if (read != 0 && read != read_with_warning)
        return false;
    std::unique_ptr<Archi_frame::Archi_element> made = Archi_object::make(record, plan(), nullptr);
    Archi_object* now = Archi_object::cast(made.get());
    if (now == nullptr || !is_own_arrow(*now))
        return false;
    std::unique_ptr<Archi_object> before;
    if (!get_previous_object(before))
        return false;
    const double d = now->get_angle() - before->get_angle();

    Archi_frame::Project_location location;
    if (!Archi_frame::host_get_location(location))
        return false;
    const double north = turned_north(location.north, d);
    if (!Archi_frame::host_get_location(location))
        return false;
    // Only north is replaced; the other fields go back as the host just returned them.
    location.north = north;
    if (!Archi_frame::host_change_location(location))
        return false;
    // Set only once the host has accepted the location, so a failed attempt does not block the
    // next notification.
    turning = true;
    return true;
}

bool north_updater::get_previous_object(std::unique_ptr<Archi_object>& holder)
{
    Archi_frame::Element_record record;
    record.header.type = Archi_object::element_type;
    Archi_frame::Memo_record memo;
    const bool read = Archi_frame::host_call_220(record, memo, 4) == 0 &&
                      record.header.type == Archi_object::element_type;
    if (read)
        holder = std::make_unique<Archi_object>(record, memo, plan());
    // Disposed whether or not the read succeeded, and only after the object has been built from
    // the memo. The holder is filled only when the result is true.
    Archi_frame::host_dispose_memo(memo);
    return read;
}
