// The cells of the valued parameters: loading from and storing into the record, cell access,
// resizing with the reflow of the cells, assignment and comparison.

#include "framework/libpart/parameter_values.h"

#include "framework/libpart/parameter_codec.h"

#include <algorithm>

namespace Archi_frame
{

namespace env = platform::api::environment;

namespace
{

// The values of a record in `out`: one for a scalar, rows x columns read from the array
// handle, none for any other modifier. False when the handle cannot hold the shape.
template <class Value> bool read_values(const Parameter_record& record, std::vector<Value>* out)
{
    using Codec = Parameter_codec<Value>;
    if (record.modifier == env::parameter_scalar)
    {
        out->push_back(Codec::read_scalar(record));
        return true;
    }
    if (record.modifier != env::parameter_array)
        return true;
    if (record.rows < 0 || record.columns < 0)
        return false;
    const std::size_t count = std::size_t(std::int64_t(record.rows) * record.columns);
    if (count == 0)
        return true;
    GSHandle handle = record.value.array;
    if (handle == nullptr)
        return false;
    const GSSize size = BMGetHandleSize(handle);
    if (size <= 0)
        return false;
    BMModifyHandleState(handle, 1);
    const bool read = Codec::read_array(*handle, std::size_t(size), count, out);
    BMModifyHandleState(handle, 3);
    return read;
}

} // namespace

template <class Value>
Archi_parameter_values<Value>::Archi_parameter_values(const Parameter_record& record)
    : Archi_parameter(record)
{
    load_values();
}

template <class Value>
Archi_parameter_values<Value>::Archi_parameter_values(std::uint32_t type, std::int32_t rows,
                                                      std::int32_t columns)
    : Archi_parameter(type, rows, columns)
{
}

template <class Value> Archi_parameter_values<Value>::~Archi_parameter_values() = default;

template <class Value>
bool Archi_parameter_values<Value>::record_fits(const Parameter_record& record)
{
    std::vector<Value> scratch;
    return read_values(record, &scratch);
}

template <class Value> bool Archi_parameter_values<Value>::load_values()
{
    std::vector<Value> loaded;
    if (!read_values(record, &loaded))
        return false;
    cells.insert(cells.end(), loaded.begin(), loaded.end());
    return true;
}

template <class Value> bool Archi_parameter_values<Value>::store_values()
{
    using Codec = Parameter_codec<Value>;
    if (record.modifier == env::parameter_scalar)
    {
        Codec::write_scalar(record, cells.empty() ? Value{} : Value(cells.front()));
        return true;
    }
    if (record.modifier != env::parameter_array)
        return true;
    const std::size_t count = std::size_t(std::max<std::int64_t>(record.rows, 0) *
                                          std::max<std::int32_t>(record.columns, 0));
    GSHandle handle = BMAllocateHandle(GSSize(Codec::array_size(cells, count)), 2, 0);
    if (handle == nullptr)
        return false;
    BMModifyHandleState(handle, 1);
    Codec::write_array(*handle, cells, count);
    BMModifyHandleState(handle, 3);
    // The address that was here belongs to whoever made the record this one was read from.
    record.value.array = handle;
    return true;
}

template <class Value>
bool Archi_parameter_values<Value>::get_cell(Value& out, std::int32_t row, std::int32_t col) const
{
    std::size_t index = 0;
    if (!cell_index(row, col, index) || index >= cells.size())
        return false;
    out = cells[index];
    return true;
}

template <class Value>
bool Archi_parameter_values<Value>::set_cell(const Value& value, std::int32_t row, std::int32_t col,
                                             bool grow)
{
    std::size_t index = 0;
    if (!cell_index(row, col, index, grow) || index >= cells.size())
        return false;
    cells[index] = value;
    return true;
}

template <class Value>
bool Archi_parameter_values<Value>::reset_cell(std::int32_t row, std::int32_t col)
{
    return set_cell(Value{}, row, col, false);
}

template <class Value>
void Archi_parameter_values<Value>::fill_values(const Value& value, std::int32_t rows,
                                                std::int32_t columns)
{
    if (rows <= 0 || columns <= 0 || std::int64_t(rows) * columns < 2 ||
        !parameter_shape_allowed(rows, columns))
        return;
    cells.resize(std::size_t(std::int64_t(rows) * columns), value);
}

template <class Value>
bool Archi_parameter_values<Value>::resize(std::int32_t new_rows, std::int32_t new_columns)
{
    if (!is_array())
        return true; // a scalar keeps its one value
    if (!parameter_shape_allowed(new_rows, new_columns))
        return false;
    const std::size_t rows = std::size_t(std::max(record_rows(), 0));
    const std::size_t columns = std::size_t(std::max(record_columns(), 0));
    const std::size_t to_rows = std::size_t(new_rows);
    const std::size_t to_columns = std::size_t(new_columns);
    if (rows == 0 || columns == 0)
    {
        // Nothing to reflow: the new shape holds only defaults.
        cells.assign(to_rows * to_columns, Value{});
        set_dimensions(new_rows, new_columns);
        return true;
    }
    if (rows > to_rows && cells.size() > to_rows * columns)
        cells.resize(to_rows * columns);
    const std::size_t filled_rows = (cells.size() + columns - 1) / columns;
    if (columns < to_columns)
    {
        // Widening: rows move back to their new starts, the last first, so that no row
        // overwrites one not yet moved; row 0 stays where it is.
        cells.resize(std::max(cells.size(), filled_rows * to_columns), Value{});
        for (std::size_t r = filled_rows; r-- > 1;)
            for (std::size_t c = columns; c-- > 0;)
            {
                cells[r * to_columns + c] = Value(cells[r * columns + c]);
                cells[r * columns + c] = Value{};
            }
    }
    else if (columns > to_columns)
    {
        // Narrowing: rows move forward, the first first.
        for (std::size_t r = 1; r < filled_rows; ++r)
            for (std::size_t c = 0; c < to_columns; ++c)
            {
                const std::size_t from = r * columns + c;
                cells[r * to_columns + c] = from < cells.size() ? Value(cells[from]) : Value{};
            }
        cells.resize(filled_rows * to_columns);
    }
    if (rows < to_rows)
        cells.resize(std::max(cells.size(), to_rows * to_columns), Value{});
    set_dimensions(new_rows, new_columns);
    return true;
}

template <class Value>
bool Archi_parameter_values<Value>::assign(const Archi_parameter& other, bool keep_shape)
{
    if (!same_class(other))
        return false;
    const auto& source = static_cast<const Archi_parameter_values<Value>&>(other);
    if (keep_shape &&
        (source.record_rows() < record_rows() || source.record_columns() < record_columns()))
    {
        // The other's cells go into the same cells here; this shape and name stay.
        // Cell numbers only grow, so the walk ends with the other's values (a scalar's record
        // dimensions are not its shape and may be anything).
        const std::int64_t source_columns = source.record_columns();
        for (std::int32_t r = 0; r < source.record_rows(); ++r)
            for (std::int32_t c = 0; c < source.record_columns(); ++c)
            {
                const std::int64_t from = r * source_columns + c;
                if (from >= std::int64_t(source.cells.size()))
                    return true;
                set_cell(Value(source.cells[std::size_t(from)]), r, c, false);
            }
        return true;
    }
    record = source.record;
    cells = source.cells;
    return true;
}

template <class Value>
bool Archi_parameter_values<Value>::equals(const Archi_parameter& other) const
{
    if (!same_class(other))
        return false;
    const auto& that = static_cast<const Archi_parameter_values<Value>&>(other);
    if (columns() != that.columns() || rows() != that.rows())
        return false;
    if (rows() == 0 || columns() == 0)
        return true; // no cells to differ
    for (std::int32_t c = columns(); c-- > 0;)
        for (std::int32_t r = rows(); r-- > 0;)
        {
            Value mine{};
            Value theirs{};
            if (!get_cell(mine, r, c) || !that.get_cell(theirs, r, c) ||
                !Parameter_codec<Value>::same(mine, theirs))
                return false;
        }
    return true;
}

template class Archi_parameter_values<bool>;
template class Archi_parameter_values<std::int32_t>;
template class Archi_parameter_values<double>;
template class Archi_parameter_values<std::u16string>;

} // namespace Archi_frame
