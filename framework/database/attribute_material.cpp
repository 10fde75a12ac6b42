/*
 * Reads a material's fields straight from the raw type record the attribute family keeps, at fixed
 * byte offsets, and turns them into a path, colour bytes, a name and an index. Text goes into a
 * string the caller supplies, which is also the return value.
 */
#include "framework/database/attribute_material.h"

#include "framework/database/material_colour.h"
#include "platform/io/location.h"

#include <cstring>

namespace Archi_frame
{

namespace pr = platform::api::project;

Archi_material::Archi_material()
{
    set_type_field<std::uint32_t>(0, attribute_type);
}

Archi_material::Archi_material(const Attribute_record& record, Archi_database* owner)
    : Archi_attribute_family(record, owner)
{
}

std::string& Archi_material::get_texture_path(std::string& path) const
{
    path.clear();
    const auto* texture = type_field<const IO::Location*>(pr::material_texture_at);
    // ToPath answers 0 on success; after any other answer the path is emptied again, in case
    // something was already written to it.
    if (texture == nullptr || texture->ToPath(&path) != 0)
        path.clear();
    return path;
}

void Archi_material::get_colour(std::uint8_t (&bytes)[3]) const
{
    const double colour[3] = {type_field<double>(pr::material_colour_at),
                              type_field<double>(pr::material_colour_at + 8),
                              type_field<double>(pr::material_colour_at + 16)};
    picker::colour_to_bytes(colour, bytes);
}

std::string& Archi_material::get_record_name(std::string& name) const
{
    const auto* text =
        reinterpret_cast<const char*>(type_record + offsetof(Attribute_record, name));
    // A name that fills its field needs no terminating zero: strnlen stops at the field's end.
    name.assign(text, strnlen(text, pr::attribute_name_room));
    return name;
}

std::int16_t Archi_material::get_record_index() const
{
    return type_field<std::int16_t>(offsetof(Attribute_record, index));
}

} // namespace Archi_frame
