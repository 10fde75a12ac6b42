#pragma once

// The add-on's side of the host boundary: what the four entry points run once the host's
// function table is present, and the three callbacks the initialisation installs.

#include "platform/api/records.h"

namespace addon
{

using platform::api::Host_result;

// Name and description into the host's record; 2, or 0 (nothing written) for a record whose
// first word is not 0.
Host_result describe(platform::api::Description_record* record);
// Menu, library-part subtype and import file type; answers the last registration's result.
Host_result register_addon();
// The application object, the tools and the callbacks. Never throws: a failure on the way is
// answered with an error code (err_memory when memory ran out).
Host_result initialise();
// Closes down the framework's use of the host's libraries; 0.
Host_result release();

// The installed callbacks.
Host_result menu_command_callback(const platform::api::Menu_record* record);
Host_result notification_callback(const platform::api::Notification_record* record);
Host_result import_callback(const platform::api::Import_record* record);

} // namespace addon
