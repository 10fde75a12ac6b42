// The roles of the zones in the totals: existing or new, and site, building or impermeable by
// the zone-category codes the configuration file keeps.

#include "tools/mass/update_area_stamps.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/text_convert.h"
#include "framework/database/attribute_classes.h"
#include "framework/files/config_file.h"
#include "framework/libpart/parameter_types.h"

#include <memory>

namespace
{

struct Role_key
{
    update_area_stamps::zone_role role;
    const char* key;
    const char* fallback;
};

// In the order a category configured for two roles is given the first.
constexpr Role_key role_keys[] = {
    {update_area_stamps::zone_role::site, "Site", "site"},
    {update_area_stamps::zone_role::building, "Building", "building"},
    {update_area_stamps::zone_role::impermeable, "Impermeable", "impermeable"},
};

} // namespace

std::string update_area_stamps::configured_category(const Archi_frame::Archi_config_file& config,
                                                    const std::string& key,
                                                    const std::string& fallback)
{
    std::string code;
    if (!config.get_zone_category(Archi_frame::to_wstring(key), code))
        return fallback;
    return code;
}

bool update_area_stamps::has_category(const Archi_frame::Archi_zone& zone, const std::string& code)
{
    // Read afresh, as the records read it: a copy kept from an earlier run would still carry a
    // code the user has changed since.
    const auto category = zone_category(zone);
    return category != nullptr &&
           Archi_frame::to_lower(category->get_code()) == Archi_frame::to_lower(code);
}

bool update_area_stamps::is_existing(Archi_frame::Archi_zone& zone)
{
    // Switches are booleans too; any other type, or a cell that cannot be read, is new.
    const auto* existing =
        dynamic_cast<const Archi_frame::Archi_bool_parameter*>(zone.find_parameter("Existing"));
    bool value = false;
    return existing != nullptr && existing->get_cell(value, 0, 0) && value;
}

update_area_stamps::zone_role
update_area_stamps::role_of(const Archi_frame::Archi_config_file& config,
                            const Archi_frame::Archi_zone& zone)
{
    for (const Role_key& role : role_keys)
        if (has_category(zone, configured_category(config, role.key, role.fallback)))
            return role.role;
    return zone_role::none;
}
