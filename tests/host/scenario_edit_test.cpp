// The scenario's "edit" step: refusals with their place, and the user's edit of a fixture
// element with the notifications its watchers get.

#include "host/element_services_store.h"
#include "host/element_store.h"
#include "host/project_store.h"
#include "host/scenario.h"
#include "host/scenario_edit.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <limits>

namespace
{

using nlohmann::json;
using ojson = nlohmann::ordered_json;

// Wraps one edit in a whole scenario around a single line "l" from (1, 0) to (2, 0), so a case
// varies nothing but the edit. Its messages start with "step 1.edit" because steps are counted
// from 1, while list places such as elements[0] are counted from 0.
json with_edit(const json& edit)
{
    const json line = {{"id", "l"}, {"type", "Line"}, {"begin", {1, 0}}, {"end", {2, 0}}};
    return {{"project",
             {{"stories", json::array({{{"index", 0}}})},
              {"attributes", {{"layers", {"Site"}}}},
              {"elements", json::array({line})}}},
            {"steps", json::array({{{"edit", edit}}})}};
}

TEST(ScenarioEdit, BadEditsAreRefusedWithTheirPlace)
{
    // JSON text has no way to write infinity, so the finite-number check needs a document built in
    // memory.
    const double infinite = std::numeric_limits<double>::infinity();
    struct Case
    {
        json edit;
        std::string wanted;
    };
    const Case cases[] = {
        {{{"operation", "DRAG"}}, "step 1.edit.elements: must name at least one element"},
        {{{"elements", json::array()}, {"operation", "DRAG"}}, "step 1.edit.elements"},
        {{{"elements", {"m"}}, {"operation", "DRAG"}},
         "step 1.edit.elements[0]: names no element of the project"},
        {{{"elements", {"l"}}, {"operation", "TWIST"}},
         "step 1.edit.operation: \"TWIST\" is no edit operation"},
        {{{"elements", {"l"}}}, "step 1.edit.operation: is missing"},
        {{{"elements", {"l"}}, {"operation", "DRAG"}, {"end", {1, infinite, 0}}},
         "step 1.edit.end[1]: must be a finite number"},
        {{{"elements", {"l"}}, {"operation", "DRAG"}, {"end", {1, 0}}},
         "step 1.edit.end: must be a list of 3 numbers"},
        {{{"elements", {"l"}}, {"operation", "DRAG"}, {"by", 1}},
         "step 1.edit: unknown key \"by\""},
        {json::array(), "step 1.edit: must be an object"},
    };
    for (const Case& c : cases)
    {
        host::Scenario scenario;
        std::string error;
        EXPECT_FALSE(host::read_scenario(with_edit(c.edit), ".", scenario, error)) << c.edit;
        // rfind from position 0 can match only at the start, so this is a prefix test and a case
        // may give the place alone, leaving the wording after it open.
        EXPECT_EQ(error.rfind(c.wanted, 0), 0u) << error << "\n  wanted: " << c.wanted;
    }
}

TEST(ScenarioEdit, TheUserRotatesAWatchedElementAndItIsNotified)
{
    host::Scenario scenario;
    std::string error;
    ASSERT_TRUE(host::read_scenario(with_edit({{"elements", {"l"}},
                                               {"operation", "ROTZ"},
                                               {"origin", {0, 0}},
                                               {"begin", {1, 0, 0}},
                                               {"end", {0, 1, 0}}}),
                                    ".", scenario, error))
        << error;
    host::Host host;
    host::project_store(host).set_stories(scenario.project.stories, 0);
    host::set_up_attributes(host::project_store(host), scenario.project.attributes);
    host::set_up_elements(host, scenario.project.elements);
    const platform::api::Host_guid guid = host::element_store(host).named.at("l");
    // The fixture's line does not ask to be watched, so its GUID goes on the watch list by hand
    // before the step is played.
    host::element_services_store(host).watched.push_back(guid);

    ojson out;
    EXPECT_EQ(host::play_edit_step(host, scenario.steps[0], out), 0u);
    const host::Stored_element* line = host::element_store(host).find(guid);
    ASSERT_NE(line, nullptr);
    double ends[4];
    // The four doubles are begin x, begin y, end x and end y. Turning (1, 0) to (0, 1) about the
    // origin is a quarter turn, which takes (x, y) to (-y, x): the line's begin (1, 0) becomes (0,
    // 1) and its end (2, 0) becomes (0, 2).
    std::memcpy(ends, reinterpret_cast<const std::uint8_t*>(&line->record) + 168, sizeof ends);
    // A tolerance, because the cosine of a rounded quarter turn is not exactly zero.
    EXPECT_NEAR(ends[0], 0, 1e-12);
    EXPECT_NEAR(ends[1], 1, 1e-12);
    EXPECT_NEAR(ends[2], 0, 1e-12);
    EXPECT_NEAR(ends[3], 2, 1e-12);
    EXPECT_EQ(out["operation"], "ROTZ");
    // This has to stop the test: on a non-const array, reading past the end appends nulls, and the
    // is_null check below would then pass on an entry that was never sent.
    ASSERT_EQ(out["notifications"].size(), 2u);
    EXPECT_EQ(out["notifications"][0]["code"], 4);
    EXPECT_EQ(out["notifications"][0]["guid"], host::guid_text(guid));
    EXPECT_TRUE(out["notifications"][1]["record"].is_null());
}

} // namespace
