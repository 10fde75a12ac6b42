#pragma once

// Alerts of the dialog manager. An alert shows a title, a message, a sub-message and up to three
// buttons; an empty button text leaves that button out. The answer (the button number 1, 2 or
// 3) comes from the user the host installs; with none installed an alert answers 1. Every alert
// is recorded with its answer.

#include <cstdint>
#include <string>
#include <vector>

// Alert types.
inline constexpr std::int32_t DG_error = -1;
inline constexpr std::int32_t DG_warning = -2;
inline constexpr std::int32_t DG_information = 0xFFFD;
inline constexpr std::int32_t DG_error_0xffff = 0xFFFF;

struct DG_alert
{
    std::int32_t type = 0;
    std::string title;
    std::string message;
    std::string sub_message;
    // The texts of buttons 1 to 3 as given; an empty text means the button is not shown.
    std::string buttons[3];
    std::int16_t answer = 0;

    // How many buttons are shown.
    int button_count() const;
};

// The one who presses a button: answers 1, 2 or 3 for an alert. Answers naming a button that
// is not shown are replaced by button 1.
class DG_alert_user
{
  public:
    virtual ~DG_alert_user() = default;
    virtual std::int16_t answer(const DG_alert& alert) = 0;
};

// Installs the user (null: none); answers the one installed before.
DG_alert_user* DG_set_alert_user(DG_alert_user* user);
DG_alert_user* DG_get_alert_user();

std::int16_t DGAlert(std::int32_t type, const char* title, const char* message,
                     const char* sub_message, const char* button_1, const char* button_2 = nullptr,
                     const char* button_3 = nullptr);

// The alerts shown so far, oldest first.
const std::vector<DG_alert>& DG_alert_log();
void DG_clear_alert_log();
