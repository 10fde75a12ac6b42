#pragma once

// The list box control: a list of rows with tab columns, one tab field per column. The list box
// lays its columns out itself: equal widths over the item's width when columns are added, and
// edges moved one at a time with set_tab_begin / set_tab_end, which keep neighbouring columns
// from overlapping. Rows and columns are 1-based.

#include "framework/ui/control.h"
#include "platform/dg/dg.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_list_box : public Archi_text_control
{
  public:
    // The counts, then a layout of the columns and as many rows as asked for.
    Archi_list_box(std::int16_t dialog_id, std::int16_t item_id, std::int16_t column_count,
                   std::int16_t row_count);
    ~Archi_list_box() override;

    // Appends a list-box item (subtype 2) at 0, 0 sized 0 x 0; the control keeps its own id.
    void create() override;
    // Neither 0; the row within the row count and the column within the column count.
    bool is_valid_cell(std::int16_t row, std::int16_t column) const override;
    // Sets each count that is not negative, then lays the columns and rows out (see
    // layout). Both -1 re-apply the tab fields as they are.
    void set_cell(std::int16_t rows, std::int16_t columns) override;
    void add_row(std::int16_t position) override;
    void remove_row(std::int16_t position) override;
    // Without a cell test.
    void set_image(std::int32_t icon, std::int16_t row, std::int16_t column) override;
    void set_text(const std::string& text, std::int16_t row, std::int16_t column) override;
    void get_image(std::int32_t& icon, std::int16_t row, std::int16_t column) const override;
    // The whole text of the cell; empty for a cell that is not valid.
    void get_text(std::string& text, std::int16_t row, std::int16_t column) const override;
    bool is_selected(std::int16_t row) const override;
    // The first selected row at or after the start row; -1 when none.
    std::int32_t get_selected(std::int16_t start_row) const override;
    virtual void set_status(std::int16_t row, std::int16_t status);
    virtual std::int16_t get_status(std::int16_t row) const;
    virtual std::int32_t get_selection_count() const;
    virtual void select(std::int16_t row);

    DGUserData get_user_data(std::int16_t row) const;
    void set_user_data(std::int16_t row, DGUserData value);
    void set_background(std::int16_t row, std::uint16_t red, std::uint16_t green,
                        std::uint16_t blue);
    void set_cell_icon(std::int16_t row, std::int16_t column, std::int32_t icon);
    void set_style(std::int16_t row, std::int16_t style);

    // The tab field of a column (0-based); null outside the fields.
    const DG_list_tab_data* tab_field(std::int32_t index) const;
    std::size_t tab_field_count() const { return tabs.size(); }
    // Moves the column's left (right) edge to x, kept inside the column and clear of the
    // neighbour's far edge, pulling the neighbour's near edge along; answers the edge set, or
    // -1 for a column that does not exist.
    std::int32_t set_tab_begin(std::int32_t index, std::int16_t x);
    std::int32_t set_tab_end(std::int32_t index, std::int16_t x);
    // Removes every row and tab field; the counts stay, so set_cell(-1, -1) makes them again.
    void clear();

  private:
    void apply_tab_data();
    void layout(bool reapply);

    std::vector<DG_list_tab_data> tabs;
};

} // namespace Archi_frame
