/*
 * Carries out host services for one element: checking its layer with the user, repeating edits,
 * watching, locking, and finding out whether it is selected, grouped or watched. No state is kept
 * between calls; what the host needs is built from the element each time. Both edit functions end
 * in run_edit, one with a record derived from the host's own edit notification, the other with the
 * caller's. Lists the host hands back are read within the size of their handle, and the handle is
 * killed before the function returns.
 */
#include "framework/database/element_services.h"

#include "framework/base/alert.h"
#include "framework/base/host_api.h"
#include "framework/base/host_api_environment.h"
#include "framework/base/host_api_project.h"
#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"
#include "platform/api/slot_functions.h"
#include "platform/gsroot/memory.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;
namespace pr = platform::api::project;

namespace
{

constexpr std::uint32_t attribute_type_layer = 2;

// A C text read within its field: a missing terminator ends the text at the field's end.
template <std::size_t N> std::string field_text(const char (&field)[N])
{
    return std::string(field, std::find(field, field + N, '\0'));
}

std::int16_t layer_alert(const std::string& message, const std::string& third)
{
    return std::int16_t(
        Archi_notify::alert(alert_warning, "Editing...", message, "Choose Layer", "Cancel", third));
}

// The second text brings its own leading space: "Walls" and " is hidden." give: The layer named
// "Walls" is hidden.
std::string named_layer(const std::string& name, const std::string& after)
{
    return "The layer named \"" + name + "\"" + after;
}

// A handle of the element's part reference, or null when it cannot be made.
GSHandle part_reference_handle(const Archi_element& element)
{
    GSHandle handle = BMAllocateHandle(GSSize(sizeof(Part_reference)), 2, 0);
    if (handle == nullptr)
        return nullptr;
    // The reference is completed in a local record first, so the handle's memory is touched only
    // for the one copy between the two state changes.
    Part_reference reference;
    element.make_part_reference(reference);
    BMModifyHandleState(handle, 1);
    std::memcpy(*handle, &reference, sizeof reference);
    BMModifyHandleState(handle, 3);
    return handle;
}

bool run_edit(const Archi_element& element, const Archi_edit_record& record, bool report)
{
    GSHandle references = part_reference_handle(element);
    if (references == nullptr)
        return false;
    // The count is 1 because the handle holds exactly one part reference. The handle is killed
    // below whether or not the host accepts the edit, and the report flag only decides if a
    // refusal is written to the report.
    const Host_result answer = host_call<api::slot_ACAPI_Element_Edit>(references, 1u, &record);
    if (answer != api::err_ok && report)
        host_write_report("Error in ACAPI_Element_Edit", 1);
    BMKillHandle(&references);
    return answer == api::err_ok;
}

bool lock_call(const Archi_element& element, std::uint32_t code)
{
    GSHandle handle = BMAllocateHandle(GSSize(sizeof(Element_header)), 2, 0);
    if (handle == nullptr)
        return false;
    // Only the type and index are filled in for the host; the other header fields keep their
    // initial values, the GUID among them.
    Element_header header;
    header.type = element.get_type();
    header.index = element.get_index();
    BMModifyHandleState(handle, 1);
    std::memcpy(*handle, &header, sizeof header);
    BMModifyHandleState(handle, 3);
    const Host_result answer = host_call<api::slot_host_element_call_130>(
        reinterpret_cast<Element_header**>(handle), 1, code, 0u);
    BMKillHandle(&handle);
    return answer == api::err_ok;
}

} // namespace

std::int16_t check_layer(const Archi_element& element)
{
    pr::Attribute_record layer;
    layer.type = attribute_type_layer;
    layer.index = element.get_layer();
    // The element stores only a layer index, so the host is asked for the layer behind it. A
    // refusal means the index leads to no usable layer, and the user's answer to the alert becomes
    // the result.
    if (host_call<api::slot_host_attribute_get>(&layer) != api::err_ok)
        return layer_alert(
            "The former layer of this tool has been cleared. Please choose another layer.", "");
    if (layer.flags == 0)
        return layer_go_on;
    const std::string name = field_text(layer.name);
    // This is tested before the locked and hidden flags because there is nothing to agree to here:
    // the alert's answer is returned whatever it is.
    if ((layer.flags & layer_flag_missing) != 0)
        return layer_alert(
            named_layer(name, " is not in you workspace. Please choose another layer."), "");
    // Each question ends the check unless the user agrees; only what the user agreed to is
    // changed on the layer.
    std::uint16_t agreed = 0;
    // A layer that is both locked and hidden raises two questions in turn. If the user agrees to
    // unlock it but not to show it, the function returns from the second question and the layer
    // stays locked, since nothing is written until both are answered.
    if ((layer.flags & layer_flag_locked) != 0)
    {
        const std::int16_t answer = layer_alert(
            named_layer(name,
                        " is locked. Please unlock it or choose another layer for this tool."),
            "Unlock Layer");
        if (answer != layer_go_on)
            return answer;
        agreed |= layer_flag_locked;
    }
    if ((layer.flags & layer_flag_hidden) != 0)
    {
        const std::int16_t answer = layer_alert(
            named_layer(name, " is hidden. Please show it or choose another layer for this tool."),
            "Show Layer");
        if (answer != layer_go_on)
            return answer;
        agreed |= layer_flag_hidden;
    }
    if (agreed != 0)
    {
        // Only the agreed bits are cleared, so other flags the layer carries go back to the host
        // as they were read.
        layer.flags = std::uint16_t(layer.flags & ~agreed);
        host_call<api::slot_host_attribute_change>(&layer, nullptr);
    }
    return layer_go_on;
}

// Turns the host's description of an edit (offsets, axis, cosine and sine, ratio) into the begin,
// end and further points an edit call takes. Offsets are differences, so adding them to a start
// point gives the end point.
Archi_edit_record edit_record_repeating(const api::Notification_edit_record& host)
{
    Archi_edit_record edit;
    edit.flag = 1;
    const double ox = host.origin_x;
    const double oy = host.origin_y;
    auto set = [&](double bx, double by, double bz, double ex, double ey, double ez)
    {
        edit.operation = host.operation;
        edit.begin_x = bx;
        edit.begin_y = by;
        edit.begin_z = bz;
        edit.end_x = ex;
        edit.end_y = ey;
        edit.end_z = ez;
    };
    switch (host.operation)
    {
    // A drag needs only its displacement, so it starts at zero and ends at the offsets, with the
    // height as the z part.
    case api::fourcc("DRAG"):
        set(0, 0, 0, host.dx, host.dy, host.height);
        break;
    case api::fourcc("ELEV"):
    case api::fourcc("VSTR"):
        set(0, 0, 0, 0, 0, host.height);
        break;
    case api::fourcc("STRE"):
        set(0, 0, 0, host.dx, host.dy, 0);
        break;
    // Unlike the plain stretch above, these two start at the point the user took hold of, so the
    // origin goes into both ends: origin (2, 3) with offset (4, 0) gives (2, 3) to (6, 3).
    case api::fourcc("PHST"):
    case api::fourcc("PDST"):
        set(ox, oy, 0, ox + host.dx, oy + host.dy, 0);
        break;
    // The axis arrives as a direction and leaves as two points on the mirror line: origin (2, 3)
    // and axis (0, 1) give (2, 3) and (2, 4).
    case api::fourcc("MIRR"):
        set(ox, oy, 0, ox + host.axis_x, oy + host.axis_y, 0);
        break;
    // The angle is expressed by a point one unit to the right of the centre and the place it turns
    // to. A quarter turn about (2, 3) has cosine 0 and sine 1, so (3, 3) goes to (2, 4). The
    // centre itself is passed in the origin fields.
    case api::fourcc("ROTZ"):
        set(ox + 1.0, oy, 0, ox + host.rotation_cos, oy + host.rotation_sin, 0);
        edit.origin_x = ox;
        edit.origin_y = oy;
        break;
    // The ratio is expressed as two lengths from the same point: 1 to the end point and the ratio
    // to the third. Origin (2, 3) with ratio 1.5 gives the end (3, 3) and the third point (3.5,
    // 3).
    case api::fourcc("RSIZ"):
        set(ox, oy, 0, ox + 1.0, oy, 0);
        edit.third_x = ox + host.ratio;
        edit.third_y = oy;
        break;
    // For an operation not listed, the record goes back with only its flag set; the operation and
    // the points keep their initial values.
    default:
        break;
    }
    return edit;
}

bool apply_edit(const Archi_element& element, const Archi_notification_event& event)
{
    if (event.get_notify_code() != 4)
        return false;
    // The event serves only as a gate. The details of the edit are fetched from the host, not
    // taken from the event.
    api::Notification_edit_record host;
    host_ctx_call<api::slot_host_notify_call_219>(&host);
    return run_edit(element, edit_record_repeating(host), true);
}

// Unlike apply_edit, a refusal here leaves no line in the report; the caller learns of it only
// from the answer.
bool apply_edit_record(const Archi_element& element, const Archi_edit_record& record)
{
    return run_edit(element, record, false);
}

bool watch(const Archi_element& element, bool check_first)
{
    // The check avoids a second registration, at the price of fetching the host's whole list of
    // watched elements. Without it the host is asked directly.
    if (check_first && is_watched(element))
        return true;
    return host_call<api::slot_host_observe_element>(&element.get_header(), 0u) == api::err_ok;
}

bool is_watched(const Archi_element& element)
{
    GSHandle headers = nullptr;
    std::int32_t count = 0;
    const Host_result answer = host_call<api::slot_host_element_guid_141>(&headers, &count);
    bool found = false;
    if (answer == api::err_ok && headers != nullptr && count > 0)
    {
        // Read no further than the handle holds, whatever the count says.
        const std::size_t held = std::size_t(BMGetHandleSize(headers)) / sizeof(Element_header);
        // With a count of 10 and a handle that holds 4 headers, 4 are read. The count is known to
        // be positive here, so the conversion to unsigned cannot wrap.
        const std::size_t n = std::min(held, std::size_t(count));
        for (std::size_t i = 0; i < n && !found; ++i)
        {
            Element_header header;
            std::memcpy(&header, *headers + i * sizeof header, sizeof header);
            found = guid_equal(header.guid, element.get_guid());
        }
    }
    BMKillHandle(&headers);
    return answer == api::err_ok && found;
}

bool lock(const Archi_element& element)
{
    return lock_call(element, api::fourcc("LOCK"));
}

bool unlock(const Archi_element& element)
{
    return lock_call(element, api::fourcc("ULCK"));
}

bool is_selected(const Archi_element& element)
{
    pr::Selection_record record;
    GSHandle references = nullptr;
    const Host_result answer = host_call_172(&record, &references, 0);
    bool found = false;
    // Two different answers count as a successful read. The record's count serves only to rule out
    // an empty selection; the number of entries comes from the size of the handle.
    if ((answer == api::err_ok || answer == api::ok_selection_read) && record.count != 0 &&
        references != nullptr)
    {
        const std::size_t n = std::size_t(BMGetHandleSize(references)) / sizeof(Part_reference);
        for (std::size_t i = 0; i < n && !found; ++i)
        {
            Part_reference reference;
            std::memcpy(&reference, *references + i * sizeof reference, sizeof reference);
            // A part reference names a kind, not an element type, so the kind is translated
            // through the host before comparing. Both type and GUID must match, and a kind the
            // host refuses becomes type 0.
            found = Archi_element::type_of_part_reference(reference.kind) == element.get_type() &&
                    guid_equal(reference.guid, element.get_guid());
        }
    }
    BMKillHandle(&references);
    // The host's record can carry a handle of its own, so it is released along with the list of
    // references.
    BMKillHandle(&record.extra);
    return found;
}

bool is_grouped(const Archi_element& element)
{
    const Element_header& header = element.get_header();
    // This GUID decides first and counts even while groups are suspended. The group GUID below
    // counts only while they are not, so an element with just a group GUID answers false during
    // suspension.
    if (!header.guid_56.is_null())
        return true;
    if (host_suspend_groups_on())
        return false;
    return !header.group_guid.is_null();
}

bool host_query_134(const Archi_element& element, std::uint32_t value)
{
    // Only err_ok gives true; every other answer becomes false, so the caller cannot tell a no
    // from an error.
    return host_call<api::slot_host_element_call_134>(&element.get_header(), value, 0u) ==
           api::err_ok;
}

bool host_query_133(const Archi_element& element, std::uint32_t value)
{
    return host_call<api::slot_host_element_call_133>(&element.get_header(), value, 0u) ==
           api::err_ok;
}

bool host_query_134b(const Archi_element& element)
{
    return host_call<api::slot_host_element_call_134b>(&element.get_header()) == api::err_ok;
}

// Lines are appended to the caller's list, which is not cleared first. After a failure midway the
// answer is false, but the lines added before it stay in the list.
bool get_list_entries(const Archi_element& element, std::vector<Archi_list_entry>& list)
{
    GSHandle entries = nullptr;
    std::int32_t count = 0;
    if (host_call<api::slot_host_call_146>(element.get_type(), element.get_index(), &entries,
                                           &count) != api::err_ok)
    {
        BMKillHandle(&entries);
        return false;
    }
    bool ok = true;
    if (entries != nullptr && count > 0)
    {
        const std::size_t held = std::size_t(BMGetHandleSize(entries)) / sizeof(api::List_entry);
        const std::size_t n = std::min(held, std::size_t(count));
        for (std::size_t i = 0; i < n && ok; ++i)
        {
            api::List_entry entry;
            std::memcpy(&entry, *entries + i * sizeof entry, sizeof entry);
            // Entries with selector 1 produce no line and do not affect the answer.
            if (entry.selector == 1)
                continue;
            // A fresh record for each entry keeps texts of the previous one from showing up in
            // this line.
            api::List_data_record data;
            data.kind = 3;
            data.word_8 = entry.word_8;
            data.word_4 = entry.word_4;
            // Selector 0 is looked up by the entry's two words alone; selector 2 uses another slot
            // that also takes word_0 and the element's type and index.
            if (entry.selector == 0)
                ok = host_call<api::slot_host_call_200>(&data) == api::err_ok;
            else if (entry.selector == 2)
                ok = host_call<api::slot_host_call_202>(entry.word_0, element.get_type(),
                                                        element.get_index(), &data) == api::err_ok;
            if (!ok)
                break;
            Archi_list_entry line;
            line.type = std::int32_t(element.get_type());
            line.guid = element.get_guid();
            line.word_8 = entry.word_8;
            line.word_4 = entry.word_4;
            // The texts are copied out of fixed-size fields into strings, so the line stays valid
            // after the host's record and handle are gone.
            line.texts[0] = field_text(data.text_16);
            line.texts[1] = field_text(data.text_48);
            line.texts[2] = field_text(data.text_80);
            line.texts[3] = field_text(data.text_208);
            line.texts[4] = field_text(data.text_240);
            line.value = entry.value;
            list.push_back(std::move(line));
        }
    }
    BMKillHandle(&entries);
    return ok;
}

} // namespace Archi_frame
