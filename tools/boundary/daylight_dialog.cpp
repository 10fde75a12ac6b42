#include "tools/boundary/daylight_dialog.h"

daylight_dialog::daylight_dialog() : Archi_dialog(dialog_resource, false) {}

daylight_dialog::~daylight_dialog() = default;

std::string daylight_dialog::name() const
{
    return "Daylight Dialog";
}

std::int16_t daylight_dialog::item_clicked(std::int16_t item, std::int64_t data)
{
    if (item == item_ok || item == item_cancel)
        return item;
    return Archi_dialog::item_clicked(item, data);
}

void daylight_dialog::closing(std::int16_t)
{
    rolling_height = get_item_real(item_height);
    // The edit's limits keep typed values in range; anything else below 0 means no height.
    if (rolling_height < 0.0)
        rolling_height = 0.0;
}

void daylight_dialog::initialising(std::int64_t)
{
    set_item_real(item_height, rolling_height);
    set_size(width, height, 0);
}
