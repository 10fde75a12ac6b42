#include "host/story_commands.h"

#include "host/host.h"
#include "host/project_store.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace host
{

namespace api = platform::api;
namespace pr = platform::api::project;

namespace
{

std::map<const Host*, std::vector<pr::Story_command>>& command_logs()
{
    static std::map<const Host*, std::vector<pr::Story_command>> logs;
    return logs;
}

// The store's stories as the host's own read answers them.
bool read_stories(Project_store& store, std::vector<Project_story>& stories, std::int16_t& current)
{
    pr::Story_info info;
    if (store.get_stories(&info) != api::err_ok)
        return false;
    const std::size_t count = std::size_t(BMGetHandleSize(info.stories)) / sizeof(pr::Story_record);
    for (std::size_t i = 0; i < count; ++i)
    {
        pr::Story_record record;
        std::memcpy(&record, *info.stories + i * sizeof record, sizeof record);
        stories.push_back({record.index, record.level,
                           std::string(record.name, strnlen(record.name, sizeof record.name))});
    }
    current = info.current;
    BMKillHandle(&info.stories);
    return true;
}

Host_result change_stories(Host& host, const pr::Story_command* command)
{
    if (command == nullptr)
        return api::err_bad_argument;
    story_commands(host).push_back(*command);
    if (command->command == 1 || command->command == 3)
        return api::err_ok;
    Project_store& store = project_store(host);
    std::vector<Project_story> stories;
    std::int16_t current = 0;
    if (!read_stories(store, stories, current))
        return api::err_not_found;
    auto story = std::find_if(stories.begin(), stories.end(),
                              [&](const Project_story& s) { return s.index == command->index; });
    if (story == stories.end())
        return api::err_not_found;
    switch (command->command)
    {
    case 0:
        current = command->index;
        break;
    case 2:
    {
        if (stories.back().index == INT16_MAX)
            return api::err_bad_argument;
        Project_story added{std::int16_t(command->index + 1), story->level + command->level,
                            std::string(command->name, strnlen(command->name, 31))};
        for (auto later = story + 1; later != stories.end(); ++later)
            ++later->index;
        if (current > command->index)
            ++current;
        stories.insert(story + 1, std::move(added));
        break;
    }
    case 4:
        story->level = command->level;
        break;
    default:
        return api::err_bad_argument;
    }
    store.set_stories(std::move(stories), current);
    return api::err_ok;
}

} // namespace

std::vector<pr::Story_command>& story_commands(Host& host)
{
    return command_logs()[&host];
}

void install_story_slots(Host& host)
{
    command_logs()[&host].clear();
    Host* self = &host;
    host.register_code(api::slot_host_environment_call, api::fourcc("CSTO"),
                       [self](void* p1, void*, void*) {
                           return change_stories(*self, static_cast<const pr::Story_command*>(p1));
                       });
}

} // namespace host
