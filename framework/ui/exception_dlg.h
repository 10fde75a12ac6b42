#pragma once

// The dialog that ends every failure reaching a host callback: it tells the user that an
// internal error has happened in the current tool, asks them to pass it on to the maker, and
// shows the failure's message in a details field that a button folds in and out. It has no
// dialog resource: its items are appended when it initialises.

#include "framework/ui/dialog.h"

#include <cstdint>
#include <string>

namespace Archi_frame
{

class Archi_exception_dlg : public Archi_dialog
{
  public:
    // The dialog size folded and unfolded; the width stays.
    static constexpr std::int16_t width = 500;
    static constexpr std::int16_t folded_height = 70;
    static constexpr std::int16_t unfolded_height = 210;

    Archi_exception_dlg();
    explicit Archi_exception_dlg(std::string details);
    ~Archi_exception_dlg() override;

    std::string name() const override;

    const std::string& get_details() const { return details; }
    bool are_details_shown() const { return details_shown; }
    std::int32_t get_icon_item() const { return icon_item; }
    std::int32_t get_close_item() const { return close_item; }
    std::int32_t get_details_item() const { return details_button_item; }
    std::int32_t get_message_item() const { return message_item; }
    std::int32_t get_details_field_item() const { return details_field_item; }

  protected:
    // Close ends the dialog with its item number; Details folds the details in or out.
    std::int16_t item_clicked(std::int16_t item, std::int64_t data) override;
    void initialising(std::int64_t data) override;

  private:
    void toggle_details();

    bool details_shown = false;
    std::string details;
    std::int32_t icon_item = 0;
    std::int32_t close_item = 0;
    std::int32_t details_button_item = 0;
    std::int32_t message_item = 0;
    std::int32_t details_field_item = 0;
};

// Makes this dialog the reporter of the failures that end in a host callback
// (framework/app/callback_guard.h), together with the failures dialogs keep for the callback
// boundary. The add-on installs it at initialisation; installing again changes nothing.
void install_internal_error_reporter();

} // namespace Archi_frame
