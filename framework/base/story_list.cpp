/*
 * Keeps a snapshot of the host's stories and turns story edits into host commands. A list fills
 * itself from one 'GSTO' answer, copying the records out of the host's handle into story objects
 * that point back to the list. A command on a story goes through one sender, which passes a 'CSTO'
 * record to the host and, once that is accepted, has the owning list read everything again. The
 * reload destroys the list's old story objects, so references taken before a command are stale
 * after it.
 */
#include "framework/base/story_list.h"

#include "framework/base/host_api_project.h"
#include "framework/base/text_convert.h"
#include "platform/api/fourcc.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Archi_frame
{

namespace api = platform::api;

namespace
{

// Shared by every failed look-up; a command on it may not leave anything in it.
Archi_story& empty_story()
{
    // Static, so the reference outlives the call. The assignment below wipes whatever was written
    // through an earlier reference; two failed look-ups give the same object.
    static Archi_story story;
    story = Archi_story();
    return story;
}

} // namespace

Archi_story::Archi_story(std::int16_t story_index, double story_level, std::string story_name,
                         Archi_story_list* list)
    : valid(true), index(story_index), level(story_level), name(std::move(story_name)), owner(list)
{
}

Archi_story::Archi_story(const Archi_story& other, bool detach)
    : valid(other.valid), index(other.index), level(other.level), name(other.name),
      owner(detach ? nullptr : other.owner)
{
}

bool Archi_story::send(std::int32_t command, double value, const std::string& text,
                       bool takes_level)
{
    api::project::Story_command record;
    record.command = command;
    record.index = index;
    record.level = value;
    const std::size_t length = std::min(text.size(), sizeof record.name - 1);
    std::memcpy(record.name, text.data(), length);
    // The reload below replaces this story when the list holds it: keep only what is needed.
    Archi_story_list* const list = owner;
    if (host_environment_call(api::fourcc("CSTO"), &record) != api::err_ok)
        return false;
    // Has to come before the reload, which can destroy this object. It matters for a detached
    // story, whose level no reload refreshes.
    if (takes_level && valid)
        level = value;
    if (list != nullptr)
        list->load();
    return true;
}

bool Archi_story::go_to()
{
    return send(0, 0.0, std::string());
}

bool Archi_story::story_command_1()
{
    return valid && send(1, 0.0, std::string());
}

bool Archi_story::insert_above(const Archi_story& other)
{
    // The other story may be an entry of the same list: send copies its level and name into the
    // record before the reload discards it.
    return valid && send(2, other.level, other.name);
}

bool Archi_story::story_command_3(const Archi_story& other)
{
    return valid && send(3, other.level, other.name);
}

bool Archi_story::set_level(double new_level)
{
    return index >= 0 && send(4, new_level, std::string(), true);
}

Archi_story_list::Archi_story_list()
{
    load();
}

Archi_story_list::~Archi_story_list() = default;

// When the host refuses, current keeps its old value, but get_at checks it against the emptied
// list and so still gives the empty story.
bool Archi_story_list::load()
{
    stories.clear();
    api::project::Story_info info;
    if (host_environment_call(api::fourcc("GSTO"), &info) != api::err_ok)
    {
        BMKillHandle(&info.stories);
        return false;
    }
    // Both ends count: first -1 and last 3 make 5 stories. The 64-bit arithmetic keeps extreme
    // values from overflowing.
    const std::int64_t count = std::int64_t(info.last) - std::int64_t(info.first) + 1;
    const std::int64_t room = info.stories == nullptr
                                  ? 0
                                  : std::int64_t(BMGetHandleSize(info.stories)) /
                                        std::int64_t(sizeof(api::project::Story_record));
    // A count of zero passes, so a project without stories loads successfully as an empty list.
    // With 5 stories announced and room for 4, no record is read at all.
    const bool complete = count <= room;
    // A position from an earlier read would name another story now.
    current = -1;
    if (complete && count > 0)
    {
        BMModifyHandleState(info.stories, 1);
        for (std::int64_t i = 0; i < count; ++i)
        {
            api::project::Story_record record;
            // Copied out rather than accessed in place, so the record needs no particular
            // alignment inside the handle.
            std::memcpy(&record, *info.stories + i * sizeof record, sizeof record);
            // Turns the host's index into a position in the vector: with indexes -1, 0, 1 and
            // current index 1, the position kept is 2.
            if (record.index == info.current)
                current = std::int32_t(i);
            // The length is bounded by the field, so a name that fills it without a terminator is
            // not read past its end.
            stories.emplace_back(record.index, record.level,
                                 std::string(record.name, strnlen(record.name, sizeof record.name)),
                                 this);
        }
        BMModifyHandleState(info.stories, 3);
    }
    BMKillHandle(&info.stories);
    return complete;
}

const Archi_story& Archi_story_list::get_at(std::int32_t position) const
{
    if (position < 0 || position >= get_count())
        return empty_story();
    return stories[std::size_t(position)];
}

const Archi_story& Archi_story_list::find_by_index(std::int32_t index) const
{
    for (const Archi_story& story : stories)
    {
        if (story.get_index() == index)
            return story;
    }
    return empty_story();
}

Archi_story& Archi_story_list::get_at(std::int32_t position)
{
    // The const overload does the work. Casting const away is allowed because neither this list
    // nor the shared empty story is a const object.
    return const_cast<Archi_story&>(std::as_const(*this).get_at(position));
}

Archi_story& Archi_story_list::find_by_index(std::int32_t index)
{
    return const_cast<Archi_story&>(std::as_const(*this).find_by_index(index));
}

Archi_story& Archi_story_list::find_by_name(const std::string& name)
{
    return const_cast<Archi_story&>(std::as_const(*this).find_by_name(name));
}

const Archi_story& Archi_story_list::find_by_name(const std::string& name) const
{
    const std::string wanted = upper_copy(name);
    for (const Archi_story& story : stories)
    {
        if (upper_copy(story.get_name()) == wanted)
            return story;
    }
    return empty_story();
}

} // namespace Archi_frame
