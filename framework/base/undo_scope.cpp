#include "framework/base/undo_scope.h"

#include "framework/base/host_api.h"

namespace Archi_frame
{

Archi_undo_scope::Archi_undo_scope(const std::string& title)
    : opened(host_open_undo_step(title.c_str()) == 0)
{
}

Archi_undo_scope::~Archi_undo_scope()
{
    close();
}

void Archi_undo_scope::close()
{
    if (!opened)
    {
        return;
    }
    // Cleared before the call, so that the step counts as closed whatever the host answers
    // and a later close or the destructor cannot close it a second time.
    opened = false;
    host_close_undo_step();
}

} // namespace Archi_frame
