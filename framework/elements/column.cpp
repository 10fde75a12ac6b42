// The column's fields, attributes and setters; its life cycle and memo are the gable
// element's.

#include "framework/elements/column.h"

#include "framework/base/project_services.h"
#include "framework/database/attribute.h"
#include "framework/database/spec_cache.h"

namespace Archi_frame
{

using Column_record = platform::api::element::Column_record;

Archi_column::~Archi_column() = default;

std::unique_ptr<Archi_element>
Archi_column::make(const Element_record& record, Archi_drawing* drawing, const Part_reference* part)
{
    return std::make_unique<Archi_column>(record, drawing, part);
}

// Looks up the column's first or second fill in the project's spec cache. The answer is null when
// there is no current project context or it has no cache, so callers must check it. The index is
// read from the record on each call, so a fill set just before is the one looked up.
Archi_attribute* Archi_column::get_attribute(std::uint32_t which)
{
    Archi_project_services* context = Archi_project_services::current();
    Archi_spec_cache* cache = context != nullptr ? context->get_spec_cache() : nullptr;
    if (cache == nullptr)
        return nullptr;
    return cache->get_cached(get_attribute_index(which), 4);
}

// Not a range check: 0 selects the first fill and any other value, 1 or 7 alike, the second.
std::int16_t Archi_column::get_attribute_index(std::uint32_t which)
{
    return which != 0 ? record.fill2 : record.fill1;
}

// The width is stored in the record, where a beam computes it from its end points.
bool Archi_column::get_width(double& width)
{
    width = record.width;
    return true;
}

bool Archi_column::get_depth(double& depth)
{
    depth = record.depth;
    return true;
}

bool Archi_column::get_height(double& height)
{
    height = record.height;
    return true;
}

bool Archi_column::get_centre(Archi_point& centre)
{
    // Replaces the whole point, so z becomes 0 whatever the caller had there; a beam's get_centre
    // keeps it.
    centre = Archi_point(record.x, record.y, 0.0);
    return true;
}

std::string Archi_column::get_id_string()
{
    return id_text_of(record.identifier);
}

// The identifier is changed in the record first, then the column is marked modified.
void Archi_column::set_id_string(const std::string& text)
{
    put_id_text(record.identifier, text);
    set_modified();
}

void Archi_column::set_fill_1_attribute(const Archi_attribute& attribute)
{
    put(&Column_record::fill1, attribute);
}

// Writes the same field as set_fill_1_attribute, so the later of the two calls wins: index 5
// through one and then 9 through the other leaves 9. get_attribute_index(0) reads this field.
void Archi_column::set_fill_1_structure_attribute(const Archi_attribute& attribute)
{
    put(&Column_record::fill1, attribute);
}

void Archi_column::set_fill_2_attribute(const Archi_attribute& attribute)
{
    put(&Column_record::fill2, attribute);
}

// Shares its field with set_fill_2_attribute in the same way; get_attribute_index reads it for a
// nonzero argument.
void Archi_column::set_fill_2_structure_attribute(const Archi_attribute& attribute)
{
    put(&Column_record::fill2, attribute);
}

// A column has one line type and one material to set here, where a beam has three and five.
void Archi_column::set_column_line_type_attribute(const Archi_attribute& attribute)
{
    put(&Column_record::line_type, attribute);
}

void Archi_column::set_column_material_attribute(const Archi_attribute& attribute)
{
    put(&Column_record::material, attribute);
}

// This and the five setters below each change one pen and leave the others, so giving the whole
// column one pen through them takes six calls.
void Archi_column::set_column_pen_attribute_1(const Archi_attribute& attribute)
{
    put(&Column_record::pen1, attribute);
}

void Archi_column::set_column_pen_attribute_2(const Archi_attribute& attribute)
{
    put(&Column_record::pen2, attribute);
}

void Archi_column::set_column_pen_attribute_3(const Archi_attribute& attribute)
{
    put(&Column_record::pen3, attribute);
}

void Archi_column::set_column_pen_attribute_4(const Archi_attribute& attribute)
{
    put(&Column_record::pen4, attribute);
}

void Archi_column::set_column_pen_attribute_5(const Archi_attribute& attribute)
{
    put(&Column_record::pen5, attribute);
}

void Archi_column::set_column_pen_attribute_6(const Archi_attribute& attribute)
{
    put(&Column_record::pen6, attribute);
}

} // namespace Archi_frame
