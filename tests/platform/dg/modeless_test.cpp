// Modeless dialogs, palettes and tab pages: open across callbacks, acted on from outside,
// closed by the add-on or by the user.

#include "dg_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

using dg_test::DgFixture;
using dg_test::Probe;
using dg_test::Received;
using Action = DG_user_action;

// A palette is refused without a real GUID, so the tests use this fixed one. ConvertFromString
// answers 0 on success, and a string it can't read fails the test here.
GS::Guid some_guid()
{
    GS::Guid guid;
    EXPECT_EQ(guid.ConvertFromString("0B6A9A4C-8D0B-4E1F-9C3A-2D5E6F708192"), 0u);
    return guid;
}

TEST_F(DgFixture, AModelessDialogStaysOpenUntilClosed)
{
    probe.answer = [](const Received& r) -> std::int16_t
    { return r.message == DG_msg_click ? 1 : 0; };
    // Unlike a modal run, this returns as soon as the initialise message has been handled. The
    // dialog is then open but not yet visible.
    const std::int16_t id = DGModelessInit(100, &Probe::callback, probe.user_data(), 0);
    ASSERT_GT(id, 0);
    EXPECT_EQ(probe.messages(), (std::vector<std::int16_t>{DG_msg_init}));
    EXPECT_EQ(probe.received[0].dialog_id, id);
    EXPECT_EQ(DGIsDialogOpen(id), id);
    EXPECT_EQ(DGIsModelessDialogVisible(id), 0);
    DGShowModelessDialog(id, 100);
    EXPECT_EQ(DGIsModelessDialogVisible(id), 1);

    // A click answered non-zero does not close a modeless dialog.
    EXPECT_EQ(user.act(id, Action::click_on(1)), 1);
    // The user's act returns what the callback answered: 1 for the click before, 0 for this
    // change.
    EXPECT_EQ(user.act(id, Action::set_value_of(2, 3.0)), 0);
    EXPECT_EQ(DGIsDialogOpen(id), id);

    DGModelessClose(id);
    EXPECT_EQ(probe.messages(),
              (std::vector<std::int16_t>{DG_msg_init, DG_msg_click, DG_msg_change, DG_msg_close}));
    // No item ended the dialog, so the close message names item 0, where a modal run names its
    // result.
    EXPECT_EQ(probe.received.back().item, 0);
    EXPECT_EQ(DGIsDialogOpen(id), 0);
    DGModelessClose(id); // a second close finds nothing
    EXPECT_EQ(probe.received.size(), 4u);
    const DG_dialog_record& record = DG_dialog_log().back();
    EXPECT_EQ(record.kind, DG_dialog_kind::modeless);
    EXPECT_TRUE(record.closed);
    // Index 1 is item 2, whose value outlives the dialog in its record.
    EXPECT_DOUBLE_EQ(record.final_items[1].value, 3.0);
    // An action on a closed dialog answers 0, as an unhandled one would; only the refusal in the
    // log tells them apart.
    EXPECT_EQ(user.act(id, Action::click_on(1)), 0);
    EXPECT_EQ(DG_action_log().back().refusal, "no such dialog");
}

TEST_F(DgFixture, ADialogMayCloseItselfFromItsOwnCallback)
{
    probe.answer = [](const Received& r) -> std::int16_t
    {
        if (r.message == DG_msg_click)
        {
            // The dialog goes away while its click is still being handled. The answer 5 must still
            // reach the caller, and the two calls must send just one close message.
            DGModelessClose(r.dialog_id);
            DGModelessClose(r.dialog_id); // while closing: ignored
            return 5;
        }
        return 0;
    };
    const std::int16_t id = DGModelessInit(100, &Probe::callback, probe.user_data(), 1);
    EXPECT_EQ(user.act(id, Action::click_on(1)), 5);
    EXPECT_EQ(DGIsDialogOpen(id), 0);
    EXPECT_EQ(probe.messages(),
              (std::vector<std::int16_t>{DG_msg_init, DG_msg_click, DG_msg_close}));

    // Closed during its own initialisation: the opening answers 0.
    probe.received.clear();
    probe.answer = [](const Received& r) -> std::int16_t
    {
        if (r.message == DG_msg_init)
            DGModelessClose(r.dialog_id);
        return 0;
    };
    // The callback was given a valid id, but by the time the opening returns that dialog is
    // closed, so the caller must not be handed it.
    EXPECT_EQ(DGModelessInit(100, &Probe::callback, probe.user_data(), 1), 0);
    EXPECT_EQ(DG_open_dialog_count(), 0);
}

TEST_F(DgFixture, AModelessDialogWhoseInitialisationThrowsIsNotLeftOpen)
{
    probe.answer = [](const Received&) -> std::int16_t { throw std::runtime_error("init"); };
    // The exception passes through the opening call, so the caller never gets an id to close the
    // dialog with. It has to be removed before the exception leaves.
    EXPECT_THROW(DGModelessInit(100, &Probe::callback, probe.user_data(), 1), std::runtime_error);
    EXPECT_EQ(DG_open_dialog_count(), 0);
}

TEST_F(DgFixture, AModalDialogIsNotClosedAsAModelessOne)
{
    bool open_after_close = false;
    probe.answer = [&](const Received& r) -> std::int16_t
    {
        if (r.message == DG_msg_change)
        {
            DGModelessClose(r.dialog_id);
            // Checked inside the callback, since the dialog is closed at the end of the run in any
            // case and a later look would prove nothing.
            open_after_close = DGIsDialogOpen(r.dialog_id) == r.dialog_id;
        }
        return 0;
    };
    run(100, {Action::set_value_of(2, 1.0)});
    EXPECT_TRUE(open_after_close);
}

TEST_F(DgFixture, PalettesNeedAGuidAndStartHidden)
{
    // A null GUID is refused before the dialog is made: the answer is 0 and the callback doesn't
    // even get an initialise message.
    EXPECT_EQ(DGCreateDockablePalette(100, &Probe::callback, probe.user_data(), GS::Guid()), 0);
    EXPECT_TRUE(probe.received.empty());
    const std::int16_t id =
        DGCreateDockablePalette(100, &Probe::callback, probe.user_data(), some_guid());
    ASSERT_GT(id, 0);
    EXPECT_EQ(probe.messages(), (std::vector<std::int16_t>{DG_msg_init}));
    EXPECT_EQ(DGIsModelessDialogVisible(id), 0);
    DGBeginProcessEvents(id);
    DGShowModelessDialog(id, 0x8000);
    EXPECT_EQ(DGIsModelessDialogVisible(id), 1);
    DGSetModelessDialogStatus(id, 3);
    EXPECT_EQ(DGGetModelessDialogStatus(id), 3);
    DGActivateModelessDialog(id);
    DGHideModelessDialog(id);
    EXPECT_EQ(DGIsModelessDialogVisible(id), 0);
    // The record exists from the opening on, so its kind can be read while the palette is still
    // open.
    EXPECT_EQ(DG_dialog_log().back().kind, DG_dialog_kind::palette);
    DGModelessClose(id);
    EXPECT_EQ(DG_open_dialog_count(), 0);
}

// An ordinary click answered non-zero leaves a modeless dialog open. The same answer to the cancel
// item or the close box closes it, and palettes behave alike.
TEST_F(DgFixture, TheUserClosesAModelessDialogOrAPaletteByCancelOrItsCloseBox)
{
    probe.answer = [](const Received& r) -> std::int16_t
    { return r.message == DG_msg_click ? 1 : 0; };
    // One way of closing: the kind of dialog, the resource, what the user does and the messages
    // expected from it.
    struct Case
    {
        const char* name;
        bool palette;
        std::int16_t resource;
        DG_user_action action;
        std::vector<std::int16_t> messages;
    };
    // Resource 101 has no cancel item, yet cancelling it still sends one click before the close,
    // just as in the other rows.
    const Case cases[] = {
        {"cancel item", false, 100, Action::cancel_dialog(),
         {DG_msg_init, DG_msg_click, DG_msg_close}},
        {"close box", false, 100, Action::click_on(DG_close_box),
         {DG_msg_init, DG_msg_click, DG_msg_close}},
        {"cancel without a cancel item", false, 101, Action::cancel_dialog(),
         {DG_msg_init, DG_msg_click, DG_msg_close}},
        {"palette", true, 100, Action::cancel_dialog(), {DG_msg_init, DG_msg_click, DG_msg_close}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row opens a new dialog on the same probe, so the messages of the last one have to
        // go first.
        probe.received.clear();
        const std::int16_t id =
            c.palette ? DGCreateDockablePalette(c.resource, &Probe::callback, probe.user_data(),
                                                some_guid())
                      : DGModelessInit(c.resource, &Probe::callback, probe.user_data(), 1);
        ASSERT_GT(id, 0);
        // The answer is not needed here; what counts is that the dialog is gone afterwards.
        user.act(id, c.action);
        EXPECT_EQ(DGIsDialogOpen(id), 0);
        EXPECT_EQ(probe.messages(), c.messages);
        EXPECT_TRUE(DG_dialog_log().back().closed);
    }
}

TEST_F(DgFixture, TabPagesAreDialogsOfTheirOwnInsideTheirParent)
{
    const std::int16_t id = DGModelessInit(102, &Probe::callback, probe.user_data(), 1);
    ASSERT_GT(id, 0);
    EXPECT_EQ(DG_open_dialog_count(), 1); // pages do not count
    const std::int16_t one = DGTabControlGetTabPageId(id, 2, 1);
    const std::int16_t two = DGTabControlGetTabPageId(id, 2, 2);
    EXPECT_GT(one, 0);
    EXPECT_GT(two, 0);
    EXPECT_NE(one, two);
    // Pages are numbered from 1. Page 3 of two, page 0 and item 1, which is no tab control, all
    // give 0.
    EXPECT_EQ(DGTabControlGetTabPageId(id, 2, 3), 0);
    EXPECT_EQ(DGTabControlGetTabPageId(id, 2, 0), 0);
    EXPECT_EQ(DGTabControlGetTabPageId(id, 1, 1), 0);

    // The page's messages reach the parent's callback under the page's id.
    user.act(id, Action::set_value_of(1, 2.5).on_page(2, 2));
    user.act(id, Action::click_on(1).on_page(2, 1));
    // The first of the four is the parent's initialise, as the pages send none of their own. The
    // check also guards the indices used below.
    ASSERT_EQ(probe.received.size(), 4u) << "the check box's change, then its click";
    EXPECT_EQ(probe.received[1].dialog_id, two);
    EXPECT_EQ(probe.received[1].message, DG_msg_change);
    EXPECT_EQ(probe.received[2].dialog_id, one);
    EXPECT_EQ(probe.received[3].dialog_id, one);
    EXPECT_EQ(probe.received[3].message, DG_msg_click);
    EXPECT_DOUBLE_EQ(DGGetItemValDouble(two, 1), 2.5);
    EXPECT_EQ(DGGetItemValLong(one, 1), 1);

    std::int16_t l = 0, t = 0, r = 0, b = 0;
    DGGetTabPageRect(one, &l, &t, &r, &b);
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{10, 10, 290, 160}));
    // The same variables are reused on purpose: they still hold the page's rectangle, so the zeros
    // show that the call overwrites them.
    DGGetTabPageRect(id, &l, &t, &r, &b); // not a page
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{0, 0, 0, 0}));

    DGModelessClose(one); // a page is closed with its parent only
    EXPECT_EQ(DGIsDialogOpen(one), one);
    // Closing the parent takes both pages with it, and their ids stop being open.
    DGModelessClose(id);
    EXPECT_EQ(DGIsDialogOpen(one), 0);
    EXPECT_EQ(DGIsDialogOpen(two), 0);
}

} // namespace
