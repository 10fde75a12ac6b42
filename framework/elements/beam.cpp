// The beam's fields, attributes and setters; its life cycle and memo are the gable element's.

#include "framework/elements/beam.h"

#include "framework/database/attribute.h"

#include <cmath>

namespace Archi_frame
{

using Beam_record = platform::api::element::Beam_record;

namespace
{

constexpr std::initializer_list<std::int16_t Beam_record::*> pens = {
    &Beam_record::pen1, &Beam_record::pen2, &Beam_record::pen3, &Beam_record::pen4};
constexpr std::initializer_list<std::int16_t Beam_record::*> line_types = {
    &Beam_record::line_type1, &Beam_record::line_type2, &Beam_record::line_type3};
constexpr std::initializer_list<std::int16_t Beam_record::*> materials = {
    &Beam_record::material1, &Beam_record::material2, &Beam_record::material3,
    &Beam_record::material4, &Beam_record::material5};

} // namespace

Archi_beam::~Archi_beam() = default;

std::unique_ptr<Archi_element> Archi_beam::make(const Element_record& record,
                                                Archi_drawing* drawing, const Part_reference* part)
{
    return std::make_unique<Archi_beam>(record, drawing, part);
}

bool Archi_beam::get_width(double& width)
{
    width = std::hypot(record.end_x - record.begin_x, record.end_y - record.begin_y);
    return true;
}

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

bool Archi_beam::uses_pen(const Archi_attribute& attribute)
{
    return any_field_holds(record, pens, attribute.signed_index());
}

bool Archi_beam::uses_material(const Archi_attribute& attribute)
{
    return any_field_holds(record, materials, attribute.signed_index());
}

bool Archi_beam::uses_line_type(const Archi_attribute& attribute)
{
    return any_field_holds(record, line_types, attribute.signed_index());
}

bool Archi_beam::uses_fill(const Archi_attribute& attribute)
{
    return record.fill == attribute.signed_index();
}

void Archi_beam::set_pen(const Archi_attribute& attribute)
{
    put_fields(record, pens, attribute.signed_index());
    set_modified();
}

void Archi_beam::set_material(const Archi_attribute& attribute)
{
    put_fields(record, materials, attribute.signed_index());
    set_modified();
}

void Archi_beam::set_line_type(const Archi_attribute& attribute)
{
    put_fields(record, line_types, attribute.signed_index());
    set_modified();
}

void Archi_beam::set_fill(const Archi_attribute& attribute)
{
    put(&Beam_record::fill, attribute);
}

void Archi_beam::put(std::int16_t Beam_record::*field, const Archi_attribute& attribute)
{
    record.*field = attribute.signed_index();
    set_modified();
}

void Archi_beam::set_fill_field(const Archi_attribute& attribute)
{
    put(&Beam_record::fill, attribute);
}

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

void Archi_beam::set_pen_1(const Archi_attribute& attribute)
{
    put(&Beam_record::pen1, attribute);
}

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
