// The lifecycles: modal runs, modeless dialogs and dockable palettes.

#include "platform/dg/dialog_state.h"

namespace
{

using dg::Dialog;
using dg::find_dialog;
using dg::state;

// Ends a modal run however it is left: the dialog is destroyed, the nesting depth restored and
// the user told, also when a callback throws.
class Modal_run
{
  public:
    // The dialog must already be open, since the result of find_dialog is used unchecked. The
    // depth counts runs inside one another: 1 for a first run, 2 for one started from its
    // callback.
    explicit Modal_run(std::int16_t dialog_id) : dialog_id(dialog_id)
    {
        depth = ++state().modal_depth;
        find_dialog(dialog_id)->depth = depth;
    }
    Modal_run(const Modal_run&) = delete;
    Modal_run& operator=(const Modal_run&) = delete;
    // The dialog is destroyed before the user hears of the end, so modal_ended gets the stored
    // info and not a live dialog. The user is null until started() is called, so a run that was
    // not announced is not reported as ended either.
    ~Modal_run()
    {
        dg::destroy_dialog(dialog_id);
        --state().modal_depth;
        if (user != nullptr)
            user->modal_ended(info, result);
    }

    void started(DG_dialog_user* started_user, const DG_dialog_info& started_info)
    {
        user = started_user;
        info = started_info;
    }
    // The result stays 0 when the run is left by an exception or when its dialog has disappeared.
    void set_result(std::int16_t value) { result = value; }

  private:
    std::int16_t dialog_id;
    std::int32_t depth = 0;
    DG_dialog_user* user = nullptr;
    DG_dialog_info info;
    std::int16_t result = 0;
};

// A run ends in two ways: a callback or action destroyed the dialog, or the ending flag was set.
// Check this before each unchecked use of find_dialog in the loop.
bool run_has_ended(std::int16_t dialog_id)
{
    Dialog* dialog = find_dialog(dialog_id);
    return dialog == nullptr || dialog->ending;
}

// Returns 0 when the dialog cannot be opened and also when its callback closed it during the init
// message. The visible flag is set before that message, so the callback finds it in place.
std::int16_t open_modeless(std::int16_t resource_id, DGDialCallBack callback, DGUserData user_data,
                           DG_dialog_kind kind, bool show)
{
    const std::int16_t id = dg::open_dialog(resource_id, kind, callback, user_data);
    if (id == 0)
        return 0;
    Dialog* dialog = find_dialog(id);
    dialog->visible = show;
    try
    {
        dg::send_message(id, DG_msg_init, 0, 0);
    }
    catch (...)
    {
        // A dialog whose initialisation failed is not left open behind the caller's back.
        dg::destroy_dialog(id);
        throw;
    }
    return find_dialog(id) != nullptr ? id : 0;
}

} // namespace

// Runs the dialog to its end: init message, actions of the user one by one, close message, result.
// Modal_run is created before the first message, so an exception from the callback still destroys
// the dialog.
std::int16_t DGModalDialog(std::int16_t resource_id, DGDialCallBack callback, DGUserData user_data)
{
    dg::trace("DGModalDialog", 0, {resource_id});
    const std::int16_t id =
        dg::open_dialog(resource_id, DG_dialog_kind::modal, callback, user_data);
    if (id == 0)
        return 0;
    find_dialog(id)->visible = true;
    Modal_run run(id);
    dg::send_message(id, DG_msg_init, 0, 0);
    // The user is fetched once, after the init message, and kept for the whole run. If that
    // message already ended the dialog, the user is not told and the loop below does not start.
    DG_dialog_user* user = state().user;
    if (!run_has_ended(id) && user != nullptr)
    {
        const DG_dialog_info info = dg::info_of(*find_dialog(id));
        run.started(user, info);
        user->modal_started(info);
    }
    while (!run_has_ended(id))
    {
        DG_user_action action;
        if (user == nullptr || !user->next_action(dg::info_of(*find_dialog(id)), action))
        {
            // The script has run out: the user cancels, so no run can hang.
            state().dialog_log[find_dialog(id)->record].cancelled = true;
            // The loop is left after this call whether or not the cancel set the ending flag.
            dg::perform(id, DG_user_action::cancel_dialog());
            break;
        }
        dg::perform(id, action);
    }
    Dialog* dialog = find_dialog(id);
    // The dialog was destroyed during the run, so there is nobody to send a close message to and
    // the result is 0.
    if (dialog == nullptr)
        return 0;
    // Copied before the close message, so a callback that changes the dialog's result while
    // closing does not change what is logged, reported and returned. The log entry is written here
    // because snapshot does not store the result.
    const std::int16_t result = dialog->result;
    state().dialog_log[dialog->record].result = result;
    run.set_result(result);
    dialog->closing = true;
    dg::send_message(id, DG_msg_close, result, 0);
    return result;
}

// Just the value 1 shows the dialog at once; other values open it hidden.
std::int16_t DGModelessInit(std::int16_t resource_id, DGDialCallBack callback, DGUserData user_data,
                            std::int16_t show)
{
    dg::trace("DGModelessInit", 0, {resource_id, show});
    return open_modeless(resource_id, callback, user_data, DG_dialog_kind::modeless, show == 1);
}

// A null guid opens nothing, though the call is still traced. A palette starts hidden and appears
// through DGShowModelessDialog.
std::int16_t DGCreateDockablePalette(std::int16_t resource_id, DGDialCallBack callback,
                                     DGUserData user_data, const GS::Guid& guid)
{
    dg::trace("DGCreateDockablePalette", 0, {resource_id});
    if (guid.IsNull())
        return 0;
    return open_modeless(resource_id, callback, user_data, DG_dialog_kind::palette, false);
}

void DGBeginProcessEvents(std::int16_t dialog_id)
{
    dg::trace("DGBeginProcessEvents", dialog_id, {});
    if (Dialog* dialog = find_dialog(dialog_id))
        dialog->processing_events = true;
}

void DGShowModelessDialog(std::int16_t dialog_id, std::int32_t placement)
{
    dg::trace("DGShowModelessDialog", dialog_id, {placement});
    Dialog* dialog = find_dialog(dialog_id);
    if (dialog == nullptr || dialog->kind == DG_dialog_kind::modal ||
        dialog->kind == DG_dialog_kind::tab_page)
        return;
    dialog->visible = true;
    dialog->placement = placement;
}

// Hiding keeps the dialog open, with its items and placement as they were.
void DGHideModelessDialog(std::int16_t dialog_id)
{
    dg::trace("DGHideModelessDialog", dialog_id, {});
    Dialog* dialog = find_dialog(dialog_id);
    if (dialog == nullptr || dialog->kind == DG_dialog_kind::modal ||
        dialog->kind == DG_dialog_kind::tab_page)
        return;
    dialog->visible = false;
}

void DGModelessClose(std::int16_t dialog_id)
{
    dg::trace("DGModelessClose", dialog_id, {});
    Dialog* dialog = find_dialog(dialog_id);
    if (dialog == nullptr || dialog->closing || dialog->kind == DG_dialog_kind::modal ||
        dialog->kind == DG_dialog_kind::tab_page)
        return;
    // Set before the message, so that a callback which calls DGModelessClose again while closing
    // returns early and does not recurse.
    dialog->closing = true;
    // The destructor removes the dialog after the close message, also when the callback throws.
    // The callback can therefore still read the items.
    struct Destroy
    {
        std::int16_t id;
        ~Destroy() { dg::destroy_dialog(id); }
    } destroy{dialog_id};
    dg::send_message(dialog_id, DG_msg_close, 0, 0);
}

void DGActivateModelessDialog(std::int16_t dialog_id)
{
    dg::trace("DGActivateModelessDialog", dialog_id, {});
    Dialog* dialog = find_dialog(dialog_id);
    if (dialog == nullptr || dialog->kind == DG_dialog_kind::tab_page)
        return;
    // The flag is cleared on each open dialog, this one included, and then set again here, which
    // leaves a single active one.
    for (auto& [id, other] : state().dialogs)
        other->active = false;
    dialog->active = true;
}

// Called for a tab page, this aborts the dialog that holds it. It just sets the flag: the loop in
// DGModalDialog notices it once the current action returns, then sends the close message. A run
// that is already ending keeps its result.
void DGAbortModalDialog(std::int16_t dialog_id)
{
    dg::trace("DGAbortModalDialog", dialog_id, {});
    Dialog* dialog = find_dialog(dialog_id);
    if (dialog == nullptr)
        return;
    Dialog* top = dg::top_dialog(*dialog);
    if (top->kind != DG_dialog_kind::modal || top->ending)
        return;
    top->ending = true;
    top->result = 0;
}

void DGSetModelessDialogStatus(std::int16_t dialog_id, std::int32_t status)
{
    dg::trace("DGSetModelessDialogStatus", dialog_id, {status});
    if (Dialog* dialog = find_dialog(dialog_id))
        dialog->status = status;
}

// Returns 0 for a dialog that is not open, the same as for a stored status of 0.
std::int32_t DGGetModelessDialogStatus(std::int16_t dialog_id)
{
    dg::trace("DGGetModelessDialogStatus", dialog_id, {});
    Dialog* dialog = find_dialog(dialog_id);
    return dialog == nullptr ? 0 : dialog->status;
}

// The answer is the dialog id itself, not 1.
std::int16_t DGIsDialogOpen(std::int16_t dialog_id)
{
    dg::trace("DGIsDialogOpen", dialog_id, {});
    return find_dialog(dialog_id) != nullptr ? dialog_id : 0;
}

std::int32_t DGIsModelessDialogVisible(std::int16_t dialog_id)
{
    dg::trace("DGIsModelessDialogVisible", dialog_id, {});
    Dialog* dialog = find_dialog(dialog_id);
    return dialog != nullptr && dialog->visible ? 1 : 0;
}
