/*
 * Takes project attributes from JSON through the scenario reader into a host's project store, then
 * reads them back by the routes the store offers. A lookup by kind number and index, counted from
 * 1, shows the stored form, attribute_get fills the raw record an add-on would see, and the result
 * functions give the JSON of the result document. The order is fixed: the reader fills the
 * scenario's attribute list, set_up_attributes puts that list into the store, and only then can
 * anything be looked up. The refusals never get as far as a store, since the reader has to stop
 * them with a message that starts with the place of the mistake.
 */
#include "host/project_store.h"
#include "host/scenario.h"
#include "host/scenario_attributes.h"

#include "platform/api/attribute_records.h"
#include "platform/io/location.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

namespace pr = platform::api::project;
using nlohmann::json;

// Puts the text in as the value of "attributes" in an otherwise empty project and returns the
// reader's message. Text that is accepted fails the test here, so a caller need not check for that
// itself.
std::string read_error(const std::string& attributes)
{
    host::Scenario scenario;
    std::string error;
    const json document =
        json::parse(R"({"project": {"attributes": )" + attributes + R"(}, "steps": []})");
    EXPECT_FALSE(host::read_scenario(document, ".", scenario, error)) << attributes;
    return error;
}

TEST(ScenarioAttributes, RecordsCarryTheFieldsOfTheirKind)
{
    // The layer combination comes before the layers it names, and still does after parsing,
    // because nlohmann::json sorts its keys and "layer_combinations" sorts ahead of "layers".
    // Reading the kinds in key order would therefore meet "Old" and "Site" before either layer is
    // known.
    const json document = json::parse(R"({"project": {"attributes": {
        "layer_combinations": [{"name": "Plan", "layers": [{"layer": "Old", "hidden": true},
                                                           {"layer": "Site", "locked": true}]}],
        "layers": ["Site", {"name": "Old", "hidden": true, "locked": true,
                            "not_in_workspace": true}],
        "composites": [{"name": "Wall", "skins": [{"thickness": 0.02},
                                                  {"thickness": 0.2, "core": true}]}],
        "materials": [{"name": "Glass", "colour": [0.25, 0.5, 1],
                       "texture": "C:\\Textures\\glass.jpg"}, "Stone"],
        "fills": [{"name": "Empty Fill", "kind": 3}],
        "zone_categories": [{"name": "Site", "code": "SITE"}],
        "fonts": [{"name": "Arial"}]
    }}, "steps": []})");
    host::Scenario scenario;
    std::string error;
    ASSERT_TRUE(host::read_scenario(document, ".", scenario, error)) << error;
    // One combination, two layers, one composite, two materials, one fill, one zone category and
    // one font make nine. Plain strings such as "Site" and "Stone" count like full objects.
    ASSERT_EQ(scenario.project.attributes.size(), 9u);

    host::Host h;
    host::Project_store& store = host::project_store(h);
    host::set_up_attributes(store, scenario.project.attributes);
    // Kind 2 with index 2 is the layer "Old", second in its list. Its three switches, hidden,
    // locked and not_in_workspace, fill the lowest three bits, which gives 0x7.
    EXPECT_EQ(store.attribute_at(2, 2)->flags, 0x7);
    EXPECT_EQ(store.attribute_at(5, 1)->skins.size(), 2u);
    EXPECT_EQ(store.attribute_at(5, 1)->skins[1].flags, pr::skin_core);
    // The combination names its layers by index, found whatever the order of the kinds.
    const auto& states = store.attribute_at(8, 1)->layer_states;
    ASSERT_EQ(states.size(), 2u);
    // "Old" is listed first in the combination but is layer 2, as indices follow the "layers"
    // list. The flags are the combination's own: "Old" is only hidden here although the layer
    // itself is also locked, and "Site" is locked here although the layer has no flag set.
    EXPECT_EQ(states[0].layer, 2);
    EXPECT_EQ(states[0].flags, pr::layer_hidden);
    EXPECT_EQ(states[1].layer, 1);
    EXPECT_EQ(states[1].flags, pr::layer_locked);
    std::string texture;
    // Has to stop the test on null, since the next line calls through the pointer. A material
    // written without a texture keeps a null one, as "Stone" shows below.
    ASSERT_NE(store.attribute_at(6, 1)->texture, nullptr);
    store.attribute_at(6, 1)->texture->ToPath(&texture);
    EXPECT_EQ(texture, "C:\\Textures\\glass.jpg");
    EXPECT_EQ(store.attribute_at(6, 2)->texture, nullptr);

    // The type and index choose what attribute_get looks up, so they are set before the call. The
    // zone code is then read at its byte offset in the record.
    pr::Attribute_record record;
    record.type = 9;
    record.index = 1;
    ASSERT_EQ(store.attribute_get(&record), 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&record) + pr::zone_code_at, "SITE");
    // Starts again from a fresh record, so that nothing left over from the zone category can pass
    // for the fill's data.
    record = pr::Attribute_record();
    record.type = 4;
    record.index = 1;
    ASSERT_EQ(store.attribute_get(&record), 0u);
    std::uint32_t kind = 0;
    // Copies the four bytes out instead of reading through a cast pointer, which keeps the read
    // valid whatever the alignment at that offset.
    std::memcpy(&kind, reinterpret_cast<const char*>(&record) + pr::fill_kind_at, 4);
    EXPECT_EQ(kind, 3u);

    const auto flags = host::layer_flags_result(store);
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0]["name"], "Site");
    EXPECT_EQ(flags[0]["hidden"], false);
    EXPECT_EQ(flags[1]["hidden"], true);
    EXPECT_EQ(flags[1]["locked"], true);
    EXPECT_EQ(flags[1]["not_in_workspace"], true);
    const auto names = host::attributes_result(store);
    EXPECT_EQ(names["materials"], nlohmann::ordered_json::array({"Glass", "Stone"}));
    // The names come back in an ordered_json, which keeps the order of insertion, so the first key
    // shows that layers lead the result even though the combination came first in the input.
    EXPECT_EQ(names.begin().key(), "layers");
}

TEST(ScenarioAttributes, WhatCannotBeMadeIsRefusedWithItsPlace)
{
    // The places count list entries from 0, so the second skin is skins[1]. The message for a
    // fill's kind is cut off before its upper bound, which leaves that bound free to change
    // without touching this table.
    const struct
    {
        const char* attributes;
        const char* error;
    } cases[] = {
        {R"({"walls": ["A"]})", "project.attributes.walls: is not a kind of attribute"},
        {R"({"layers": "Site"})", "project.attributes.layers: must be a list of names"},
        {R"({"layers": [{"hidden": true}]})", "project.attributes.layers[0]: needs a \"name\""},
        {R"({"layers": [{"name": "A", "hidden": 1}]})",
         "project.attributes.layers[0].hidden: must be true or false"},
        {R"({"layers": ["A", "A"]})", "project.attributes.layers[1]: \"A\" comes twice"},
        {R"({"pens": [{"name": "A", "hidden": true}]})",
         "project.attributes.pens[0]: unknown key \"hidden\""},
        {R"({"composites": [{"name": "W", "skins": [{"thickness": 0.1}, {"core": true}]}]})",
         "project.attributes.composites[0].skins[1]: needs a \"thickness\""},
        {R"({"composites": [{"name": "W", "skins": [{"thickness": -0.1}]}]})",
         "project.attributes.composites[0].skins[0].thickness: must be 0 or more"},
        {R"({"layer_combinations": [{"name": "P", "layers": [{"hidden": true}]}]})",
         "project.attributes.layer_combinations[0].layers[0]: needs a \"layer\""},
        {R"({"layers": ["Site"], "layer_combinations": [{"name": "P",
             "layers": [{"layer": "Site"}, {"layer": "Roads"}]}]})",
         "project.attributes.layer_combinations[0].layers[1].layer: \"Roads\" is no layer"},
        {R"({"materials": [{"name": "M", "colour": [0, 1.5, 0]}]})",
         "project.attributes.materials[0].colour[1]: must be between 0 and 1"},
        {R"({"materials": [{"name": "M", "colour": [0, 1]}]})",
         "project.attributes.materials[0].colour: must be [red, green, blue]"},
        {R"({"materials": [{"name": "M", "texture": "glass.jpg"}]})",
         "project.attributes.materials[0].texture: \"glass.jpg\" is not a full path"},
        {R"({"fills": [{"name": "F", "kind": -1}]})",
         "project.attributes.fills[0].kind: must be between 0 and"},
        {R"({"zone_categories": [{"name": "Z", "code": 5}]})",
         "project.attributes.zone_categories[0].code: must be a text"},
    };
    for (const auto& c : cases)
    {
        const std::string error = read_error(c.attributes);
        // rfind with position 0 can match only at the very start, so this tests for a prefix: the
        // message must open with the place, and may go on after the expected text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.attributes << "\n" << error;
    }
}

} // namespace
