// The plan cursor's groups: the groups the host says hold an element.

#include "framework/database/drawing.h"

#include "framework/base/host_api.h"
#include "framework/database/element.h"
#include "framework/database/element_group.h"
#include "platform/api/group_records.h"
#include "platform/api/slot_functions.h"
#include "platform/gsroot/memory.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;
namespace grp = platform::api::group;

// Groups are appended and the answer is the whole size of the vector: with 2 groups already in it
// and 3 found, it is 5. A refusal answers 0 and leaves the vector as it was.
std::int32_t Archi_drawing::get_groups(std::vector<std::unique_ptr<Archi_element_group>>& groups,
                                       const Archi_element* element)
{
    // A null element still makes the host call, with a default GUID.
    const Host_guid guid = element != nullptr ? element->get_guid() : Host_guid{};
    grp::Guid_list list;
    if (host_call<api::slot_host_call_156>(&guid, &list) != api::err_ok)
    {
        // A handle may have been filled in before the refusal, so this way out kills it too.
        BMKillHandle(&list.guids);
        return 0;
    }
    // The list is read no further than its handle holds.
    const std::size_t room =
        list.guids != nullptr
            ? std::size_t(std::max<GSSize>(BMGetHandleSize(list.guids), 0)) / sizeof(Host_guid)
            : 0;
    // A count of 5 with a handle that holds 3 GUIDs reads 3.
    const std::size_t count = std::min<std::size_t>(list.count, room);
    for (std::size_t i = 0; i < count; ++i)
    {
        Host_guid group;
        std::memcpy(&group, *list.guids + i * sizeof(Host_guid), sizeof group);
        groups.push_back(std::make_unique<Archi_element_group>(group));
    }
    BMKillHandle(&list.guids);
    return std::int32_t(groups.size());
}

} // namespace Archi_frame
