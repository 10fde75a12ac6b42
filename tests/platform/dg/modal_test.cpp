// Modal runs: the messages a callback receives, how a run ends, and what happens when the
// script runs out.

#include "dg_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

using dg_test::DgFixture;
using dg_test::Probe;
using dg_test::Received;
using Action = DG_user_action;

// Keeps only the clicks, in the order they arrived, so a test can compare them without the
// initialise, change and close messages around them. A run without clicks gives an empty vector.
std::vector<std::int16_t> clicked_items(const Probe& probe)
{
    std::vector<std::int16_t> items;
    for (const Received& r : probe.received)
    {
        if (r.message == DG_msg_click)
            items.push_back(r.item);
    }
    return items;
}

TEST_F(DgFixture, ARunSendsInitialiseTheUsersActionsAndClose)
{
    std::int16_t values_seen = 0;
    // A non-zero answer to a click ends a modal run and becomes its result. Only item 1 gets one
    // here, so the click on item 4 is answered 0 and the script goes on.
    probe.answer = [&](const Received& r) -> std::int16_t
    {
        // The value is read while the change is being delivered, which shows that it is stored
        // before the callback hears of it. The item is tested too, since items 8 and 4 also send
        // changes.
        if (r.message == DG_msg_change && r.item == 2)
            values_seen = static_cast<std::int16_t>(DGGetItemValLong(r.dialog_id, 2));
        return r.message == DG_msg_click && r.item == 1 ? 1 : 0;
    };
    std::int16_t seen_flag = -1;
    const std::int16_t result =
        run(100, {Action::set_value_of(2, 4.5), Action::set_text_of(8, "12"), Action::click_on(4),
                  Action::look([&](std::int16_t id)
                               { seen_flag = static_cast<std::int16_t>(DGGetItemValLong(id, 4)); }),
                  Action::click_on(1), Action::click_on(4)});
    EXPECT_EQ(result, 1);
    // Traced: initialise, changes of items 2, 8 and 4, clicks on 4 and 1, then close, seven in
    // all. The look action sends no message.
    EXPECT_EQ(probe.messages(),
              (std::vector<std::int16_t>{DG_msg_init, DG_msg_change, DG_msg_change,
                                         DG_msg_change, DG_msg_click, DG_msg_click,
                                         DG_msg_close}))
        << "the check box's click sends its change first, as a user's click does";
    const std::int16_t id = probe.received.front().dialog_id;
    EXPECT_GT(id, 0);
    for (const Received& r : probe.received)
        EXPECT_EQ(r.dialog_id, id);
    EXPECT_EQ(probe.received.back().item, 1); // close names the item that ended the run
    // Truncation or rounding halves to even would both give 4, so 5 settles how a half is treated.
    EXPECT_EQ(values_seen, 5);                // 4.5 read as a long rounds
    EXPECT_EQ(seen_flag, 1);                  // the click ticked the check box

    const DG_dialog_record& record = DG_dialog_log().back();
    EXPECT_EQ(record.dialog_id, id);
    EXPECT_EQ(record.title, "Probe");
    EXPECT_TRUE(record.closed);
    EXPECT_FALSE(record.cancelled);
    EXPECT_EQ(record.result, 1);
    // The final items are indexed from 0 while ids start at 1, so index 1 is item 2 and index 7 is
    // item 8.
    EXPECT_DOUBLE_EQ(record.final_items[1].value, 4.5);
    EXPECT_EQ(record.final_items[7].text, "12");
    // The last action came after the end and was not played.
    EXPECT_EQ(user.runs().back().actions_played, 5u);
    EXPECT_FALSE(user.runs().back().ran_out);
    EXPECT_EQ(DG_open_dialog_count(), 0);

    const auto& messages = DG_message_log();
    ASSERT_EQ(messages.size(), 7u);
    // Index 5 is the sixth message, the click on item 1 whose answer ended the run.
    EXPECT_EQ(messages[5].answer, 1);
    EXPECT_TRUE(messages[5].answered);
}

// Values out of range are moved to the nearest limit, not refused: 50 in item 2 becomes 10, and
// the text "0" in item 8 becomes 1.
TEST_F(DgFixture, ValuesAndTextsTheUserEntersStayWithinTheLimits)
{
    double real = 0.0;
    std::string text;
    double stories = 0.0;
    // The reading is done in a look action because the dialog is open only while the run lasts.
    // After it the script runs out and the run is cancelled; that result doesn't matter here.
    run(100, {Action::set_value_of(2, 50.0), Action::set_text_of(8, "0"),
              Action::look(
                  [&](std::int16_t id)
                  {
                      real = DGGetItemValDouble(id, 2);
                      char buffer[32];
                      // The text has to follow the limited value, not what was typed. It is copied
                      // into a string because the buffer is gone once the lambda returns.
                      DGGetItemText(id, 2, buffer, sizeof buffer);
                      text = buffer;
                      stories = DGGetItemValDouble(id, 8);
                  })});
    EXPECT_DOUBLE_EQ(real, 10.0);
    EXPECT_EQ(text, "10");
    EXPECT_DOUBLE_EQ(stories, 1.0);
}

// One way for a run to end without script: what the callback answers to each kind of click, and
// the clicks and result that must follow.
struct Cancel_case
{
    const char* name;
    std::int16_t resource;
    // Zero means the click does not end the run, so the close box is tried next.
    std::int16_t cancel_answer;    // to a click on the cancel item
    std::int16_t close_box_answer; // to a click on the close box
    std::vector<std::int16_t> clicks;
    std::int16_t result;
};

// An exhausted script is followed by a click on the cancel item, if there is one, then by one on
// the close box, and last by an abort with result 0. In the second row item 3 is answered 0 and
// the close box 2, so both clicks are seen and the result is 2.
TEST_F(DgFixture, ARunWhoseScriptRunsOutIsCancelled)
{
    const Cancel_case cases[] = {
        {"the cancel item ends it", 100, 3, 2, {3}, 3},
        {"the close box ends it", 100, 0, 2, {3, DG_close_box}, 2},
        {"neither: aborted", 100, 0, 0, {3, DG_close_box}, 0},
        {"no cancel item: the close box", 101, 0, 2, {DG_close_box}, 2},
    };
    for (const Cancel_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The probe is shared by the rows; without this, clicks of earlier rows would be counted
        // again.
        probe.received.clear();
        probe.answer = [&](const Received& r) -> std::int16_t
        {
            if (r.message != DG_msg_click)
                return 0;
            return r.item == DG_close_box ? c.close_box_answer : c.cancel_answer;
        };
        EXPECT_EQ(run(c.resource, {}), c.result);
        EXPECT_EQ(clicked_items(probe), c.clicks);
        EXPECT_EQ(probe.messages().back(), DG_msg_close);
        // The close message names the result even when the run was aborted, where it is 0.
        EXPECT_EQ(probe.received.back().item, c.result);
        EXPECT_TRUE(DG_dialog_log().back().cancelled);
        EXPECT_TRUE(user.runs().back().ran_out);
    }
}

TEST_F(DgFixture, WithoutAUserEveryRunIsCancelledAtOnce)
{
    // With nobody to supply actions the run goes straight to cancelling, so only the click on
    // cancel item 3 lies between initialise and close.
    user.uninstall();
    probe.answer = [](const Received& r) -> std::int16_t
    { return r.message == DG_msg_click && r.item == 3 ? 3 : 0; };
    EXPECT_EQ(DGModalDialog(100, &Probe::callback, probe.user_data()), 3);
    EXPECT_EQ(probe.messages(),
              (std::vector<std::int16_t>{DG_msg_init, DG_msg_click, DG_msg_close}));
}

// A refused action sends no click and does not stop the script. The two clicks seen come from the
// cancelling after the last action, not from the script.
TEST_F(DgFixture, ActionsOnDisabledHiddenOrMissingItemsAreRefused)
{
    // Hiding item 4 has to come before the actions on it, as the refusal depends on its state when
    // each action is played. The last action fails because item 2 has no tab pages.
    run(100, {Action::click_on(9), Action::click_on(20),
              Action::look([](std::int16_t id) { DGHideItem(id, 4); }), Action::click_on(4),
              Action::set_value_of(4, 1.0), Action::click_on(1).on_page(2, 1)});
    EXPECT_EQ(clicked_items(probe), (std::vector<std::int16_t>{3, DG_close_box}));
    const auto& actions = DG_action_log();
    // The indices below need six entries, but more are allowed. Index 2 is the look, which is
    // logged as an action and counts as applied.
    ASSERT_GE(actions.size(), 6u);
    EXPECT_EQ(actions[0].refusal, "the item is disabled");
    EXPECT_EQ(actions[1].refusal, "no such item");
    EXPECT_EQ(actions[3].refusal, "the item is hidden");
    EXPECT_EQ(actions[4].refusal, "the item is hidden");
    EXPECT_EQ(actions[5].refusal, "no such tab page");
    EXPECT_FALSE(actions[0].applied);
    EXPECT_TRUE(actions[2].applied);
}

TEST_F(DgFixture, ACallbackCanAbortTheRun)
{
    probe.answer = [](const Received& r) -> std::int16_t
    {
        // The abort comes from inside the change message, so the click on item 1 is never played.
        // The close message is still sent and the result is 0.
        if (r.message == DG_msg_change)
            DGAbortModalDialog(r.dialog_id);
        return 0;
    };
    EXPECT_EQ(run(100, {Action::set_value_of(2, 1.0), Action::click_on(1)}), 0);
    EXPECT_EQ(probe.messages(),
              (std::vector<std::int16_t>{DG_msg_init, DG_msg_change, DG_msg_close}));
    EXPECT_EQ(user.runs().back().actions_played, 1u);
    // An abort by the callback is recorded differently from a script that ran out, although both
    // can give 0.
    EXPECT_FALSE(DG_dialog_log().back().cancelled);
}

TEST_F(DgFixture, ModalRunsNestAndEachPlaysItsOwnScript)
{
    // The inner run has a probe of its own, so the messages of the two dialogs stay apart.
    Probe inner;
    inner.answer = [](const Received& r) -> std::int16_t
    { return r.message == DG_msg_click ? r.item : 0; };
    std::int16_t inner_result = -1;
    bool outer_open_meanwhile = false;
    probe.answer = [&](const Received& r) -> std::int16_t
    {
        // The call returns only when the inner run has ended, so its result is set before the
        // outer script goes on to item 1. Testing for the click matters: item 4 sends a change as
        // well, and reacting to both would open two inner runs.
        if (r.message == DG_msg_click && r.item == 4)
            inner_result = DGModalDialog(101, &Probe::callback, inner.user_data());
        return r.message == DG_msg_click && r.item == 1 ? 1 : 0;
    };
    // The outer script is queued first; the inner one is found by its resource id.
    user.expect(100, {Action::click_on(4), Action::click_on(1)});
    user.expect(101, {Action::look(
                          [&](std::int16_t)
                          {
                              // The first message the outer probe received is its initialise,
                              // which carries the outer dialog's id.
                              const std::int16_t outer = probe.received.front().dialog_id;
                              outer_open_meanwhile = DGIsDialogOpen(outer) == outer;
                          }),
                      Action::click_on(1)});
    EXPECT_EQ(DGModalDialog(100, &Probe::callback, probe.user_data()), 1);
    EXPECT_EQ(inner_result, 1);
    EXPECT_EQ(inner.messages(),
              (std::vector<std::int16_t>{DG_msg_init, DG_msg_click, DG_msg_close}));
    EXPECT_TRUE(outer_open_meanwhile);
    // Runs are listed in the order they started: the outer one is first although the inner one
    // ends before it.
    ASSERT_EQ(user.runs().size(), 2u);
    EXPECT_EQ(user.runs()[0].resource_id, 100);
    EXPECT_EQ(user.runs()[1].resource_id, 101);
    EXPECT_EQ(user.runs()[1].result, 1);
    EXPECT_EQ(user.runs()[0].result, 1);
    EXPECT_EQ(DG_open_dialog_count(), 0);
}

TEST_F(DgFixture, NestedRunsAreToldTheirDepth)
{
    // Stands in for the scripted user. It notes the depth as each run starts and offers no action,
    // so every run is cancelled at once.
    struct Depth_user : DG_dialog_user
    {
        std::vector<std::int32_t> depths;
        void modal_started(const DG_dialog_info& dialog) override
        {
            depths.push_back(dialog.depth);
        }
        bool next_action(const DG_dialog_info&, DG_user_action&) override { return false; }
        void modal_ended(const DG_dialog_info&, std::int16_t) override {}
    } depth_user;
    DG_set_dialog_user(&depth_user);
    Probe inner;
    probe.answer = [&](const Received& r) -> std::int16_t
    {
        // The inner probe has no answer set, so its own initialise opens nothing and the nesting
        // stops at depth 2.
        if (r.message == DG_msg_init)
            DGModalDialog(101, &Probe::callback, inner.user_data());
        return 0;
    };
    DGModalDialog(100, &Probe::callback, probe.user_data());
    DGModalDialog(101, &Probe::callback, inner.user_data());
    // The fixture's user is put back before depth_user goes out of scope, since the dialog manager
    // was given its address.
    DG_set_dialog_user(&user);
    // The inner run starts (and is told) before the outer one has finished initialising.
    EXPECT_EQ(depth_user.depths, (std::vector<std::int32_t>{2, 1, 1}));
}

TEST_F(DgFixture, AThrowingCallbackLeavesNoDialogBehind)
{
    probe.answer = [](const Received& r) -> std::int16_t
    {
        if (r.message == DG_msg_change)
            throw std::runtime_error("handler failed");
        return 0;
    };
    EXPECT_THROW(run(100, {Action::set_value_of(2, 3.0)}), std::runtime_error);
    EXPECT_EQ(DG_open_dialog_count(), 0);
    // The message is logged before the callback answers it, so the change that threw remains the
    // last entry, without an answer.
    EXPECT_FALSE(DG_message_log().back().answered);
    // The next run starts afresh at depth 1 with its own script.
    probe.answer = nullptr;
    std::int32_t depth = 0;
    user.expect(101, {Action::look([&](std::int16_t) { depth = 1; })});
    DGModalDialog(101, &Probe::callback, probe.user_data());
    EXPECT_EQ(depth, 1);
    EXPECT_TRUE(user.runs().back().scripted);
}

TEST_F(DgFixture, ClicksToggleCheckBoxesAndSelectRadioButtonsWithinTheirGroup)
{
    std::int16_t group_1 = 0;
    std::int16_t group_2 = 0;
    std::int32_t flag = -1;
    // Two clicks on the check box cancel out. The flag starts at -1, so the 0 expected below also
    // shows that the look was played.
    run(100, {Action::click_on(4), Action::click_on(4), Action::click_on(5),
              Action::look(
                  [&](std::int16_t id)
                  {
                      group_1 = DGGetCheckedRadio(id, 1);
                      group_2 = DGGetCheckedRadio(id, 2);
                      flag = DGGetItemValLong(id, 4);
                  })});
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(group_1, 5);
    // Group 2 has no button checked in the resource: its first one starts checked.
    EXPECT_EQ(group_2, 10);
}

// Item 9 starts disabled. The click on radio 5 sends its change first, the callback then enables
// item 9, and so the last click is accepted and ends the run with 9.
TEST_F(DgFixture, ARadioClickSendsItsChangeSoWhatItEnablesCanBeUsed)
{
    // As the dialogs do: choosing radio A enables the button it goes with.
    probe.answer = [](const Received& r) -> std::int16_t
    {
        if (r.message == DG_msg_change && r.item == 5)
            DGEnableItem(r.dialog_id, 9);
        return r.message == DG_msg_click && r.item == 9 ? 9 : 0;
    };
    EXPECT_EQ(run(100, {Action::click_on(6), Action::click_on(5), Action::click_on(9)}), 9);
    EXPECT_EQ(probe.messages(),
              (std::vector<std::int16_t>{DG_msg_init, DG_msg_click, DG_msg_change, DG_msg_click,
                                         DG_msg_click, DG_msg_close}))
        << "B was chosen already: its click changes nothing and sends no change";
    EXPECT_TRUE(DG_action_log().back().applied);
}

// Pins the wording: entered text is quoted, and a page is named before the action as tab item,
// then page number. No fixture is needed, as no dialog is opened.
TEST(DgAction, DescribesItself)
{
    EXPECT_EQ(DG_user_action::set_value_of(2, 8.5).describe(), "set_value 2 8.5");
    EXPECT_EQ(DG_user_action::set_text_of(4, "ab").describe(), "set_text 4 \"ab\"");
    EXPECT_EQ(DG_user_action::click_on(3).on_page(5, 1).describe(), "page 5/1 click 3");
    EXPECT_EQ(DG_user_action::send(9, 0, 1).describe(), "message 9 0 1");
    EXPECT_EQ(DG_user_action::cancel_dialog().describe(), "cancel");
}

} // namespace
