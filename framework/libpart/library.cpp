/*
 * Walks, searches and builds definitions of the host's library parts by their 1-based index. The
 * cursor moves all go through seek, which tests each part it can read against the stored filters
 * and commits the position only on success, so the current record and index change together.
 * Searches turn a name or identifier into an index, with 0 for no part, and definition_at turns an
 * index into a fresh definition through make_definition. The constructor with an owner and
 * set_filter both seek the first part at once, and the current-part getters do so when the index
 * is still 0.
 */
#include "framework/libpart/library.h"

#include "platform/api/fourcc.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;

namespace
{

// Each identifier is two braced groups joined by a hyphen, 77 characters in all. matches_subtype
// hands it to the host as text and cuts it to the size of the record's own_id field.
const char* const window_id =
    "{4ABD0A6E-634B-4931-B3AA-9BEE01F35CDF}-{EA3EB7BB-732D-492B-A607-E7B4CE3A398A}";
const char* const door_id =
    "{11E85B84-8DD1-491B-A2FE-337454A91545}-{B048F933-A411-48E6-A43C-51517599774E}";
const char* const light_id =
    "{51A838E5-0F40-4F6D-A658-CF2845581749}-{A8509390-DCF5-47B1-B3C5-DAE2C9C9F097}";
const char* const zone_stamp_id =
    "{A73622DE-E40A-4E63-ADB7-52D13422BD06}-{42E28523-A3B4-45F3-8AC1-FB73D1F1B911}";
const char* const property_id =
    "{8F157ABA-E5C9-48B6-9DCE-68F0F02A808E}-{22A74F75-70F0-4AF8-8EFC-0E842A381B10}";
const char* const plan_sign_id =
    "{4FD10D67-2F29-4844-A65A-6597589B0CB5}-{00000000-0000-0000-0000-000000000000}";
const char* const label_id =
    "{BDB8C3EE-4019-46C8-91D0-7A8DE0A5EC6D}-{F575507C-9ED1-47FE-970A-17BB5AB4FC40}";
const char* const macro_id =
    "{B2970E4C-8680-4061-8670-2F4B638F3953}-{2509D0DD-D71D-4936-9086-3936A27AD8B3}";
const char* const object_id =
    "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}";

// The array is taken by reference so that its length N is known: a field filled to the end without
// a 0 unit is read whole and never overrun.
template <std::size_t N> std::u16string text_of(const char16_t (&field)[N])
{
    std::size_t n = 0;
    while (n < N && field[n] != 0)
        ++n;
    return std::u16string(field, n);
}

// The host's details of the index, zero when it answers none (its answer is not tested).
Libpart_details details_of(std::int32_t index)
{
    Libpart_details details;
    host_call<api::slot_host_libpart_call_104>(std::uint32_t(index), &details);
    return details;
}

// Gives every definition class a maker of one and the same signature, so that the makers fit as
// function pointers in the table below.
template <class Definition>
std::unique_ptr<Archi_libpart_definition> make(const Libpart_record& part,
                                               const Libpart_details& details)
{
    return std::make_unique<Definition>(part, details);
}

// The subtypes in the order they are tried, each with the class of its parts.
struct Subtype_class
{
    std::uint32_t type;
    std::unique_ptr<Archi_libpart_definition> (*make)(const Libpart_record&,
                                                      const Libpart_details&);
};
// The first match wins, so a part that matches both type 3 and type 2 becomes a door definition.
// The object class has no entry because make_definition falls back to it.
const Subtype_class subtype_classes[] = {
    {3, make<Archi_door_definition>},   {2, make<Archi_window_definition>},
    {5, make<Archi_light_definition>},  {9, make<Archi_label_definition>},
    {6, make<Archi_room_definition>},   {8, make<Archi_plan_sign_definition>},
    {10, make<Archi_macro_definition>}, {7, make<Archi_property_definition>},
};

} // namespace

Archi_library::Archi_library() : Archi_database(nullptr) {}

// The body runs this class's own set_filter and first even when a derived class overrides them,
// since the derived part does not exist yet.
Archi_library::Archi_library(Archi_project_services* owner) : Archi_database(owner)
{
    reset_count();
    set_filter(0, nullptr, std::u16string());
}

Archi_library::~Archi_library() = default;

// ---- The cursor.

bool Archi_library::first()
{
    return seek(0, true);
}

bool Archi_library::last()
{
    // Starts one past the end because seek steps before it tests: with 5 parts it starts at 6 and
    // tries 5 first.
    return seek(count() + 1, false);
}

bool Archi_library::next()
{
    return seek(current_index, true);
}

bool Archi_library::previous()
{
    return seek(current_index, false);
}

// Steps from start, which is itself not tested, until a part passes or the range 1 to the host's
// count is left. The count is asked anew on each call and the cached one is not used here.
bool Archi_library::seek(std::int32_t start, bool forwards)
{
    std::int32_t parts = 0;
    if (host_libpart_call_86(&parts) != api::err_ok)
        return false;
    // 64 bits wide, so that a step from the largest 32-bit index cannot overflow.
    std::int64_t index = start;
    while (true)
    {
        index += forwards ? 1 : -1;
        if (index > parts || index < 1)
            return false;
        Libpart_record part;
        part.index = std::int32_t(index);
        // A part the host cannot read is passed over and does not end the walk.
        if (host_libpart_get(&part) != api::err_ok)
            continue;
        part.location = nullptr;
        // Set again after the call, so that the record carries the index asked for whatever the
        // host wrote there; passes uses it to fetch the details.
        part.index = std::int32_t(index);
        if (!passes(part))
            continue;
        // Only a part that passed gets here, which is how a failed move leaves the earlier
        // position intact.
        current_part = part;
        current_index = std::int32_t(index);
        return true;
    }
}

// Runs the tests from cheap to costly: the predicate comes last because it needs the part's
// details from the host and a whole temporary definition.
bool Archi_library::passes(const Libpart_record& part)
{
    if (subtype_filter != 0 && !matches_subtype(part, subtype_filter))
        return false;
    if (!name_filter.empty())
    {
        const std::size_t room = std::size(part.name);
        // Compares unit by unit, case included. A name shorter than the prefix fails at its
        // closing 0 unit, and a prefix longer than the field fails at the room test.
        for (std::size_t i = 0; i < name_filter.size(); ++i)
            if (i >= room || part.name[i] != name_filter[i])
                return false;
    }
    if (predicate != nullptr)
    {
        const std::unique_ptr<Archi_libpart_definition> temporary =
            make_definition(part, details_of(part.index));
        // The definition dies on return, so a predicate must not keep a reference to it.
        return predicate->accepts(*temporary);
    }
    return true;
}

// All three filters are replaced together. When no part passes, the result is false and the cursor
// keeps its earlier part, which need not fit the new filters.
bool Archi_library::set_filter(std::uint32_t type,
                               std::unique_ptr<Archi_library_predicate> new_predicate,
                               const std::u16string& prefix)
{
    name_filter = prefix;
    subtype_filter = type;
    predicate = std::move(new_predicate);
    return first();
}

std::int32_t Archi_library::count() const
{
    if (cached_count != 0)
        return cached_count;
    std::int32_t n = 0;
    if (host_libpart_call_86(&n) != api::err_ok || n < 0)
        return 0;
    return n;
}

std::int32_t Archi_library::refresh_count()
{
    // Cleared first, because count() would otherwise hand back the old cached number without
    // asking the host.
    cached_count = 0;
    cached_count = count();
    return cached_count;
}

void Archi_library::reset_count()
{
    cached_count = 0;
}

// ---- Searches.

std::int32_t Archi_library::find_index(const std::u16string& name, std::uint32_t type) const
{
    Libpart_record record;
    constexpr std::size_t room = std::size(record.name) - 1;
    // Refused before the host is asked: the name must leave one unit of the field free, and an
    // embedded 0 unit would cut it short.
    if (name.empty() || name.size() > room || name.find(u'\0') != std::u16string::npos)
        return 0;
    // "Door" is searched as a name and "Door.gsm" as a file name; for the latter the type argument
    // has no effect.
    if (name.find(u'.') == std::u16string::npos)
    {
        name.copy(record.name, name.size());
        if (type == 11)
            record.type = 11;
    }
    else
        name.copy(record.file_name, name.size());
    if (host_libpart_search(&record, 0) != api::err_ok || record.index < 0)
        return 0;
    return record.index;
}

std::int32_t Archi_library::find_index_by_id(const std::string& id) const
{
    Libpart_record record;
    // A longer identifier is cut to the field less its last byte, so the search then runs on the
    // shortened text.
    const std::size_t n = std::min(id.size(), sizeof record.own_id - 1);
    std::memcpy(record.own_id, id.data(), n);
    if (n == 0 || host_libpart_search(&record, 0) != api::err_ok || record.index < 0)
        return 0;
    return record.index;
}

// ---- Definitions.

const char* Archi_library::subtype_id(std::uint32_t type)
{
    switch (type)
    {
    case 2:
        return window_id;
    case 3:
        return door_id;
    case 5:
        return light_id;
    case 6:
        return zone_stamp_id;
    case 7:
        return property_id;
    case 8:
        return plan_sign_id;
    case 9:
        return label_id;
    case 10:
        return macro_id;
    default:
        return object_id;
    }
}

// The two host calls take the identifiers in opposite order: 'COMP' gets the subtype first, 'CLST'
// the part's own first. Swapping the arguments of 'CLST' would ask a different question.
bool Archi_library::matches_subtype(const Libpart_record& part, std::uint32_t type)
{
    // The part's id as a C text within its field.
    char own[sizeof part.own_id + 1] = {};
    std::memcpy(own, part.own_id, sizeof part.own_id);
    char subtype[sizeof part.own_id + 1] = {};
    // One byte less than the buffer is copied, so the zero fill keeps the text terminated at any
    // length.
    std::strncpy(subtype, subtype_id(type), sizeof subtype - 1);
    const Host_result compared = host_goodies_call(api::fourcc("COMP"), subtype, own);
    if (compared == api::err_ok || compared == api::ok_comp_match)
        return true;
    return host_goodies_call(api::fourcc("CLST"), own, subtype) == api::err_ok;
}

std::unique_ptr<Archi_libpart_definition>
Archi_library::make_definition(const Libpart_record& part, const Libpart_details& details,
                               const IO::Location& location)
{
    std::unique_ptr<Archi_libpart_definition> definition;
    for (const Subtype_class& entry : subtype_classes)
        if (matches_subtype(part, entry.type))
        {
            definition = entry.make(part, details);
            break;
        }
    if (!definition)
        definition = make<Archi_object_definition>(part, details);
    // The makers take only the record and details, so the location is handed over afterwards, for
    // the fallback object definition too.
    definition->set_location(location);
    return definition;
}

std::unique_ptr<Archi_libpart_definition> Archi_library::definition_at(std::int32_t index)
{
    Libpart_record part;
    IO::Location location;
    part.index = index;
    // The host fills this local location through the record. The pointer is cleared again before
    // the record is passed on, as it would dangle once this method returns.
    part.location = &location;
    const bool read = index > 0 && host_libpart_get(&part) == api::err_ok;
    part.location = nullptr;
    const Libpart_details details = details_of(index);
    if (!read)
        return nullptr;
    part.index = index;
    return make_definition(part, details, location);
}

std::unique_ptr<Archi_libpart_definition> Archi_library::definition_by_id(const std::string& id)
{
    const std::int32_t index = find_index_by_id(id);
    return index == 0 ? nullptr : definition_at(index);
}

std::unique_ptr<Archi_libpart_definition>
Archi_library::definition_by_name(const std::u16string& name)
{
    const std::int32_t index = find_index(name, 0);
    return index == 0 ? nullptr : definition_at(index);
}

std::unique_ptr<Archi_libpart_definition>
Archi_library::definition_by_name_11(const std::u16string& name)
{
    const std::int32_t index = find_index(name, 11);
    return index == 0 ? nullptr : definition_at(index);
}

// ---- The current part.

std::unique_ptr<Archi_libpart_definition> Archi_library::current_definition()
{
    if (current_index == 0 && !first())
        return nullptr;
    // Reads the part from the host again by its index, since the stored record no longer has a
    // location. The name getters below use the stored record instead.
    return definition_at(current_index);
}

std::u16string Archi_library::current_name()
{
    if (current_index == 0 && !first())
        return {};
    return text_of(current_part.name);
}

std::u16string Archi_library::current_file_name()
{
    if (current_index == 0 && !first())
        return {};
    return text_of(current_part.file_name);
}

} // namespace Archi_frame
