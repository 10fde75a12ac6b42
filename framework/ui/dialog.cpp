// Lifetime, showing and closing, controls and failures of a dialog.

#include "framework/ui/dialog.h"

#include "framework/base/host_api.h"
#include "framework/base/listener_registry.h"
#include "framework/ui/control.h"

#include <utility>

namespace Archi_frame
{

namespace
{

std::exception_ptr& pending_failure()
{
    static std::exception_ptr failure;
    return failure;
}

// A dialog run as a listener leaves the listeners however its run ends.
class Listener_scope
{
  public:
    Listener_scope(Archi_listener_registry& application, Archi_task* listener)
        : application(application), listener(listener)
    {
    }
    Listener_scope(const Listener_scope&) = delete;
    Listener_scope& operator=(const Listener_scope&) = delete;
    ~Listener_scope() { application.remove_listener(listener); }

  private:
    Archi_listener_registry& application;
    Archi_task* listener;
};

} // namespace

// Marks a call into the dialog manager that runs or opens the dialog: a failure inside it is
// kept for the caller to rethrow, and a modal one is ended by aborting the run.
class Dialog_call_scope
{
  public:
    Dialog_call_scope(Archi_dialog& dialog, bool modal) : dialog(dialog), modal(modal)
    {
        ++dialog.dg_calls;
        if (modal)
            ++dialog.modal_runs;
    }
    Dialog_call_scope(const Dialog_call_scope&) = delete;
    Dialog_call_scope& operator=(const Dialog_call_scope&) = delete;
    ~Dialog_call_scope()
    {
        --dialog.dg_calls;
        if (modal)
            --dialog.modal_runs;
    }

  private:
    Archi_dialog& dialog;
    bool modal;
};

Archi_dialog::Archi_dialog() = default;

Archi_dialog::Archi_dialog(std::int16_t resource_id, bool tab_page)
    : dialog_id(tab_page ? resource_id : 0), resource_id(resource_id), is_tab_page(tab_page)
{
}

Archi_dialog::~Archi_dialog()
{
    // A page belongs to its parent's dialog in the dialog manager, which ends it with the
    // parent; only a dialog of its own is closed here.
    if (dialog_id != 0 && !is_tab_page)
        close_modeless();
}

std::int16_t Archi_dialog::run_modal()
{
    if (dialog_id != 0)
        return 0;
    std::int16_t result = 0;
    {
        Dialog_call_scope call(*this, true);
        Resource_module_scope module;
        result = DGModalDialog(resource_id, &Archi_dialog::dg_callback,
                               reinterpret_cast<DGUserData>(this));
    }
    // The dialog manager has destroyed the dialog, also when its close handler failed before
    // the id was cleared.
    dialog_id = 0;
    rethrow_failure();
    return result;
}

std::int16_t Archi_dialog::run(DGUserData user_data, bool modal)
{
    Archi_listener_registry* registry = Archi_listener_registry::current();
    if (registry == nullptr)
        return 0;
    Archi_listener_registry& application = *registry;
    application.add_listener(this, modal);
    Listener_scope listener(application, this);
    std::int16_t result = 0;
    if (modal)
    {
        Dialog_call_scope call(*this, true);
        Resource_module_scope module;
        result = DGModalDialog(resource_id, &Archi_dialog::listener_callback, user_data);
    }
    else
    {
        if (dialog_id == 0)
            open_modeless(false);
        if (dialog_id != 0)
            show_modeless();
    }
    rethrow_failure();
    return result;
}

bool Archi_dialog::open_modeless(bool show)
{
    if (dialog_id == 0)
    {
        {
            Dialog_call_scope call(*this, false);
            Resource_module_scope module;
            DGModelessInit(resource_id, &Archi_dialog::dg_callback,
                           reinterpret_cast<DGUserData>(this), show ? 1 : 0);
        }
        rethrow_failure();
    }
    else if (show)
    {
        show_modeless();
    }
    return dialog_id != 0;
}

bool Archi_dialog::open_palette(bool show, const GS::Guid* guid)
{
    if (dialog_id == 0)
    {
        {
            Dialog_call_scope call(*this, false);
            Resource_module_scope module;
            const auto self = reinterpret_cast<DGUserData>(this);
            if (guid != nullptr)
            {
                const std::int16_t id =
                    DGCreateDockablePalette(resource_id, &Archi_dialog::dg_callback, self, *guid);
                // A palette whose initialisation failed has been closed again.
                dialog_id = failure ? 0 : id;
                if (dialog_id != 0)
                {
                    DGBeginProcessEvents(dialog_id);
                    DGShowModelessDialog(dialog_id, 0x8000);
                }
            }
            else
            {
                const std::int16_t id =
                    DGModelessInit(resource_id, &Archi_dialog::dg_callback, self, show ? 1 : 0);
                dialog_id = failure ? 0 : id;
            }
        }
        rethrow_failure();
    }
    else if (show)
    {
        show_modeless();
    }
    return dialog_id != 0;
}

void Archi_dialog::show_modeless()
{
    if (dialog_id != 0)
        DGShowModelessDialog(dialog_id, resource_id);
}

void Archi_dialog::hide_modeless()
{
    if (dialog_id != 0)
        DGHideModelessDialog(dialog_id);
}

void Archi_dialog::close_modeless()
{
    if (dialog_id == 0)
        return;
    DGModelessClose(dialog_id);
    dialog_id = 0;
}

void Archi_dialog::activate()
{
    DGActivateModelessDialog(dialog_id);
}

void Archi_dialog::abort_modal()
{
    DGAbortModalDialog(dialog_id);
}

void Archi_dialog::set_modeless_status(std::int32_t status)
{
    DGSetModelessDialogStatus(dialog_id, status);
}

std::int32_t Archi_dialog::get_modeless_status() const
{
    return DGGetModelessDialogStatus(dialog_id);
}

bool Archi_dialog::is_open() const
{
    return dialog_id != 0 && DGIsDialogOpen(dialog_id) == dialog_id;
}

bool Archi_dialog::is_visible() const
{
    return DGIsModelessDialogVisible(dialog_id) > 0;
}

void Archi_dialog::register_control(Archi_control* control, bool create)
{
    if (control == nullptr)
        return;
    controls[control->get_item()] = control;
    if (create)
        control->create();
}

Archi_control* Archi_dialog::get_control(std::int16_t item)
{
    return controls[item];
}

void Archi_dialog::rethrow_failure()
{
    if (!failure)
        return;
    std::exception_ptr error = std::move(failure);
    failure = nullptr;
    std::rethrow_exception(error);
}

std::exception_ptr Archi_dialog::take_pending_failure()
{
    std::exception_ptr error = std::move(pending_failure());
    pending_failure() = nullptr;
    return error;
}

void Archi_dialog::keep_pending_failure(std::exception_ptr error)
{
    if (!pending_failure())
        pending_failure() = std::move(error);
}

void Archi_dialog::fail(std::exception_ptr error, std::int16_t message_dialog_id)
{
    // The first failure is the one reported; what follows from it is not.
    if (dg_calls > 0)
    {
        if (!failure)
            failure = std::move(error);
    }
    else
    {
        keep_pending_failure(std::move(error));
    }
    const std::int16_t id = dialog_id > 0 ? dialog_id : message_dialog_id;
    if (modal_runs > 0)
    {
        DGAbortModalDialog(id);
        return;
    }
    DGModelessClose(id);
    if (DGIsDialogOpen(id) == id)
    {
        // Still open: a modal run this object did not start (the dialog manager refuses to
        // close a modal dialog as a modeless one).
        DGAbortModalDialog(id);
        return;
    }
    if (!is_tab_page)
        dialog_id = 0;
}

} // namespace Archi_frame
