// Typed access to the parameters by name: the class a getter or setter accepts, the value's
// conversion, and the exception for a missing or mistyped parameter.

#include "framework/libpart/parameter_memo.h"

#include <cstdint>

namespace Archi_frame
{

namespace
{

// The low 16 bits of an integer, as the host's pen and line-type indices are.
std::int16_t low_bits(std::int32_t value)
{
    // Going through unsigned types keeps the masking defined for negative values. 65537 gives 1,
    // and 65535 gives -1, since the top bit of the 16 becomes the sign.
    return std::int16_t(std::uint16_t(std::uint32_t(value) & 0xFFFFu));
}

} // namespace

// The gate for every getter and setter here: they go through get_value or set_value, which call
// this to find the parameter by name. The cast gives null for a missing parameter, a failed load
// and a wrong class alike, so the three end in the same exception. Derived classes pass: a pen
// parameter is accepted where an integer one is asked for, but not the reverse.
template <class Class>
Class& Archi_parameter_memo::typed(const std::string& name, const char* type_name)
{
    auto* p = dynamic_cast<Class*>(find_parameter(name));
    // type_name serves the exception only; the class decides what is accepted.
    if (p == nullptr)
        throw Archi_except_param(name, type_name, part_name());
    return *p;
}

// Two outcomes must be kept apart: a missing or mistyped parameter throws from typed, while a cell
// that get_cell refuses, say for its row or column, gives the type's default.
template <class Class>
typename Class::value_type Archi_parameter_memo::get_value(const std::string& name,
                                                           std::int32_t row, std::int32_t col,
                                                           const char* type_name)
{
    typename Class::value_type value{};
    // Returns a fresh default, so nothing get_cell may have left in value gets out.
    if (!typed<Class>(name, type_name).get_cell(value, row, col))
        return {};
    return value;
}

// Throws like get_value when the name or class is wrong. A refused cell gives false and leaves the
// owner unmarked; grow is handed on to set_cell.
template <class Class>
bool Archi_parameter_memo::set_value(const std::string& name,
                                     const typename Class::value_type& value, std::int32_t row,
                                     std::int32_t col, bool grow, const char* type_name)
{
    if (!typed<Class>(name, type_name).set_cell(value, row, col, grow))
        return false;
    set_owner_modified();
    return true;
}

// Takes the angle class alone: a plain real or a length parameter throws, although all three store
// doubles.
double Archi_parameter_memo::get_angle(const std::string& name, std::int32_t row, std::int32_t col)
{
    return get_value<Archi_angle_parameter>(name, row, col, "angle");
}

// Reads a switch parameter too, as its class derives from the boolean one.
bool Archi_parameter_memo::get_bool(const std::string& name, std::int32_t row, std::int32_t col)
{
    return get_value<Archi_bool_parameter>(name, row, col, "boolean");
}

// Also reads colour, line type, material, pattern and pen parameters, whose classes derive from
// the integer one. The double holds the 32-bit value exactly, without the cut to 16 bits of
// get_pen and get_line_type.
double Archi_parameter_memo::get_integer(const std::string& name, std::int32_t row,
                                         std::int32_t col)
{
    return double(get_value<Archi_int_parameter>(name, row, col, "integer"));
}

double Archi_parameter_memo::get_length(const std::string& name, std::int32_t row, std::int32_t col)
{
    return get_value<Archi_length_parameter>(name, row, col, "length");
}

std::int16_t Archi_parameter_memo::get_line_type(const std::string& name, std::int32_t row,
                                                 std::int32_t col)
{
    return low_bits(get_value<Archi_linetype_parameter>(name, row, col, "line type"));
}

// A plain integer parameter throws here, even if it holds a usable pen index.
std::int16_t Archi_parameter_memo::get_pen(const std::string& name, std::int32_t row,
                                           std::int32_t col)
{
    return low_bits(get_value<Archi_pen_parameter>(name, row, col, "pen"));
}

// Length, angle and intensity parameters are accepted too, since their classes derive from the
// real one.
double Archi_parameter_memo::get_real(const std::string& name, std::int32_t row, std::int32_t col)
{
    return get_value<Archi_real_parameter>(name, row, col, "real");
}

std::u16string Archi_parameter_memo::get_string(const std::string& name, std::int32_t row,
                                                std::int32_t col)
{
    return get_value<Archi_string_parameter>(name, row, col, "string");
}

bool Archi_parameter_memo::set_angle(const std::string& name, double value, std::int32_t row,
                                     std::int32_t col, bool grow)
{
    return set_value<Archi_angle_parameter>(name, value, row, col, grow, "angle");
}

// Works on switch parameters as well, like get_bool.
bool Archi_parameter_memo::set_bool(const std::string& name, bool value, std::int32_t row,
                                    std::int32_t col, bool grow)
{
    return set_value<Archi_bool_parameter>(name, value, row, col, grow, "boolean");
}

// Used on a pen or line-type parameter, it stores the full 32 bits, of which get_pen and
// get_line_type give back the low 16.
bool Archi_parameter_memo::set_integer(const std::string& name, std::int32_t value,
                                       std::int32_t row, std::int32_t col, bool grow)
{
    return set_value<Archi_int_parameter>(name, value, row, col, grow, "integer");
}

bool Archi_parameter_memo::set_length(const std::string& name, double value, std::int32_t row,
                                      std::int32_t col, bool grow)
{
    return set_value<Archi_length_parameter>(name, value, row, col, grow, "length");
}

// The number is made an integer before it is stored, so 3.9 becomes 3. It is not cut to 16 bits:
// 70000 is stored whole, and get_line_type then answers 70000 - 65536 = 4464.
bool Archi_parameter_memo::set_line_type(const std::string& name, double value, std::int32_t row,
                                         std::int32_t col, bool grow)
{
    return set_value<Archi_linetype_parameter>(name, parameter_integer(value), row, col, grow,
                                               "line type");
}

// Converts as set_line_type does: -2.7 is stored as -2 and a NaN as 0.
bool Archi_parameter_memo::set_pen(const std::string& name, double value, std::int32_t row,
                                   std::int32_t col, bool grow)
{
    return set_value<Archi_pen_parameter>(name, parameter_integer(value), row, col, grow, "pen");
}

// Stores into length, angle and intensity parameters too, with the number unchanged.
bool Archi_parameter_memo::set_real(const std::string& name, double value, std::int32_t row,
                                    std::int32_t col, bool grow)
{
    return set_value<Archi_real_parameter>(name, value, row, col, grow, "real");
}

bool Archi_parameter_memo::set_string(const std::string& name, const std::u16string& value,
                                      std::int32_t row, std::int32_t col, bool grow)
{
    return set_value<Archi_string_parameter>(name, value, row, col, grow, "string");
}

} // namespace Archi_frame
