#pragma once

// The element classes that keep their type's record part as it is: they read, store and create
// it as the line does, and send the placed element's memo along when the record says it has
// one. Fields are read and written at their record offsets.

#include "framework/database/element.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Archi_frame
{

class Archi_plain_element : public Archi_element
{
  public:
    // An element read from the project: the record part of its type.
    Archi_plain_element(const Element_record& record, Archi_drawing* drawing,
                        const Part_reference* part);
    // A new element of the type; with `defaults` set it takes the host's defaults.
    Archi_plain_element(std::uint32_t type, bool defaults);

    bool store() override;
    bool create() override;
    bool read() override;

    // The record part: its size and bytes (the header bytes as they were read).
    std::size_t record_size() const { return part_bytes.size(); }
    const std::uint8_t* record_bytes() const { return part_bytes.data(); }
    // The whole record: a zeroed buffer with the part and the element's header.
    void to_record(Element_record& record) const;

    // A field of the record part; the zero value past its end.
    template <class T> T field(std::size_t offset) const
    {
        T value{};
        if (offset + sizeof(T) <= part_bytes.size())
            std::memcpy(&value, part_bytes.data() + offset, sizeof(T));
        return value;
    }
    // Writes a field inside the record part and marks the element modified.
    template <class T> void set_field(std::size_t offset, const T& value)
    {
        if (offset + sizeof(T) > part_bytes.size())
            return;
        std::memcpy(part_bytes.data() + offset, &value, sizeof(T));
        set_modified();
    }

    // The host's defaults of the type and variation (the record part and the header); false
    // when the host has none, the element then keeping what it had.
    bool load_defaults(std::uint32_t type, std::uint32_t variation);

  protected:
    void take_record(const Element_record& record);
    // The memo a write sends: the placed one when the record says it has one.
    bool write_memo(Memo_record& memo, const Memo_record*& use);
    // create (as_new) or store with the record part and that memo.
    bool write(bool as_new);

  private:
    std::vector<std::uint8_t> part_bytes;
};

// The factory of a class made from (record, drawing, part reference).
template <class T>
std::unique_ptr<Archi_element> make_element_of(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part)
{
    return std::make_unique<T>(record, drawing, part);
}

} // namespace Archi_frame
