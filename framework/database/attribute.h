#pragma once

// The base of the attribute wrappers (pens, layers, line types, fills, composites, materials,
// cities, layer combinations, zone categories, fonts). It keeps the host's attribute header
// (type, index, flags, name, GUID) and the database that made it. Element records refer to
// attributes by their signed index: the index times index_sign, so one 16-bit field holds a
// fill (positive) or a composite (negative).

#include "platform/api/project_records.h"

#include <cstdint>

namespace Archi_frame
{

class Archi_database;

class Archi_attribute
{
  public:
    // A header holding only the type; no owner.
    explicit Archi_attribute(std::uint32_t type);
    // The record's header (its first 296 bytes); the owner is not owned.
    Archi_attribute(const platform::api::project::Attribute_record& record, Archi_database* owner);
    Archi_attribute(const Archi_attribute& other) = default;
    Archi_attribute& operator=(const Archi_attribute& other) = default;
    virtual ~Archi_attribute();

    // Writes the attribute into the project.
    virtual bool store(Archi_database* database) = 0;
    // 1; the composite wall answers -1.
    virtual std::int32_t index_sign() const;
    // A new heap copy of the object.
    virtual Archi_attribute* clone() const = 0;
    // Reads the attribute from the project again.
    virtual bool refresh() = 0;

    std::uint32_t get_type() const { return header.type; }
    bool is_type(std::uint32_t type) const { return header.type == type; }
    std::int16_t get_index() const { return header.index; }
    void set_index(std::uint16_t index) { header.index = static_cast<std::int16_t>(index); }
    // The index as element records hold it: index times index_sign.
    std::int16_t signed_index() const
    {
        return static_cast<std::int16_t>(header.index * index_sign());
    }
    Archi_database* get_owner() const { return owner; }
    bool is_modified() const { return modified; }

  protected:
    // The header as the host holds it: the first 296 bytes of the record (the rest zero).
    platform::api::project::Attribute_record header;
    Archi_database* owner = nullptr;
    bool modified = false;
    bool memo_loaded = false;
};

} // namespace Archi_frame
