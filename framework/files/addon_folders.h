#pragma once

// Where the add-on's files lie: the folder holding the add-on's own folder (the installed
// copies), the user's settings folder of the add-on (the user copies), and the add-on's name
// for the titles of its messages.

#include "framework/files/config_file.h"
#include "platform/io/location.h"

#include <string>

namespace Archi_frame
{

// The configuration file's fixed names, the one place these folders are named.
inline constexpr const char* addon_folder_name = Archi_config_file::folder_text;
inline constexpr const char* company_folder_name = Archi_config_file::company_text;
inline constexpr const char* host_folder_name = Archi_config_file::host_text;

// The location of the add-on file with its last two names removed ("...\Add-Ons"); false and
// the empty location when the host cannot say where the add-on lies.
bool addons_folder_location(IO::Location& location);
// The add-on file's own folder.
bool addon_file_folder_location(IO::Location& location);
// The user's folder of the add-on: special location 16, then "Graphisoft", "VellacorTools",
// "ArchiCAD 14". The chain is made when missing (whether that works shows when a file is
// written there). False and the empty location without the special location.
bool user_folder_location(IO::Location& location);
// Item 1 of string list 32000, read from the add-on's own resources.
std::string addon_display_name();

} // namespace Archi_frame
