/*
 * Hands the dialog base its resource number and answers a fixed name.
 */
#include "tools/boundary/daylight_wait_dlg.h"

daylight_wait_dlg::daylight_wait_dlg() : Archi_dialog(dialog_resource, false) {}

daylight_wait_dlg::~daylight_wait_dlg() = default;

std::string daylight_wait_dlg::name() const
{
    return "Daylight Wait Dialog";
}
