// The host's stores: the index of each store type, and the making and going of the stores.

#include "host/host_stores.h"

#include <atomic>

namespace host
{

// The counter is one for the whole process, so a store type keeps the same index in each host, and
// the atomic gives threads that meet new types together different numbers.
std::size_t Host_stores::next_index()
{
    static std::atomic<std::size_t> next{0};
    return next++;
}

void Host_stores::keep(std::size_t index, std::unique_ptr<Kept_store> store)
{
    // A host whose first store has index 5 gets null slots 0 to 4.
    if (by_type.size() <= index)
        by_type.resize(index + 1, nullptr);
    by_type[index] = store.get();
    made.emplace_back(index, std::move(store));
}

void Host_stores::drop(std::size_t index)
{
    if (index >= by_type.size() || by_type[index] == nullptr)
        return;
    by_type[index] = nullptr;
    for (auto it = made.begin(); it != made.end(); ++it)
        if (it->first == index)
        {
            // The store leaves both lists before its destructor runs, so a destructor that calls
            // back finds them consistent.
            std::unique_ptr<Kept_store> going = std::move(it->second);
            made.erase(it);
            going.reset();
            return;
        }
}

void Host_stores::clear()
{
    while (!made.empty())
    {
        std::unique_ptr<Kept_store> going = std::move(made.back().second);
        by_type[made.back().first] = nullptr;
        made.pop_back();
        going.reset();
    }
}

} // namespace host
