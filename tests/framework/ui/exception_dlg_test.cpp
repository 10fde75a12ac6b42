// The internal-error dialog: its items built in code, its texts and the folding details.

#include "framework/ui/exception_dlg.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Action = DG_user_action;
using Archi_frame::Archi_exception_dlg;
using ui_test::UiFixture;

// Item 4 is compared with this text in full, so the two spaces after "current tool." count.
constexpr const char* message_text =
    "An internal error has occurred in the current tool.  Please record this error including "
    "information shown by the details button, and forward this fault to Vellacor Solutions Ltd.";

// A snapshot taken while the dialog is open lets one run be checked in several states, such as
// height 210 after the first click on Details and 70 after the second.
struct Seen
{
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::string button;
};

class ExceptionDlgFixture : public UiFixture
{
  protected:
    // Reads the dialog's size and the Details button's text while it is open.
    Action look(Seen& seen)
    {
        // The lambda keeps a reference to seen and runs later, inside run_modal, so the caller's
        // Seen has to outlive that run.
        return Action::look(
            [&seen](std::int16_t id)
            {
                DGGetDialogSize(id, 1, &seen.width, &seen.height);
                seen.button = text_of(id, 3);
            });
    }
};

TEST_F(ExceptionDlgFixture, OpensFoldedWithItsFiveItems)
{
    Archi_exception_dlg dialog("Bad index in Archi_path");
    EXPECT_EQ(dialog.name(), "Exception Dialog");
    Seen seen;
    // The script is queued under id 0 because a dialog built in code has no resource of its own.
    // It has to be queued before run_modal, which plays it.
    user.expect(0, {look(seen)});
    dialog.run_modal();
    EXPECT_EQ(seen.width, 500);
    EXPECT_EQ(seen.height, 70);
    EXPECT_EQ(seen.button, "Details >>");

    // The log record outlives the dialog, so its items can still be examined after run_modal has
    // returned.
    const DG_dialog_record& record = DG_dialog_log().back();
    EXPECT_EQ(record.resource_id, 0);
    EXPECT_EQ(record.final_title, "Vellacor Landovar - Internal Error");
    struct Expected
    {
        std::int16_t type;
        std::int16_t subtype;
        std::vector<int> rect;
        std::string text;
    };
    // Rectangles are left, top, right, bottom. The details field starts at y 71, just below the
    // folded height of 70, and ends at 210, the unfolded height. Folding therefore needs only a
    // change of dialog height: the field counts as visible even while it lies outside the window.
    const Expected expected[] = {
        {DG_item_icon, 0, {17, 10, 49, 42}, ""},
        {DG_item_button, 1, {420, 10, 490, 30}, "Close"},
        {DG_item_button, 1, {420, 40, 490, 60}, "Details >>"},
        {DG_item_static_text, 0, {64, 10, 406, 60}, message_text},
        {DG_item_text_edit, 10, {0, 71, 500, 210}, "Bad index in Archi_path"},
    };
    // The loop indexes both lists up to 5, so a shorter list has to stop the test here.
    ASSERT_EQ(record.final_items.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const DG_item_snapshot& item = record.final_items[i];
        EXPECT_EQ(item.id, static_cast<std::int16_t>(i + 1));
        EXPECT_EQ(item.type, expected[i].type);
        EXPECT_EQ(item.subtype, expected[i].subtype);
        EXPECT_EQ((std::vector<int>{item.left, item.top, item.right, item.bottom}),
                  expected[i].rect);
        EXPECT_EQ(item.text, expected[i].text);
        EXPECT_TRUE(item.visible);
    }
    EXPECT_EQ(record.final_items[0].image_id, 0);
    // Item numbers count from 1 in the order of the table above. The other tests use 2, 3 and 5 as
    // plain literals, so moving an item breaks them too.
    EXPECT_EQ(dialog.get_close_item(), 2);
    EXPECT_EQ(dialog.get_details_item(), 3);
    EXPECT_EQ(dialog.get_details_field_item(), 5);
}

TEST_F(ExceptionDlgFixture, DetailsUnfoldAndFoldAgain)
{
    Archi_exception_dlg dialog("No internal error information is available.");
    Seen unfolded;
    Seen folded;
    std::string details;
    // The looks sit between the clicks, so each one sees the result of the click before it.
    user.expect(0, {Action::click_on(3), look(unfolded),
                    Action::look([&](std::int16_t id) { details = text_of(id, 5); }),
                    Action::click_on(3), look(folded), Action::click_on(2)});
    EXPECT_EQ(dialog.run_modal(), 2);
    EXPECT_EQ(unfolded.width, 500);
    EXPECT_EQ(unfolded.height, 210);
    EXPECT_EQ(unfolded.button, "Details <<");
    EXPECT_EQ(details, "No internal error information is available.");
    EXPECT_EQ(folded.height, 70);
    EXPECT_EQ(folded.button, "Details >>");
    EXPECT_FALSE(dialog.are_details_shown());
    // Details kept the dialog open: only Close ended it.
    EXPECT_EQ(user.runs().back().actions_played, 6u);
}

TEST_F(ExceptionDlgFixture, CloseEndsItWhateverTheDetailsShow)
{
    Archi_exception_dlg dialog("x");
    user.expect(0, {Action::click_on(3), Action::click_on(2)});
    EXPECT_EQ(dialog.run_modal(), 2);
    // The flag keeps its last state after the dialog has closed, here unfolded because Details was
    // clicked once.
    EXPECT_TRUE(dialog.are_details_shown());
    EXPECT_EQ(DG_dialog_log().back().final_height, 210);
    // Other items keep the dialog open; the close box cancels it with 2.
    Archi_exception_dlg again("y");
    user.expect(0, {Action::click_on(4)});
    EXPECT_EQ(again.run_modal(), 2);
    EXPECT_TRUE(DG_dialog_log().back().cancelled);
}

TEST_F(ExceptionDlgFixture, ADialogThatStartsTallShowsItsDetails)
{
    // A dialog grown before its items are read (here: by its minimum size) starts unfolded.
    struct Tall : Archi_exception_dlg
    {
        using Archi_exception_dlg::Archi_exception_dlg;
        void initialising(std::int64_t data) override
        {
            // The minimum size is raised before the base handler runs, so that handler finds a
            // height of 210 instead of 70.
            DGSetDialogMinSize(get_id(), 1, 500, 210);
            Archi_exception_dlg::initialising(data);
        }
    } dialog("z");
    Seen seen;
    // Details is not clicked in this script, so the unfolded state can come only from the starting
    // height.
    user.expect(0, {look(seen)});
    dialog.run_modal();
    EXPECT_EQ(seen.button, "Details <<");
    EXPECT_TRUE(dialog.are_details_shown());
}

} // namespace
