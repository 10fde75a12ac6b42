/*
 * Gives splines their identifier text, pens, line type and memo steps. Attribute setters change
 * only the record in memory and mark the element modified, so a later store has to send the
 * change. The memo steps hand shared helpers a reader that answers false, and export_memo ends in
 * a writer that does the same, so it fails on every path.
 */
#include "framework/elements/spline.h"

#include "framework/database/attribute.h"
#include "framework/elements/memo_steps.h"

namespace Archi_frame
{

namespace el = platform::api::element;

namespace
{

using Identifier = char[el::record_identifier_size];
using Spline_fields = el::Spline_record;

} // namespace

std::string get_record_id_string(const void* record)
{
    // The untyped pointer is trusted to address a record with the identifier field at this offset:
    // the 16 bytes from 136 to 151 are viewed in place as a char array.
    return id_text_of(*reinterpret_cast<const Identifier*>(static_cast<const char*>(record) +
                                                           el::record_identifier_offset));
}

void set_record_id_string(void* record, const std::string& text)
{
    // Only the bytes change here; a caller that owns an element has to mark it modified itself, as
    // Archi_spline::set_id_string does.
    put_id_text(
        *reinterpret_cast<Identifier*>(static_cast<char*>(record) + el::record_identifier_offset),
        text);
}

bool Archi_spline_memo::read_spline(const Memo_record&)
{
    return false;
}

bool Archi_spline_memo::write_spline(Memo_record&)
{
    return false;
}

std::string Archi_spline::get_id_string()
{
    return get_record_id_string(&record);
}

void Archi_spline::set_id_string(const std::string& text)
{
    set_record_id_string(&record, text);
    set_modified();
}

void Archi_spline::set_spline_line_type(const Archi_attribute& attribute)
{
    set_line_type(attribute);
}

bool Archi_spline::ensure_loaded()
{
    return memo_ensure_loaded(*this, *this, has_data(),
                              [this](const Memo_record& memo) { return read_spline(memo); });
}

bool Archi_spline::reload()
{
    return memo_reload(*this, *this, has_data(),
                       [this](const Memo_record& memo) { return read_spline(memo); });
}

bool Archi_spline::load_from_host()
{
    return memo_load_from_host(*this, *this, has_data(),
                               [this](const Memo_record& memo) { return read_spline(memo); });
}

bool Archi_spline::export_memo(Memo_record& memo)
{
    if (!ensure_loaded())
        return false;
    memo = Memo_record{};
    return write_spline(memo);
}

bool Archi_spline::read()
{
    if (!read_record())
        return false;
    // Reached only after the record was read, so a failed read does not clear the loaded flag
    // here.
    set_loaded(false);
    return true;
}

bool Archi_spline::uses_pen(const Archi_attribute& attribute)
{
    return any_field_holds(record, {&Spline_fields::pen, &Spline_fields::pen2},
                           attribute.signed_index());
}

void Archi_spline::set_pen(const Archi_attribute& attribute)
{
    // Both pens get the same index, while uses_pen is satisfied by either one.
    put_fields(record, {&Spline_fields::pen, &Spline_fields::pen2}, attribute.signed_index());
    set_modified();
}

bool Archi_spline::uses_line_type(const Archi_attribute& attribute)
{
    return record.line_type == attribute.signed_index();
}

void Archi_spline::set_line_type(const Archi_attribute& attribute)
{
    record.line_type = attribute.signed_index();
    set_modified();
}

void Archi_spline::set_second_pen(const Archi_attribute& attribute)
{
    record.pen2 = attribute.signed_index();
    set_modified();
}

void Archi_spline::set_first_pen(const Archi_attribute& attribute)
{
    record.pen = attribute.signed_index();
    set_modified();
}

} // namespace Archi_frame
