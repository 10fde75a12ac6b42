#pragma once

// The person in front of the dialogs. The dialog manager asks the installed user what to do in
// each modal run and plays the answer as that person would: set an item's value or text (then a
// change message), click an item, send any other message, or cancel. The host installs the user
// (host/dialog_user.h); with none installed every modal dialog is cancelled as soon as it is
// initialised. Modeless dialogs and palettes are acted on from outside with DG_perform_action.

#include "platform/dg/dg.h"

#include <cstdint>
#include <functional>
#include <string>

enum class DG_dialog_kind
{
    modal,
    modeless,
    palette,
    tab_page,
};

// What the user sees of a dialog when asked for the next action.
struct DG_dialog_info
{
    std::int16_t dialog_id = 0;
    std::int16_t resource_id = 0;
    DG_dialog_kind kind = DG_dialog_kind::modal;
    std::string title;
    // 1 for a modal dialog run from no other modal dialog, 2 for one run from inside it, ...
    std::int32_t depth = 0;
};

struct DG_user_action
{
    enum class Kind
    {
        set_value, // the item's value := value (within its limits), then change
        set_text,  // the item's text := text, then change
        click,     // a check box toggles, a radio button is selected (then change), then click;
                   // the close box of a modeless dialog or palette closes it
        message,   // the message `message` with `item` and `data`, as given
        cancel,    // the cancel item, else the close box, else an abort; a modeless dialog
                   // or palette is closed after it
        inspect,   // runs `inspect` with the dialog's id; sends nothing
    };

    Kind kind = Kind::click;
    std::int16_t item = 0;
    double value = 0.0;
    std::string text;
    std::int16_t message = 0;
    DGMessageData data = 0;
    // An item of a tab page: the page at the 1-based `tab_index` of the tab control item
    // `tab_item`; 0 for an item of the dialog itself.
    std::int16_t tab_item = 0;
    std::int16_t tab_index = 0;
    std::function<void(std::int16_t dialog_id)> inspect;

    static DG_user_action set_value_of(std::int16_t item, double value);
    static DG_user_action set_text_of(std::int16_t item, std::string text);
    static DG_user_action click_on(std::int16_t item);
    static DG_user_action send(std::int16_t message, std::int16_t item, DGMessageData data = 0);
    static DG_user_action cancel_dialog();
    static DG_user_action look(std::function<void(std::int16_t dialog_id)> inspect);
    // The same action aimed at an item of a tab page.
    DG_user_action on_page(std::int16_t tab_item, std::int16_t tab_index) const;

    // "click 3", "set_value 2 8.5", "page 5/1 set_text 4 \"abc\"", ...: for logs and messages.
    std::string describe() const;
};

class DG_dialog_user
{
  public:
    virtual ~DG_dialog_user() = default;

    // A modal run has been initialised; the user takes up the script for it.
    virtual void modal_started(const DG_dialog_info& dialog) = 0;
    // The next action of the innermost modal run; false when its script has run out.
    virtual bool next_action(const DG_dialog_info& dialog, DG_user_action& action) = 0;
    // The run has ended with this result (after its close message).
    virtual void modal_ended(const DG_dialog_info& dialog, std::int16_t result) = 0;
};

// Installs the user (null: none); answers the one installed before.
DG_dialog_user* DG_set_dialog_user(DG_dialog_user* user);
DG_dialog_user* DG_get_dialog_user();

// Plays one action on an open dialog (typically a modeless dialog or palette, between host
// callbacks) and answers the callback's answer (0 when the action was refused: no such dialog,
// item or page, or an item that is disabled or hidden). A click answered non-zero ends a
// running modal dialog; it does not close a modeless one, which stays open until the add-on
// closes it or the user does (a cancel, or a click on its close box).
std::int16_t DG_perform_action(std::int16_t dialog_id, const DG_user_action& action);

// Where the user's mouse is, in the client coordinates of the dialog asked about.
void DG_set_mouse_position(std::int16_t h, std::int16_t v, std::int32_t modifiers = 0);
