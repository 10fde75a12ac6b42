#pragma once

// One library-part parameter: a copy of the host's 1080-byte parameter record and, in the
// valued classes (parameter_values.h), the parameter's cells in their own kind. The fifteen
// classes of the host's type codes are in parameter_types.h; the table that makes the right
// class from a record is here.

#include "platform/api/environment_records.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Archi_frame
{

using Parameter_record = platform::api::environment::Parameter_record;

// The largest array the parameters take: growing or resizing beyond it is refused, so that a
// stray cell number cannot ask for gigabytes.
inline constexpr std::int64_t parameter_max_cells = std::int64_t(1) << 24;

// A number as a 32-bit integer: truncated toward zero, clamped to the 32-bit range, NaN as 0.
std::int32_t parameter_integer(double value);

class Archi_parameter
{
  public:
    // Writes the cells into the record copy; false when a host handle could not be made.
    virtual bool store_values() = 0;
    // Reads the record copy's value area into the (empty) cells; false when the value area
    // does not hold the record's shape (the cells then stay empty).
    virtual bool load_values() = 0;
    virtual ~Archi_parameter();
    // store_values, then a copy of the whole record; false (out untouched) when storing
    // failed. An array's value handle in the copy belongs to whoever receives the copy.
    virtual bool get_record(Parameter_record& out);
    virtual std::unique_ptr<Archi_parameter> clone() const = 0;
    // Takes over another parameter's values; false for a parameter of another class.
    virtual bool assign(const Archi_parameter& other, bool keep_shape) = 0;
    virtual bool reset_cell(std::int32_t row, std::int32_t col) = 0;
    // Same class, same shape, same cells; names are not compared.
    virtual bool equals(const Archi_parameter& other) const = 0;
    // New array dimensions, the cells reflowed; false when the shape is refused (negative or
    // beyond parameter_max_cells). A scalar stays as it is.
    virtual bool resize(std::int32_t rows, std::int32_t columns) = 0;

    // The record's dimensions when the parameter is an array, else 1.
    std::int32_t rows() const;
    std::int32_t columns() const;
    // The name, read within its field.
    std::string name() const;
    std::uint32_t type_code() const { return record.type; }
    std::int16_t modifier() const { return record.modifier; }
    bool is_array() const;
    const Parameter_record& get_record_copy() const { return record; }

    // The cell number of (row, col): an array's cell inside its shape, or (0, 0) of a
    // parameter that is not an array.
    bool cell_index(std::int32_t row, std::int32_t col, std::size_t& index) const;
    // The same, first growing an array (virtual resize) when `grow` is set and the cell lies
    // beyond its shape. A scalar never grows.
    bool cell_index(std::int32_t row, std::int32_t col, std::size_t& index, bool grow);

    // The class of each type code, making a parameter from a record; null when the record
    // does not hold the values its shape asks for.
    using Maker = std::unique_ptr<Archi_parameter> (*)(const Parameter_record& record);
    using Factory_table = std::map<std::uint32_t, Maker>;
    // The process-wide table; empty until fill_factories.
    static Factory_table& factories();
    // Fills the table when it is empty.
    static void fill_factories();
    // The parameter of a record through the table; null for a code without a class or a
    // record whose values do not fit its shape.
    static std::unique_ptr<Archi_parameter> make(const Parameter_record& record);

  protected:
    explicit Archi_parameter(const Parameter_record& record);
    // A zeroed record carrying the type code; an array (modifier 2) with both dimensions when
    // both are positive and rows x columns is at least 2, else a scalar.
    Archi_parameter(std::uint32_t type, std::int32_t rows, std::int32_t columns);
    Archi_parameter(const Archi_parameter& other) = default;
    Archi_parameter& operator=(const Archi_parameter& other) = default;

    bool same_class(const Archi_parameter& other) const;
    // The record's own dimensions, whatever the modifier.
    std::int32_t record_rows() const { return record.rows; }
    std::int32_t record_columns() const { return record.columns; }
    void set_dimensions(std::int32_t rows, std::int32_t columns);

    Parameter_record record;
};

// Whether rows x columns is a shape the parameters take: both non-negative and the cell count
// within parameter_max_cells.
bool parameter_shape_allowed(std::int64_t rows, std::int64_t columns);

} // namespace Archi_frame
