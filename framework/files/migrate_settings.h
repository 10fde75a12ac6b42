#pragma once

// Moves the settings of the old key=value file "VelsoraTools.ini" beside the add-on's folder
// into the shared configuration file "VelsoraTools.xml": the zone-category roles
// ("ZoneCat-<role>=<code>", the prefix in any case) and the base-hotspot number
// ("basehotspots=<n>", in any case). It runs while the old file is there and the user's copy of
// the configuration file, the one it writes, is not: so it runs once, and never copies the old
// values over settings saved since. The old file is neither changed nor deleted; nothing is
// reported but the configuration file's own read and write errors.
//
// The folder is the one holding the add-on's folder (Archi_application::get_addons_folder());
// an empty folder migrates nothing.

#include <string>

namespace Archi_frame
{

void migrate_settings(const std::string& folder);

} // namespace Archi_frame
