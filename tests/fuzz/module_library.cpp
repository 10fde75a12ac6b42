// The module's own library folder, a resource block `library 128` of library-file lines, loaded
// into a project that holds a part already. Input: the module's resource text. A module that
// does not parse, or has no folder, loads nothing and succeeds; a folder that is refused gives
// its message and leaves the project's library as it was; one that loads adds its parts after
// the loaded one, which keeps its index. No handle outlives the input.

#include "fuzz/support/fuzz_support.h"
#include "host/library_parts.h"
#include "host/module_library.h"
#include "host/project_store.h"
#include "platform/gsroot/resources.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment;
    environment.fresh_host();
    fuzz::No_leak no_leak;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    host::Host& host = environment.host();
    host::Project_part loaded;
    loaded.name = u"Loaded";
    loaded.own_id = "{6C1D7E52-2B9A-4F0E-9D43-0B5A1E7C3F21}-{A4E0B8D6-57C1-4A2F-8E6B-3D9F0C1B2A75}";
    host::add_library_part(host, loaded);

    const GSResModule module = RSAddModule(text);
    std::string error;
    std::size_t added = 99;
    const bool read = host::load_module_library(host, module, error, &added);
    if (module != rs_no_module)
        RSRemoveModule(module);
    else
        FUZZ_CHECK(read && added == 0);

    const host::Project_store& store = host::project_store(host);
    std::int32_t count = 0;
    store.libpart_count(&count);
    FUZZ_CHECK(store.part_at(1) != nullptr && store.part_at(1)->name == u"Loaded");
    if (!read)
    {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(count == 1);
        return 0;
    }
    FUZZ_CHECK(std::size_t(count) == 1 + added);
    for (std::int32_t i = 2; i <= count; ++i)
        FUZZ_CHECK(!store.part_at(i)->name.empty());
    return 0;
}
