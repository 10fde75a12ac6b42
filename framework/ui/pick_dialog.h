#pragma once

// The dialog in which the user chooses some of a selection's picks: one row per pick in a list
// box, and three buttons: choose every pick, cancel, or choose the rows selected in the list.
// It has no dialog resource: its five items are appended when it initialises (buttons 1 to 3,
// the list box 4, the message line 5). The choice is written into the picks' chosen flags;
// the tool then keeps or drops the chosen picks (Archi_select::keep_chosen, drop_chosen).

#include "framework/ui/dialog.h"

#include <cstdint>
#include <string>

namespace Archi_frame
{

class Archi_select;

class Archi_pick_dialog : public Archi_dialog
{
  public:
    static constexpr std::int16_t choose_all_item = 1;
    static constexpr std::int16_t cancel_item = 2;
    static constexpr std::int16_t choose_item = 3;
    static constexpr std::int16_t list_item = 4;
    static constexpr std::int16_t message_item = 5;

    explicit Archi_pick_dialog(Archi_select& selection);
    ~Archi_pick_dialog() override;

    std::string name() const override;

    // Runs the dialog modally; true unless the user cancelled (the chosen flags then all clear).
    bool choose();
    // The text of the message line; shown when the dialog opens and at once while it is open.
    void set_message(const std::string& text);
    bool is_cancelled() const { return cancelled; }

  protected:
    void initialising(std::int64_t data) override;
    // Items 1 to 3 end the dialog with their item number; the close box counts as Cancel.
    std::int16_t item_clicked(std::int16_t item, std::int64_t data) override;
    // One row per pick, in the selection's order.
    virtual void fill();
    // The rows of the picks already chosen are selected.
    virtual void set_up();
    // A pick's row: the element's type name and database index ("Object 3").
    virtual std::string row_text(std::int32_t pick) const;

  private:
    void append_items();
    void take_rows_as_choice();

    Archi_select& selection;
    std::string message;
    bool cancelled = false;
};

} // namespace Archi_frame
