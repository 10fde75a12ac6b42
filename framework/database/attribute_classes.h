#pragma once

// The attribute classes that add nothing to the family: pens, line types, fill types, cities,
// zone categories and fonts, each with the size of its type record.

#include "framework/database/attribute_family.h"

#include <string>

namespace Archi_frame
{

class Archi_pen : public Archi_attribute_family<Archi_pen, 1, 456>
{
  public:
    using Archi_attribute_family::Archi_attribute_family;
};

class Archi_line_type : public Archi_attribute_family<Archi_line_type, 3, 328>
{
  public:
    using Archi_attribute_family::Archi_attribute_family;
};

class Archi_fill_type : public Archi_attribute_family<Archi_fill_type, 4, 968>
{
  public:
    using Archi_attribute_family::Archi_attribute_family;
};

class Archi_city : public Archi_attribute_family<Archi_city, 7, 304>
{
  public:
    using Archi_attribute_family::Archi_attribute_family;
};

class Archi_zone_cat : public Archi_attribute_family<Archi_zone_cat, 9, 368>
{
  public:
    using Archi_attribute_family::Archi_attribute_family;
    // The category's code: the text after the header, up to its terminator or the end of its
    // field.
    std::string get_code() const;
};

class Archi_font : public Archi_attribute_family<Archi_font, 10, 312>
{
  public:
    using Archi_attribute_family::Archi_attribute_family;
};

} // namespace Archi_frame
