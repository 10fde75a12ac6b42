#include "addon/tool_list.h"

#include "platform/api/result_codes.h"
#include "tools/boundary/boundary_dlg.h"
#include "tools/boundary/create_boundary.h"
#include "tools/boundary/create_mesh.h"
#include "tools/boundary/daylight_indicator.h"
#include "tools/boundary/mesh_import_dlg.h"
#include "tools/boundary/north_updater.h"
#include "tools/mass/convert_model.h"
#include "tools/mass/floor_space_ratio.h"
#include "tools/mass/preference_dlg.h"
#include "tools/mass/update_area_stamps.h"

#include <new>

namespace
{

// Made, then registered; the application owns it only once it is in the list.
template <class Tool> void add_tool(Archi_frame::Archi_application& application)
{
    auto tool = std::make_unique<Tool>();
    application.add_listener(tool.get(), false);
    tool.release();
}

} // namespace

tool_list::tool_list() = default;

tool_list::~tool_list() = default;

platform::api::Host_result tool_list::create(Archi_frame::Archi_application& application)
{
    try
    {
        add_tool<boundary_dlg>(application);
        add_tool<daylight_indicator>(application);
        add_tool<create_boundary>(application);
        add_tool<create_mesh>(application);
        add_tool<floor_space_ratio>(application);
        add_tool<convert_model>(application);
        add_tool<preference_dlg>(application);
        add_tool<north_updater>(application);
        // Kept here before the application learns of it; a loader made before goes only
        // once the application holds the new one.
        std::unique_ptr<project_data> loader = std::make_unique<project_data>();
        data_loader.swap(loader);
        application.set_data_loader(data_loader.get());
        add_tool<mesh_import_dlg>(application);
        add_tool<update_area_stamps>(application);
    }
    catch (const std::bad_alloc&)
    {
        return platform::api::err_memory;
    }
    return platform::api::err_ok;
}
