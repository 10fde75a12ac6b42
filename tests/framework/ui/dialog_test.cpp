// The dialog base: every message code of the dialog manager reaching its handler through a
// real modal run, the lifecycle of a dialog and its tab pages.

#include "framework/app/application.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using Action = DG_user_action;
using ui_test::Probe_dialog;
using ui_test::Probe_page;
using ui_test::UiFixture;

// Plays scripted user actions against probe dialogs and checks which handlers ran, in what order
// and with what answer. A test queues its actions with user.expect for a dialog's resource number
// before it starts the run, and run_modal then works through them. The probes write each handler
// call into the shared log, while the dialog manager keeps its own records of messages, calls and
// opened dialogs; many checks compare the two. Tab pages add a second level, where messages carry
// the page's id and the parent has to pass them on.
struct Dispatch_case
{
    std::int16_t code;
    DGMessageData data;
    const char* handled; // the log entry, or "" for none
    std::int16_t answer;
};

TEST_F(UiFixture, EveryMessageCodeReachesItsHandler)
{
    // An empty text with answer 0 marks a code without a handler. Code 9 appears with data 1 and 2
    // because only the 1 arrives as true. Code 12 carries two numbers in one value: 0x00050003 is
    // split into the low half 3 and the high half 5. Some handlers' results go back to the dialog
    // manager, such as 108 for code 8, while a code like 5 is answered 0 although its handler ran.
    const Dispatch_case cases[] = {
        {0, 1, "d:on_message_0()", 100},
        {2, 1, "", 0},
        {4, 1, "d:item_clicked(7,1)", 0},
        {5, 1, "d:on_message_5(7,1)", 0},
        {6, 1, "d:item_changed(7,1)", 0},
        {7, 1, "d:on_message_7(7)", 0},
        {8, 1, "d:on_message_8(7,1)", 108},
        {9, 1, "d:on_message_9(7,1)", 0},
        {9, 2, "d:on_message_9(7,0)", 0},
        {10, 1, "d:on_message_10(7,1)", 110},
        {11, 1, "d:on_message_11(1)", 1},
        {11, 0, "d:on_message_11(0)", 0},
        {12, 0x00050003, "d:on_message_12(3,5)", 0},
        {13, 1, "", 0},
        {14, 1, "d:on_message_14(1)", 0},
        {14, 0, "d:on_message_14(0)", 0},
        {15, 1, "d:on_message_15(1)", 0},
        {16, 1, "d:on_message_16(7,1)", 0},
        {17, 1, "d:on_message_17(7,1)", 117},
        {18, 1, "", 0},
        {19, 1, "", 0},
        {20, 1, "", 0},
        {21, 1, "d:on_message_21(7,1)", 121},
        {22, 1, "", 0},
        {23, 1, "", 0},
        {24, 1, "", 0},
        {25, 1, "", 0},
        {26, 1, "", 0},
        {27, 1, "d:on_message_27(7,1)", 0},
        {28, 1, "", 0},
        {16382, 1, "", 0},
        {16383, 1, "d:on_user_message(7,1)", 199},
        {16384, 1, "", 0},
        {32767, 1, "", 0},
        {-5, 1, "", 0},
    };
    Probe_dialog dialog(100, log);
    std::vector<Action> script;
    for (const Dispatch_case& c : cases)
        script.push_back(Action::send(c.code, 7, c.data));
    script.push_back(Action::cancel_dialog());
    // The closing cancel arrives as a click on item 3. Its non-zero answer ends the run and
    // becomes the result of run_modal.
    dialog.click_answers[3] = 3;
    user.expect(100, script);
    EXPECT_EQ(dialog.run_modal(), 3);

    // Skip initialise; then one entry (or none) per message, then the cancel click and close.
    std::size_t at = std::find(log.begin(), log.end(), "d:initialising(0)") - log.begin() + 1;
    const auto& messages = DG_message_log();
    std::size_t sent = 1; // after the initialise message
    for (const Dispatch_case& c : cases)
    {
        SCOPED_TRACE(c.code);
        ASSERT_LT(sent, messages.size());
        EXPECT_EQ(messages[sent].message, c.code);
        EXPECT_EQ(messages[sent].answer, c.answer);
        ++sent;
        // The two positions advance separately: every row has a message record, but only rows with
        // a handler have a log entry.
        if (*c.handled != '\0')
        {
            ASSERT_LT(at, log.size());
            EXPECT_EQ(log[at], c.handled);
            ++at;
        }
    }
    // Exactly the cancel click and the close remain, so none of the rows left an extra entry
    // behind.
    ASSERT_EQ(log.size() - at, 2u);
    EXPECT_EQ(log[at], "d:item_clicked(3,0)");
    EXPECT_EQ(log[at + 1], "d:closing(3)");
}

TEST_F(UiFixture, TheCloseBoxEndsAModalDialogWithCancelOtherClicksDoNothing)
{
    Probe_dialog dialog(101, log);
    user.expect(101, {Action::click_on(1)});
    // The click on item 1 is answered 0 and keeps the dialog open. The close box then arrives as a
    // click on item -1, and the run ends with 2 although the probe gave that click no answer of
    // its own.
    EXPECT_EQ(dialog.run_modal(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"d:pre_initialising(0)", "d:initialising(0)",
                                             "d:item_clicked(1,0)", "d:item_clicked(-1,0)",
                                             "d:closing(2)"}));
    // Record 0 is the initialise message, so record 1 is the click on item 1.
    EXPECT_EQ(DG_message_log()[1].answer, 0);
}

TEST_F(UiFixture, AClickAnsweredNonZeroEndsTheRunAndTheDialogCanRunAgain)
{
    Probe_dialog dialog(100, log);
    dialog.click_answers[1] = 1;
    std::int16_t id_while_open = 0;
    // The id is read from inside the run because it is reset to 0 when the dialog closes.
    user.expect(100, {Action::look([&](std::int16_t) { id_while_open = dialog.get_id(); }),
                      Action::click_on(1)});
    EXPECT_EQ(dialog.run_modal(), 1);
    EXPECT_GT(id_while_open, 0);
    EXPECT_EQ(id_while_open, DG_dialog_log().back().dialog_id);
    EXPECT_EQ(dialog.get_id(), 0);
    EXPECT_FALSE(dialog.is_created());
    // Each run uses up its own script, so the second one needs a new one. The click answer set on
    // the probe still holds.
    user.expect(100, {Action::click_on(1)});
    EXPECT_EQ(dialog.run_modal(), 1);
}

TEST_F(UiFixture, RunModalOnAnOpenDialogAnswersZeroWithoutADialog)
{
    Probe_dialog dialog(100, log);
    ASSERT_TRUE(dialog.open_modeless(true));
    const std::size_t dialogs = DG_dialog_log().size();
    // A refused run returns 0 and must leave the open dialog as it is: no further dialog is
    // recorded, and it stays visible.
    EXPECT_EQ(dialog.run_modal(), 0);
    EXPECT_EQ(DG_dialog_log().size(), dialogs);
    EXPECT_TRUE(dialog.is_open());
    EXPECT_TRUE(dialog.is_visible());
}

TEST_F(UiFixture, ModelessDialogsOpenShowHideAndCloseWithTheObject)
{
    std::int16_t id = 0;
    {
        Probe_dialog dialog(100, log);
        ASSERT_TRUE(dialog.open_modeless(false));
        // Kept outside the block because the dialog object is gone when the id is checked again.
        id = dialog.get_id();
        EXPECT_FALSE(dialog.is_visible());
        EXPECT_TRUE(dialog.open_modeless(true)); // open already: only shown
        EXPECT_EQ(DG_call_log().back().function, "DGShowModelessDialog");
        EXPECT_EQ(DG_call_log().back().arguments, (std::vector<std::int64_t>{100}));
        EXPECT_TRUE(dialog.is_visible());
        dialog.hide_modeless();
        EXPECT_FALSE(dialog.is_visible());
        dialog.set_modeless_status(4);
        EXPECT_EQ(dialog.get_modeless_status(), 4);
        // The second open_modeless reused the open dialog, so one dialog was opened in total.
        EXPECT_EQ(DG_dialog_log().size(), 1u);
    }
    // The destructor closed it.
    EXPECT_EQ(DGIsDialogOpen(id), 0);
    EXPECT_EQ(DG_message_log().back().message, DG_msg_close);
    EXPECT_EQ(DG_message_log().back().dialog_id, id);
}

TEST_F(UiFixture, PalettesOpenDockedWithAGuid)
{
    GS::Guid guid;
    ASSERT_EQ(guid.ConvertFromString("11111111-2222-3333-4444-555555555555"), 0u);
    Probe_dialog palette(100, log);
    // The guid decides the kind: with one the dialog opens as a palette, and with a null pointer,
    // as further down, as an ordinary modeless dialog.
    ASSERT_TRUE(palette.open_palette(true, &guid));
    EXPECT_TRUE(palette.is_visible());
    EXPECT_EQ(DG_dialog_log().back().kind, DG_dialog_kind::palette);
    // The same close call serves palettes and modeless dialogs.
    palette.close_modeless();
    EXPECT_FALSE(palette.is_created());

    Probe_dialog plain(100, log);
    ASSERT_TRUE(plain.open_palette(true, nullptr));
    EXPECT_EQ(DG_dialog_log().back().kind, DG_dialog_kind::modeless);
    EXPECT_TRUE(plain.is_visible());
}

TEST_F(UiFixture, AModelessRunOpensShowsAndLeavesTheListeners)
{
    auto& application = Archi_frame::Archi_application::instance();
    Probe_dialog dialog(100, log);
    // With false the run does not wait for the user: it returns 0 at once and the dialog stays
    // open.
    EXPECT_EQ(dialog.run(reinterpret_cast<DGUserData>(&dialog), false), 0);
    EXPECT_TRUE(dialog.is_open());
    EXPECT_TRUE(dialog.is_visible());
    // The dialog must not remain among the application's listeners after the run, even though it
    // is still open.
    EXPECT_EQ(
        std::count(application.get_listeners().begin(), application.get_listeners().end(), &dialog),
        0);
}

// The numbers given to a page are its resource, the item of the tab control in the parent and the
// tab index. The loose page has -1 for both positions and so belongs to no tab.
class TabFixture : public UiFixture
{
  protected:
    Probe_dialog parent{102, log, "parent"};
    Probe_page one{110, 2, 1, log, "one"};
    Probe_page two{111, 2, 2, log, "two"};
    Probe_page loose{110, -1, -1, log, "loose"};
};

TEST_F(TabFixture, PagesJoinTheParentsInitialiseRoutingAndClose)
{
    parent.add_page(&one);
    parent.add_page(&two);
    parent.add_page(&loose);
    parent.click_answers[1] = 1;
    std::int16_t one_id = 0;
    // The first click goes to page one and does not end the run. The last goes to the parent,
    // whose answer of 1 for item 1 does.
    user.expect(
        102, {Action::look([&](std::int16_t id) { one_id = DGTabControlGetTabPageId(id, 2, 1); }),
              Action::click_on(1).on_page(2, 1), Action::set_value_of(1, 2.0).on_page(2, 2),
              Action::click_on(1)});
    EXPECT_EQ(parent.run_modal(), 1);
    // The parent comes before its pages when initialising, and the pages follow in the order
    // added. When closing, the pages come first and the parent last. The loose page takes part in
    // each phase although its id stays -1.
    EXPECT_EQ(log, (std::vector<std::string>{"parent:pre_initialising(0)", "one:pre_initialising",
                                             "two:pre_initialising", "loose:pre_initialising",
                                             "parent:initialising(0)", "one:initialising id set",
                                             "two:initialising id set", "loose:initialising id -1",
                                             "one:item_clicked(1)", "parent:item_clicked(1,0)",
                                             "one:closing(1)", "two:closing(1)", "loose:closing(1)",
                                             "parent:closing(1)"}));
    EXPECT_EQ(one.dialog_id, one_id);
    EXPECT_EQ(loose.dialog_id, -1);
    EXPECT_EQ(parent.get_id(), 0);
    // The change on page two reached no handler of the parent: it was routed to the page.
    const auto& messages = DG_message_log();
    // Shows that the change was really sent with page two's id; without this check, its absence
    // from the log would prove nothing.
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                            [&](const DG_message_record& m) {
                                return m.message == DG_msg_change && m.dialog_id == two.dialog_id;
                            }));
}

TEST_F(TabFixture, MessagesForAnUnknownPageAreAnsweredZero)
{
    parent.add_page(&one);
    parent.click_answers[1] = 1;
    // No page object was added for tab 2, so the first click has no receiver.
    user.expect(102, {Action::click_on(1).on_page(2, 2), Action::click_on(1)});
    EXPECT_EQ(parent.run_modal(), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "one:item_clicked(1)"), 0);
    const auto& messages = DG_message_log();
    EXPECT_EQ(messages[1].message, DG_msg_click);
    // The parent would have answered 1 to a click on item 1, so the 0 shows that it did not take
    // the page's message as its own.
    EXPECT_EQ(messages[1].answer, 0);

    // A dialog without pages answers 0 to messages of another dialog id.
    Probe_dialog alone(100, log);
    // The object travels as the user data, and 77 is not the id of this dialog, which was not
    // opened. The call below passes no object at all and is answered 0 too.
    EXPECT_EQ(Archi_frame::Archi_dialog::dg_callback(DG_msg_click, 77, 1,
                                                     reinterpret_cast<DGUserData>(&alone), 0),
              0);
    EXPECT_EQ(Archi_frame::Archi_dialog::dg_callback(DG_msg_click, 77, 1, 0, 0), 0);
}

TEST_F(TabFixture, PagesWithTheSameIdReceiveInTheOrderAdded)
{
    // Same resource, tab control and tab index as page one, so both stand for the same tab. The
    // message goes to the first match and stops there.
    Probe_page twin{110, 2, 1, log, "twin"};
    parent.add_page(&one);
    parent.add_page(&twin);
    parent.click_answers[1] = 1;
    user.expect(102, {Action::click_on(1).on_page(2, 1), Action::click_on(1)});
    parent.run_modal();
    EXPECT_EQ(std::count(log.begin(), log.end(), "one:item_clicked(1)"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "twin:item_clicked(1)"), 0);
}

TEST_F(TabFixture, OnlyADialogThatIsNotAPageTakesPages)
{
    // Pages do not nest: a page ignores the call and its list stays empty. The parent in turn
    // ignores null and a dialog that is not a page.
    one.add_page(&two);
    EXPECT_TRUE(one.get_pages().empty());
    parent.add_page(nullptr);
    Probe_dialog not_a_page(100, log);
    parent.add_page(&not_a_page);
    EXPECT_TRUE(parent.get_pages().empty());
    // An index beyond the list is answered with null.
    EXPECT_EQ(parent.get_page(5), nullptr);
    EXPECT_TRUE(one.is_page());
    EXPECT_EQ(one.get_tab_control_item(), 2);
    EXPECT_EQ(one.get_tab_index(), 1);
    EXPECT_EQ(one.get_resource_id(), 110);
    // A page has the id -1 until its parent is opened.
    EXPECT_EQ(one.dialog_id, -1);
}

TEST_F(TabFixture, DeletePagesDeletesThemAndEmptiesTheList)
{
    // Allocated with new because delete_pages deletes what it holds. The fixture's own pages are
    // members and must not be passed to it.
    auto* page = new Probe_page(110, 2, 1, log, "heap");
    parent.add_page(page);
    parent.delete_pages();
    EXPECT_TRUE(parent.get_pages().empty());
}

TEST_F(TabFixture, PageSizesComeFromTheTabControl)
{
    parent.add_page(&one);
    std::int16_t height = 0;
    std::int16_t width = 0;
    parent.click_answers[1] = 1;
    // The sizes are read during the run, while the tab control exists. Both variables start at 0,
    // so the checks below fail if the callback is not reached.
    user.expect(102, {Action::look(
                          [&](std::int16_t)
                          {
                              height = one.get_page_height();
                              width = one.get_page_width();
                          }),
                      Action::click_on(1)});
    parent.run_modal();
    EXPECT_EQ(height, 150);
    EXPECT_EQ(width, 280);
}

} // namespace
