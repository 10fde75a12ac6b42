/*
 * Moves an attribute's header between this object, the caller's full record and the host's
 * project. The name and flag setters change only the header held here and raise the modified flag.
 * Storing lays that header over the record and hands it to the database, refreshing fetches by
 * type and index, and both finish by adopting the header that came back, which lowers the flag.
 * Whatever lies past the header is left to the derived classes.
 */
#include "framework/database/attribute.h"

#include "framework/base/host_api.h"
#include "framework/database/specification.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;
namespace pr = platform::api::project;

namespace
{

// Header copies stop here; going further in store_record would overwrite the type's own settings
// already placed in the record.
constexpr std::size_t header_size = 296;

} // namespace

Archi_attribute::Archi_attribute(std::uint32_t type)
{
    header.type = type;
}

Archi_attribute::Archi_attribute(const pr::Attribute_record& record, Archi_database* database)
    : owner(database)
{
    std::memcpy(static_cast<void*>(&header), &record, header_size);
}

Archi_attribute::~Archi_attribute() = default;

std::int32_t Archi_attribute::index_sign() const
{
    return 1;
}

// ---- Type names.

namespace
{

struct Type_name
{
    std::uint32_t type;
    const char* name;
};

// In the host's order, closed by the end entry.
constexpr Type_name type_names[] = {
    {1, "Pen"},       {2, "Layer"},    {3, "LineType"}, {4, "FillType"},
    {5, "Composite"}, {6, "Material"}, {7, "City"},     {8, "LayerCombo"},
    {9, "Zone"},      {10, "Font"},    {0, ""},
};

} // namespace

std::uint32_t Archi_attribute::type_from_name(const std::string& name)
{
    for (const Type_name& entry : type_names)
    {
        // The end entry stops the search, so "Layer" returns 2 at the second entry while "layer"
        // runs on to 0.
        if (entry.type == 0 || name == entry.name)
            return entry.type;
    }
    return 0;
}

std::string Archi_attribute::type_name_of(std::uint32_t type)
{
    for (const Type_name& entry : type_names)
    {
        if (entry.type == type)
            return entry.name;
    }
    return {};
}

// ---- Header fields.

void Archi_attribute::set_flags(std::uint16_t flags)
{
    header.flags = flags;
    modified = true;
}

std::string Archi_attribute::get_name() const
{
    return std::string(header.name, strnlen(header.name, sizeof header.name));
}

void Archi_attribute::set_name(const std::string& name)
{
    // Clearing first keeps the tail of a longer old name from surviving: "Air" over "Concrete"
    // would otherwise read "Aircrete".
    std::memset(header.name, 0, sizeof header.name);
    std::memcpy(header.name, name.data(), std::min<std::size_t>(name.size(), 31));
    modified = true;
}

void Archi_attribute::adopt_header(const Attribute_record& record)
{
    header = Attribute_record();
    std::memcpy(static_cast<void*>(&header), &record, header_size);
    modified = false;
}

// ---- The project.

bool Archi_attribute::store_record(Attribute_record& record, Archi_database* database)
{
    // A null database fails this cast just as another kind does, before the record is touched.
    auto* specification = dynamic_cast<Archi_specification*>(database);
    if (specification == nullptr)
        return false;
    std::memcpy(static_cast<void*>(&record), &header, header_size);
    // On refusal the header and its modified flag stay as they were.
    if (!specification->store_attribute(record, nullptr))
        return false;
    adopt_header(record);
    return true;
}

bool Archi_attribute::refresh_record(Attribute_record& record)
{
    if (header.index == 0)
        return false;
    record = Attribute_record();
    record.type = header.type;
    record.index = header.index;
    if (host_call<api::slot_host_attribute_get>(&record) != api::err_ok)
        return false;
    record.name[sizeof record.name - 1] = 0;
    adopt_header(record);
    return true;
}

bool Archi_attribute::create_in_project(Attribute_record& record)
{
    Attribute_record created;
    std::memcpy(static_cast<void*>(&created), &record, header_size);
    // The host may write the whole definition, so it gets all of it.
    pr::Attribute_definition definition;
    const Host_result answer = host_call<api::slot_host_attribute_create>(&created, &definition);
    // Disposed before the answer is tested, so a refused creation releases it too.
    host_call_void<api::slot_host_dispose_attr_def>(&definition);
    if (answer != api::err_ok)
        return false;
    record = created;
    return true;
}

} // namespace Archi_frame
