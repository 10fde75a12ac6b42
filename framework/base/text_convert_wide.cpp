// UTF-16 numbers, UTF-16 case, GUID and time texts.

#include "framework/base/text_convert.h"

#include <vector>

#include "platform/api/records.h"
#include "platform/gsroot/guid.h"
#include "platform/gsroot/text.h"

namespace Archi_frame
{

namespace
{

constexpr std::size_t number_buffer_size = 50;
constexpr std::size_t guid_buffer_size = 255;

template <typename T> std::u16string print_wide_number(const char16_t* format, T value)
{
    GS::UniChar buffer[number_buffer_size] = {};
    // The capacity is given in UTF-16 units; sizeof buffer would count bytes and claim more room
    // than the array has.
    GS::snuprintf(buffer, number_buffer_size, format, value);
    return std::u16string(buffer);
}

} // namespace

std::u16string to_wstring(std::int32_t value)
{
    return print_wide_number(u"%i", static_cast<int>(value));
}

std::u16string to_wstring(float value)
{
    // Widened as in the narrow overload, since a float in a template argument has to match what
    // the format reads.
    return print_wide_number(u"%.6g", static_cast<double>(value));
}

std::u16string to_wstring(double value)
{
    return print_wide_number(u"%.14g", value);
}

std::u16string to_wstring(std::int64_t value)
{
    return print_wide_number(u"%lli", static_cast<long long>(value));
}

std::u16string to_wstring(std::uint32_t value)
{
    return print_wide_number(u"%lu", static_cast<unsigned long>(value));
}

double to_double(const std::u16string& text)
{
    // With a null end pointer the caller cannot learn where parsing stopped; the pointer overload
    // below reports it through end.
    return GS::ucstod(text.c_str(), nullptr);
}

double to_double(const char16_t* text, char16_t** end)
{
    return GS::ucstod(text, end);
}

std::int32_t to_long(const std::u16string& text)
{
    return GS::ucstol(text.c_str(), nullptr, 10);
}

std::u16string to_lower(const std::u16string& text)
{
    std::u16string result = text;
    // Each unit is replaced in place, so the length never changes and a mapping that needs two
    // letters cannot be made. The halves of a surrogate pair are passed on separately, not as one
    // character.
    for (char16_t& unit : result)
    {
        unit = GS::toulower(unit);
    }
    return result;
}

std::u16string to_upper(const std::u16string& text)
{
    std::u16string result = text;
    for (char16_t& unit : result)
    {
        unit = GS::touupper(unit);
    }
    return result;
}

std::u16string capitalise(const std::u16string& text)
{
    std::u16string result = text;
    // Guards the access to the first unit; an empty text is returned as it is.
    if (!result.empty())
    {
        result[0] = GS::touupper(result[0]);
    }
    return result;
}

std::string to_string(const platform::api::Host_guid& guid)
{
    char buffer[guid_buffer_size] = {};
    // Any nonzero answer counts as a failure, and whatever was written to the buffer is then
    // discarded.
    if (APIGuid2GSGuid(guid).ConvertToString(buffer, sizeof buffer) != 0)
    {
        return std::string();
    }
    return std::string(buffer);
}

std::u16string to_wstring(const platform::api::Host_guid& guid)
{
    // Made from the narrow form, so both overloads rest on the same host conversion and its
    // failure reaches this one as empty text.
    return ansi_to_unicode(to_string(guid));
}

std::string time_to_string(GSTime time, std::uint32_t format)
{
    std::vector<char> buffer(TI_time_text_size, '\0');
    // Same rule as for GUIDs: a nonzero answer gives the empty text instead of a partly filled
    // buffer.
    if (TIGetTimeString(time, buffer.data(), format, buffer.size()) != 0)
    {
        return std::string();
    }
    return std::string(buffer.data());
}

std::u16string time_to_wstring(GSTime time, std::uint32_t format)
{
    // The format goes unchanged to the narrow overload, and the wide text is converted from its
    // result.
    return ansi_to_unicode(time_to_string(time, format));
}

} // namespace Archi_frame
