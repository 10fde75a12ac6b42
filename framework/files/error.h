#pragma once

// An error notice: an alert of the error type 0xFFFF, titled with the error's text, with the
// message and the one button "OK". The language file shows its problems with it.

#include "framework/base/alert.h"

#include <cstdint>
#include <string>

namespace Archi_frame
{

inline constexpr std::uint16_t alert_error_code = 0xFFFF;

class Archi_error : public Archi_notify
{
  public:
    explicit Archi_error(std::string title);
    ~Archi_error() override;

    std::int32_t show(const std::string& message) override;
    // Whatever the user pressed, the error is not taken as handled.
    virtual bool on_shown();
};

} // namespace Archi_frame
