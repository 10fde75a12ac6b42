// The scripted user's placements and the host's story refusals: bad place steps and switches
// are refused with their place, a placed element can be selected by its id later, and story
// insertions stop at the number allowed with the stories as they were.

#include "host/project_store.h"
#include "host/scenario.h"
#include "host/story_commands.h"
#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"
#include "platform/api/slots.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <string>

namespace
{

namespace api = platform::api;
namespace pr = platform::api::project;
using nlohmann::json;

// The smallest project the cases need, with project_extra laid over it: one story, one layer, one
// material and a zone "z" for ids to clash with or be selected.
json document(const json& project_extra, const json& steps)
{
    json project = {
        {"stories", json::array({{{"index", 0}}})},
        {"attributes", {{"layers", {"Site"}}, {"materials", {"Glass"}}}},
        {"elements", json::array({{{"id", "z"}, {"type", "Zone"}, {"material", "Glass"}}})}};
    // update() replaces whole keys and does not join lists. A case that brings its own "elements"
    // therefore drops "z", and its first element is elements[0].
    project.update(project_extra);
    return {{"project", project}, {"steps", steps}};
}

// The element is taken by value, so the id goes into a copy and the caller's zone can be used
// again.
json with_id(json element, const std::string& id)
{
    element["id"] = id;
    return element;
}

TEST(ScenarioPlace, BadPlacementsAndSwitchesAreRefusedWithTheirPlace)
{
    // A zone complete with its outline, for the cases in which only the id or the order of steps
    // is to be at fault.
    const json zone = {{"type", "Zone"}, {"outline", {{0, 0}, {1, 0}, {1, 1}}}};
    struct Case
    {
        json project;
        json steps;
        // Looked for anywhere in the message; some cases give only the place and leave the wording
        // open.
        std::string wanted;
    };
    // An id placed by the user must be new both to the project and to the steps before it.
    // Selecting looks backwards only: "p" is refused in step 1 because step 2 is what places it.
    // An empty object as the first member leaves the project as document() makes it, and the last
    // cases have no steps, so that the fault can only be in the project.
    const Case cases[] = {
        {json::object(), json::array({{{"place", {{"type", "Roof tile"}}}}}), "step 1.place.type"},
        {json::object(), json::array({{{"place", json::array()}}}),
         "step 1.place: must be an object"},
        {json::object(), json::array({{{"place", {{"type", "Zone"}, {"id", "z"}}}}}),
         "step 1.place.id: \"z\" is a project element's id"},
        {json::object(), json::array({{{"place", {{"type", "Zone"}, {"id", ""}}}}}),
         "step 1.place.id: an id cannot be empty"},
        {json::object(),
         json::array(
             {{{"place", with_id(zone, "p")}}, {{"place", {{"type", "Line"}, {"id", "p"}}}}}),
         "step 2.place.id: \"p\" is placed by step 1"},
        {json::object(), json::array({{{"select", {"p"}}}, {{"place", with_id(zone, "p")}}}),
         "step 1.select[0]: names no element of the project or of an earlier step"},
        {json::object(), json::array({{{"place", {{"type", "Zone"}, {"watched", true}}}}}),
         "step 1.place: unknown key \"watched\" for an element the user places"},
        {{{"notify_own_placements", 1}},
         json::array(),
         "project.notify_own_placements: must be true or false"},
        {{{"refuse_story_insertions", -1}}, json::array(), "project.refuse_story_insertions"},
        {{{"elements", json::array({{{"id", "y"}, {"type", "Zone"}, {"material", "Brick"}}})}},
         json::array(),
         "project.elements[0].material"},
    };
    for (const Case& c : cases)
    {
        host::Scenario scenario;
        std::string error;
        EXPECT_FALSE(host::read_scenario(document(c.project, c.steps), ".", scenario, error))
            << c.steps;
        EXPECT_NE(error.find(c.wanted), std::string::npos) << error;
    }
}

TEST(ScenarioPlace, APlacedElementIsSelectedLaterByItsId)
{
    // The selection mixes an element of the project, "z", with one that exists only once step 1
    // has been played, "p".
    const json steps = json::array(
        {{{"place", {{"id", "p"}, {"type", "Zone"}, {"outline", {{0, 0}, {2, 0}, {2, 1}}}}}},
         {{"select", {"z", "p"}}}});
    host::Scenario scenario;
    std::string error;
    ASSERT_TRUE(host::read_scenario(document({{"notify_own_placements", true}}, steps), ".",
                                    scenario, error))
        << error;
    EXPECT_TRUE(scenario.project.notify_own_placements);
    ASSERT_EQ(scenario.steps.size(), 2u);
    EXPECT_EQ(scenario.steps[0].kind, host::Scenario_step::Kind::place);
    EXPECT_EQ(scenario.steps[0].placed_id, "p");
    // The step gives no name of its own, so the name is made from the element's type.
    EXPECT_EQ(scenario.steps[0].placed_name, "Place Zone");
    // Ids are kept in the order in which they were written.
    EXPECT_EQ(scenario.steps[1].select_ids, (std::vector<std::string>{"z", "p"}));
}

// Sends a story command through the host's dispatch and returns its answer, so the refusal is
// tested on the route that calls take and not on the store directly.
api::Host_result insert_above(host::Host& host, std::int16_t index, double height,
                              const std::string& name)
{
    pr::Story_command command;
    command.command = 2;
    command.index = index;
    command.level = height;
    // At most one character less than the field holds is copied, so the field's last byte is never
    // written here, however long the name is.
    std::strncpy(command.name, name.c_str(), sizeof command.name - 1);
    return host.dispatch(api::slot_host_environment_call, 0, api::fourcc("CSTO"), &command, nullptr,
                         nullptr);
}

TEST(ScenarioPlace, StoryInsertionsStopAtTheNumberAllowedAndLeaveTheStories)
{
    host::Host host;
    host::project_store(host).set_stories({{0, 0.0, "Ground"}}, 0);
    // The last argument is how many insertions still succeed: the first one goes through and later
    // ones are answered with the given code.
    host::refuse_story_insertions(host, api::err_bad_argument, 1);
    const std::string long_name(40, 'n');
    EXPECT_EQ(insert_above(host, 0, 3.0, long_name), api::err_ok);
    EXPECT_EQ(insert_above(host, 1, 3.0, ""), api::err_bad_argument);
    // Asked twice, because the refusal has to stay in force and not only hit one call.
    EXPECT_EQ(insert_above(host, 1, 3.0, ""), api::err_bad_argument);
    pr::Story_info info;
    ASSERT_EQ(host::project_store(host).get_stories(&info), api::err_ok);
    // Indexes are inclusive at both ends, so a difference of 1 means two stories: the ground at 0
    // and the inserted one at 1.
    EXPECT_EQ(info.last - info.first, 1) << "one story inserted, none after the refusal";
    // The handle is dereferenced once to reach the records, which lie one after the other;
    // records[1] is the inserted story.
    const auto* records = reinterpret_cast<const pr::Story_record*>(*info.stories);
    EXPECT_EQ(records[1].level, 3.0);
    EXPECT_EQ(std::string(records[1].name), std::string(31, 'n')) << "at most 31 characters";
    // The caller owns the handle that get_stories filled in. The records lie in its memory, so the
    // checks on them come first.
    BMKillHandle(&info.stories);

    host::refuse_story_insertions(host, 0);
    // An insertion above story 1, refused twice before, now succeeds.
    EXPECT_EQ(insert_above(host, 1, 2.5, ""), api::err_ok) << "code 0 lets them through";
}

} // namespace
