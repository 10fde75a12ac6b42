// Placed drawings in the scenario's project and result document.

#include "host/scenario_drawings.h"

#include "host/scenario.h"
#include "host/scenario_values.h"
#include "platform/api/placed_drawing_records.h"
#include "platform/gsroot/text.h"

#include <cmath>
#include <cstring>

namespace host
{

namespace el = platform::api::element;
using nlohmann::json;
using ojson = nlohmann::ordered_json;

namespace
{

bool finite_at(const json& value, double& out, const std::string& place, Scenario_problem& problem)
{
    if (!scenario_number(value, out, place, problem))
        return false;
    if (!std::isfinite(out))
        return problem.fail(place, "must be a finite number");
    return true;
}

// [a, b] into the two numbers.
bool pair_at(const json& value, const char* key, double& a, double& b, const std::string& at,
             Scenario_problem& problem)
{
    // A missing key is no error and leaves a and b as the caller set them, so a drawing without
    // "scale" keeps 1 by 1.
    if (!value.contains(key))
        return true;
    const std::string place = at + "." + key;
    const json& pair = value[key];
    if (!pair.is_array() || pair.size() != 2)
        return problem.fail(place, "must be two numbers");
    return finite_at(pair[0], a, place + "[0]", problem) &&
           finite_at(pair[1], b, place + "[1]", problem);
}

} // namespace

// The views point to string literals and the list is static, so the returned reference stays valid
// while the program runs.
const std::vector<std::string_view>& scenario_drawing_keys()
{
    static const std::vector<std::string_view> keys = {"name", "origin", "angle", "scale",
                                                       "outline"};
    return keys;
}

bool read_scenario_drawing(const json& value, el::Element_record& record, const std::string& at,
                           Scenario_reading& reading)
{
    el::Placed_drawing_record drawing;
    // The general record is viewed through a local copy in the drawing's layout. A failure below
    // returns before the copy back, so record stays as it came in.
    std::memcpy(static_cast<void*>(&drawing), &record, sizeof drawing);
    drawing.name_kind = el::drawing_own_text;
    drawing.code_kind = el::drawing_own_text;
    drawing.scale_1 = 1.0;
    drawing.scale_2 = 1.0;
    if (value.contains("name"))
    {
        std::string name;
        if (!scenario_host_text(value["name"], name, at + ".name", reading.problem))
            return false;
        // The length is that of the converted text, and one byte is kept free for the closing
        // zero: a name field of 8 bytes would take 7.
        if (name.size() >= sizeof drawing.name)
            return reading.problem.fail(at + ".name", "has at most " +
                                                          std::to_string(sizeof drawing.name - 1) +
                                                          " characters");
        // The closing zero is not copied, so the name bytes must already be zero in the record
        // passed in.
        std::memcpy(drawing.name, name.data(), name.size());
    }
    if (!pair_at(value, "origin", drawing.origin_x, drawing.origin_y, at, reading.problem) ||
        !pair_at(value, "scale", drawing.scale_1, drawing.scale_2, at, reading.problem))
        return false;
    if (value.contains("angle") &&
        !finite_at(value["angle"], drawing.angle, at + ".angle", reading.problem))
        return false;
    // Writes back just the bytes of the drawing's layout; what lies beyond them in record is not
    // touched.
    std::memcpy(static_cast<void*>(&record), &drawing, sizeof drawing);
    return true;
}

void scenario_drawing_json(const el::Element_record& record, ojson& out)
{
    el::Placed_drawing_record drawing;
    std::memcpy(static_cast<void*>(&drawing), &record, sizeof drawing);
    // The search stops at the end of the field, so a name that fills it without a zero is taken at
    // full length instead of being read past its end.
    const void* end = std::memchr(drawing.name, 0, sizeof drawing.name);
    const std::size_t length = end != nullptr ? std::size_t(static_cast<const char*>(end) -
                                                            drawing.name)
                                              : sizeof drawing.name;
    out["name"] = CHANSIToUTF8(std::string_view(drawing.name, length));
    out["origin"] = ojson::array({drawing.origin_x, drawing.origin_y});
    out["angle"] = drawing.angle;
    out["scale"] = ojson::array({drawing.scale_1, drawing.scale_2});
    // Holds the key's place after scale, since ordered_json keeps keys in the order they were
    // first added.
    out["outline"] = nullptr;
}

} // namespace host
