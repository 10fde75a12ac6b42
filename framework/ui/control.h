#pragma once

// Controls: small polymorphic wrappers that each stand for one item of one open dialog of the
// host's dialog manager, so that a dialog can keep them in its control map and treat lists,
// texts and trees alike. A control is not owned by its dialog: whoever makes it keeps it alive
// while it is used (a dialog holds its list box as a member; a static text can be made on the
// spot for one set_text and dropped at once).

#include "framework/geometry/box.h"
#include "framework/geometry/point.h"

#include <cstdint>
#include <string>

namespace Archi_frame
{

// A coordinate of the dialog manager from a plan value: truncated towards zero and kept within
// 16 bits (not a number gives 0).
std::int16_t dg_coordinate(double value);

class Archi_control
{
  public:
    Archi_control(std::int16_t dialog_id, std::int16_t item_id)
        : dialog_id(dialog_id), item_id(item_id)
    {
    }
    Archi_control(const Archi_control&) = delete;
    Archi_control& operator=(const Archi_control&) = delete;
    virtual ~Archi_control() = default;

    virtual std::int16_t get_item() const { return item_id; }
    // Makes the item in the dialog.
    virtual void create() = 0;
    virtual void show();
    virtual void hide();
    virtual void disable();
    virtual void enable();
    // Makes the item occupy the box: first corner the new (left, top), second the new
    // (right, bottom). Only what changes is sent, bracketed as one move of the dialog's items.
    virtual void move_grow(const Archi_box& box);
    // (left, top, 0) to (right, bottom, 0).
    virtual Archi_box get_rect() const;
    virtual void move(const Archi_point& vector);
    virtual void grow(const Archi_point& vector);
    virtual bool is_enabled() const;

    std::int16_t get_dialog_id() const { return dialog_id; }

  protected:
    std::int16_t dialog_id;
    std::int16_t item_id;
};

// An item that holds text in cells of rows and columns (one cell for a plain text).
class Archi_text_control : public Archi_control
{
  public:
    Archi_text_control(std::int16_t dialog_id, std::int16_t item_id, std::int16_t column_count,
                       std::int16_t row_count)
        : Archi_control(dialog_id, item_id), column_count(column_count), row_count(row_count)
    {
    }

    virtual bool is_valid_cell(std::int16_t row, std::int16_t column) const;
    // Sets each count that is not negative.
    virtual void set_cell(std::int16_t rows, std::int16_t columns);
    virtual void add_row(std::int16_t position);
    // One row fewer; removing at position 0 leaves one row.
    virtual void remove_row(std::int16_t position);
    virtual void set_image(std::int32_t image_id, std::int16_t row, std::int16_t column);
    virtual void set_text(const std::string& text, std::int16_t row, std::int16_t column);
    // 0 for a cell that is not valid.
    virtual void get_image(std::int32_t& image_id, std::int16_t row, std::int16_t column) const;
    // Up to 255 bytes of the item's text; the text is left as it was for a cell that is not
    // valid.
    virtual void get_text(std::string& text, std::int16_t row, std::int16_t column) const;
    virtual bool is_selected(std::int16_t row) const = 0;
    virtual std::int32_t get_selected(std::int16_t start_row) const = 0;

    std::int16_t get_column_count() const { return column_count; }
    std::int16_t get_row_count() const { return row_count; }

  protected:
    std::int16_t column_count;
    std::int16_t row_count;
};

class Archi_static_text : public Archi_text_control
{
  public:
    Archi_static_text(std::int16_t dialog_id, std::int16_t item_id)
        : Archi_text_control(dialog_id, item_id, 1, 1)
    {
    }

    // Appends a static text item at 0, 0 sized 0 x 0; the control keeps the id it was made
    // with, not the one the dialog manager gives the new item.
    void create() override;
    bool is_selected(std::int16_t row) const override;
    std::int32_t get_selected(std::int16_t start_row) const override;
};

} // namespace Archi_frame
