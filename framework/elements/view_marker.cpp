/*
 * Holds a marker's host record and its boundary in memory and moves both to and from the host.
 * Every store and create ends in write, which picks a memo, sends record and memo through a
 * callback and takes the record back afterwards. The boundary is loaded on demand: the loading
 * methods give shared memo helpers a callback that reads the memo together with the counts in the
 * record, so counts and boundary have to stay in step. The attribute setters change the record
 * copy and mark the element modified; a store or create is what sends the change.
 */
#include "framework/elements/view_marker.h"

#include "framework/database/attribute.h"
#include "framework/database/memo.h"
#include "framework/elements/memo_steps.h"
#include "framework/elements/object.h"

#include <cstring>

namespace Archi_frame
{

template <std::uint32_t Type, std::uint32_t Kind>
Archi_view_marker<Type, Kind>::Archi_view_marker(bool defaults) : Base(defaults)
{
}

template <std::uint32_t Type, std::uint32_t Kind>
Archi_view_marker<Type, Kind>::Archi_view_marker(const Element_record& record,
                                                 Archi_drawing* drawing, const Part_reference* part)
    : Base(record, drawing, part)
{
}

// Archi_memo is a virtual base, so this constructor has to name it; built by default, it and the
// polygon memo start fresh instead of from other.
template <std::uint32_t Type, std::uint32_t Kind>
Archi_view_marker<Type, Kind>::Archi_view_marker(const Archi_view_marker& other)
    : Archi_memo(), Base(other), Archi_polygon_memo()
{
}

template <std::uint32_t Type, std::uint32_t Kind>
Archi_view_marker<Type, Kind>::~Archi_view_marker() = default;

// On true, use points at the caller's memo or at own, so own has to outlive the send. The export
// is tried before the project's memo because it carries boundary changes made in memory.
template <std::uint32_t Type, std::uint32_t Kind>
bool Archi_view_marker<Type, Kind>::memo_for_write(const Memo_record*& use, Memo_record& own)
{
    if (use != nullptr)
        return true;
    if (export_memo(own))
    {
        use = &own;
        return true;
    }
    // A failed export may have left handles in own; they are released before get_memo fills the
    // same record.
    host_dispose_memo(own);
    if (this->is_placed() && this->get_memo(own))
    {
        use = &own;
        return true;
    }
    host_dispose_memo(own);
    return false;
}

template <std::uint32_t Type, std::uint32_t Kind>
bool Archi_view_marker<Type, Kind>::write(const Memo_record* memo, const Host_write& send)
{
    Memo_record own;
    // Declared after own, so it is destroyed first and covers every return below.
    const Archi_memo_disposer dispose(own);
    if (!memo_for_write(memo, own))
        return false;
    // A boundary without points goes without its memo, and the header says so.
    const bool with_memo = sends_memo();
    Element_header header = this->get_header();
    header.has_memo = with_memo ? 1 : 0;
    this->set_header(header);
    Element_record whole;
    this->to_record(whole);
    const bool written = send(whole, with_memo ? memo : nullptr);
    // Taken back even when the send failed. The header then comes from the element, which keeps
    // the two header copies equal.
    this->take_record(whole);
    this->record.header = this->get_header();
    return written;
}

template <std::uint32_t Type, std::uint32_t Kind>
bool Archi_view_marker<Type, Kind>::store(const Element_record* values, const Memo_record* memo)
{
    return write(memo, [&](Element_record& whole, const Memo_record* sent)
                 { return Archi_element::store(whole, values, sent); });
}

template <std::uint32_t Type, std::uint32_t Kind>
bool Archi_view_marker<Type, Kind>::create(Archi_drawing* drawing)
{
    return write(nullptr, [&](Element_record& whole, const Memo_record* sent)
                 { return Archi_element::create(whole, sent, drawing); });
}

template <std::uint32_t Type, std::uint32_t Kind> bool Archi_view_marker<Type, Kind>::read()
{
    return this->read_record();
}

template <std::uint32_t Type, std::uint32_t Kind>
bool Archi_view_marker<Type, Kind>::create_with_marker(Archi_drawing* drawing, Archi_object& marker)
{
    // Lives outside the callback so that it is disposed after the host call, and is filled inside
    // it so that nothing is fetched when the element has no memo of its own.
    Memo_record marker_memo;
    const Archi_memo_disposer dispose_marker(marker_memo);
    const Element_record marker_record = get_marker_record(marker);
    return write(nullptr,
                 [&](Element_record& whole, const Memo_record* sent)
                 {
                     // The marker's memo once the element's own is had.
                     marker.get_memo_record(marker_memo);
                     return Archi_element::create_with_marker(whole, sent, drawing, &marker_record,
                                                              &marker_memo, nullptr, nullptr);
                 });
}

template <std::uint32_t Type, std::uint32_t Kind>
bool Archi_view_marker<Type, Kind>::uses_pen(const Archi_attribute& attribute)
{
    // Signed values are compared, so an attribute of value 5 does not match a field of -5.
    return this->record.pen == attribute.signed_index();
}

template <std::uint32_t Type, std::uint32_t Kind>
bool Archi_view_marker<Type, Kind>::uses_line_type(const Archi_attribute& attribute)
{
    return this->record.line_type == attribute.signed_index();
}

template <std::uint32_t Type, std::uint32_t Kind>
void Archi_view_marker<Type, Kind>::set_pen(const Archi_attribute& attribute)
{
    // Goes through the virtual field setter, so a subclass that overrides set_pen_field changes
    // this path too.
    set_pen_field(attribute);
}

template <std::uint32_t Type, std::uint32_t Kind>
void Archi_view_marker<Type, Kind>::set_line_type(const Archi_attribute& attribute)
{
    set_line_type_field(attribute);
}

template <std::uint32_t Type, std::uint32_t Kind>
void Archi_view_marker<Type, Kind>::set_line_type_field(const Archi_attribute& attribute)
{
    this->record.line_type = attribute.signed_index();
    this->set_modified();
}

template <std::uint32_t Type, std::uint32_t Kind>
void Archi_view_marker<Type, Kind>::set_pen_field(const Archi_attribute& attribute)
{
    this->record.pen = attribute.signed_index();
    this->set_modified();
}

template <std::uint32_t Type, std::uint32_t Kind>
Element_record Archi_view_marker<Type, Kind>::get_marker_record(const Archi_object& marker)
{
    Element_record whole;
    const auto& part = marker.get_record();
    // Keeps the copy below from running past whole should the object's record grow.
    static_assert(sizeof part <= sizeof whole);
    std::memcpy(static_cast<void*>(&whole), &part, sizeof part);
    return whole;
}

template <std::uint32_t Type, std::uint32_t Kind>
Database_info Archi_view_marker<Type, Kind>::get_database_info() const
{
    Database_info info;
    info.type = Kind;
    info.id_8 = this->record.database_8;
    info.id_10 = this->record.database_10;
    info.index = this->record.database_index;
    return info;
}

template <std::uint32_t Type, std::uint32_t Kind>
bool Archi_view_marker<Type, Kind>::is_own_database(const Database_info& info) const
{
    return info.id_10 == this->record.database_10 && info.index == this->record.database_index;
}

template <std::uint32_t Type, std::uint32_t Kind>
bool Archi_view_marker<Type, Kind>::ensure_loaded()
{
    // has_polygon() is evaluated before the helper starts, so it gives the state before any load.
    return memo_ensure_loaded(*this, *this, has_polygon(),
                              [this](const Memo_record& memo)
                              { return read_memo(this->record.counts, memo); });
}

template <std::uint32_t Type, std::uint32_t Kind> bool Archi_view_marker<Type, Kind>::reload()
{
    return memo_reload(*this, *this, has_polygon(),
                       [this](const Memo_record& memo)
                       { return read_memo(this->record.counts, memo); });
}

template <std::uint32_t Type, std::uint32_t Kind>
bool Archi_view_marker<Type, Kind>::load_from_host()
{
    return memo_load_from_host(*this, *this, has_polygon(),
                               [this](const Memo_record& memo)
                               { return read_memo(this->record.counts, memo); });
}

template <std::uint32_t Type, std::uint32_t Kind>
bool Archi_view_marker<Type, Kind>::export_memo(Memo_record& memo)
{
    if (!ensure_loaded())
        return false;
    // The record is blanked, not disposed: a caller must not pass one that still owns handles.
    memo = Memo_record{};
    return write_memo(this->record.counts, memo, false, false);
}

// The member bodies are in this source file, not in the header, so a further pair of type and kind
// needs its own line here or its users fail to link.
template class Archi_view_marker<35, 12>;
template class Archi_view_marker<32, 3>;

} // namespace Archi_frame
