// The debug output channel: kept in memory, and echoed to standard error when the environment
// asks for it (LANDOVAR_DEBUG_OUTPUT set), as a debugger would show it.

#include "platform/win/debug_output.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace
{

struct Channel
{
    std::mutex lock;
    std::vector<std::string> texts;
};

Channel& channel()
{
    static Channel* c = new Channel;
    return *c;
}

} // namespace

void OutputDebugStringA(const char* text)
{
    const std::string s = text != nullptr ? text : "";
    if (std::getenv("LANDOVAR_DEBUG_OUTPUT") != nullptr)
        std::fputs(s.c_str(), stderr);
    Channel& c = channel();
    std::lock_guard guard(c.lock);
    c.texts.push_back(s);
}

const std::vector<std::string>& win_debug_output()
{
    return channel().texts;
}

void win_clear_debug_output()
{
    Channel& c = channel();
    std::lock_guard guard(c.lock);
    c.texts.clear();
}
