#pragma once

// The cursor over the project's attributes. It walks the host's attribute tables type by type
// (1 to 14) and index by index, skipping the holes of deleted attributes, or within one type
// when a filter is set; looks attributes up by type and index or by type and name; makes the
// wrapper objects of the attribute classes through a map of factories by type; and writes
// attribute records back. Misses and host refusals answer false or null; nothing here throws.

#include "framework/database/database.h"
#include "platform/api/attribute_records.h"
#include "platform/api/project_records.h"

#include <cstdint>
#include <string>

namespace Archi_frame
{

class Archi_attribute;
class Archi_layer;

class Archi_specification : public Archi_database
{
  public:
    using Attribute_record = platform::api::project::Attribute_record;
    using Attribute_definition = platform::api::project::Attribute_definition;
    // Makes the wrapper of a record; the owner is the database that asked.
    using Factory = Archi_attribute* (*)(const Attribute_record& record, Archi_database* owner);

    // Stands on type 1 without a filter and moves to the first attribute there is.
    explicit Archi_specification(Archi_project_services* owner);
    ~Archi_specification() override;

    // ---- The cursor: true when it stands on an attribute afterwards. Without a filter it runs
    // on across the types (after the last of a type, the first of the next; before the first,
    // the last of the previous); with one it stops at the ends of the type.
    bool first() override;
    bool last() override;
    bool next() override;
    bool previous() override;

    // ---- Look-ups. A type of 0 stands for the filter (get_by_index falls back to the current
    // type as well); with no type the answer is false. A hit positions the cursor there and
    // sets the filter to the type; a miss leaves the cursor where it was. Names are resolved by
    // the host, which is given at most 255 characters.
    virtual bool find_by_name(const std::string& name, std::uint32_t type,
                              Attribute_record& record);
    virtual bool get_by_name(const std::string& name, std::uint32_t type);
    virtual bool get_by_index(std::int16_t index, std::uint32_t type);
    // Reads the attribute named by the record's header (type with index, or index 0 and the
    // name) into it.
    virtual bool seek_record(Attribute_record& record);
    // A new wrapper (the caller's) of the attribute of that type and index; the cursor does not
    // move. Null when the host has none or the type has no class.
    virtual Archi_attribute* get_attribute(std::int16_t index, std::uint32_t type);
    // A new wrapper (the caller's) of the current attribute, moving on past attributes whose
    // type has no class; null when the cursor runs out.
    virtual Archi_attribute* make_attribute();
    // Changes the attribute in place when the record's index is not 0 (slot 74), else creates
    // it (slot 73) and leaves the new index in the record.
    virtual bool store_attribute(Attribute_record& record, Attribute_definition* definition);
    // The filter becomes the type (0: none) and the cursor moves to the type's first attribute
    // (type 1 for 0); false when the type has no attributes.
    virtual bool set_type(std::uint32_t type);
    // Fills the record from the host by the type and index of its header, whatever the filter;
    // the cursor does not move.
    virtual bool read_record(Attribute_record& record);

    // ---- Layers: each writes a layer only when its flag changes.
    // Shows and unlocks the layer of that index.
    virtual void make_layer_usable(std::int16_t layer_index);
    // Shows, then unlocks; answers the unlock.
    virtual bool show_and_unlock(Archi_layer& layer);
    virtual void show_layer_by_index(std::int16_t layer_index);
    virtual bool show_layer(Archi_layer& layer);
    // Every layer's flags set to 0 and stored; false when the project has no layers.
    bool clear_layer_flags();

    // ---- The host's tables.
    // The number of attributes of the type; 0 when the host refuses.
    std::int32_t type_count(std::uint32_t type) const;
    // The attribute of that type and index into the record; false when the host has none
    // there (a deleted index, an index past the count).
    bool read_attribute(std::uint32_t type, std::int16_t index, Attribute_record& record) const;

    // ---- Where the cursor stands.
    const Attribute_record& current() const { return current_record; }
    std::uint32_t current_type() const { return type; }
    // 0 while the cursor stands on nothing.
    std::int32_t current_index() const { return index; }
    std::uint32_t type_filter() const { return filter; }
    std::int16_t current_count() const { return count; }

    // The factory of the type's class; null for a type without one.
    static Factory factory_of(std::uint32_t type);

  private:
    bool seek(std::int32_t from, bool forwards);
    void stand_on(const Attribute_record& record);

    Attribute_record current_record;
    std::uint32_t type = 1;
    std::int32_t index = 0;
    std::uint32_t filter = 0;
    std::int16_t count = 0;
};

} // namespace Archi_frame
