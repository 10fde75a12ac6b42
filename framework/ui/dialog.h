#pragma once

// The base of every dialog of the add-on. It wraps one dialog of the host's dialog manager,
// made from a dialog resource of the add-on, and turns each message the dialog manager sends
// into a call of one virtual handler, so that a concrete dialog overrides only the handlers it
// needs (typically initialising, item_changed, item_clicked and closing). A dialog is also a
// task, so it can be registered with the application object as a listener.
//
// Ways of showing it: modal through run_modal; modal or modeless through run, which registers
// the dialog as a listener for the time it runs; modeless or as a dockable palette through
// open_modeless / open_palette. Tab pages are dialogs of their own that the dialog routes their
// messages to.
//
// No exception crosses into the dialog manager: a handler that throws has its exception caught
// at the callback, the dialog is ended (a modal run aborted, a modeless dialog closed) and the
// failure is kept. run_modal, run, open_modeless and open_palette rethrow it once the dialog
// manager has returned; a failure of a modeless dialog outside those calls (the user acting on
// an open palette between host callbacks) waits in take_pending_failure for the host callback
// boundary to report.

#include "framework/app/task.h"
#include "framework/geometry/box.h"
#include "framework/ui/pane.h"
#include "platform/dg/dg.h"

#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_control;
class Archi_dialog_event;

class Archi_dialog : public Archi_task, public Archi_pane
{
  public:
    // No resource, closed, no controls, no pages.
    Archi_dialog();
    // A tab page starts with its resource id as its DG id; any other dialog closed (0).
    Archi_dialog(std::int16_t resource_id, bool tab_page);
    Archi_dialog(const Archi_dialog&) = delete;
    Archi_dialog& operator=(const Archi_dialog&) = delete;
    // Closes an open dialog as a modeless one; neither pages nor controls are deleted.
    ~Archi_dialog() override;

    // Handlers of the dialog manager's messages; the defaults do nothing and answer 0, except
    // item_clicked, which answers 2 (cancel) for the close box (item -1).
    virtual void on_message_14(bool flag);
    virtual void item_changed(std::int16_t item, std::int64_t data);
    virtual std::int16_t item_clicked(std::int16_t item, std::int64_t data);
    virtual void closing(std::int16_t item);
    virtual void on_message_5(std::int16_t item, std::int64_t data);
    virtual std::int16_t on_message_17(std::int16_t item, std::int64_t data);
    virtual std::int16_t on_message_10(std::int16_t item, std::int64_t data);
    virtual void on_message_9(std::int16_t item, bool flag);
    virtual void on_message_12(std::int16_t low, std::int16_t high);
    virtual bool on_message_11(std::int64_t data);
    virtual void initialising(std::int64_t data);
    virtual std::int16_t on_message_21(std::int16_t item, std::int64_t data);
    virtual void pre_initialising(std::int64_t data);
    virtual std::int16_t on_message_8(std::int16_t item, std::int64_t data);
    virtual std::int16_t on_message_0();
    virtual void on_message_27(std::int16_t item, std::int64_t data);
    virtual void on_message_15(std::int64_t data);
    virtual void on_message_7(std::int16_t item);
    virtual void on_message_16(std::int16_t item, std::int64_t data);
    virtual std::int16_t on_user_message(std::int16_t item, std::int64_t data);

    // ---- Showing and closing -----------------------------------------------------------------

    // 0 at once when the dialog is open; otherwise the result the dialog's item_clicked gave
    // to end it.
    std::int16_t run_modal();
    // Registered as a listener (the active one when modal) for the run. Modal: the messages go
    // through the application object to on_dialog_message, with user_data (the dialog itself,
    // or 0) as the callback's user data. Modeless: opened hidden when closed, then shown;
    // answers 0.
    std::int16_t run(DGUserData user_data, bool modal);
    bool open_modeless(bool show);
    // With a GUID: a dockable palette; without: as open_modeless.
    bool open_palette(bool show, const GS::Guid* guid);
    void show_modeless();
    void hide_modeless();
    void close_modeless();
    void activate();
    void abort_modal();
    void set_modeless_status(std::int32_t status);
    std::int32_t get_modeless_status() const;

    std::int16_t get_id() const { return dialog_id; }
    std::int16_t get_resource_id() const { return resource_id; }
    bool is_created() const { return dialog_id != 0; }
    bool is_open() const;
    bool is_visible() const;
    bool is_page() const { return is_tab_page; }

    // ---- Controls ----------------------------------------------------------------------------

    // Entered under the control's item id; created in the dialog when asked.
    void register_control(Archi_control* control, bool create);
    // The control entered for the item; none (and an empty entry) when there is none.
    Archi_control* get_control(std::int16_t item);

    // ---- The open dialog ---------------------------------------------------------------------

    void set_title(const std::string& title);
    std::string get_title() const;
    void set_size(std::int16_t width, std::int16_t height, std::int16_t size_type);
    void get_size(std::int16_t& width, std::int16_t& height, std::int16_t size_type) const;
    void set_min_size(std::int16_t width, std::int16_t height, std::int16_t size_type);
    void set_position(std::int16_t h, std::int16_t v, std::int16_t position_type,
                      std::int16_t unit);
    void get_position(std::int16_t& h, std::int16_t& v, std::int16_t position_type,
                      std::int16_t unit) const;
    void move_dialog(std::int16_t dh, std::int16_t dv);
    // (x, y) to (x + w - 1, y + h - 1): frame size and position (flag_b: unscaled size,
    // flag_a: the position's unit) ...
    Archi_box get_rect_0(bool flag_a, bool flag_b) const;
    // ... and the same of the client area.
    Archi_box get_rect_1(bool flag_a, bool flag_b) const;
    static DG_unit_record get_unit();
    // The monitor that holds the dialog.
    void get_monitor_size(std::int16_t& width, std::int16_t& height) const;
    // Whether the dialog, 70 units taller than it is, fits on its monitor; when it fits only
    // higher up and move is set, it is moved up so that it does.
    bool fit_to_monitor(bool move);

    // ---- Tab pages ---------------------------------------------------------------------------

    // Only a dialog that is not a page takes pages, and only dialogs marked as pages.
    void add_page(Archi_dialog* page);
    // Deletes every page and empties the list.
    void delete_pages();
    // The first page with that DG id; none for a page, a dialog without pages or no match.
    Archi_dialog* get_page(std::int16_t page_dialog_id) const;
    const std::vector<Archi_dialog*>& get_pages() const { return pages; }
    std::int16_t get_page_height() const;
    std::int16_t get_page_width() const;
    std::int16_t get_tab_control_item() const { return tab_control_item; }
    std::int16_t get_tab_index() const { return tab_index; }

    // ---- Items -------------------------------------------------------------------------------

    double get_item_real(std::int16_t item) const;
    void set_item_real(std::int16_t item, double value);
    void set_item_max_real(std::int16_t item, double value);
    void set_item_min_real(std::int16_t item, double value);
    std::int32_t get_item_long(std::int16_t item) const;
    void set_item_long(std::int16_t item, std::int32_t value);
    void set_item_max_long(std::int16_t item, std::int32_t value);
    void set_item_min_long(std::int16_t item, std::int32_t value);
    void set_item_long_limits(std::int16_t item, std::int32_t min, std::int32_t max);
    std::int32_t get_checked_radio(std::int16_t group) const;
    void select_radio(std::int16_t item);

    // The whole text; empty when the dialog manager delivers none.
    std::string get_item_text(std::int16_t item) const;
    void set_item_text(std::int16_t item, const std::string& text);
    void set_item_font(std::int16_t item, std::int32_t font);

    void enable_item(std::int16_t item);
    void disable_item(std::int16_t item);
    bool is_item_enabled(std::int16_t item) const;
    void show_item(std::int16_t item);
    void hide_item(std::int16_t item);
    bool is_item_visible(std::int16_t item) const;
    void redraw_item(std::int16_t item);
    void set_focus(std::int16_t item);
    void enable_message(std::int16_t item, std::int16_t message);
    void get_mouse_position(DG_mouse_position& position) const;

    bool get_item_rect(std::int16_t item, std::int16_t& left, std::int16_t& top,
                       std::int16_t& right, std::int16_t& bottom) const;
    Archi_box get_item_box(std::int16_t item) const;
    void get_item_size(std::int16_t item, std::int16_t& width, std::int16_t& height) const;
    void set_item_size(std::int16_t item, std::int16_t width, std::int16_t height);
    void move_item(std::int16_t item, std::int16_t dh, std::int16_t dv);
    void move_item_to(std::int16_t item, std::int16_t x, std::int16_t y);
    void grow_item(std::int16_t item, std::int16_t dwidth, std::int16_t dheight);
    void move_grow_item(std::int16_t item, std::int16_t dh, std::int16_t dv, std::int16_t dwidth,
                        std::int16_t dheight);
    void set_item_rect(std::int16_t item, std::int16_t left, std::int16_t top, std::int16_t width,
                       std::int16_t height);
    void begin_move_grow();
    void end_move_grow();
    void move_grow_bracket(bool end);

    void set_item_image_id(std::int16_t item, std::int32_t image_id);
    DGPicture get_item_image(std::int16_t item) const;
    void set_item_picture(std::int16_t item, DGPicture picture);
    std::int16_t append_item(std::int16_t type, std::int16_t subtype, std::int16_t value,
                             std::int16_t left, std::int16_t top, std::int16_t width,
                             std::int16_t height);
    // Folds the group of items just before the toggle item (toggle - 1 down to
    // toggle - group_size + 1) away, or unfolds it, moving the items above it and resizing the
    // dialog by the height change unless keep_size; answers the signed height change.
    std::int16_t toggle_group(std::int16_t toggle_item, std::int16_t height_change,
                              std::int16_t group_size, bool keep_size);

    // ---- The dialog manager's entry points ---------------------------------------------------

    // For dialogs opened by run_modal, open_modeless and open_palette: the user data is the
    // dialog.
    static std::int16_t dg_callback(std::int16_t message, std::int16_t dialog_id, std::int16_t item,
                                    DGUserData user_data, DGMessageData message_data);
    // For the modal run: the messages go to the application object's active listener. The user
    // data is the dialog itself or 0.
    static std::int16_t listener_callback(std::int16_t message, std::int16_t dialog_id,
                                          std::int16_t item, DGUserData user_data,
                                          DGMessageData message_data);
    // One dialog message to its handler; answers what the dialog manager is to be told.
    std::int16_t dispatch_message(Archi_dialog_event& event);

    // ---- Failures ----------------------------------------------------------------------------

    bool has_failure() const { return static_cast<bool>(failure); }
    // Throws the kept failure (and forgets it); does nothing without one.
    void rethrow_failure();
    // A failure of a dialog that happened outside any run or opening of it (null when none);
    // taking it forgets it.
    static std::exception_ptr take_pending_failure();

  protected:
    std::map<std::int16_t, Archi_control*> controls;
    std::int16_t dialog_id = 0;
    std::int16_t resource_id = 0;
    std::vector<Archi_dialog*> pages;
    bool is_tab_page = false;
    std::int16_t tab_control_item = -1;
    std::int16_t tab_index = -1;

  private:
    friend class Dialog_call_scope;

    std::int16_t route_message(std::int16_t message, std::int16_t message_dialog_id,
                               std::int16_t item, DGUserData user_data, DGMessageData data);
    // Keeps the failure and ends the dialog.
    void fail(std::exception_ptr error, std::int16_t message_dialog_id);
    // Keeps a failure no run will rethrow, unless one is waiting already.
    static void keep_pending_failure(std::exception_ptr error);

    std::exception_ptr failure;
    // Calls into the dialog manager under way that run or open this dialog, and the modal ones
    // among them.
    std::int32_t dg_calls = 0;
    std::int32_t modal_runs = 0;
};

} // namespace Archi_frame
