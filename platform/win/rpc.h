#pragma once

// The RPC run time's UUIDs: a new UUID, its text form (36 lower-case characters, 8-4-4-4-12,
// as Windows writes it) and the freeing of that text. A test can make the next calls answer a
// status of its choice.

#include <cstdint>

struct UUID
{
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};
};
static_assert(sizeof(UUID) == 16);

using RPC_STATUS = std::int32_t;
using RPC_CSTR = unsigned char*;

inline constexpr RPC_STATUS RPC_S_OK = 0;
inline constexpr RPC_STATUS RPC_S_OUT_OF_MEMORY = 14;
inline constexpr RPC_STATUS RPC_S_INVALID_ARG = 87;
// The UUID is unique on this computer only; still a usable identifier.
inline constexpr RPC_STATUS RPC_S_UUID_LOCAL_ONLY = 1824;
inline constexpr RPC_STATUS RPC_S_UUID_NO_ADDRESS = 1739;

RPC_STATUS UuidCreate(UUID* uuid);
// Allocates the text, which RpcStringFreeA frees.
RPC_STATUS UuidToStringA(const UUID* uuid, RPC_CSTR* text);
RPC_STATUS RpcStringFreeA(RPC_CSTR* text);

// Tests: the status the next UuidCreate answers (it still fills the UUID for the two success
// statuses, and leaves it alone for any other), and whether the next UuidToStringA fails.
void win_set_next_uuid_status(RPC_STATUS status);
void win_fail_next_uuid_to_string();
// Texts made by UuidToStringA and not yet freed.
std::int64_t win_live_rpc_strings();
