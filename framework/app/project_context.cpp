/*
 * Makes the managers of one project when they are first asked for and keeps them until the context
 * goes. The data tree takes more steps: it is created from the loader's settings, filled from the
 * project if a matching copy is stored there, and otherwise described by the loader. Getting the
 * tree also sets the loaded flag, and queries are refused until that flag is set.
 */
#include "framework/app/project_context.h"

#include "framework/app/framework_start.h"
#include "framework/base/host_api_project.h"
#include "framework/base/story_list.h"
#include "framework/database/plan.h"
#include "framework/database/spec_cache.h"
#include "framework/database/specification.h"
#include "framework/files/data_load.h"
#include "framework/files/data_ref.h"
#include "framework/files/data_request.h"
#include "framework/files/data_tree.h"
#include "framework/libpart/lib_cache.h"
#include "framework/libpart/library.h"

namespace Archi_frame
{

namespace api = platform::api;

Archi_project_context::Archi_project_context(std::uint32_t context_id, Archi_data_load* loader)
    : id(context_id), data_loader(loader)
{
    start_framework();
}

Archi_project_context::~Archi_project_context()
{
    // The resets fix the order of destruction, with the plan first; left to the members it would
    // go last, as they are destroyed in reverse order of declaration.
    plan.reset();
    specification.reset();
    library.reset();
    lib_cache.reset();
    spec_cache.reset();
    stories.reset();
    data_tree.reset();
    loaded = false;
}

Archi_plan* Archi_project_context::get_plan(std::uint32_t value, bool flag)
{
    if (!plan)
        plan = std::make_unique<Archi_plan>(this, value, flag);
    return plan.get();
}

Archi_specification* Archi_project_context::get_specification()
{
    if (!specification)
        specification = std::make_unique<Archi_specification>(this);
    return specification.get();
}

Archi_library* Archi_project_context::get_library()
{
    if (!library)
        library = std::make_unique<Archi_library>(this);
    return library.get();
}

Archi_lib_cache* Archi_project_context::get_lib_cache()
{
    if (!lib_cache)
        lib_cache = std::make_unique<Archi_lib_cache>(this);
    return lib_cache.get();
}

Archi_spec_cache* Archi_project_context::get_spec_cache()
{
    if (!spec_cache)
        spec_cache = std::make_unique<Archi_spec_cache>(this);
    return spec_cache.get();
}

Archi_story_list* Archi_project_context::get_stories()
{
    if (!stories)
        stories = std::make_unique<Archi_story_list>();
    return stories.get();
}

void Archi_project_context::refresh()
{
    // When no plan exists yet this makes one with 0 and false, and a later get_plan() with other
    // arguments still answers that plan.
    get_plan(0, false)->leave_list();
}

Archi_data_ref Archi_project_context::get_data_tree()
{
    if (!data_tree && data_loader != nullptr)
    {
        data_tree = std::make_unique<Archi_data_tree>(data_loader->get_version(),
                                                      data_loader->get_store_in_project());
        if (data_loader->get_store_in_project() != 0)
        {
            api::project::Addon_data_record stored;
            // The checks run left to right: data stored under version 3 is not loaded for a loader
            // of version 4. The loader is told only after a load that succeeded.
            if (host_addon_data_get(&stored, "") == api::err_ok &&
                stored.version == data_loader->get_version() && data_tree->load())
                data_loader->loaded(*data_tree);
            // Released whether or not the stored data was used.
            BMKillHandle(&stored.data);
        }
    }
    const Archi_data_ref tree(data_tree.get());
    if (tree && tree->node_count() == 0 && data_loader != nullptr)
        data_loader->describe(tree);
    // Set even when there is no tree, so a later query answers 0 instead of -1.
    set_loaded(true);
    return tree;
}

std::int32_t Archi_project_context::query_data_tree(Archi_data_request* request)
{
    // The flag is tested before get_data_tree(), which sets it and would make the test pointless.
    if (request == nullptr || !loaded)
        return -1;
    const Archi_data_ref tree = get_data_tree();
    if (tree)
    {
        if (const Archi_data_node* node = tree->find(request->get_path()))
            request->add_node_field(node, tree.get());
    }
    return 0;
}

} // namespace Archi_frame
