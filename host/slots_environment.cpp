// The environment dispatcher codes: the project and its members, the suspend-groups switch,
// the view options, the library folders and printing; and slot 130's suspend-groups toggle.

#include "host/environment_store.h"
#include "host/slot_groups.h"

#include "platform/api/fourcc.h"
#include "platform/gsroot/memory.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace host
{

namespace api = platform::api;
using api::fourcc;

namespace
{

// Cuts a long name to member_name_size - 1 units and writes no terminator of its own, so the zero
// after the text has to be in the field before the call.
void put_name(char16_t (&field)[env::member_name_size], const std::u16string& name)
{
    const std::size_t n = std::min(name.size(), env::member_name_size - 1);
    std::copy_n(name.begin(), n, field);
}

// The location pointers refer to the store's own members, so the add-on borrows them and must not
// free them. An untitled project leaves both at the defaults of Project_info, even when teamwork
// is set.
Host_result project_info(Environment_store& store, void* p1)
{
    if (p1 == nullptr)
        return api::err_bad_argument;
    env::Project_info info;
    info.untitled = store.untitled ? 1 : 0;
    info.teamwork = store.teamwork ? 1 : 0;
    info.user_id = store.user_id;
    if (!store.untitled)
    {
        info.project_location = &store.project_file;
        info.shared_location = store.teamwork ? &store.shared_project : nullptr;
    }
    std::memcpy(p1, &info, sizeof info);
    return api::err_ok;
}

// Builds one Member_record per member in a newly allocated handle and passes the handle out in the
// record at p1. The store keeps no reference to that block.
Host_result sharing_info(Environment_store& store, void* p1)
{
    if (p1 == nullptr)
        return api::err_bad_argument;
    if (!store.teamwork)
        return api::err_not_found; // only a shared project has members
    env::Sharing_info info;
    info.count = std::int32_t(store.members.size());
    info.members =
        BMAllocateHandle(GSSize(store.members.size() * sizeof(env::Member_record)), 2, 0);
    // p1 is written after the loop, so a failed allocation leaves the add-on's record as it was.
    if (info.members == nullptr)
        return api::err_memory;
    for (std::size_t i = 0; i < store.members.size(); ++i)
    {
        env::Member_record record;
        put_name(record.login_name, store.members[i].login_name);
        put_name(record.full_name, store.members[i].full_name);
        record.id = store.members[i].id;
        record.online = store.members[i].online ? 1 : 0;
        std::memcpy(*info.members + i * sizeof record, &record, sizeof record);
    }
    std::memcpy(p1, &info, sizeof info);
    return api::err_ok;
}

// Both view option calls take their key from here, so a null p2 reads and writes the same entry as
// an index of 0.
std::uint32_t attribute_index(void* p2)
{
    return p2 == nullptr ? 0 : *static_cast<const std::uint32_t*>(p2);
}

Host_result get_view_options(Environment_store& store, void* p1, void* p2)
{
    if (p1 == nullptr)
        return api::err_bad_argument;
    // find, unlike operator[], adds no entry, so asking about an index that was not set leaves the
    // map unchanged. The add-on then gets a default record with option set to 1.
    const auto found = store.view_options.find(attribute_index(p2));
    env::View_options options;
    if (found != store.view_options.end())
        options = found->second;
    else
        options.option = 1;
    std::memcpy(p1, &options, sizeof options);
    return api::err_ok;
}

Host_result change_view_options(Environment_store& store, void* p1, void* p2)
{
    if (p1 == nullptr)
        return api::err_bad_argument;
    env::View_options options;
    std::memcpy(&options, p1, sizeof options);
    // Replaces the whole entry, or creates it for a new index. To change one field, an add-on has
    // to fetch the record with 'GDOP' and send it all back.
    store.view_options[attribute_index(p2)] = options;
    return api::err_ok;
}

Host_result library_list(Environment_store& store, void* p1)
{
    if (p1 == nullptr)
        return api::err_bad_argument;
    // Either source is enough. With no folders but a single library the answer has count 0 and
    // single 1.
    if (store.library_folders.empty() && !store.library_single)
        return api::err_not_found;
    env::Library_list list;
    list.count = std::int32_t(store.library_folders.size());
    list.index = store.library_index;
    list.locations =
        BMAllocateHandle(GSSize(store.library_folders.size() * env::location_object_size), 2, 0);
    if (list.locations == nullptr)
        return api::err_memory;
    // The block is raw memory, so each IO::Location is constructed in place as a copy of the
    // store's. Entries lie location_object_size bytes apart, the same step as in the allocation.
    // Nothing here destroys the copies, which leave with the handle.
    for (std::size_t i = 0; i < store.library_folders.size(); ++i)
        new (*list.locations + i * env::location_object_size)
            IO::Location(store.library_folders[i]);
    if (store.library_single)
    {
        list.single = 1;
        // Unlike the copies in the handle, this is the store's own object, lent to the add-on.
        list.location = &*store.library_single;
    }
    std::memcpy(p1, &list, sizeof list);
    return api::err_ok;
}

// Nothing is printed: the record is appended to store.prints, which keeps the requests in the
// order they came.
Host_result print(Environment_store& store, void* p1)
{
    if (p1 == nullptr)
        return api::err_bad_argument;
    env::Print_record record;
    std::memcpy(&record, p1, sizeof record);
    store.prints.push_back(record);
    return api::err_ok;
}

// Records the call, asks the store for a refusal and then handles the command. In that order a
// refused call is still recorded, and a refused 'SUSP' leaves the switch as it was.
Host_result element_call_130(api::Element_header** headers, std::int32_t count,
                             std::uint32_t command, std::uint32_t /*value*/)
{
    Host* host = record_slot_call(api::slot_host_element_call_130, "host_element_call_130", command,
                                  {fourcc_text(command)});
    if (host == nullptr)
        return api::err_no_host;
    Environment_store& store = environment_store(*host);
    if (Host_result refused = store.refusal(command))
        return refused;
    if (command == fourcc("SUSP"))
    {
        // The toggle accepts no elements: headers has to be null and count 0.
        if (headers != nullptr || count != 0)
            return api::err_bad_argument;
        // A second call restores the earlier state. 'ISSG' reads this same flag.
        store.suspend_groups = !store.suspend_groups;
        return api::err_ok;
    }
    // Locks belong to placed elements, which this project does not hold.
    return api::err_not_found;
}

} // namespace

void install_environment_slots(Host& host)
{
    reset_environment_store(host);
    constexpr std::size_t environment = api::slot_host_environment_call;
    serve_code(host, environment, "PROJ",
               [](Environment_store& s, void* p1, void*, void*) { return project_info(s, p1); });
    serve_code(host, environment, "SHAR",
               [](Environment_store& s, void* p1, void*, void*) { return sharing_info(s, p1); });
    // Writes a single byte, 1 or 0. An add-on that passes a wider variable finds its other bytes
    // unchanged.
    serve_code(host, environment, "ISSG",
               [](Environment_store& s, void* p1, void*, void*) -> Host_result
               {
                   if (p1 == nullptr)
                       return api::err_bad_argument;
                   *static_cast<std::uint8_t*>(p1) = s.suspend_groups ? 1 : 0;
                   return api::err_ok;
               });
    serve_code(host, environment, "GDOP",
               [](Environment_store& s, void* p1, void* p2, void*)
               { return get_view_options(s, p1, p2); });
    serve_code(host, environment, "CDOP",
               [](Environment_store& s, void* p1, void* p2, void*)
               { return change_view_options(s, p1, p2); });
    serve_code(host, environment, "GLIB",
               [](Environment_store& s, void* p1, void*, void*) { return library_list(s, p1); });
    // Printing is reached through the automate slot, not the environment slot the codes above
    // share.
    serve_code(host, api::slot_host_automate_call, "PRNT",
               [](Environment_store& s, void* p1, void*, void*) { return print(s, p1); });
    host.set_slot_typed<api::slot_host_element_call_130>(&element_call_130);
}

namespace
{

// Serves both 'CDAT' and 'CHWD'; the code goes along so the store can tell them apart. A false
// result becomes err_bad_argument, the same answer as for a null p1.
Host_result change_database(Environment_store& s, std::uint32_t code, const void* p1)
{
    if (p1 == nullptr)
        return api::err_bad_argument;
    env::Database_info info;
    std::memcpy(&info, p1, sizeof info);
    return s.change_database(code, info) ? api::err_ok : api::err_bad_argument;
}

} // namespace

void install_window_slots(Host& host)
{
    constexpr std::size_t database = api::slot_host_database_call;
    serve_code(host, database, "GDAT",
               [](Environment_store& s, void* p1, void*, void*) -> Host_result
               {
                   if (p1 == nullptr)
                       return api::err_bad_argument;
                   std::memcpy(p1, &s.database, sizeof s.database);
                   return api::err_ok;
               });
    serve_code(host, database, "GWIN",
               [](Environment_store& s, void* p1, void*, void*) -> Host_result
               {
                   if (p1 == nullptr)
                       return api::err_bad_argument;
                   std::memcpy(p1, &s.window, sizeof s.window);
                   return api::err_ok;
               });
    // 'CDAT' changes the current database, 'CHWD' the front window and, with it, the current
    // database.
    serve_code(host, database, "CDAT",
               [](Environment_store& s, void* p1, void*, void*)
               { return change_database(s, api::fourcc("CDAT"), p1); });
    serve_code(host, api::slot_host_automate_call, "CHWD",
               [](Environment_store& s, void* p1, void*, void*)
               { return change_database(s, api::fourcc("CHWD"), p1); });
    // The value comes in place of the first pointer.
    serve_code(host, database, "STVS",
               [](Environment_store& s, void* p1, void*, void*) -> Host_result
               {
                   // p1 is not dereferenced: its numeric value is the argument. Null therefore
                   // means 0 and is valid, 1 sets stvs, and 2 or more is refused before the flag
                   // changes.
                   const auto value = reinterpret_cast<std::uintptr_t>(p1);
                   if (value > 1)
                       return api::err_bad_argument;
                   s.stvs = value == 1;
                   return api::err_ok;
               });
}

} // namespace host
