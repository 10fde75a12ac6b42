// The library's attach and detach: the module keeps its own handle and path and registers its
// resources with the host's resource manager while it is loaded.

#include "framework/base/host_api.h"
#include "resources/embedded.h"

#include <dlfcn.h>

namespace
{

// Any address inside this module names it to dladdr.
void module_anchor() {}

__attribute__((constructor)) void attach_module()
{
    Dl_info info{};
    const char* path = nullptr;
    void* handle = nullptr;
    if (dladdr(reinterpret_cast<void*>(&module_anchor), &info) != 0)
    {
        path = info.dli_fname;
        handle = info.dli_fbase;
    }
    Archi_frame::host_attach_module(handle, path, landovar_embedded_resources());
}

__attribute__((destructor)) void detach_module()
{
    Archi_frame::host_detach_module();
}

} // namespace
