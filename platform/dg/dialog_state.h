#pragma once

// Inside the dialog manager: the open dialogs with their items, the logs and the settings the
// DG functions share. Not for the add-on; the DG sources (list views, pop-ups and trees among
// them) build on it.

#include "platform/dg/dg.h"
#include "platform/dg/dialog_log.h"
#include "platform/dg/dialog_resource.h"
#include "platform/dg/dialog_user.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dg
{

// Per-item state beyond the common fields (list rows, pop-up entries, tree nodes): the item
// kinds that need more derive their model from this.
class Item_model
{
  public:
    virtual ~Item_model() = default;
};

struct Item
{
    std::int16_t id = 0;
    std::int16_t type = 0;
    std::int16_t subtype = 0;
    std::string text;
    double value = 0.0;
    bool has_min = false;
    double min = 0.0;
    bool has_max = false;
    double max = 0.0;
    bool enabled = true;
    bool visible = true;
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    std::int32_t font = 0;
    std::int32_t image_id = 0;
    DGPicture picture = nullptr;
    std::int16_t radio_group = 0;
    std::int32_t redraw_count = 0;
    std::map<std::int16_t, bool> message_flags;
    // Entries written in the resource (pop-ups, lists).
    std::vector<std::string> entries;
    // A tab control's pages as DG ids, in tab order.
    std::vector<std::int16_t> page_ids;
    std::unique_ptr<Item_model> model;
};

struct Dialog
{
    std::int16_t id = 0;
    std::int16_t resource_id = 0;
    DG_dialog_kind kind = DG_dialog_kind::modal;
    DGDialCallBack callback = nullptr;
    DGUserData user_data = 0;
    std::string title;
    // Client area size, minimum size and the client area's top left on the screen.
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t min_width = 0;
    std::int16_t min_height = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    bool visible = false;
    bool active = false;
    bool processing_events = false;
    std::int32_t status = 0;
    std::int32_t placement = 0;
    std::int16_t cancel_item = 0;
    std::int16_t focus = 0;
    std::int32_t move_grow_depth = 0;
    std::vector<Item> items;
    // A tab page: its parent dialog and where it sits there.
    std::int16_t parent = 0;
    std::int16_t tab_control = 0;
    std::int16_t tab_index = 0;
    // A modal run: set once a click was answered non-zero or the run was aborted.
    bool ending = false;
    std::int16_t result = 0;
    std::int32_t depth = 0;
    // Close has been sent (modeless) or the dialog is being destroyed.
    bool closing = false;
    std::size_t record = 0;
};

struct State
{
    std::map<std::int16_t, std::unique_ptr<Dialog>> dialogs;
    std::int16_t next_id = 1;
    std::vector<DG_dialog_record> dialog_log;
    std::vector<DG_message_record> message_log;
    std::vector<DG_action_record> action_log;
    std::vector<DG_call_record> call_log;
    std::string resource_error;
    DG_unit_record unit;
    std::vector<DG_monitor> monitors;
    DG_mouse_position mouse;
    DG_dialog_user* user = nullptr;
    std::int32_t modal_depth = 0;
};

State& state();

Dialog* find_dialog(std::int16_t dialog_id);
Item* find_item(Dialog& dialog, std::int16_t item);
Item* find_item(std::int16_t dialog_id, std::int16_t item);
// The dialog that owns a tab page's run (the page's parent), or the dialog itself.
Dialog* top_dialog(Dialog& dialog);

void trace(const char* function, std::int16_t dialog_id, std::initializer_list<std::int64_t> args);

// Reads the template of `resource_id` from the active module and makes the dialog with its tab
// pages; answers its id, or 0 (with DG_resource_error set) when a resource cannot be read.
std::int16_t open_dialog(std::int16_t resource_id, DG_dialog_kind kind, DGDialCallBack callback,
                         DGUserData user_data);
// Destroys the dialog and its pages without messages; its record keeps the final state.
void destroy_dialog(std::int16_t dialog_id);

// Calls the dialog's callback (a page's messages go to its parent's callback with the page's
// id) and logs the message and the answer; 0 for a dialog that does not exist.
std::int16_t send_message(std::int16_t dialog_id, std::int16_t message, std::int16_t item,
                          DGMessageData data);

// Item state changes shared by the DG functions and the user's actions.
void set_item_value(Dialog& dialog, Item& item, double value);
void set_item_text(Item& item, std::string text);
std::int16_t add_item(Dialog& dialog, const DG_item_template& item_template);

// Copies a text by the text-length convention of the dialog manager: a null buffer or size 0
// answers the length with its 0; otherwise at most size - 1 bytes and a 0 are copied and the
// bytes copied are answered.
std::int32_t copy_text(const std::string& text, char* buffer, std::int32_t size);

DG_dialog_info info_of(const Dialog& dialog);
void snapshot(const Dialog& dialog, DG_dialog_record& record);

// Plays one action on the dialog; answers the callback's answer (0 when refused).
std::int16_t perform(std::int16_t dialog_id, const DG_user_action& action);

} // namespace dg
