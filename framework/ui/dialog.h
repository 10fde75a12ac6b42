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

#include "framework/base/task.h"
#include "framework/geometry/box.h"
#include "framework/base/pane.h"
#include "platform/dg/dg.h"
#include "platform/uc/uc.h"

#include <cstdint>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_control;
class Archi_data_list;
class Archi_dialog_event;
class Archi_image;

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
    // Nothing without an image; otherwise the item shows the image's host picture.
    void set_item_image(std::int16_t item, const Archi_image* image);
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

    // ---- List views ------------------------------------------------------------------------
    // Rows are numbered from 1. A row may own a row-data image (held as the row's user data):
    // replacing a row's data or deleting the row deletes the image.

    std::int32_t get_list_count(std::int16_t item) const;
    void disable_list_draw(std::int16_t item);
    void enable_list_draw(std::int16_t item);
    // Index 1..count inserts there, -1 appends, -2 takes the sorted position. An empty text
    // with an image shows the image's file name up to its first ".". The row takes the image.
    void add_list_row(std::int16_t item, const std::string& text, Archi_image* image,
                      std::int16_t index);
    // The whole text of the row (-1: the first selected row); empty when there is none.
    std::string get_list_text(std::int16_t item, std::int16_t row) const;
    // The first row whose text equals the text, ignoring case; -1 when none.
    std::int32_t find_list_row(std::int16_t item, const std::string& text) const;
    // The first row whose text the text sorts at or before (the host's text order, ignoring
    // case); -1 when none.
    std::int32_t list_sorted_position(std::int16_t item, const std::string& text) const;
    std::int32_t get_list_selected(std::int16_t item, std::int16_t start_row) const;
    // A row below 1 selects row 1, one beyond the count the last row.
    void select_list_row(std::int16_t item, std::int32_t row);
    // The first row reading exactly the text, else the fallback row.
    void select_list_text(std::int16_t item, const std::string& text, std::int32_t fallback_row);
    void deselect_list_row(std::int16_t item, std::int16_t row);
    // Row 0: every row. The rows' images are deleted with them.
    void delete_list_rows(std::int16_t item, std::int16_t row);
    Archi_image* get_list_row_data(std::int16_t item, std::int16_t row) const;
    // Nothing for a row outside 1..count. The row's previous image, unless it is this one, is
    // deleted; the row's picture follows the image.
    void set_list_row_data(std::int16_t item, Archi_image* image, std::int16_t row);
    // The list view's own image strip, laid out in a and b.
    void set_list_image(std::int16_t item, const Archi_image& image, std::int16_t a,
                        std::int16_t b);
    std::int32_t get_list_row_image_id(std::int16_t item, std::int16_t row) const;
    DGUserData get_list_row_image(std::int16_t item, std::int16_t row) const;
    void set_list_row_style(std::int16_t item, std::int16_t row, std::int16_t style);
    void set_list_row_colour(std::int16_t item, std::int16_t row, std::uint16_t red,
                             std::uint16_t green, std::uint16_t blue);
    // "black", "red", "green" or "blue"; any other name changes nothing.
    void set_list_row_colour_name(std::int16_t item, std::int16_t row, const std::string& name);
    void set_list_row_size(std::int16_t item, std::int16_t width, std::int16_t height);
    void get_list_row_size(std::int16_t item, std::int16_t& width, std::int16_t& height) const;

    // ---- Pop-ups and push menus --------------------------------------------------------------
    // Entries are numbered from 1; -1 stands for the selected entry in the reads.

    std::int32_t get_popup_count(std::int16_t item) const;
    std::int32_t get_popup_selected(std::int16_t item) const;
    void select_popup_item(std::int16_t item, std::int16_t entry);
    // The whole text; empty when there is no such entry.
    std::string get_popup_text(std::int16_t item, std::int16_t entry) const;
    // The entry's user value: its low 32 bits, and all 64.
    std::int32_t get_popup_value(std::int16_t item, std::int16_t entry) const;
    std::int64_t get_popup_data(std::int16_t item, std::int16_t entry) const;
    // Index 1..count inserts there, -1 appends, -2 takes the sorted position.
    void add_popup_item(std::int16_t item, const std::string& text, std::int16_t index,
                        std::int64_t value);
    std::int32_t popup_sorted_position(std::int16_t item, const std::string& text) const;
    std::int32_t find_popup_text(std::int16_t item, const std::string& text) const;
    // The first entry whose trimmed text equals the trimmed text, else the fallback entry.
    void select_popup_text(std::int16_t item, const std::string& text, std::int16_t fallback);
    // Entry 0: every entry.
    void delete_popup_items(std::int16_t item, std::int16_t entry);
    void set_popup_icon(std::int16_t item, std::int16_t entry, std::int32_t icon);
    // Only an entry 1..count of the push menu is selected.
    void select_push_menu(std::int16_t item, std::int16_t entry);
    std::int32_t get_push_menu_selected(std::int16_t item) const;

    // ---- Tree views --------------------------------------------------------------------------
    // Tree items are the dialog manager's ids: 0 the invisible root, -1 none.

    std::string get_tree_text(std::int16_t item, std::int32_t tree_item) const;
    // The parent.
    std::int32_t get_tree_relative(std::int16_t item, std::int32_t tree_item) const;
    bool has_tree_children(std::int16_t item, std::int32_t tree_item) const;
    // Appends the children in order; 0 without children, else the list's size.
    std::int32_t get_tree_children(std::int16_t item, std::int32_t tree_item,
                                   std::vector<std::int32_t>& list) const;
    // Appends the selected items; answers how many.
    std::int32_t get_tree_selection(std::int16_t item, std::vector<std::int32_t>& list) const;
    // Where a child reading the text goes among the parent's children (byte order): -65535
    // first, -65534 last, else the child it follows.
    std::int32_t tree_sorted_position(std::int16_t item, std::int32_t parent,
                                      const std::string& text) const;
    // Position 0 takes the sorted position; answers the new item.
    std::int32_t add_tree_item(std::int16_t item, std::int32_t parent, const std::string& text,
                               std::int32_t icon, std::int32_t position);
    // The nodes of the list as items under the parent (0 empties the tree first): Strings,
    // Numbers and Decimals as leaves (with "name - " before the value when show_names), Vectors
    // as folders filled from their children.
    void fill_tree_from_data(std::int16_t item, const Archi_data_list* list, bool show_names,
                             std::int32_t parent, std::int32_t folder_icon, std::int32_t leaf_icon);

    // ---- Host attribute pickers --------------------------------------------------------------
    // The user item becomes one of the host's pickers; its value is then the index of the
    // attribute it shows.

    void set_user_control_0_1(std::int16_t item, bool flag);
    void set_material_control(std::int16_t item, bool flag);
    void set_layer_control(std::int16_t item);
    void set_zone_category_control(std::int16_t item);
    void set_user_control_14_15(std::int16_t item, bool flag);
    // Selectors 0-7; any other sets control type 0.
    void set_user_control_by_kind(std::int16_t item, std::int32_t selector);
    // Selectors 0-3; any other sets control type 0.
    void set_user_control_by_index(std::int16_t item, std::int32_t selector);
    // The material picker lists these materials (none: every material of the project). An
    // array handed to the picker before is taken back and freed first.
    void set_material_list(std::int16_t item, const std::vector<std::int32_t>& indices);
    // Takes the picker's array back and frees it.
    void release_material_list(std::int16_t item);
    // What the picker calls to size and fill its material-list buffer.
    static void material_list_callback(UC_callback_record* record);

    // ---- Owner-drawn headers -----------------------------------------------------------------
    // A clickable bar with a disclosure triangle, painted into the device context of the
    // item-drawing record. The text is cut to 255 bytes.

    static void draw_large_header(const DG_item_draw_record* record, bool expanded,
                                  bool highlighted, bool disabled, const std::string& text,
                                  std::int32_t icon_id, bool no_triangle);
    static void draw_small_header(const DG_item_draw_record* record, bool expanded,
                                  bool highlighted, bool disabled, const std::string& text);

    // ---- Font pop-ups ------------------------------------------------------------------------

    // Appends the project's fonts (see Archi_spec_cache::get_first_font for the flag) and
    // selects the one named, else the first.
    void fill_font_popup(std::int16_t item, const std::string& name, bool with_suffixes);
    // Replaces the entries with the font's scripts, keeping the selected script when the font
    // has it, else selecting the first.
    void fill_script_popup(std::int16_t item, const std::string& font);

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
    // Deletes the image a list-view row owns and releases the picture it showed.
    void drop_list_row_data(std::int16_t item, std::int16_t row);
    // Deletes what the list views' rows still own; run when the dialog closes, since the
    // dialog manager destroys the rows without knowing of their images.
    void release_list_row_data();

    std::exception_ptr failure;
    // Calls into the dialog manager under way that run or open this dialog, and the modal ones
    // among them.
    std::int32_t dg_calls = 0;
    std::int32_t modal_runs = 0;
    // The list views that have been given row images since the dialog opened.
    std::set<std::int16_t> list_items_with_data;
};

} // namespace Archi_frame
