// The scenario reader refuses what it does not know, wherever it stands, and input built to
// exhaust it: unknown keys in every object, nesting beyond what a scenario needs, and numbers
// that would wrap.

#include "host/dialog_script.h"
#include "host/dialog_user.h"
#include "host/scenario.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace
{

using nlohmann::json;

// Reads a scenario text (no import steps, so no folder is needed); the scenario keeps its
// title when the text is refused.
bool read_text(const std::string& text, std::string& error)
{
    host::Scenario scenario;
    // A marker set before the read: if the reader filled in any part of the title before refusing
    // the text, the check below would see it change.
    scenario.title = "untouched";
    const bool read = host::read_scenario_text(text, "", scenario, error);
    if (!read)
    {
        EXPECT_EQ(scenario.title, "untouched") << "nothing is taken from a refused scenario";
    }
    return read;
}

// A depth of 3 gives "[[[]]]". The text is built without recursion, so even a very large depth
// costs the test itself no stack.
std::string nested_arrays(int depth)
{
    return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
}

TEST(ScenarioChecks, UnknownKeysAreRefusedWhereverTheyStandNamingThePlace)
{
    // Each row pairs a text with a part of the message it must cause. Steps, dialog runs and
    // actions count from 1, stories and library parts from 0. The second row opens with an empty
    // run, which is valid, so the mistake has to be placed in run 2.
    const char* cases[][2] = {
        {R"({"steps": [{"menu": 1, "dialogs": [{"dialog": 32514, "actoins": [{"click": 1}]}]}]})",
         "step 1.dialogs: dialog run 1: unknown key \"actoins\""},
        {R"({"steps": [{"menu": 1, "dialogs": [{}, {"actions": [{"click": 1, "pgae": [5, 1]}]}]}]})",
         "step 1.dialogs: dialog run 2, action 1: unknown key \"pgae\""},
        {R"({"steps": [{"menu": 1}, {"menu": 2, "alert": [1]}]})", "step 2: unknown key \"alert\""},
        {R"({"steps": [{"mneu": 1}]})", "step 1: unknown key \"mneu\""},
        {R"({"steps": [{"menu": {"item": 1, "idd": 2}}]})", "step 1.menu: unknown key \"idd\""},
        {R"({"steps": [{"notification": {"code": 1, "type": 2}}]})",
         "step 1.notification: unknown key \"type\""},
        {R"({"project": {"stories": [{"index": 0, "hight": 3}]}, "steps": []})",
         "project.stories[0]: unknown key \"hight\""},
        {R"({"project": {"library": [{"name": "a", "kind": 4}]}, "steps": []})",
         "project.library[0]: unknown key \"kind\""},
        {R"({"project": {"planet": 1}, "steps": []})", "project: unknown key \"planet\""},
        {R"({"steps": [], "titel": "x"})", "unknown key \"titel\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c[0]);
        std::string error;
        EXPECT_FALSE(read_text(c[0], error));
        EXPECT_NE(error.find(c[1]), std::string::npos) << error;
    }
}

TEST(ScenarioChecks, NestingBeyondWhatAScenarioNeedsIsRefusedBeforeAnythingIsCopied)
{
    // Once a segfault: the dialog runs were copied recursively, whatever they held.
    for (int depth : {host::scenario_depth_limit, 100000})
    {
        SCOPED_TRACE(depth);
        std::string error;
        // The brackets sit inside five levels already, from the document's object down to the
        // dialog run, so a depth equal to the limit is over it in total. The key "x" is unknown as
        // well, but the message must be about the nesting, which shows that the depth is checked
        // before the keys.
        const std::string text =
            R"({"steps": [{"menu": 1, "dialogs": [{"x": )" + nested_arrays(depth) + "}]}]}";
        EXPECT_FALSE(read_text(text, error));
        EXPECT_NE(error.find("nested deeper than a scenario needs"), std::string::npos) << error;
    }
    // The same for a document in hand.
    json deep = json::array();
    // Wraps the array once per pass, moving it so that the growing nest is not copied each time.
    // It ends with one array more than the limit, and the "steps" object adds another level. No
    // text is parsed here, so read_scenario has to check the depth itself.
    for (int i = 0; i < host::scenario_depth_limit; ++i)
        deep = json::array({std::move(deep)});
    host::Scenario scenario;
    std::string error;
    EXPECT_FALSE(host::read_scenario(json{{"steps", deep}}, "", scenario, error));
    EXPECT_NE(error.find("nested deeper than a scenario needs"), std::string::npos) << error;
}

// The other side of the limit: the list in "set_value" is the eighth level, counting the document,
// steps, step, dialogs, run, actions and action above it. Lowering the limit below that would
// refuse ordinary scenarios.
TEST(ScenarioChecks, TheDeepestPartOfAScenarioIsWithinTheLimit)
{
    std::string error;
    EXPECT_TRUE(read_text(R"({"steps": [{"menu": 1, "dialogs": [{"actions": [
                              {"set_value": [2, 8.5]}, {"click": 4, "page": [5, 1]}]}]}]})",
                          error))
        << error;
}

TEST(ScenarioChecks, DialogScriptNumbersAreRangeCheckedNotWrapped)
{
    struct Case
    {
        const char* runs;
        bool accepted;
    };
    // A click must fit in 16 signed bits, so 32767 and -32768 pass, while 65535, which would wrap
    // to -1, does not. The last number of a message has 64 signed bits: 9223372036854775807 passes
    // and one more is refused, though the parser can hold it as an unsigned number. A fraction
    // such as 1.5 is refused, not cut to 1.
    const Case cases[] = {
        // 2^64 - 1 once played as item -1, the close box.
        {R"([{"actions": [{"click": 18446744073709551615}]}])", false},
        {R"([{"actions": [{"click": 65535}]}])", false},
        {R"([{"actions": [{"click": -32769}]}])", false},
        {R"([{"actions": [{"click": 32767}, {"click": -32768}]}])", true},
        {R"([{"dialog": 18446744073709551615}])", false},
        {R"([{"actions": [{"set_value": [18446744073709551615, 1]}]}])", false},
        {R"([{"actions": [{"click": 1, "page": [5, 18446744073709551615]}]}])", false},
        {R"([{"actions": [{"message": [1, 2, 18446744073709551615]}]}])", false},
        {R"([{"actions": [{"message": [1, 2, 9223372036854775808]}]}])", false},
        {R"([{"actions": [{"message": [1, 2, 9223372036854775807]}]}])", true},
        {R"([{"actions": [{"message": [1, 2, -9223372036854775808]}]}])", true},
        {R"([{"actions": [{"message": [1, 2, 1.5]}]}])", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.runs);
        // A new user for each row, so the count of waiting scripts comes from that row alone.
        host::Dialog_user user;
        std::string error;
        EXPECT_EQ(host::read_dialog_scripts(json::parse(c.runs), user, error), c.accepted) << error;
        // Each accepted row holds one dialog run, hence one waiting script. A refused row must
        // leave none, even when the bad number stands deep inside an action.
        EXPECT_EQ(user.pending_scripts(), c.accepted ? 1u : 0u);
    }
}

} // namespace
