/*
 * Builds arcs and elliptic arcs and edits their identifier, pens and line type directly in the
 * host record. The factory picks the class from the stored axis ratio, and the elliptic class
 * differs only in how it gets its depth. Apart from the line type, which goes to the inherited
 * setter, the setters here change the record first and then mark the element modified.
 */
#include "framework/elements/arc.h"

#include "framework/database/attribute.h"
#include "framework/elements/circle.h"
#include "framework/elements/spline.h"

namespace Archi_frame
{

namespace
{
using Arc_fields = platform::api::element::Arc_record;
}

Archi_arc::Archi_arc() : Archi_round_element(true) {}

// The base fills the record with the host's defaults first, so the fields not assigned here, the
// pens among them, keep the default values. The axis ratio is stored as given: with 0.5 this
// object is still an Archi_arc, but make would read its record as an Archi_ellipse_arc.
Archi_arc::Archi_arc(const Archi_arc_description& description) : Archi_round_element(true)
{
    record.line_type = description.line_type;
    record.flag_241 = description.flag;
    record.value_128 = description.value_128;
    record.centre_x = description.centre.get_x();
    record.centre_y = description.centre.get_y();
    record.radius = description.radius;
    record.value_224 = description.value_224;
    record.value_232 = description.value_232;
    record.value_208 = description.value_208;
    record.axis_ratio = description.axis_ratio;
}

std::unique_ptr<Archi_element> Archi_arc::make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part)
{
    // The round class comes first in the template arguments, the elliptic one second; a ratio of
    // 0.999 already selects the second.
    return make_by_axis_ratio<Archi_arc, Archi_ellipse_arc>(
        record, platform::api::element::arc_axis_ratio_offset, drawing, part);
}

bool Archi_ellipse_arc::get_depth(double& depth)
{
    return elliptic_depth(record.radius, record.axis_ratio, depth);
}

std::string Archi_arc::get_id_string()
{
    return get_record_id_string(&record);
}

void Archi_arc::set_id_string(const std::string& text)
{
    set_record_id_string(&record, text);
    set_modified();
}

bool Archi_arc::uses_pen(const Archi_attribute& attribute)
{
    return any_field_holds(record, {&Arc_fields::pen, &Arc_fields::pen2}, attribute.signed_index());
}

void Archi_arc::set_pen(const Archi_attribute& attribute)
{
    put_fields(record, {&Arc_fields::pen, &Arc_fields::pen2}, attribute.signed_index());
    set_modified();
}

void Archi_arc::set_arc_line_type(const Archi_attribute& attribute)
{
    set_line_type(attribute);
}

// Leaves the first pen alone, so uses_pen still answers true for the old attribute if the first
// pen holds it.
void Archi_arc::set_second_pen(const Archi_attribute& attribute)
{
    record.pen2 = attribute.signed_index();
    set_modified();
}

void Archi_arc::set_first_pen(const Archi_attribute& attribute)
{
    record.pen = attribute.signed_index();
    set_modified();
}

} // namespace Archi_frame
