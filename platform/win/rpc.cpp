/*
 * Makes UUIDs from generated GUIDs and hands out their text as heap arrays that the caller must
 * give back. Two function-local statics hold a chosen status for the next UUID and a failure for
 * the next text; the call that honours one also clears it, while a call refused for a null
 * argument leaves it armed. A counter rises with each text handed out and falls with each one
 * freed, so a test can see a leak.
 */
#include "platform/win/rpc.h"

#include "platform/gsroot/guid.h"

#include <atomic>
#include <cctype>
#include <cstring>
#include <new>
#include <optional>

namespace
{

std::optional<RPC_STATUS>& next_status()
{
    static std::optional<RPC_STATUS> status;
    return status;
}

bool& fail_next_text()
{
    static bool fail = false;
    return fail;
}

std::atomic<std::int64_t>& live_strings()
{
    static std::atomic<std::int64_t> count{0};
    return count;
}

} // namespace

RPC_STATUS UuidCreate(UUID* uuid)
{
    if (uuid == nullptr)
        return RPC_S_INVALID_ARG;
    const RPC_STATUS status = next_status().value_or(RPC_S_OK);
    // Cleared before the status is judged, so a forced failure also lasts for one call only.
    next_status().reset();
    if (status != RPC_S_OK && status != RPC_S_UUID_LOCAL_ONLY)
        return status;
    const GS::Guid guid = GS::Guid::Generate();
    uuid->Data1 = guid.data1;
    uuid->Data2 = guid.data2;
    uuid->Data3 = guid.data3;
    std::memcpy(uuid->Data4, guid.data4, sizeof uuid->Data4);
    return status;
}

RPC_STATUS UuidToStringA(const UUID* uuid, RPC_CSTR* text)
{
    if (uuid == nullptr || text == nullptr)
        return RPC_S_INVALID_ARG;
    if (fail_next_text())
    {
        fail_next_text() = false;
        *text = nullptr;
        return RPC_S_OUT_OF_MEMORY;
    }
    const GS::Guid guid(uuid->Data1, uuid->Data2, uuid->Data3, uuid->Data4);
    char buffer[GS::Guid::text_length + 1] = {};
    guid.ConvertToString(buffer, sizeof buffer);
    auto* copy = new (std::nothrow) unsigned char[sizeof buffer];
    if (copy == nullptr)
        return RPC_S_OUT_OF_MEMORY;
    // The loop runs over the closing 0 as well, which tolower leaves as it is, so the copy is
    // terminated.
    for (std::size_t i = 0; i < sizeof buffer; ++i)
        copy[i] = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(buffer[i])));
    *text = copy;
    ++live_strings();
    return RPC_S_OK;
}

RPC_STATUS RpcStringFreeA(RPC_CSTR* text)
{
    if (text == nullptr)
        return RPC_S_INVALID_ARG;
    // A null text is accepted and not counted. As the pointer is nulled below, a second free
    // through the same variable does nothing.
    if (*text != nullptr)
    {
        delete[] * text;
        --live_strings();
    }
    *text = nullptr;
    return RPC_S_OK;
}

void win_set_next_uuid_status(RPC_STATUS status)
{
    next_status() = status;
}

void win_fail_next_uuid_to_string()
{
    fail_next_text() = true;
}

std::int64_t win_live_rpc_strings()
{
    return live_strings();
}
