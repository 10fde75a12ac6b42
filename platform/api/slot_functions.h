/*
 * Turns a slot number into a function pointer type entirely at compile time; nothing here runs or
 * holds data. Each binding below is an explicit specialisation that pairs a constant from slots.h
 * with an alias from one of the record headers, and slot_function_t reads the pair back. A caller
 * and an installer that both go through that alias for the same number therefore agree on
 * arguments and result. The check covers types only: two slots with the same signature can still
 * be confused.
 */
#pragma once

// Binds each slot of the host function table to its function type, once. Both sides go through
// it: the add-on's wrappers call host_call<slot>(...) and the host installs its trampolines with
// put_slot<slot>(...), so a slot and a function of another type cannot meet without a compile
// error. A slot without a specialisation here has no typed access at all.

#include "platform/api/attribute_records.h"
#include "platform/api/element_records.h"
#include "platform/api/environment_records.h"
#include "platform/api/group_records.h"
#include "platform/api/model3d_records.h"
#include "platform/api/project_records.h"
#include "platform/api/site_records.h"
#include "platform/api/slot_types.h"
#include "platform/api/slots.h"

#include <cstddef>

namespace platform::api
{

// Declared and left undefined, so asking for the type of an unbound number, such as slot_None
// (1824), stops at an incomplete type instead of falling back to some default signature.
template <std::size_t Slot> struct Slot_function;

// The lookup goes by value, not by constant name: slot_host_element_read_defaults and
// slot_host_element_default_settings are both 113 and give the same type.
template <std::size_t Slot> using slot_function_t = typename Slot_function<Slot>::type;

// Each use supplies its own closing semicolon. The type must be passed as an alias name, because a
// signature written out with commas would be split into extra macro arguments. Binding one number
// twice is a redefinition error, even under two different constant names.
#define LANDOVAR_SLOT_FUNCTION(slot, fn)                                                           \
    template <> struct Slot_function<slot>                                                         \
    {                                                                                              \
        using type = fn;                                                                           \
    }

LANDOVAR_SLOT_FUNCTION(slot_host_register_menu, host_register_menu_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_register_file_type, host_register_file_type_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_register_subtype, host_register_subtype_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_register_start, host_register_start_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_install_menu_handler, host_install_menu_handler_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_install_file_type_handler, host_install_file_type_handler_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_install_notify_handler, host_install_notify_handler_fn);
// The only binding in this first group whose type returns void, so there is no result code to test
// after the call.
LANDOVAR_SLOT_FUNCTION(slot_host_set_active, host_set_active_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_open_undo_step, host_open_undo_step_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_close_undo_step, host_close_undo_step_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_write_report, host_write_report_fn);
// These five aliases all name host_dispatcher_fn, so the compiler cannot tell slots 57 to 61
// apart. A four-character code sent to the wrong dispatcher still compiles.
LANDOVAR_SLOT_FUNCTION(slot_host_database_call, host_database_call_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_environment_call, host_environment_call_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_interface_call, host_interface_call_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_goodies_call, host_goodies_call_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_automate_call, host_automate_call_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_notify_call_219, host_notify_call_219_fn);
// Unlike slot 219 just above, this type takes no context word, although both concern the current
// notification.
LANDOVAR_SLOT_FUNCTION(slot_host_call_220, environment::host_call_220_fn);

LANDOVAR_SLOT_FUNCTION(slot_host_addon_data_get, project::host_addon_data_get_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_addon_data_load, project::host_addon_data_load_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_addon_data_store, project::host_addon_data_store_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_attribute_count, project::host_attribute_count_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_attribute_get, project::host_attribute_get_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_attribute_create, project::host_attribute_create_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_attribute_change, project::host_attribute_change_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_attribute_read_def, project::host_attribute_read_def_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_dispose_attr_def, project::host_dispose_attr_def_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_libpart_call_86, project::host_libpart_call_86_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_libpart_search, project::host_libpart_search_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_libpart_get, project::host_libpart_get_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_libpart_read_section, project::host_libpart_read_section_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_libpart_param_handle, project::host_libpart_param_handle_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_libpart_write_section, project::host_libpart_write_section_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_libpart_call_103, project::host_libpart_call_103_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_libpart_call_104, project::host_libpart_call_104_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_call_172, project::host_call_172_fn);

LANDOVAR_SLOT_FUNCTION(slot_host_element_call_130, environment::host_element_call_130_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_teamwork_281, environment::host_teamwork_281_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_teamwork_282, environment::host_teamwork_282_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_teamwork_283, environment::host_teamwork_283_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_teamwork_284, environment::host_teamwork_284_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_teamwork_285, environment::host_teamwork_285_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_teamwork_287, environment::host_teamwork_287_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_teamwork_288, environment::host_teamwork_288_fn);
// Counterpart of the next binding: the parameter list obtained through slot 89 is released through
// this one, 309, which also kills the value handles inside it.
LANDOVAR_SLOT_FUNCTION(slot_host_dispose_param_handle, environment::host_dispose_param_handle_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_libpart_get_params, environment::host_libpart_get_params_fn);

// This one line also serves slot_host_element_default_settings, which is 113 too; a second line
// for that name would not compile.
LANDOVAR_SLOT_FUNCTION(slot_host_element_read_defaults, element::host_element_read_defaults_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_element_filter, element::host_element_filter_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_element_get, element::host_element_get_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_element_call_116, element::host_element_call_116_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_element_call_117, element::host_element_call_117_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_element_change_defaults, element::host_element_change_defaults_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_element_call_128, element::host_element_call_128_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_selection_change, element::host_selection_change_fn);
// Slots 289 and 290 answer 0 for yes, while slots 281 to 284 answer non-zero for yes. A test
// copied from one group to the other reverses its meaning, and the types do not reveal it.
LANDOVAR_SLOT_FUNCTION(slot_host_teamwork_289, element::host_teamwork_289_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_teamwork_290, element::host_teamwork_290_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_element_count, element::host_element_count_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_element_create, element::host_element_create_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_element_create_marked, element::host_element_create_marked_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_element_change, element::host_element_change_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_element_change_memo, element::host_element_change_memo_fn);
// Slot 306, separate from slot 134 despite the similar name; that one is bound further down with
// its own type.
LANDOVAR_SLOT_FUNCTION(slot_host_element_call_134b, element::host_element_call_134b_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_dispose_memo, element::host_dispose_memo_fn);

LANDOVAR_SLOT_FUNCTION(slot_host_group_153, group::host_group_153_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_group_154, group::host_group_154_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_group_155, group::host_group_155_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_call_156, group::host_call_156_fn);

LANDOVAR_SLOT_FUNCTION(slot_ACAPI_Element_Edit, host_element_edit_fn);
// Shares one type with slot 134 on the next line, so swapping the two numbers goes unnoticed by
// the compiler.
LANDOVAR_SLOT_FUNCTION(slot_host_element_call_133, host_element_call_133_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_element_call_134, host_element_call_134_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_observe_element, host_observe_element_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_element_guid_140, host_element_guid_140_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_element_guid_141, host_element_guid_141_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_element_guid_135, host_element_guid_135_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_element_guid_137, host_element_guid_137_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_element_guid_138, host_element_guid_138_fn);
// Takes the target GUID before the tool GUID, whereas the link slots 135 and 138 take the source
// first. Both arguments are const Host_guid pointers, so a reversed pair compiles and links the
// elements the wrong way round.
LANDOVAR_SLOT_FUNCTION(slot_ACAPI_Element_SolidLink_Create, host_solid_link_create_fn);
// Start of a two-step read: the selector in each 56-byte entry returned here decides the
// follow-up, 0 leading to slot 200 and 2 to slot 202. An entry with selector 1 gets neither call.
LANDOVAR_SLOT_FUNCTION(slot_host_call_146, host_call_146_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_call_200, host_call_200_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_call_202, host_call_202_fn);

// Supplies the first and last global body numbers that slot 184 is then asked for. With 5 and 7,
// bodies 5, 6 and 7 are read in turn, and the components of each must be read before moving on,
// since types 2 to 7 refer to the body last asked for.
LANDOVAR_SLOT_FUNCTION(slot_host_call_143, model3d::host_call_143_fn);
LANDOVAR_SLOT_FUNCTION(slot_host_3d_call_184, model3d::host_3d_call_184_fn);

#undef LANDOVAR_SLOT_FUNCTION

} // namespace platform::api
