/*
 * Shows alerts through the dialog manager's DGAlert and answers which button was pressed.
 * show_alert() takes all its texts from the caller and drops blank optional ones, while a
 * notification object supplies its own type code and title and fixes the buttons. A message is a
 * notification whose code is already chosen.
 */
#include "framework/base/alert.h"

#include <utility>

#include "framework/base/text_convert.h"
#include "platform/dg/alert.h"

namespace Archi_frame
{

namespace
{

// An optional text of an alert is left out when nothing but blanks remains of it.
const char* optional_text(const std::string& text)
{
    // Only the test uses the trimmed copy. The pointer goes to the caller's own text, blanks
    // included, and is good only while that string lives.
    return trim(text).empty() ? nullptr : text.c_str();
}

// The code names the host's 16-bit alert type; the dialog manager reads it unsigned, so 0xFFFD
// stays 0xFFFD rather than -3.
std::int32_t alert_type(std::uint16_t code)
{
    return static_cast<std::int32_t>(code);
}

} // namespace

std::int32_t show_alert(std::int16_t type, const std::string& title, const std::string& message,
                        const std::string& third, const std::string& button_1,
                        const std::string& button_2, const std::string& button_3)
{
    // The type keeps its sign here, so alert_warning goes out as -2, unlike the code of a
    // notification object.
    return DGAlert(type, title.c_str(), message.c_str(), optional_text(third),
                   optional_text(button_1), optional_text(button_2), optional_text(button_3));
}

Archi_notify::Archi_notify(std::uint16_t notify_code, std::string notify_text)
    : code(notify_code), text(std::move(notify_text))
{
}

Archi_notify::~Archi_notify() = default;

std::string Archi_notify::name() const
{
    return "Notify";
}

std::int32_t Archi_notify::show(const std::string& message)
{
    return DGAlert(alert_type(code), text.c_str(), message.c_str(), nullptr, "OK", nullptr,
                   nullptr);
}

bool Archi_notify::confirm(const std::string& message)
{
    // "OK" is button 1; "Cancel" is button 2 and gives false.
    return DGAlert(alert_type(code), text.c_str(), message.c_str(), nullptr, "OK", "Cancel",
                   nullptr) == 1;
}

std::int32_t Archi_notify::alert(std::int16_t type, const std::string& title,
                                 const std::string& message, const std::string& button_1,
                                 const std::string& button_2, const std::string& button_3)
{
    return show_alert(type, title, message, std::string(), button_1, button_2, button_3);
}

// The text given here becomes the title; the message itself comes with each show().
Archi_message::Archi_message(std::string message_text)
    : Archi_notify(alert_message_code, std::move(message_text))
{
}

Archi_message::~Archi_message() = default;

std::int32_t Archi_message::show(const std::string& message)
{
    // The class name is needed: a plain show() would call this override again without end.
    return Archi_notify::show(message);
}

bool Archi_message::on_shown()
{
    return false;
}

} // namespace Archi_frame
