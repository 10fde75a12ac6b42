// The stand-in resource manager: modules made from resource text, one active module, string
// lists read from the module's `strings` blocks and the raw lines of every block for the
// readers of other kinds (dialogs, icons).

#include "platform/gsroot/resources.h"

#include "platform/gsroot/resource_text.h"

#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace
{

// Keeps parsed resource texts under numeric handles and answers reads by copying out of them. A
// text is parsed once when its module is added; later reads find the module, directly or through
// the active one, and then the list or block inside it. One lock guards the table, the active
// handle and the handle counter. Results are copied while it is held, so no pointer into a module
// reaches a caller.
struct Module
{
    gsroot::Resource_text text;
};

struct Manager
{
    std::mutex lock;
    std::map<GSResModule, Module> modules;
    GSResModule active = rs_no_module;
    GSResModule next = 1;
};

Manager& manager()
{
    static Manager* m = new Manager; // outlives the static destructors of the modules
    return *m;
}

// Only rs_active_module is redirected. With no active module the lookup is for 0, which finds
// nothing because handles start at 1. The lock must stay held while the result is used.
const Module* find_module(const Manager& m, GSResModule module)
{
    if (module == rs_active_module)
        module = m.active;
    auto it = m.modules.find(module);
    return it == m.modules.end() ? nullptr : &it->second;
}

} // namespace

GSResModule RSAddModule(std::string_view resource_text)
{
    Module module;
    // Parsing needs no shared state, so it runs before the lock is taken, and a refused text uses
    // up no handle. The parser's message is dropped.
    if (!gsroot::parse_resource_text(resource_text, module.text, nullptr))
        return rs_no_module;
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    // Numbers are not reused after a removal, so an old handle does not come to name a newer
    // module.
    const GSResModule handle = m.next++;
    m.modules.emplace(handle, std::move(module));
    return handle;
}

void RSRemoveModule(GSResModule module)
{
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    // Removing the active module leaves none active; no other module takes its place.
    if (m.modules.erase(module) != 0 && m.active == module)
        m.active = rs_no_module;
}

// The handle is not looked up: with an unregistered one active, reads find nothing. Passing
// rs_active_module changes nothing and just answers the current handle.
GSResModule RSSetActiveModule(GSResModule module)
{
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    const GSResModule previous = m.active;
    if (module != rs_active_module)
        m.active = module;
    return previous;
}

GSResModule RSGetActiveModule()
{
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    return m.active;
}

std::size_t RSGetModuleCount()
{
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    return m.modules.size();
}

bool RSGetIndString(char* buffer, std::int32_t list_id, std::int32_t index, GSResModule module,
                    std::int32_t fixed)
{
    if (buffer == nullptr)
        return false;
    // Emptied before the checks below, so each later failure leaves an empty string.
    buffer[0] = 0;
    if (index < 1)
        return false;
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    const Module* found = find_module(m, module);
    if (found == nullptr)
        return false;
    const gsroot::String_list* list = found->text.find_strings(list_id, fixed != 0);
    if (list == nullptr || static_cast<std::size_t>(index) > list->items.size())
        return false;
    const std::string& text = list->items[static_cast<std::size_t>(index) - 1];
    // A text of 300 bytes is cut to 255, leaving the last of the 256 bytes for the 0.
    const std::size_t n = text.size() < rs_string_size - 1 ? text.size() : rs_string_size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return true;
}

// `lines` and `header` are written only when the block is found; otherwise they keep their old
// contents.
bool RSGetResourceBlock(GSResModule module, std::string_view kind, std::int32_t id,
                        std::vector<std::string>& lines, std::string* header)
{
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    const Module* found = find_module(m, module);
    const gsroot::Resource_block* block =
        found == nullptr ? nullptr : found->text.find_block(kind, id);
    if (block == nullptr)
        return false;
    lines = block->lines;
    if (header != nullptr)
        *header = block->header;
    return true;
}
