// The stand-in's element groups: slots 153 to 156 and their part of the result document.

#include "host/groups.h"

#include "host/element_store.h"
#include "host/scenario_elements.h"
#include "host/slot_groups.h"

#include "platform/api/group_records.h"
#include "platform/gsroot/memory.h"

#include <cstring>
#include <map>

namespace host
{

namespace api = platform::api;
namespace grp = platform::api::group;
using api::Host_guid;

namespace
{

// The GUIDs of a list the add-on handed over, read no further than its handle holds; false
// for a missing list or a count its handle cannot hold.
bool read_guid_list(const grp::Guid_list* list, std::vector<Host_guid>& out)
{
    // Emptied before any check, so the caller finds no leftover GUIDs after a false return either.
    out.clear();
    if (list == nullptr)
        return false;
    // A count of zero succeeds without looking at the handle, which may then be null. A caller
    // that needs at least one entry has to test for that itself, as group_153 does.
    if (list->count == 0)
        return true;
    // Dividing the handle's size, instead of multiplying the count, cannot overflow however large
    // a count is claimed. If a GUID takes 16 bytes, a handle of 40 bytes holds two, so a count of
    // 3 is refused.
    if (list->guids == nullptr ||
        std::size_t(BMGetHandleSize(list->guids)) / sizeof(Host_guid) < list->count)
        return false;
    out.resize(list->count);
    std::memcpy(out.data(), *list->guids, list->count * sizeof(Host_guid));
    return true;
}

// A fresh handle holding the bytes; null for none (or when the allocation fails, `failed` set).
GSHandle handle_of(const std::optional<std::string>& bytes, bool& failed)
{
    failed = false;
    if (!bytes)
        return nullptr;
    // An empty but present string still asks for a handle, of size 0, so a maker who passed an
    // empty handle is not answered like one who passed none.
    GSHandle handle = BMAllocateHandle(GSSize(bytes->size()), 2, 0);
    if (handle == nullptr)
    {
        failed = true;
        return nullptr;
    }
    if (!bytes->empty())
        std::memcpy(*handle, bytes->data(), bytes->size());
    return handle;
}

// Builds the group in a local and stores it only after the last check, so a refused call changes
// neither the store, its counter nor the caller's GUID. The call is logged even when it is
// refused.
Host_result group_153(const grp::Guid_list* members, const grp::User_data* user_data,
                      Host_guid* group)
{
    Host* host = record_slot_call(api::slot_host_group_153, "host_group_153");
    if (host == nullptr)
        return api::err_no_host;
    Element_store& elements = element_store(*host);
    // Tested before the arguments, so an injected error is answered whatever was passed; any
    // nonzero code ends the call.
    if (Host_result refused = elements.injected_code(api::slot_host_group_153))
        return refused;
    Host_group made;
    if (group == nullptr || !read_guid_list(members, made.members) || made.members.empty())
        return api::err_bad_argument;
    // One null or unknown member refuses the whole list. Duplicates are not looked for, so an
    // element named twice is kept twice.
    for (const Host_guid& member : made.members)
        if (member.is_null() || elements.find(member) == nullptr)
            return api::err_bad_argument;
    if (user_data != nullptr)
    {
        Host_group::User_data data;
        data.version = user_data->version;
        data.platform_sign = user_data->platform_sign;
        data.value_4 = user_data->value_4;
        data.value_8 = user_data->value_8;
        // A null handle leaves the bytes unset, which stays distinct from a handle of size 0,
        // stored as an empty string.
        if (user_data->data != nullptr)
        {
            // The length comes from the handle, not from a terminator, so zero bytes inside the
            // data are kept.
            const GSSize size = BMGetHandleSize(user_data->data);
            data.bytes = std::string(*user_data->data, std::size_t(size));
        }
        made.user_data = std::move(data);
    }
    Group_store& store = group_store(*host);
    // The counter is raised before use, so the second half is 1 for the first group and 2 for the
    // next. Deleting a group does not lower it, so its GUID is not handed out again by the same
    // store.
    made.guid = {0x4752505000000000ull, ++store.counter};
    *group = made.guid;
    store.groups.push_back(std::move(made));
    return api::err_ok;
}

// Removes only the group's entry; the member elements are not touched. A GUID that matches no
// group, such as one already deleted, gives err_not_found.
Host_result group_154(const Host_guid* group)
{
    Host* host = record_slot_call(api::slot_host_group_154, "host_group_154");
    if (host == nullptr)
        return api::err_no_host;
    if (Host_result refused = element_store(*host).injected_code(api::slot_host_group_154))
        return refused;
    if (group == nullptr)
        return api::err_bad_argument;
    auto& groups = group_store(*host).groups;
    for (auto it = groups.begin(); it != groups.end(); ++it)
        if (it->guid == *group)
        {
            // Erasing invalidates the iterator, so the loop must be left at once.
            groups.erase(it);
            return api::err_ok;
        }
    return api::err_not_found;
}

Host_result group_155(const Host_guid* group, const grp::Guid_list* members,
                      grp::User_data* user_data)
{
    Host* host = record_slot_call(api::slot_host_group_155, "host_group_155");
    if (host == nullptr)
        return api::err_no_host;
    if (Host_result refused = element_store(*host).injected_code(api::slot_host_group_155))
        return refused;
    std::vector<Host_guid> known;
    if (group == nullptr || user_data == nullptr || !read_guid_list(members, known))
        return api::err_bad_argument;
    // Points into the store's vector, so no group may be added or erased while it is in use.
    const Host_group* found = group_store(*host).find(*group);
    if (found == nullptr)
        return api::err_not_found;
    // Filled locally and copied out at the end, so the caller's record stays as it was on an
    // error. A group made without user data answers the record's default values.
    grp::User_data answer;
    if (found->user_data)
    {
        bool failed = false;
        answer.data = handle_of(found->user_data->bytes, failed);
        if (failed)
            return api::err_memory;
        answer.version = found->user_data->version;
        answer.platform_sign = found->user_data->platform_sign;
        answer.value_4 = found->user_data->value_4;
        answer.value_8 = found->user_data->value_8;
    }
    std::memcpy(user_data, &answer, sizeof answer);
    return api::err_ok;
}

// Collects the GUIDs of the matching groups in the order they were made. With group A holding e1
// and e2, and group B holding e2, asking for e2 gives A and B, and asking for e1 gives A alone.
Host_result call_156(const Host_guid* element, grp::Guid_list* groups)
{
    Host* host = record_slot_call(api::slot_host_call_156, "host_call_156");
    if (host == nullptr)
        return api::err_no_host;
    Element_store& elements = element_store(*host);
    if (Host_result refused = elements.injected_code(api::slot_host_call_156))
        return refused;
    if (element == nullptr || groups == nullptr)
        return api::err_bad_argument;
    if (!element->is_null() && elements.find(*element) == nullptr)
        return api::err_not_found;
    std::vector<Host_guid> holding;
    // The null GUID matches at a group's first member, which lists every group because group_153
    // refuses an empty member list.
    for (const Host_group& group : group_store(*host).groups)
        for (const Host_guid& member : group.members)
            if (element->is_null() || member == *element)
            {
                holding.push_back(group.guid);
                // Stops at the first match, so a group that names the element twice is still
                // listed once.
                break;
            }
    grp::Guid_list answer;
    // When no group matches, nothing is allocated and the call still succeeds, with a default
    // list.
    if (!holding.empty())
    {
        answer.guids = BMAllocateHandle(GSSize(holding.size() * sizeof(Host_guid)), 2, 0);
        if (answer.guids == nullptr)
            return api::err_memory;
        std::memcpy(*answer.guids, holding.data(), holding.size() * sizeof(Host_guid));
        answer.count = std::uint32_t(holding.size());
    }
    std::memcpy(groups, &answer, sizeof answer);
    return api::err_ok;
}

} // namespace

// The pointer leads into the groups vector and is good only until a group is added or erased
// there.
const Host_group* Group_store::find(const Host_guid& guid) const
{
    for (const Host_group& group : groups)
        if (group.guid == guid)
            return &group;
    return nullptr;
}

Group_store& group_store(Host& host)
{
    return host.stores().get<Group_store>();
}

void install_group_slots(Host& host)
{
    // Starts from a new store, so the counter in the group GUIDs begins again as well.
    host.stores().renew<Group_store>();
    host.set_slot_typed<api::slot_host_group_153>(&group_153);
    host.set_slot_typed<api::slot_host_group_154>(&group_154);
    host.set_slot_typed<api::slot_host_group_155>(&group_155);
    host.set_slot_typed<api::slot_host_call_156>(&call_156);
}

nlohmann::ordered_json groups_result(Host& host)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Host_group& group : group_store(host).groups)
    {
        nlohmann::ordered_json members = nlohmann::ordered_json::array();
        for (const Host_guid& member : group.members)
            members.push_back(guid_text(member));
        nlohmann::ordered_json entry = {{"guid", guid_text(group.guid)}, {"members", members}};
        // The key is left out for a group made without a record. Otherwise "bytes" is the data's
        // size, for example 12, with 0 for empty data and null when the record held no handle.
        if (group.user_data)
            entry["user_data"] = {
                {"version", group.user_data->version},
                {"sign", group.user_data->platform_sign},
                // The record's two further values, 0 unless the maker set them.
                {"further_values", {group.user_data->value_4, group.user_data->value_8}},
                {"bytes", group.user_data->bytes
                              ? nlohmann::ordered_json(group.user_data->bytes->size())
                              : nlohmann::ordered_json(nullptr)}};
        list.push_back(entry);
    }
    return list;
}

} // namespace host
