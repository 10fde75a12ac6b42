#pragma once

// Slot numbers of the host function table, one constant per wrapper.
// Slots 300 to 311 are the stand-in's own choice from the free block 300-343.

#include <cstddef>

namespace platform::api
{

inline constexpr std::size_t slot_count = 344;

inline constexpr std::size_t slot_host_register_menu = 6;
inline constexpr std::size_t slot_host_register_file_type = 7;
inline constexpr std::size_t slot_host_register_subtype = 9;
inline constexpr std::size_t slot_host_register_start = 13;
inline constexpr std::size_t slot_host_install_menu_handler = 23;
inline constexpr std::size_t slot_host_install_file_type_handler = 24;
inline constexpr std::size_t slot_host_set_active = 41;
inline constexpr std::size_t slot_host_open_undo_step = 46;
inline constexpr std::size_t slot_host_close_undo_step = 47;
inline constexpr std::size_t slot_host_write_report = 51;
inline constexpr std::size_t slot_host_database_call = 57;
inline constexpr std::size_t slot_host_environment_call = 58;
inline constexpr std::size_t slot_host_interface_call = 59;
inline constexpr std::size_t slot_host_goodies_call = 60;
inline constexpr std::size_t slot_host_automate_call = 61;
inline constexpr std::size_t slot_host_attribute_get = 71;
inline constexpr std::size_t slot_host_attribute_create = 73;
inline constexpr std::size_t slot_host_attribute_change = 74;
inline constexpr std::size_t slot_host_attribute_read_def = 79;
inline constexpr std::size_t slot_host_libpart_call_86 = 86;
inline constexpr std::size_t slot_host_libpart_search = 87;
inline constexpr std::size_t slot_host_libpart_get = 88;
inline constexpr std::size_t slot_host_libpart_get_params = 89;
inline constexpr std::size_t slot_host_libpart_read_section = 90;
inline constexpr std::size_t slot_host_libpart_param_handle = 93;
inline constexpr std::size_t slot_host_libpart_write_section = 96;
inline constexpr std::size_t slot_host_libpart_call_103 = 103;
inline constexpr std::size_t slot_host_libpart_call_104 = 104;
inline constexpr std::size_t slot_host_element_read_defaults = 113;
inline constexpr std::size_t slot_host_element_default_settings = 113;
inline constexpr std::size_t slot_host_element_filter = 114;
inline constexpr std::size_t slot_host_element_get = 115;
inline constexpr std::size_t slot_host_element_call_116 = 116;
inline constexpr std::size_t slot_host_element_call_117 = 117;
inline constexpr std::size_t slot_host_element_change_defaults = 124;
inline constexpr std::size_t slot_host_element_call_128 = 128;
inline constexpr std::size_t slot_ACAPI_Element_Edit = 129;
inline constexpr std::size_t slot_host_element_call_130 = 130;
inline constexpr std::size_t slot_host_selection_change = 131;
inline constexpr std::size_t slot_host_element_call_133 = 133;
inline constexpr std::size_t slot_host_element_call_134 = 134;
inline constexpr std::size_t slot_host_element_guid_135 = 135;
inline constexpr std::size_t slot_host_element_guid_137 = 137;
inline constexpr std::size_t slot_host_element_guid_138 = 138;
inline constexpr std::size_t slot_host_observe_element = 139;
inline constexpr std::size_t slot_host_element_guid_140 = 140;
inline constexpr std::size_t slot_host_element_guid_141 = 141;
inline constexpr std::size_t slot_host_call_143 = 143;
inline constexpr std::size_t slot_host_call_146 = 146;
inline constexpr std::size_t slot_host_group_153 = 153;
inline constexpr std::size_t slot_host_group_154 = 154;
inline constexpr std::size_t slot_host_group_155 = 155;
inline constexpr std::size_t slot_host_call_156 = 156;
inline constexpr std::size_t slot_host_call_172 = 172;
inline constexpr std::size_t slot_host_3d_call_184 = 184;
inline constexpr std::size_t slot_host_call_200 = 200;
inline constexpr std::size_t slot_host_call_202 = 202;
inline constexpr std::size_t slot_host_install_notify_handler = 215;
inline constexpr std::size_t slot_host_notify_call_219 = 219;
inline constexpr std::size_t slot_host_call_220 = 220;
inline constexpr std::size_t slot_host_addon_data_get = 233;
inline constexpr std::size_t slot_ACAPI_Element_SolidLink_Create = 272;
inline constexpr std::size_t slot_host_teamwork_281 = 281;
inline constexpr std::size_t slot_host_teamwork_282 = 282;
inline constexpr std::size_t slot_host_teamwork_283 = 283;
inline constexpr std::size_t slot_host_teamwork_284 = 284;
inline constexpr std::size_t slot_host_teamwork_285 = 285;
inline constexpr std::size_t slot_host_teamwork_287 = 287;
inline constexpr std::size_t slot_host_teamwork_288 = 288;
inline constexpr std::size_t slot_host_teamwork_289 = 289;
inline constexpr std::size_t slot_host_teamwork_290 = 290;
inline constexpr std::size_t slot_host_attribute_count = 300;
inline constexpr std::size_t slot_host_element_count = 301;
inline constexpr std::size_t slot_host_element_create = 302;
inline constexpr std::size_t slot_host_element_create_marked = 303;
inline constexpr std::size_t slot_host_element_change = 304;
inline constexpr std::size_t slot_host_element_change_memo = 305;
inline constexpr std::size_t slot_host_element_call_134b = 306;
inline constexpr std::size_t slot_host_dispose_memo = 307;
inline constexpr std::size_t slot_host_dispose_attr_def = 308;
inline constexpr std::size_t slot_host_dispose_param_handle = 309;
inline constexpr std::size_t slot_host_addon_data_load = 310;
inline constexpr std::size_t slot_host_addon_data_store = 311;
inline constexpr std::size_t slot_UuidCreate = 0;
inline constexpr std::size_t slot_None = 1824;

} // namespace platform::api
