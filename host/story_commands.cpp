/*
 * Carries out the story commands that arrive under the environment call's 'CSTO' code.
 * change_stories logs a command, reads the stories into a copy, edits the copy and writes it back
 * whole at the end, so a refused command leaves the store's stories as they were. The log, the
 * insertion refusal and the undo journal share one Story_host per host. Inside an open undoable
 * step the first change that succeeds saves the earlier stories, and undo_story_changes puts them
 * back by step number.
 */
#include "host/story_commands.h"

#include "host/element_store.h"
#include "host/host.h"
#include "host/project_store.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"

#include <algorithm>
#include <cmath>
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

// The stories as they were before the first change of an undoable step.
struct Story_state
{
    // The 1-based number of the step; 0 marks a change outside any step, which is not kept in the
    // journal.
    std::size_t step = 0;
    std::vector<Project_story> stories;
    std::int16_t current = 0;
};

struct Story_host
{
    std::vector<pr::Story_command> log;
    std::vector<Story_state> journal;
    // The refusal of insertions a test asked for (0: none), and how many pass before it.
    Host_result insert_refusal = 0;
    // Counts down only while a refusal is set; the insertion that finds 0 is refused.
    std::size_t inserts_allowed = 0;
};

Story_host& story_host(Host& host)
{
    return host.stores().get<Story_host>();
}

// The open step is the last one, so the size of the list is its number: 3 when the third step is
// open.
std::size_t open_step(const Host& host)
{
    return host.undo_step_open() ? host.undo_steps().size() : 0;
}

// The store's stories as the host's own read answers them.
bool read_stories(Project_store& store, std::vector<Project_story>& stories, std::int16_t& current)
{
    pr::Story_info info;
    if (store.get_stories(&info) != api::err_ok)
        return false;
    // The handle carries no count, so its size in bytes gives it.
    const std::size_t count = std::size_t(BMGetHandleSize(info.stories)) / sizeof(pr::Story_record);
    for (std::size_t i = 0; i < count; ++i)
    {
        pr::Story_record record;
        // Copied out instead of cast, so the alignment of the handle's bytes does not matter. The
        // bounded length below allows a name that fills its field without a terminator.
        std::memcpy(&record, *info.stories + i * sizeof record, sizeof record);
        stories.push_back({record.index, record.level,
                           std::string(record.name, strnlen(record.name, sizeof record.name))});
    }
    current = info.current;
    // The handle is this function's to free once its records are copied.
    BMKillHandle(&info.stories);
    return true;
}

Host_result change_stories(Host& host, const pr::Story_command* command)
{
    if (command == nullptr)
        return api::err_bad_argument;
    Story_host& self = story_host(host);
    self.log.push_back(*command);
    // Commands 1 and 3 are logged and answered with err_ok but change nothing, even when their
    // index names no story.
    if (command->command == 1 || command->command == 3)
        return api::err_ok;
    Project_store& store = project_store(host);
    std::vector<Project_story> stories;
    std::int16_t current = 0;
    if (!read_stories(store, stories, current))
        return api::err_not_found;
    // The command names a story by its index, which is not its position in the vector.
    auto story = std::find_if(stories.begin(), stories.end(),
                              [&](const Project_story& s) { return s.index == command->index; });
    if (story == stories.end())
        return api::err_not_found;
    // Only commands 2 and 4 use the level, so a NaN or infinity is refused for them alone.
    if ((command->command == 2 || command->command == 4) && !std::isfinite(command->level))
        return api::err_bad_argument;
    // Copied before the switch edits the stories and the current index in place.
    const Story_state before{open_step(host), stories, current};
    switch (command->command)
    {
    case 0:
        current = command->index;
        break;
    case 2:
    {
        // An insertion pushes the top index up by one, which would overflow here. This counts on
        // the last story having the highest index.
        if (stories.back().index == INT16_MAX)
            return api::err_bad_argument;
        // With 2 allowed, two insertions pass and the third finds 0. The decrement then wraps the
        // unsigned count, so it is set back to 0 to refuse the next ones too.
        if (self.insert_refusal != 0 && self.inserts_allowed-- == 0)
        {
            self.inserts_allowed = 0;
            return self.insert_refusal;
        }
        // The level is relative to the story below: 2.5 above a story at 3.0 gives 5.5. Command 4
        // sets an absolute level instead.
        Project_story added{std::int16_t(command->index + 1), story->level + command->level,
                            std::string(command->name, strnlen(command->name, 31))};
        // Renumbered before the insertion, which may invalidate the iterator and would put the new
        // story among the shifted ones. Inserting above 1 in 0, 1, 2 turns 2 into 3 and frees 2.
        for (auto later = story + 1; later != stories.end(); ++later)
            ++later->index;
        // Keeps the same story in view under its new number.
        if (current > command->index)
            ++current;
        stories.insert(story + 1, std::move(added));
        // The elements of the stories above move up with their stories.
        element_store(host).shift_stories(std::int16_t(command->index + 1), 1);
        break;
    }
    case 4:
        story->level = command->level;
        break;
    default:
        return api::err_bad_argument;
    }
    // The stories and the story in view go back with an undone step.
    if (before.step != 0)
    {
        // Only the step's first change is noted; a later note would hold stories the step had
        // already altered.
        const bool noted = std::any_of(self.journal.begin(), self.journal.end(),
                                       [&](const Story_state& s) { return s.step == before.step; });
        if (!noted)
            self.journal.push_back(before);
    }
    store.set_stories(std::move(stories), current);
    return api::err_ok;
}

} // namespace

std::vector<pr::Story_command>& story_commands(Host& host)
{
    return story_host(host).log;
}

// Each call replaces both values, including what is left of an earlier countdown.
void refuse_story_insertions(Host& host, Host_result code, std::size_t allowed)
{
    Story_host& self = story_host(host);
    self.insert_refusal = code;
    self.inserts_allowed = allowed;
}

// Restores the stories and the current index only; elements are not moved here. The note is
// erased, so a second undo of the same step does nothing.
void undo_story_changes(Host& host, std::size_t step)
{
    std::vector<Story_state>& journal = story_host(host).journal;
    const auto noted = std::find_if(journal.begin(), journal.end(),
                                    [&](const Story_state& s) { return s.step == step; });
    if (noted == journal.end())
        return;
    project_store(host).set_stories(noted->stories, noted->current);
    journal.erase(noted);
}

void install_story_slots(Host& host)
{
    host.stores().renew<Story_host>();
    // The handler keeps the host's address, so the host must not move or go away while the code is
    // registered.
    Host* self = &host;
    host.register_code(api::slot_host_environment_call, api::fourcc("CSTO"),
                       [self](void* p1, void*, void*) {
                           return change_stories(*self, static_cast<const pr::Story_command*>(p1));
                       });
}

} // namespace host
