#pragma once

// The base of the element classes that keep a typed copy of the first bytes of the host's
// element record (columns, beams, texts, labels, hotspots): the record copy, its header in step
// with the element's, the constructors of the family and the one write every class makes.
//
// The header held by Archi_element is copied over the record's before every write, so that
// changes made through the element base (the layer) reach the host; the header the host answers
// comes back into both.

#include "framework/database/element.h"
#include "framework/database/memo.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

namespace Archi_frame
{

class Archi_drawing;

// One write of a record copy: a placed element is changed in place (store) or a new one
// created (create, into the drawing or the element's own). With a memo part, a memo goes
// along and the header says so: the given one, else the exported one, else (for a placed
// element) the one the project holds; false, with nothing written, when none can be had. A
// memo built here is disposed after the call whatever its outcome. Without a memo part no
// memo record is sent and the header's flag stays as it is (the host refuses a store whose
// header says a memo goes with it). `whole` holds the record copy before and the host's answer
// after.
bool write_element_record(Archi_element& element, Archi_memo* memo_part, bool as_new,
                          Element_record& whole, const Element_record* mask,
                          const Memo_record* memo, Archi_drawing* drawing);

// The identifier text of a 16-byte field: up to its first zero byte, or all 16 bytes.
std::string id_text_of(const char (&field)[16]);
// The first 15 characters into the field, zeros after them (byte 15 always zero).
void put_id_text(char (&field)[16], const std::string& text);

// The attribute tests and setters by kind over a class's fields of that kind: a test answers at
// the first field (in the order given) holding the value; a setter writes every one.
template <class Record>
bool any_field_holds(const Record& record, std::initializer_list<std::int16_t Record::*> fields,
                     std::int16_t value)
{
    for (std::int16_t Record::*field : fields)
        if (record.*field == value)
            return true;
    return false;
}
template <class Record>
void put_fields(Record& record, std::initializer_list<std::int16_t Record::*> fields,
                std::int16_t value)
{
    for (std::int16_t Record::*field : fields)
        record.*field = value;
}

// Base: Archi_element, or a family base derived from it with the same constructors (the
// dimensions' abstract base).
template <class Record, std::uint32_t Type, class Base = Archi_element>
class Archi_record_element : public Base
{
  public:
    static constexpr std::uint32_t element_type = Type;
    static constexpr std::size_t record_size = sizeof(Record);

    // An element read from the project: the first bytes of its record.
    Archi_record_element(const Element_record& from, Archi_drawing* drawing,
                         const Part_reference* part)
        : Base(from.header, drawing, part)
    {
        take_record(from);
    }
    // A new element of the type: with `defaults` the host's default settings (a zeroed record
    // of the type when it has none), else a zeroed record of the type; not placed, modified.
    explicit Archi_record_element(bool defaults) : Base(Type)
    {
        record.header.type = Type;
        if (defaults)
        {
            Element_record settings;
            this->get_defaults(settings, Type);
            take_record(settings);
        }
    }
    Archi_record_element(const Archi_record_element& other) = default;
    Archi_record_element& operator=(const Archi_record_element& other) = delete;

    const Record& get_record() const { return record; }
    // The whole record: a zeroed buffer with the copy and the element's header.
    void to_record(Element_record& out) const
    {
        out = Element_record{};
        std::memcpy(static_cast<void*>(&out), &record, sizeof record);
        out.header = this->get_header();
    }
    // A field of the record copy by offset; the zero value past its end.
    template <class T> T field(std::size_t offset) const
    {
        T value{};
        if (offset + sizeof(T) <= sizeof record)
            std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof(T));
        return value;
    }
    // Writes a field inside the record copy and marks the element modified.
    template <class T> void set_field(std::size_t offset, const T& value)
    {
        if (offset + sizeof(T) > sizeof record)
            return;
        std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + offset, &value, sizeof(T));
        this->set_modified();
    }

  protected:
    void take_record(const Element_record& from)
    {
        std::memcpy(static_cast<void*>(&record), &from, sizeof record);
    }
    // The family's read: the record and header again; the memo is left to the class.
    bool read_record()
    {
        Element_record whole;
        if (!this->Archi_element::read(whole))
            return false;
        take_record(whole);
        this->set_header(whole.header);
        return true;
    }
    bool write(Archi_memo* memo_part, bool as_new, const Element_record* mask,
               const Memo_record* memo, Archi_drawing* drawing)
    {
        Element_record whole;
        to_record(whole);
        const bool written =
            write_element_record(*this, memo_part, as_new, whole, mask, memo, drawing);
        take_record(whole);
        record.header = this->get_header();
        return written;
    }

    Record record;
};

// A record-copy class without a memo: store, create and read send and take the record alone.
template <class Record, std::uint32_t Type, class Base = Archi_element>
class Archi_memoless_element : public Archi_record_element<Record, Type, Base>
{
    using Parent = Archi_record_element<Record, Type, Base>;

  public:
    using Parent::Parent;

    bool store() override { return store(nullptr); }
    // Changes a placed element in place (the mask defaults to the record), creates one that is
    // not placed.
    bool store(const Element_record* mask)
    {
        return this->write(nullptr, false, mask, nullptr, nullptr);
    }
    bool create() override { return create(nullptr); }
    // Places the element as a new one in the drawing, else its own.
    bool create(Archi_drawing* drawing)
    {
        return this->write(nullptr, true, nullptr, nullptr, drawing);
    }
    bool read() override { return this->read_record(); }
};

} // namespace Archi_frame
