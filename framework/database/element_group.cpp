// Groups of elements: loading their user data, writing them, their members and selections.

#include "framework/database/element_group.h"

#include "framework/base/host_api.h"
#include "framework/base/project_services.h"
#include "framework/database/plan.h"
#include "framework/database/select.h"
#include "platform/api/group_records.h"
#include "platform/api/slot_functions.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;
namespace grp = platform::api::group;

namespace
{

// A host GUID list of the GUIDs; false when the handle cannot be had. An empty list holds no
// handle. The handle is the caller's to kill.
bool make_guid_list(const std::vector<Host_guid>& guids, grp::Guid_list& list)
{
    // The caller's list is reset before anything can fail, so neither early return leaves it with
    // a handle from earlier use.
    list = grp::Guid_list{};
    if (guids.empty())
        return true;
    list.guids = BMAllocateHandle(GSSize(guids.size() * sizeof(Host_guid)), 2, 0);
    if (list.guids == nullptr)
        return false;
    std::memcpy(*list.guids, guids.data(), guids.size() * sizeof(Host_guid));
    list.count = std::uint32_t(guids.size());
    return true;
}

// Order and repeats are kept and only null pointers are dropped: the list {a, null, b, a} gives
// the GUIDs of a, b and a.
std::vector<Host_guid> guids_of(const std::vector<const Archi_element*>& elements)
{
    std::vector<Host_guid> guids;
    for (const Archi_element* element : elements)
        if (element != nullptr)
            guids.push_back(element->get_guid());
    return guids;
}

} // namespace

// Being stored but not loaded makes write answer true at once, while the first call that needs the
// user data or the members goes through load.
Archi_element_group::Archi_element_group(const Host_guid& guid) : guid(guid), stored(true) {}

// Marking the new group loaded keeps ensure_loaded from asking the host about a group it does not
// hold yet. The group takes ownership of the user data pointer, so the caller must not free it.
Archi_element_group::Archi_element_group(const Archi_select& selection, Archi_user_data* user_data)
    : user_data(user_data), modified(true), loaded(true)
{
    for (std::int32_t i = 0; i < selection.size(); ++i)
        if (const Archi_pick* pick = selection.at(i))
            if (const Archi_element* element = pick->get_element())
                members.push_back(element->get_guid());
}

Archi_element_group::Archi_element_group(std::vector<const Archi_element*> elements,
                                         Archi_user_data* user_data)
    : members(guids_of(elements)), user_data(user_data), modified(true), loaded(true)
{
}

Archi_element_group::~Archi_element_group() = default;

bool Archi_element_group::load()
{
    if (guid.is_null())
        return false;
    grp::Guid_list list;
    if (!make_guid_list(members, list))
        return false;
    grp::User_data answer;
    const Host_result result = host_call<api::slot_host_group_155>(&guid, &list, &answer);
    // The member list is only an argument of the call, so it is released before the answer is
    // looked at and no return path has to remember it.
    BMKillHandle(&list.guids);
    if (result != api::err_ok)
    {
        // Nothing the host may have left in the record is kept.
        BMKillHandle(&answer.data);
        return false;
    }
    auto copy = std::make_unique<Archi_user_data_copy>(answer);
    // An answer without data, or with an empty handle, is a valid result: the group carries no
    // bytes. Only when there were bytes and the copy ended up without a handle did the copying
    // fail. The test reads the answer's handle, so it must come before that handle is killed.
    const bool copied = answer.data == nullptr || BMGetHandleSize(answer.data) <= 0 ||
                        copy->get_handle() != nullptr;
    BMKillHandle(&answer.data);
    if (!copied)
        return false;
    // The fields change only after every check has passed, so a failed load leaves the former user
    // data and flags in place.
    user_data = std::move(copy);
    loaded = true;
    modified = false;
    return true;
}

bool Archi_element_group::write()
{
    if (stored && !modified)
        return true;
    grp::Guid_list list;
    if (!make_guid_list(members, list))
        return false;
    Host_guid made;
    const Host_result result = host_call<api::slot_host_group_153>(
        &list, user_data ? &user_data->host_record() : nullptr, &made);
    BMKillHandle(&list.guids);
    if (result != api::err_ok)
        return false;
    // The old group goes only now that the new one stands; the dissolve's answer changes
    // nothing here.
    if (stored && !guid.is_null())
        host_call<api::slot_host_group_154>(&guid);
    // The dissolve above needs the old GUID, so the new one is taken over last. For example, a
    // changed group stored as G1 is made again as G2, then G1 is dissolved, then G2 is kept here.
    guid = made;
    stored = true;
    modified = false;
    return true;
}

bool Archi_element_group::is_member(const Host_guid& member) const
{
    return std::find(members.begin(), members.end(), member) != members.end();
}

bool Archi_element_group::add_member(const Archi_element* element)
{
    // The null test comes first, so a null element never causes a host call.
    if (element == nullptr || !ensure_loaded())
        return false;
    const Host_guid member = element->get_guid();
    if (is_member(member))
        return false;
    members.push_back(member);
    modified = true;
    return true;
}

bool Archi_element_group::remove_member(const Archi_element* element)
{
    if (element == nullptr || !ensure_loaded())
        return false;
    const auto found = std::find(members.begin(), members.end(), element->get_guid());
    if (found == members.end())
        return false;
    // Only the first match is erased and the rest keep their order: removing A from A, B, A leaves
    // B, A.
    members.erase(found);
    modified = true;
    return true;
}

bool Archi_element_group::set_members(std::vector<const Archi_element*> elements)
{
    if (!ensure_loaded())
        return false;
    // The list is replaced as a whole, and the group counts as modified even when the new list
    // equals the old one.
    members = guids_of(elements);
    modified = true;
    return true;
}

Archi_user_data* Archi_element_group::get_user_data()
{
    if (!ensure_loaded())
        return nullptr;
    // The group still owns the record. The pointer is good only until load or set_user_data
    // replaces it or the group is destroyed.
    return user_data.get();
}

void Archi_element_group::set_user_data(Archi_user_data* record)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the record and leave the
    // group pointing at freed memory.
    if (record == user_data.get())
        return;
    user_data.reset(record);
}

bool Archi_element_group::select_members(Archi_select& selection)
{
    if (!ensure_loaded())
        return false;
    Archi_project_services* context = Archi_project_services::current();
    Archi_drawing* plan = context != nullptr ? context->get_plan() : nullptr;
    if (plan == nullptr)
        return false;
    bool taken = false;
    for (const Host_guid& member : members)
    {
        std::unique_ptr<Archi_element> element = plan->element_by_guid(member, 0);
        if (element == nullptr)
            continue;
        // The size is noted because an answer of true alone does not count as a transfer. Unless
        // the selection also grew, the element stays owned here and is freed at the end of this
        // pass.
        const std::int32_t before = selection.size();
        if (selection.add_element(element.get(), false) && selection.size() > before)
        {
            element.release(); // the selection holds it now
            taken = true;
        }
    }
    return taken;
}

} // namespace Archi_frame
