// Reading the scenario's attributes and listing the project's in the result.

#include "host/scenario_attributes.h"

#include "host/scenario.h"

#include "platform/gsroot/text.h"
#include "platform/io/location.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace host
{

namespace pr = platform::api::project;
using nlohmann::json;
using nlohmann::ordered_json;

namespace
{

// Reads the project's attributes from the scenario's JSON, sets them up in the project store, and
// lists the store's attributes again for the result. Reading and listing share one table that ties
// a JSON key to the store's type number. Reading checks everything into plain records first,
// including that layer combinations name layers that are given; only then does the set-up add them
// to the store, layers before combinations, because a combination's states hold layer indices.
// Names are kept in the host's code page and turned into UTF-8 for the result.
struct Kind
{
    const char* name;
    std::uint32_t type;
};

// In type order, which is the order of the result.
constexpr Kind kinds[] = {
    {"pens", 1},
    {"layers", 2},
    {"line_types", 3},
    {"fills", 4},
    {"composites", 5},
    {"materials", 6},
    {"cities", 7},
    {"layer_combinations", 8},
    {"zone_categories", 9},
    {"fonts", 10},
};

// Matches the key exactly, case included, and gives a pointer into the static table, or null for a
// key that names no kind.
const Kind* kind_named(const std::string& name)
{
    for (const Kind& kind : kinds)
    {
        if (name == kind.name)
            return &kind;
    }
    return nullptr;
}

std::string at_index(const std::string& place, std::size_t i)
{
    return place + "[" + std::to_string(i) + "]";
}

// Sets the bit only for true. A missing key or false leaves the flags as they are, so several
// calls can gather their bits in one value.
bool flag(const json& entry, const char* key, std::uint16_t bit, std::uint16_t& flags,
          const std::string& place, Scenario_problem& problem)
{
    if (!entry.contains(key))
        return true;
    if (!entry[key].is_boolean())
        return problem.fail(place + "." + key, "must be true or false");
    if (entry[key].get<bool>())
        flags = static_cast<std::uint16_t>(flags | bit);
    return true;
}

bool read_skins(const json& value, const std::string& place, Scenario_problem& problem,
                Fixture_attribute& out)
{
    if (!value.is_array())
        return problem.fail(place, "must be a list of skins");
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        const std::string at = at_index(place, i);
        const json& skin = value[i];
        if (!skin.is_object())
            return problem.fail(at, "must be an object");
        if (!scenario_only_keys(skin, {"thickness", "core"}, at, problem))
            return false;
        if (!skin.contains("thickness"))
            return problem.fail(at, "needs a \"thickness\"");
        pr::Skin_record record;
        if (!scenario_number(skin["thickness"], record.thickness, at + ".thickness", problem))
            return false;
        // Written as a negated comparison so that NaN, for which every comparison is false, is
        // refused too; infinity needs the second test. A thickness of 0 is accepted.
        if (!(record.thickness >= 0.0) || !std::isfinite(record.thickness))
            return problem.fail(at + ".thickness", "must be 0 or more");
        if (!flag(skin, "core", pr::skin_core, record.flags, at, problem))
            return false;
        out.skins.push_back(record);
    }
    return true;
}

// Only collects names and flags. Whether a layer of that name exists can't be told yet, as the
// layers may not have been read; read_fixture_attributes checks it at its end.
bool read_states(const json& value, const std::string& place, Scenario_problem& problem,
                 Fixture_attribute& out)
{
    if (!value.is_array())
        return problem.fail(place, "must be a list of layer states");
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        const std::string at = at_index(place, i);
        const json& state = value[i];
        if (!state.is_object())
            return problem.fail(at, "must be an object");
        if (!scenario_only_keys(state, {"layer", "hidden", "locked"}, at, problem))
            return false;
        if (!state.contains("layer"))
            return problem.fail(at, "needs a \"layer\"");
        std::string layer;
        if (!scenario_host_text(state["layer"], layer, at + ".layer", problem))
            return false;
        std::uint16_t flags = 0;
        // Both keys add to one value, so a layer that is hidden and locked carries both bits.
        if (!flag(state, "hidden", pr::layer_hidden, flags, at, problem) ||
            !flag(state, "locked", pr::layer_locked, flags, at, problem))
            return false;
        out.layer_states.emplace_back(layer, flags);
    }
    return true;
}

bool read_colour(const json& value, const std::string& place, Scenario_problem& problem,
                 Fixture_attribute& out)
{
    if (!value.is_array() || value.size() != 3)
        return problem.fail(place, "must be [red, green, blue]");
    // Filled apart from the record, so the attribute gets a colour only once all three components
    // have passed.
    std::array<double, 3> colour{};
    for (std::size_t i = 0; i < 3; ++i)
    {
        if (!scenario_number(value[i], colour[i], at_index(place, i), problem))
            return false;
        if (!(colour[i] >= 0.0 && colour[i] <= 1.0))
            return problem.fail(at_index(place, i), "must be between 0 and 1");
    }
    out.colour = colour;
    return true;
}

// The fields a record of the kind may have beside its name.
bool read_record(const json& entry, const Kind& kind, const std::string& at,
                 Scenario_problem& problem, Fixture_attribute& out)
{
    // Each case refuses unknown keys before it reads any field. "name" is allowed everywhere but
    // is read by the caller, which handles it the same way for bare names and records.
    switch (kind.type)
    {
    case pr::attribute_type_layer:
        return scenario_only_keys(entry, {"name", "hidden", "locked", "not_in_workspace"}, at,
                                  problem) &&
               flag(entry, "hidden", pr::layer_hidden, out.flags, at, problem) &&
               flag(entry, "locked", pr::layer_locked, out.flags, at, problem) &&
               flag(entry, "not_in_workspace", pr::layer_not_in_workspace, out.flags, at, problem);
    case pr::attribute_type_composite:
        return scenario_only_keys(entry, {"name", "skins"}, at, problem) &&
               (!entry.contains("skins") ||
                read_skins(entry["skins"], at + ".skins", problem, out));
    case pr::attribute_type_layer_combination:
        return scenario_only_keys(entry, {"name", "layers"}, at, problem) &&
               (!entry.contains("layers") ||
                read_states(entry["layers"], at + ".layers", problem, out));
    case pr::attribute_type_material:
        if (!scenario_only_keys(entry, {"name", "colour", "texture"}, at, problem))
            return false;
        if (entry.contains("colour") && !read_colour(entry["colour"], at + ".colour", problem, out))
            return false;
        if (entry.contains("texture"))
        {
            if (!scenario_host_text(entry["texture"], out.texture, at + ".texture", problem))
                return false;
            // The check runs on the converted text, which is also what the store is given later.
            if (!IO::Location(out.texture).IsComplete())
                return problem.fail(at + ".texture",
                                    "\"" + out.texture +
                                        "\" is not a full path in the host's form");
        }
        return true;
    case pr::attribute_type_fill:
    {
        if (!scenario_only_keys(entry, {"name", "kind"}, at, problem))
            return false;
        long long value = 0;
        // Without the key fill_kind stays unset, which the set-up tells apart from a given kind of
        // 0.
        if (entry.contains("kind"))
        {
            if (!scenario_integer(entry["kind"], 0, 0xFFFFFFFFll, value, at + ".kind", problem))
                return false;
            out.fill_kind = static_cast<std::uint32_t>(value);
        }
        return true;
    }
    case pr::attribute_type_zone_category:
    {
        if (!scenario_only_keys(entry, {"name", "code"}, at, problem))
            return false;
        if (entry.contains("code"))
        {
            std::string code;
            if (!scenario_host_text(entry["code"], code, at + ".code", problem))
                return false;
            // A code as long as the room is refused as well, so at least one character of the room
            // stays free.
            if (code.size() >= pr::zone_code_room)
                return problem.fail(at + ".code", "a code has at most 71 characters");
            out.zone_code = code;
        }
        return true;
    }
    // Pens, line types, cities and fonts have no fields beyond the name.
    default:
        return scenario_only_keys(entry, {"name"}, at, problem);
    }
}

} // namespace

// Gathers everything in a local list and appends it to `out` only after the last check, so a
// failure leaves `out` untouched. The names seen are kept per type: they find duplicates, count
// the attributes of a kind, and at the end tell which layers exist.
bool read_fixture_attributes(const json& value, const std::string& place, Scenario_problem& problem,
                             std::vector<Fixture_attribute>& out)
{
    if (!value.is_object())
        return problem.fail(place, "must be an object of kinds");
    std::vector<Fixture_attribute> read;
    std::map<std::uint32_t, std::set<std::string>> names;
    // Where each combination's layer state was given, to name it if the layer is not there.
    std::vector<std::pair<std::size_t, std::string>> state_places;
    // A json object is walked in sorted key order, not in the order of the file, so
    // "layer_combinations" comes before "layers". Within a kind the list order is kept.
    for (auto it = value.begin(); it != value.end(); ++it)
    {
        const std::string at_kind = place + "." + it.key();
        const Kind* kind = kind_named(it.key());
        if (kind == nullptr)
            return problem.fail(at_kind, "is not a kind of attribute");
        if (!it.value().is_array())
            return problem.fail(at_kind, "must be a list of names");
        for (std::size_t i = 0; i < it.value().size(); ++i)
        {
            const std::string at = at_index(at_kind, i);
            const json& entry = it.value()[i];
            Fixture_attribute attribute;
            attribute.type = kind->type;
            // An entry is either a bare name or a record, so a problem with the name is reported
            // at "layers[2]" or at "layers[2].name".
            std::string name_place = at;
            if (entry.is_object())
            {
                if (!entry.contains("name"))
                    return problem.fail(at, "needs a \"name\"");
                name_place = at + ".name";
                if (!read_record(entry, *kind, at, problem, attribute))
                    return false;
            }
            if (!scenario_host_text(entry.is_object() ? entry["name"] : entry, attribute.name,
                                    name_place, problem))
                return false;
            if (attribute.name.empty() || attribute.name.size() > 255)
                return problem.fail(name_place, "a name has 1 to 255 characters");
            // The sets are kept by type, so a layer and a fill may share a name, while two layers
            // may not.
            if (!names[kind->type].insert(attribute.name).second)
                return problem.fail(name_place, "\"" + attribute.name + "\" comes twice");
            // Attributes are numbered in 16 bits: one past the last could never be named.
            if (names[kind->type].size() > std::size_t(std::numeric_limits<std::int16_t>::max()))
                return problem.fail(at, "a project has at most 32767 of a kind");
            // read.size() is the position this attribute is about to take, so this has to run
            // before the push_back below.
            for (std::size_t s = 0; s < attribute.layer_states.size(); ++s)
                state_places.emplace_back(read.size(), at_index(at + ".layers", s) + ".layer");
            read.push_back(std::move(attribute));
        }
    }
    // Combinations name layers of the list, wherever the list stands.
    std::map<std::size_t, std::size_t> next_state;
    // The places were recorded in the order of each owner's states, so a counter per owner,
    // starting at 0, keeps both in step. If attribute 2 has two states, its first place goes with
    // layer_states[0] and its second with layer_states[1].
    for (const auto& [owner, state_place] : state_places)
    {
        const std::string& layer = read[owner].layer_states[next_state[owner]++].first;
        // When the scenario gives no layers this set is empty, and every layer state is refused.
        if (names[pr::attribute_type_layer].count(layer) == 0)
            return problem.fail(state_place, "\"" + layer + "\" is no layer of the project");
    }
    out.insert(out.end(), read.begin(), read.end());
    return true;
}

// Hands the shared reader the project's own list, to which it appends.
bool read_scenario_attributes(const json& value, const std::string& place,
                              Scenario_reading& reading)
{
    return read_fixture_attributes(value, place, reading.problem,
                                   reading.scenario.project.attributes);
}

// Adds each attribute first and then uses the index the store gave it for the details of its kind.
// Details that were not given cause no call, so the store keeps what add_attribute set.
void set_up_attributes(Project_store& store, const std::vector<Fixture_attribute>& attributes)
{
    // Layers first, so that combinations find them whatever the order given.
    std::vector<const Fixture_attribute*> order;
    // Two passes rather than a sort: within each group the given order stays, and the attributes
    // are added in that order.
    for (const Fixture_attribute& attribute : attributes)
    {
        if (attribute.type != pr::attribute_type_layer_combination)
            order.push_back(&attribute);
    }
    for (const Fixture_attribute& attribute : attributes)
    {
        if (attribute.type == pr::attribute_type_layer_combination)
            order.push_back(&attribute);
    }
    for (const Fixture_attribute* attribute : order)
    {
        const std::int16_t index =
            store.add_attribute(attribute->type, attribute->name, attribute->flags);
        if (!attribute->skins.empty())
            store.set_skins(index, attribute->skins);
        if (!attribute->layer_states.empty())
        {
            std::vector<pr::Layer_state_record> states;
            // The store's states hold layer indices, not names, so each name is looked up here;
            // this works only because all layers were added earlier in this loop.
            for (const auto& [layer, flags] : attribute->layer_states)
                states.push_back(
                    {store.attribute_index(pr::attribute_type_layer, layer), flags, {}});
            store.set_layer_states(index, std::move(states));
        }
        // One call sets both colour and texture, so either one triggers it. A material with only a
        // texture gets the colour 0, 0, 0, and one with only a colour gets an empty texture.
        if (attribute->colour || !attribute->texture.empty())
        {
            const std::array<double, 3> colour =
                attribute->colour.value_or(std::array<double, 3>{});
            const double components[3] = {colour[0], colour[1], colour[2]};
            store.set_material(index, components, attribute->texture);
        }
        // Tests whether a kind was given, not its value, so a given kind of 0 is set too. The
        // scenario has no key for the pattern, so eight zero bytes are passed.
        if (attribute->fill_kind)
        {
            const std::uint8_t pattern[8] = {};
            store.set_fill_kind(index, *attribute->fill_kind, pattern);
        }
        if (attribute->zone_code)
            store.set_zone_code(index, *attribute->zone_code);
    }
}

// Goes through the table in type order and leaves out kinds the store reports no attributes for,
// so the result has no empty lists.
ordered_json attributes_result(const Project_store& store)
{
    ordered_json result = ordered_json::object();
    for (const Kind& kind : kinds)
    {
        std::int16_t count = 0;
        if (store.attribute_count(kind.type, &count) != 0 || count <= 0)
            continue;
        ordered_json names = ordered_json::array();
        // Attribute indices start at 1. The test index >= 1 ends the loop when the count is 32767:
        // the step past it wraps a 16-bit index to -32768, which would otherwise still be within
        // the count and keep the loop running.
        for (std::int16_t index = 1; index >= 1 && index <= count; ++index)
        {
            // An index without an attribute is skipped, so a name's position in the list need not
            // be its index less one.
            if (const Project_attribute* attribute = store.attribute_at(kind.type, index))
                names.push_back(CHANSIToUTF8(attribute->name));
        }
        if (!names.empty())
            result[kind.name] = names;
    }
    return result;
}

// Lists the layers in index order with their flag bits as booleans, under the same keys
// read_record takes for a layer.
ordered_json layer_flags_result(const Project_store& store)
{
    ordered_json layers = ordered_json::array();
    // Starts at 0, and the call's answer isn't looked at: if the count is left unset, the loop
    // doesn't run and the list stays empty.
    std::int16_t count = 0;
    store.attribute_count(pr::attribute_type_layer, &count);
    for (std::int16_t index = 1; index >= 1 && index <= count; ++index)
    {
        const Project_attribute* layer = store.attribute_at(pr::attribute_type_layer, index);
        if (layer == nullptr)
            continue;
        layers.push_back({{"name", CHANSIToUTF8(layer->name)},
                          {"hidden", (layer->flags & pr::layer_hidden) != 0},
                          {"locked", (layer->flags & pr::layer_locked) != 0},
                          {"not_in_workspace", (layer->flags & pr::layer_not_in_workspace) != 0}});
    }
    return layers;
}

} // namespace host
