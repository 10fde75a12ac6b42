// The host's story commands and layer combinations inside undoable steps: a story inserted
// moves the stories above and their elements, an undone step puts stories, elements and the
// combination with its layer flags back, and the scenario's combination in force.

#include "host/element_store.h"
#include "host/host.h"
#include "host/layer_combinations.h"
#include "host/project_store.h"
#include "host/scenario.h"
#include "host/scenario_elements.h"
#include "host/scenario_stories.h"
#include "host/story_commands.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{

namespace api = platform::api;
namespace pr = platform::api::project;
namespace el = platform::api::element;
using nlohmann::json;

// Sends story and layer-combination commands through the host's dispatcher and reads the outcome
// back from the stores. SetUp lays down three stories and one element on each, then clears the
// journal, so a test can see both the stories and the elements that move with them. Changes
// between open_undo_step and close_undo_step are taken back by undo, which plays the scenario's
// own undo step. LayerCombinations builds on the same fixture and adds layers and a combination.
// TearDown checks that the number of live handles is what it was at the start.
class StoryCommands : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        host::project_store(host).set_stories(
            {{0, 0.0, "Ground"}, {1, 3.0, "First"}, {2, 6.0, "Second"}}, 1);
        // The guid at position n belongs to the element that starts on story n, so line_stories
        // can be read against the starting list 0, 1, 2.
        for (std::int16_t story = 0; story <= 2; ++story)
        {
            el::Element_record line;
            line.header.type = 19;
            line.header.story = story;
            ASSERT_EQ(host::element_store(host).create(line, nullptr), 0u);
            lines.push_back(line.header.guid);
        }
        host::element_store(host).forget_journal();
    }
    void TearDown() override
    {
        EXPECT_EQ(BMLiveHandleCount(), handles_before) << "every handle handed out was killed";
    }

    // Sends one story command and returns the host's result, 0 for success. Code 0 goes to a
    // story, 2 inserts one above index at that story's level plus value, and 4 sets a story's
    // level to value itself.
    api::Host_result command(std::int32_t code, std::int16_t index, double value = 0.0,
                             const std::string& name = "")
    {
        pr::Story_command record;
        record.command = code;
        record.index = index;
        record.level = value;
        // At most one byte less than the field is copied, so a long name cannot take the place of
        // the last byte.
        std::memcpy(record.name, name.data(), std::min(name.size(), sizeof record.name - 1));
        auto dispatch =
            api::slot_cast<api::host_dispatcher_fn>(host.slot(api::slot_host_environment_call));
        return dispatch(0, api::fourcc("CSTO"), &record, nullptr, nullptr);
    }

    // Copies the host's stories out, lowest first, and stores the current index if asked. The
    // range first to last includes both ends: 0 to 2 is three records.
    std::vector<host::Project_story> stories(std::int16_t* current = nullptr)
    {
        pr::Story_info info;
        EXPECT_EQ(host::project_store(host).get_stories(&info), 0u);
        std::vector<host::Project_story> out;
        const auto* records = reinterpret_cast<const pr::Story_record*>(*info.stories);
        for (int i = 0; i <= info.last - info.first; ++i)
            out.push_back({records[i].index, records[i].level, records[i].name});
        if (current != nullptr)
            *current = info.current;
        // The records live in the handle, so they must be copied into out before it is killed.
        BMKillHandle(&info.stories);
        return out;
    }

    // Looks each element up afresh by guid, in the order SetUp made them and not in story order.
    std::vector<std::int16_t> line_stories()
    {
        std::vector<std::int16_t> out;
        for (const api::Host_guid& guid : lines)
            out.push_back(host::element_store(host).find(guid)->record.header.story);
        return out;
    }

    // The scenario's undo step, as the scripted user plays it.
    void undo()
    {
        host::Scenario_step step;
        step.kind = host::Scenario_step::Kind::undo;
        nlohmann::ordered_json out;
        // A failed ASSERT leaves only this helper, not the test that called it, and needs a
        // function that returns void.
        ASSERT_EQ(host::play_element_step(host, step, out), 0u);
        EXPECT_TRUE(out["undone"].is_string());
    }

    // Members are initialised in the order they are declared, so standing before host makes this
    // count the handles from before the host existed.
    std::int64_t handles_before = BMLiveHandleCount();
    host::Host host;
    std::vector<api::Host_guid> lines;
};

TEST_F(StoryCommands, InsertingAStoryMovesTheStoriesAboveAndTheirElementsUp)
{
    // Inserting above story 0 puts the new one at index 1 and level 0.0 + 1.5. First and Second
    // move to 2 and 3, and their elements go with them, so 0, 1, 2 becomes 0, 2, 3.
    ASSERT_EQ(command(2, 0, 1.5, "Mezzanine"), 0u);
    std::int16_t current = 0;
    const auto now = stories(&current);
    ASSERT_EQ(now.size(), 4u);
    EXPECT_EQ(now[1].name, "Mezzanine");
    EXPECT_EQ(now[1].level, 1.5) << "the story's level plus the value";
    EXPECT_EQ(now[2].index, 2);
    EXPECT_EQ(now[2].name, "First");
    EXPECT_EQ(now[3].index, 3);
    EXPECT_EQ(current, 2) << "the current story moves with its story";
    EXPECT_EQ(line_stories(), (std::vector<std::int16_t>{0, 2, 3}));

    ASSERT_EQ(command(2, 3, 3.0, "Roof"), 0u);
    // Second is still at level 6.0 after the first insert, so a roof 3.0 above it lies at 9.0.
    EXPECT_EQ(stories().back().level, 9.0);
    EXPECT_EQ(line_stories(), (std::vector<std::int16_t>{0, 2, 3})) << "nothing above the top";
}

TEST_F(StoryCommands, AnUndoneStepPutsBackTheStoriesAndMovesTheElementsBack)
{
    const auto before = stories();
    ASSERT_EQ(host.open_undo_step(0, "Stories"), 0u);
    // The step mixes an insertion, a level change and a change of the current story. Undo must
    // reverse all three together: four stories back to three, Ground back to 0.0 and the current
    // story from 3 back to 1.
    ASSERT_EQ(command(2, 1, 2.0, "Between"), 0u);
    ASSERT_EQ(command(4, 0, -0.5), 0u);
    ASSERT_EQ(command(0, 3), 0u);
    ASSERT_EQ(host.close_undo_step(0), 0u);
    ASSERT_EQ(stories().size(), 4u);

    undo();
    std::int16_t current = 0;
    const auto after = stories(&current);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_EQ(after[i].index, before[i].index);
        EXPECT_EQ(after[i].level, before[i].level);
        EXPECT_EQ(after[i].name, before[i].name);
    }
    EXPECT_EQ(current, 1);
    EXPECT_EQ(line_stories(), (std::vector<std::int16_t>{0, 1, 2}));
}

TEST_F(StoryCommands, ChangesOutsideAStepAndInAnotherStepStay)
{
    // No step is open here, so neither undo below may touch this level.
    ASSERT_EQ(command(4, 2, 7.0), 0u);
    ASSERT_EQ(host.open_undo_step(0, "First"), 0u);
    ASSERT_EQ(command(4, 1, 3.5), 0u);
    ASSERT_EQ(host.close_undo_step(0), 0u);
    ASSERT_EQ(host.open_undo_step(0, "Second"), 0u);
    ASSERT_EQ(command(2, 0, 1.0, "Low"), 0u);
    ASSERT_EQ(host.close_undo_step(0), 0u);

    undo(); // the second step
    auto now = stories();
    ASSERT_EQ(now.size(), 3u);
    // Undoing the insertion leaves the 3.5 that the first step set; the next undo takes it back to
    // 3.0.
    EXPECT_EQ(now[1].level, 3.5);
    EXPECT_EQ(now[2].level, 7.0);
    undo(); // the first
    now = stories();
    EXPECT_EQ(now[1].level, 3.0);
    EXPECT_EQ(now[2].level, 7.0) << "made outside any step";
}

TEST_F(StoryCommands, BadCommandsAreRefusedAndLongNamesCut)
{
    EXPECT_NE(command(2, 1, std::numeric_limits<double>::quiet_NaN(), "X"), 0u);
    EXPECT_NE(command(4, 1, std::numeric_limits<double>::infinity()), 0u);
    EXPECT_NE(command(4, 9, 1.0), 0u) << "no such story";
    EXPECT_NE(command(7, 1, 1.0), 0u) << "no such command";
    // A refused command must change nothing, so the stories and the elements are both checked
    // after the four refusals.
    EXPECT_EQ(stories().size(), 3u);
    EXPECT_EQ(line_stories(), (std::vector<std::int16_t>{0, 1, 2}));

    // The record is filled by hand because the command helper would cut the name short before the
    // host saw it.
    pr::Story_command record;
    record.command = 2;
    record.index = 2;
    std::memset(record.name, 'n', sizeof record.name); // no terminating zero
    auto dispatch =
        api::slot_cast<api::host_dispatcher_fn>(host.slot(api::slot_host_environment_call));
    ASSERT_EQ(dispatch(0, api::fourcc("CSTO"), &record, nullptr, nullptr), 0u);
    // A full field with no zero at its end comes back as 31 characters, so the host must limit how
    // far it reads.
    EXPECT_EQ(stories().back().name, std::string(31, 'n'));
}

// Adds two layers and a combination that reverses both: Site starts visible and becomes hidden,
// Old starts hidden and becomes visible. Undo is therefore tested for a flag that was set and for
// one that was cleared.
class LayerCombinations : public StoryCommands
{
  protected:
    void SetUp() override
    {
        // The base SetUp has to be called by hand, because the test framework runs only this
        // override.
        StoryCommands::SetUp();
        host::Project_store& store = host::project_store(host);
        site = store.add_attribute(pr::attribute_type_layer, "Site");
        old = store.add_attribute(pr::attribute_type_layer, "Old", pr::layer_hidden);
        plan = store.add_attribute(pr::attribute_type_layer_combination, "Plan");
        store.set_layer_states(plan, {{site, pr::layer_hidden, {}}, {old, 0, {}}});
    }
    // The result of the lookup is used unchecked, so layer must be an index that add_attribute
    // returned.
    std::uint16_t flags(std::int16_t layer)
    {
        return host::project_store(host).attribute_at(pr::attribute_type_layer, layer)->flags;
    }
    // The dispatcher receives the address of the combination's index as its parameter, where the
    // story commands pass a whole record.
    api::Host_result make_current(std::int16_t combination)
    {
        auto dispatch =
            api::slot_cast<api::host_dispatcher_fn>(host.slot(api::slot_host_environment_call));
        return dispatch(0, api::fourcc("CCLC"), &combination, nullptr, nullptr);
    }

    std::int16_t site = 0;
    std::int16_t old = 0;
    std::int16_t plan = 0;
};

TEST_F(LayerCombinations, AnUndoneStepPutsBackTheCombinationAndTheLayersFlags)
{
    ASSERT_EQ(host.open_undo_step(0, "Combination"), 0u);
    ASSERT_EQ(make_current(plan), 0u);
    ASSERT_EQ(host.close_undo_step(0), 0u);
    EXPECT_EQ(host::current_layer_combination(host), plan);
    EXPECT_EQ(flags(site), pr::layer_hidden);
    EXPECT_EQ(flags(old), 0);

    undo();
    // 0 means that no combination is in force, which was the state before the step.
    EXPECT_EQ(host::current_layer_combination(host), 0);
    EXPECT_EQ(flags(site), 0);
    EXPECT_EQ(flags(old), pr::layer_hidden);
}

TEST_F(LayerCombinations, TheScenarioNamesTheCombinationInForce)
{
    // The text is spliced into the document as raw JSON, so a name must bring its own quotes and a
    // bare 3 is a number. The project is copied out along with the outcome, so it can be used
    // after the local scenario is gone.
    const auto read = [](const std::string& combination, std::string& error)
    {
        host::Scenario scenario;
        const json document = json::parse(
            R"({"project": {"attributes": {"layers": ["Site"], "layer_combinations":
                [{"name": "Plan", "layers": [{"layer": "Site", "hidden": true}]}]},
                "layer_combination": )" +
            combination + R"(}, "steps": []})");
        const bool ok = host::read_scenario(document, ".", scenario, error);
        return std::make_pair(ok, scenario.project);
    };
    std::string error;
    auto [ok, project] = read("\"Plan\"", error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(project.layer_combination, "Plan");
    host::Host fresh;
    // The combination has to exist in the store before it can be put in force by name.
    host::set_up_attributes(host::project_store(fresh), project.attributes);
    host::set_up_layer_combination(fresh, project);
    EXPECT_EQ(host::current_layer_combination(fresh), 1);
    EXPECT_EQ(host::layer_combination_result(fresh), "Plan");
    // The function returns a reference to the host's own value, so assigning 0 switches the
    // combination off and the result becomes null.
    host::current_layer_combination(fresh) = 0;
    EXPECT_TRUE(host::layer_combination_result(fresh).is_null());

    // Three ways to be wrong: a name that nothing has, the name of a layer instead of a
    // combination, and a value that is not a string.
    for (const char* bad : {"\"Section\"", "\"Site\"", "3"})
    {
        EXPECT_FALSE(read(bad, error).first) << bad;
        EXPECT_NE(error.find("project.layer_combination"), std::string::npos) << error;
    }
}

} // namespace
