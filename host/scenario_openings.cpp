// The scenario's doors and windows: read into their walls, and listed in the result.

#include "host/scenario_openings.h"

#include "host/opening_slots.h"
#include "host/project_store.h"
#include "host/scenario.h"
#include "host/scenario_elements.h"
#include "host/scenario_values.h"
#include "platform/api/opening_record.h"
#include "platform/api/wall_record.h"
#include "platform/gsroot/text.h"

#include <cstring>

namespace host
{

namespace api = platform::api;
namespace el = platform::api::element;
namespace pr = platform::api::project;

namespace
{

// The values read_scenario_opening compares with a library part's `type`: a door accepts a part of
// type 3, a window one of type 2.
constexpr std::uint32_t door_part_type = 3;
constexpr std::uint32_t window_part_type = 2;

// A GUID for a fixture wall an opening names before the host has made one: taken from its id,
// different from every GUID the project gives.
api::Host_guid guid_for(const std::string& id, const Element_fixture& fixture)
{
    // The id is hashed in the FNV-1a manner: xor a byte in, multiply by the 64-bit FNV prime, let
    // the unsigned product wrap. The same id therefore starts from the same GUID in each run. The
    // cast to unsigned char keeps bytes above 0x7F from being sign-extended into the upper bits.
    std::uint64_t hash = 1469598103934665603ull;
    for (const char c : "wall:" + id)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // The lowest bit is forced on so that the first half cannot be 0, whatever the hash gives.
    api::Host_guid guid{hash | 1, 0x5743454E41524F57ull};
    for (bool taken = true; taken; ++guid.second)
    {
        taken = false;
        for (const Fixture_element& element : fixture.elements)
            taken = taken || element.element.record.header.guid == guid;
    }
    return guid;
}

// Reads one optional number. A missing key succeeds and leaves `out` as it was, which is how the
// default's or the part's size survives when the scenario is silent.
bool size_at(const nlohmann::json& value, const char* key, double& out, bool positive,
             const std::string& at, Scenario_problem& problem)
{
    if (!value.contains(key))
        return true;
    const std::string place = at + "." + key;
    if (!scenario_number(value[key], out, place, problem))
        return false;
    // Written as a negated comparison so that a value that compares with nothing (NaN) would be
    // refused along with 0 and negative numbers.
    if (positive && !(out > 0.0))
        return problem.fail(place, "must be more than 0");
    return true;
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the reference
// and to the views, which point at string literals.
const std::vector<std::string_view>& scenario_opening_keys()
{
    static const std::vector<std::string_view> keys = {"wall",   "part",  "position",
                                                       "bottom", "width", "height"};
    return keys;
}

// Builds the opening in a local record in three layers, each over the last: the host's default,
// the part's sizes, the keys given. `record` is written only at the end, so a refused opening
// leaves it unchanged.
bool read_scenario_opening(const nlohmann::json& value, el::Element_record& record,
                           std::uint32_t part, bool is_default, const std::string& at,
                           Scenario_reading& reading)
{
    const std::uint32_t type = record.header.type;
    el::Opening_record opening = default_opening(type);
    opening.header = record.header;
    opening.header.has_memo = 0;
    if (part != 0)
    {
        // `part` counts from 1 and is used here without a range check: the caller must pass 0 or
        // the index of a part already in the library.
        const Project_part& found = reading.scenario.project.library[part - 1];
        const std::uint32_t wanted =
            type == el::door_element_type ? door_part_type : window_part_type;
        if (found.type != wanted)
            return reading.problem.fail(at + ".part", type == el::door_element_type
                                                          ? "is not a door part"
                                                          : "is not a window part");
        // The part's sizes have to be taken before the keys are read. With a part of A 0.9 and B
        // 2.1 and only "width": 1.0 given, the opening ends up 1.0 wide and 2.1 high.
        opening.libpart_index = part;
        opening.width = found.default_a;
        opening.height = found.default_b;
    }
    // Position and bottom may be 0 or negative; a width or height that is given must be above 0.
    if (!size_at(value, "position", opening.position, false, at, reading.problem) ||
        !size_at(value, "bottom", opening.bottom_level, false, at, reading.problem) ||
        !size_at(value, "width", opening.width, true, at, reading.problem) ||
        !size_at(value, "height", opening.height, true, at, reading.problem))
        return false;
    if (is_default)
    {
        if (value.contains("wall"))
            return reading.problem.fail(at + ".wall", "a default stands in no wall");
    }
    else
    {
        if (!value.contains("wall"))
            return reading.problem.fail(at, "needs the \"wall\" it stands in");
        std::string id;
        if (!scenario_text(value["wall"], id, at + ".wall", reading.problem))
            return false;
        // Only elements read so far are in the fixture, which is why the wall must come first in
        // the list. Both the id and the wall type (1) have to match; were two walls to share the
        // id, the later one would be taken.
        Element_fixture& fixture = reading.scenario.project.elements;
        Fixture_element* wall = nullptr;
        for (Fixture_element& element : fixture.elements)
            if (element.id == id && element.element.record.header.type == 1)
                wall = &element;
        if (wall == nullptr)
            return reading.problem.fail(at + ".wall",
                                        "no wall \"" + id + "\" is listed before the opening");
        // The wall in the fixture is changed in place. A second opening in the same wall finds the
        // GUID already set and shares it.
        el::Element_record& wall_record = wall->element.record;
        if (wall_record.header.guid.is_null())
            wall_record.header.guid = guid_for(id, fixture);
        // The link to the wall is its GUID and not its position in the list. The byte set below
        // marks the wall as holding doors (openings1) or windows (openings2); no later check can
        // refuse the opening once the wall has been changed.
        opening.owner = wall_record.header.guid;
        // The wall holds openings of the kind, as the host keeps its bytes.
        reinterpret_cast<std::uint8_t*>(&wall_record)[type == el::door_element_type
                                                           ? offsetof(el::Wall_record, openings1)
                                                           : offsetof(el::Wall_record, openings2)] =
            1;
    }
    // Copies the opening's bytes over the start of the general element record, so an
    // Opening_record must not be larger than an Element_record. Bytes beyond its size keep what
    // they held.
    std::memcpy(static_cast<void*>(&record), &opening, sizeof opening);
    return true;
}

void scenario_opening_json(Host& host, const el::Element_record& record,
                           const std::map<api::Host_guid, std::string>& names,
                           nlohmann::ordered_json& out)
{
    el::Opening_record opening;
    // The reverse of the copy that ends read_scenario_opening: the same leading bytes are taken
    // out as an opening.
    std::memcpy(static_cast<void*>(&opening), &record, sizeof opening);
    const auto wall = names.find(opening.owner);
    // A wall that has no name in `names` is listed by the text of its GUID, so the link can still
    // be followed.
    out["wall"] = wall != names.end() ? wall->second : guid_text(opening.owner);
    std::string part_name;
    // An opening whose index leads to no part is listed with an empty part name.
    if (const Project_part* part =
            project_store(host).part_at(static_cast<std::int32_t>(opening.libpart_index)))
        part_name = CHUnicodeToUTF8(part->name);
    out["part"] = part_name;
    out["position"] = opening.position;
    out["bottom"] = opening.bottom_level;
    out["width"] = opening.width;
    out["height"] = opening.height;
}

} // namespace host
