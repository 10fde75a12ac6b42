// Reading texts from the add-on's own string lists.

#include "framework/base/string_resource.h"

#include "framework/base/host_api.h"
#include "framework/base/text_convert.h"

namespace Archi_frame
{

namespace
{

// Each read of a kind overwrites the buffer of that kind.
constexpr std::size_t text_buffer_size = 10240;
// Results leave as std::string copies, so a later read of the same kind does not alter an earlier
// result.
char localised_buffer[text_buffer_size];
char fixed_buffer[text_buffer_size];

std::string missing_text(std::int16_t list_id, std::int16_t index, bool localised)
{
    return std::string(localised ? "Failed to load localised string resource (id = "
                                 : "Failed to load fixed string resource (id = ") +
           string_from_int(list_id) + ", index = " + string_from_int(index) + ")";
}

} // namespace

std::string read_string_resource(std::int16_t list_id, std::int16_t index, bool localised,
                                 const Archi_format_arg* args, std::size_t count)
{
    // Has to stand before the host calls; as a scope object it lasts until the function returns,
    // on the failing path too.
    Resource_module_scope module;
    char* buffer = localised ? localised_buffer : fixed_buffer;
    // Emptied first, so no text of the previous read remains if the host writes nothing.
    buffer[0] = '\0';
    const bool found = localised ? host_localised_string(buffer, list_id, index)
                                 : host_fixed_string(buffer, list_id, index);
    if (!found)
    {
        return missing_text(list_id, index, localised);
    }
    // Ends the text inside the buffer even when the host filled it completely; the conversion to a
    // string below relies on a terminator.
    buffer[text_buffer_size - 1] = '\0';
    return format_resource_text(buffer, args, count);
}

std::string resource_string(std::int16_t list_id, std::int16_t index, bool localised)
{
    return read_string_resource(list_id, index, localised, nullptr, 0);
}

} // namespace Archi_frame
