#include "framework/database/drawing.h"

#include "framework/base/host_api_project.h"
#include "platform/api/fourcc.h"

#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;

Archi_drawing::Archi_drawing(Archi_project_context* owner, std::uint32_t given_value,
                             bool empty_start)
    : Archi_database(owner), value(given_value), empty(empty_start)
{
}

Archi_drawing::~Archi_drawing() = default;

bool Archi_drawing::cache_selection()
{
    clear_selection_cache();
    api::project::Selection_record record;
    GSHandle references = nullptr;
    const Host_result result = host_call_172(&record, &references, 0);
    bool cached = false;
    if ((result == api::err_ok || result == api::ok_selection_read) && record.count != 0 &&
        references != nullptr)
    {
        // A handle shorter than the count says holds only the references it has room for.
        const std::uint64_t room =
            std::uint64_t(BMGetHandleSize(references)) / sizeof(api::project::Part_reference);
        const std::uint64_t count = record.count < room ? record.count : room;
        for (std::uint64_t i = 0; i < count; ++i)
        {
            api::project::Part_reference reference;
            std::memcpy(&reference, *references + i * sizeof reference, sizeof reference);
            if (!reference.guid.is_null())
                selection.insert(reference.guid);
        }
        selection_cached = true;
        cached = true;
    }
    BMKillHandle(&references);
    BMKillHandle(&record.extra);
    return cached;
}

void Archi_drawing::clear_selection_cache()
{
    if (!selection_cached)
        return;
    selection.clear();
    selection_cached = false;
}

bool Archi_drawing::is_in_selection_cache(const api::Host_guid& guid) const
{
    return selection_cached && selection.count(guid) != 0;
}

void Archi_drawing::rebuild_database()
{
    host_database_call(api::fourcc("RBDB"));
}

void Archi_drawing::rebuild()
{
    std::uint32_t whole_model = 1;
    host_automate_call(api::fourcc("RBLD"), &whole_model);
}

} // namespace Archi_frame
