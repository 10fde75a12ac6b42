#include "tools/mass/floor_space_ratio_dlg.h"

floor_space_ratio_dlg::floor_space_ratio_dlg() : Archi_dialog(dialog_resource, false) {}

floor_space_ratio_dlg::~floor_space_ratio_dlg() = default;

std::string floor_space_ratio_dlg::name() const
{
    return "Floor Space Ratio Dialog";
}
