// The library parts' details, section list, parameter section and subtype questions.

#include "host/library_parts.h"

#include "host/environment_store.h"
#include "host/library_file.h"
#include "host/parameter_list.h"
#include "host/slot_groups.h"

#include "platform/api/fourcc.h"
#include "platform/api/project_records.h"

#include <cmath>
#include <cstring>
#include <set>

namespace host
{

namespace api = platform::api;
namespace pr = platform::api::project;

namespace
{

// Answers the host's calls on library parts: reading, listing and writing sections, building
// parameter sections, and the two subtype questions. The state lies in two stores: the project
// store holds the part records and their ordinary sections, while the environment store holds each
// part's live default sizes and parameter list under the same index. The parameter section is
// therefore not kept as bytes; it is made from the environment store on reading and parsed back
// into it on writing. add_library_part fills both stores, and install_library_part_slots connects
// the functions to the host's table.
constexpr std::uint32_t parameter_section_type = api::fourcc("PARD");
// A GUID in braces takes 38 characters: 32 hex digits, 4 hyphens and 2 braces.
constexpr std::size_t main_guid_size = 38;

// Both type and sub-id count: a 'PARD' section with sub-id 1 is handled as an ordinary section,
// kept byte for byte.
bool is_parameter_section(const pr::Section_record& section)
{
    return section.type == parameter_section_type && section.sub_id == 0;
}

// Picture parts (type 11) are files, without parameters.
bool has_parameter_section(const Project_part& part)
{
    return part.parameter_section && part.type != 11;
}

std::string main_guid(const std::string& id)
{
    return id.substr(0, main_guid_size);
}

// Ids shorter than 38 characters match nothing, not even an equal short id, so two empty ids are
// not taken for the same part. What follows the first GUID is ignored.
bool same_main_guid(const std::string& a, const std::string& b)
{
    return a.size() >= main_guid_size && b.size() >= main_guid_size && main_guid(a) == main_guid(b);
}

// A C text of at most `room` bytes (cut there when it has no 0 within them).
std::string c_text(const void* p, std::size_t room)
{
    const char* text = static_cast<const char*>(p);
    return std::string(text, ::strnlen(text, room));
}

// The length comes from the handle's size, not from a terminating 0, so zero bytes inside a
// section survive. A null or emptied handle gives an empty string.
std::string bytes_of(GSConstHandle handle)
{
    if (handle == nullptr || *handle == nullptr)
        return {};
    return std::string(*handle, std::size_t(BMGetHandleSize(handle)));
}

// Uses find rather than operator[] so that reading leaves the store unchanged; a part without an
// entry gets a text with an empty list.
std::string parameter_section_of(Host& host, std::int32_t index)
{
    const auto [a, b] = part_default_sizes(host, index);
    const Environment_store& store = environment_store(host);
    const auto list = store.part_parameters.find(index);
    static const std::vector<Host_parameter> none;
    return parameter_section_text(a, b, list == store.part_parameters.end() ? none : list->second);
}

// Ordinary sections are passed on to the project store; only the parameter section is built here,
// as a new handle on each call.
Host_result read_section(std::uint32_t index, const pr::Section_record* section, GSHandle* data,
                         GSHandle* text)
{
    Host* host = record_slot_call(api::slot_host_libpart_read_section, "host_libpart_read_section");
    if (host == nullptr)
        return api::err_no_host;
    if (section == nullptr || data == nullptr)
        return api::err_bad_argument;
    Project_store& store = project_store(*host);
    if (!is_parameter_section(*section))
        return store.read_section(index, section, data, text);
    const Project_part* part = store.part_at(std::int32_t(index));
    if (part == nullptr || !has_parameter_section(*part))
        return api::err_not_found;
    *data = bytes_handle(parameter_section_of(*host, std::int32_t(index)));
    if (*data == nullptr)
        return api::err_memory;
    // A parameter section carries no text of its own, so a caller that asked for one gets a null
    // handle.
    if (text != nullptr)
        *text = nullptr;
    return api::err_ok;
}

// Builds a parameter section from the caller's list and sizes, not from the part's defaults, and
// stores nothing. The part only has to exist. Here a and b are inputs although they are pointers,
// and a size that is infinite or not a number is refused before any text is made.
Host_result param_handle(const pr::Libpart_record* record, GSConstHandle parameters, double* a,
                         double* b, GSConstHandle /*previous*/, GSHandle* section)
{
    Host* host = record_slot_call(api::slot_host_libpart_param_handle, "host_libpart_param_handle");
    if (host == nullptr)
        return api::err_no_host;
    if (record == nullptr || a == nullptr || b == nullptr || section == nullptr)
        return api::err_bad_argument;
    if (project_store(*host).part_at(record->index) == nullptr)
        return api::err_not_found;
    std::vector<Host_parameter> list;
    std::string why;
    if (parameters == nullptr || !read_parameter_handle(parameters, &list, &why) ||
        !std::isfinite(*a) || !std::isfinite(*b))
        return api::err_bad_argument;
    *section = bytes_handle(parameter_section_text(*a, *b, list));
    return *section == nullptr ? api::err_memory : api::err_ok;
}

// An ordinary section is stored as it comes, replacing one with the same type and sub-id. A
// parameter section is parsed first, and its text argument is not used.
Host_result write_section(std::uint32_t index, const pr::Section_record* section,
                          GSConstHandle data, GSConstHandle text)
{
    Host* host =
        record_slot_call(api::slot_host_libpart_write_section, "host_libpart_write_section");
    if (host == nullptr)
        return api::err_no_host;
    if (section == nullptr || data == nullptr)
        return api::err_bad_argument;
    Project_part* part = project_store(*host).part_at(std::int32_t(index));
    if (part == nullptr)
        return api::err_not_found;
    const std::string bytes = bytes_of(data);
    if (!is_parameter_section(*section))
    {
        Project_section& kept = part->sections[{section->type, section->sub_id}];
        kept.data = bytes;
        // A null text also drops the text kept by an earlier write; the section does not keep the
        // old one beside new data.
        if (text != nullptr)
            kept.text = c_text(*text, std::size_t(BMGetHandleSize(text)));
        else
            kept.text.reset();
        return api::err_ok;
    }
    // Parsing goes into locals, and the stores are touched only after it succeeds, so a refused
    // text leaves the old sizes and list in place.
    double a = 1.0;
    double b = 1.0;
    std::vector<Host_parameter> list;
    std::string why;
    if (part->type == 11 || !read_parameter_section(bytes, a, b, list, why))
        return api::err_bad_argument;
    Environment_store& store = environment_store(*host);
    store.part_parameters[std::int32_t(index)] = std::move(list);
    store.part_sizes[std::int32_t(index)] = {a, b};
    // A part that had no parameter section gains one here; without this flag the values just
    // stored could not be read back or listed.
    part->parameter_section = true;
    return api::err_ok;
}

// The parameter section is added by hand because it is not among part->sections when written
// through write_section. The outputs are set only once the handle exists.
Host_result section_list(std::uint32_t index, std::int32_t* count, GSHandle* sections)
{
    Host* host = record_slot_call(api::slot_host_libpart_call_103, "host_libpart_call_103");
    if (host == nullptr)
        return api::err_no_host;
    if (count == nullptr || sections == nullptr)
        return api::err_bad_argument;
    const Project_part* part = project_store(*host).part_at(std::int32_t(index));
    if (part == nullptr)
        return api::err_not_found;
    std::vector<pr::Section_record> records;
    if (has_parameter_section(*part))
        records.push_back({parameter_section_type, 0, 0});
    for (const auto& [key, section] : part->sections)
        records.push_back({key.first, key.second, 0});
    GSHandle handle = BMAllocateHandle(GSSize(records.size() * sizeof(pr::Section_record)), 2, 0);
    if (handle == nullptr)
        return api::err_memory;
    // An empty list still answers a handle and a count of 0; the copy is skipped because an empty
    // vector may have no data pointer.
    if (!records.empty())
        std::memcpy(*handle, records.data(), records.size() * sizeof(pr::Section_record));
    *count = std::int32_t(records.size());
    *sections = handle;
    return api::err_ok;
}

Host_result details(std::uint32_t index, pr::Libpart_details* record)
{
    Host* host = record_slot_call(api::slot_host_libpart_call_104, "host_libpart_call_104");
    if (host == nullptr)
        return api::err_no_host;
    if (record == nullptr)
        return api::err_bad_argument;
    const Project_part* part = project_store(*host).part_at(std::int32_t(index));
    if (part == nullptr)
        return api::err_not_found;
    *record = pr::Libpart_details();
    // The first byte carries the absolute-size flag; the rest keep the record's defaults.
    record->bytes[0] = part->absolute_size ? 1 : 0;
    return api::err_ok;
}

// Upper bound for reading an id from a caller's pointer, so an id without a terminating 0 is cut
// at the size of the record's field.
constexpr std::size_t id_room = sizeof(pr::Libpart_record::own_id);

} // namespace

std::int32_t add_library_part(Host& host, Project_part part)
{
    // The list and sizes are taken out before the part is moved into the project store, since they
    // belong under the index that add_part answers. An empty list gets no entry.
    std::vector<Host_parameter> parameters = std::move(part.parameters);
    part.parameters.clear();
    const std::pair<double, double> sizes{part.default_a, part.default_b};
    const std::int32_t index = project_store(host).add_part(std::move(part));
    Environment_store& store = environment_store(host);
    if (!parameters.empty())
        store.part_parameters[index] = std::move(parameters);
    store.part_sizes[index] = sizes;
    return index;
}

std::pair<double, double> part_default_sizes(Host& host, std::int32_t index)
{
    const Environment_store& store = environment_store(host);
    const auto sizes = store.part_sizes.find(index);
    return sizes == store.part_sizes.end() ? std::pair{1.0, 1.0} : sizes->second;
}

// Walks from the part up its parent ids. A part whose own id is not loaded gives false at once,
// even if the id itself would match.
bool part_descends_from(const Project_store& store, const std::string& own_id,
                        const std::string& subtype_id)
{
    if (subtype_id.size() < main_guid_size || own_id.empty())
        return false;
    std::set<std::int32_t> seen;
    std::string id = own_id;
    std::int32_t at = store.part_with_id(id);
    if (at == 0)
        return false;
    while (true)
    {
        // The id is compared before the lookup result is tested, so a parent that is not loaded
        // can still match. With A's parent B and B's parent C, where C is not loaded, the third
        // pass compares C's id and only then stops at index 0.
        if (same_main_guid(id, subtype_id))
            return true;
        // If A names B and B names A, the third pass finds A's index in the set already and ends
        // the walk.
        if (at == 0 || !seen.insert(at).second)
            return false; // past the loaded parts, or a chain that loops
        id = store.part_at(at)->parent_id;
        if (id.empty())
            return false;
        at = store.part_with_id(id);
    }
}

// An unknown index adds nothing, and empty ids or sources leave their keys out; size and absolute
// are written for each part found.
void add_library_part_json(Host& host, std::int32_t index, nlohmann::ordered_json& out)
{
    const Project_part* part = project_store(host).part_at(index);
    if (part == nullptr)
        return;
    if (!part->own_id.empty())
        out["id"] = part->own_id;
    if (!part->parent_id.empty())
        out["parent"] = part->parent_id;
    const auto [a, b] = part_default_sizes(host, index);
    out["size"] = {a, b};
    out["absolute"] = part->absolute_size;
    if (!part->source.empty())
        out["source"] = part->source;
}

void install_library_part_slots(Host& host)
{
    host.set_slot_typed<api::slot_host_libpart_read_section>(&read_section);
    host.set_slot_typed<api::slot_host_libpart_param_handle>(&param_handle);
    host.set_slot_typed<api::slot_host_libpart_write_section>(&write_section);
    host.set_slot_typed<api::slot_host_libpart_call_103>(&section_list);
    host.set_slot_typed<api::slot_host_libpart_call_104>(&details);

    constexpr std::size_t goodies = api::slot_host_goodies_call;
    Host* self = &host;
    // The lambda keeps a pointer to the host because the parent chain has to be looked up in the
    // project store.
    serve_code(host, goodies, "CLST",
               [self](Environment_store&, void* p1, void* p2, void*) -> Host_result
               {
                   if (p1 == nullptr || p2 == nullptr)
                       return api::err_bad_argument;
                   return part_descends_from(project_store(*self), c_text(p1, id_room),
                                             c_text(p2, id_room))
                              ? api::err_ok
                              : api::err_not_found;
               });
    // Compares the two ids alone, without looking up a part, so neither has to be loaded.
    serve_code(host, goodies, "COMP",
               [](Environment_store&, void* p1, void* p2, void*) -> Host_result
               {
                   if (p1 == nullptr || p2 == nullptr)
                       return api::err_bad_argument;
                   return same_main_guid(c_text(p1, id_room), c_text(p2, id_room))
                              ? api::ok_comp_match
                              : api::err_not_found;
               });
}

} // namespace host
