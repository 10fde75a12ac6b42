// The simulated project's attributes, library parts, stories, selection and add-on data.

#include "host/project_store.h"

#include "platform/io/location.h"

#include <cstring>
#include <memory>
#include <utility>

namespace host
{

namespace api = platform::api;
namespace pr = platform::api::project;

namespace
{

// The text into a 0-terminated field of `room` units, cut to room - 1.
template <class Char, std::size_t N>
void put_text(Char (&field)[N], std::basic_string_view<Char> text)
{
    // Counts units, not bytes, so one template serves char and char16_t. A field of 4 given "abcd"
    // holds "abc" and a terminator.
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memset(field, 0, sizeof field);
    if (n > 0)
        std::memcpy(field, text.data(), n * sizeof(Char));
}

// The bound N stops the scan in a field that was filled to the end without a terminator.
template <class Char, std::size_t N> std::basic_string<Char> get_text(const Char (&field)[N])
{
    std::size_t n = 0;
    while (n < N && field[n] != 0)
        ++n;
    return std::basic_string<Char>(field, n);
}

// Building a std::string from null is undefined, so null becomes the empty key. A null name and an
// empty one therefore reach the same add-on data.
std::string name_key(const char* name)
{
    return name == nullptr ? std::string() : std::string(name);
}

} // namespace

Project_store& project_store(Host& host)
{
    return host.stores().get<Project_store>();
}

void reset_project_store(Host& host)
{
    host.stores().renew<Project_store>();
}

// ---- Library parts.

GSHandle bytes_handle(const std::string& bytes)
{
    // The new handle belongs to the caller, and null means that the allocation failed. Empty bytes
    // still ask for a handle, of size 0.
    GSHandle handle = BMAllocateHandle(GSSize(bytes.size()), 2, 0);
    if (handle != nullptr && !bytes.empty())
        std::memcpy(*handle, bytes.data(), bytes.size());
    return handle;
}

std::int32_t Project_store::add_part(Project_part part)
{
    part_list.push_back(std::move(part));
    // Part indexes count from 1, so the size after the append is the new part's index.
    return std::int32_t(part_list.size());
}

const Project_part* Project_store::part_at(std::int32_t index) const
{
    // Rejects 0 and negative indexes before the cast to an unsigned size, where a negative one
    // would become huge.
    if (index < 1 || std::size_t(index) > part_list.size())
        return nullptr;
    return &part_list[std::size_t(index) - 1];
}

Project_part* Project_store::part_at(std::int32_t index)
{
    // as_const picks the const overload; without it this function would call itself without end.
    return const_cast<Project_part*>(std::as_const(*this).part_at(index));
}

std::int32_t Project_store::part_with_id(const std::string& id) const
{
    for (std::size_t i = 0; i < part_list.size(); ++i)
        if (part_list[i].own_id == id)
            return std::int32_t(i + 1);
    return 0;
}

// Rebuilds the whole record from the part, so nothing of an earlier search stays in it. The record
// must not be null.
void Project_store::fill_part(std::int32_t index, const Project_part& part,
                              pr::Libpart_record* record) const
{
    // The Location object is the caller's. Its address is saved across the reset, and the object
    // is filled only if the caller supplied one.
    IO::Location* location = record->location;
    *record = pr::Libpart_record();
    record->type = part.type;
    record->index = index;
    put_text(record->name, std::u16string_view(part.name));
    put_text(record->file_name, std::u16string_view(part.file_name));
    put_text(record->own_id, std::string_view(part.own_id));
    put_text(record->parent_id, std::string_view(part.parent_id));
    record->location = location;
    if (location != nullptr)
        *location = IO::Location(part.location);
}

Host_result Project_store::libpart_count(std::int32_t* count) const
{
    if (count == nullptr)
        return api::err_bad_argument;
    *count = std::int32_t(part_list.size());
    return api::err_ok;
}

Host_result Project_store::libpart_search(pr::Libpart_record* record) const
{
    if (record == nullptr)
        return api::err_bad_argument;
    // The record is both the question and the answer, so the search keys are copied out before
    // fill_part overwrites them.
    const std::string own_id = get_text(record->own_id);
    const std::u16string file_name = get_text(record->file_name);
    const std::u16string name = get_text(record->name);
    const std::uint32_t type = record->type;
    for (std::size_t i = 0; i < part_list.size(); ++i)
    {
        const Project_part& part = part_list[i];
        bool match = false;
        // One key decides, the first that isn't empty: own id, then file name, then name. An own
        // id without a match is not retried by file name. With all three empty nothing matches.
        if (!own_id.empty())
            match = part.own_id == own_id;
        else if (!file_name.empty())
            match = part.file_name == file_name;
        else
            match = !name.empty() && part.name == name;
        // Type 0 in the record accepts any type. A part with the right key but another type is
        // passed over and the search goes on.
        if (match && (type == 0 || part.type == type))
        {
            fill_part(std::int32_t(i + 1), part, record);
            return api::err_ok;
        }
    }
    // A search without a match is not an error: the caller tells by index 0, not by the result
    // code.
    record->index = 0;
    return api::err_ok;
}

Host_result Project_store::libpart_get(pr::Libpart_record* record) const
{
    if (record == nullptr)
        return api::err_bad_argument;
    const Project_part* part = part_at(record->index);
    if (part == nullptr)
        return api::err_not_found;
    fill_part(record->index, *part, record);
    return api::err_ok;
}

Host_result Project_store::read_section(std::uint32_t index, const pr::Section_record* section,
                                        GSHandle* data, GSHandle* text) const
{
    if (section == nullptr || data == nullptr)
        return api::err_bad_argument;
    const Project_part* part = part_at(std::int32_t(index));
    if (part == nullptr)
        return api::err_not_found;
    // A section is found by type and sub id together, and both must match exactly.
    auto it = part->sections.find({section->type, section->sub_id});
    if (it == part->sections.end())
        return api::err_not_found;
    *data = bytes_handle(it->second.data);
    if (*data == nullptr)
        return api::err_memory;
    // The text handle is optional for the caller. A section without text sets it to null, which
    // differs from a section whose text is empty.
    if (text != nullptr)
        *text = it->second.text ? bytes_handle(*it->second.text) : nullptr;
    return api::err_ok;
}

// ---- Stories.

void Project_store::set_stories(std::vector<Project_story> stories, std::int16_t current)
{
    story_list = std::move(stories);
    current_story = current;
}

Host_result Project_store::get_stories(pr::Story_info* info) const
{
    if (info == nullptr)
        return api::err_bad_argument;
    if (story_list.empty())
        return api::err_not_found;
    // One block holds all the records in a row. It is handed to the caller through info and not
    // freed here.
    GSHandle handle = BMAllocateHandle(GSSize(story_list.size() * sizeof(pr::Story_record)), 2, 0);
    if (handle == nullptr)
        return api::err_memory;
    for (std::size_t i = 0; i < story_list.size(); ++i)
    {
        // Filled as a local and then copied to its place in the block, with story i at i times the
        // record size.
        pr::Story_record record;
        record.index = story_list[i].index;
        record.level = story_list[i].level;
        put_text(record.name, std::string_view(story_list[i].name));
        std::memcpy(*handle + i * sizeof record, &record, sizeof record);
    }
    // First and last come from the ends of the list and are not searched for, so set_stories must
    // be given the stories in index order. info is written only now, so a failure above leaves it
    // unchanged.
    info->first = story_list.front().index;
    info->last = story_list.back().index;
    info->current = current_story;
    info->stories = handle;
    return api::err_ok;
}

// ---- Selection.

Host_result Project_store::read_selection(pr::Selection_record* record, GSHandle* references) const
{
    if (record == nullptr || references == nullptr)
        return api::err_bad_argument;
    *record = pr::Selection_record();
    *references = nullptr;
    record->count = std::uint32_t(selection.size());
    // With nothing selected no handle is made and both stay null. The preset selection_answer is
    // returned here too, so its value may be an error although the record is filled.
    if (selection.empty())
        return selection_answer;
    *references = BMAllocateHandle(GSSize(selection.size() * sizeof(pr::Part_reference)), 2, 0);
    record->extra = BMAllocateHandle(GSSize(selection.size() * sizeof(api::Host_guid)), 2, 0);
    // Both handles or neither: if one is missing, both are given up and the count goes back to 0,
    // so the record doesn't announce entries that can't be read.
    if (*references == nullptr || record->extra == nullptr)
    {
        BMKillHandle(references);
        BMKillHandle(&record->extra);
        record->count = 0;
        return api::err_memory;
    }
    for (std::size_t i = 0; i < selection.size(); ++i)
    {
        // references points to a handle, so the block is two steps away, while extra is a handle
        // and needs one. Entry i of extra is the guid of entry i of the references.
        std::memcpy(**references + i * sizeof(pr::Part_reference), &selection[i],
                    sizeof(pr::Part_reference));
        std::memcpy(*record->extra + i * sizeof(api::Host_guid), &selection[i].guid,
                    sizeof(api::Host_guid));
    }
    return selection_answer;
}

// ---- Add-on data.

Host_result Project_store::addon_data_get(pr::Addon_data_record* record, const char* name) const
{
    if (record == nullptr)
        return api::err_bad_argument;
    // Answers only version and platform sign. The bytes come from addon_data_load.
    auto it = addon_data.find(name_key(name));
    if (it == addon_data.end())
        return api::err_not_found;
    record->version = it->second.version;
    record->platform_sign = it->second.platform_sign;
    return api::err_ok;
}

Host_result Project_store::addon_data_load(pr::Addon_data_record* record, const char* name) const
{
    if (record == nullptr)
        return api::err_bad_argument;
    // A preset answer other than err_ok comes before the lookup, so it is returned even for a name
    // that was never stored.
    if (addon_load_answer != api::err_ok)
        return addon_load_answer;
    auto it = addon_data.find(name_key(name));
    if (it == addon_data.end())
        return api::err_not_found;
    const std::string& bytes = it->second.bytes;
    // A record without a handle gets a new one; an existing handle is resized to the exact length,
    // so its old size doesn't matter. Version and sign are set only once the bytes are in place.
    if (record->data == nullptr)
        record->data = BMAllocateHandle(GSSize(bytes.size()), 2, 0);
    else if (BMReallocHandle(record->data, GSSize(bytes.size()), 2, 0) == nullptr)
        return api::err_memory;
    if (record->data == nullptr)
        return api::err_memory;
    if (!bytes.empty())
        std::memcpy(*record->data, bytes.data(), bytes.size());
    record->version = it->second.version;
    record->platform_sign = it->second.platform_sign;
    return api::err_ok;
}

Host_result Project_store::addon_data_store(const pr::Addon_data_record* record, const char* name)
{
    if (record == nullptr)
        return api::err_bad_argument;
    if (addon_store_answer != api::err_ok)
        return addon_store_answer;
    Stored_addon_data stored;
    stored.version = record->version;
    stored.platform_sign = record->platform_sign;
    // The length comes from the handle, so zero bytes within the data are kept. A null handle
    // stores empty data.
    if (record->data != nullptr)
        stored.bytes.assign(*record->data, std::size_t(BMGetHandleSize(record->data)));
    // Replaces whatever was stored under the name as a whole; nothing is merged with the earlier
    // entry.
    addon_data[name_key(name)] = std::move(stored);
    return api::err_ok;
}

} // namespace host
