#pragma once

// A material: its surface colour and the location of its texture file.

#include "framework/database/attribute_family.h"

#include <cstdint>
#include <string>

namespace Archi_frame
{

class Archi_material : public Archi_attribute_family<Archi_material, 6, 968>
{
  public:
    // A new material: the type record zeroed but for its type.
    Archi_material();
    Archi_material(const Attribute_record& record, Archi_database* owner);
    Archi_material(const Archi_material& other) = default;
    Archi_material& operator=(const Archi_material& other) = default;

    // The path of the texture file; empty without a texture or when the location gives none.
    std::string& get_texture_path(std::string& path) const;
    // Red, green and blue as bytes: each component times 255, cut to 0-255 (a component that
    // is not a number gives 0).
    void get_colour(std::uint8_t (&bytes)[3]) const;
    // The name and index of the type record's own copy of the header.
    std::string& get_record_name(std::string& name) const;
    std::int16_t get_record_index() const;
};

} // namespace Archi_frame
