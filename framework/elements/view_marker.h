#pragma once

// Worksheet and detail markers (types 35 and 32): twins that differ only in their element type
// and the kind of the drawing window they own (12 and 3). Each holds its boundary in the memo;
// a boundary without points is written without a memo.

#include "framework/database/polygon_memo.h"
#include "framework/elements/record_element.h"
#include "platform/api/environment_records.h"
#include "platform/api/view_marker_records.h"

#include <cstdint>
#include <functional>

namespace Archi_frame
{

class Archi_attribute;
class Archi_object;

using Database_info = platform::api::environment::Database_info;

template <std::uint32_t Type, std::uint32_t Kind>
class Archi_view_marker
    : public Archi_record_element<platform::api::element::View_marker_record, Type>,
      public Archi_polygon_memo
{
  public:
    using View_marker_record = platform::api::element::View_marker_record;
    using Base = Archi_record_element<View_marker_record, Type>;
    static constexpr std::uint32_t database_kind = Kind;

    // A new marker: with `defaults` the host's default settings of its type, else a zeroed
    // record of the type.
    explicit Archi_view_marker(bool defaults);
    Archi_view_marker(const Element_record& record, Archi_drawing* drawing,
                      const Part_reference* part);
    // The element and the record, not the boundary: the copy loads its own on first use.
    Archi_view_marker(const Archi_view_marker& other);
    ~Archi_view_marker() override;

    bool store() override { return store(nullptr, nullptr); }
    bool store(const Element_record* values, const Memo_record* memo);
    bool create() override { return create(nullptr); }
    bool create(Archi_drawing* drawing);
    // The record and header again; a boundary loaded before stays.
    bool read() override;
    // Places the marker together with the library-part object that marks it.
    bool create_with_marker(Archi_drawing* drawing, Archi_object& marker);

    bool uses_pen(const Archi_attribute& attribute) override;
    bool uses_line_type(const Archi_attribute& attribute) override;
    void set_pen(const Archi_attribute& attribute) override;
    void set_line_type(const Archi_attribute& attribute) override;
    virtual void set_line_type_field(const Archi_attribute& attribute);
    virtual void set_pen_field(const Archi_attribute& attribute);

    // The object's record copy as a whole element record (zeros past it).
    static Element_record get_marker_record(const Archi_object& marker);
    // The kind of the marker's window and its database identifier; the rest zero.
    Database_info get_database_info() const;
    // The identifier's bytes 10 to 15 match the marker's (kind and bytes 8-9 not compared).
    bool is_own_database(const Database_info& info) const;

    bool ensure_loaded() override;
    bool reload() override;
    bool load_from_host() override;
    bool export_memo(Memo_record& memo) override;

  private:
    using Host_write = std::function<bool(Element_record& whole, const Memo_record* memo)>;
    // One write of the record copy by `send`, with the memo that goes along (none for a
    // boundary without points); false, nothing written, when no memo can be had.
    bool write(const Memo_record* memo, const Host_write& send);
    // The memo a write sends: given, exported, else the project's; false with none.
    bool memo_for_write(const Memo_record*& use, Memo_record& own);
    bool sends_memo() const { return this->record.counts.points >= 1; }
};

extern template class Archi_view_marker<35, 12>;
extern template class Archi_view_marker<32, 3>;

} // namespace Archi_frame
