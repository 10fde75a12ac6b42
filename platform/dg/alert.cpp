// Alerts: answered by the installed user, recorded with their answer.

#include "platform/dg/alert.h"

#include <mutex>

namespace
{

struct Alerts
{
    std::mutex lock;
    DG_alert_user* user = nullptr;
    std::vector<DG_alert> log;
};

Alerts& alerts()
{
    static Alerts* a = new Alerts;
    return *a;
}

std::string text_of(const char* s)
{
    return s != nullptr ? std::string(s) : std::string();
}

} // namespace

int DG_alert::button_count() const
{
    int n = 0;
    for (const std::string& b : buttons)
        if (!b.empty())
            ++n;
    return n;
}

DG_alert_user* DG_set_alert_user(DG_alert_user* user)
{
    Alerts& a = alerts();
    std::lock_guard guard(a.lock);
    DG_alert_user* previous = a.user;
    a.user = user;
    return previous;
}

DG_alert_user* DG_get_alert_user()
{
    Alerts& a = alerts();
    std::lock_guard guard(a.lock);
    return a.user;
}

std::int16_t DGAlert(std::int32_t type, const char* title, const char* message,
                     const char* sub_message, const char* button_1, const char* button_2,
                     const char* button_3)
{
    DG_alert alert;
    alert.type = type;
    alert.title = text_of(title);
    alert.message = text_of(message);
    alert.sub_message = text_of(sub_message);
    alert.buttons[0] = text_of(button_1);
    alert.buttons[1] = text_of(button_2);
    alert.buttons[2] = text_of(button_3);

    DG_alert_user* user = DG_get_alert_user();
    // The user is asked without the lock held: it may look at the log itself.
    std::int16_t answer = user != nullptr ? user->answer(alert) : 1;
    // Only a shown button can be pressed; an alert whose buttons are all left out still has
    // its first (default) button.
    if (answer < 1 || answer > 3 || (alert.button_count() > 0 && alert.buttons[answer - 1].empty()))
        answer = 1;
    alert.answer = answer;

    Alerts& a = alerts();
    std::lock_guard guard(a.lock);
    a.log.push_back(alert);
    return answer;
}

const std::vector<DG_alert>& DG_alert_log()
{
    return alerts().log;
}

void DG_clear_alert_log()
{
    Alerts& a = alerts();
    std::lock_guard guard(a.lock);
    a.log.clear();
}
