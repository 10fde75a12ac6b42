#include "framework/files/migrate_settings.h"

#include "framework/base/string_util.h"
#include "framework/base/text_convert.h"
#include "framework/files/config_file.h"
#include "framework/files/file.h"
#include "framework/files/settings_file.h"
#include "platform/io/location.h"
#include "platform/io/name.h"

#include <cstdint>
#include <string>

namespace Archi_frame
{

namespace
{

const char* const old_file_name = "VelsoraTools.ini";
const char* const role_prefix = "ZoneCat-";

// A role becomes the name of an XML element: a name the document cannot hold would make the
// whole configuration file unreadable once written.
bool is_element_name(const std::string& name)
{
    if (name.empty())
        return false;
    const auto letter = [](unsigned char c)
    { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(static_cast<unsigned char>(name.front())))
        return false;
    for (const char c : name)
    {
        const auto u = static_cast<unsigned char>(c);
        if (!letter(u) && !(u >= '0' && u <= '9') && u != '-' && u != '.')
            return false;
    }
    return true;
}

} // namespace

void migrate_settings(const std::string& folder)
{
    if (folder.empty())
        return;
    IO::Location old_location(folder);
    if (old_location.AppendToLocal(IO::Name(old_file_name)) != 0)
        return;
    std::string old_path;
    if (old_location.ToPath(&old_path) != 0 || !Archi_file::exists(old_path))
        return;

    Archi_config_file config;
    // The copy the configuration file writes: once it is there the user's settings live in it.
    const std::string written = config.user_path();
    if (written.empty() || Archi_file::exists(written))
        return;

    // Read from the very place found above.
    const Archi_settings_file old_file(old_location);
    const std::int32_t count = old_file.count_entries();
    if (!config.read(true))
        return;
    for (std::int32_t index = 0; index < count; ++index)
    {
        std::string name;
        std::string value;
        if (!old_file.get_entry(index, name, value))
            continue;
        if (starts_with(name, role_prefix, true))
        {
            const std::string role = safe_substr(name, 8);
            if (is_element_name(role))
                config.set_zone_category(to_wstring(role), to_wstring(value));
        }
        else if (lower_copy(name) == "basehotspots")
        {
            // Not a number reads as 0; a count below 0 means nothing.
            const std::int32_t hotspots = long_from(value);
            if (hotspots >= 0)
                config.set_base_hotspots(hotspots);
        }
    }
    config.write(true);
}

} // namespace Archi_frame
