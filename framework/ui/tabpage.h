#pragma once

// One page of a tab control in a dialog: a dialog of its own with its own DG id and resource,
// never run by itself. Its parent dialog holds it in its page list, resolves its DG id from the
// tab control when the parent is initialised, routes the messages that name the page's id to it
// and lets it take part in the parent's initialise and close messages.

#include "framework/ui/dialog.h"

#include <cstdint>

namespace Archi_frame
{

class Archi_tabpage : public Archi_dialog
{
  public:
    // The page's resource, the parent's tab control item and the page's index there (-1 for
    // either: the DG id is not resolved from the tab control). Its DG id is -1 until resolved.
    Archi_tabpage(std::int16_t resource_id, std::int16_t tab_control_item, std::int16_t tab_index);
    ~Archi_tabpage() override;
};

} // namespace Archi_frame
