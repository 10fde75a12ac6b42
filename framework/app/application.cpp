/*
 * Keeps the application object's listener list, its one modal slot and the helper objects it makes
 * on demand. Registering a modal listener fills the slot and switches the listed ones off;
 * removing it empties the slot and switches them on again. Removal from the list also corrects the
 * dispatch walks in progress, which share that list through their stored indexes.
 */
#include "framework/app/application.h"

#include "framework/app/framework_start.h"
#include "framework/app/project_context.h"
#include "framework/base/exception.h"
#include "framework/base/progress.h"
#include "framework/base/task.h"
#include "framework/files/language_file.h"
#include "platform/geometry/polygon2d.h"
#include "platform/gsroot/memory.h"

#include <algorithm>
#include <utility>

namespace Archi_frame
{

Archi_application& Archi_application::instance()
{
    // Runs on every call and ahead of the static object, so the constructor already finds the
    // framework started.
    start_framework();
    static Archi_application application;
    // A fault translated inside a callback names the tool this object is running.
    static const bool title_source_installed =
        (set_tool_title_source([] { return application.get_tool_title(); }), true);
    (void)title_source_installed;
    return application;
}

Archi_application::Archi_application() = default;

Archi_application::~Archi_application()
{
    // The list is taken out first: a listener's destructor may remove itself from the
    // application, which then finds nothing to change instead of editing the list being walked.
    std::vector<Archi_task*> owned;
    owned.swap(listeners);
    std::vector<Archi_task*> deleted;
    deleted.reserve(owned.size());
    for (Archi_task* listener : owned)
    {
        // A listener registered more than once is still one object.
        if (std::find(deleted.begin(), deleted.end(), listener) != deleted.end())
        {
            continue;
        }
        deleted.push_back(listener);
        delete listener;
    }
    // Released after the listeners, so a listener's destructor can still ask for these objects,
    // and one first made at that moment is freed here too.
    project_context.reset();
    progress.reset();
    language_file.reset();
}

void Archi_application::init(const std::string& internal_name, const std::string& product_name,
                             const std::string& file_name, const std::string& version)
{
    BMInit(nullptr, 64);
    this->internal_name = internal_name;
    this->product_name = product_name;
    this->file_name = file_name;
    this->version = version;
}

void Archi_application::init_minimal()
{
    BMInit(nullptr, 64);
    Geometry::Init();
}

void Archi_application::free()
{
    // Takes things down in the reverse order of init_minimal: polygon library first, memory
    // manager last.
    Geometry::Free();
    BMExit();
}

void Archi_application::add_listener(Archi_task* listener, bool modal)
{
    // Null never enters the list, which lets the loops over it call through each entry unchecked.
    if (listener == nullptr)
    {
        return;
    }
    // The active listener is kept out of the list. With A active, a second modal B is appended to
    // the list and does not move into the slot when A leaves.
    if (modal && active_listener == nullptr)
    {
        suspend_listeners();
        active_listener = listener;
        return;
    }
    listeners.push_back(listener);
}

void Archi_application::remove_listener(Archi_task* listener)
{
    if (active_listener != nullptr && active_listener == listener)
    {
        // Cleared before resuming, so an event posted from set_flag_on goes to the listed tools
        // again.
        active_listener = nullptr;
        resume_listeners();
        return;
    }
    // Takes out the first matching entry only; a listener added twice needs two removals.
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found == listeners.end())
    {
        return;
    }
    const std::size_t place = static_cast<std::size_t>(found - listeners.begin());
    listeners.erase(found);
    for (Walk* walk : walks)
    {
        // With next at 3, erasing place 1 moves the pending listener from 3 to 2, so next becomes
        // 2. Erasing place 3 or later needs no change.
        if (place < walk->next)
        {
            --walk->next;
        }
    }
}

void Archi_application::suspend_listeners()
{
    // By index: a listener may change the registry from inside its flag operation.
    for (std::size_t i = 0; i < listeners.size(); ++i)
    {
        listeners[i]->set_flag_off();
    }
}

void Archi_application::resume_listeners()
{
    // A listener added while the modal one was active is switched on here without having been
    // switched off by suspend_listeners.
    for (std::size_t i = 0; i < listeners.size(); ++i)
    {
        listeners[i]->set_flag_on();
    }
}

void Archi_application::set_data_loader(Archi_data_load* loader)
{
    // Remembered here as well, so a context made later, or again after drop_context, starts with
    // this loader.
    data_loader = loader;
    if (project_context)
        project_context->set_data_loader(loader);
}

Archi_project_context* Archi_application::get_context(std::uint32_t id)
{
    if (!project_context)
        project_context = std::make_unique<Archi_project_context>(id, data_loader);
    return project_context.get();
}

void Archi_application::drop_context()
{
    // Pointers handed out earlier by get_context are dangling after this.
    project_context.reset();
}

Archi_progress* Archi_application::get_progress()
{
    if (!progress)
        progress = std::make_unique<Archi_progress>();
    return progress.get();
}

Archi_language_file* Archi_application::get_language_file()
{
    if (!language_file)
        language_file = std::make_unique<Archi_language_file>();
    return language_file.get();
}

void Archi_application::set_tool_title(const std::string& title)
{
    tool_title = title;
}

std::string Archi_application::get_tool_title() const
{
    // Returned as a copy, so a caller's text survives the title change for the next listener.
    return tool_title;
}

} // namespace Archi_frame
