#pragma once

// The stand-in's element groups (slots 153 to 156): a group is made from a list of existing
// elements and an optional user-data record, whose data bytes the host keeps as its own copy;
// an element may belong to several groups. 155 answers the user data in a fresh handle that
// the caller owns, 156 the groups that hold an element (every group for the null GUID). A test
// makes any of the four slots answer an error through the element store's injections.

#include "host/host.h"
#include "platform/api/records.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host
{

struct Host_group
{
    platform::api::Host_guid guid;
    std::vector<platform::api::Host_guid> members; // in the order given
    // The user data as it was handed over: none when the group was made without a record.
    struct User_data
    {
        std::uint16_t version = 0;
        std::uint16_t platform_sign = 0;
        std::uint32_t value_4 = 0;
        std::uint32_t value_8 = 0;
        std::optional<std::string> bytes; // none: the record held no handle
    };
    std::optional<User_data> user_data;
};

struct Group_store
{
    std::vector<Host_group> groups; // in the order they were made
    std::uint64_t counter = 0;

    const Host_group* find(const platform::api::Host_guid& guid) const;
};

// The groups of that host (fresh when the host installs its slots).
Group_store& group_store(Host& host);

void install_group_slots(Host& host);

// The groups for the result document: GUID, member GUIDs and user data (version, sign, the
// further values and the size of the data).
nlohmann::ordered_json groups_result(Host& host);

} // namespace host
