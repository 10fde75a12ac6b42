#pragma once

// The final values of a dialog's items for the result document: every item that holds a value
// (check boxes, radio buttons, pop-ups, list boxes, edits, user controls) with it and whether
// it was enabled; a radio button's with its group and whether it is the one checked there, an
// attribute pop-up's with the name of the attribute it shows.

#include "host/host.h"
#include "platform/dg/dialog_log.h"

#include <nlohmann/json.hpp>

namespace host
{

nlohmann::ordered_json dialog_item_values(Host& host, const DG_dialog_record& dialog);

} // namespace host
