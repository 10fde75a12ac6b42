#pragma once

// Result codes of host calls. 0 is success for every call; the add-on tests only for 0 and
// for the codes named here.

#include <cstdint>

namespace platform::api
{

inline constexpr std::uint32_t err_ok = 0;
inline constexpr std::uint32_t err_no_table = 0x81060001;     // entry point called before the table
inline constexpr std::uint32_t err_memory = 0x81060002;       // allocation failure
inline constexpr std::uint32_t err_cancel = 0x81060003;       // the user cancelled
inline constexpr std::uint32_t err_no_extension = 0x81060068; // file type without an extension text
inline constexpr std::uint32_t err_edit_mode_part = 0x810600CC; // "vela_edit_mode" not found
inline constexpr std::uint32_t ok_selection_read =
    0x810600CE;                                            // slot 172 answer that counts as success
inline constexpr std::uint32_t ok_comp_match = 0x810600D2; // 'COMP' answer that counts as a match
inline constexpr std::uint32_t err_solid_link_exists = 0x810600DE;
inline constexpr std::uint32_t ok_north_element_read = 0x8106012E;
inline constexpr std::uint32_t err_location_incomplete = 0x81060385;
inline constexpr std::uint32_t err_empty_slot = 0x81060387;
inline constexpr std::uint32_t err_file_not_found = 0x81010100;
inline constexpr std::uint32_t err_access_denied = 0x81010102;
inline constexpr std::uint32_t err_out_of_resources = 0x81010104;
inline constexpr std::uint32_t err_folder_exists = 0x81010206;
inline constexpr std::uint32_t read_status_partial = 256;

// The stand-in's own refusals.
inline constexpr std::uint32_t err_not_found = 0x81069001;
inline constexpr std::uint32_t err_bad_argument = 0x81069002;
inline constexpr std::uint32_t err_undo_step_open = 0x81069003;     // a step is open already
inline constexpr std::uint32_t err_undo_step_not_open = 0x81069004; // close without an open step
inline constexpr std::uint32_t err_no_host = 0x81069005;            // a slot called with no host

} // namespace platform::api
