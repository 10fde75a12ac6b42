#pragma once

// Element groups (slots 153 to 156): the user-data record a group may carry and the function
// types of the group slots. Member and group lists are the host's GUID list (a count and a
// handle of 16-byte GUIDs, element_records.h).

#include "platform/api/element_records.h"
#include "platform/api/records.h"

#include <cstddef>
#include <cstdint>

namespace platform::api::group
{

inline constexpr std::uint16_t user_data_sign = 0x5757; // the characters W, W

// The host's 24-byte header of a group's block of user data.
struct User_data
{
    std::uint16_t version = 0;
    std::uint16_t platform_sign = 0;
    std::uint32_t value_4 = 0;
    std::uint32_t value_8 = 0;
    std::uint32_t pad_12 = 0;
    GSHandle data = nullptr; // the data, null when there is none
};
static_assert(sizeof(User_data) == 24);
static_assert(offsetof(User_data, platform_sign) == 2);
static_assert(offsetof(User_data, value_4) == 4);
static_assert(offsetof(User_data, value_8) == 8);
static_assert(offsetof(User_data, data) == 16);

using element::Guid_list;

// 153: groups the members (the user data, or null for none); writes the new group's GUID.
using host_group_153_fn = Host_result (*)(const Guid_list* members, const User_data* user_data,
                                          Host_guid* group);
// 154: dissolves the group.
using host_group_154_fn = Host_result (*)(const Host_guid* group);
// 155: the group's user data into the record, its data in a fresh handle the caller owns; the
// list holds the members as the caller knows them.
using host_group_155_fn = Host_result (*)(const Host_guid* group, const Guid_list* members,
                                          User_data* user_data);
// 156: the groups holding the element (every group for the null GUID) into the caller's list.
using host_call_156_fn = Host_result (*)(const Host_guid* element, Guid_list* groups);

} // namespace platform::api::group
