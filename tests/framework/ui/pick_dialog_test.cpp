// The dialog that chooses among a selection's picks, driven by the scripted user: its five
// items, choosing all, cancelling, taking the list box's selected rows, the message line.

#include "framework/ui/pick_dialog.h"
#include "framework/database/plan.h"
#include "framework/database/select.h"

#include "framework/database/plan_fixture.h"
#include "host/dialog_user.h"
#include "platform/dg/dg_lists.h"
#include "platform/dg/dialog_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Action = DG_user_action;
using Archi_frame::Archi_pick_dialog;
using Archi_frame::Archi_plan;
using Archi_frame::Archi_select;

class Pick_dialog : public Plan_fixture
{
  protected:
    // Builds a selection of four picks: three elements of type 2 taken from the plan by
    // select_all, then one of type 26 added by hand. The expected rows and flags in the tests
    // follow that order.
    void SetUp() override
    {
        Plan_fixture::SetUp();
        DG_reset();
        user.install();
        for (int i = 0; i < 3; ++i)
            place(2);
        place(26);
        plan = std::make_unique<Archi_plan>(nullptr, 0, true);
        ASSERT_TRUE(plan->reset(0, 2, nullptr, 0));
        ASSERT_TRUE(plan->select_all(selection));
        // release() gives up the smart pointer's ownership, leaving the selection with the raw
        // pointer. The element is not deleted at the end of this statement.
        selection.add_element(plan->element_at(1, 26).release(), false);
    }
    void TearDown() override
    {
        // The selection is emptied while the plan its elements came from still exists. The base
        // fixture is torn down last, after everything built on top of it.
        selection.clear(false);
        plan.reset();
        user.uninstall();
        DG_reset();
        Archi_frame::Archi_dialog::take_pending_failure();
        Plan_fixture::TearDown();
    }

    // One flag per pick in selection order. The picks count from 0 and the list box rows from 1,
    // so row 2 answers to the second flag.
    std::vector<bool> chosen() const
    {
        std::vector<bool> out;
        for (std::int32_t i = 0; i < selection.size(); ++i)
            out.push_back(selection.at(i)->is_chosen());
        return out;
    }
    // Selects the rows of the list box as the user would.
    static Action select_rows(std::vector<std::int16_t> rows)
    {
        // The rows are captured by value because the action runs later, inside choose(), when this
        // function's parameter is gone. Selecting adds to what is already selected; nothing is
        // deselected first.
        return Action::look(
            [rows](std::int16_t dialog)
            {
                for (std::int16_t row : rows)
                    DGListSelectItem(dialog, Archi_pick_dialog::list_item, row);
            });
    }

    host::Dialog_user user;
    std::unique_ptr<Archi_plan> plan;
    Archi_select selection;
};

TEST_F(Pick_dialog, OpensWithAButtonTripleAListOfThePicksAndTheMessage)
{
    Archi_pick_dialog dialog(selection);
    dialog.set_message("Choose the columns to keep.");
    std::vector<std::string> rows;
    // The script is queued before choose() because that call returns only once the dialog has
    // closed. The captures by reference are valid for the same reason: the locals outlive the run.
    user.expect(0, {Action::look(
                        [&](std::int16_t id)
                        {
                            char text[64] = {};
                            const std::int16_t n = DGListGetItemCount(id, 4);
                            for (std::int16_t row = 1; row <= n; ++row)
                            {
                                DGListGetTabItemText(id, 4, row, 1, text, sizeof text);
                                rows.push_back(text);
                            }
                        }),
                    Action::click_on(1)});
    EXPECT_TRUE(dialog.choose());
    EXPECT_EQ(rows, (std::vector<std::string>{"Column 1", "Column 2", "Column 3", "Camera 1"}));
    // The log's last record describes the dialog just closed, including its items as they stood at
    // the end, so they can be checked after the window is gone.
    const DG_dialog_record& record = DG_dialog_log().back();
    EXPECT_EQ(record.resource_id, 0);
    ASSERT_EQ(record.final_items.size(), 5u);
    const std::int16_t types[] = {DG_item_button, DG_item_button, DG_item_button, DG_item_list_box,
                                  DG_item_static_text};
    // The items must be numbered 1 to 5 in this order, since the scripts of these tests address
    // buttons, list and text by those numbers.
    for (std::size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(record.final_items[i].id, std::int16_t(i + 1));
        EXPECT_EQ(record.final_items[i].type, types[i]);
    }
    EXPECT_EQ(record.final_items[4].text, "Choose the columns to keep.");
    EXPECT_EQ(chosen(), (std::vector<bool>{true, true, true, true})) << "Choose All";
}

TEST_F(Pick_dialog, TheSelectedRowsBecomeTheChoice)
{
    selection.at(0)->set_chosen(true);
    Archi_pick_dialog dialog(selection);
    bool first_row_shown = false;
    // Looks at row 1 before the next action deselects everything with row 0; in the other order
    // the initial selection could not be seen.
    user.expect(0, {Action::look([&](std::int16_t id)
                                 { first_row_shown = DGListGetSelected(id, 4, 1) == 1; }),
                    Action::look([](std::int16_t id) { DGListDeselectItem(id, 4, 0); }),
                    select_rows({2, 4}), Action::click_on(3)});
    EXPECT_TRUE(dialog.choose());
    EXPECT_TRUE(first_row_shown) << "a pick already chosen starts selected";
    // The first pick was chosen beforehand but its row was deselected, so it loses its flag: the
    // selected rows replace the earlier choice rather than add to it.
    EXPECT_EQ(chosen(), (std::vector<bool>{false, true, false, true}));
    selection.keep_chosen();
    EXPECT_EQ(selection.size(), 2);
}

TEST_F(Pick_dialog, CancellingOrClosingTheWindowChoosesNothing)
{
    for (const Action& leave : {Action::click_on(2), Action::click_on(DG_close_box)})
    {
        // Starts each round with every pick chosen and a row selected, so the four false flags
        // expected below show that leaving this way clears the choice instead of keeping it.
        selection.set_all_chosen(true);
        Archi_pick_dialog dialog(selection);
        user.expect(0, {select_rows({1}), leave});
        EXPECT_FALSE(dialog.choose()) << leave.describe();
        EXPECT_TRUE(dialog.is_cancelled());
        EXPECT_EQ(chosen(), (std::vector<bool>(4, false))) << leave.describe();
    }
    Archi_pick_dialog again(selection);
    user.expect(0, {Action::click_on(1)});
    EXPECT_TRUE(again.choose()) << "a later run starts uncancelled";
}

TEST_F(Pick_dialog, OtherItemsLeaveTheDialogOpen)
{
    Archi_pick_dialog dialog(selection);
    // Clicks on the text (5) and the list (4) must not end the run, or the row selection and the
    // closing click on button 3 would have no dialog to act on.
    user.expect(0,
                {Action::click_on(5), Action::click_on(4), select_rows({3}), Action::click_on(3)});
    EXPECT_TRUE(dialog.choose());
    EXPECT_EQ(chosen(), (std::vector<bool>{false, false, true, false}));
}

} // namespace
