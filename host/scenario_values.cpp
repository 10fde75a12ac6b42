// The value checks of scenario files.

#include "host/scenario_values.h"

#include "platform/gsroot/text.h"

#include <utility>
#include <vector>

namespace host
{

using nlohmann::json;

// Keeps only the first message, so a caller may add a general one after a precise one without
// hiding it. It returns false so that a check can fail and leave in one statement.
bool Scenario_problem::fail(const std::string& place, const std::string& message)
{
    if (error.empty())
        error = place.empty() ? message : place + ": " + message;
    return false;
}

std::string scenario_unknown_key(const json& object, std::initializer_list<std::string_view> keys)
{
    for (auto it = object.begin(); it != object.end(); ++it)
    {
        bool known = false;
        for (std::string_view key : keys)
            known = known || it.key() == key;
        if (!known)
            return it.key();
    }
    return {};
}

bool scenario_only_keys(const json& object, std::initializer_list<std::string_view> keys,
                        const std::string& place, Scenario_problem& problem)
{
    const std::string key = scenario_unknown_key(object, keys);
    return key.empty() || problem.fail(place, "unknown key \"" + key + "\"");
}

// May write out even when it returns false: with min 1, the value 0 is stored and then refused.
bool scenario_whole_number(const json& value, long long min, long long max, long long& out)
{
    if (value.is_number_unsigned())
    {
        const auto v = value.get<unsigned long long>();
        // Compared as unsigned, before narrowing, so a value above the range of long long is
        // refused instead of wrapping. A negative max is ruled out first, as its cast would give a
        // huge limit.
        if (max < 0 || v > static_cast<unsigned long long>(max))
            return false;
        out = static_cast<long long>(v);
    }
    else if (value.is_number_integer())
    {
        out = value.get<long long>();
    }
    else
    {
        return false;
    }
    return out >= min && out <= max;
}

bool scenario_integer(const json& value, long long min, long long max, long long& out,
                      const std::string& place, Scenario_problem& problem)
{
    // A number written as 1.0 is a float to the parser and is refused here.
    if (!value.is_number_integer())
        return problem.fail(place, "must be a whole number");
    // Read into a local so that out stays unchanged on failure.
    long long read = 0;
    if (!scenario_whole_number(value, min, max, read))
        return problem.fail(place, "must be between " + std::to_string(min) + " and " +
                                       std::to_string(max));
    out = read;
    return true;
}

bool scenario_number(const json& value, double& out, const std::string& place,
                     Scenario_problem& problem)
{
    if (!value.is_number())
        return problem.fail(place, "must be a number");
    out = value.get<double>();
    return true;
}

bool scenario_text(const json& value, std::string& out, const std::string& place,
                   Scenario_problem& problem)
{
    if (!value.is_string())
        return problem.fail(place, "must be a text");
    out = value.get<std::string>();
    return true;
}

bool scenario_host_text(const json& value, std::string& out, const std::string& place,
                        Scenario_problem& problem)
{
    std::string utf8;
    if (!scenario_text(value, utf8, place, problem))
        return false;
    // Converting there and back shows whether the code page can hold the text; any difference
    // means a character was lost.
    std::string converted = CHUTF8ToANSI(utf8);
    if (CHANSIToUTF8(converted) != utf8)
        return problem.fail(place, "holds characters the host's code page does not have");
    out = std::move(converted);
    return true;
}

// Uses its own stack instead of recursion, so deep nesting can't exhaust the call stack. Each
// object or array counts as one level, even an empty one: {"a": [1]} passes with a limit of 2 but
// not 1, and a bare number passes with 0.
bool scenario_depth_within(const json& document, int limit)
{
    std::vector<std::pair<const json*, int>> open{{&document, 0}};
    while (!open.empty())
    {
        const auto [value, depth] = open.back();
        open.pop_back();
        if (!value->is_structured())
            continue;
        if (depth + 1 > limit)
            return false;
        for (const json& inner : *value)
            open.emplace_back(&inner, depth + 1);
    }
    return true;
}

} // namespace host
