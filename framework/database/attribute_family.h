#pragma once

// What every attribute class shares: a byte copy of the leading part of the host's attribute
// record that its type uses (its type record, which begins with its own copy of the header),
// the store, clone and refresh over it, and the factory the specification's map holds.

#include "framework/database/attribute.h"
#include "platform/api/attribute_records.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Archi_frame
{

template <class Derived, std::uint32_t Type, std::size_t Size>
class Archi_attribute_family : public Archi_attribute
{
    static_assert(Size >= platform::api::project::attribute_header_size &&
                  Size <= sizeof(platform::api::project::Attribute_record));

  public:
    static constexpr std::uint32_t attribute_type = Type;
    static constexpr std::size_t record_size = Size;

    // The type alone, the type record zeroed.
    Archi_attribute_family() : Archi_attribute(Type) {}
    // The header and the type record from the record.
    Archi_attribute_family(const Attribute_record& record, Archi_database* owner)
        : Archi_attribute(record, owner)
    {
        std::memcpy(type_record, &record, Size);
    }
    Archi_attribute_family(const Archi_attribute_family& other) = default;
    Archi_attribute_family& operator=(const Archi_attribute_family& other) = default;

    static Archi_attribute* factory(const Attribute_record& record, Archi_database* owner)
    {
        return new Derived(record, owner);
    }

    // Header and type record go into the project; the header comes back (a created attribute
    // with its new index), the type record stays as it was.
    bool store(Archi_database* database) override
    {
        Attribute_record record;
        std::memcpy(static_cast<void*>(&record), type_record, Size);
        return store_record(record, database);
    }
    Archi_attribute* clone() const override
    {
        return new Derived(static_cast<const Derived&>(*this));
    }
    bool refresh() override
    {
        Attribute_record record;
        if (!refresh_record(record))
            return false;
        std::memcpy(type_record, &record, Size);
        return true;
    }

    const std::uint8_t* get_type_record() const { return type_record; }

  protected:
    template <class T> T type_field(std::size_t offset) const
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T value{};
        if (offset + sizeof(T) <= Size)
            std::memcpy(&value, type_record + offset, sizeof(T));
        return value;
    }
    template <class T> void set_type_field(std::size_t offset, const T& value)
    {
        if (offset + sizeof(T) <= Size)
            std::memcpy(type_record + offset, &value, sizeof(T));
    }

    std::uint8_t type_record[Size] = {};
};

} // namespace Archi_frame
