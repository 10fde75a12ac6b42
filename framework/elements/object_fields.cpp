// The library-part object: its placement, attributes, sizes, hotspots and layers.

#include "framework/elements/object.h"

#include "framework/base/project_services.h"
#include "framework/base/story_list.h"
#include "framework/database/attribute.h"
#include "framework/database/attribute_layer.h"
#include "framework/database/spec_cache.h"
#include "framework/geometry/polar.h"
#include "framework/libpart/libpart_definition.h"
#include "framework/libpart/parameter_types.h"

#include <algorithm>
#include <cstring>
#include <numbers>

namespace Archi_frame
{

namespace
{

// These two are attribute kinds as the spec cache counts them, used to tell apart attributes of
// different kinds in its lookups.
constexpr std::uint32_t fill_type = 4;
constexpr std::uint32_t layer_type = 2;
constexpr const char* height_name = "zzyzx";

// Can be null when no project services are current; each caller in these functions tests for that.
Archi_project_services* project()
{
    return Archi_project_services::current();
}

} // namespace

// ---- Placement.

Archi_point Archi_object::get_position() const
{
    return Archi_point(record.x, record.y, record.level);
}

// All three coordinates are taken, so a plan point with z 0 also resets the level to 0.
void Archi_object::set_position(const Archi_point& point)
{
    record.x = point.get_x();
    record.y = point.get_y();
    record.level = point.get_z();
    set_modified();
}

// In radians, as get_a_end adds pi to it for a mirrored object; stored as given, without wrapping
// to one turn.
void Archi_object::set_angle(double angle)
{
    record.angle = angle;
    set_modified();
}

void Archi_object::set_mirrored(bool mirrored)
{
    record.mirrored = mirrored ? 1 : 0;
    set_modified();
}

void Archi_object::set_a_factor(double a)
{
    record.a = a;
    set_modified();
}

void Archi_object::set_b_factor(double b)
{
    record.b = b;
    set_modified();
}

// Relative to the element's story: get_level adds the story's own level on request.
void Archi_object::set_level(double level)
{
    record.level = level;
    set_modified();
}

double Archi_object::get_level(bool with_story) const
{
    if (!with_story)
        return record.level;
    Archi_project_services* context = project();
    Archi_story_list* stories = context == nullptr ? nullptr : context->get_stories();
    // A level of 0.5 on a story at 3.0 gives 3.5. Without project services or a story list the
    // story counts as 0, so the result is then the bare level.
    const double story = stories == nullptr ? 0.0 : stories->find_by_index(get_story()).get_level();
    return record.level + story;
}

double Archi_object::get_a_length()
{
    double scale = 1.0;
    // The cast also covers a missing definition, as null stays null and the scale remains 1.0.
    // With a default A of 0.6, a factor of 2 gives 1.2; for a part of absolute size the factor is
    // the length itself, 2.0.
    const auto* definition = dynamic_cast<const Archi_object_definition*>(get_definition());
    if (definition != nullptr && !definition->is_absolute_size())
        scale = get_default_a();
    return record.a * scale;
}

Archi_point Archi_object::get_a_end()
{
    // Polar angles run clockwise, the rotation counter-clockwise.
    const double angle = -record.angle + (is_mirrored() ? std::numbers::pi : 0.0);
    return get_position() + Archi_polar(get_a_length(), angle, 0.0);
}

Archi_segment Archi_object::get_a_side()
{
    return Archi_segment(get_position(), get_a_end());
}

// The midpoint of the A side, not of the whole outline: the B factor plays no part. z of the
// output is left alone.
bool Archi_object::get_centre(Archi_point& centre)
{
    const Archi_point end = get_a_end();
    centre.set_x((record.x + end.get_x()) / 2.0);
    centre.set_y((record.y + end.get_y()) / 2.0);
    return true;
}

bool Archi_object::get_width(double& width)
{
    // Uses the default A directly, without the absolute-size test of get_a_length.
    width = get_default_a() * record.a;
    return true;
}

bool Archi_object::get_depth(double& depth)
{
    depth = get_default_b() * record.b;
    return true;
}

bool Archi_object::get_height(double& height)
{
    // A parameter of that name but of another type fails the cast and counts as missing.
    const auto* length = dynamic_cast<const Archi_length_parameter*>(find_parameter(height_name));
    if (length == nullptr)
        return false;
    // Read into a local first, so the caller's value is untouched when the cell cannot be read.
    double value = 0.0;
    if (!length->get_cell(value, 0, 0))
        return false;
    height = value;
    return true;
}

bool Archi_object::set_height(double height)
{
    auto* length = dynamic_cast<Archi_length_parameter*>(find_parameter(height_name));
    // On failure the object is not marked modified.
    if (length == nullptr || !length->set_cell(height, 0, 0, false))
        return false;
    set_modified();
    return true;
}

bool Archi_object::get_hotspot(std::uint32_t node, Archi_dimension_point& point) const
{
    return Archi_dimension_point::read_node(*this, node_object_hotspot, node, point);
}

// ---- Identifier.

std::string Archi_object::get_id_string()
{
    // The length is bounded by the field, so an identifier that fills it without a closing zero is
    // still read correctly.
    return std::string(record.identifier, ::strnlen(record.identifier, sizeof record.identifier));
}

void Archi_object::set_id_string(const std::string& text)
{
    // Clearing the whole field first removes the tail of a longer old text and leaves a closing
    // zero after the copy, which stops one byte short of the end. The limit counts bytes, so a
    // multi-byte character can be cut.
    std::memset(record.identifier, 0, sizeof record.identifier);
    std::memcpy(record.identifier, text.data(),
                std::min(text.size(), sizeof record.identifier - 1));
    set_modified();
}

// ---- Attributes.

Archi_attribute* Archi_object::get_attribute(std::uint32_t)
{
    Archi_project_services* context = project();
    Archi_spec_cache* cache = context == nullptr ? nullptr : context->get_spec_cache();
    return cache == nullptr ? nullptr : cache->get_cached(record.fill, fill_type);
}

std::int16_t Archi_object::get_attribute_index(std::uint32_t)
{
    return record.fill;
}

// This and the setters below go through the virtual put_ functions, so a derived class can
// redirect a field by overriding one of them.
void Archi_object::set_material(const Archi_attribute& attribute)
{
    put_material(attribute);
}

void Archi_object::set_line_type(const Archi_attribute& attribute)
{
    put_line_type(attribute);
}

void Archi_object::set_fill(const Archi_attribute& attribute)
{
    put_fill_a(attribute);
}

// Fill and composite share one field, so setting either replaces the other.
void Archi_object::set_comp_wall(const Archi_attribute& attribute)
{
    put_fill_a(attribute);
}

void Archi_object::put_material(const Archi_attribute& attribute)
{
    put(&Object_record::material, attribute);
}

void Archi_object::put_fill_a(const Archi_attribute& attribute)
{
    put(&Object_record::fill, attribute);
}

// Ends in the same field as put_fill_a, so the later of the two calls wins.
void Archi_object::put_fill_b(const Archi_attribute& attribute)
{
    put_fill_a(attribute);
}

void Archi_object::put_line_type(const Archi_attribute& attribute)
{
    put(&Object_record::line_type, attribute);
}

void Archi_object::put_pen_1(const Archi_attribute& attribute)
{
    put(&Object_record::pen, attribute);
}

void Archi_object::put_pen_2(const Archi_attribute& attribute)
{
    put(&Object_record::pen2, attribute);
}

void Archi_object::put_pen_3(const Archi_attribute& attribute)
{
    put(&Object_record::pen3, attribute);
}

void Archi_object::put_pen_4(const Archi_attribute& attribute)
{
    put(&Object_record::pen4, attribute);
}

// ---- Layers.

Archi_layer* Archi_object::find_or_create_layer(const std::string& name)
{
    Archi_project_services* context = project();
    Archi_spec_cache* cache = context == nullptr ? nullptr : context->get_spec_cache();
    if (cache == nullptr)
        return nullptr;
    Archi_specification::Attribute_record found;
    // Both ways out give a layer the caller has to delete, whether it was found or newly created.
    if (cache->find_by_name(name, layer_type, found))
        return new Archi_layer(found, cache);
    Archi_specification::Attribute_record wanted;
    wanted.type = layer_type;
    std::strncpy(wanted.name, name.c_str(), sizeof wanted.name - 1);
    return Archi_layer::create_from_record(wanted, cache);
}

void Archi_object::set_layer_from(const Archi_layer* layer)
{
    // The layer goes into the element's header, not into the record copy; record_out carries it to
    // the host.
    if (layer != nullptr)
        set_layer(layer->signed_index());
}

} // namespace Archi_frame
