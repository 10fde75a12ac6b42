// Recognising a library part's kind through the subtype templates of the loaded libraries, and
// making the element wrapper of a part's kind.

#include "framework/libpart/lib_part.h"

#include "framework/base/host_api.h"
#include "framework/base/host_api_project.h"
#include "framework/base/project_services.h"
#include "framework/base/text_convert.h"
#include "framework/libpart/libpart_definition.h"
#include "framework/libpart/library.h"

#include "platform/api/fourcc.h"

#include <cstring>
#include <map>

namespace Archi_frame
{

namespace api = platform::api;

namespace
{

// The subtype identifiers, in the order the kinds are tested.
struct Subtype
{
    std::uint32_t kind;
    std::string id;
};

// The ids start empty and are filled by load_subtype_ids. The order matters to part_kind, which
// takes the first match; kind_object has no entry, being the answer when nothing matches.
Subtype subtypes[4] = {{Archi_lib_part::kind_lamp, {}},
                       {Archi_lib_part::kind_door, {}},
                       {Archi_lib_part::kind_window, {}},
                       {Archi_lib_part::kind_zone_stamp, {}}};

std::string& id_of(std::uint32_t kind)
{
    for (Subtype& subtype : subtypes)
        if (subtype.kind == kind)
            return subtype.id;
    // A kind outside the table, such as kind_object, gets this shared string. It is emptied on
    // each call, so text written through an earlier reference does not come back as an id.
    static std::string none;
    none.clear();
    return none;
}

// The templates by name, English then German (Windows-1252); a later find wins.
struct Template
{
    const char* name;
    std::uint32_t kind;
};
// The escape \xFC ends before the r, which is no hexadecimal digit, so that name reads T, one byte
// FC, r.
constexpr Template templates[] = {
    {"Door (Wall)", Archi_lib_part::kind_door},   {"Window (Wall)", Archi_lib_part::kind_window},
    {"Light", Archi_lib_part::kind_lamp},         {"Zone Stamp", Archi_lib_part::kind_zone_stamp},
    {"T\xFCr (Wand)", Archi_lib_part::kind_door}, {"Fenster (Wand)", Archi_lib_part::kind_window},
    {"Lichtquelle", Archi_lib_part::kind_lamp},   {"Raumstempel", Archi_lib_part::kind_zone_stamp},
};

// A field of 8-bit text read up to its end.
std::string field_text(const char* text, std::size_t size)
{
    // A field filled to its last byte has no terminator, so the length is bounded by the field's
    // size.
    return std::string(text, ::strnlen(text, size));
}

std::map<std::uint32_t, Archi_lib_part::Part_factory>& part_factories()
{
    // Built on the first call, so a registration made during static initialisation already finds
    // the table.
    static std::map<std::uint32_t, Archi_lib_part::Part_factory> table;
    return table;
}

Archi_library* project_library()
{
    Archi_project_services* context = Archi_project_services::current();
    return context == nullptr ? nullptr : context->get_library();
}

} // namespace

std::string Archi_lib_part::subtype_id(std::uint32_t kind)
{
    return id_of(kind);
}

void Archi_lib_part::load_subtype_ids()
{
    Archi_library* library = project_library();
    if (library == nullptr)
        return;
    // There is no early exit: with both Light and Lichtquelle present, the lamp id ends as that of
    // Lichtquelle. A name that is not found leaves the id as it was.
    for (const Template& entry : templates)
    {
        const std::unique_ptr<Archi_libpart_definition> found =
            library->definition_by_name(to_wstring(std::string(entry.name)));
        if (found != nullptr)
            id_of(entry.kind) = found->get_own_id();
    }
}

std::uint32_t Archi_lib_part::part_kind(const Libpart_record& part)
{
    // Looked up again as long as no light template has been found.
    if (id_of(kind_lamp).empty())
        load_subtype_ids();
    std::string own = field_text(part.own_id, sizeof part.own_id);
    for (Subtype& subtype : subtypes)
    {
        // The host gets copies as writable buffers, so it cannot alter the table's id.
        std::string id = subtype.id;
        if (host_goodies_call(api::fourcc("CLST"), own.data(), id.data()) == api::err_ok)
            return subtype.kind;
    }
    // The parent's main identifier (its first 38 characters, braces included).
    const std::string parent = field_text(part.parent_id, sizeof part.parent_id);
    // Reached only when the host matched none of the subtypes, so a host match on a later kind
    // wins over a parent match on an earlier one.
    for (const Subtype& subtype : subtypes)
        if (std::strncmp(parent.c_str(), subtype.id.c_str(), 38) == 0)
            return subtype.kind;
    return kind_object;
}

void Archi_lib_part::register_part_factory(std::uint32_t kind, Part_factory factory)
{
    // Null removes the entry instead of being stored, because create_from_index calls what it
    // finds without a null check.
    if (factory == nullptr)
        part_factories().erase(kind);
    else
        part_factories()[kind] = factory;
}

std::unique_ptr<Archi_element> Archi_lib_part::create_from_index(std::uint32_t part_index,
                                                                 std::uint32_t variation)
{
    Libpart_record record;
    record.index = std::int32_t(part_index);
    const auto& table = part_factories();
    // The record must be filled before part_kind reads its identifiers.
    if (host_libpart_get(&record) != api::err_ok)
        return nullptr;
    const auto factory = table.find(part_kind(record));
    return factory == table.end() ? nullptr : factory->second(record, variation);
}

std::unique_ptr<Archi_element> Archi_lib_part::create_from_name(const std::string& name,
                                                                Archi_library* library,
                                                                std::uint32_t variation)
{
    if (library == nullptr)
        library = project_library();
    if (library == nullptr)
        return nullptr;
    const std::int32_t found = library->find_index(to_wstring(name), 0);
    // Tested while still signed: as unsigned, an answer of -1 would become 4294967295 and pass for
    // an index.
    if (found <= 0)
        return nullptr;
    return create_from_index(std::uint32_t(found), variation);
}

} // namespace Archi_frame
