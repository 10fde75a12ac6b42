#include "host/dialog_values.h"

#include "host/project_store.h"
#include "host/slots_pickers.h"
#include "platform/api/project_records.h"
#include "platform/dg/dg.h"
#include "platform/gsroot/text.h"

#include <cmath>
#include <cstring>

namespace host
{

namespace
{

bool holds_value(std::int16_t type)
{
    return type != DG_item_button && type != DG_item_static_text && type != DG_item_text_edit;
}

// The attribute type of the picker set up on the item, 0 when it is none.
std::uint32_t picker_type(Host& host, std::int16_t dialog_id, std::int16_t item)
{
    const auto& setups = picker_store(host).setups;
    for (auto it = setups.rbegin(); it != setups.rend(); ++it)
        if (it->dialog_id == dialog_id && it->item == item && it->accepted)
            return picker_attribute_type(it->control_type);
    return 0;
}

} // namespace

nlohmann::ordered_json dialog_item_values(Host& host, const DG_dialog_record& dialog)
{
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (const DG_item_snapshot& item : dialog.final_items)
    {
        if (!holds_value(item.type))
            continue;
        nlohmann::ordered_json entry = {{"item", item.id}, {"value", item.value}};
        if (item.type == DG_item_radio)
        {
            entry["group"] = item.radio_group;
            entry["checked"] = item.value != 0.0;
        }
        entry["enabled"] = item.enabled;
        if (item.type == DG_item_user_control)
        {
            const std::uint32_t type = picker_type(host, dialog.dialog_id, item.id);
            platform::api::project::Attribute_record record;
            record.type = type;
            record.index = static_cast<std::int16_t>(std::lround(item.value));
            if (type != 0 && project_store(host).attribute_get(&record) == 0)
                entry["name"] = CHANSIToUTF8(
                    std::string(record.name, strnlen(record.name, sizeof record.name)));
        }
        values.push_back(entry);
    }
    return values;
}

} // namespace host
