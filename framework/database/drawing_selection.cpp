// The plan cursor and selections: handing a selection to the host, collecting a whole walk into
// one, and the teamwork questions of all its elements at once.

#include "framework/database/drawing.h"

#include "framework/base/host_api.h"
#include "framework/database/element.h"
#include "framework/database/select.h"
#include "platform/api/slot_functions.h"
#include "platform/gsroot/memory.h"

#include <cstring>
#include <vector>

namespace Archi_frame
{

namespace api = platform::api;
namespace el = platform::api::element;

namespace
{

// The GUIDs of the selection's elements in index order, references without an element left
// out; the handle is the caller's to kill. An empty list holds no handle.
el::Guid_list guids_of(const Archi_select& selection)
{
    std::vector<Host_guid> guids;
    for (std::int32_t i = 0; i < selection.size(); ++i)
        if (const Archi_pick* pick = selection.at(i))
            if (const Archi_element* element = pick->get_element())
                guids.push_back(element->get_guid());
    el::Guid_list list;
    if (guids.empty())
        return list;
    list.guids = BMAllocateHandle(GSSize(guids.size() * sizeof(Host_guid)), 2, 0);
    if (list.guids == nullptr)
        return list;
    std::memcpy(*list.guids, guids.data(), guids.size() * sizeof(Host_guid));
    list.count = std::uint32_t(guids.size());
    return list;
}

} // namespace

bool Archi_drawing::get_selection(Archi_select* selection)
{
    if (selection == nullptr || selection->get_owner() != this)
        return false;
    // Leaving the list does not touch the host's selection, which still holds what the list
    // was read from: it is emptied in either mode, so that the selection's elements alone
    // become the host's selection.
    if (list_mode)
    {
        clear_list();
        leave_list();
    }
    deselect_all();
    for (std::int32_t i = selection->size(); i-- > 0;)
    {
        const Archi_pick* pick = selection->at(i);
        if (pick == nullptr || pick->get_element() == nullptr)
            continue;
        Part_reference reference;
        list.push_back(pick->get_element()->make_part_reference(reference));
    }
    // The list mode stays off: the next list operation reads the host's selection afresh.
    return selection->host_select();
}

bool Archi_drawing::select_all(Archi_select& selection)
{
    if (!first())
        return false;
    do
    {
        std::unique_ptr<Archi_element> element = current_element();
        if (element == nullptr)
            continue;
        // A selection that could not make a pick answers true yet holds nothing: the element
        // object is then deleted here rather than lost.
        const std::int32_t before = selection.size();
        if (selection.add_element(element.get(), false) && selection.size() > before)
            element.release(); // the selection holds it now
    } while (next());
    return true;
}

bool Archi_drawing::exists_all(const Archi_select& selection)
{
    el::Guid_list list = guids_of(selection);
    if (list.count == 0)
        return false;
    const bool yes = host_call<api::slot_host_teamwork_290>(&list) == api::err_ok;
    BMKillHandle(&list.guids);
    return yes;
}

bool Archi_drawing::slot7_query_all(const Archi_select& selection, std::uint32_t value)
{
    el::Guid_list list = guids_of(selection);
    if (list.count == 0)
        return false;
    const bool yes = host_call<api::slot_host_teamwork_289>(&list, value) == api::err_ok;
    BMKillHandle(&list.guids);
    return yes;
}

} // namespace Archi_frame
