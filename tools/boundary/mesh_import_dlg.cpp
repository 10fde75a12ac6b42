/*
 * Takes one import event through a modal wizard, from opening the file to putting the dialog
 * manager's state back. The preview list's header row is the shared record of the column
 * assignments: the pop-ups write their text into it, and the column map and the validation read it
 * back from there. A parser is made afresh from the controls when one is needed, so it reflects
 * the settings of that moment. The offset button reads the file through such a parser and keeps
 * the points, with their settings and digest, until the next offset pass or the end of the run.
 */
#include "tools/boundary/mesh_import_dlg.h"

#include "framework/base/alert.h"
#include "framework/base/event.h"
#include "framework/base/text_convert.h"
#include "framework/base/undo_scope.h"
#include "tools/tool_menu.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

const char* const alert_title = "Import XYZ File";

// The items a pass over the file disables: everything that changes the settings or ends the
// dialog.
constexpr std::int16_t busy_items[] = {3, 4, 5, 6, 7, 9, 31, 34, 37, 39, 40, 43, 45, 50, 51};

// The sixth field of the unit settings while the wizard is open.
constexpr std::uint32_t wizard_unit_mode = 4;

} // namespace

mesh_import_dlg::mesh_import_dlg() : Archi_dialog(wizard_resource, false) {}

mesh_import_dlg::~mesh_import_dlg() = default;

std::string mesh_import_dlg::name() const
{
    return "Mesh Import Dialog";
}

bool mesh_import_dlg::import_file(Archi_frame::Archi_import_event& event)
{
    // Both early returns come before the undo step and the guard exist, so an event of another
    // type, or one without a location, changes nothing here.
    if (event.get_file_type() != std::int32_t(xyz_file_type_reference))
        return false;
    const platform::api::Import_record* record = event.get_record();
    if (record == nullptr || record->location == nullptr)
        return false;
    Archi_frame::Archi_undo_scope step(name());
    // A new import replaces the file of the one before.
    file = std::make_unique<IO::File>(*record->location, IO::File::Fail);
    // Points kept from an earlier run belong to the file just replaced, so they go before the
    // wizard can offer them to the new import.
    offset_pass.reset();
    // However the run ends: the unit settings back, and no list left on the closed dialog.
    struct run_guard
    {
        mesh_import_dlg& dialog;
        ~run_guard()
        {
            dialog.offset_pass.reset();
            // On a normal close the closing handler has already done this; the second call finds
            // nothing saved and returns. It matters when the run ends without that handler.
            dialog.restore_unit();
            dialog.preview_list.reset();
        }
    } guard{*this};
    run_modal();
    step.close();
    return false;
}

// Multiplies a length in the given unit into metres: with code 3, 2500 becomes 2.5. Codes not
// listed get 1.0, so their values pass unscaled.
double mesh_import_dlg::unit_factor(std::uint32_t length_unit)
{
    switch (length_unit)
    {
    case 2:
        return 0.01;
    case 3:
        return 0.001;
    case 4:
        return 1000.0;
    case 5:
    case 7:
        return 0.0254;
    case 6:
    case 8:
    case 9:
        return 0.3048;
    default:
        return 1.0;
    }
}

// ---- Opening and closing.

void mesh_import_dlg::initialising(std::int64_t)
{
    set_size(565, 548, 0);
    DGCenterDialog(dialog_id);
    DG_unit_record unit = get_unit();
    // Only the first call saves: if initialising ran again before a restore, the settings read
    // here would already carry the wizard's own mode, and saving them would lose the user's.
    if (!saved_unit)
        saved_unit = unit;
    unit.fields[5] = wizard_unit_mode;
    DGSetUnit(&unit);

    set_layer_control(item_layer);
    set_item_long(item_layer, 1);
    set_item_long(item_start_row, 1);
    set_item_real(item_multiplier, 1.0);

    // The list has to exist before the preview is filled and before a header is read; the helpers
    // below treat a null list as having no columns.
    preview_list = std::make_unique<Archi_frame::Archi_list_box>(dialog_id, item_preview, 1, 0);
    // Without a file the guess is none, which falls to the default case and selects the space
    // radio.
    const std::int32_t guess =
        file ? xyz_file_parser(file.get()).detect_delimiter() : xyz_delimiter_none;
    switch (guess)
    {
    case xyz_delimiter_tab:
        select_radio(item_tab);
        break;
    case xyz_delimiter_comma:
        select_radio(item_comma);
        break;
    case xyz_delimiter_semicolon:
        select_radio(item_semicolon);
        break;
    default:
        select_radio(item_space);
        break;
    }
    for (std::int16_t i = 0; i < popup_count; ++i)
    {
        const auto popup = std::int16_t(item_first_popup + i);
        set_item_font(popup, 8);
        for (const char* entry : {"(Skipped)", "X", "Y", "Z"})
            add_popup_item(popup, entry, -1, 0);
        hide_item(popup);
    }
    refresh_preview();
    hide_progress();
}

void mesh_import_dlg::closing(std::int16_t)
{
    restore_unit();
}

// Emptying the saved record after use makes repeated calls harmless and lets the next opening save
// the settings anew.
void mesh_import_dlg::restore_unit()
{
    if (!saved_unit)
        return;
    DGSetUnit(&*saved_unit);
    saved_unit.reset();
}

void mesh_import_dlg::hide_progress()
{
    // Relies on the four progress texts having consecutive item numbers, 46 to 49.
    for (std::int16_t item = item_importing; item <= item_scanning; ++item)
        hide_item(item);
}

// ---- Items.

void mesh_import_dlg::item_changed(std::int16_t item, std::int64_t)
{
    // The range 3 to 7 takes in the four delimiter radios and the merge check box; renumbering
    // those items would break this test and the one for clicks.
    if ((item >= item_tab && item <= item_merge) || item == item_start_row ||
        item == item_multiplier)
    {
        refresh_preview();
    }
    else if (item == item_preview)
    {
        place_popups();
        popups_from_header();
    }
    else if (item >= item_first_popup && item < item_first_popup + popup_count)
    {
        // Row 1 is the header, and columns count from 1 while pop-ups start at item 11, so item 13
        // writes column 3. This text is the assignment itself; no other copy is kept.
        if (preview_list && preview_list->is_selected(1))
            preview_list->set_text(get_popup_text(item, std::int16_t(get_popup_selected(item))), 1,
                                   std::int16_t(item - 10));
    }
}

std::int16_t mesh_import_dlg::item_clicked(std::int16_t item, std::int64_t data)
{
    // The delimiter radios and the merge check box are clicked rather than changed.
    if (item >= item_tab && item <= item_merge)
    {
        refresh_preview();
        return 0;
    }
    switch (item)
    {
    case item_offset_button:
        offset_to_origin();
        return 0;
    case item_import:
        // The validation runs first and stops the build when it fails. Only a mesh that was made
        // returns the button's number; otherwise the answer is 0, as for the offset button.
        return validate_columns() && build_mesh() ? item_import : 0;
    case item_cancel:
        return item_cancel;
    default:
        return Archi_dialog::item_clicked(item, data);
    }
}

// ---- Columns, parser and offsets.

std::int16_t mesh_import_dlg::column_count() const
{
    if (!preview_list || preview_list->get_row_count() < 1)
        return 0;
    return std::max<std::int16_t>(preview_list->get_column_count(), 0);
}

std::string mesh_import_dlg::header_text(std::int16_t column) const
{
    std::string text;
    if (preview_list)
        preview_list->get_text(text, 1, column);
    return text;
}

// List columns count from 1, the map from 0: the headers "(Skipped)", "X", "Y", "Z" give {1, 2,
// 3}. Case is ignored.
std::vector<std::int32_t> mesh_import_dlg::column_map() const
{
    std::vector<std::int32_t> map{-1, -1, -1};
    const std::int16_t columns = column_count();
    for (std::int16_t i = 0; i < columns; ++i)
    {
        const std::string name = Archi_frame::to_upper(header_text(std::int16_t(i + 1)));
        if (name == "X")
            map[0] = i;
        else if (name == "Y")
            map[1] = i;
        else if (name == "Z")
            map[2] = i;
    }
    return map;
}

// The duplicate check runs during the scan and the check for missing ones after it, so the headers
// X, Y, X report the repeated X and not the missing Z. One alert is shown per call.
bool mesh_import_dlg::validate_columns() const
{
    const char* const names[] = {"X", "Y", "Z"};
    bool assigned[3] = {false, false, false};
    const std::int16_t columns = column_count();
    for (std::int16_t i = 0; i < columns; ++i)
    {
        const std::string name = Archi_frame::to_upper(header_text(std::int16_t(i + 1)));
        for (int k = 0; k < 3; ++k)
        {
            if (name != names[k])
                continue;
            if (assigned[k])
            {
                Archi_frame::Archi_notify::alert(Archi_frame::alert_error, alert_title,
                                                 name + " has been assigned to more than one "
                                                        "column.",
                                                 "OK", "", "");
                return false;
            }
            assigned[k] = true;
        }
    }
    for (int k = 0; k < 3; ++k)
    {
        if (!assigned[k])
        {
            Archi_frame::Archi_notify::alert(Archi_frame::alert_error, alert_title,
                                             std::string("A column hasn't been specified for "
                                                         "the ") +
                                                 names[k] + " coordinate.",
                                             "OK", "", "");
            return false;
        }
    }
    return true;
}

std::unique_ptr<xyz_file_parser> mesh_import_dlg::make_parser() const
{
    // Tab is also the answer when the checked radio is none of the three cases below.
    char delimiter = '\t';
    switch (get_checked_radio(1))
    {
    case item_comma:
        delimiter = ',';
        break;
    case item_semicolon:
        delimiter = ';';
        break;
    case item_space:
        delimiter = ' ';
        break;
    default:
        break;
    }
    // The sign is dropped so that a negative entry cannot mirror the terrain: -2 with length unit
    // code 2 gives 0.02. Opening the wizard changes only field 5 of the unit settings, so field 2
    // still holds the project's length unit.
    const double multiplier =
        unit_factor(get_unit().fields[2]) * std::abs(get_item_real(item_multiplier));
    // The parser gets a bare pointer while the dialog keeps ownership, so the file must not be
    // replaced while a parser is in use.
    return std::make_unique<xyz_file_parser>(file.get(), column_map(), delimiter,
                                             get_item_long(item_merge) != 0,
                                             get_item_long(item_start_row), multiplier);
}

Archi_frame::Archi_point mesh_import_dlg::read_offsets() const
{
    return Archi_frame::Archi_point(get_item_real(item_offset_x), get_item_real(item_offset_y),
                                    0.0);
}

void mesh_import_dlg::offset_to_origin()
{
    const std::unique_ptr<xyz_file_parser> parser = make_parser();
    busy_scope busy(*this, item_scanning);
    // Dropped before reading, so that a cancelled or failed pass leaves no older points for the
    // import to take.
    offset_pass.reset();
    // Asked for before the parse, since the digest is stored with the points afterwards.
    parser->keep_digest();
    Archi_frame::Archi_progress progress;
    progress.set_close_on_destroy(true);
    progress.open("Import XYZ File", 1);
    read_with_progress(progress, *parser);
    double x0 = 0.0;
    double y0 = 0.0;
    const bool read = parser->parse(false, false);
    // A cancelled pass leaves the offsets as they were.
    if (parser->was_cancelled())
        return;
    if (read && !parser->get_points().empty())
    {
        // Starting from infinity lets the first point set both minima; starting from zero would
        // hide a minimum above it. Points (5000, 200) and (5100, 150) give 5000 and 150, hence
        // offsets of -5000 and -150.
        x0 = std::numeric_limits<double>::infinity();
        y0 = std::numeric_limits<double>::infinity();
        for (const Archi_frame::Archi_point& point : parser->get_points())
        {
            x0 = std::min(x0, point.x);
            y0 = std::min(y0, point.y);
        }
        // A whole clean pass: the import may take its points.
        offset_pass = read_pass{parser->get_settings(), parser->digest(), parser->take_points()};
    }
    // When the read fails or yields no points, the minima are still zero and both offsets are set
    // to zero.
    set_item_real(item_offset_x, -x0);
    set_item_real(item_offset_y, -y0);
}

// ---- The busy state.

mesh_import_dlg::busy_scope::busy_scope(mesh_import_dlg& dialog, std::int16_t progress)
    : dialog(dialog)
{
    for (const std::int16_t item : busy_items)
        dialog.disable_item(item);
    dialog.show_item(progress);
    dialog.redraw_item(item_perimeter);
    dialog.redraw_item(item_layer);
}

mesh_import_dlg::busy_scope::~busy_scope()
{
    // Enables every listed item without regard to its state before the scope, so an inner scope
    // ending early would release the controls of an outer one.
    for (const std::int16_t item : busy_items)
        dialog.enable_item(item);
    dialog.hide_progress();
}

void mesh_import_dlg::busy_scope::phase(std::int16_t progress)
{
    // Hides all the progress texts, so the phase before need not be remembered.
    dialog.hide_progress();
    dialog.show_item(progress);
}
