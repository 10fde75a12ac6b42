// The hotspot: its writes without a memo, its centre and its pen.

#include "framework/elements/hotspot.h"

#include "framework/database/attribute.h"

namespace Archi_frame
{

Archi_hotspot::~Archi_hotspot() = default;

std::unique_ptr<Archi_element> Archi_hotspot::make(const Element_record& record,
                                                   Archi_drawing* drawing,
                                                   const Part_reference* part)
{
    return std::make_unique<Archi_hotspot>(record, drawing, part);
}

bool Archi_hotspot::write_without_memo(bool as_new, const Element_record* mask,
                                       Archi_drawing* drawing)
{
    // A header that claimed a memo would make the host wait for one that never comes.
    Element_header header = get_header();
    header.has_memo = 0;
    set_header(header);
    return write(nullptr, as_new, mask, nullptr, drawing);
}

bool Archi_hotspot::store(const Element_record* mask, const Memo_record*)
{
    return write_without_memo(false, mask, nullptr);
}

bool Archi_hotspot::create(Archi_drawing* drawing)
{
    return write_without_memo(true, nullptr, drawing);
}

bool Archi_hotspot::get_centre(Archi_point& centre)
{
    centre = Archi_point(record.x, record.y, 0.0);
    return true;
}

bool Archi_hotspot::uses_pen(const Archi_attribute& attribute)
{
    return record.pen == attribute.signed_index();
}

void Archi_hotspot::set_pen(const Archi_attribute& attribute)
{
    record.pen = attribute.signed_index();
    set_modified();
}

void Archi_hotspot::set_hotspot_pen(const Archi_attribute& attribute)
{
    set_pen(attribute);
}

} // namespace Archi_frame
