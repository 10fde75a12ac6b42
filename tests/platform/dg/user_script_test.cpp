// The host's scripted user: scripts found per modal run, and scripts read from a scenario.

#include "dg_fixture.h"

#include "host/dialog_script.h"

#include <gtest/gtest.h>

namespace
{

using dg_test::DgFixture;
using dg_test::Probe;
using dg_test::Received;
using Action = DG_user_action;

// The fixture supplies `user` already installed, and each modal call takes at most one script off
// its queue, so the order of the expect calls and of the runs decides every result below.
TEST_F(DgFixture, EachRunTakesTheFirstScriptMeantForItsDialog)
{
    // The answer to a click becomes the result of the run, and 0 leaves the dialog open. Returning
    // the item number therefore shows which script was played.
    probe.answer = [](const Received& r) -> std::int16_t
    { return r.message == DG_msg_click ? r.item : 0; };
    user.expect(101, {Action::click_on(1)});
    user.expect(host::Dialog_user::any_dialog, {Action::click_on(3)});
    user.expect(100, {Action::click_on(1)});
    // 100 skips the script for 101 and takes the first that fits: the one for any dialog.
    EXPECT_EQ(DGModalDialog(100, &Probe::callback, probe.user_data()), 3);
    // The scripts for 101 and 100 are left. The one for 101 is passed over again, so this run
    // clicks item 1.
    EXPECT_EQ(DGModalDialog(100, &Probe::callback, probe.user_data()), 1);
    // The script skipped twice was kept in the queue and still serves its own dialog.
    EXPECT_EQ(DGModalDialog(101, &Probe::callback, probe.user_data()), 1);
    EXPECT_EQ(user.pending_scripts(), 0u);
    // Without a script the run is cancelled through its cancel item.
    EXPECT_EQ(DGModalDialog(100, &Probe::callback, probe.user_data()), 3);

    // Runs are recorded in the order of the modal calls: index 0 is the run that took the script
    // for any dialog, index 3 the one that found no script.
    const auto& runs = user.runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(runs[0].scripted);
    EXPECT_EQ(runs[0].result, 3);
    EXPECT_TRUE(runs[0].ran_out);
    EXPECT_FALSE(runs[3].scripted);
    EXPECT_EQ(runs[3].title, "Probe");
}

TEST_F(DgFixture, UninstallingPutsThePreviousUserBack)
{
    host::Dialog_user second;
    second.install();
    EXPECT_EQ(DG_get_dialog_user(), &second);
    second.uninstall();
    EXPECT_EQ(DG_get_dialog_user(), &user);
    {
        // This user is never uninstalled by hand. Its destructor has to put the previous one back,
        // or the library would keep a pointer to a dead object.
        host::Dialog_user scoped;
        scoped.install();
    }
    EXPECT_EQ(DG_get_dialog_user(), &user);
}

TEST_F(DgFixture, ScriptsAreReadFromAScenario)
{
    // The fourth action holds both a click and a page, the last run is an empty object. Both are
    // accepted when read.
    const auto runs = nlohmann::json::parse(R"([
        {"dialog": 100, "actions": [{"set_value": [2, 8.5]}, {"set_text": [8, "7"]},
                                    {"message": [9, 0, 1]}, {"click": 1, "page": [2, 1]},
                                    {"click": 1}]},
        {"dialog": "any", "actions": [{"cancel": true}]},
        {}
    ])");
    std::string error;
    ASSERT_TRUE(host::read_dialog_scripts(runs, user, error)) << error;
    // The empty object counts too: a run needs neither a dialog nor actions.
    EXPECT_EQ(user.pending_scripts(), 3u);
    probe.answer = [](const Received& r) -> std::int16_t
    { return r.message == DG_msg_click && r.item == 1 ? 1 : 0; };
    EXPECT_EQ(DGModalDialog(100, &Probe::callback, probe.user_data()), 1);
    // One click arrives although two actions name item 1: the fourth action is refused because of
    // its page, so its click is not sent, and the script goes on with the fifth.
    EXPECT_EQ(probe.messages(),
              (std::vector<std::int16_t>{DG_msg_init, DG_msg_change, DG_msg_change, 9, DG_msg_click,
                                         DG_msg_close}));
    // Index 3 is message 9, after the init and two changes. Its data is the last number of [9, 0,
    // 1].
    EXPECT_EQ(probe.received[3].data, 1);
    EXPECT_EQ(DG_action_log()[3].refusal, "no such tab page");
}

TEST_F(DgFixture, MalformedScenarioScriptsQueueNothing)
{
    // Each pair is a scenario and a fragment its error text must contain. Runs and actions are
    // counted from 1 in these texts, and 70000 is refused because item numbers are 16 bits wide.
    const char* cases[][2] = {
        {R"({"dialog": 1})", "an array of runs"},
        {R"([5])", "run 1: a run is an object"},
        {R"([{"dialog": "main"}])", "resource id or \"any\""},
        {R"([{"actions": {}}])", "\"actions\" is an array"},
        {R"([{"actions": [{"click": 1, "set_text": [1, "a"]}]}])", "exactly one"},
        {R"([{"actions": [{"set_value": [1]}]}])", "set_value takes"},
        {R"([{"actions": [{"set_text": [1, 2]}]}])", "set_text takes"},
        {R"([{"actions": [{"click": "OK"}]}])", "click takes"},
        {R"([{"actions": [{"message": [1]}]}])", "message takes"},
        {R"([{"actions": [{"cancel": false}]}])", "cancel takes"},
        {R"([{}, {"actions": [{"click": 1, "page": [0, 1]}]}])", "run 2, action 1: page takes"},
        {R"([{"actions": [{"click": 70000}]}])", "click takes"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c[0]);
        std::string error;
        EXPECT_FALSE(host::read_dialog_scripts(nlohmann::json::parse(c[0]), user, error));
        EXPECT_NE(error.find(c[1]), std::string::npos) << error;
        // The case with a valid first run and a bad second one shows that reading is all or
        // nothing. `user` is shared by all cases, so a script left behind would also fail the
        // later ones.
        EXPECT_EQ(user.pending_scripts(), 0u);
    }
}

} // namespace
