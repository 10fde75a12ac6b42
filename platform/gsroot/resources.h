#pragma once

// The host's resource manager: a list of modules, each holding resources read from the
// resource text a module registers (the format is in resources/README.md), and one active
// module that reads go to.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using GSResModule = std::int32_t;

inline constexpr GSResModule rs_no_module = 0;
inline constexpr GSResModule rs_active_module = -2; // "the active module" in reads
// RSGetIndString is given no buffer size: every string read is bounded to this many bytes,
// the terminating 0 included.
inline constexpr std::size_t rs_string_size = 256;

// Adds a module with the given resource text; the active module is unchanged. Answers the
// module's handle (> 0), or rs_no_module when the text cannot be parsed.
GSResModule RSAddModule(std::string_view resource_text);
void RSRemoveModule(GSResModule module);
// Makes the module active and answers the one that was active before.
GSResModule RSSetActiveModule(GSResModule module);
GSResModule RSGetActiveModule();
// How many modules are registered.
std::size_t RSGetModuleCount();
// Item `index` (1-based) of string list `list_id`, localised (fixed 0) or fixed (fixed 1),
// copied into buffer (at most 255 bytes and a 0). False, and an empty buffer, when the module,
// list or item does not exist.
bool RSGetIndString(char* buffer, std::int32_t list_id, std::int32_t index, GSResModule module,
                    std::int32_t fixed);
// The lines of a resource block `kind id ...` ... `end` (without the two delimiting lines),
// with the words after the id in `header`. False when there is no such block.
bool RSGetResourceBlock(GSResModule module, std::string_view kind, std::int32_t id,
                        std::vector<std::string>& lines, std::string* header = nullptr);
