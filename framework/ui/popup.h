#pragma once

// The pop-up control: the entries of a pop-up item as the rows of one column. A cell is valid
// for column 1 and an entry the pop-up has now; the selected entry is the item's value.

#include "framework/ui/control.h"

#include <cstdint>
#include <string>

namespace Archi_frame
{

class Archi_popup : public Archi_text_control
{
  public:
    Archi_popup(std::int16_t dialog_id, std::int16_t item_id);

    // Appends a pop-up item at 0, 0 sized 0 x 0; the control keeps its own id.
    void create() override;
    bool is_valid_cell(std::int16_t row, std::int16_t column) const override;
    void set_image(std::int32_t icon, std::int16_t row, std::int16_t column) override;
    void set_text(const std::string& text, std::int16_t row, std::int16_t column) override;
    // Without a cell test.
    void get_image(std::int32_t& icon, std::int16_t row, std::int16_t column) const override;
    // The whole text of the entry; empty for a cell that is not valid.
    void get_text(std::string& text, std::int16_t row, std::int16_t column) const override;
    bool is_selected(std::int16_t row) const override;
    // The selected entry (the start is not used).
    std::int32_t get_selected(std::int16_t start_row) const override;
    virtual void select(std::int16_t row);
};

} // namespace Archi_frame
