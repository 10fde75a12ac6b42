#pragma once

// The links the stand-in keeps between elements for the add-on: a value from a source to a
// target (slot 135 stores it, one per pair, a new one replacing the value in place; slot 137
// lists a source's targets in the order first linked; slot 138 answers one value) and the
// solid links (slot 272: a target, a tool, the operation 'SSUD' or 'SSUB' and the flags; a pair
// linked already answers err_solid_link_exists; the bodies are not cut). Deleting an element
// drops every link and solid link it takes part in. A test makes slot 272 (or 135, 137, 138)
// answer a code with element_store(host).inject.

#include "host/host.h"
#include "platform/api/records.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace host
{

struct Element_link
{
    platform::api::Host_guid source;
    platform::api::Host_guid target;
    std::uint32_t value = 0;
};

struct Solid_link
{
    platform::api::Host_guid target;
    platform::api::Host_guid tool;
    std::uint32_t operation = 0;
    std::uint32_t flags = 0;
};

struct Element_links_store
{
    std::vector<Element_link> links;
    std::vector<Solid_link> solid_links;

    // Stores or replaces the pair's value.
    void link(const platform::api::Host_guid& source, const platform::api::Host_guid& target,
              std::uint32_t value);
    const Element_link* find(const platform::api::Host_guid& source,
                             const platform::api::Host_guid& target) const;
    std::vector<platform::api::Host_guid> targets(const platform::api::Host_guid& source) const;
    bool has_solid_link(const platform::api::Host_guid& target,
                        const platform::api::Host_guid& tool) const;
    // Drops the links and solid links the element takes part in, on either side.
    void forget(const platform::api::Host_guid& guid);
};

Element_links_store& element_links_store(Host& host);
void install_element_link_slots(Host& host);
// The element store's hook for a deleted element.
void forget_element_links(Host& host, const platform::api::Host_guid& guid);

// The result document's "links" and "solid_links": each entry with both GUIDs (as the result
// writes GUIDs), the value, the operation's four characters and the flags.
nlohmann::ordered_json links_result(Host& host);
nlohmann::ordered_json solid_links_result(Host& host);

} // namespace host
