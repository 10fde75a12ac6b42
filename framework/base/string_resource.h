#pragma once

// Texts from the string lists of the add-on's own resource module, addressed by list id and
// 1-based index, optionally formatted printf-style. A text that cannot be read is replaced by a
// message naming the list and the index, so the gap shows where the text would have been.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace Archi_frame
{

// One argument of a resource text's conversions, tagged with its kind so that a text whose
// conversions do not fit the arguments given can be recognised instead of read past them.
class Archi_format_arg
{
  public:
    enum class Kind
    {
        none,
        signed_int,
        unsigned_int,
        real,
        text,
        pointer
    };

    Archi_format_arg() = default;

    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Archi_format_arg(T value)
    {
        if constexpr (std::is_signed_v<T>)
        {
            kind = Kind::signed_int;
            signed_value = static_cast<long long>(value);
        }
        else
        {
            kind = Kind::unsigned_int;
            unsigned_value = static_cast<unsigned long long>(value);
        }
    }
    Archi_format_arg(bool value) : kind(Kind::signed_int), signed_value(value ? 1 : 0) {}
    Archi_format_arg(double value) : kind(Kind::real), real_value(value) {}
    Archi_format_arg(float value) : kind(Kind::real), real_value(value) {}
    Archi_format_arg(const char* value) : kind(Kind::text), text_value(value) {}
    Archi_format_arg(const std::string& value) : kind(Kind::text), text_value(value.c_str()) {}
    Archi_format_arg(const void* value) : kind(Kind::pointer), pointer_value(value) {}

    Kind get_kind() const { return kind; }
    long long get_signed() const;
    unsigned long long get_unsigned() const;
    double get_real() const;
    const char* get_text() const { return text_value; }
    const void* get_pointer() const;

  private:
    Kind kind = Kind::none;
    long long signed_value = 0;
    unsigned long long unsigned_value = 0;
    double real_value = 0.0;
    const char* text_value = nullptr;
    const void* pointer_value = nullptr;
};

// Formats a resource text printf-style. When the text's conversions ask for more arguments than
// given, or for an argument of another kind (a text where a number is given, %n, wide texts),
// nothing is read from the arguments: the text comes back as it stands, with only each doubled
// percent sign made single.
std::string format_resource_text(const std::string& format, const Archi_format_arg* args,
                                 std::size_t count);

// Reads item `index` of string list `list_id` from the add-on's resource module (made current
// for the read, the previous module restored afterwards) and formats it with the arguments.
std::string read_string_resource(std::int16_t list_id, std::int16_t index, bool localised,
                                 const Archi_format_arg* args, std::size_t count);

template <typename... Args>
std::string localised_string(std::int16_t list_id, std::int16_t index, const Args&... args)
{
    const Archi_format_arg list[] = {Archi_format_arg(args)..., Archi_format_arg()};
    return read_string_resource(list_id, index, true, list, sizeof...(Args));
}

template <typename... Args>
std::string fixed_string(std::int16_t list_id, std::int16_t index, const Args&... args)
{
    const Archi_format_arg list[] = {Archi_format_arg(args)..., Archi_format_arg()};
    return read_string_resource(list_id, index, false, list, sizeof...(Args));
}

// Localised or fixed text without arguments; the text must hold no conversion.
std::string resource_string(std::int16_t list_id, std::int16_t index, bool localised);

} // namespace Archi_frame
