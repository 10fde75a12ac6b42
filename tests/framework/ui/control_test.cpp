// Controls of an open dialog: what they send to the dialog manager and the book-keeping of
// text controls.

#include "framework/ui/control.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Archi_frame::Archi_box;
using Archi_frame::Archi_point;
using Archi_frame::Archi_static_text;
using ui_test::Probe_dialog;
using ui_test::UiFixture;

// Opens a modeless dialog and drives text controls bound to its id and an item number. The tests
// check both sides of each action: the calls that reach the dialog manager, read from its call
// log, and the resulting state, read back from the item or the control. To isolate one action, a
// test notes the length of the call log as a mark and looks at what was added after it. Changes to
// an item add up within a test, so later expectations build on earlier steps.
class ControlFixture : public UiFixture
{
  protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        ASSERT_TRUE(dialog.open_modeless(true));
        // The id exists only once the dialog is open, and every control in these tests is
        // constructed with it.
        id = dialog.get_id();
    }

    // The DG functions called since the last mark, without the rectangle reads.
    std::vector<std::string> calls_since(std::size_t mark) const
    {
        std::vector<std::string> names;
        const auto& calls = DG_call_log();
        for (std::size_t i = mark; i < calls.size(); ++i)
        {
            // Reading a rectangle changes nothing, so it is left out and the expected lists name
            // the calls that act on the item.
            if (calls[i].function != "DGGetItemRect")
                names.push_back(calls[i].function);
        }
        return names;
    }
    std::vector<int> rect(std::int16_t item) const
    {
        std::int16_t l = 0, t = 0, r = 0, b = 0;
        DGGetItemRect(id, item, &l, &t, &r, &b);
        return {l, t, r, b};
    }

    Probe_dialog dialog{100, log};
    std::int16_t id = 0;
};

TEST_F(ControlFixture, MoveGrowSendsOnlyWhatChanges)
{
    Archi_static_text text(id, 7);
    const Archi_box present = text.get_rect();
    EXPECT_EQ(present.get_first(), Archi_point(100, 50, 0));
    EXPECT_EQ(present.get_second(), Archi_point(180, 64, 0));

    struct Case
    {
        Archi_box box;
        std::vector<std::string> calls;
        std::vector<int> rect;
    };
    // Each row starts from the rectangle the row before left behind, so their order matters. The
    // second shifts the item by (10, -10) at the same 80 x 14 size and needs just a move; the
    // third keeps the corner (110, 40) and needs just a grow; the fourth changes both and also
    // drops the fractions of 10.9 and 20.9.
    const Case cases[] = {
        {Archi_box(Archi_point(100, 50, 0), Archi_point(180, 64, 0)), {}, {100, 50, 180, 64}},
        {Archi_box(Archi_point(110, 40, 0), Archi_point(190, 54, 0)),
         {"DGBeginMoveGrowItems", "DGMoveItem", "DGEndMoveGrowItems"},
         {110, 40, 190, 54}},
        {Archi_box(Archi_point(110, 40, 0), Archi_point(150, 60, 0)),
         {"DGBeginMoveGrowItems", "DGGrowItem", "DGEndMoveGrowItems"},
         {110, 40, 150, 60}},
        {Archi_box(Archi_point(0, 0, 0), Archi_point(10.9, 20.9, 0)),
         {"DGBeginMoveGrowItems", "DGMoveGrowItem", "DGEndMoveGrowItems"},
         {0, 0, 10, 20}},
    };
    for (const Case& c : cases)
    {
        const std::size_t mark = DG_call_log().size();
        text.move_grow(c.box);
        EXPECT_EQ(calls_since(mark), c.calls);
        EXPECT_EQ(rect(7), c.rect);
    }
}

TEST_F(ControlFixture, VectorsAreTruncatedTowardsZero)
{
    Archi_static_text text(id, 7);
    const std::size_t mark = DG_call_log().size();
    text.move(Archi_point(10.9, -10.9, 0));
    EXPECT_EQ(calls_since(mark), (std::vector<std::string>{"DGBeginMoveGrowItems", "DGMoveItem",
                                                           "DGEndMoveGrowItems"}));
    // The vector arrives as (10, -10); rounding down would have given -11. The index counts the
    // unfiltered log, so the move must directly follow the opening call, with no rectangle read
    // between them.
    EXPECT_EQ(DG_call_log()[mark + 1].arguments, (std::vector<std::int64_t>{7, 10, -10}));
    text.grow(Archi_point(-0.5, 4.99, 0));
    // The move took the item to (110, 40, 190, 54). Growing by (-0.5, 4.99) truncates to (0, 4),
    // so only the bottom edge goes from 54 to 58.
    EXPECT_EQ(rect(7), (std::vector<int>{110, 40, 190, 58}));
    // Values beyond 16 bits are held at the limits instead of wrapping round.
    EXPECT_EQ(Archi_frame::dg_coordinate(1e9), 32767);
    EXPECT_EQ(Archi_frame::dg_coordinate(-1e9), -32768);
}

TEST_F(ControlFixture, StateCallsGoToTheItem)
{
    Archi_static_text text(id, 7);
    text.disable();
    EXPECT_FALSE(text.is_enabled());
    EXPECT_FALSE(DGIsItemEnabled(id, 7));
    text.enable();
    EXPECT_TRUE(text.is_enabled());
    text.hide();
    EXPECT_EQ(DGIsItemVisible(id, 7), 0);
    text.show();
    EXPECT_EQ(DGIsItemVisible(id, 7), 1);
    EXPECT_EQ(text.get_item(), 7);
    // A static text has no selection, which is answered as false and as row -1.
    EXPECT_FALSE(text.is_selected(0));
    EXPECT_EQ(text.get_selected(0), -1);
}

TEST_F(ControlFixture, TextControlsKeepTheirCounts)
{
    Archi_static_text text(id, 7);
    EXPECT_EQ(text.get_row_count(), 1);
    EXPECT_EQ(text.get_column_count(), 1);
    // The column count becomes 4, while a row of -1 leaves the row count at 1.
    text.set_cell(-1, 4);
    EXPECT_EQ(text.get_row_count(), 1);
    EXPECT_EQ(text.get_column_count(), 4);
    text.add_row(0);
    text.add_row(0);
    text.add_row(0);
    EXPECT_EQ(text.get_row_count(), 4);
    // Removing row 3 takes one away, 4 to 3. Row 0 below stands for all rows and brings the count
    // back to its starting value of 1, not to 2.
    text.remove_row(3);
    EXPECT_EQ(text.get_row_count(), 3);
    text.remove_row(0);
    EXPECT_EQ(text.get_row_count(), 1);
}

TEST_F(ControlFixture, TextsAndImagesOfATextControl)
{
    Archi_static_text text(id, 7);
    text.set_text("Total", 0, 0);
    // Starts with other content so that a read that writes nothing is noticed.
    std::string read = "unchanged";
    text.get_text(read, 0, 0);
    EXPECT_EQ(read, "Total");
    // The control reads through a 256-byte buffer.
    DGSetItemText(id, 7, std::string(300, 'a').c_str());
    text.get_text(read, 0, 0);
    // One of the 256 bytes holds the terminator, so 255 of the 300 characters come back, and they
    // replace the earlier text.
    EXPECT_EQ(read, std::string(255, 'a'));
    text.set_image(32550, 0, 0);
    std::int32_t image = 0;
    text.get_image(image, 0, 0);
    EXPECT_EQ(image, 32550);
}

TEST_F(ControlFixture, AStaticTextCreatesAnItemButKeepsItsOwnId)
{
    Archi_static_text text(id, 42);
    // With true, registering also appends an item to the open dialog.
    dialog.register_control(&text, true);
    EXPECT_EQ(DG_call_log().back().function, "DGAppendDialogItem");
    EXPECT_EQ(DG_call_log().back().arguments, (std::vector<std::int64_t>{13, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(DGGetItemText(id, 8, nullptr, 0), 1); // appended after item 7
    // The new item got number 8, but the control goes on using 42, and the dialog finds it under
    // 42 as well.
    EXPECT_EQ(text.get_item(), 42);
    EXPECT_EQ(dialog.get_control(42), &text);
    EXPECT_EQ(dialog.get_control(41), nullptr);

    Archi_static_text other(id, 7);
    const std::size_t mark = DG_call_log().size();
    // With false the control is entered in the dialog's list without a call to the dialog manager.
    dialog.register_control(&other, false);
    EXPECT_EQ(DG_call_log().size(), mark);
    EXPECT_EQ(dialog.get_control(7), &other);
}

} // namespace
