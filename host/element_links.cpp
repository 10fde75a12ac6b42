// Links and solid links between elements (slots 135, 137, 138 and 272).

#include "host/element_links.h"

#include "host/element_store.h"
#include "host/scenario_elements.h"
#include "host/slot_groups.h"
#include "platform/api/result_codes.h"
#include "platform/api/slot_functions.h"
#include "platform/gsroot/memory.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

namespace host
{

namespace api = platform::api;
using api::Host_guid;
using api::Host_result;

namespace
{

// Answers the link slots and keeps the links behind them. Each slot function gets its host through
// host_for, which may end the call with an injected code, then checks its pointers and works on
// the host's Element_links_store. The two slots that write also ask the element store that both
// elements exist. Deleting an element reaches the same store through forget_element_links, and the
// two result functions read it out as JSON. install_element_link_slots has to run before the slots
// can be called.
bool same(const Host_guid& a, const Host_guid& b)
{
    return a.first == b.first && a.second == b.second;
}

// The current host after the call is logged and an injected code is asked for; null with the
// code to answer.
Host* host_for(std::size_t slot, const char* wrapper, Host_result& code)
{
    Host* host = record_slot_call(slot, wrapper);
    // Asking uses up one turn of a code injected for a limited number of calls, so this must run
    // once per slot call. A nonzero code makes the host null below, and callers need to test only
    // the pointer.
    code = host == nullptr ? api::err_no_host : element_store(*host).injected_code(slot);
    return code == 0 ? host : nullptr;
}

Host_result link_slot(const Host_guid* source, const Host_guid* target, std::uint32_t value)
{
    Host_result code = 0;
    Host* host = host_for(api::slot_host_element_guid_135, "host_element_guid_135", code);
    if (host == nullptr)
        return code;
    // Comes after host_for, so an injected code is answered even when the pointers are null.
    if (source == nullptr || target == nullptr)
        return api::err_bad_argument;
    if (element_store(*host).find(*source) == nullptr ||
        element_store(*host).find(*target) == nullptr)
        return api::err_not_found;
    element_links_store(*host).link(*source, *target, value);
    return api::err_ok;
}

Host_result targets_slot(const Host_guid* source, GSHandle* targets, std::int32_t* count)
{
    Host_result code = 0;
    Host* host = host_for(api::slot_host_element_guid_137, "host_element_guid_137", code);
    if (host == nullptr)
        return code;
    if (source == nullptr || targets == nullptr || count == nullptr)
        return api::err_bad_argument;
    // An unknown source is not an error here: it gives an empty list, a count of 0 and err_ok.
    const std::vector<Host_guid> list = element_links_store(*host).targets(*source);
    // Allocated for an empty list too, so success always hands out a handle. Three targets of 16
    // bytes each make 48 bytes. The outputs are written only after this has succeeded.
    GSHandle handle = BMAllocateHandle(GSSize(list.size() * sizeof(Host_guid)), 0, 0);
    if (handle == nullptr)
        return api::err_memory;
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!list.empty())
        std::memcpy(*handle, list.data(), list.size() * sizeof(Host_guid));
    *targets = handle;
    *count = std::int32_t(list.size());
    return api::err_ok;
}

Host_result value_slot(const Host_guid* source, const Host_guid* target, std::uint32_t* value)
{
    Host_result code = 0;
    Host* host = host_for(api::slot_host_element_guid_138, "host_element_guid_138", code);
    if (host == nullptr)
        return code;
    if (source == nullptr || target == nullptr || value == nullptr)
        return api::err_bad_argument;
    // The pointer leads into the links vector and holds only until that vector changes, so the
    // value is copied out at once.
    const Element_link* link = element_links_store(*host).find(*source, *target);
    if (link == nullptr)
        return api::err_not_found;
    *value = link->value;
    return api::err_ok;
}

Host_result solid_link_slot(const Host_guid* target, const Host_guid* tool, std::uint32_t operation,
                            std::uint32_t flags)
{
    Host_result code = 0;
    Host* host =
        host_for(api::slot_ACAPI_Element_SolidLink_Create, "ACAPI_Element_SolidLink_Create", code);
    if (host == nullptr)
        return code;
    // An element cannot be its own tool; the same GUID on both sides is refused before either is
    // looked up.
    if (target == nullptr || tool == nullptr || same(*target, *tool))
        return api::err_bad_argument;
    if (element_store(*host).find(*target) == nullptr ||
        element_store(*host).find(*tool) == nullptr)
        return api::err_not_found;
    Element_links_store& store = element_links_store(*host);
    // The pair is ordered: target A with tool B does not stop a later link with target B and tool
    // A.
    if (store.has_solid_link(*target, *tool))
        return api::err_solid_link_exists;
    store.solid_links.push_back({*target, *tool, operation, flags});
    return api::err_ok;
}

} // namespace

void Element_links_store::link(const Host_guid& source, const Host_guid& target,
                               std::uint32_t value)
{
    // A linear search keeps each ordered pair unique, which lets find stop at its first match.
    for (Element_link& link : links)
        if (same(link.source, source) && same(link.target, target))
        {
            link.value = value;
            return;
        }
    links.push_back({source, target, value});
}

const Element_link* Element_links_store::find(const Host_guid& source,
                                              const Host_guid& target) const
{
    for (const Element_link& link : links)
        if (same(link.source, source) && same(link.target, target))
            return &link;
    return nullptr;
}

std::vector<Host_guid> Element_links_store::targets(const Host_guid& source) const
{
    std::vector<Host_guid> out;
    for (const Element_link& link : links)
        if (same(link.source, source))
            out.push_back(link.target);
    return out;
}

bool Element_links_store::has_solid_link(const Host_guid& target, const Host_guid& tool) const
{
    return std::any_of(solid_links.begin(), solid_links.end(),
                       [&](const Solid_link& link)
                       { return same(link.target, target) && same(link.tool, tool); });
}

void Element_links_store::forget(const Host_guid& guid)
{
    // The order of the remaining links is kept, so the target lists of other sources do not get
    // reshuffled.
    std::erase_if(links, [&](const Element_link& link)
                  { return same(link.source, guid) || same(link.target, guid); });
    std::erase_if(solid_links, [&](const Solid_link& link)
                  { return same(link.target, guid) || same(link.tool, guid); });
}

Element_links_store& element_links_store(Host& host)
{
    return host.stores().get<Element_links_store>();
}

void install_element_link_slots(Host& host)
{
    host.stores().renew<Element_links_store>();
    host.set_slot_typed<api::slot_host_element_guid_135>(&link_slot);
    host.set_slot_typed<api::slot_host_element_guid_137>(&targets_slot);
    host.set_slot_typed<api::slot_host_element_guid_138>(&value_slot);
    host.set_slot_typed<api::slot_ACAPI_Element_SolidLink_Create>(&solid_link_slot);
}

void forget_element_links(Host& host, const Host_guid& guid)
{
    // Uses the lookup that can answer null, so deleting an element on a host without a links store
    // does nothing here.
    if (Element_links_store* store = host.stores().find<Element_links_store>())
        store->forget(guid);
}

nlohmann::ordered_json links_result(Host& host)
{
    // Starts as an array so that a host without links gives [] and not null.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Element_link& link : element_links_store(host).links)
        out.push_back({{"source", guid_text(link.source)},
                       {"target", guid_text(link.target)},
                       {"value", link.value}});
    return out;
}

nlohmann::ordered_json solid_links_result(Host& host)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    // Entries come out in the order they were created; the flags stay a plain number while the
    // operation becomes text.
    for (const Solid_link& link : element_links_store(host).solid_links)
        out.push_back({{"target", guid_text(link.target)},
                       {"tool", guid_text(link.tool)},
                       {"operation", fourcc_text(link.operation)},
                       {"flags", link.flags}});
    return out;
}

} // namespace host
