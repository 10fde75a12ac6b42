/*
 * Gives the tool dialogs one shared answer to item clicks, so their closing buttons behave alike.
 */
#include "tools/mass/tool_dialog_items.h"

#include "framework/ui/dialog.h"

std::int16_t tool_dialog_item_clicked(Archi_frame::Archi_dialog& dialog, std::int16_t item,
                                      std::int64_t data)
{
    if (item == tool_dialog_items::ok_item || item == tool_dialog_items::cancel_item)
        return item;
    // The qualified name skips the dialog's own override, which calls this function and would
    // otherwise recurse without end.
    return dialog.Archi_dialog::item_clicked(item, data);
}
