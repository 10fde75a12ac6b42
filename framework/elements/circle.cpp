/*
 * Builds circles and ellipses, edits their record, and supplies the depth formula that elliptic
 * arcs share. Both public circle constructors reset the geometry to a ratio of exactly 1.0,
 * because the factory tells the two classes apart by that value alone. Identifier, pen and line
 * type setters mark the element modified; the centre setter does not.
 */
#include "framework/elements/circle.h"

#include "framework/database/attribute.h"

#include <cmath>
#include <cstring>

namespace Archi_frame
{

bool elliptic_depth(double radius, double axis_ratio, double& depth)
{
    // The negated comparison also turns away NaN, which a plain test for zero or less would let
    // through; an infinite ratio would give a depth of 0.
    if (!(axis_ratio > 0.0) || !std::isfinite(axis_ratio))
        return false;
    // Radius 3 and ratio 0.5 give 12. The radius itself is not checked.
    depth = 2.0 * radius / axis_ratio;
    return true;
}

namespace
{

void reset_geometry(platform::api::element::Circle_record& record)
{
    record.centre_x = 0.0;
    record.centre_y = 0.0;
    record.radius = 0.0;
    record.field_192 = 0.0;
    record.axis_ratio = 1.0;
}

} // namespace

Archi_circle::Archi_circle() : Archi_round_element(true)
{
    // Runs after the base has taken the host's defaults, so only their non-geometric settings
    // survive.
    reset_geometry(record);
}

Archi_circle::Archi_circle(const Archi_point& centre, double radius) : Archi_round_element(false)
{
    // Must come before the assignments, as it zeroes centre and radius. Without it the ratio would
    // stay 0 and the record would read back as an ellipse.
    reset_geometry(record);
    record.centre_x = centre.get_x();
    record.centre_y = centre.get_y();
    record.radius = radius;
}

std::unique_ptr<Archi_element>
Archi_circle::make(const Element_record& record, Archi_drawing* drawing, const Part_reference* part)
{
    return make_by_axis_ratio<Archi_circle, Archi_ellipse>(
        record, platform::api::element::circle_axis_ratio_offset, drawing, part);
}

bool Archi_ellipse::get_depth(double& depth)
{
    return elliptic_depth(record.radius, record.axis_ratio, depth);
}

std::string Archi_circle::get_id_string()
{
    return id_text_of(record.identifier);
}

void Archi_circle::set_id_string(const std::string& text)
{
    put_id_text(record.identifier, text);
    set_modified();
}

bool Archi_circle::uses_pen(const Archi_attribute& attribute)
{
    return record.pen == attribute.signed_index();
}

void Archi_circle::set_pen(const Archi_attribute& attribute)
{
    record.pen = attribute.signed_index();
    set_modified();
}

void Archi_circle::set_circle_line_type(const Archi_attribute& attribute)
{
    record.line_type = attribute.signed_index();
    set_modified();
}

// Writes the same field as set_pen, as a circle has a single pen.
void Archi_circle::set_circle_pen(const Archi_attribute& attribute)
{
    record.pen = attribute.signed_index();
    set_modified();
}

// The point's z is ignored.
void Archi_circle::set_centre(const Archi_point& centre)
{
    record.centre_x = centre.get_x();
    record.centre_y = centre.get_y();
}

} // namespace Archi_frame
