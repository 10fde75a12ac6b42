/*
 * Runs the host's object settings dialog for a prototype and turns the answer into a new, unplaced
 * object. The prototype is first stored as the host's default, then the dialog repeats until it
 * fails, is cancelled or its layer is accepted. One error value steers that loop: success with a
 * refused layer means ask again, and any other code means stop. A keeper created before the
 * defaults are overwritten restores them at the end if the caller asked for that. The parameter
 * handle in the settings record is given back before each dialog and once more after the loop.
 */
#include "framework/elements/object_settings.h"

#include "framework/base/alert.h"
#include "framework/base/host_api_environment.h"
#include "framework/base/host_api_site.h"
#include "framework/base/project_services.h"
#include "framework/database/memo.h"
#include "framework/database/plan.h"
#include "framework/elements/object.h"

#include "platform/api/result_codes.h"

#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;
namespace env = platform::api::environment;
namespace pr = platform::api::project;

namespace
{

constexpr std::uint32_t object_type = 6;
constexpr std::uint32_t layer_attribute = 2;

// The mask has every bit set, so the host takes each field of the record and not just a selection.
void write_defaults(const Element_record& record, const Memo_record& memo)
{
    Element_mask every_field;
    std::memset(every_field.bytes, 0xFF, sizeof every_field.bytes);
    host_call<api::slot_host_element_change_defaults>(&record, &memo, &every_field);
}

Archi_drawing* project_plan()
{
    Archi_project_services* context = Archi_project_services::current();
    return context == nullptr ? nullptr : context->get_plan();
}

// The part index is read at a byte offset into the element, and memcpy does this without relying
// on alignment or on the type stored there. set_settings_part writes the same place.
std::uint32_t settings_part(const Object_settings_record& settings)
{
    std::uint32_t index = 0;
    std::memcpy(&index,
                reinterpret_cast<const std::uint8_t*>(&settings.element) +
                    env::object_settings_libpart_offset,
                sizeof index);
    return index;
}

void set_settings_part(Object_settings_record& settings, std::uint32_t index)
{
    std::memcpy(reinterpret_cast<std::uint8_t*>(&settings.element) +
                    env::object_settings_libpart_offset,
                &index, sizeof index);
}

// The host's field may fill all 256 bytes without a terminator, so the length is bounded by the
// array.
std::string field_text(const char (&field)[256])
{
    return std::string(field, strnlen(field, sizeof field));
}

// The layer check of one answer of the dialog: true when the settings are accepted; false with
// the error 0 to open the dialog again, or with the error set to end.
bool layer_accepted(const Object_settings_record& settings, Host_result& error)
{
    pr::Attribute_record layer;
    layer.type = layer_attribute;
    layer.index = settings.element.header.layer;
    const Host_result read = host_call<api::slot_host_attribute_get>(&layer);
    if (read != api::err_ok)
    {
        // Whatever the user answers, a layer that cannot be read ends the dialog.
        error = read;
        Archi_object_settings::ask_layer(error, Archi_object_settings::layer_missing, "");
        return false;
    }
    const std::string name = field_text(layer.name);
    if ((layer.flags & Archi_object_settings::flag_outside_workspace) != 0)
    {
        Archi_object_settings::ask_layer(error, Archi_object_settings::layer_outside_workspace,
                                         name);
        return false;
    }
    // Locked is tested before hidden, so a layer that is both (flags 0x3) raises one question,
    // about the lock. Agreeing then clears both bits below: 0x13 would become 0x10.
    std::int32_t case_code = -1;
    if ((layer.flags & Archi_object_settings::flag_locked) != 0)
        case_code = Archi_object_settings::layer_locked;
    else if ((layer.flags & Archi_object_settings::flag_hidden) != 0)
        case_code = Archi_object_settings::layer_hidden;
    if (case_code < 0)
        return true;
    if (!Archi_object_settings::ask_layer(error, case_code, name))
        return false;
    // Only the two bits the user agreed to change: the layer's other flags are the host's.
    layer.flags = static_cast<std::uint16_t>(
        layer.flags & ~(Archi_object_settings::flag_hidden | Archi_object_settings::flag_locked));
    // A failed change still returns true but leaves its code in error, which ends the loop in
    // choose_settings with no object.
    error = host_call<api::slot_host_attribute_change>(&layer, nullptr);
    return true;
}

} // namespace

Archi_object_settings::defaults_keeper::defaults_keeper()
{
    // The type goes in before the call because the header tells the host whose defaults are
    // wanted.
    record.header.type = object_type;
    valid = host_element_default_settings(record, memo) == api::err_ok;
    if (!valid)
        host_dispose_memo(memo);
}

Archi_object_settings::defaults_keeper::~defaults_keeper()
{
    // Defaults that could not be read are not written back, since the record would then hold
    // nothing of the host's.
    if (valid)
        write_defaults(record, memo);
    host_dispose_memo(memo);
}

std::unique_ptr<Archi_object>
Archi_object_settings::choose_settings(std::unique_ptr<Archi_object>& holder, bool keep_defaults,
                                       std::uint32_t variation, bool check_layer)
{
    if (!holder)
        return nullptr;
    Object_settings_record settings;
    settings.element.header.type = object_type;
    settings.element.header.variation = variation;
    std::unique_ptr<defaults_keeper> saved;
    // The keeper has to exist before store_as_default below, or it would save the prototype's
    // settings instead of the user's.
    if (keep_defaults)
        saved = std::make_unique<defaults_keeper>();
    holder->store_as_default(project_plan());
    set_settings_part(settings, *holder->get_libpart_index_field());

    Host_result error = api::err_ok;
    for (;;)
    {
        // A dialog opened again answers a fresh list; the one before is given back first.
        host_dispose_param_handle(&settings.parameters);
        error = host_object_settings_dialog(settings);
        if (error != api::err_ok || !check_layer)
            break;
        // The loop goes on only when the layer was refused and error is still 0, the "Choose
        // Layer" answer. The settings record is kept, so the next dialog starts from the last
        // choices.
        if (layer_accepted(settings, error) || error != api::err_ok)
            break;
    }

    std::unique_ptr<Archi_object> chosen;
    if (error == api::err_ok)
    {
        // The user may have picked another part in the dialog, so the object is made from the
        // index in the answer and not from the prototype's.
        std::unique_ptr<Archi_element> made =
            Archi_lib_part::create_from_index(settings_part(settings), 0);
        if (Archi_object* object = Archi_object::cast(made.get()))
        {
            // Ownership moves only after the cast has succeeded; an element of another kind stays
            // with made and is destroyed there, and the result is null.
            made.release();
            chosen.reset(object);
            Object_record record;
            std::memcpy(static_cast<void*>(&record), &settings.element, sizeof record);
            chosen->set_record(record);
            chosen->set_parameters(settings.parameters);
            chosen->set_layer(settings.element.header.layer);
            // The holder gets its own copy, so the caller can change or place the returned object
            // without touching the prototype.
            holder = std::make_unique<Archi_object>(*chosen);
        }
    }
    host_dispose_param_handle(&settings.parameters);
    // The defaults go back here, after the last use of the settings; without a keeper this does
    // nothing.
    saved.reset();
    return chosen;
}

std::string Archi_object_settings::layer_message(std::int32_t case_code, const std::string& name)
{
    // The text for a missing layer also serves any case code the switch does not list.
    const char* tail = "missing.  Please";
    switch (case_code)
    {
    case layer_hidden:
        tail = "hidden.  Please show it or";
        break;
    case layer_locked:
        tail = "locked.  Please unlock it or";
        break;
    case layer_outside_workspace:
        tail = "not in the current workspace.  Please";
        break;
    default:
        break;
    }
    return "The Layer named \"" + name + "\" is " + tail + " select another layer for this tool.";
}

bool Archi_object_settings::ask_layer(Host_result& error, std::int32_t case_code,
                                      const std::string& name)
{
    // The third button's text stays empty for a missing layer or one outside the workspace, as
    // there is no flag to clear for them.
    std::string third;
    if (case_code == layer_hidden)
        third = "Show Layer";
    else if (case_code == layer_locked)
        third = "Unlock Layer";
    Archi_message information("Information");
    const std::int32_t answer =
        information.alert(alert_warning, "Editing...", layer_message(case_code, name),
                          "Choose Layer", "Cancel", third);
    if (answer == 1)
        return false;
    // Answer 3 counts only when a third button was offered; otherwise it falls through to cancel
    // like any other answer.
    if (answer == 3 && !third.empty())
        return true;
    error = api::err_cancel;
    return false;
}

} // namespace Archi_frame
