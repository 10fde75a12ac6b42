// The wizard's preview: the first rows of the file as a table under a header row of column
// assignments, with the assignment pop-ups laid over the header.

#include "tools/boundary/mesh_import_dlg.h"

#include "framework/base/text_convert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace
{

// The narrowest a preview column gets.
constexpr std::int16_t least_column_width = 85;
// The table shows at most this many columns, so that their edges stay within the dialog
// manager's 16-bit coordinates.
constexpr std::int16_t table_column_limit = 300;

bool is_number_field(const std::string& field)
{
    return !Archi_frame::trim(field).empty() && xyz_is_number(field, false, true);
}

} // namespace

std::int16_t mesh_import_dlg::column_width() const
{
    const std::int16_t columns = column_count();
    if (columns == 0)
        return least_column_width;
    return std::max<std::int16_t>(
        std::int16_t(DGListGetItemWidth(dialog_id, item_preview) / columns), least_column_width);
}

void mesh_import_dlg::refresh_preview()
{
    if (!preview_list)
        return;
    const std::unique_ptr<xyz_file_parser> parser = make_parser();
    const double multiplier = std::abs(get_item_real(item_multiplier));
    if (!parser->parse(true, false))
        return;
    const auto& rows = parser->get_rows();
    std::size_t widest = 0;
    for (const auto& row : rows)
        widest = std::max(widest, std::size_t(row.count()));
    const auto columns = std::int16_t(std::min<std::size_t>(widest, table_column_limit));

    DGListDisableDraw(dialog_id, item_preview);
    preview_list->clear();
    preview_list->set_cell(0, columns);
    // An empty preview (an empty file, or a start row past the data) has no columns: the
    // table stays empty and every pop-up hidden.
    if (columns > 0)
    {
        const std::int16_t width = std::max<std::int16_t>(
            std::int16_t(DGListGetItemWidth(dialog_id, item_preview) / columns),
            least_column_width);
        for (std::int32_t i = columns - 1; i >= 0; --i)
        {
            preview_list->set_tab_end(i, std::int16_t(i * width + width));
            preview_list->set_tab_begin(i, std::int16_t(i * width + 1));
        }
        preview_list->set_cell(std::int16_t(rows.size() + 1), -1);

        // The first three numeric columns of the first data line become X, Y and Z.
        std::vector<std::string> names{"Z", "Y", "X"};
        for (std::int16_t i = 0; i < columns; ++i)
        {
            std::string header = "(Skipped)";
            if (rows.size() > 1 && !names.empty() && is_number_field(rows[0].at(i)))
            {
                header = names.back();
                names.pop_back();
            }
            preview_list->set_text(header, 1, std::int16_t(i + 1));
        }

        // The numbers in the file's own terms (the multiplier applied, not the unit factor).
        DG_unit_record unit = get_unit();
        unit.fields[2] = 1;
        char buffer[255];
        for (std::size_t r = 0; r < rows.size(); ++r)
        {
            const auto& row = rows[r];
            const std::int32_t present = std::min<std::int32_t>(row.count(), columns);
            for (std::int32_t c = 0; c < present; ++c)
            {
                const std::string field = row.at(c);
                std::string shown = field;
                if (is_number_field(field))
                {
                    const double value = std::strtod(field.c_str(), nullptr) * multiplier;
                    if (std::isfinite(value))
                    {
                        DGDoubleToStringUnit(value, 6, &unit, buffer);
                        shown = buffer;
                    }
                }
                preview_list->set_text(shown, std::int16_t(r + 2), std::int16_t(c + 1));
            }
        }
        preview_list->select(1);
    }
    place_popups();
    popups_from_header();
    DGListEnableDraw(dialog_id, item_preview);
    redraw_item(item_preview);
}

void mesh_import_dlg::place_popups()
{
    const std::int16_t columns = column_count();
    if (columns == 0 || !preview_list->is_selected(1))
    {
        for (std::int16_t i = 0; i < popup_count; ++i)
            hide_item(std::int16_t(item_first_popup + i));
        return;
    }
    const std::int16_t width = column_width();
    DGListDisableDraw(dialog_id, item_preview);
    for (std::int16_t i = 0; i < popup_count; ++i)
    {
        const auto popup = std::int16_t(item_first_popup + i);
        if (i < columns)
        {
            DGListSetDialItemOnTabField(dialog_id, item_preview, std::int16_t(i + 1), popup);
            set_item_size(popup, std::int16_t(width - 6), 18);
            show_item(popup);
        }
        else
        {
            hide_item(popup);
        }
    }
    DGListEnableDraw(dialog_id, item_preview);
    redraw_item(item_preview);
}

void mesh_import_dlg::popups_from_header()
{
    const std::int16_t columns = column_count();
    for (std::int16_t i = 0; i < popup_count; ++i)
    {
        const auto popup = std::int16_t(item_first_popup + i);
        if (columns == 0)
            select_popup_item(popup, 1);
        else if (i < columns)
            select_popup_text(popup, header_text(std::int16_t(i + 1)), 1);
    }
}
