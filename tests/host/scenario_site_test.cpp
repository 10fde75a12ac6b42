// The scenario's site keys: the north and angle unit, clicks, object settings answers, palette
// actions and watched objects, each refused with its place when malformed.

#include "host/scenario.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Reads a text that must be refused and returns the message. The folder is empty, as no text here
// imports a file.
std::string problem(const std::string& text)
{
    host::Scenario scenario;
    std::string error;
    EXPECT_FALSE(host::read_scenario_text(text, "", scenario, error)) << text;
    return error;
}

TEST(ScenarioSite, WellFormedKeysAreRead)
{
    host::Scenario scenario;
    std::string error;
    ASSERT_TRUE(host::read_scenario_text(
        R"({"project": {"north": 1.5, "angle_unit": 4},
            "steps": [{"menu": 6, "inputs": [{"click": [1, 2]}, {"cancel": true}],
                       "object_settings": [{"ok": true}, {"cancel": true},
                                           {"layer": "Survey", "parameters": {"a": 1, "b": "t"}}]},
                      {"palette": {"dialog": 32503, "actions": [{"set_value": [4, 90]}, {"click": 1}]}},
                      {"watched": {"part": "Vellacor North Arrow", "rotate": -90}},
                      {"watched": {"code": 12}}]})",
        "", scenario, error))
        << error;
    EXPECT_EQ(*scenario.project.site.north, 1.5);
    EXPECT_EQ(*scenario.project.site.angle_unit, 4u);
    const host::Scenario_site_step& first = scenario.steps[0].site;
    ASSERT_EQ(first.inputs.size(), 2u);
    EXPECT_EQ(first.inputs[0].x, 1.0);
    EXPECT_TRUE(first.inputs[1].cancel);
    // Answers keep their order and a cancel keeps its slot, so the settings with the layer are at
    // index 2.
    ASSERT_EQ(first.object_settings.size(), 3u);
    EXPECT_TRUE(first.object_settings[1].cancel);
    EXPECT_EQ(first.object_settings[2].layer, "Survey");
    ASSERT_EQ(first.object_settings[2].parameters.size(), 2u);
    // Parameters become a list, "a" before "b". The text value arrives as UTF-16, hence the u
    // prefix.
    EXPECT_EQ(first.object_settings[2].parameters[1].text, u"t");
    EXPECT_EQ(scenario.steps[1].kind, host::Scenario_step::Kind::palette);
    EXPECT_EQ(scenario.steps[1].site.palette_actions.size(), 2u);
    EXPECT_EQ(*scenario.steps[2].site.rotate_degrees, -90.0);
    // A watched step carries either a turn or a code; the code is kept in the step's site part.
    EXPECT_EQ(scenario.steps[3].site.notify_code, 12u);
}

TEST(ScenarioSite, MalformedKeysAreRefusedWithTheirPlace)
{
    struct Case
    {
        const char* text;
        const char* place;
    };
    // Several cases join keys that are fine alone but exclude each other: a click with a cancel, a
    // cancelled settings answer with a part, a turn of a watched object with a code. These are
    // refused at the entry that holds both keys, not at either key.
    const Case cases[] = {
        {R"({"project": {"north": "up"}, "steps": []})", "project.north"},
        {R"({"project": {"angle_unit": -1}, "steps": []})", "project.angle_unit"},
        {R"({"steps": [{"menu": 1, "inputs": [{"click": [1]}]}]})", "step 1.inputs[0].click"},
        {R"({"steps": [{"menu": 1, "inputs": [{"click": [1, 2], "cancel": true}]}]})",
         "step 1.inputs[0]"},
        {R"({"steps": [{"menu": 1, "object_settings": [{"cancel": true, "part": "x"}]}]})",
         "step 1.object_settings[0]"},
        {R"({"steps": [{"menu": 1, "object_settings": [{"parameters": [1]}]}]})",
         "step 1.object_settings[0].parameters"},
        {R"({"steps": [{"palette": {"actions": []}}]})", "step 1.palette.dialog"},
        {R"({"steps": [{"palette": {"dialog": 32503, "actions": [{"click": "a"}]}}]})",
         "step 1.palette.actions[0]"},
        {R"({"steps": [{"watched": {"rotate": 90, "code": 12}}]})", "step 1.watched"},
        {R"({"steps": [{"watched": {"turn": 90}}]})", "step 1.watched"},
    };
    for (const Case& c : cases)
    {
        const std::string error = problem(c.text);
        // rfind with position 0 matches only at the start, so the message has to begin with the
        // place; the words after it are left open.
        EXPECT_EQ(error.rfind(c.place, 0), 0u) << c.text << " -> " << error;
    }
}

} // namespace
