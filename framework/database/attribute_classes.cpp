/*
 * Reads a zone category's code from the copied type record, stopping at the record's end even if
 * the field reaches further.
 */
#include "framework/database/attribute_classes.h"

#include <cstring>

namespace Archi_frame
{

namespace pr = platform::api::project;

std::string Archi_zone_cat::get_code() const
{
    const auto* text = reinterpret_cast<const char*>(type_record + pr::zone_code_at);
    const std::size_t room = std::min(pr::zone_code_room, record_size - pr::zone_code_at);
    return std::string(text, strnlen(text, room));
}

} // namespace Archi_frame
