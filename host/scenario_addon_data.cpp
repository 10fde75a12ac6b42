// The scenario's stored add-on data.

#include "host/scenario_addon_data.h"

#include "host/scenario.h"
#include "host/scenario_values.h"

#include <cstdint>

namespace host
{

namespace
{

// Turns stored add-on data from the scenario's JSON into byte records, and bytes back into hex
// text. The reader walks the list entry by entry, checks the keys and then each field, and files
// every finished record under its name in the scenario project's map. It stops at the first
// problem, so records filed before a bad entry stay in the map of the scenario being read. The
// writer gives lower-case digits, while the reader takes both cases, so written text can be read
// again.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string hex_text(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes)
    {
        // A plain char may be signed; without the cast a byte from 0x80 up could shift to a
        // negative index into the digits. Byte 0x2c gives digits[2] and digits[12], "2c".
        const auto byte = static_cast<unsigned char>(c);
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 15]);
    }
    return text;
}

bool read_scenario_addon_data(const nlohmann::json& value, const std::string& place,
                              Scenario_reading& reading)
{
    if (!value.is_array())
        return reading.problem.fail(place, "must be a list of stored records");
    std::map<std::string, Stored_addon_data>& out = reading.scenario.project.addon_data;
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        const std::string at = place + "[" + std::to_string(i) + "]";
        const nlohmann::json& entry = value[i];
        if (!entry.is_object())
            return reading.problem.fail(at, "must be an object");
        if (!scenario_only_keys(entry, {"name", "version", "sign", "hex"}, at, reading.problem))
            return false;
        std::string name;
        if (entry.contains("name") &&
            !scenario_text(entry["name"], name, at + ".name", reading.problem))
            return false;
        // An entry without a "name" has the empty name here, so two such entries count as the same
        // record given twice.
        if (out.count(name) != 0)
            return reading.problem.fail(at + ".name", "\"" + name + "\" is stored twice");
        Stored_addon_data data;
        long long number = 0;
        if (entry.contains("version"))
        {
            // The range is checked on the wide number, so the narrowing cast below can't change
            // the value.
            if (!scenario_integer(entry["version"], INT32_MIN, INT32_MAX, number,
                                  at + ".version", reading.problem))
                return false;
            data.version = static_cast<std::int32_t>(number);
        }
        if (entry.contains("sign"))
        {
            if (!scenario_integer(entry["sign"], 0, UINT16_MAX, number, at + ".sign",
                                  reading.problem))
                return false;
            data.platform_sign = static_cast<std::uint16_t>(number);
        }
        if (entry.contains("hex"))
        {
            std::string text;
            if (!scenario_text(entry["hex"], text, at + ".hex", reading.problem))
                return false;
            // The loop below reads text[k + 1] unchecked, so an odd length has to be refused
            // first. Empty text passes and gives no bytes.
            if (text.size() % 2 != 0)
                return reading.problem.fail(at + ".hex", "needs two hex digits per byte");
            for (std::size_t k = 0; k < text.size(); k += 2)
            {
                const int high = hex_digit(text[k]), low = hex_digit(text[k + 1]);
                if (high < 0 || low < 0)
                    return reading.problem.fail(at + ".hex", "\"" + text.substr(k, 2) +
                                                                 "\" is not a hex byte");
                // "1f" gives 1 * 16 + 15 = 31; the largest pair, "ff", gives 255, which still fits
                // one byte.
                data.bytes.push_back(static_cast<char>(high * 16 + low));
            }
        }
        out[name] = std::move(data);
    }
    return true;
}

} // namespace host
