#include "framework/files/error.h"

#include <utility>

namespace Archi_frame
{

Archi_error::Archi_error(std::string title) : Archi_notify(alert_error_code, std::move(title)) {}

Archi_error::~Archi_error() = default;

std::int32_t Archi_error::show(const std::string& message)
{
    return Archi_notify::show(message);
}

bool Archi_error::on_shown()
{
    return false;
}

} // namespace Archi_frame
