// The per-thread fault translator and the record of its installs.

#include "platform/win/fault.h"

#include <mutex>

namespace
{

// Keeps one translator per thread and one list, shared by all threads under a mutex, of every
// install including null ones. Installing swaps the thread's slot and appends to the list;
// simulating a fault calls whatever the slot holds.
thread_local _se_translator_function current_translator = nullptr;

struct Installs
{
    std::mutex lock;
    std::vector<_se_translator_function> list;
};

Installs& installs()
{
    static Installs* i = new Installs;
    return *i;
}

} // namespace

_se_translator_function _set_se_translator(_se_translator_function translator)
{
    const _se_translator_function previous = current_translator;
    current_translator = translator;
    Installs& i = installs();
    std::lock_guard guard(i.lock);
    i.list.push_back(translator);
    return previous;
}

_se_translator_function win_current_se_translator()
{
    return current_translator;
}

std::vector<_se_translator_function> win_se_translator_installs()
{
    Installs& i = installs();
    std::lock_guard guard(i.lock);
    return i.list;
}

void win_clear_se_translator_installs()
{
    Installs& i = installs();
    std::lock_guard guard(i.lock);
    i.list.clear();
}

bool win_raise_fault(std::uint32_t code)
{
    if (current_translator == nullptr)
        return false;
    // A translator that throws sends its exception straight to the caller, so true is answered
    // only when it returns.
    current_translator(code, nullptr);
    return true;
}
