#include "tools/mass/convert_model_dlg.h"

convert_model_dlg::convert_model_dlg() : Archi_dialog(dialog_resource, false) {}

convert_model_dlg::~convert_model_dlg() = default;

std::string convert_model_dlg::name() const
{
    return "Zuzi Vo Vedev Dialog";
}
