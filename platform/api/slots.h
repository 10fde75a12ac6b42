#pragma once

// Slot numbers of the host function table, one constant per wrapper, each with its contract:
// what it asks, what it answers and, where it differs from the rule, what an empty slot means.
// The rule: a wrapper of an empty slot (or of a table not yet handed over) calls nothing and
// answers err_empty_slot. "ctx" marks the slots that take the host context word first.
// Slots 300 to 311 are the stand-in's own choice from the free block 300-343.
//
// Each slot's function type is bound to its number in slot_functions.h, grouped by the header
// that declares the type. The bindings stay there rather than beside each constant so that this
// header needs no record header: function_table.h and the host's registries include it for the
// numbers alone.

#include <cstddef>

namespace platform::api
{

inline constexpr std::size_t slot_count = 344;

// asks to register the menu of a 32-byte menu registration; answers the code.
inline constexpr std::size_t slot_host_register_menu = 6;
// asks to register the import type of a 48-byte file-type record; answers the code (the wrapper
// answers err_no_extension without calling when the extension is missing).
inline constexpr std::size_t slot_host_register_file_type = 7;
// asks to register the library-part subtype of an 80-byte subtype record; answers the code.
inline constexpr std::size_t slot_host_register_subtype = 9;
// asks the host to begin the add-on's registrations (argument 0); answers the code.
inline constexpr std::size_t slot_host_register_start = 13;
// ctx; asks to call the handler for commands of a menu list id; answers the code.
inline constexpr std::size_t slot_host_install_menu_handler = 23;
// ctx; asks to call the handler for imports of a file-type reference; answers the code.
inline constexpr std::size_t slot_host_install_file_type_handler = 24;
// ctx; tells the host the add-on is active again (flag 1) before it works; no answer; empty:
// nothing is called.
inline constexpr std::size_t slot_host_set_active = 41;
// ctx; asks to open the undoable step of that name; answers 0 when it opened.
inline constexpr std::size_t slot_host_open_undo_step = 46;
// ctx; asks to close the open undoable step; answers the code.
inline constexpr std::size_t slot_host_close_undo_step = 47;
// asks to write a line to the report window (flag 0 report only, 1 also a message); answers the
// code.
inline constexpr std::size_t slot_host_write_report = 51;
// ctx; asks the database service of a four-character code with up to three arguments; answers per
// code.
inline constexpr std::size_t slot_host_database_call = 57;
// ctx; asks the environment service of a four-character code; answers per code.
inline constexpr std::size_t slot_host_environment_call = 58;
// ctx; asks the interface service of a four-character code; answers per code.
inline constexpr std::size_t slot_host_interface_call = 59;
// ctx; asks the utility service of a four-character code; answers per code.
inline constexpr std::size_t slot_host_goodies_call = 60;
// ctx; asks the automation service of a four-character code; answers per code.
inline constexpr std::size_t slot_host_automate_call = 61;
// asks the attribute of a 968-byte record by type and index, or by name with index 0; answers 0
// with the record filled, else there is none.
inline constexpr std::size_t slot_host_attribute_get = 71;
// asks to create the attribute of a record with index 0 (and its definition or null); answers 0
// with the new index in the record.
inline constexpr std::size_t slot_host_attribute_create = 73;
// asks to store the attribute of a record with its index; answers the code.
inline constexpr std::size_t slot_host_attribute_change = 74;
// asks the definition of a composite (type 5) or layer combination (type 8) by index; answers 0
// with the handles the caller kills.
inline constexpr std::size_t slot_host_attribute_read_def = 79;
// asks how many library parts are loaded (indices 1..N); answers 0 with the count.
inline constexpr std::size_t slot_host_libpart_call_86 = 86;
// asks the library part of a 1344-byte record by name, file name or own id; answers 0 with the
// index in the record (0: not found).
inline constexpr std::size_t slot_host_libpart_search = 87;
// asks the library part of the record's index; answers 0 with the record filled.
inline constexpr std::size_t slot_host_libpart_get = 88;
// asks a part's default sizes and parameter list; answers 0 with a list the caller frees through
// slot_host_dispose_param_handle.
inline constexpr std::size_t slot_host_libpart_get_params = 89;
// asks a part's section by type and sub-id; answers 0 with a handle the caller owns, an error when
// the part has no such section.
inline constexpr std::size_t slot_host_libpart_read_section = 90;
// asks to turn a parameter handle into a parameter section for a part; answers 0 with the section
// handle.
inline constexpr std::size_t slot_host_libpart_param_handle = 93;
// asks to write a section of the part of an index; answers the code.
inline constexpr std::size_t slot_host_libpart_write_section = 96;
// asks the list of a part's sections; answers 0 with a count and a handle of 12-byte section
// records.
inline constexpr std::size_t slot_host_libpart_call_103 = 103;
// asks a part's 3200-byte details record; answers the code.
inline constexpr std::size_t slot_host_libpart_call_104 = 104;
// asks the default element record and memo of a type and variation; answers 0 with both filled, an
// error when the variation has no defaults.
inline constexpr std::size_t slot_host_element_read_defaults = 113;
// the same slot as slot_host_element_read_defaults, under the name the settings dialogs use.
inline constexpr std::size_t slot_host_element_default_settings = 113;
// asks whether an element (GUID) passes filter flags for a variation; answers non-zero when it
// passes; empty: err_empty_slot, which reads as passes.
inline constexpr std::size_t slot_host_element_filter = 114;
// asks the 2768-byte element record by type and GUID, or type and database index; answers 0 with
// the whole record.
inline constexpr std::size_t slot_host_element_get = 115;
// asks the memo parts of an element (GUID, part mask); answers 0 with a memo the caller disposes
// through slot_host_dispose_memo.
inline constexpr std::size_t slot_host_element_call_116 = 116;
// asks the GUIDs of the markers of a type (cut planes, elevations); answers 0 with a GUID list the
// caller owns.
inline constexpr std::size_t slot_host_element_call_117 = 117;
// asks to store a record (and memo) as the defaults of its type under a mask; answers the code.
inline constexpr std::size_t slot_host_element_change_defaults = 124;
// asks to delete the elements of a header list; answers 0 when they are gone.
inline constexpr std::size_t slot_host_element_call_128 = 128;
// asks to apply a 160-byte edit record to a list of part references; answers 0 with the edit
// applied (watched elements notify).
inline constexpr std::size_t slot_ACAPI_Element_Edit = 129;
// asks to lock or unlock ('LOCK', 'ULCK') the elements of a header list, or with no elements
// toggles suspended groups ('SUSP'); answers the code.
inline constexpr std::size_t slot_host_element_call_130 = 130;
// asks to add (1) or remove (0) part references to the selection, no references and 0 empty it;
// answers the code.
inline constexpr std::size_t slot_host_selection_change = 131;
// asks a yes/no question about an element header with a caller value; answers 0 for yes.
inline constexpr std::size_t slot_host_element_call_133 = 133;
// asks a second yes/no question about an element header with a caller value; answers 0 for yes.
inline constexpr std::size_t slot_host_element_call_134 = 134;
// asks to store a link with a value from a source GUID to a target GUID (replacing one that
// exists); answers the code.
inline constexpr std::size_t slot_host_element_guid_135 = 135;
// asks the targets linked from a source GUID; answers 0 with a handle of GUIDs the caller kills and
// their count (0 without links).
inline constexpr std::size_t slot_host_element_guid_137 = 137;
// asks the value of the link from a source GUID to a target GUID; answers 0 with it, an error when
// there is no such link.
inline constexpr std::size_t slot_host_element_guid_138 = 138;
// asks the host to watch the element of a header, so its edits notify the add-on; answers the code.
inline constexpr std::size_t slot_host_observe_element = 139;
// asks a change of the element of a header (unused by the tools); answers the code.
inline constexpr std::size_t slot_host_element_guid_140 = 140;
// asks the headers of the watched elements; answers 0 with a handle the caller kills and the count.
inline constexpr std::size_t slot_host_element_guid_141 = 141;
// asks the 3D information of an element by type and database index (a 64-byte record); answers 0
// with its first and last body (global numbers), an error when the element has no model.
inline constexpr std::size_t slot_host_call_143 = 143;
// asks the list entries of an element by type and database index; answers 0 with a handle of
// 56-byte entries and the count.
inline constexpr std::size_t slot_host_call_146 = 146;
// asks to group the elements of a GUID list (with user data or null); answers 0 with the new
// group's GUID.
inline constexpr std::size_t slot_host_group_153 = 153;
// asks to dissolve the group of a GUID; answers the code.
inline constexpr std::size_t slot_host_group_154 = 154;
// asks the members and user data of the group of a GUID; answers the code.
inline constexpr std::size_t slot_host_group_155 = 155;
// asks the groups holding an element (GUID, or null for all); answers 0 with a GUID list the caller
// owns.
inline constexpr std::size_t slot_host_call_156 = 156;
// asks the current selection; answers 0 or ok_selection_read as success, with part references and a
// record the caller disposes.
inline constexpr std::size_t slot_host_call_172 = 172;
// asks the 3D component of a type and index in a zeroed 984-byte record (a body by its global
// number, types 2-7 within the body last asked for); answers 0 with it filled, any error ends the
// read.
inline constexpr std::size_t slot_host_3d_call_184 = 184;
// asks the list data of a 312-byte record; answers the code.
inline constexpr std::size_t slot_host_call_200 = 200;
// asks the list data of an element's entry; answers the code.
inline constexpr std::size_t slot_host_call_202 = 202;
// ctx; asks to call the handler for the host's notifications; answers the code.
inline constexpr std::size_t slot_host_install_notify_handler = 215;
// ctx; asks the current notification's edit operation; answers 0 with the record filled, else the
// record stays as it was.
inline constexpr std::size_t slot_host_notify_call_219 = 219;
// asks the notified element as it was before the edit, with its memo; answers 0 with both filled
// (the caller disposes the memo).
inline constexpr std::size_t slot_host_call_220 = 220;
// asks the version and platform sign of the add-on data stored under a name; answers 0 with them,
// an error when none is stored.
inline constexpr std::size_t slot_host_addon_data_get = 233;
// asks a solid link from a tool element to a target element; answers 0, or err_solid_link_exists
// when it is there already.
inline constexpr std::size_t slot_ACAPI_Element_SolidLink_Create = 272;
// asks whether the project is shared; answers non-zero for yes; empty: no (the wrapper answers
// false).
inline constexpr std::size_t slot_host_teamwork_281 = 281;
// asks whether the shared project is online; answers non-zero for yes; empty: no.
inline constexpr std::size_t slot_host_teamwork_282 = 282;
// asks the first right test of a component GUID; answers non-zero when the user holds it; empty:
// no.
inline constexpr std::size_t slot_host_teamwork_283 = 283;
// asks the second right test of a component GUID; answers non-zero when the user holds it; empty:
// no.
inline constexpr std::size_t slot_host_teamwork_284 = 284;
// asks the reservation status of a component (conflicts filled with the holders); answers 1 free to
// reserve, 2 held by this user; empty: 0.
inline constexpr std::size_t slot_host_teamwork_285 = 285;
// asks to reserve a component (conflicts filled with the holders); answers 0 when reserved.
inline constexpr std::size_t slot_host_teamwork_287 = 287;
// asks to release a component; answers 0 when released.
inline constexpr std::size_t slot_host_teamwork_288 = 288;
// asks a yes/no question about the elements of a GUID list with a caller value; answers 0 for yes.
inline constexpr std::size_t slot_host_teamwork_289 = 289;
// asks whether the elements of a GUID list all exist; answers 0 for yes.
inline constexpr std::size_t slot_host_teamwork_290 = 290;
// asks how many attributes a type holds (deleted indices included); answers 0 with the count, a
// refusal counts as 0.
inline constexpr std::size_t slot_host_attribute_count = 300;
// asks the highest database index of an element type (deleted slots included); answers 0 with it, a
// refusal counts as 0.
inline constexpr std::size_t slot_host_element_count = 301;
// asks to create the element of a record with its memo (or null); answers 0 with the new GUID and
// index in the header.
inline constexpr std::size_t slot_host_element_create = 302;
// asks to create an element with its marker block and one or two memos; answers 0 with the header
// filled.
inline constexpr std::size_t slot_host_element_create_marked = 303;
// asks to change one element from a values record under a byte mask, with its memo or null; answers
// the code.
inline constexpr std::size_t slot_host_element_change = 304;
// asks to change an element's record and memo parts together; answers the code.
inline constexpr std::size_t slot_host_element_change_memo = 305;
// asks a yes/no question about an element header; answers 0 for yes.
inline constexpr std::size_t slot_host_element_call_134b = 306;
// asks to kill every handle of a 344-byte memo and zero it (a second call is harmless); no answer;
// empty: nothing is called.
inline constexpr std::size_t slot_host_dispose_memo = 307;
// asks to kill the handles of a 200-byte attribute definition and zero it; no answer; empty:
// nothing is called.
inline constexpr std::size_t slot_host_dispose_attr_def = 308;
// asks to kill a parameter list handle with the value handles inside it; no answer; empty: nothing
// is called.
inline constexpr std::size_t slot_host_dispose_param_handle = 309;
// asks the bytes of the add-on data stored under a name; answers 0 with the record's handle filled.
inline constexpr std::size_t slot_host_addon_data_load = 310;
// asks to store the add-on data of a record under a name; answers the code (non-zero: nothing was
// stored).
inline constexpr std::size_t slot_host_addon_data_store = 311;
// not a host slot: a placeholder the add-on never calls (the UUID call is platform/win's).
inline constexpr std::size_t slot_UuidCreate = 0;
// not a host slot: a number past the table, which host_slot answers null for.
inline constexpr std::size_t slot_None = 1824;

} // namespace platform::api
