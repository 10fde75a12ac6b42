// The record and array-handle formats of the parameter values. Every read stays within the
// record's fields and the handle's size.

#include "framework/libpart/parameter_codec.h"

#include "platform/gsroot/text.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

namespace env = platform::api::environment;

namespace
{

// Converts parameter cells between typed values and two raw forms: the value field of a record for
// a scalar, and the bytes of an array handle. Numbers pass through from_number and to_number,
// while texts are walked unit by unit. The readers check the given size and answer false when the
// cells do not fit. The writers check no size, so the buffer must be as large as array_size gives
// for the same values and count. No state is kept between calls.
constexpr std::size_t number_size = sizeof(double);
constexpr std::size_t unit_size = sizeof(char16_t);

// A text as the host holds it: up to its first 0 unit.
std::size_t text_units(const std::u16string& text)
{
    // With "ab", a 0 unit and "cd" the answer is 2. Counting further would put a second 0-closed
    // text into an array handle and shift the cells after it.
    const std::size_t zero = text.find(u'\0');
    return zero == std::u16string::npos ? text.size() : zero;
}

void from_number(double number, bool& value)
{
    value = number != 0.0; // a NaN reads as true
}
void from_number(double number, std::int32_t& value)
{
    // A plain cast of a NaN or of a number outside 32 bits would be undefined, so the conversion
    // is left to parameter_integer.
    value = parameter_integer(number);
}
void from_number(double number, double& value)
{
    value = number;
}
// Overloads cannot differ by return type alone, so the type of the local value picks the
// two-argument from_number.
template <class Value> Value from_number(double number)
{
    Value value{};
    from_number(number, value);
    return value;
}
double to_number(bool value)
{
    return value ? 1.0 : 0.0;
}
double to_number(std::int32_t value)
{
    // A double holds every 32-bit integer exactly, so writing and reading back loses nothing.
    return double(value);
}
double to_number(double value)
{
    return value;
}

} // namespace

template <class Value>
Value Parameter_number_codec<Value>::read_scalar(const Parameter_record& record)
{
    return from_number<Value>(record.value.number);
}

template <class Value>
void Parameter_number_codec<Value>::write_scalar(Parameter_record& record, const Value& value)
{
    record.value.number = to_number(value);
}

template <class Value>
bool Parameter_number_codec<Value>::read_array(const char* data, std::size_t size,
                                               std::size_t count, std::vector<Value>* out)
{
    // Dividing avoids the overflow that count * number_size could have. 20 bytes hold 2 numbers,
    // so a count of 3 is refused; the 4 spare bytes are ignored.
    if (count > size / number_size)
        return false;
    out->reserve(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        double number = 0.0;
        // Copied bytewise because data is a plain char pointer and need not be aligned for a
        // double.
        std::memcpy(&number, data + i * number_size, number_size);
        out->push_back(from_number<Value>(number));
    }
    return true;
}

template <class Value>
std::size_t Parameter_number_codec<Value>::array_size(const std::vector<Value>&, std::size_t count)
{
    // Each number takes the same room, so the values are not looked at: 3 cells take 24 bytes.
    return count * number_size;
}

template <class Value>
void Parameter_number_codec<Value>::write_array(char* data, const std::vector<Value>& values,
                                                std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        // Cells beyond the vector are written as 0. The conversion to Value gives both branches
        // one type, also for the packed vector of bool.
        const double number = to_number(i < values.size() ? Value(values[i]) : Value{});
        std::memcpy(data + i * number_size, &number, number_size);
    }
}

// The member definitions are visible in this source alone, so a further number type needs its
// instantiation here and its extern line in the header, or it will not link.
template struct Parameter_number_codec<bool>;
template struct Parameter_number_codec<std::int32_t>;
template struct Parameter_number_codec<double>;

std::u16string Parameter_codec<std::u16string>::read_scalar(const Parameter_record& record)
{
    const char16_t* text = record.value.text;
    // The search is bounded by the field, so a text that fills it without a 0 unit is taken whole.
    return std::u16string(text, std::find(text, text + env::parameter_text_size, u'\0'));
}

void Parameter_codec<std::u16string>::write_scalar(Parameter_record& record,
                                                   const std::u16string& value)
{
    // The copy is limited to one unit less than the field, so this 0 closes a text that was cut to
    // fit.
    record.value.text[env::parameter_text_size - 1] = 0;
    GS::ucsncpy(record.value.text, value.c_str(), env::parameter_text_size - 1);
}

bool Parameter_codec<std::u16string>::read_array(const char* data, std::size_t size,
                                                 std::size_t count,
                                                 std::vector<std::u16string>* out)
{
    // Each cell takes at least its 0 unit.
    if (count > size / unit_size)
        return false;
    const std::size_t units = size / unit_size;
    // Runs on from cell to cell. The units a, b, 0, c, 0 with a count of 2 give "ab" and "c" and
    // leave it at 5.
    std::size_t at = 0;
    out->reserve(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        std::u16string cell;
        for (;;)
        {
            if (at == units)
                return false; // the cell runs past the handle's end
            char16_t unit = 0;
            std::memcpy(&unit, data + at * unit_size, unit_size);
            ++at;
            if (unit == 0)
                break;
            cell.push_back(unit);
        }
        out->push_back(std::move(cell));
    }
    return true;
}

std::size_t Parameter_codec<std::u16string>::array_size(const std::vector<std::u16string>& values,
                                                        std::size_t count)
{
    // For the one value "ab" and a count of 2 this is (2 + 1) * 2 plus (0 + 1) * 2, so 8 bytes.
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < count; ++i)
        bytes += ((i < values.size() ? text_units(values[i]) : 0) + 1) * unit_size;
    return bytes;
}

void Parameter_codec<std::u16string>::write_array(char* data,
                                                  const std::vector<std::u16string>& values,
                                                  std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        // Must measure as array_size does, or the writing would run past the buffer sized by it.
        const std::size_t n = i < values.size() ? text_units(values[i]) : 0;
        // Also keeps values[i] from being reached for a cell beyond the vector, where n is 0.
        if (n != 0)
            std::memcpy(data + at, values[i].data(), n * unit_size);
        // Counts bytes here, whereas the position in read_array counts units.
        at += n * unit_size;
        std::memset(data + at, 0, unit_size);
        at += unit_size;
    }
}

} // namespace Archi_frame
