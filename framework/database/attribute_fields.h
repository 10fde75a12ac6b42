#pragma once

// The attribute tests and setters by kind of the element classes whose pens, materials, line
// types and fills are plain 16-bit fields of their record copy (columns, beams, roofs, hatches,
// meshes, slabs, ...), said once over a table of those fields per class.
//
// `Fields` names, for each kind the class has, its fields in the order tested and written
// (`pens`, `materials`, `line_types`, `fills`: arrays of `std::int16_t Record::*`), the value an
// attribute stands for in them (`value`, a static function of the attribute), and how the
// composite kind goes (`comp_wall`). A kind the class has no table for keeps the element
// base's answer. A test answers whether any of the kind's fields holds the value; a setter
// writes every one and marks the element modified.
//
// `Derived` is the class itself: the record copy is its `record` member (in the class or a base
// of it), which the class makes reachable to this template.

#include "framework/database/attribute.h"

#include <cstdint>

namespace Archi_frame
{

enum class Comp_wall_fields
{
    // The element base's answers.
    none,
    // The fill fields, tested and written directly.
    fills,
    // The fill fields tested; set through the class's own set_fill.
    through_set_fill,
};

// The value most classes write: the attribute's index as a signed 16-bit value.
struct Signed_index_value
{
    static std::int16_t value(const Archi_attribute& attribute) { return attribute.signed_index(); }
};

template <class Derived, class Base, class Fields> class Archi_attribute_fields : public Base
{
  public:
    using Base::Base;

    bool uses_pen(const Archi_attribute& attribute) override
    {
        if constexpr (requires { Fields::pens; })
            return holds(Fields::pens, attribute);
        else
            return Base::uses_pen(attribute);
    }
    bool uses_material(const Archi_attribute& attribute) override
    {
        if constexpr (requires { Fields::materials; })
            return holds(Fields::materials, attribute);
        else
            return Base::uses_material(attribute);
    }
    bool uses_line_type(const Archi_attribute& attribute) override
    {
        if constexpr (requires { Fields::line_types; })
            return holds(Fields::line_types, attribute);
        else
            return Base::uses_line_type(attribute);
    }
    bool uses_fill(const Archi_attribute& attribute) override
    {
        if constexpr (requires { Fields::fills; })
            return holds(Fields::fills, attribute);
        else
            return Base::uses_fill(attribute);
    }
    bool uses_comp_wall(const Archi_attribute& attribute) override
    {
        if constexpr (Fields::comp_wall == Comp_wall_fields::none)
            return Base::uses_comp_wall(attribute);
        else
            return holds(Fields::fills, attribute);
    }
    void set_pen(const Archi_attribute& attribute) override
    {
        if constexpr (requires { Fields::pens; })
            put_all(Fields::pens, attribute);
        else
            Base::set_pen(attribute);
    }
    void set_material(const Archi_attribute& attribute) override
    {
        if constexpr (requires { Fields::materials; })
            put_all(Fields::materials, attribute);
        else
            Base::set_material(attribute);
    }
    void set_line_type(const Archi_attribute& attribute) override
    {
        if constexpr (requires { Fields::line_types; })
            put_all(Fields::line_types, attribute);
        else
            Base::set_line_type(attribute);
    }
    void set_fill(const Archi_attribute& attribute) override
    {
        if constexpr (requires { Fields::fills; })
            put_all(Fields::fills, attribute);
        else
            Base::set_fill(attribute);
    }
    void set_comp_wall(const Archi_attribute& attribute) override
    {
        if constexpr (Fields::comp_wall == Comp_wall_fields::none)
            Base::set_comp_wall(attribute);
        else if constexpr (Fields::comp_wall == Comp_wall_fields::through_set_fill)
            this->set_fill(attribute);
        else
            put_all(Fields::fills, attribute);
    }

  protected:
    // One field: the attribute's value written, the element marked modified.
    template <class Record> void put(std::int16_t Record::*field, const Archi_attribute& attribute)
    {
        record_of().*field = Fields::value(attribute);
        this->set_modified();
    }

  private:
    auto& record_of() { return static_cast<Derived&>(*this).record; }

    template <class Table> bool holds(const Table& fields, const Archi_attribute& attribute)
    {
        const auto value = Fields::value(attribute);
        for (const auto field : fields)
            if (record_of().*field == value)
                return true;
        return false;
    }
    template <class Table> void put_all(const Table& fields, const Archi_attribute& attribute)
    {
        const auto value = Fields::value(attribute);
        for (const auto field : fields)
            record_of().*field = value;
        this->set_modified();
    }
};

} // namespace Archi_frame
