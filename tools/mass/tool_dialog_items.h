#pragma once

// The item handler the tool dialogs share (Zuzi vo Vedev, Floor Space Ratio, the preferences):
// "OK" (item 1) and "Cancel" (item 2) close the modal dialog with their number as its result,
// and every other item gets the dialog base's answer. Each dialog reads its entries back in
// `closing` on every close, whichever button closed it; its tool looks at them only after "OK".
//
// A dialog overrides item_clicked with one line:
//   std::int16_t item_clicked(std::int16_t item, std::int64_t data) override
//   { return tool_dialog_item_clicked(*this, item, data); }

#include <cstdint>

namespace Archi_frame
{
class Archi_dialog;
}

namespace tool_dialog_items
{
inline constexpr std::int16_t ok_item = 1;
inline constexpr std::int16_t cancel_item = 2;
// What run_modal answers when the user confirmed the dialog.
inline constexpr std::int16_t confirmed = ok_item;
} // namespace tool_dialog_items

// Items 1 and 2 answer their number, which ends the modal run with it; any other item goes to
// Archi_dialog's own item_clicked.
std::int16_t tool_dialog_item_clicked(Archi_frame::Archi_dialog& dialog, std::int16_t item,
                                      std::int64_t data);
