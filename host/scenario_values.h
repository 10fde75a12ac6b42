#pragma once

// The checks of the values of a scenario file, shared by every reader of a part of it (the
// scenario's own sections, dialog scripts, and the fixture sections other host files add): each
// answers false and records the first problem, naming its place, for a value that does not fit.

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

namespace host
{

// Deeper than this a scenario never needs to nest (the deepest part, an action's list in a
// dialog run of a step, lies at 8); a document nested deeper is refused before it is read.
inline constexpr int scenario_depth_limit = 32;

// The first problem found, as "place: message" (the message alone without a place).
class Scenario_problem
{
  public:
    explicit Scenario_problem(std::string& error) : error(error) {}
    // Records the problem unless one is recorded already; always false.
    bool fail(const std::string& place, const std::string& message);
    bool failed() const { return !error.empty(); }

  private:
    std::string& error;
};

// The first key of the object not among the keys; empty when there is none.
std::string scenario_unknown_key(const nlohmann::json& object,
                                 std::initializer_list<std::string_view> keys);
// False for a key of the object not among the keys.
bool scenario_only_keys(const nlohmann::json& object, std::initializer_list<std::string_view> keys,
                        const std::string& place, Scenario_problem& problem);
// A whole number in [min, max], from JSON's signed and unsigned numbers alike (none wraps).
bool scenario_whole_number(const nlohmann::json& value, long long min, long long max,
                           long long& out);
// The same with a message: "must be a whole number" / "must be between min and max".
bool scenario_integer(const nlohmann::json& value, long long min, long long max, long long& out,
                      const std::string& place, Scenario_problem& problem);
bool scenario_number(const nlohmann::json& value, double& out, const std::string& place,
                     Scenario_problem& problem);
bool scenario_text(const nlohmann::json& value, std::string& out, const std::string& place,
                   Scenario_problem& problem);
// A text in the host's code page; characters the page lacks are refused.
bool scenario_host_text(const nlohmann::json& value, std::string& out, const std::string& place,
                        Scenario_problem& problem);
// The document nests no deeper than the limit (a value that is not an array or object: depth
// 0). Walks without recursion, so any document can be asked.
bool scenario_depth_within(const nlohmann::json& document, int limit);

} // namespace host
