/*
 * Presets the conversion dialog's two radio groups as it opens and turns them into flags as it
 * closes, for the tool to read after the modal run.
 */
#include "tools/mass/convert_model_dlg.h"

#include "tools/mass/tool_dialog_items.h"

namespace
{
// The client area, as the resource gives it.
constexpr std::int16_t client_size = 1;
} // namespace

convert_model_dlg::convert_model_dlg() : Archi_dialog(dialog_resource, false) {}

convert_model_dlg::~convert_model_dlg() = default;

std::string convert_model_dlg::name() const
{
    return "Zuzi Vo Vedev Dialog";
}

std::int16_t convert_model_dlg::item_clicked(std::int16_t item, std::int64_t data)
{
    return tool_dialog_item_clicked(*this, item, data);
}

void convert_model_dlg::closing(std::int16_t)
{
    // Each group is compared with its default button alone: slabs_item gives 0, and any other
    // answer gives 1.
    use_zones = get_checked_radio(kind_group) != slabs_item ? 1 : 0;
    current_story_only = get_checked_radio(stories_group) != all_stories_item ? 1 : 0;
}

void convert_model_dlg::initialising(std::int64_t)
{
    select_radio(all_stories_item);
    select_radio(slabs_item);
    set_size(width, height, client_size);
}
