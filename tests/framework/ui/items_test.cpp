// The per-item operations of a dialog and its dialog-level operations, on open dialogs of the
// stand-in dialog manager.

#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using Action = DG_user_action;
using Archi_frame::Archi_point;
using ui_test::Probe_dialog;
using ui_test::UiFixture;

// Keeps one modeless dialog open for the whole test. The dialog is built with the log inherited
// from the base, so the base has to come first, and `id` stays 0 until the open has succeeded.
class ItemFixture : public UiFixture
{
  protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // A fatal assertion in SetUp makes googletest skip the test body, so the tests may take an
        // open dialog for granted.
        ASSERT_TRUE(dialog.open_modeless(true));
        id = dialog.get_id();
    }

    Probe_dialog dialog{100, log};
    std::int16_t id = 0;
};

// Limits bind both ways in: what the user enters and what the dialog sets itself. A value outside
// the range goes to the nearest limit, so 400 becomes 250 and -3 becomes 1 in the range 1 to 250.
TEST_F(ItemFixture, LimitsSetByTheDialogBindWhatTheUserEnters)
{
    dialog.set_item_long_limits(4, 1, 250);
    dialog.set_item_min_real(2, 0.01);
    dialog.set_item_max_real(2, 250.0);
    user.act(id, Action::set_value_of(4, 400));
    EXPECT_EQ(dialog.get_item_long(4), 250);
    user.act(id, Action::set_text_of(4, "-3"));
    EXPECT_EQ(dialog.get_item_long(4), 1);
    user.act(id, Action::set_value_of(2, 0.0));
    EXPECT_DOUBLE_EQ(dialog.get_item_real(2), 0.01);
    dialog.set_item_real(2, 12.5);
    EXPECT_DOUBLE_EQ(dialog.get_item_real(2), 12.5);
    // The value is 1 here, already below the new maximum, so lowering the limit changes nothing
    // until 11 is set and cut to 10.
    dialog.set_item_max_long(4, 10);
    EXPECT_EQ(dialog.get_item_long(4), 1);
    dialog.set_item_long(4, 11);
    EXPECT_EQ(dialog.get_item_long(4), 10);
    // Raising the minimum to 5 leaves the 10 alone, as it lies inside the new range 5 to 10.
    dialog.set_item_min_long(4, 5);
    EXPECT_EQ(dialog.get_item_long(4), 10);
    // The change messages reached the dialog.
    EXPECT_EQ(std::count(log.begin(), log.end(), "d:item_changed(4,0)"), 2);
}

TEST_F(ItemFixture, RadioGroupsAndTheirSign)
{
    // The argument is the group and the answer is the checked item; select_radio below takes the
    // item itself.
    EXPECT_EQ(dialog.get_checked_radio(1), 5);
    dialog.select_radio(6);
    EXPECT_EQ(dialog.get_checked_radio(1), 6);
    user.act(id, Action::click_on(5));
    EXPECT_EQ(dialog.get_checked_radio(1), 5);
    // The dialog manager's -1 for a group that does not exist stays negative.
    EXPECT_EQ(dialog.get_checked_radio(9), -1);
}

TEST_F(ItemFixture, TextsOfAnyLengthReadWhole)
{
    // 300 characters do not fit a 256-byte buffer, so a read through one buffer of that size would
    // come back cut.
    const std::string long_text(300, 'x');
    dialog.set_item_text(7, long_text);
    EXPECT_EQ(dialog.get_item_text(7), long_text);
    dialog.set_item_text(7, "");
    EXPECT_EQ(dialog.get_item_text(7), "");
    // The escape ends at the t, which is no hex digit, so the string is the three bytes E9 74 E9.
    dialog.set_item_text(7, "\xE9t\xE9"); // code-page bytes pass unchanged
    EXPECT_EQ(dialog.get_item_text(7), "\xE9t\xE9");
    // The dialog has seven items, so 99 does not exist and its text reads as empty.
    EXPECT_EQ(dialog.get_item_text(99), "");
    dialog.set_item_font(7, 8);
    EXPECT_EQ(DGGetItemFont(id, 7), 8);
}

TEST_F(ItemFixture, EnableShowAndFocus)
{
    dialog.disable_item(1);
    EXPECT_FALSE(dialog.is_item_enabled(1));
    dialog.enable_item(1);
    EXPECT_TRUE(dialog.is_item_enabled(1));
    dialog.hide_item(1);
    EXPECT_FALSE(dialog.is_item_visible(1));
    dialog.show_item(1);
    EXPECT_TRUE(dialog.is_item_visible(1));
    dialog.set_focus(2);
    EXPECT_EQ(DGGetFocus(id), 2);
    dialog.enable_message(2, 27);
    // The record's arguments start at the item, without the dialog id. The check must directly
    // follow the call, because back() is whatever was logged last.
    EXPECT_EQ(DG_call_log().back().arguments, (std::vector<std::int64_t>{2, 27, 0}));
    dialog.redraw_item(2);
    EXPECT_EQ(DG_call_log().back().function, "DGRedrawItem");
    // The point lies inside item 1, which the mouse query has to report along with the position.
    DG_set_mouse_position(15, 75);
    DG_mouse_position where;
    dialog.get_mouse_position(where);
    EXPECT_EQ(where.item, 1);
}

TEST_F(ItemFixture, GeometryOfItems)
{
    std::int16_t width = 0;
    std::int16_t height = 0;
    dialog.get_item_size(1, width, height);
    EXPECT_EQ(width, 60);
    EXPECT_EQ(height, 20);

    // The size of the log before the call proves below that a new record was added and that back()
    // is not an older one.
    const std::size_t mark = DG_call_log().size();
    dialog.set_item_size(1, 60, 20);
    // This refers into the log itself, so it is read before the next dialog call can append to it.
    const DG_call_record& grow = DG_call_log().back();
    EXPECT_EQ(grow.function, "DGGrowItem");
    // The new size is passed on as a difference from the present one: 60 - 60 and 20 - 20 give 0
    // and 0, and the call is still made.
    EXPECT_EQ(grow.arguments, (std::vector<std::int64_t>{1, 0, 0}));
    EXPECT_GT(DG_call_log().size(), mark);

    dialog.set_item_size(1, 70, 24);
    dialog.move_item_to(1, 0, 5);
    std::int16_t l = 0, t = 0, r = 0, b = 0;
    EXPECT_TRUE(dialog.get_item_rect(1, l, t, r, b));
    // Right and bottom are position plus size: 0 + 70 and 5 + 24. The move kept the size set just
    // before.
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{0, 5, 70, 29}));
    // Takes left, top, width and height, unlike get_item_rect, which answers right and bottom. The
    // far corner is therefore (20 + 40, 30 + 10) = (60, 40).
    dialog.set_item_rect(1, 20, 30, 40, 10);
    const Archi_frame::Archi_box box = dialog.get_item_box(1);
    EXPECT_EQ(box.get_first(), Archi_point(20, 30, 0));
    EXPECT_EQ(box.get_second(), Archi_point(60, 40, 0));
    // The steps cancel out: the move and the grow add 1 to position and size, and move_grow_item
    // takes 1 off all four. The far corner ends at (60, 40) again, and the bracket calls must not
    // disturb it.
    dialog.begin_move_grow();
    dialog.move_item(1, 1, 1);
    dialog.grow_item(1, 1, 1);
    dialog.move_grow_item(1, -1, -1, -1, -1);
    dialog.move_grow_bracket(true);
    dialog.move_grow_bracket(false);
    dialog.end_move_grow();
    EXPECT_EQ(dialog.get_item_box(1).get_second(), Archi_point(60, 40, 0));
}

TEST_F(ItemFixture, ImagesAndAppendedItems)
{
    dialog.set_item_image_id(7, 32565);
    EXPECT_EQ(DGGetItemImageId(id, 7), 32565);
    // Just an address to hand over and compare; the value behind it plays no part.
    int picture = 0;
    dialog.set_item_picture(7, &picture);
    EXPECT_EQ(dialog.get_item_image(7), &picture);
    // The answer is the new item's number, which follows the seven items the dialog opened with.
    EXPECT_EQ(dialog.append_item(DG_item_button, 1, 0, 420, 10, 70, 20), 8);
    EXPECT_EQ(dialog.append_item(DG_item_button, 1, 0, 420, 40, 70, 20), 9);
}

// Five stacked items and a toggle (item 6) below them, in an empty dialog 200 x 300.
class ToggleFixture : public UiFixture
{
  protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        ASSERT_TRUE(dialog.open_modeless(true));
        dialog.set_size(200, 300, 1);
        // The tops are 10, 30, 50, 70 and 90. The toggle appended afterwards becomes item 6, and
        // the tests rely on that number.
        for (std::int16_t i = 0; i < 5; ++i)
            dialog.append_item(DG_item_static_text, 0, 0, 10,
                               static_cast<std::int16_t>(10 + 20 * i), 100, 14);
        dialog.append_item(DG_item_button, 1, 0, 10, 120, 80, 28);
    }
    int top(std::int16_t item) const
    {
        return static_cast<int>(dialog.get_item_box(item).get_first().get_y());
    }
    // Item numbers start at 1; the answer lists the visible ones in ascending order, ready to
    // compare with a literal.
    std::vector<int> visible() const
    {
        std::vector<int> items;
        for (std::int16_t i = 1; i <= 6; ++i)
        {
            if (dialog.is_item_visible(i))
                items.push_back(i);
        }
        return items;
    }
    std::vector<int> size() const
    {
        std::int16_t w = 0, h = 0;
        dialog.get_size(w, h, 1);
        return {w, h};
    }
    int toggle_height() const
    {
        std::int16_t w = 0, h = 0;
        dialog.get_item_size(6, w, h);
        return h;
    }

    Probe_dialog dialog{0, log};
};

// A collapse answers the negative shift and an expansion the positive one. The second call, with
// the same arguments, must undo everything the first did.
TEST_F(ToggleFixture, CollapsesAndExpandsTheGroupAboveTheToggle)
{
    EXPECT_EQ(dialog.toggle_group(6, 30, 3, false), -30);
    // The group size counts the toggle too: 3 hides the two items directly above it, 4 and 5.
    EXPECT_EQ(visible(), (std::vector<int>{1, 2, 3, 6}));
    EXPECT_EQ(top(1), 10 - 30);
    // Hidden items shift with the visible ones, so that expanding can bring them all back by the
    // same 30.
    EXPECT_EQ(top(5), 90 - 30);
    EXPECT_EQ(top(6), 120); // the toggle itself stays
    EXPECT_EQ(toggle_height(), 16);
    EXPECT_EQ(size(), (std::vector<int>{200, 270}));

    EXPECT_EQ(dialog.toggle_group(6, 30, 3, false), 30);
    EXPECT_EQ(visible(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(top(1), 10);
    EXPECT_EQ(toggle_height(), 28);
    EXPECT_EQ(size(), (std::vector<int>{200, 300}));
}

// The direction depends on whether the item just above the toggle is visible. With a group size of
// 1 nothing gets hidden, so that item never records a collapse.
TEST_F(ToggleFixture, GroupSizeOneHidesNothingAndKeepSizeLeavesTheSizes)
{
    EXPECT_EQ(dialog.toggle_group(6, 20, 1, false), -20);
    EXPECT_EQ(visible(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(top(1), -10);
    EXPECT_EQ(size(), (std::vector<int>{200, 280}));
    // Item 5 is still visible: the next toggle collapses again.
    EXPECT_EQ(dialog.toggle_group(6, 20, 1, true), -20);
    // The items shift a second time, from -10 to -30, while the last argument, now true, holds the
    // toggle's height and the dialog's size.
    EXPECT_EQ(top(1), -30);
    EXPECT_EQ(toggle_height(), 16);
    EXPECT_EQ(size(), (std::vector<int>{200, 280}));

    // Hiding item 5 by hand makes the next call expand: it answers 20 and shows the item again,
    // still without resizing.
    dialog.hide_item(5);
    EXPECT_EQ(dialog.toggle_group(6, 20, 2, true), 20);
    EXPECT_EQ(visible(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(toggle_height(), 16);
    EXPECT_EQ(size(), (std::vector<int>{200, 280}));
}

TEST_F(ItemFixture, TitleSizePositionAndRectangles)
{
    dialog.set_title("Renamed");
    EXPECT_EQ(dialog.get_title(), "Renamed");
    dialog.set_title("");
    EXPECT_EQ(dialog.get_title(), "");
    dialog.set_size(220, 120, 1);
    std::int16_t w = 0, h = 0;
    dialog.get_size(w, h, 1);
    EXPECT_EQ((std::vector<int>{w, h}), (std::vector<int>{220, 120}));
    // The new minimum takes effect at once: the width grows from 220 to 300, while the height
    // minimum of 0 leaves 120 as it is.
    dialog.set_min_size(300, 0, 1);
    dialog.get_size(w, h, 1);
    EXPECT_EQ(w, 300);
    dialog.set_position(50, 60, 1, 0);
    dialog.move_dialog(5, 5);
    std::int16_t x = 0, y = 0;
    dialog.get_position(x, y, 1, 0);
    EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{55, 65}));

    const auto client = dialog.get_rect_1(false, false);
    EXPECT_EQ(client.get_first(), Archi_point(55, 65, 0));
    // Corners are inclusive, hence the - 1: the client area ends at (354, 184).
    EXPECT_EQ(client.get_second(), Archi_point(55 + 300 - 1, 65 + 120 - 1, 0));
    // The frame reaches half the frame width out to the left; above the client area it takes the
    // frame height less that same half.
    const auto frame = dialog.get_rect_0(false, false);
    EXPECT_EQ(frame.get_first(),
              Archi_point(55 - DG_frame_width / 2, 65 - (DG_frame_height - DG_frame_width / 2), 0));
    // The size is the distance between inclusive corners, one less than the number of pixels
    // across.
    EXPECT_EQ(frame.get_size(0), 300 + DG_frame_width - 1);
    EXPECT_EQ(Archi_frame::Archi_dialog::get_unit().fields[2], 1u);
    std::int16_t mw = 0, mh = 0;
    dialog.get_monitor_size(mw, mh);
    EXPECT_EQ((std::vector<int>{mw, mh}), (std::vector<int>{1920, 1080}));
}

// One table row: the starting top, the height and whether the dialog may move, then the expected
// answer and top. The rows are brace-initialised, so the field order matters.
struct Fit_case
{
    std::int16_t top;
    std::int16_t height;
    bool move;
    bool fits;
    std::int16_t top_after;
};

TEST_F(ItemFixture, FitToMonitorKeepsSeventyBelowTheDialog)
{
    const Fit_case cases[] = {
        {40, 100, true, true, 40},       // fits where it is
        {1000, 100, false, false, 1000}, // would fit higher up, but may not move
        {1000, 100, true, true, 910},    // moved up: 1080 - (100 + 70)
        {0, 1050, true, false, 0},       // taller than the monitor with the margin
    };
    for (const Fit_case& c : cases)
    {
        SCOPED_TRACE(c.top);
        // All rows share one dialog, so size and position are set anew; otherwise the move in the
        // third row would carry over into the fourth.
        dialog.set_size(200, c.height, 1);
        dialog.set_position(30, c.top, 1, 0);
        EXPECT_EQ(dialog.fit_to_monitor(c.move), c.fits);
        std::int16_t h = 0, v = 0;
        dialog.get_position(h, v, 1, 0);
        EXPECT_EQ(v, c.top_after);
        // Fitting works on the vertical position alone.
        EXPECT_EQ(h, 30);
    }
}

} // namespace
