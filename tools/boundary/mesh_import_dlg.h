#pragma once

// The XYZ import wizard (dialog 32500): it answers the host's import of a file of the type the
// add-on registered with reference number 1 ("xyz") and turns the file's survey points into a
// terrain mesh. The tool and its dialog are one object.
//
// The wizard guesses the delimiter, previews the file as a table whose first row holds each
// column's assignment ("(Skipped)", "X", "Y" or "Z", changed through the pop-ups over it),
// scales the data by the multiplier and the project's length unit, shifts it by the offsets
// and imports it as one mesh on the current story and the chosen layer (build_mesh.cpp), all
// inside one undoable step. Whatever the run does, the items it disables and the progress
// texts it shows are put back, and the dialog manager's unit settings that the wizard changes
// while it is open are restored when it closes.

#include "framework/base/progress.h"
#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"
#include "framework/ui/dialog.h"
#include "framework/ui/list_box.h"
#include "tools/boundary/perimeter.h"
#include "tools/boundary/xyz_file_parser.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class mesh_import_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t wizard_resource = 32500;

    // The items of the wizard.
    static constexpr std::int16_t item_tab = 3;
    static constexpr std::int16_t item_comma = 4;
    static constexpr std::int16_t item_semicolon = 5;
    static constexpr std::int16_t item_space = 6;
    static constexpr std::int16_t item_merge = 7;
    static constexpr std::int16_t item_start_row = 9;
    static constexpr std::int16_t item_first_popup = 11;
    static constexpr std::int16_t popup_count = 20;
    static constexpr std::int16_t item_preview = 31;
    static constexpr std::int16_t item_multiplier = 34;
    static constexpr std::int16_t item_offset_x = 37;
    static constexpr std::int16_t item_offset_y = 39;
    static constexpr std::int16_t item_offset_button = 40;
    static constexpr std::int16_t item_perimeter = 43;
    static constexpr std::int16_t item_layer = 45;
    static constexpr std::int16_t item_importing = 46;
    static constexpr std::int16_t item_calculating = 47;
    static constexpr std::int16_t item_saving = 48;
    static constexpr std::int16_t item_scanning = 49;
    static constexpr std::int16_t item_import = 50;
    static constexpr std::int16_t item_cancel = 51;

    // The wizard on its resource, closed, without a file.
    mesh_import_dlg();
    ~mesh_import_dlg() override;

    // "Mesh Import Dialog": the name of its undoable step.
    std::string name() const override;
    // Imports of the xyz file type (xyz_file_type_reference, tools/tool_menu.h) that name a
    // file: the wizard runs modally inside its undoable step. The event is left to the other
    // listeners afterwards (answers false).
    bool import_file(Archi_frame::Archi_import_event& event) override;

    // The file of the current import; none before the first one.
    const IO::File* get_file() const { return file.get(); }

    // ---- Operations on the open wizard.

    // A parser of the wizard's file with the dialog's delimiter, merge flag, start row, column
    // assignments and multiplier (the multiplier edit's magnitude times the factor of the
    // project's length unit, so that points come out in metres).
    std::unique_ptr<xyz_file_parser> make_parser() const;
    // The 0-based columns of X, Y and Z from the header row (-1: not assigned; a later column
    // wins).
    std::vector<std::int32_t> column_map() const;
    // Each of X, Y and Z assigned to exactly one column; else its alert and false.
    bool validate_columns() const;
    // (X offset, Y offset, 0) in metres.
    Archi_frame::Archi_point read_offsets() const;
    // The import itself (build_mesh.cpp): true when the mesh was made.
    bool build_mesh();
    // The outline of the points by the method of the "Perimeter:" pop-up (perimeter.cpp).
    perimeter_result perimeter(const std::vector<Archi_frame::Archi_point>& points,
                               Archi_frame::Archi_polygon& outline) const;

    // The factor from a length unit code of the dialog manager's unit settings to metres.
    static double unit_factor(std::uint32_t length_unit);

  protected:
    void initialising(std::int64_t data) override;
    void item_changed(std::int16_t item, std::int64_t data) override;
    std::int16_t item_clicked(std::int16_t item, std::int64_t data) override;
    void closing(std::int16_t item) override;

  private:
    // For the time of a pass over the file: the items that change the settings or close the
    // dialog disabled, one progress text shown; all put back when it ends, however it ends.
    class busy_scope
    {
      public:
        busy_scope(mesh_import_dlg& dialog, std::int16_t progress);
        busy_scope(const busy_scope&) = delete;
        busy_scope& operator=(const busy_scope&) = delete;
        ~busy_scope();
        // Shows the progress text of the next phase in place of the one before.
        void phase(std::int16_t progress);

      private:
        mesh_import_dlg& dialog;
    };

    void refresh_preview();
    void place_popups();
    // Each column's pop-up shows its header text.
    void popups_from_header();
    void offset_to_origin();
    void hide_progress();
    std::int16_t column_count() const;
    std::int16_t column_width() const;
    std::string header_text(std::int16_t column) const;
    // Puts back the unit settings noted when the wizard opened.
    void restore_unit();

    // The points of the file as the offset button read them, for the import to take while the
    // settings and the file's bytes are the same.
    struct read_pass
    {
        xyz_file_parser::settings settings;
        std::uint64_t digest = 0;
        std::vector<Archi_frame::Archi_point> points;
    };
    // The parser's pass shown as the phase "Reading the survey file" of the progress window,
    // the position in hundredths of the file; the user's cancel there stops the pass.
    static void read_with_progress(Archi_frame::Archi_progress& progress, xyz_file_parser& parser);
    // The points of the import: those of the offset pass when they still hold, else read anew
    // with the progress window; false (after the alert, or on a cancel) when there are none.
    bool import_points(Archi_frame::Archi_progress& progress,
                       std::vector<Archi_frame::Archi_point>& points);

    std::unique_ptr<IO::File> file;
    std::unique_ptr<Archi_frame::Archi_list_box> preview_list;
    std::optional<read_pass> offset_pass;
    std::optional<DG_unit_record> saved_unit;
};
