// The initialisation and release of the add-on, and the three callbacks it installs.

#include "addon/addon.h"
#include "addon/tool_list.h"
#include "framework/app/application.h"
#include "framework/app/callback_guard.h"
#include "framework/base/host_api.h"
#include "framework/ui/exception_dlg.h"
#include "platform/api/result_codes.h"
#include "tools/tool_menu.h"

#include <new>
#include <string>

namespace addon
{

namespace api = platform::api;

namespace
{

// The general refusal, the answer the entry points also give before the host's table is
// present: the initialisation failed for a reason other than memory, and the host is to treat
// the add-on as not started.
constexpr Host_result err_initialisation_failed = 0x81060001;

// The tools' data loader lives as long as the library, as the tools do.
tool_list addon_tools;

} // namespace

Host_result initialise()
{
    // Nothing may leave towards the host: a failure becomes the initialisation's answer, and
    // the host does not go on to install an add-on whose tools are not all there.
    try
    {
        const std::string version = "14.0.104.0";
        const std::string file_name = "Vellacor Landovar.apx";
        const std::string product_name = "Vellacor Landovar";
        const std::string internal_name = "Landovar";

        Archi_frame::Archi_application& application = Archi_frame::Archi_application::instance();
        application.init(internal_name, product_name, file_name, version);
        Archi_frame::host_set_active(1);
        // Every failure that ends in a callback is shown in the internal-error dialog.
        Archi_frame::install_internal_error_reporter();

        const Host_result made = addon_tools.create(application);
        if (made != api::err_ok)
            return made;

        Archi_frame::host_install_menu_handler(tool_menu_id, &menu_command_callback);
        Archi_frame::host_install_notify_handler(&notification_callback);
        return Archi_frame::host_install_file_type_handler(xyz_file_type_reference,
                                                           &import_callback);
    }
    catch (const std::bad_alloc&)
    {
        return api::err_memory;
    }
    catch (...)
    {
        return err_initialisation_failed;
    }
}

Host_result release()
{
    try
    {
        Archi_frame::Archi_application::instance().free();
    }
    catch (...)
    {
        // The release answers 0 whatever happens; nothing is left to undo.
    }
    return 0;
}

Host_result menu_command_callback(const api::Menu_record* record)
{
    return Archi_frame::run_host_callback(
        [record] { return Archi_frame::Archi_application::instance().post_menu_command(record); });
}

Host_result notification_callback(const api::Notification_record* record)
{
    return Archi_frame::run_host_callback(
        [record] { return Archi_frame::Archi_application::instance().post_notification(record); });
}

Host_result import_callback(const api::Import_record* record)
{
    return Archi_frame::run_host_callback(
        [record] { return Archi_frame::Archi_application::instance().post_import(record); });
}

} // namespace addon
