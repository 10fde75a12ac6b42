/*
 * Keeps a line's end points, pens and line type in a record of its own and exchanges them with the
 * host through a larger element buffer. For create and store, put fills the buffer from the
 * record, the element base makes the host call, and take copies the buffer back; read needs only
 * the last two steps. The setters change the record and mark the line modified, so a create or
 * store must follow for the host to see the change.
 */
#include "framework/elements/line.h"

#include "framework/base/project_services.h"
#include "framework/database/attribute_classes.h"
#include "framework/database/spec_cache.h"
#include "framework/elements/dimension_point.h"

#include <cstring>

namespace Archi_frame
{

Archi_line::Archi_line() : Archi_element(element_type)
{
    Element_record buffer;
    get_defaults(buffer, element_type);
    take(buffer);
}

Archi_line::Archi_line(const Element_record& buffer, Archi_drawing* drawing,
                       const Part_reference* part)
    : Archi_element(buffer.header, drawing, part)
{
    take(buffer);
}

Archi_line::Archi_line(const Archi_line& other) = default;

Archi_line& Archi_line::operator=(const Archi_line& other) = default;

Archi_line::~Archi_line() = default;

std::unique_ptr<Archi_element> Archi_line::make(const Element_record& record,
                                                Archi_drawing* drawing, const Part_reference* part)
{
    return std::make_unique<Archi_line>(record, drawing, part);
}

// Copies the leading part of the buffer and touches only the record; the element base keeps its
// own header, which the caller must set when it changes.
void Archi_line::take(const Element_record& buffer)
{
    std::memcpy(static_cast<void*>(&record), &buffer, sizeof record);
}

void Archi_line::put(Element_record& buffer) const
{
    // Blanking first leaves zeroed or default bytes beyond the record rather than leftovers of an
    // earlier use.
    buffer = Element_record{};
    std::memcpy(static_cast<void*>(&buffer), &record, sizeof record);
    // The element's own header is the one that counts; the copy inside follows it.
    buffer.header = get_header();
}

bool Archi_line::create()
{
    return create(nullptr);
}

bool Archi_line::create(Archi_drawing* drawing)
{
    Element_record buffer;
    put(buffer);
    const bool created = Archi_element::create(buffer, nullptr, drawing);
    // The buffer is taken back even after a failure, so the record then holds whatever the base
    // left in it.
    take(buffer);
    return created;
}

bool Archi_line::store()
{
    return store(nullptr);
}

bool Archi_line::store(const Element_record* values)
{
    Element_record buffer;
    put(buffer);
    // Without separate values the buffer serves as both arguments.
    const bool stored = Archi_element::store(buffer, values != nullptr ? values : &buffer, nullptr);
    take(buffer);
    return stored;
}

bool Archi_line::read()
{
    Element_record buffer;
    if (!Archi_element::read(buffer))
        return false;
    take(buffer);
    // take has updated only the header copy inside the record. Without this line the next put
    // would write the old header over the one just read.
    set_header(buffer.header);
    return true;
}

std::uint16_t Archi_line::get_line_type_index()
{
    // The result is unsigned, so a stored -1 comes back as 65535; uses_line_type compares the
    // signed value.
    return static_cast<std::uint16_t>(record.line_type);
}

bool Archi_line::get_width(double& width)
{
    // The width is the plan length: from (2, 1) to (6, 4) it is 5.
    width = get_end().distance_2d(get_begin());
    return true;
}

bool Archi_line::get_centre(Archi_point& centre)
{
    // The midpoint of (2, 1) and (6, 4) is (4, 2.5). Only x and y are written, so the caller's z
    // stays.
    centre.set_x(record.begin_x + (record.end_x - record.begin_x) / 2.0);
    centre.set_y(record.begin_y + (record.end_y - record.begin_y) / 2.0);
    return true;
}

bool Archi_line::uses_pen(const Archi_attribute& attribute)
{
    const std::int16_t index = attribute.signed_index();
    // A match on either pen counts, while set_pen replaces both; the first and second pen setters
    // change one alone.
    return index == record.pen || index == record.pen2;
}

bool Archi_line::uses_line_type(const Archi_attribute& attribute)
{
    return attribute.signed_index() == record.line_type;
}

void Archi_line::set_pen(const Archi_attribute& attribute)
{
    record.pen = attribute.signed_index();
    record.pen2 = attribute.signed_index();
    set_modified();
}

void Archi_line::set_line_type(const Archi_attribute& attribute)
{
    record.line_type = attribute.signed_index();
    set_modified();
}

void Archi_line::set_own_line_type(const Archi_attribute& attribute)
{
    set_line_type(attribute);
}

void Archi_line::set_second_pen(const Archi_attribute& attribute)
{
    record.pen2 = attribute.signed_index();
    set_modified();
}

void Archi_line::set_first_pen(const Archi_attribute& attribute)
{
    record.pen = attribute.signed_index();
    set_modified();
}

Archi_line* Archi_line::cast(Archi_element* element)
{
    return dynamic_cast<Archi_line*>(element);
}

const Archi_line* Archi_line::cast(const Archi_element* element)
{
    return dynamic_cast<const Archi_line*>(element);
}

Archi_line_type* Archi_line::get_line_type_attribute()
{
    Archi_project_services* context = Archi_project_services::current();
    Archi_spec_cache* cache = context == nullptr ? nullptr : context->get_spec_cache();
    if (cache == nullptr)
        return nullptr;
    // The object comes from the cache and is not the caller's to delete. An entry of another class
    // answers null, which get_line_type_name turns into an empty name.
    return dynamic_cast<Archi_line_type*>(
        cache->get_cached(record.line_type, Archi_line_type::attribute_type));
}

std::string Archi_line::get_line_type_name()
{
    const Archi_line_type* line_type = get_line_type_attribute();
    return line_type == nullptr ? std::string() : line_type->get_name();
}

bool Archi_line::get_dimension_point(std::uint32_t end, Archi_dimension_point& point)
{
    return Archi_dimension_point::read_node(*this, end_node_kind, end, point);
}

// The z of the point is dropped, and the other end stays put, so the line's length and direction
// change.
void Archi_line::set_begin(const Archi_point& point)
{
    record.begin_x = point.get_x();
    record.begin_y = point.get_y();
    set_modified();
}

void Archi_line::set_end(const Archi_point& point)
{
    record.end_x = point.get_x();
    record.end_y = point.get_y();
    set_modified();
}

} // namespace Archi_frame
