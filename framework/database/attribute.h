#pragma once

// The base of the attribute wrappers (pens, layers, line types, fills, composites, materials,
// cities, layer combinations, zone categories, fonts). It keeps the host's attribute header
// (type, index, flags, name, GUID) and the database that made it. Element records refer to
// attributes by their signed index: the index times index_sign, so one 16-bit field holds a
// fill (positive) or a composite (negative).

#include "platform/api/project_records.h"

#include <cstdint>
#include <string>

namespace Archi_frame
{

class Archi_database;

class Archi_attribute
{
  public:
    using Attribute_record = platform::api::project::Attribute_record;

    // A header holding only the type; no owner.
    explicit Archi_attribute(std::uint32_t type);
    // The record's header (its first 296 bytes); the owner is not owned.
    Archi_attribute(const Attribute_record& record, Archi_database* owner);
    Archi_attribute(const Archi_attribute& other) = default;
    Archi_attribute& operator=(const Archi_attribute& other) = default;
    virtual ~Archi_attribute();

    // Writes the attribute into the project through the database (an Archi_specification):
    // changed in place, or created when its index is 0.
    virtual bool store(Archi_database* database) = 0;
    // 1; the composite wall answers -1.
    virtual std::int32_t index_sign() const;
    // A new heap copy of the object.
    virtual Archi_attribute* clone() const = 0;
    // Reads the attribute from the project again by its type and index; false, changing
    // nothing, when the host has none there or the attribute is not in the project.
    virtual bool refresh() = 0;

    std::uint32_t get_type() const { return header.type; }
    bool is_type(std::uint32_t type) const { return header.type == type; }
    // The type of a type name ("Layer" 2, "Zone" 9), matched exactly; 0 for any other text.
    static std::uint32_t type_from_name(const std::string& name);
    // The name of a type; empty for a type without one.
    static std::string type_name_of(std::uint32_t type);
    bool is_type_named(const std::string& name) const { return is_type(type_from_name(name)); }

    std::int16_t get_index() const { return header.index; }
    void set_index(std::uint16_t index) { header.index = static_cast<std::int16_t>(index); }
    // The index as element records hold it: index times index_sign.
    std::int16_t signed_index() const
    {
        return static_cast<std::int16_t>(header.index * index_sign());
    }
    std::uint16_t get_flags() const { return header.flags; }
    void set_flags(std::uint16_t flags);
    platform::api::Host_guid get_guid() const { return header.guid; }
    // The name up to its terminator, or the whole field when the host gave none.
    std::string get_name() const;
    // Keeps the first 31 characters.
    void set_name(const std::string& name);

    Archi_database* get_owner() const { return owner; }
    bool is_modified() const { return modified; }

    // Creates a new attribute of the record's type and name in the project, with all other
    // settings zero; on success the record holds it with its new index.
    static bool create_in_project(Attribute_record& record);

  protected:
    // The common step of every class's store: the header over the record's first 296 bytes,
    // the record to the database, the header that comes back adopted.
    bool store_record(Attribute_record& record, Archi_database* database);
    // The common step of every class's refresh: the record read by type and index and its
    // header adopted; the class then copies its type record from it.
    bool refresh_record(Attribute_record& record);
    // Takes the record's first 296 bytes as the header and clears the modified flag.
    void adopt_header(const Attribute_record& record);

    // The header as the host holds it: the first 296 bytes of the record (the rest zero).
    Attribute_record header;
    Archi_database* owner = nullptr;
    bool modified = false;
    bool memo_loaded = false;
};

} // namespace Archi_frame
