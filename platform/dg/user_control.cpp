// User items set up as the host's pickers, and the fonts owner-drawn items paint with.

#include "platform/dg/list_models.h"
#include "platform/win/gdi.h"

#include <algorithm>
#include <cmath>
#include <string>

// Replaces the control type and the choices together, then makes the item's value fit the new
// choices. Gives false, with nothing changed, when the item has no such model.
bool DG_set_user_control(std::int16_t dialog_id, std::int16_t item, std::uint32_t control_type,
                         const std::vector<std::int32_t>& choices)
{
    dg::trace("DG_set_user_control", dialog_id, {item, static_cast<std::int64_t>(control_type)});
    auto* model = dg::model_of<dg::User_control_model>(dialog_id, item, DG_item_user_control);
    if (model == nullptr)
        return false;
    model->control_type = control_type;
    model->choices = choices;
    dg::Item* found = dg::find_item(dialog_id, item);
    // A value that is not among the choices becomes the first one: 3 with choices 5, 7 turns into
    // 5. An empty list sets no restriction and keeps the value.
    if (!choices.empty() &&
        std::find(choices.begin(), choices.end(),
                  static_cast<std::int32_t>(std::lround(found->value))) == choices.end())
        found->value = choices.front();
    return true;
}

// Returns a copy, so changing it does not affect the item. An empty list can mean no choices or no
// user control.
std::vector<std::int32_t> DG_user_control_choices(std::int16_t dialog_id, std::int16_t item)
{
    dg::Item* found = dg::find_item(dialog_id, item);
    if (found == nullptr || found->type != DG_item_user_control || !found->model)
        return {};
    auto* model = dynamic_cast<dg::User_control_model*>(found->model.get());
    return model == nullptr ? std::vector<std::int32_t>() : model->choices;
}

std::int64_t DG_user_control_type(std::int16_t dialog_id, std::int16_t item)
{
    dg::Item* found = dg::find_item(dialog_id, item);
    if (found == nullptr || found->type != DG_item_user_control || !found->model)
        return -1;
    auto* model = dynamic_cast<dg::User_control_model*>(found->model.get());
    // Widening to 64 bits keeps every 32-bit control type non-negative, so -1 can only mean that
    // there is none.
    return model == nullptr ? -1 : static_cast<std::int64_t>(model->control_type);
}

void* DGGetFont(std::int16_t font_type)
{
    return GDI_named_font("DG font " + std::to_string(font_type));
}
