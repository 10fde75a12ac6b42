/*
 * Passes requests about links and solid operations between two elements on to the host. The thin
 * wrappers hand their arguments to one host slot and return its answer unchanged. linked_targets
 * builds on one of them and turns the raw handle into a vector, so its callers have no handle to
 * kill.
 */
#include "framework/database/element_links.h"

#include "platform/gsroot/memory.h"

#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;

Host_result host_element_guid_135(const Host_guid& source, const Host_guid& target,
                                  std::uint32_t value)
{
    return host_call<api::slot_host_element_guid_135>(&source, &target, value);
}

Host_result host_element_guid_137(const Host_guid& source, GSHandle& targets, std::int32_t& count)
{
    return host_call<api::slot_host_element_guid_137>(&source, &targets, &count);
}

Host_result host_element_guid_138(const Host_guid& source, const Host_guid& target,
                                  std::uint32_t& value)
{
    return host_call<api::slot_host_element_guid_138>(&source, &target, &value);
}

Host_result host_solid_link_create(const Host_guid& target, const Host_guid& tool,
                                   std::uint32_t operation, std::uint32_t flags)
{
    return host_call<api::slot_ACAPI_Element_SolidLink_Create>(&target, &tool, operation, flags);
}

Host_result linked_targets(const Host_guid& source, std::vector<Host_guid>& targets)
{
    GSHandle handle = nullptr;
    std::int32_t count = 0;
    const Host_result answer = host_element_guid_137(source, handle, count);
    if (answer != 0)
    {
        // A refusing host may still have set the handle, so it is killed on this path too.
        if (handle != nullptr)
            BMKillHandle(&handle);
        return answer;
    }
    targets.clear();
    // A count the handle cannot hold is cut to what it holds.
    std::size_t held = handle == nullptr ? 0 : std::size_t(BMGetHandleSize(handle)) / 16;
    // A negative count becomes 0 instead of a huge unsigned number. With a count of 5 and a handle
    // of 48 bytes, held is 3 and three GUIDs are read.
    std::size_t n = count < 0 ? 0 : std::size_t(count);
    if (n > held)
        n = held;
    for (std::size_t i = 0; i < n; ++i)
    {
        Host_guid guid;
        std::memcpy(&guid, *handle + i * 16, sizeof guid);
        targets.push_back(guid);
    }
    if (handle != nullptr)
        BMKillHandle(&handle);
    return answer;
}

} // namespace Archi_frame
