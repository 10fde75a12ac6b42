/*
 * Answers an add-on's calls about the project location, the angle unit and the object settings
 * dialog, and hands out the state an element had before its edit. The state all of this shares is
 * the Site_store, which tests fill beforehand and read afterwards. Dispatcher codes reach it
 * through handlers that look the store up on each call, while slot 220 is a function of its own.
 * That slot depends on order: remember_watched_states must run before the edit, and the element is
 * recognised by the last entry in the delivered list, which notify_element writes just before it
 * calls the handler.
 */
#include "host/site_settings.h"

#include "host/element_services_store.h"
#include "host/parameter_list.h"
#include "host/project_store.h"
#include "host/slot_groups.h"

#include "platform/api/fourcc.h"
#include "platform/api/slot_functions.h"
#include "platform/gsroot/text.h"

#include <cstring>
#include <map>
#include <memory>

namespace host
{

namespace api = platform::api;
namespace env = platform::api::environment;

namespace
{

constexpr std::uint32_t object_type = 6;
constexpr std::uint32_t layer_type = 2;
// The only value before_edit serves; any other is a bad argument.
constexpr std::uint32_t pre_edit_value = 4;

// Part indices start at 1, so 0 is free to mean that no part has the name. Parts the project
// cannot read are passed over, and the first match wins.
std::int32_t part_by_name(Project_store& project, const std::string& name)
{
    const std::u16string wanted = CHUTF8ToUnicode(name);
    std::int32_t count = 0;
    project.libpart_count(&count);
    for (std::int32_t index = 1; index <= count; ++index)
    {
        platform::api::project::Libpart_record record;
        record.index = index;
        if (project.libpart_get(&record) == api::err_ok && record.name == wanted)
            return index;
    }
    return 0;
}

bool part_loaded(Project_store& project, std::int32_t index)
{
    platform::api::project::Libpart_record record;
    record.index = index;
    return index > 0 && project.libpart_get(&record) == api::err_ok;
}

// The field's place depends on the element type, so it is reached by byte offset, and memcpy
// avoids any demand on alignment.
std::uint32_t record_u32(const el::Element_record& record, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof value);
    return value;
}

void put_u32(el::Element_record& record, std::size_t offset, std::uint32_t value)
{
    std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + offset, &value, sizeof value);
}

// The list the dialog shows for the part: the default settings' own when they are of that
// part, else the part's default list.
std::vector<Host_parameter> dialog_parameters(Host& host, const el::Memo_record& defaults_memo,
                                              bool defaults_of_part, std::int32_t part)
{
    std::vector<Host_parameter> list;
    if (defaults_of_part && defaults_memo.parameters != nullptr &&
        read_parameter_handle(defaults_memo.parameters, &list, nullptr))
        return list;
    // A failed read may have left entries behind. After this, a part without a stored list gives
    // an empty one.
    list.clear();
    const auto found = environment_store(host).part_parameters.find(part);
    if (found != environment_store(host).part_parameters.end())
        list = found->second;
    return list;
}

// Only number and text are replaced; the rest of the parameter stays. A name the list lacks is
// ignored, and of two values with the same name the later one counts.
void apply_values(std::vector<Host_parameter>& list, const std::vector<Host_parameter>& values)
{
    for (const Host_parameter& value : values)
        for (Host_parameter& parameter : list)
            if (parameter.name == value.name)
            {
                parameter.number = value.number;
                parameter.text = value.text;
            }
}

// 'OBJS': the dialog opens on the default object settings of the record's variation, showing
// the record's part (else the defaults'); OK answers the settings, with the user's changes, in
// the record and the parameters in a fresh handle.
Host_result object_settings(Host& host, Site_store& site, void* p1)
{
    if (p1 == nullptr)
        return api::err_bad_argument;
    auto* settings = static_cast<env::Object_settings_record*>(p1);
    Object_settings_seen seen;
    Object_settings_answer answer;
    // Cancel is the starting answer, so an empty queue acts as a user who closes the dialog.
    answer.cancel = true;
    if (!site.object_settings.empty())
    {
        answer = site.object_settings.front();
        site.object_settings.pop_front();
        seen.scripted = true;
    }

    el::Element_record defaults;
    defaults.header.type = object_type;
    defaults.header.variation = settings->element.header.variation;
    el::Memo_record memo;
    Host_result result = element_store(host).read_defaults(defaults, memo);
    Project_store& project = project_store(host);
    std::int32_t part = static_cast<std::int32_t>(
        record_u32(settings->element, env::object_settings_libpart_offset));
    const std::int32_t default_part =
        static_cast<std::int32_t>(record_u32(defaults, env::object_settings_libpart_offset));
    // Zero in the record means no part was asked for.
    if (part == 0)
        part = default_part;
    std::int16_t layer = defaults.header.layer;
    // From here each step runs only while the result is still good. The first refusal therefore
    // decides, and control still reaches the disposal of the memo and the log entry.
    if (result == api::err_ok && answer.cancel)
        result = api::err_cancel;
    if (result == api::err_ok && !answer.part.empty())
    {
        part = part_by_name(project, answer.part);
        if (part == 0)
            result = api::err_cancel; // the user could not pick a part that is not loaded
    }
    if (result == api::err_ok && !answer.layer.empty())
    {
        layer = project.attribute_index(layer_type, answer.layer);
        if (layer == 0)
            result = api::err_cancel;
    }
    // Catches a part index from the record or the defaults that the project does not hold; a part
    // chosen by name has already been found.
    if (result == api::err_ok && !part_loaded(project, part))
        result = api::err_bad_argument;
    GSHandle parameters = nullptr;
    if (result == api::err_ok)
    {
        std::vector<Host_parameter> list =
            dialog_parameters(host, memo, part == default_part, part);
        apply_values(list, answer.parameters);
        parameters = make_parameter_handle(list);
        // A null handle is an error only when there were parameters to put in it.
        if (parameters == nullptr && !list.empty())
            result = api::err_memory;
    }
    // Must come after dialog_parameters, which reads the memo's parameter handle.
    dispose_memo_record(memo);
    seen.part = part;
    seen.layer = layer;
    seen.answer = result;
    // Refused and cancelled dialogs are logged too, with part or layer 0 when the chosen name was
    // not found.
    site.object_settings_log.push_back(seen);
    if (result != api::err_ok)
        return result;
    // The record becomes the default settings; of what the add-on sent, the variation is put back,
    // then the chosen layer and part are set.
    const el::Element_record sent = settings->element;
    settings->element = defaults;
    settings->element.header.variation = sent.header.variation;
    settings->element.header.layer = layer;
    put_u32(settings->element, env::object_settings_libpart_offset,
            static_cast<std::uint32_t>(part));
    settings->parameters = parameters;
    return api::err_ok;
}

// The GUID of the notification being delivered; null outside one with a record.
api::Host_guid notified_guid(Host& host)
{
    // A negative code marks the notification without a record, so a closed delivery does not count
    // as one in progress.
    const Element_services_store& services = element_services_store(host);
    if (services.delivered.empty() || services.delivered.back().first < 0)
        return api::Host_guid{};
    return services.delivered.back().second;
}

Host_result before_edit(el::Element_record* record, el::Memo_record* memo, std::uint32_t value)
{
    Host* host =
        record_slot_call(api::slot_host_call_220, "host_call_220", 0, {std::to_string(value)});
    if (host == nullptr)
        return api::err_no_host;
    if (record == nullptr || memo == nullptr || value != pre_edit_value)
        return api::err_bad_argument;
    const api::Host_guid guid = notified_guid(*host);
    Site_store& site = site_store(*host);
    const auto found = site.before_edit.find(guid);
    if (guid.first == 0 && guid.second == 0)
        return api::err_not_found;
    if (found == site.before_edit.end())
        return api::err_not_found;
    // The memo is converted first, so the record is not overwritten when memory runs out.
    if (!found->second.memo.to(*memo))
        return api::err_memory;
    *record = found->second.record;
    return api::err_ok;
}

} // namespace

Site_store& site_store(Host& host)
{
    return host.stores().get<Site_store>();
}

void remember_watched_states(Host& host)
{
    Site_store& site = site_store(host);
    // Starting afresh drops elements that are no longer watched or no longer exist.
    site.before_edit.clear();
    for (const api::Host_guid& guid : element_services_store(host).watched)
        if (const Stored_element* element = element_store(host).find(guid))
            site.before_edit[guid] = *element;
}

Host_result notify_element(Host& host, std::uint32_t code, const api::Host_guid& guid)
{
    const Stored_element* element = element_store(host).find(guid);
    if (element == nullptr)
        return api::err_not_found;
    api::Notification_record record;
    record.code = code;
    record.header = element->record.header;
    Element_services_store& services = element_services_store(host);
    // Entered before the handler runs, because before_edit looks here to learn which element is
    // meant.
    services.delivered.emplace_back(static_cast<std::int32_t>(code), guid);
    const Host_result answer = host.run_notification(&record);
    // The entry with -1 closes the delivery, so notified_guid answers null during the call without
    // a record. That call's answer is dropped.
    services.delivered.emplace_back(-1, api::Host_guid{});
    host.run_notification(nullptr);
    return answer;
}

void install_site_slots(Host& host)
{
    host.stores().renew<Site_store>();
    Host* self = &host;
    // Wraps a handler with the null check and fetches the store at call time, so it does not hold
    // on to a store that was since renewed. The array of 5 is four characters and the closing
    // zero.
    const auto serve = [self](const char(&code)[5], auto handler)
    {
        self->register_code(api::slot_host_environment_call, api::fourcc(code),
                            [self, handler](void* p1, void* p2, void*) -> Host_result
                            {
                                if (p1 == nullptr)
                                    return api::err_bad_argument;
                                return handler(site_store(*self), p1, p2);
                            });
    };
    serve("GPLA",
          [](Site_store& site, void* p1, void*) -> Host_result
          {
              std::memcpy(p1, &site.location, sizeof site.location);
              return api::err_ok;
          });
    serve("CPLA",
          [](Site_store& site, void* p1, void*) -> Host_result
          {
              std::memcpy(&site.location, p1, sizeof site.location);
              site.written_norths.push_back(site.location.north);
              return api::err_ok;
          });
    serve("GPRF",
          [](Site_store& site, void* p1, void* p2) -> Host_result
          {
              // Without a second argument the unit preferences are meant.
              std::uint32_t kind = env::preference_kind_units;
              if (p2 != nullptr)
                  std::memcpy(&kind, p2, sizeof kind);
              if (kind != env::preference_kind_units)
                  return api::err_bad_argument;
              env::Preference_record preferences;
              // The caller's record is read first, so every field except the angle unit goes back
              // unchanged.
              std::memcpy(&preferences, p1, sizeof preferences);
              preferences.angle_unit = site.angle_unit;
              std::memcpy(p1, &preferences, sizeof preferences);
              return api::err_ok;
          });
    host.register_code(api::slot_host_interface_call, api::fourcc("OBJS"),
                       [self](void* p1, void*, void*) -> Host_result
                       { return object_settings(*self, site_store(*self), p1); });
    host.set_slot_typed<api::slot_host_call_220>(&before_edit);
}

} // namespace host
