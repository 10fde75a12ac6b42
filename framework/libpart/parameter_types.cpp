// The classes of the type codes: each one's construction with its code, its clone, and the
// factory table that makes the class of a record's code.

#include "framework/libpart/parameter_types.h"

#include <type_traits>

namespace Archi_frame
{

// Defines the concrete parameter classes and the table that picks one for a record's type code.
// Switch builds on boolean; colour, line type, material, pattern and pen build on integer; length,
// angle and intensity build on real, so each group shares one kind of stored value. Separator and
// title hold no values and answer the value operations trivially. A class is built either from
// dimensions, with its own code, or from a host record, which is the way the table's functions
// take. Each class has its own clone, so copying through the base pointer keeps the type.
Archi_bool_parameter::Archi_bool_parameter(std::int32_t rows, std::int32_t columns)
    : Archi_bool_parameter(parameter_type_boolean, rows, columns)
{
}
// Lets a derived class put its own type code on the same boolean storage, as the switch does.
Archi_bool_parameter::Archi_bool_parameter(std::uint32_t type, std::int32_t rows,
                                           std::int32_t columns)
    : Archi_parameter_values<bool>(type, rows, columns)
{
}
// Checks nothing itself: make_from asks record_fits first, and other callers have to make sure of
// the same.
Archi_bool_parameter::Archi_bool_parameter(const Parameter_record& record)
    : Archi_parameter_values<bool>(record)
{
}
Archi_bool_parameter::~Archi_bool_parameter() = default;
// Copies through the copy constructor of the exact class. The memo's copying relies on this, as it
// sees its parameters through the base class.
std::unique_ptr<Archi_parameter> Archi_bool_parameter::clone() const
{
    return std::make_unique<Archi_bool_parameter>(*this);
}

// Differs from a boolean by class and type code; cells are held and converted as booleans.
Archi_switch_parameter::Archi_switch_parameter(std::int32_t rows, std::int32_t columns)
    : Archi_bool_parameter(parameter_type_switch, rows, columns)
{
}
Archi_switch_parameter::Archi_switch_parameter(const Parameter_record& record)
    : Archi_bool_parameter(record)
{
}
Archi_switch_parameter::~Archi_switch_parameter() = default;
// The inherited clone would build an Archi_bool_parameter from the boolean part and lose the
// switch class.
std::unique_ptr<Archi_parameter> Archi_switch_parameter::clone() const
{
    return std::make_unique<Archi_switch_parameter>(*this);
}

// Passes the integer code to the constructor below, which the derived index classes call with
// their own codes.
Archi_int_parameter::Archi_int_parameter(std::int32_t rows, std::int32_t columns)
    : Archi_int_parameter(parameter_type_integer, rows, columns)
{
}
// The code and the class must agree: the factory table later chooses the class by the code, so a
// wrong one would come back from a record as another class.
Archi_int_parameter::Archi_int_parameter(std::uint32_t type, std::int32_t rows,
                                         std::int32_t columns)
    : Archi_parameter_values<std::int32_t>(type, rows, columns)
{
}
// Like the boolean one, it relies on record_fits having been asked.
Archi_int_parameter::Archi_int_parameter(const Parameter_record& record)
    : Archi_parameter_values<std::int32_t>(record)
{
}
Archi_int_parameter::~Archi_int_parameter() = default;
std::unique_ptr<Archi_parameter> Archi_int_parameter::clone() const
{
    return std::make_unique<Archi_int_parameter>(*this);
}

// Has no accessor of its own in Archi_parameter_memo; get_integer and set_integer reach it through
// its integer base.
Archi_colour_parameter::Archi_colour_parameter(std::int32_t rows, std::int32_t columns)
    : Archi_int_parameter(parameter_type_colour, rows, columns)
{
}
Archi_colour_parameter::Archi_colour_parameter(const Parameter_record& record)
    : Archi_int_parameter(record)
{
}
Archi_colour_parameter::~Archi_colour_parameter() = default;
// Overridden in each class derived from the integer one, or a copy would turn into a plain integer
// parameter.
std::unique_ptr<Archi_parameter> Archi_colour_parameter::clone() const
{
    return std::make_unique<Archi_colour_parameter>(*this);
}

// The class itself matters, not just the code: get_line_type and set_line_type cast to it and
// throw for a plain integer.
Archi_linetype_parameter::Archi_linetype_parameter(std::int32_t rows, std::int32_t columns)
    : Archi_int_parameter(parameter_type_linetype, rows, columns)
{
}
Archi_linetype_parameter::Archi_linetype_parameter(const Parameter_record& record)
    : Archi_int_parameter(record)
{
}
Archi_linetype_parameter::~Archi_linetype_parameter() = default;
std::unique_ptr<Archi_parameter> Archi_linetype_parameter::clone() const
{
    return std::make_unique<Archi_linetype_parameter>(*this);
}

// Reached by name through the integer accessors, like the colour.
Archi_material_parameter::Archi_material_parameter(std::int32_t rows, std::int32_t columns)
    : Archi_int_parameter(parameter_type_material, rows, columns)
{
}
Archi_material_parameter::Archi_material_parameter(const Parameter_record& record)
    : Archi_int_parameter(record)
{
}
Archi_material_parameter::~Archi_material_parameter() = default;
std::unique_ptr<Archi_parameter> Archi_material_parameter::clone() const
{
    return std::make_unique<Archi_material_parameter>(*this);
}

// Another integer by storage, so the memo's integer accessors take it as well.
Archi_pattern_parameter::Archi_pattern_parameter(std::int32_t rows, std::int32_t columns)
    : Archi_int_parameter(parameter_type_pattern, rows, columns)
{
}
Archi_pattern_parameter::Archi_pattern_parameter(const Parameter_record& record)
    : Archi_int_parameter(record)
{
}
Archi_pattern_parameter::~Archi_pattern_parameter() = default;
std::unique_ptr<Archi_parameter> Archi_pattern_parameter::clone() const
{
    return std::make_unique<Archi_pattern_parameter>(*this);
}

// get_pen and set_pen accept this class; the integer accessors take it too and work on the full 32
// bits.
Archi_pen_parameter::Archi_pen_parameter(std::int32_t rows, std::int32_t columns)
    : Archi_int_parameter(parameter_type_pen, rows, columns)
{
}
Archi_pen_parameter::Archi_pen_parameter(const Parameter_record& record)
    : Archi_int_parameter(record)
{
}
Archi_pen_parameter::~Archi_pen_parameter() = default;
std::unique_ptr<Archi_parameter> Archi_pen_parameter::clone() const
{
    return std::make_unique<Archi_pen_parameter>(*this);
}

Archi_real_parameter::Archi_real_parameter(std::int32_t rows, std::int32_t columns)
    : Archi_real_parameter(parameter_type_real, rows, columns)
{
}
// Length, angle and intensity come through here with their own codes and share the storage of
// doubles.
Archi_real_parameter::Archi_real_parameter(std::uint32_t type, std::int32_t rows,
                                           std::int32_t columns)
    : Archi_parameter_values<double>(type, rows, columns)
{
}
Archi_real_parameter::Archi_real_parameter(const Parameter_record& record)
    : Archi_parameter_values<double>(record)
{
}
Archi_real_parameter::~Archi_real_parameter() = default;
std::unique_ptr<Archi_parameter> Archi_real_parameter::clone() const
{
    return std::make_unique<Archi_real_parameter>(*this);
}

// Holds a plain double without any conversion here; the separate class is what lets get_length
// refuse other reals.
Archi_length_parameter::Archi_length_parameter(std::int32_t rows, std::int32_t columns)
    : Archi_real_parameter(parameter_type_length, rows, columns)
{
}
Archi_length_parameter::Archi_length_parameter(const Parameter_record& record)
    : Archi_real_parameter(record)
{
}
Archi_length_parameter::~Archi_length_parameter() = default;
std::unique_ptr<Archi_parameter> Archi_length_parameter::clone() const
{
    return std::make_unique<Archi_length_parameter>(*this);
}

// Not interchangeable with a length, although both are reals: the casts in get_angle and
// get_length tell them apart.
Archi_angle_parameter::Archi_angle_parameter(std::int32_t rows, std::int32_t columns)
    : Archi_real_parameter(parameter_type_angle, rows, columns)
{
}
Archi_angle_parameter::Archi_angle_parameter(const Parameter_record& record)
    : Archi_real_parameter(record)
{
}
Archi_angle_parameter::~Archi_angle_parameter() = default;
std::unique_ptr<Archi_parameter> Archi_angle_parameter::clone() const
{
    return std::make_unique<Archi_angle_parameter>(*this);
}

// The memo has no accessor for this class alone; get_real and set_real serve it.
Archi_intensity_parameter::Archi_intensity_parameter(std::int32_t rows, std::int32_t columns)
    : Archi_real_parameter(parameter_type_intensity, rows, columns)
{
}
Archi_intensity_parameter::Archi_intensity_parameter(const Parameter_record& record)
    : Archi_real_parameter(record)
{
}
Archi_intensity_parameter::~Archi_intensity_parameter() = default;
std::unique_ptr<Archi_parameter> Archi_intensity_parameter::clone() const
{
    return std::make_unique<Archi_intensity_parameter>(*this);
}

// Stands apart from the number classes, so the numeric accessors throw for it and get_string
// throws for them.
Archi_string_parameter::Archi_string_parameter(std::int32_t rows, std::int32_t columns)
    : Archi_string_parameter(parameter_type_string, rows, columns)
{
}
Archi_string_parameter::Archi_string_parameter(std::uint32_t type, std::int32_t rows,
                                               std::int32_t columns)
    : Archi_parameter_values<std::u16string>(type, rows, columns)
{
}
// The cells may come from the record's text field or from an array handle, which is why the shape
// has to be checked before this runs.
Archi_string_parameter::Archi_string_parameter(const Parameter_record& record)
    : Archi_parameter_values<std::u16string>(record)
{
}
Archi_string_parameter::~Archi_string_parameter() = default;
std::unique_ptr<Archi_parameter> Archi_string_parameter::clone() const
{
    return std::make_unique<Archi_string_parameter>(*this);
}

Archi_valueless_parameter::~Archi_valueless_parameter() = default;
// There is nothing to store, and false would count as a failure.
bool Archi_valueless_parameter::store_values()
{
    return true;
}
bool Archi_valueless_parameter::load_values()
{
    return true;
}
// reset_parameter gives up at the first false, so a separator or title has to answer true for any
// cell.
bool Archi_valueless_parameter::reset_cell(std::int32_t, std::int32_t)
{
    return true;
}
// The dimensions are ignored and the record stays as it is. The answer is still true, so
// resize_parameter marks the owner modified.
bool Archi_valueless_parameter::resize(std::int32_t, std::int32_t)
{
    return true;
}
bool Archi_valueless_parameter::equals(const Archi_parameter& other) const
{
    // The class decides alone: two titles are equal here even if their records differ.
    return same_class(other);
}
bool Archi_valueless_parameter::assign(const Archi_parameter& other, bool)
{
    // Refusing another class keeps the type code in the record in step with the object's class.
    if (!same_class(other))
        return false;
    // Takes over the whole record, as there are no separate cells to copy; keep_shape has no
    // meaning here and is ignored.
    record = other.get_record_copy();
    return true;
}

// Takes no dimensions; the base gets a fixed 1 by 1.
Archi_separator_parameter::Archi_separator_parameter()
    : Archi_valueless_parameter(parameter_type_separator, 1, 1)
{
}
Archi_separator_parameter::Archi_separator_parameter(const Parameter_record& record)
    : Archi_valueless_parameter(record)
{
}
Archi_separator_parameter::~Archi_separator_parameter() = default;
std::unique_ptr<Archi_parameter> Archi_separator_parameter::clone() const
{
    return std::make_unique<Archi_separator_parameter>(*this);
}

// Fixed at 1 by 1 like the separator, from which it differs by class and code.
Archi_title_parameter::Archi_title_parameter()
    : Archi_valueless_parameter(parameter_type_title, 1, 1)
{
}
Archi_title_parameter::Archi_title_parameter(const Parameter_record& record)
    : Archi_valueless_parameter(record)
{
}
Archi_title_parameter::~Archi_title_parameter() = default;
std::unique_ptr<Archi_parameter> Archi_title_parameter::clone() const
{
    return std::make_unique<Archi_title_parameter>(*this);
}

namespace
{

// A valued class is made only from a record whose value area holds its shape.
template <class Parameter>
std::unique_ptr<Archi_parameter> make_from(const Parameter_record& record)
{
    // The other branch is discarded for a valueless class, so such a class needs no record_fits.
    if constexpr (std::is_base_of_v<Archi_valueless_parameter, Parameter>)
        return std::make_unique<Parameter>(record);
    else
    {
        // Asked before construction, because the constructors take the record as it comes. The
        // null result means no parameter, and read_records then refuses the whole list.
        if (!Parameter::record_fits(record))
            return nullptr;
        return std::make_unique<Parameter>(record);
    }
}

} // namespace

// Placed where the concrete classes and make_from are known. The memo's constructors call it, so
// the table is ready before a memo reads records.
void Archi_parameter::fill_factories()
{
    Factory_table& table = factories();
    // A table with any entry counts as complete, so an entry added elsewhere before the first call
    // would keep the ones below out.
    if (!table.empty())
        return;
    // Each entry pairs a type code with the function for its class. A new class needs a line here
    // with the same code its constructor passes, or records of that code will not become that
    // class.
    table[parameter_type_integer] = &make_from<Archi_int_parameter>;
    table[parameter_type_length] = &make_from<Archi_length_parameter>;
    table[parameter_type_angle] = &make_from<Archi_angle_parameter>;
    table[parameter_type_real] = &make_from<Archi_real_parameter>;
    table[parameter_type_switch] = &make_from<Archi_switch_parameter>;
    table[parameter_type_colour] = &make_from<Archi_colour_parameter>;
    table[parameter_type_intensity] = &make_from<Archi_intensity_parameter>;
    table[parameter_type_linetype] = &make_from<Archi_linetype_parameter>;
    table[parameter_type_material] = &make_from<Archi_material_parameter>;
    table[parameter_type_pattern] = &make_from<Archi_pattern_parameter>;
    table[parameter_type_pen] = &make_from<Archi_pen_parameter>;
    table[parameter_type_string] = &make_from<Archi_string_parameter>;
    table[parameter_type_boolean] = &make_from<Archi_bool_parameter>;
    // These two take the valueless branch of make_from, so their records are accepted without a
    // check of the value area.
    table[parameter_type_separator] = &make_from<Archi_separator_parameter>;
    table[parameter_type_title] = &make_from<Archi_title_parameter>;
}

} // namespace Archi_frame
