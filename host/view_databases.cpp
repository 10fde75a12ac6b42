// The view markers' databases: named in the markers' records, listed from the markers that
// stand, closed with them.

#include "host/view_databases.h"

#include "host/element_store.h"
#include "platform/api/cut_plane_records.h"
#include "platform/api/slots.h"
#include "platform/api/view_marker_records.h"
#include "platform/gsroot/memory.h"

#include <cstring>
#include <vector>

namespace host
{

namespace api = platform::api;
namespace el = platform::api::element;

namespace
{

// Where the marker type keeps its database identifier (the bytes 8 to 15 of a database info
// record); 0 for no marker.
std::size_t identifier_offset(std::uint32_t element_type)
{
    // Callers take 0 as "no marker" and copy nothing, so a marker type must never answer 0.
    switch (element_type)
    {
    case 25:
    case 33:
        return el::cut_plane_link_offset;
    case 32:
    case 35:
        return offsetof(el::View_marker_record, database_8);
    default:
        return 0;
    }
}

// The type counts as well as the identifier, so a detail and a worksheet with equal identifiers
// stay different databases.
bool same_database(const env::Database_info& a, const env::Database_info& b)
{
    return a.type == b.type && a.id_8 == b.id_8 && a.id_10 == b.id_10 && a.index == b.index;
}

// Answers through p1, the address of a pointer variable that receives a new block of 8-byte
// identifiers.
Host_result list_of(Host& host, std::uint32_t element_type, void* p1)
{
    if (p1 == nullptr)
        return api::err_bad_argument;
    Element_store& store = element_store(host);
    std::vector<std::uint64_t> ids;
    for (const api::Host_guid& guid : store.guids_of_type(element_type))
    {
        // The guid comes from the store's own list, so the lookup is expected to find it.
        const env::Database_info database = view_database_of(store.find(guid)->record);
        std::uint64_t id = 0;
        // Takes id_8, id_10 and index together as one 8-byte value, in the layout the markers'
        // records use.
        std::memcpy(&id, reinterpret_cast<const std::uint8_t*>(&database) + 8, sizeof id);
        ids.push_back(id);
    }
    // No count is written to the caller; only the block's size reflects it, 24 bytes for three
    // markers.
    GSPtr block = BMAllocatePtr(static_cast<GSSize>(ids.size() * sizeof(std::uint64_t)), 2, 0);
    if (block == nullptr)
        return api::err_memory;
    // An empty vector may give a null data pointer, which memcpy must not be handed even for no
    // bytes.
    if (!ids.empty())
        std::memcpy(block, ids.data(), ids.size() * sizeof(std::uint64_t));
    // The block passes to the caller; nothing here frees it.
    std::memcpy(p1, &block, sizeof block);
    return api::err_ok;
}

} // namespace

// Sections and elevations get their kinds here. Other types go on to marker_database_kind, which
// open_view_database asks directly.
std::uint32_t view_database_kind(std::uint32_t element_type)
{
    switch (element_type)
    {
    case 25:
        return env::window_section;
    case 33:
        return env::window_elevation;
    default:
        return Environment_store::marker_database_kind(element_type);
    }
}

// Rebuilds a database info from the 8 identifier bytes in the record; an element that is no marker
// gives a default one.
env::Database_info view_database_of(const el::Element_record& record)
{
    env::Database_info database;
    const std::size_t at = identifier_offset(record.header.type);
    if (at == 0)
        return database;
    // The record keeps only the identifier, so the kind has to come from the element type.
    database.type = view_database_kind(record.header.type);
    std::memcpy(reinterpret_cast<std::uint8_t*>(&database) + 8,
                reinterpret_cast<const std::uint8_t*>(&record) + at, 8);
    return database;
}

// The reverse of view_database_of: writes the identifier but not the database's type, and leaves a
// record that is no marker unchanged.
void name_view_database(el::Element_record& record, const env::Database_info& database)
{
    const std::size_t at = identifier_offset(record.header.type);
    if (at != 0)
        std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + at,
                    reinterpret_cast<const std::uint8_t*>(&database) + 8, 8);
}

void open_view_database(Host& host, el::Element_record& record)
{
    // Section and elevation markers name the window they belong to themselves, whatever its
    // identifier; a worksheet or detail without one has none yet.
    const std::uint32_t kind = Environment_store::marker_database_kind(record.header.type);
    // An index of 0 means no database is named yet. A marker that has one keeps it, so calling
    // this again opens no second database.
    if (kind == 0 || view_database_of(record).index != 0)
        return;
    name_view_database(record, environment_store(host).open_marker_database(kind));
}

// Works from the record alone, without looking the marker up in the store.
void close_view_database(Host& host, const el::Element_record& record)
{
    if (view_database_kind(record.header.type) == 0)
        return;
    const env::Database_info database = view_database_of(record);
    Environment_store& environment = environment_store(host);
    // The current database and the front window are tested apart, since they can differ; only the
    // one that showed this marker falls back.
    if (same_database(environment.database, database))
        environment.database = Environment_store::floor_plan();
    if (same_database(environment.window, database))
        environment.window = Environment_store::floor_plan();
}

namespace
{

// The order here is also the order of the lists in the result document.
constexpr std::pair<const char*, std::uint32_t> listed_types[] = {
    {"sections", 25}, {"elevations", 33}, {"details", 32}, {"worksheets", 35}};

// Searches the markers of all four types, comparing the database each record names now.
bool standing(Host& host, const env::Database_info& database)
{
    Element_store& store = element_store(host);
    for (const auto& [name, type] : listed_types)
        for (const api::Host_guid& guid : store.guids_of_type(type))
            if (same_database(view_database_of(store.find(guid)->record), database))
                return true;
    return false;
}

} // namespace

void close_orphan_view_databases(Host& host)
{
    Environment_store& environment = environment_store(host);
    // The floor plan is skipped because no marker stands for it. Any other database that no marker
    // names is reset, whatever its kind.
    for (env::Database_info* shown : {&environment.database, &environment.window})
        if (shown->type != env::database_floor_plan && !standing(host, *shown))
            *shown = Environment_store::floor_plan();
}

// All four names are written even when no marker of a type stands; the list is then empty.
nlohmann::ordered_json view_databases_result(Host& host)
{
    Element_store& store = element_store(host);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [name, type] : listed_types)
    {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const api::Host_guid& guid : store.guids_of_type(type))
        {
            const env::Database_info database = view_database_of(store.find(guid)->record);
            // Three numbers in braces are appended as one inner array, not as three entries.
            list.push_back({database.id_8, database.id_10, database.index});
        }
        out[name] = list;
    }
    return out;
}

void install_view_database_lists(Host& host)
{
    constexpr std::size_t database = api::slot_host_database_call;
    Host* self = &host;
    // Builds one handler per marker type. The type is captured by value and the host by address,
    // so the host must outlive the handlers; the environment store they are passed is not needed,
    // as the markers are in the element store.
    const auto list = [self](std::uint32_t element_type)
    {
        return [self, element_type](Environment_store&, void* p1, void*, void*)
        { return list_of(*self, element_type, p1); };
    };
    serve_code(host, database, "GSDI", list(25));
    serve_code(host, database, "GEDI", list(33));
    serve_code(host, database, "GDDI", list(32));
    serve_code(host, database, "GWDI", list(35));
}

} // namespace host
