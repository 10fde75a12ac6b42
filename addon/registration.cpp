// The description and the registrations the host asks for while it starts.

#include "addon/addon.h"
#include "framework/base/host_api.h"
#include "platform/api/fourcc.h"
#include "tools/tool_menu.h"

#include <cstring>

namespace addon
{

namespace api = platform::api;

namespace
{

constexpr std::int16_t name_list = 32000;       // item 1 the add-on's name, item 2 its description
constexpr std::uint16_t file_type_list = 32501; // item 1 the import file type's description
constexpr std::uint16_t subtype_list = 32612;   // item 1 the subtype's name
constexpr std::uint16_t subtype_template = 138;

} // namespace

Host_result describe(api::Description_record* record)
{
    if (record == nullptr || record->must_be_zero != 0)
        return 0;
    record->value_4 = 6;
    record->value_6 = 0xFFFF;
    const Archi_frame::Resource_module_scope module;
    Archi_frame::host_localised_string(record->name, name_list, 1);
    Archi_frame::host_localised_string(record->description, name_list, 2);
    return 2;
}

Host_result register_addon()
{
    Archi_frame::host_register_start(0);

    api::Menu_registration menu;
    menu.menu_list_id = tool_menu_id;
    menu.value_2 = 0;
    menu.value_4 = 0;
    menu.value_8 = 0;
    Archi_frame::host_register_menu(&menu);

    api::Subtype_registration subtype;
    subtype.signature = api::fourcc("BDRY");
    subtype.template_resource = subtype_template;
    subtype.flag_6 = 1;
    subtype.name_list_id = subtype_list;
    subtype.value_10 = 0;
    subtype.value_12 = 1;
    subtype.value_14 = subtype_template;
    subtype.value_16 = 0;
    subtype.value_20 = 1;
    Archi_frame::host_register_subtype(&subtype);

    api::File_type_registration file_type;
    file_type.reference = xyz_file_type_reference;
    file_type.file_type = api::fourcc("TEXT");
    file_type.creator = api::fourcc("TXT ");
    std::strncpy(file_type.extension, "xyz", sizeof file_type.extension - 1);
    file_type.value_20 = 0;
    file_type.description_list_id = file_type_list;
    file_type.description_item = 1;
    file_type.value_28 = 2;
    // Only the last registration's answer goes back to the host.
    return Archi_frame::host_register_file_type(&file_type);
}

} // namespace addon
