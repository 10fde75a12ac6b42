/*
 * Connects the lower layers to the application by handing them two functions that look up the
 * current project and registry at the time of need, then registers the element factories.
 */
#include "framework/app/framework_start.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/listener_registry.h"
#include "framework/base/project_services.h"
#include "framework/elements/element_factories.h"

namespace Archi_frame
{

namespace
{

// The application and its project context are made on first use.
Archi_project_services* current_project()
{
    return Archi_application::instance().get_context();
}

Archi_listener_registry* current_registry()
{
    return &Archi_application::instance();
}

} // namespace

void start_framework()
{
    // A local static runs its initialiser once, even with several threads calling; if it throws,
    // the next call tries again.
    static const bool started = []
    {
        Archi_project_services::set_source(&current_project);
        Archi_listener_registry::set_source(&current_registry);
        Archi_element_factories::register_all();
        return true;
    }();
    (void)started;
}

} // namespace Archi_frame
