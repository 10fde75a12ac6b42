// The beam's fields, attributes and setters; its life cycle and memo are the gable element's.

#include "framework/elements/beam.h"

#include "framework/database/attribute.h"

#include <cmath>

namespace Archi_frame
{

using Beam_record = platform::api::element::Beam_record;

Archi_beam::~Archi_beam() = default;

std::unique_ptr<Archi_element> Archi_beam::make(const Element_record& record,
                                                Archi_drawing* drawing, const Part_reference* part)
{
    return std::make_unique<Archi_beam>(record, drawing, part);
}

bool Archi_beam::get_width(double& width)
{
    // Begin (0, 0) and end (3, 4) give 5. Coinciding points give 0, still with a true result.
    width = std::hypot(record.end_x - record.begin_x, record.end_y - record.begin_y);
    return true;
}

// Depth and height are stored values, unlike the width, which is worked out from the two end
// points.
bool Archi_beam::get_depth(double& depth)
{
    depth = record.depth;
    return true;
}

bool Archi_beam::get_height(double& height)
{
    height = record.height;
    return true;
}

bool Archi_beam::get_centre(Archi_point& centre)
{
    // Begin (0, 0) and end (4, 2) give (2, 1). Setting the coordinates one by one is what keeps
    // the caller's z; assigning a new point would lose it.
    centre.set_x((record.begin_x + record.end_x) / 2.0);
    centre.set_y((record.begin_y + record.end_y) / 2.0);
    return true;
}

std::string Archi_beam::get_id_string()
{
    return id_text_of(record.identifier);
}

void Archi_beam::set_id_string(const std::string& text)
{
    put_id_text(record.identifier, text);
    set_modified();
}

// The member pointer given to put selects the record field, and put does the writing and marking.
// This setter and those below differ only in that pointer.
void Archi_beam::set_fill_field(const Archi_attribute& attribute)
{
    put(&Beam_record::fill, attribute);
}

// Changes one of the three line types; the other two keep their values.
void Archi_beam::set_line_type_1(const Archi_attribute& attribute)
{
    put(&Beam_record::line_type1, attribute);
}

void Archi_beam::set_line_type_2(const Archi_attribute& attribute)
{
    put(&Beam_record::line_type2, attribute);
}

void Archi_beam::set_line_type_3(const Archi_attribute& attribute)
{
    put(&Beam_record::line_type3, attribute);
}

// The material numbers follow the order in Beam_attribute_fields, not the record layout: material
// 1 is at 126 and material 4 at 120.
void Archi_beam::set_material_1(const Archi_attribute& attribute)
{
    put(&Beam_record::material1, attribute);
}

void Archi_beam::set_material_2(const Archi_attribute& attribute)
{
    put(&Beam_record::material2, attribute);
}

void Archi_beam::set_material_3(const Archi_attribute& attribute)
{
    put(&Beam_record::material3, attribute);
}

void Archi_beam::set_material_4(const Archi_attribute& attribute)
{
    put(&Beam_record::material4, attribute);
}

void Archi_beam::set_material_5(const Archi_attribute& attribute)
{
    put(&Beam_record::material5, attribute);
}

// The four numbered pens are the ones listed in Beam_attribute_fields, so a value written here is
// found by a pen test over that list.
void Archi_beam::set_pen_1(const Archi_attribute& attribute)
{
    put(&Beam_record::pen1, attribute);
}

// Since this field is in none of the lists in Beam_attribute_fields, an attribute held only here
// is not found by the tests by kind.
void Archi_beam::set_other_attribute(const Archi_attribute& attribute)
{
    put(&Beam_record::other, attribute);
}

void Archi_beam::set_pen_2(const Archi_attribute& attribute)
{
    put(&Beam_record::pen2, attribute);
}

void Archi_beam::set_pen_3(const Archi_attribute& attribute)
{
    put(&Beam_record::pen3, attribute);
}

void Archi_beam::set_pen_4(const Archi_attribute& attribute)
{
    put(&Beam_record::pen4, attribute);
}

} // namespace Archi_frame
