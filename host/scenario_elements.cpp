// The scenario's elements, selection and defaults; the select and undo steps.

#include "host/scenario_elements.h"

#include "host/mesh_triangulation.h"
#include "host/wall_outline.h"
#include "host/object_slots.h"
#include "host/parameter_list.h"
#include "host/project_store.h"
#include "host/record_bytes.h"
#include "host/scenario.h"
#include "host/scenario_drawings.h"
#include "host/scenario_openings.h"
#include "host/scenario_parameters.h"
#include "host/scenario_stories.h"
#include "host/step_journal.h"
#include "host/view_databases.h"
#include "host/scenario_walls.h"
#include "platform/api/opening_record.h"
#include "platform/api/placed_drawing_records.h"
#include "platform/api/result_codes.h"
#include "platform/api/wall_record.h"
#include "platform/gsroot/guid.h"
#include "platform/gsroot/memory.h"
#include "platform/gsroot/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <set>

namespace host
{

namespace api = platform::api;
namespace pr = platform::api::project;
using api::Host_guid;
using nlohmann::json;
using ojson = nlohmann::ordered_json;

namespace
{

// These numbers must agree with the ids in type_names below, which the fixture's type names are
// looked up in. Lamp, 7, has no constant here and appears as a plain number beside type_object.
constexpr std::uint32_t type_wall = 1;
constexpr std::uint32_t type_object = 6;
constexpr std::uint32_t type_slab = 8;
constexpr std::uint32_t type_mesh = 10;
constexpr std::uint32_t type_zone = 17;
constexpr std::uint32_t type_line = 19;
constexpr std::uint32_t type_drawing = 30;

struct Type_name
{
    std::uint32_t id;
    const char* name;
};

// The ids have gaps: 27, 31 and 34 have no name. Reader::type takes names from this table alone,
// while a type given as a number is checked against the size of its record part instead.
constexpr Type_name type_names[] = {
    {1, "Wall"},
    {2, "Column"},
    {3, "Beam"},
    {4, "Window"},
    {5, "Door"},
    {6, "Object"},
    {7, "Lamp"},
    {8, "Slab"},
    {9, "Roof"},
    {10, "Mesh"},
    {11, "Dimension"},
    {12, "RadialDimension"},
    {13, "LevelDimension"},
    {14, "AngleDimension"},
    {15, "Text"},
    {16, "Label"},
    {17, "Zone"},
    {18, "Hatch"},
    {19, "Line"},
    {20, "PolyLine"},
    {21, "Arc"},
    {22, "Circle"},
    {23, "Spline"},
    {24, "Hotspot"},
    {25, "CutPlane"},
    {26, "Camera"},
    {28, "Group"},
    {29, "Section"},
    {30, "PlacedDrawing"},
    {32, "Detail"},
    {33, "Elevation"},
    {35, "Worksheet"},
};

} // namespace

std::string element_type_name(std::uint32_t type)
{
    // An id without a name comes back as its digits, so 31 gives "31" and a message can still tell
    // the type.
    for (const Type_name& entry : type_names)
        if (entry.id == type)
            return entry.name;
    return std::to_string(type);
}

namespace
{

// ---- Reading values.

struct Reader
{
    // The reader keeps a reference, so it must not outlive the Scenario_reading. Its methods
    // return false once a problem is noted there, and callers pass that false on at once so that
    // the first problem is the one reported.
    Scenario_reading& reading;
    Scenario_problem& problem() { return reading.problem; }

    bool finite(const json& value, double& out, const std::string& at)
    {
        if (!scenario_number(value, out, at, problem()))
            return false;
        // Infinity and NaN are stopped here, so the range tests of the callers need not deal with
        // them. A refused value may already stand in out, which callers leave unused.
        if (!std::isfinite(out))
            return problem().fail(at, "must be a finite number");
        return true;
    }

    // [x, y] or, with `height`, [x, y] or [x, y, z].
    bool point(const json& value, el::Coord_3d& out, bool height, const std::string& at)
    {
        // Without height the list must hold exactly two numbers. With height the third may be
        // missing, and out.z then keeps what it had, so callers pass a new point.
        if (!value.is_array() || value.size() < 2 || value.size() > (height ? 3u : 2u))
            return problem().fail(at,
                                  height ? "a point is [x, y] or [x, y, z]" : "a point is [x, y]");
        return finite(value[0], out.x, at + "[0]") && finite(value[1], out.y, at + "[1]") &&
               (value.size() < 3 || finite(value[2], out.z, at + "[2]"));
    }

    // A layer, zone category (by type) named in the project's attributes: its 1-based index.
    bool attribute(const json& value, std::uint32_t type, std::int16_t& out, const std::string& at)
    {
        std::string name;
        if (!scenario_host_text(value, name, at, problem()))
            return false;
        // Counts the attributes of the wanted type alone, in project order. With a layer, a
        // material and another layer listed, the second layer gets index 2, not 3. The attributes
        // must have been read before any element that names one.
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
        return problem().fail(at, "the project has no " +
                                      std::string(type == 2 ? "layer" : "zone category") + " \"" +
                                      CHANSIToUTF8(name) + "\"");
    }

    bool part(const json& value, std::uint32_t& out, const std::string& at)
    {
        std::string name;
        if (!scenario_text(value, name, at, problem()))
            return false;
        // The library keeps its part names in UTF-16, so the wanted name is converted once and
        // compared in that form.
        const std::u16string wanted = CHUTF8ToUnicode(name);
        const auto& library = reading.scenario.project.library;
        for (std::size_t i = 0; i < library.size(); ++i)
            if (library[i].name == wanted)
            {
                // Indices start at 1, which leaves 0 to mean that no part was given.
                out = static_cast<std::uint32_t>(i + 1);
                return true;
            }
        return problem().fail(at, "the project's library has no part \"" + name + "\"");
    }

    bool type(const json& value, std::uint32_t& out, const std::string& at)
    {
        // A name must match the table exactly, case included. Anything that is not a string is
        // read as a number.
        if (value.is_string())
        {
            for (const Type_name& entry : type_names)
                if (value.get<std::string>() == entry.name)
                {
                    out = entry.id;
                    return true;
                }
            return problem().fail(at,
                                  "\"" + value.get<std::string>() + "\" is not an element type");
        }
        long long number = 0;
        if (!scenario_integer(value, 1, 42, number, at, problem()))
            return false;
        // A number within 1 to 42 can still lack a record layout; a size of 0 marks such types,
        // and they are refused.
        if (el::record_part_size(static_cast<std::uint32_t>(number)) == 0)
            return problem().fail(at, std::to_string(number) + " is not an element type");
        out = static_cast<std::uint32_t>(number);
        return true;
    }

    bool story(const json& value, std::int16_t& out, const std::string& at)
    {
        long long number = 0;
        if (!scenario_integer(value, -32768, 32767, number, at, problem()))
            return false;
        const auto& stories = reading.scenario.project.stories;
        // A project that lists no stories takes story 0 alone. Otherwise the number must equal the
        // index of a listed story, which may be negative, and is not a position in the list.
        bool found = stories.empty() && number == 0;
        for (const Project_story& story : stories)
            found = found || story.index == number;
        if (!found)
            return problem().fail(at, "names no story of the project");
        out = static_cast<std::int16_t>(number);
        return true;
    }

    // A contour of at least three points, each with an optional height, and arcs on its edges.
    struct Contour
    {
        // The points are kept as the fixture gives them, counted from 0 and without a closing
        // point; outline() closes the contour. Edge i runs from point i to the next one, and the
        // last edge runs back to point 0.
        std::vector<el::Coord_3d> points;
        std::vector<std::pair<std::size_t, double>> arcs; // edge from point i, angle
    };

    bool contour(const json& value, Contour& out, bool with_arcs, const std::string& at)
    {
        if (!value.is_array())
            return problem().fail(at, "must be a list of points");
        // Three is the least number of points, not counting a closing one: the first point need
        // not be repeated by the fixture.
        if (value.size() < 3)
            return problem().fail(at, "a contour has at least three points");
        for (std::size_t i = 0; i < value.size(); ++i)
        {
            el::Coord_3d p;
            if (!point(value[i], p, true, at + "[" + std::to_string(i) + "]"))
                return false;
            out.points.push_back(p);
        }
        (void)with_arcs;
        return true;
    }

    // The contour's points must be read already, since their count bounds the edge numbers. Four
    // points allow edges 0 to 3.
    bool arcs(const json& value, Contour& contour, const std::string& at)
    {
        if (!value.is_array())
            return problem().fail(at, "must be a list of [edge, angle]");
        std::set<std::size_t> seen;
        for (std::size_t i = 0; i < value.size(); ++i)
        {
            const std::string here = at + "[" + std::to_string(i) + "]";
            if (!value[i].is_array() || value[i].size() != 2)
                return problem().fail(here, "an arc is [edge, angle]");
            long long edge = 0;
            double angle = 0.0;
            if (!scenario_integer(value[i][0], 0, static_cast<long long>(contour.points.size()) - 1,
                                  edge, here + "[0]", problem()) ||
                !finite(value[i][1], angle, here + "[1]"))
                return false;
            if (angle == 0.0 || std::fabs(angle) >= 2 * std::numbers::pi)
                return problem().fail(here + "[1]", "an arc's angle lies in (-2pi, 0) or (0, 2pi)");
            // insert() tells whether the edge is new, so a second arc on the same edge is refused
            // rather than stored beside the first.
            if (!seen.insert(std::size_t(edge)).second)
                return problem().fail(here, "the edge has an arc already");
            contour.arcs.emplace_back(std::size_t(edge), angle);
        }
        return true;
    }

    // "outline": a contour, or {"contour", "arcs", "holes"}; into the memo's polygon handles
    // and the record's counts at `counts_at`.
    bool outline(const json& value, Stored_element& element, std::size_t counts_at,
                 const std::string& at)
    {
        // The outer contour is always at place 0 and the holes follow in fixture order. The later
        // code relies on this order when it numbers the points.
        std::vector<Contour> contours(1);
        if (value.is_object())
        {
            if (!scenario_only_keys(value, {"contour", "arcs", "holes"}, at, problem()))
                return false;
            if (!value.contains("contour"))
                return problem().fail(at, "needs its \"contour\"");
            if (!contour(value["contour"], contours[0], true, at + ".contour"))
                return false;
            if (value.contains("arcs") && !arcs(value["arcs"], contours[0], at + ".arcs"))
                return false;
            if (value.contains("holes"))
            {
                const json& holes = value["holes"];
                if (!holes.is_array())
                    return problem().fail(at + ".holes", "must be a list of contours");
                for (std::size_t i = 0; i < holes.size(); ++i)
                {
                    // The empty contour is added first and then filled in place. A failure leaves
                    // it half read, which does no harm to the element because nothing has been
                    // written to it yet.
                    contours.emplace_back();
                    if (!contour(holes[i], contours.back(), false,
                                 at + ".holes[" + std::to_string(i) + "]"))
                        return false;
                }
            }
        }
        else if (!contour(value, contours[0], true, at))
        {
            return false;
        }
        // 1-based points, each contour closed by its first point again.
        std::vector<el::Coord_2d> coordinates(1);
        // Each array starts with a placeholder so that real points count from 1. Four corners take
        // places 1 to 4 and the closing point 5, giving ends {0, 5}. A triangular hole then takes
        // 6 to 8 with its closing point at 9, giving ends {0, 5, 9}, 9 points and 2 contours.
        std::vector<double> heights(1, 0.0);
        std::vector<std::int32_t> ends(1, 0);
        std::vector<el::Memo_arc> memo_arcs;
        for (const Contour& c : contours)
        {
            // The place the contour's first point is about to take: 1 for the outer contour, 6 for
            // a hole after four corners.
            const auto first = static_cast<std::int32_t>(coordinates.size());
            for (const el::Coord_3d& p : c.points)
            {
                coordinates.push_back({p.x, p.y});
                heights.push_back(p.z);
            }
            // The closing point repeats the height as well, so that coordinates and heights stay
            // the same length and one index serves both.
            coordinates.push_back({c.points[0].x, c.points[0].y});
            heights.push_back(c.points[0].z);
            ends.push_back(static_cast<std::int32_t>(coordinates.size() - 1));
            for (const auto& [edge, angle] : c.arcs)
            {
                // Turns an edge counted from 0 within its contour into places in the whole array.
                // Edge 3 of four corners begins at 1 + 3 = 4 and ends at 5, the closing point, so
                // the last edge needs no special case.
                const auto begin = first + static_cast<std::int32_t>(edge);
                memo_arcs.push_back({begin, begin + 1, angle});
            }
        }
        // The fixture may list the arcs in any order, while the memo gets them by rising begin
        // point.
        std::sort(memo_arcs.begin(), memo_arcs.end(),
                  [](const el::Memo_arc& a, const el::Memo_arc& b) { return a.begin < b.begin; });
        // The placeholder is not counted as a point. The arcs have no placeholder, so their count
        // is the plain size.
        el::Polygon_counts counts;
        counts.points = static_cast<std::int32_t>(coordinates.size() - 1);
        counts.contours = static_cast<std::int32_t>(contours.size());
        counts.arcs = static_cast<std::int32_t>(memo_arcs.size());
        put_field(element.record, counts_at, counts);
        element.memo.fields[0] = bytes_of(coordinates);
        element.memo.fields[1] = bytes_of(ends);
        element.memo.fields[2] = bytes_of(memo_arcs);
        element.memo.fields[7] = bytes_of(heights);
        // set_up_elements passes the memo to the store when this flag is set; without it the
        // polygon would be left behind.
        element.record.header.has_memo = 1;
        return true;
    }

    // A missing key is no failure and leaves the record's value alone. The offset must be that of
    // a double, since put_field writes a double there.
    bool number_at(const json& object, const char* key, Stored_element& element, std::size_t offset,
                   const std::string& place)
    {
        if (!object.contains(key))
            return true;
        double value = 0.0;
        if (!finite(object[key], value, place + "." + key))
            return false;
        put_field(element.record, offset, value);
        return true;
    }

    bool text_at(const json& object, const char* key, char* field, std::size_t room,
                 const std::string& place)
    {
        if (!object.contains(key))
            return true;
        std::string value;
        if (!scenario_host_text(object[key], value, place + "." + key, problem()))
            return false;
        // The length is that of the converted text in the host's code page, and one character
        // stays free for the terminator. The copy writes only the text, so the field has to be
        // zero beforehand.
        if (value.size() >= room)
            return problem().fail(place + "." + key,
                                  "has at most " + std::to_string(room - 1) + " characters");
        std::memcpy(field, value.data(), value.size());
        return true;
    }

    // The keys every element takes and those of its type.
    bool element(const json& value, Stored_element& out, bool is_default, const std::string& at)
    {
        // Works in three passes: settle the type, refuse keys the type does not take, then write
        // the header and the type's own fields. No field is written to the record before the keys
        // are checked.
        if (!value.is_object())
            return problem().fail(at, "must be an object");
        std::uint32_t element_type = 0;
        if (!is_default)
        {
            if (!value.contains("type"))
                return problem().fail(at, "needs its \"type\"");
            if (!type(value["type"], element_type, at + ".type"))
                return false;
        }
        else
        {
            // For a default the type is the key of the surrounding object, and
            // read_scenario_defaults has put it into the header before the call.
            element_type = out.record.header.type;
        }
        std::vector<std::string_view> keys = {"id", "type", "layer", "story", "guid"};
        if (!is_default)
            keys.insert(keys.end(), {"watched", "answers", "list_entries"});
        // This switch lists the keys of each type and the one further down reads them. A new key
        // must be added to both: without this one it is refused, without the other it is accepted
        // and has no effect.
        switch (element_type)
        {
        case 1:
            keys.insert(keys.end(), scenario_wall_keys().begin(), scenario_wall_keys().end());
            break;
        case el::window_element_type:
        case el::door_element_type:
            keys.insert(keys.end(), scenario_opening_keys().begin(), scenario_opening_keys().end());
            break;
        case type_drawing:
            keys.insert(keys.end(), scenario_drawing_keys().begin(), scenario_drawing_keys().end());
            break;
        case type_line:
            keys.insert(keys.end(), {"begin", "end"});
            break;
        case type_slab:
            keys.insert(keys.end(), {"outline", "thickness", "level"});
            break;
        case type_mesh:
            keys.insert(keys.end(), {"outline", "level", "level_points", "level_lines"});
            break;
        // Lamps take the keys of objects and are written through the same Object_record below.
        case type_object:
        case 7:
            keys.insert(keys.end(),
                        {"part", "position", "level", "angle", "a", "b", "mirror", "parameters"});
            break;
        case type_zone:
            keys.insert(keys.end(),
                        {"outline", "name", "number", "category", "base", "height", "material",
                         "part", "parameters"});
            break;
        // Types without a case take the common keys alone, so a column with a "height" is refused
        // as having an unknown key.
        default:
            break;
        }
        // "id", "type" and "guid" are on the common list but make no sense for a default, so the
        // second condition refuses them there.
        for (auto it = value.begin(); it != value.end(); ++it)
            if (std::find(keys.begin(), keys.end(), it.key()) == keys.end() ||
                (is_default && (it.key() == "id" || it.key() == "type" || it.key() == "guid")))
                return problem().fail(at, "unknown key \"" + it.key() + "\" for a " +
                                              element_type_name(element_type));

        el::Element_record& record = out.record;
        record.header.type = element_type;
        // Index 1 is the project's first layer, used when the fixture names none.
        record.header.layer = 1;
        if (value.contains("layer") &&
            !attribute(value["layer"], 2, record.header.layer, at + ".layer"))
            return false;
        if (value.contains("story") && !story(value["story"], record.header.story, at + ".story"))
            return false;
        if (value.contains("guid"))
        {
            std::string text;
            if (!scenario_text(value["guid"], text, at + ".guid", problem()))
                return false;
            // The null GUID is refused because a null header field already means that the fixture
            // gave none, and read_scenario_elements leaves such elements out of its test for
            // doubles.
            if (!guid_from_text(text, record.header.guid) || record.header.guid.is_null())
                return problem().fail(at + ".guid", "\"" + text + "\" is not a GUID");
        }

        switch (element_type)
        {
        case 1:
            // The wall's own fields are read first and the outline after them; the outline also
            // writes its counts into the record, at outline_points.
            if (!read_scenario_wall(value, record, is_default, at, reading) ||
                (value.contains("outline") &&
                 !outline(value["outline"], out, offsetof(el::Wall_record, outline_points),
                          at + ".outline")))
                return false;
            break;
        case el::window_element_type:
        case el::door_element_type:
        {
            // The part is looked up here, where the library is at hand, and handed on as an index.
            // It stays 0 when the opening names no part.
            std::uint32_t index = 0;
            if (value.contains("part") && !part(value["part"], index, at + ".part"))
                return false;
            if (!read_scenario_opening(value, record, index, is_default, at, reading))
                return false;
            break;
        }
        case type_line:
        {
            for (const char* key : {"begin", "end"})
            {
                if (!value.contains(key))
                    continue;
                el::Coord_3d p;
                if (!point(value[key], p, false, at + "." + key))
                    return false;
                // The first letter is enough to tell the two keys apart. Each end is written as a
                // pair, so its y has to follow its x directly in the record.
                const std::size_t offset = key[0] == 'b' ? offsetof(el::Line_record, begin_x)
                                                         : offsetof(el::Line_record, end_x);
                put_field(record, offset, el::Coord_2d{p.x, p.y});
            }
            break;
        }
        case type_drawing:
            if (!read_scenario_drawing(value, record, at, reading) ||
                (value.contains("outline") &&
                 !outline(value["outline"], out, offsetof(el::Placed_drawing_record, counts),
                          at + ".outline")))
                return false;
            break;
        case type_slab:
            // The outline writes the memo and the counts, while thickness and level go straight
            // into the record, so the slab's keys do not depend on each other.
            if (value.contains("outline") &&
                !outline(value["outline"], out, offsetof(el::Slab_record, counts), at + ".outline"))
                return false;
            if (!number_at(value, "thickness", out, offsetof(el::Slab_record, thickness), at) ||
                !number_at(value, "level", out, offsetof(el::Slab_record, level), at))
                return false;
            break;
        case type_mesh:
            if (value.contains("outline") &&
                !outline(value["outline"], out, offsetof(el::Mesh_record, counts), at + ".outline"))
                return false;
            // The level points share the memo with the outline but use other fields of it, so
            // neither overwrites the other.
            if (!number_at(value, "level", out, offsetof(el::Mesh_record, level), at) ||
                !levels(value, out, at))
                return false;
            break;
        case type_object:
        case 7:
        {
            if (value.contains("part"))
            {
                std::uint32_t index = 0;
                if (!part(value["part"], index, at + ".part"))
                    return false;
                // The index is written only when a part is named; otherwise the record keeps its
                // value.
                put_field(record, offsetof(el::Object_record, libpart_index), index);
            }
            if (value.contains("position"))
            {
                el::Coord_3d p;
                if (!point(value["position"], p, false, at + ".position"))
                    return false;
                put_field(record, offsetof(el::Object_record, x), el::Coord_2d{p.x, p.y});
            }
            if (!number_at(value, "level", out, offsetof(el::Object_record, level), at) ||
                !number_at(value, "angle", out, offsetof(el::Object_record, angle), at) ||
                !number_at(value, "a", out, offsetof(el::Object_record, a), at) ||
                !number_at(value, "b", out, offsetof(el::Object_record, b), at))
                return false;
            if (value.contains("mirror"))
            {
                if (!value["mirror"].is_boolean())
                    return problem().fail(at + ".mirror", "must be true or false");
                // The field is a single byte, so the type is spelled out; a plain 1 or 0 would be
                // written as an int, over the bytes that follow.
                put_field<std::uint8_t>(record, offsetof(el::Object_record, mirrored),
                                        value["mirror"].get<bool>() ? 1 : 0);
            }
            if (!parameters(value, out, at))
                return false;
            break;
        }
        case type_zone:
        {
            // A separate zone record collects the two texts, so that their lengths are checked
            // against the real fields before anything is copied.
            el::Zone_record zone;
            if (!text_at(value, "name", zone.name, sizeof zone.name, at) ||
                !text_at(value, "number", zone.number, sizeof zone.number, at))
                return false;
            // One copy moves both texts, which holds as long as number follows name directly in
            // Zone_record. It runs even when neither key is given.
            std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + offsetof(el::Zone_record, name),
                        zone.name, sizeof zone.name + sizeof zone.number);
            if (value.contains("category"))
            {
                std::int16_t category = 0;
                if (!attribute(value["category"], 9, category, at + ".category"))
                    return false;
                put_field(record, offsetof(el::Zone_record, category), category);
            }
            if (value.contains("material"))
            {
                std::int16_t material = 0;
                if (!attribute(value["material"], 6, material, at + ".material"))
                    return false;
                put_field(record, offsetof(el::Zone_record, material), material);
            }
            // The zone's stamp: its part and the parameters the stamp holds.
            if (value.contains("part"))
            {
                std::uint32_t index = 0;
                if (!part(value["part"], index, at + ".part"))
                    return false;
                put_field(record, offsetof(el::Zone_record, stamp_index), index);
            }
            // Parameters come before the outline here. They rebuild the memo from a working copy,
            // while the outline replaces single fields of it, so the two can stand side by side.
            if (!parameters(value, out, at))
                return false;
            if (value.contains("outline") &&
                !outline(value["outline"], out, offsetof(el::Zone_record, counts), at + ".outline"))
                return false;
            if (!number_at(value, "base", out, offsetof(el::Zone_record, base), at) ||
                !number_at(value, "height", out, offsetof(el::Zone_record, height), at))
                return false;
            break;
        }
        default:
            break;
        }
        return true;
    }

    // The element's "parameters", when given, as the parameter list of its memo.
    bool parameters(const json& value, Stored_element& out, const std::string& at)
    {
        if (!value.contains("parameters"))
            return true;
        std::vector<Host_parameter> list;
        if (!read_scenario_parameters(value["parameters"], at + ".parameters", problem(), list))
            return false;
        // The handle belongs to this method until the memo record takes it over; on the path where
        // the memo cannot be unpacked it is disposed of directly.
        GSHandle handle = make_parameter_handle(list);
        if (handle == nullptr)
            return problem().fail(at + ".parameters", "cannot be made");
        el::Memo_record memo;
        // The stored memo is unpacked into a working record, which keeps an outline or level
        // points already there. The old parameter handle is released before the new one takes its
        // place, and the result is packed again before dispose_memo_record releases the working
        // record together with the new handle.
        if (out.memo.to(memo))
        {
            dispose_parameter_handle(&memo.parameters);
            memo.parameters = handle;
            out.memo = Stored_memo::from(&memo);
            dispose_memo_record(memo);
        }
        else
            dispose_parameter_handle(&handle);
        out.record.header.has_memo = 1;
        return true;
    }

    // A mesh's level points and level lines: the lines' points first, then the free points.
    bool levels(const json& value, Stored_element& element, const std::string& at)
    {
        // For one line of two points and one free point, the ids are 1, 2 and 3, ends is {2}, and
        // the record gets 3 level points and 1 level line.
        std::vector<el::Mesh_level_point> points;
        std::vector<std::uint32_t> ends;
        auto add = [&](const json& p, const std::string& here)
        {
            el::Coord_3d c;
            if (!point(p, c, true, here))
                return false;
            el::Mesh_level_point level;
            level.x = c.x;
            level.y = c.y;
            level.z = c.z;
            // The id is the point's place counted from 1, so it must be set before the point is
            // added.
            level.id = static_cast<std::uint32_t>(points.size() + 1);
            points.push_back(level);
            return true;
        };
        // Lines are read before the free points whatever the order of the keys in the fixture.
        // Each end is the count of points so far, so the points after the last end belong to no
        // line.
        if (value.contains("level_lines"))
        {
            const json& lines = value["level_lines"];
            const std::string place = at + ".level_lines";
            if (!lines.is_array())
                return problem().fail(place, "must be a list of lines");
            for (std::size_t i = 0; i < lines.size(); ++i)
            {
                const std::string line = place + "[" + std::to_string(i) + "]";
                if (!lines[i].is_array() || lines[i].size() < 2)
                    return problem().fail(line, "a level line has at least two points");
                for (std::size_t j = 0; j < lines[i].size(); ++j)
                    if (!add(lines[i][j], line + "[" + std::to_string(j) + "]"))
                        return false;
                // With lines of two and three points the ends are 2 and 5; each line starts right
                // after the end of the one before.
                ends.push_back(static_cast<std::uint32_t>(points.size()));
            }
        }
        if (value.contains("level_points"))
        {
            const json& free = value["level_points"];
            const std::string place = at + ".level_points";
            if (!free.is_array())
                return problem().fail(place, "must be a list of points");
            for (std::size_t i = 0; i < free.size(); ++i)
                if (!add(free[i], place + "[" + std::to_string(i) + "]"))
                    return false;
        }
        // Every line brings at least two points, so no points also means no lines, and the record
        // and memo stay as they are.
        if (points.empty())
            return true;
        put_field(element.record, offsetof(el::Mesh_record, level_points),
                  static_cast<std::int32_t>(points.size()));
        put_field(element.record, offsetof(el::Mesh_record, level_lines),
                  static_cast<std::int32_t>(ends.size()));
        element.memo.fields[8] = bytes_of(points);
        element.memo.fields[9] = bytes_of(ends);
        element.record.header.has_memo = 1;
        return true;
    }
};

// One fixture id at `at`, added to `out` (a list of ids to select).
bool id_entry(const json& value, const std::string& at, Scenario_reading& reading,
              std::vector<std::string>& out)
{
    // Finding the type matters as much as finding the id, because the type decides whether the
    // element can be selected. Steps are searched only as far as they have been read, so an id
    // placed by a later step is not found.
    std::string id;
    if (!scenario_text(value, id, at, reading.problem))
        return false;
    bool found = false;
    std::uint32_t type = 0;
    for (const Fixture_element& element : reading.scenario.project.elements.elements)
        if (element.id == id)
        {
            found = true;
            type = element.element.record.header.type;
        }
    // An element an earlier step placed by the user, by the id it was given there.
    for (const Scenario_step& earlier : reading.scenario.steps)
        if (!found && earlier.kind == Scenario_step::Kind::place && earlier.placed_id == id)
        {
            // Once found is set the remaining steps no longer match, so a project element wins
            // over a placed one with the same id, and the earliest placing step wins over later
            // ones.
            found = true;
            type = earlier.placed.record.header.type;
        }
    if (!found)
        return reading.problem.fail(at, "names no element of the project or of an earlier step");
    // A kind of 0 means that the type has no part reference, which is the same test
    // add_to_selection makes at play time. Here it fails with a place, there the element is passed
    // over.
    if (el::part_reference_kind_of(type) == 0)
        return reading.problem.fail(at, "a " + element_type_name(type) + " cannot be selected");
    if (std::find(out.begin(), out.end(), id) != out.end())
        return reading.problem.fail(at, "\"" + id + "\" is selected twice");
    out.push_back(id);
    return true;
}

bool ids(const json& value, const std::string& place, Scenario_reading& reading,
         std::vector<std::string>& out)
{
    if (!value.is_array())
        return reading.problem.fail(place, "must be a list of element ids");
    for (std::size_t i = 0; i < value.size(); ++i)
        if (!id_entry(value[i], place + "[" + std::to_string(i) + "]", reading, out))
            return false;
    return true;
}

// Adds an element of the project to the host's selection; false when it is gone, is not of
// `type` (0 for any) or cannot be selected.
bool add_to_selection(Host& host, const Host_guid& guid, std::uint32_t type = 0)
{
    // The lookup runs at play time because an earlier step may have deleted the element or undone
    // its creation.
    const Stored_element* element = element_store(host).find(guid);
    if (element == nullptr || (type != 0 && element->record.header.type != type))
        return false;
    pr::Part_reference reference;
    reference.kind = el::part_reference_kind_of(element->record.header.type);
    if (reference.kind == 0)
        return false;
    reference.guid = guid;
    reference.from_type = 1;
    project_store(host).selection.push_back(reference);
    return true;
}

void select_ids(Host& host, const std::vector<std::string>& chosen)
{
    // Replaces the selection rather than adding to it, so an empty list clears it. An id without
    // an entry in named, such as that of an element the host refused, is passed over.
    Element_store& store = element_store(host);
    project_store(host).selection.clear();
    for (const std::string& id : chosen)
    {
        const auto guid = store.named.find(id);
        if (guid != store.named.end())
            add_to_selection(host, guid->second);
    }
}

bool host_takes(const json& value, const Stored_element& element, const std::string& at,
                Scenario_problem& problem)
{
    // Runs the host's own checks on the finished record and memo, so that a bad shape is reported
    // with its place in the scenario and not as a bare result code at set-up. Walls of other kinds
    // than 2 pass unchecked here.
    if (element.record.header.type == type_wall && wall_of(element.record).kind == 2)
    {
        const std::string why = polygon_refusal(element.record, element.memo,
                                                offsetof(el::Wall_record, outline_points));
        return why.empty() || problem.fail(at + ".outline", "the host refuses the wall: " + why);
    }
    if (element.record.header.type != type_mesh)
        return true;
    // The outline decides; the store triangulates the level points when it takes the mesh.
    const std::string why = mesh_refusal(element.record, element.memo);
    if (why.empty())
        return true;
    // The wording of the refusal picks the place: a reason that mentions "level" is reported at
    // the element, any other at its outline, or as a missing outline when the fixture gives none.
    // Rewording the reasons of mesh_refusal can therefore move the reported place.
    const bool of_levels = why.find("level") != std::string::npos;
    std::string place = at;
    if (!of_levels && value.contains("outline"))
        place += ".outline";
    else if (!of_levels)
        return problem.fail(at, "a mesh needs its \"outline\"");
    return problem.fail(place, "the host refuses the mesh: " + why);
}

} // namespace

// ---- GUIDs.

// The platform's text form of a GUID, the one the add-on's own conversions give, so that a GUID
// the add-on writes into a parameter reads the same as the document's.
std::string guid_text(const Host_guid& guid)
{
    return APIGuid2GSGuid(guid).ToString();
}

bool guid_from_text(const std::string& text, Host_guid& guid)
{
    // Takes the text with or without braces. The GUID is written only after the text has been
    // parsed, so a failure leaves the caller's value alone.
    std::string body = text;
    if (body.size() >= 2 && body.front() == '{' && body.back() == '}')
        body = body.substr(1, body.size() - 2);
    // Thirty-two digits without the dashes are taken too.
    if (body.size() == 32 && body.find('-') == std::string::npos)
        for (std::size_t at : {8u, 13u, 18u, 23u})
            body.insert(at, 1, '-');
    GS::Guid parsed;
    if (parsed.ConvertFromString(body.c_str()) != 0)
        return false;
    guid = GSGuid2APIGuid(parsed);
    return true;
}

// ---- Readers.

bool read_scenario_elements(const json& value, const std::string& place, Scenario_reading& reading)
{
    if (!value.is_array())
        return reading.problem.fail(place, "must be a list of elements");
    Element_fixture& fixture = reading.scenario.project.elements;
    // One reader serves the whole list, as it holds nothing but the reference to the reading.
    Reader reader{reading};
    std::set<std::string> seen_ids;
    std::set<Host_guid> seen_guids;
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        const std::string at = place + "[" + std::to_string(i) + "]";
        Fixture_element element;
        if (!reader.element(value[i], element.element, false, at))
            return false;
        if (!read_fixture_services(value[i], element.services, at, reading.problem))
            return false;
        // This check needs the complete record and memo, so it has to follow the reading of the
        // element.
        if (!host_takes(value[i], element.element, at, reading.problem))
            return false;
        if (!value[i].contains("id"))
            return reading.problem.fail(at, "needs its \"id\"");
        if (!scenario_text(value[i]["id"], element.id, at + ".id", reading.problem))
            return false;
        if (element.id.empty())
            return reading.problem.fail(at + ".id", "an id cannot be empty");
        if (!seen_ids.insert(element.id).second)
            return reading.problem.fail(at + ".id", "\"" + element.id + "\" is used twice");
        const Host_guid guid = element.element.record.header.guid;
        // Elements without a GUID carry the null one and may be many, so null is left out of the
        // test for doubles.
        if (!guid.is_null() && !seen_guids.insert(guid).second)
            return reading.problem.fail(at + ".guid", "the GUID is used twice");
        // An element joins the fixture only after passing every check; at is built from its place
        // in the list, so messages count from 0.
        fixture.elements.push_back(std::move(element));
    }
    return true;
}

bool read_scenario_element(const json& value, Stored_element& element, const std::string& place,
                           Scenario_reading& reading)
{
    // Reads the record and memo alone. The id, the services and the host's check of the shape
    // belong to read_scenario_elements and are not handled here.
    Reader reader{reading};
    return reader.element(value, element, false, place);
}

bool read_scenario_selection(const json& value, const std::string& place, Scenario_reading& reading)
{
    // The ids are checked against elements already read, so the selection has to be read after the
    // project's elements.
    return ids(value, place, reading, reading.scenario.project.elements.selection);
}

bool read_scenario_defaults(const json& value, const std::string& place, Scenario_reading& reading)
{
    if (!value.is_object())
        return reading.problem.fail(place, "must be an object of types");
    Reader reader{reading};
    for (auto it = value.begin(); it != value.end(); ++it)
    {
        const std::string at = place + "." + it.key();
        Stored_element element;
        // The key is wrapped as a JSON string, so a default's type can be given by name alone;
        // "10" is looked up as a name and refused. The type goes into the header first because
        // element() takes it from there for a default.
        if (!reader.type(json(it.key()), element.record.header.type, at))
            return false;
        if (!reader.element(it.value(), element, true, at))
            return false;
        reading.scenario.project.elements.defaults.push_back(std::move(element));
    }
    return true;
}

// A select step lists fixture ids and, as {"made_by_step": n} or {"made_by_step": n, "type":
// "Mesh"}, the elements an earlier step n made.
bool read_select_step(const json& value, const std::string& place, Scenario_reading& reading)
{
    Scenario_step& step = *reading.step;
    step.kind = Scenario_step::Kind::select;
    if (!value.is_array())
        return reading.problem.fail(place, "must be a list of element ids");
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        const std::string at = place + "[" + std::to_string(i) + "]";
        // Anything but an object is taken as an id, and id_entry refuses what is not text. Both
        // kinds may be mixed in one list.
        if (!value[i].is_object())
        {
            if (!id_entry(value[i], at, reading, step.select_ids))
                return false;
            continue;
        }
        if (!scenario_only_keys(value[i], {"made_by_step", "type"}, at, reading.problem))
            return false;
        if (!value[i].contains("made_by_step"))
            return reading.problem.fail(at, "needs its \"made_by_step\"");
        // Steps count from 1 and the current one is not in the list yet. With three steps read,
        // the numbers 1 to 3 are accepted, so a step cannot refer to itself or to a later one.
        const auto earlier = static_cast<long long>(reading.scenario.steps.size());
        if (earlier == 0)
            return reading.problem.fail(at + ".made_by_step", "no step comes before this one");
        long long number = 0;
        if (!scenario_integer(value[i]["made_by_step"], 1, earlier, number, at + ".made_by_step",
                              reading.problem))
            return false;
        // Type 0 stays when no type is given and lets add_to_selection take elements of any type.
        std::uint32_t type = 0;
        if (value[i].contains("type") &&
            !Reader{reading}.type(value[i]["type"], type, at + ".type"))
            return false;
        step.select_made.emplace_back(static_cast<std::size_t>(number), type);
    }
    return true;
}

bool read_undo_step(const json& value, const std::string& place, Scenario_reading& reading)
{
    reading.step->kind = Scenario_step::Kind::undo;
    // Only true is taken; false or a count is refused, since one undo step takes back one step.
    if (!value.is_boolean() || !value.get<bool>())
        return reading.problem.fail(place, "must be true");
    return true;
}

// ---- Playing.

std::string set_up_elements(Host& host, const Element_fixture& fixture)
{
    Element_store& store = element_store(host);
    // The defaults are stored before any element is created, so they are in place for the whole of
    // the loop below.
    for (const Stored_element& element : fixture.defaults)
        store.set_default(element.record.header.type, 0, element.record, element.memo);
    std::string refused;
    for (std::size_t i = 0; i < fixture.elements.size(); ++i)
    {
        const Fixture_element& element = fixture.elements[i];
        // Works on a copy, which leaves the fixture as it was read. The copy's header is used
        // again after create() for the GUID and the services.
        el::Element_record record = element.element.record;
        el::Memo_record memo;
        const bool made = element.element.memo.to(memo);
        // The memo is passed only when the header says there is one. A memo that could not be
        // unpacked counts as a memory failure and create() is not called.
        const Host_result answer =
            made ? store.create(record, record.header.has_memo != 0 ? &memo : nullptr, false)
                 : api::err_memory;
        if (answer == api::err_ok)
        {
            // Elements the host accepted get a name here, and later steps find them by it; a
            // refused one stays unknown to them.
            store.named[element.id] = record.header.guid;
            set_up_fixture_services(host, element.services, record.header);
        }
        else if (refused.empty())
        {
            refused = "project.elements[" + std::to_string(i) + "]: the host refuses \"" +
                      element.id + "\" (answer " + std::to_string(answer) + ")";
        }
        // The unpacked memo belongs to this loop and is released whether or not the host accepted
        // the element, but only after create() has used it.
        if (made)
            dispose_memo_record(memo);
    }
    // Must follow the loop, since the ids are looked up among the names entered there.
    select_ids(host, fixture.selection);
    // The fixture is the project as it was opened: nothing of it can be undone.
    store.forget_journal();
    return refused;
}

Host_result play_element_step(Host& host, const Scenario_step& step, ojson& out)
{
    // Plays both kinds of step this reader knows: a select step returns from this branch, and any
    // other step that arrives here is taken as an undo.
    if (step.kind == Scenario_step::Kind::select)
    {
        // Clears the old selection and selects the ids, so the elements made by earlier steps have
        // to be added after it.
        select_ids(host, step.select_ids);
        ojson chosen = step.select_ids;
        const Element_store& store = element_store(host);
        for (const auto& [number, type] : step.select_made)
            if (number <= store.made_by_step.size())
                for (const Host_guid& guid : store.made_by_step[number - 1])
                    if (add_to_selection(host, guid, type))
                        chosen.push_back(guid_text(guid));
        out["select"] = chosen;
        return api::err_ok;
    }
    // The step's elements and attributes go back together.
    const std::optional<std::size_t> undone = element_store(host).undo_last();
    if (!undone)
    {
        // An undo with nothing left is an answer, not a broken scenario: the result carries null
        // and the reason, and the host's state is left alone.
        out["undone"] = nullptr;
        out["why"] = "every undoable step is undone already";
        return api::err_not_found;
    }
    project_store(host).undo_attribute_changes(*undone);
    undo_story_and_combination_changes(host, *undone);
    undo_step_state(host, *undone);
    // Comes after the undo calls, when it is settled which elements are gone and which views have
    // lost theirs.
    close_orphan_view_databases(host);
    // The name is kept in the host's code page and has to become UTF-8 for the JSON document. The
    // number counts from 1, hence the minus one.
    out["undone"] = CHANSIToUTF8(host.undo_steps()[*undone - 1].name);
    return api::err_ok;
}

} // namespace host
