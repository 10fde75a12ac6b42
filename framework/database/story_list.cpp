/*
 * Reads the project's stories from the host into a vector and answers lookups by position, by host
 * index and for the current story. The constructor calls load, which rebuilds the vector and the
 * current position together. A lookup that finds nothing returns one shared empty story, so
 * callers test is_null. References to real stories point into the vector and do not outlive the
 * next load.
 */
#include "framework/database/story_list.h"

#include "framework/base/host_api_project.h"
#include "platform/api/fourcc.h"

#include <cstring>
#include <utility>

namespace Archi_frame
{

namespace api = platform::api;

namespace
{

// One static object serves every miss, so the returned reference stays usable even after the list
// is gone.
const Archi_story& empty_story()
{
    static const Archi_story story;
    return story;
}

} // namespace

Archi_story::Archi_story(std::int16_t story_index, double story_level, std::string story_name,
                         Archi_story_list* list)
    : valid(true), index(story_index), level(story_level), name(std::move(story_name)), owner(list)
{
}

Archi_story_list::Archi_story_list()
{
    load();
}

Archi_story_list::~Archi_story_list() = default;

bool Archi_story_list::load()
{
    stories.clear();
    api::project::Story_info info;
    if (host_environment_call(api::fourcc("GSTO"), &info) != api::err_ok)
    {
        BMKillHandle(&info.stories);
        return false;
    }
    // Both ends count: first -1 and last 2 give 4 stories. The 64-bit sums cannot overflow, and
    // last below first gives zero or less, which reads as a complete but empty list.
    const std::int64_t count = std::int64_t(info.last) - std::int64_t(info.first) + 1;
    // Whole records only, since the division drops a partial one at the end; a null handle has
    // room for none.
    const std::int64_t room = info.stories == nullptr
                                  ? 0
                                  : std::int64_t(BMGetHandleSize(info.stories)) /
                                        std::int64_t(sizeof(api::project::Story_record));
    const bool complete = count <= room;
    // A position from an earlier read would name another story now.
    current = -1;
    if (complete && count > 0)
    {
        BMModifyHandleState(info.stories, 1);
        for (std::int64_t i = 0; i < count; ++i)
        {
            api::project::Story_record record;
            // Copying the bytes out means the handle's data need not be aligned for the record
            // type.
            std::memcpy(&record, *info.stories + i * sizeof record, sizeof record);
            if (record.index == info.current)
                current = std::int32_t(i);
            // The name may fill its field without a terminating zero, so strnlen stops at the
            // field's end.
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

const Archi_story& Archi_story_list::get_current() const
{
    return get_at(current);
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

} // namespace Archi_frame
