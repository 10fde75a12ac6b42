// Item state of an open dialog: values and limits, radio groups, the text-length convention,
// rectangles and items appended at run time.

#include "dg_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{

using dg_test::DgFixture;
using dg_test::Probe;

// Opens the probe dialog modeless for each test, so its items can be read and changed by direct
// calls. There is no TearDown here: the base fixture's DG_reset clears the dialog away.
class DgItems : public DgFixture
{
  protected:
    void SetUp() override
    {
        DgFixture::SetUp();
        // Dialog 100 is defined in dg_fixture.h; the item numbers in the tests are the ones given
        // there.
        id = DGModelessInit(100, &Probe::callback, probe.user_data(), 1);
        ASSERT_GT(id, 0);
    }

    std::int16_t id = 0;
};

TEST_F(DgItems, LimitsKeepValuesInsideThemAndNumberEditsShowTheirValue)
{
    // An integer edit starts at its minimum, and shows it.
    EXPECT_EQ(DGGetItemValLong(id, 8), 1);
    char text[16];
    DGGetItemText(id, 8, text, sizeof text);
    EXPECT_STREQ(text, "1");

    DGSetItemValDouble(id, 2, 7.5);
    DGSetItemMaxDouble(id, 2, 5.0); // the present value moves inside at once
    EXPECT_DOUBLE_EQ(DGGetItemValDouble(id, 2), 5.0);
    // The minimum of 0 comes from the resource, so -3 ends up at 0.
    DGSetItemValDouble(id, 2, -3.0);
    EXPECT_DOUBLE_EQ(DGGetItemValDouble(id, 2), 0.0);

    DGSetItemMinLong(id, 8, 10);
    DGSetItemMaxLong(id, 8, 20);
    // The range was narrowed from 1..250 to 10..20 just before, so 25 is held at 20, and the text
    // follows the value kept.
    DGSetItemValLong(id, 8, 25);
    EXPECT_EQ(DGGetItemValLong(id, 8), 20);
    DGGetItemText(id, 8, text, sizeof text);
    EXPECT_STREQ(text, "20");

    DGSetItemText(id, 2, "2.25");
    EXPECT_DOUBLE_EQ(DGGetItemValDouble(id, 2), 2.25);
    // Not a number: the value stays, and the edit shows what the value holds.
    for (const char* refused : {"abc", "", "1e999", "nan", "2.5x"})
    {
        // Covers letters, no text, a number too large for a double, a value that is not finite and
        // a number with a tail. The trace names the text that failed.
        SCOPED_TRACE(refused);
        DGSetItemText(id, 2, refused);
        EXPECT_DOUBLE_EQ(DGGetItemValDouble(id, 2), 2.25);
        DGGetItemText(id, 2, text, sizeof text);
        EXPECT_STREQ(text, "2.25");
    }
}

TEST_F(DgItems, RadioGroupsHoldOneChoiceEach)
{
    EXPECT_EQ(DGGetCheckedRadio(id, 1), 6); // checked in the resource
    DGSelectRadio(id, 5);
    EXPECT_EQ(DGGetCheckedRadio(id, 1), 5);
    EXPECT_EQ(DGGetItemValLong(id, 6), 0);
    // The resource checks neither 10 nor 11, so the group's first button holds the choice.
    EXPECT_EQ(DGGetCheckedRadio(id, 2), 10); // other groups are left alone
    // Clearing the checked button does not hand the choice to its neighbour: the group answers 0,
    // which differs from the -1 of a group that does not exist.
    DGSetItemValLong(id, 5, 0);
    EXPECT_EQ(DGGetCheckedRadio(id, 1), 0);  // none checked
    EXPECT_EQ(DGGetCheckedRadio(id, 7), -1); // no such group
    DGSelectRadio(id, 4);                    // not a radio button: nothing happens
    EXPECT_EQ(DGGetItemValLong(id, 4), 0);
}

TEST_F(DgItems, TextLengthQueriesCountTheTerminatorAndFillsAlwaysTerminate)
{
    DGSetItemText(id, 7, "Hello");
    // Five letters and the terminator make 6; a fill returns the letters alone, here 5.
    EXPECT_EQ(DGGetItemText(id, 7, nullptr, 0), 6);
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // A buffer of the queried length holds the whole text and its 0.
    EXPECT_EQ(DGGetItemText(id, 7, buffer, 6), 5);
    EXPECT_STREQ(buffer, "Hello");
    std::memset(buffer, 'x', sizeof buffer);
    // A size of 3 leaves room for two letters and the terminator. The buffer was refilled with x
    // so that a write past the size would show.
    EXPECT_EQ(DGGetItemText(id, 7, buffer, 3), 2);
    EXPECT_STREQ(buffer, "He");
    EXPECT_EQ(buffer[3], 'x'); // nothing written past the size

    DGSetItemText(id, 7, "");
    // An existing but empty text needs 1 byte, while a missing item answers 0 further down, so the
    // query tells the two apart.
    EXPECT_EQ(DGGetItemText(id, 7, nullptr, 0), 1);
    EXPECT_EQ(DGGetItemText(id, 7, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");

    // Old contents make it visible that a read from a missing item still empties the buffer.
    std::strcpy(buffer, "old");
    EXPECT_EQ(DGGetItemText(id, 99, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(DGGetItemText(id, 99, nullptr, 0), 0);

    // The dialog title reads the same way.
    EXPECT_EQ(DGGetDialogTitle(id, nullptr, 0), 6);
    // A size of 4 keeps three letters of "Probe".
    EXPECT_EQ(DGGetDialogTitle(id, buffer, 4), 3);
    EXPECT_STREQ(buffer, "Pro");
}

TEST_F(DgItems, StateFlagsFontsAndImages)
{
    // Item 9 is marked disabled in the resource.
    EXPECT_FALSE(DGIsItemEnabled(id, 9));
    DGEnableItem(id, 9);
    EXPECT_TRUE(DGIsItemEnabled(id, 9));
    DGHideItem(id, 7);
    EXPECT_EQ(DGIsItemVisible(id, 7), 0);
    DGShowItem(id, 7);
    EXPECT_EQ(DGIsItemVisible(id, 7), 1);
    DGSetFocus(id, 2);
    EXPECT_EQ(DGGetFocus(id), 2);
    DGSetFocus(id, 99); // no such item: the focus stays
    EXPECT_EQ(DGGetFocus(id), 2);
    DGSetItemFont(id, 2, 8);
    EXPECT_EQ(DGGetItemFont(id, 2), 8);
    DGSetItemImageId(id, 1, 32550);
    EXPECT_EQ(DGGetItemImageId(id, 1), 32550);
    // The address of a local serves as the image, since only the pointer's identity is compared.
    int picture = 0;
    DGSetItemImage(id, 1, &picture);
    EXPECT_EQ(DGGetItemImage(id, 1), &picture);
    DGEnableMessage(id, 2, 27, true);
    EXPECT_TRUE(DGGetMessageFlag(id, 2, 27));
    // Message 9 was not enabled, so switching on 27 must not affect it.
    EXPECT_FALSE(DGGetMessageFlag(id, 2, 9));
}

TEST_F(DgItems, RectanglesMoveAndGrowWithoutTurningInsideOut)
{
    std::int16_t l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(DGGetItemRect(id, 1, &l, &t, &r, &b));
    // The resource gives left, top, width and height, the call gives edges: 10 + 60 = 70 and 70 +
    // 20 = 90.
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{10, 70, 70, 90}));
    DGBeginMoveGrowItems(id);
    // The three changes cancel out: the move gives 15, 60, 75, 80, the growth 15, 60, 85, 82, and
    // the last call returns to 10, 70, 70, 90.
    DGMoveItem(id, 1, 5, -10);
    DGGrowItem(id, 1, 10, 2);
    DGMoveGrowItem(id, 1, -5, 10, -10, -2);
    DGEndMoveGrowItems(id);
    DGGetItemRect(id, 1, &l, &t, &r, &b);
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{10, 70, 70, 90}));
    // The item is 60 by 20, so shrinking by 100 stops at zero size with left and top unmoved.
    DGGrowItem(id, 1, -100, -100);
    DGGetItemRect(id, 1, &l, &t, &r, &b);
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{10, 70, 10, 70}));
    // A failed query writes zeros into the four outputs instead of leaving the last rectangle
    // there.
    EXPECT_FALSE(DGGetItemRect(id, 99, &l, &t, &r, &b));
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(DgItems, AppendedItemsFollowTheLastItem)
{
    // The resource's highest item is 11, so the new ones are numbered 12 and 13.
    const std::int16_t first = DGAppendDialogItem(id, DG_item_static_text, 0, 0, 64, 10, 342, 50);
    const std::int16_t second = DGAppendDialogItem(id, DG_item_text_edit, 10, 0, 0, 71, 500, 139);
    EXPECT_EQ(first, 12);
    EXPECT_EQ(second, 13);
    std::int16_t l = 0, t = 0, r = 0, b = 0;
    DGGetItemRect(id, second, &l, &t, &r, &b);
    // The last four arguments are left, top, width and height: 71 + 139 = 210.
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{0, 71, 500, 210}));
    EXPECT_EQ(DGIsItemVisible(id, second), 1);
    EXPECT_EQ(DGGetItemText(id, first, nullptr, 0), 1);
    // Refused with 0: an unknown item type, a tab control, and a dialog that is not open.
    EXPECT_EQ(DGAppendDialogItem(id, 99, 0, 0, 0, 0, 1, 1), 0);
    EXPECT_EQ(DGAppendDialogItem(id, DG_item_tab_control, 0, 0, 0, 0, 1, 1), 0);
    EXPECT_EQ(DGAppendDialogItem(999, DG_item_button, 0, 0, 0, 0, 1, 1), 0);
}

TEST_F(DgItems, TheMouseNamesTheTopmostVisibleItemUnderIt)
{
    // The point lies in item 1, which covers 10 to 70 across and 70 to 90 down. No other item
    // reaches it, so hiding item 1 leaves 0.
    DG_set_mouse_position(15, 75);
    DG_mouse_position where;
    DGGetMousePosition(id, &where);
    EXPECT_EQ(where.dialog_id, id);
    EXPECT_EQ(where.item, 1);
    EXPECT_EQ(where.h, 15);
    DGHideItem(id, 1);
    DGGetMousePosition(id, &where);
    EXPECT_EQ(where.item, 0);
}

TEST_F(DgItems, CallsForAMissingDialogChangeNothingAndAnswerZero)
{
    const std::int16_t none = 999;
    // These calls are run for their side effects alone; the checks after the loop show that the
    // open dialog kept its state.
    const std::vector<std::function<void()>> calls = {
        [&] { DGSetItemValDouble(none, 2, 1.0); },
        [&] { DGSetItemText(none, 2, "x"); },
        [&] { DGMoveItem(none, 1, 1, 1); },
        [&] { DGSetDialogSize(none, 1, 5, 5, 1, true); },
        [&] { DGModelessClose(none); },
        [&] { DGAbortModalDialog(none); },
        [&] { DGSelectRadio(none, 5); },
        [&] { DGEnableMessage(none, 1, 1, true); },
    };
    for (const auto& call : calls)
        call();
    EXPECT_EQ(DGGetItemValLong(none, 2), 0);
    EXPECT_EQ(DGGetItemValDouble(none, 2), 0.0);
    EXPECT_EQ(DGIsDialogOpen(none), 0);
    EXPECT_EQ(DGIsModelessDialogVisible(none), 0);
    EXPECT_FALSE(DGIsItemEnabled(none, 1));
    // A missing dialog answers like a missing radio group, with -1 and not 0.
    EXPECT_EQ(DGGetCheckedRadio(none, 1), -1);
    EXPECT_EQ(DGGetModelessDialogStatus(none), 0);
    // The dialog that is open was not touched.
    EXPECT_DOUBLE_EQ(DGGetItemValDouble(id, 2), 0.0);
    EXPECT_EQ(DG_open_dialog_count(), 1);
}

TEST_F(DgItems, EveryCallIsLogged)
{
    // Opening the dialog was logged too; clearing first makes the move the only entry.
    DG_clear_logs();
    DGMoveItem(id, 3, 4, -5);
    ASSERT_EQ(DG_call_log().size(), 1u);
    EXPECT_EQ(DG_call_log()[0].function, "DGMoveItem");
    EXPECT_EQ(DG_call_log()[0].dialog_id, id);
    // The dialog's id has a field of its own, so the arguments begin with the item, and the sign
    // of -5 is kept.
    EXPECT_EQ(DG_call_log()[0].arguments, (std::vector<std::int64_t>{3, 4, -5}));
    // The open dialog keeps its record across the clearing.
    ASSERT_EQ(DG_dialog_log().size(), 1u);
    EXPECT_EQ(DG_dialog_log()[0].dialog_id, id);
}

} // namespace
