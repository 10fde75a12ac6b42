#pragma once

// Every message box of the system goes through these operations over the dialog manager's alert
// box. An alert is modal: the call returns when the user presses a button and tells which
// (1, 2 or 3).

#include <cstdint>
#include <string>

#include "framework/base/pane.h"
#include "framework/base/task.h"

namespace Archi_frame
{

// The alert types the system uses.
inline constexpr std::int16_t alert_error = -1;
inline constexpr std::int16_t alert_warning = -2;
inline constexpr std::uint16_t alert_message_code = 0xFFFD;

// Shows an alert. The third text and the button texts are left out when they are empty after
// trimming (a button text of blanks shows no button); the title and the message are shown as
// they are. Answers the number of the button pressed.
std::int32_t show_alert(std::int16_t type, const std::string& title, const std::string& message,
                        const std::string& third, const std::string& button_1,
                        const std::string& button_2, const std::string& button_3);

// A notification object: a listener that shows itself as an alert of its code, titled with its
// text.
class Archi_notify : public Archi_task, public Archi_pane
{
  public:
    Archi_notify(std::uint16_t code, std::string text);
    ~Archi_notify() override;

    std::string name() const override;

    // An alert of this object's code and title with the message and the one button "OK".
    virtual std::int32_t show(const std::string& message);

    // An "OK" / "Cancel" question; true exactly when the user picks "OK".
    bool confirm(const std::string& message);

    // An alert with an empty third text. Nothing of the object it is called on is shown.
    static std::int32_t alert(std::int16_t type, const std::string& title,
                              const std::string& message, const std::string& button_1,
                              const std::string& button_2, const std::string& button_3);

    std::uint16_t get_code() const { return code; }
    const std::string& get_text() const { return text; }

  protected:
    std::uint16_t code;
    std::string text;
};

// A notice shown with the message alert type; the layer checks and the configuration files use
// it with titles such as "Information".
class Archi_message : public Archi_notify
{
  public:
    explicit Archi_message(std::string text);
    ~Archi_message() override;

    std::int32_t show(const std::string& message) override;
    virtual bool on_shown();
};

} // namespace Archi_frame
