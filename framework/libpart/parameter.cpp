// The parameter base: the record copy, its shape, cell numbers and the factory table.

#include "framework/libpart/parameter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>

namespace Archi_frame
{

namespace env = platform::api::environment;

// 2.9 gives 2, -2.9 gives -2 and 1e12 gives 2147483647. NaN is handled first because clamping
// would let it through, and converting NaN or an out-of-range double to an integer is undefined.
std::int32_t parameter_integer(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double low = double(std::numeric_limits<std::int32_t>::min());
    constexpr double high = double(std::numeric_limits<std::int32_t>::max());
    return std::int32_t(std::clamp(std::trunc(value), low, high));
}

bool parameter_shape_allowed(std::int64_t rows, std::int64_t columns)
{
    if (rows < 0 || columns < 0)
        return false;
    // Dividing avoids the product, which could overflow. With 5000 rows the limit of 16777216
    // cells allows 3355 columns. Zero rows allow any number of columns and must not reach the
    // division.
    return rows == 0 || columns <= parameter_max_cells / rows;
}

Archi_parameter::Archi_parameter(const Parameter_record& source) : record(source) {}

Archi_parameter::Archi_parameter(std::uint32_t type, std::int32_t rows, std::int32_t columns)
{
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    record.type = type;
    // Multiplied in 64 bits, as two 32-bit dimensions can overflow. A 1 x 1 request stays a scalar
    // with record dimensions of 0, which is why rows() and columns() answer 1 without reading
    // them.
    if (rows > 0 && columns > 0 && std::int64_t(rows) * columns >= 2)
    {
        record.modifier = env::parameter_array;
        record.rows = rows;
        record.columns = columns;
    }
}

Archi_parameter::~Archi_parameter() = default;

bool Archi_parameter::get_record(Parameter_record& out)
{
    // The cells are kept by the derived classes, so the record's value area is brought up to date
    // before it is copied.
    if (!store_values())
        return false;
    out = record;
    return true;
}

bool Archi_parameter::is_array() const
{
    return record.modifier == env::parameter_array;
}

std::int32_t Archi_parameter::rows() const
{
    return is_array() ? record.rows : 1;
}

std::int32_t Archi_parameter::columns() const
{
    return is_array() ? record.columns : 1;
}

std::string Archi_parameter::name() const
{
    return std::string(record.name, ::strnlen(record.name, sizeof record.name));
}

bool Archi_parameter::cell_index(std::int32_t row, std::int32_t col, std::size_t& index) const
{
    if (!is_array())
    {
        if (row != 0 || col != 0)
            return false;
        index = 0;
        return true;
    }
    if (row < 0 || col < 0 || row >= record.rows || col >= record.columns)
        return false;
    // Cells are numbered row by row: in a 3 x 4 array, (1, 2) is cell 1 * 4 + 2 = 6.
    index = std::size_t(std::int64_t(row) * record.columns + col);
    return true;
}

bool Archi_parameter::cell_index(std::int32_t row, std::int32_t col, std::size_t& index, bool grow)
{
    if (grow && is_array() && row >= 0 && col >= 0 && (row >= record.rows || col >= record.columns))
    {
        // Each dimension only grows: asking for (4, 1) in a 2 x 3 array gives 5 x 3. The sums are
        // 64-bit so that the largest row or column plus 1 does not overflow, and the shape is
        // checked before it is narrowed again.
        const std::int64_t new_rows = std::max<std::int64_t>(record.rows, std::int64_t(row) + 1);
        const std::int64_t new_columns =
            std::max<std::int64_t>(record.columns, std::int64_t(col) + 1);
        if (!parameter_shape_allowed(new_rows, new_columns) ||
            !resize(std::int32_t(new_rows), std::int32_t(new_columns)))
            return false;
    }
    // The three-argument call picks the const overload, which also refuses the negative numbers
    // that skipped the growth.
    return cell_index(row, col, index);
}

bool Archi_parameter::same_class(const Archi_parameter& other) const
{
    return typeid(*this) == typeid(other);
}

// Changes the record's numbers only; cells and modifier stay, so the caller has to bring the cells
// into line.
void Archi_parameter::set_dimensions(std::int32_t rows, std::int32_t columns)
{
    record.rows = rows;
    record.columns = columns;
}

Archi_parameter::Factory_table& Archi_parameter::factories()
{
    static Factory_table table;
    return table;
}

std::unique_ptr<Archi_parameter> Archi_parameter::make(const Parameter_record& record)
{
    const Factory_table& table = factories();
    // Looked up with find, because a subscript would add a null maker for an unknown code.
    const auto found = table.find(record.type);
    if (found == table.end())
        return nullptr;
    return found->second(record);
}

} // namespace Archi_frame
