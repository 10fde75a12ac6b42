// Walls in the scenario's project and result document.

#include "host/scenario_walls.h"

#include "host/element_store.h"
#include "host/project_store.h"
#include "host/scenario.h"
#include "host/wall_model3d.h"
#include "host/wall_outline.h"
#include "host/wall_slots.h"
#include "platform/gsroot/text.h"

#include <cmath>
#include <numbers>

namespace host
{

namespace el = platform::api::element;
using nlohmann::json;
using ojson = nlohmann::ordered_json;

namespace
{

// The word goes only into error messages. Types 4 and 5 are told apart, and any other type, in
// practice the 6 used for wall materials, reads as a material.
const char* type_word(std::uint32_t type)
{
    switch (type)
    {
    case 4:
        return "fill";
    case 5:
        return "composite";
    default:
        return "material";
    }
}

// Reads single keys of one wall and reports problems under the wall's place, such as "at.height".
// A missing key counts as success and leaves the output as it was, which is how the default wall's
// values survive.
struct Wall_reader
{
    Scenario_reading& reading;
    const std::string& at;
    Scenario_problem& problem() { return reading.problem; }

    bool number(const json& value, const char* key, double& out)
    {
        if (!value.contains(key))
            return true;
        // The place is built only once the key is known to be there, so it always names a value
        // the scenario really gives.
        const std::string place = at + "." + key;
        if (!scenario_number(value[key], out, place, problem()))
            return false;
        if (!std::isfinite(out))
            return problem().fail(place, "must be a finite number");
        return true;
    }

    bool point(const json& value, const char* key, double& x, double& y)
    {
        if (!value.contains(key))
            return true;
        const std::string place = at + "." + key;
        const json& p = value[key];
        if (!p.is_array() || p.size() != 2)
            return problem().fail(place, "a point is [x, y]");
        // x is written before y is checked, so a bad second coordinate leaves a half-changed
        // point. That does no harm because the caller then drops its local wall.
        for (std::size_t i = 0; i < 2; ++i)
        {
            double v = 0.0;
            if (!scenario_number(p[i], v, place + "[" + std::to_string(i) + "]", problem()))
                return false;
            if (!std::isfinite(v))
                return problem().fail(place + "[" + std::to_string(i) + "]",
                                      "must be a finite number");
            (i == 0 ? x : y) = v;
        }
        return true;
    }

    // The 1-based index of the attribute of the type named by the value.
    bool attribute(const json& value, std::uint32_t type, const std::string& place,
                   std::int16_t& out)
    {
        std::string name;
        if (!scenario_host_text(value, name, place, problem()))
            return false;
        // Counts only attributes of the wanted type, so the index is a position within that type
        // and not within the whole list. With fill A, composite B and fill C, asking for fill C
        // counts 1 at A, skips B and answers 2.
        std::int16_t index = 0;
        for (const Fixture_attribute& attribute : reading.scenario.project.attributes)
            if (attribute.type == type)
            {
                ++index;
                if (attribute.name == name)
                {
                    out = index;
                    return true;
                }
            }
        // The name was converted to the host's code page for the comparison, so it is turned back
        // into UTF-8 for the message.
        return problem().fail(place, std::string("the project has no ") + type_word(type) + " \"" +
                                         CHANSIToUTF8(name) + "\"");
    }
};

// The way back from an index to a name, for the result document. An index of zero or below, or one
// the project does not know, gives an empty text.
std::string attribute_name_of(Host& host, std::uint32_t type, std::int16_t index)
{
    const Project_attribute* attribute =
        index > 0 ? project_store(host).attribute_at(type, index) : nullptr;
    return attribute != nullptr ? CHANSIToUTF8(attribute->name) : std::string();
}

} // namespace

const std::vector<std::string_view>& scenario_wall_keys()
{
    static const std::vector<std::string_view> keys = {
        "begin", "end",  "height", "thickness", "offset",   "reference",
        "arc",   "base", "fill",   "composite", "materials", "outline"};
    return keys;
}

// Works on a local wall and writes the record only at the very end, so a refused value leaves the
// caller's record unchanged.
bool read_scenario_wall(const json& value, el::Element_record& record, bool is_default,
                        const std::string& at, Scenario_reading& reading)
{
    Wall_reader reader{reading, at};
    el::Wall_record wall = default_wall();
    // Keeps the header the record came with instead of the default wall's.
    wall.header = record.header;
    if (!reader.point(value, "begin", wall.begin_x, wall.begin_y) ||
        !reader.point(value, "end", wall.end_x, wall.end_y) ||
        !reader.number(value, "height", wall.height) ||
        !reader.number(value, "thickness", wall.thickness) ||
        !reader.number(value, "offset", wall.offset) ||
        !reader.number(value, "arc", wall.arc_angle) || !reader.number(value, "base", wall.base))
        return false;
    // The end of the wall has no keys of its own. It takes the values just read, so this must
    // follow the reading of thickness and offset.
    wall.end_thickness = wall.thickness;
    wall.end_offset = wall.offset;
    // A wall with an outline of its own is polygonal: the outline goes into its memo.
    if (value.contains("outline"))
    {
        if (is_default)
            return reading.problem.fail(at + ".outline", "a default wall has no outline");
        // Kind 2 marks a polygonal wall; scenario_wall_json tests for the same value.
        wall.kind = 2;
    }
    if (value.contains("reference"))
    {
        long long code = 0;
        if (!scenario_integer(value["reference"], 0, 3, code, at + ".reference", reading.problem))
            return false;
        wall.reference_code = static_cast<std::int32_t>(code);
    }
    // Both would be stored in the one field wall.fill, so the second would silently replace the
    // first.
    if (value.contains("fill") && value.contains("composite"))
        return reading.problem.fail(at, "a wall has a fill or a composite, not both");
    std::int16_t index = 0;
    if (value.contains("fill"))
    {
        if (!reader.attribute(value["fill"], 4, at + ".fill", index))
            return false;
        wall.fill = index;
    }
    if (value.contains("composite"))
    {
        if (!reader.attribute(value["composite"], 5, at + ".composite", index))
            return false;
        // The sign tells the two uses of the field apart: the third composite is stored as -3, the
        // third fill as 3. scenario_wall_json undoes this.
        wall.fill = static_cast<std::int16_t>(-index);
    }
    if (value.contains("materials"))
    {
        const json& materials = value["materials"];
        if (!materials.is_array() || materials.size() != 3)
            return reading.problem.fail(at + ".materials", "a wall has three materials");
        // The order in the array decides the field: first material1, then material2, then
        // material3. All three must be given and must exist in the project.
        std::int16_t* fields[] = {&wall.material1, &wall.material2, &wall.material3};
        for (std::size_t i = 0; i < 3; ++i)
            if (!reader.attribute(materials[i], 6, at + ".materials[" + std::to_string(i) + "]",
                                  *fields[i]))
                return false;
    }
    if (is_default)
    {
        // Defaults have no reference line of their own.
        if (!(wall.height > 0.0) || !(wall.thickness > 0.0))
            return reading.problem.fail(at, "a default wall's height and thickness are positive");
    }
    else
    {
        // wall_refusal answers null for an acceptable wall, otherwise the words that end the
        // message. The outline counts are worked out only for a wall that passed.
        if (const char* why = wall_refusal(wall))
            return reading.problem.fail(at, std::string("the host refuses a wall with ") + why);
        set_wall_outline_counts(wall);
    }
    // The first and only change to the caller's record, after every check.
    put_wall(record, wall);
    return true;
}

// The keys appear in the document in the order they are assigned here, because ordered_json keeps
// insertion order.
void scenario_wall_json(Host& host, const el::Element_record& record, ojson& out)
{
    const el::Wall_record wall = wall_of(record);
    out["begin"] = ojson::array({wall.begin_x, wall.begin_y});
    out["end"] = ojson::array({wall.end_x, wall.end_y});
    out["height"] = wall.height;
    out["thickness"] = wall.thickness;
    out["offset"] = wall.offset;
    out["reference"] = wall.reference_code;
    out["arc"] = wall.arc_angle;
    out["base"] = wall.base;
    // A negative value is a composite's index with its sign turned. Zero goes to "fill" and gives
    // an empty name.
    if (wall.fill < 0)
        out["composite"] = attribute_name_of(host, 5, static_cast<std::int16_t>(-wall.fill));
    else
        out["fill"] = attribute_name_of(host, 4, wall.fill);
    out["materials"] = ojson::array({attribute_name_of(host, 6, wall.material1),
                                     attribute_name_of(host, 6, wall.material2),
                                     attribute_name_of(host, 6, wall.material3)});
    if (wall.kind == 2)
    {
        // The polygon of its memo, written as the other outlines are.
        out["polygonal"] = true;
        // Assigning null already fixes the key's place ahead of "body".
        out["outline"] = nullptr;
        if (const Stored_element* stored = element_store(host).find(record.header.guid))
            out["body"] = wall_model_json(host, *stored);
        return;
    }
    // One contour as the other outlines show theirs: its points without the closing one.
    std::vector<platform::api::Coord_2d> points = wall_outline(wall);
    // The last point repeats the first to close the contour; an empty outline has nothing to drop.
    if (!points.empty())
        points.pop_back();
    ojson contour = ojson::array();
    for (const platform::api::Coord_2d& p : points)
        contour.push_back(ojson::array({p.x, p.y}));
    ojson outline = ojson::array();
    // Without points the outline stays an empty array instead of holding a contour that has none.
    if (!contour.empty())
        outline.push_back(ojson{{"points", contour}});
    out["outline"] = outline;
    if (const Stored_element* stored = element_store(host).find(record.header.guid))
        out["body"] = wall_model_json(host, *stored);
}

} // namespace host
