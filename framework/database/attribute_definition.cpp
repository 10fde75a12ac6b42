/*
 * Copies a run of fixed-size entries from a handle in the host's attribute definition into plain
 * bytes, then frees the handles, so callers hold no host memory.
 */
#include "framework/database/attribute_definition.h"

#include "framework/base/host_api.h"

#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;
namespace pr = platform::api::project;

bool read_definition_entries(std::uint32_t type, std::int16_t index,
                             GSHandle pr::Attribute_definition::*field, std::int32_t count,
                             std::size_t entry_size, std::vector<std::uint8_t>& entries)
{
    entries.clear();
    pr::Attribute_definition definition;
    const Host_result answer =
        host_call<api::slot_host_attribute_read_def>(type, index, &definition);
    bool read = false;
    const GSHandle handle = definition.*field;
    if (answer == api::err_ok && handle != nullptr && count >= 0)
    {
        const auto wanted = static_cast<std::size_t>(count) * entry_size;
        const GSSize size = BMGetHandleSize(handle);
        // The sign is tested before the cast, which would turn a negative size into a huge one.
        // Three 24-byte entries want 72 bytes: an 80-byte handle passes and yields 72, a 71-byte
        // one fails.
        if (size >= 0 && static_cast<std::size_t>(size) >= wanted)
        {
            entries.resize(wanted);
            if (wanted > 0)
                std::memcpy(entries.data(), *handle, wanted);
            read = true;
        }
    }
    // Both are freed whichever field was asked for, after the copy above.
    if (definition.skins != nullptr)
        BMKillHandle(&definition.skins);
    if (definition.layer_states != nullptr)
        BMKillHandle(&definition.layer_states);
    return read;
}

} // namespace Archi_frame
