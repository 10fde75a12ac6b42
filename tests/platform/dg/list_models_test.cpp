// The row models of the stand-in dialog manager: list views, pop-ups, tree views, list boxes
// and picker user items, on an open modeless dialog.

#include "dg_fixture.h"

#include "platform/dg/dg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Items without a subtype behave differently by kind: list view 1 and tree 5 keep one selection,
// list box 8 keeps several. Subtype 1 lets list view 2 and tree 6 hold several, and subtype 2
// limits list box 7 to one.
constexpr const char* list_dialogs = R"(
dialog 400 "Rows" 400 300
item 1 listview "" 10 10 200 100 entries "one" "two"
item 2 listview "" 10 10 200 100 subtype 1
item 3 popup "" 10 120 100 20 entries "a" "b" "c"
item 4 popup "" 10 150 100 20
item 5 treeview "" 220 10 170 150
item 6 treeview "" 220 170 170 120 subtype 1
item 7 listbox "" 10 180 200 100 subtype 2
item 8 listbox "" 10 180 250 100 entries "r1" "r2"
item 9 usercontrol "" 10 290 100 10
item 10 text "Label" 300 290 80 10
end
)";

// Adds a resource module of its own on top of the base fixture's and opens dialog 400 from it. The
// helpers read whole lists back through the public calls, so a test can compare rows at once.
class RowsTest : public dg_test::DgFixture
{
  protected:
    void SetUp() override
    {
        DgFixture::SetUp();
        rows_module = RSAddModule(list_dialogs);
        ASSERT_NE(rows_module, rs_no_module);
        // The new module must be active before the dialog is opened, as dialog 400 is defined only
        // there.
        RSSetActiveModule(rows_module);
        id = DGModelessInit(400, &dg_test::Probe::callback, probe.user_data(), 0);
        ASSERT_NE(id, 0);
    }
    void TearDown() override
    {
        // Undoes SetUp backwards: the dialog closes while its module is still present, the base
        // module becomes active again, and only then is the rows module removed. The base TearDown
        // comes last because it resets the manager.
        DGModelessClose(id);
        RSSetActiveModule(module);
        RSRemoveModule(rows_module);
        DgFixture::TearDown();
    }

    std::string list_view_text(std::int16_t item, std::int16_t row) const
    {
        // Zeroed first, so the result is an empty string even if the call writes nothing. Texts
        // longer than 255 characters would be cut.
        char buffer[256] = {};
        DGListViewGetItemText(id, item, row, buffer, sizeof buffer);
        return buffer;
    }
    std::vector<std::string> list_view_texts(std::int16_t item) const
    {
        std::vector<std::string> texts;
        // Rows count from 1 to the count inclusive; 0 and -1 have special meanings in these calls.
        for (std::int16_t row = 1; row <= DGListViewGetItemCount(id, item); ++row)
            texts.push_back(list_view_text(item, row));
        return texts;
    }
    std::vector<std::string> popup_texts(std::int16_t item) const
    {
        std::vector<std::string> texts;
        for (std::int16_t entry = 1; entry <= DGPopUpGetItemCount(id, item); ++entry)
        {
            char buffer[256] = {};
            DGPopUpGetItemText(id, item, entry, buffer, sizeof buffer);
            texts.push_back(buffer);
        }
        return texts;
    }
    // Goes from the first child to each next sibling until DG_tree_none, so the ids come in
    // display order and grandchildren are left out. Parent 0 lists the top level.
    std::vector<std::int32_t> children(std::int16_t item, std::int32_t parent) const
    {
        std::vector<std::int32_t> ids;
        for (std::int32_t child = DGTreeViewGetItem(id, item, parent, DG_tree_first_child);
             child != DG_tree_none; child = DGTreeViewGetItem(id, item, child, DG_tree_next))
            ids.push_back(child);
        return ids;
    }

    GSResModule rows_module = rs_no_module;
    std::int16_t id = 0;
};

TEST_F(RowsTest, ListViewRowsAreInsertedDeletedAndReadByTheTextConvention)
{
    EXPECT_EQ(list_view_texts(1), (std::vector<std::string>{"one", "two"}));
    // Position 1 puts the new row before "one"; -1 and the too large 99 below both append.
    ASSERT_TRUE(DGListViewInsertItem(id, 1, 1));
    DGListViewSetItemText(id, 1, 1, "zero");
    ASSERT_TRUE(DGListViewInsertItem(id, 1, -1));
    // When a text is set, -1 names the last row, here the one just appended.
    DGListViewSetItemText(id, 1, -1, "three");
    ASSERT_TRUE(DGListViewInsertItem(id, 1, 99));
    DGListViewSetItemText(id, 1, -1, "four");
    EXPECT_EQ(list_view_texts(1),
              (std::vector<std::string>{"zero", "one", "two", "three", "four"}));
    // The length query counts the 0; a fill stops one short of the size.
    EXPECT_EQ(DGListViewGetItemText(id, 1, 1, nullptr, 0), 5);
    char small[3] = {'x', 'x', 'x'};
    // Two letters and the terminator fill the three bytes, so "zero" is cut to "ze".
    EXPECT_EQ(DGListViewGetItemText(id, 1, 1, small, sizeof small), 2);
    EXPECT_EQ(std::string(small), "ze");
    EXPECT_EQ(DGListViewGetItemText(id, 1, 9, nullptr, 0), 0);
    // Removes "four", the last row; row 2 is then "one", and "zero", "two" and "three" remain.
    DGListViewDeleteItem(id, 1, -1);
    DGListViewDeleteItem(id, 1, 2);
    EXPECT_EQ(list_view_texts(1), (std::vector<std::string>{"zero", "two", "three"}));
    // Row 0 stands for the whole list when deleting.
    DGListViewDeleteItem(id, 1, 0);
    EXPECT_EQ(DGListViewGetItemCount(id, 1), 0);
}

TEST_F(RowsTest, ListViewSelectionIsSingleOrMultiple)
{
    DGListViewSelectItem(id, 1, 1);
    // Item 1 holds a single selection, so choosing row 2 lets go of row 1.
    DGListViewSelectItem(id, 1, 2);
    EXPECT_EQ(DGListViewGetSelCount(id, 1), 1);
    EXPECT_EQ(DGListViewGetSelected(id, 1, 1), 2);
    EXPECT_EQ(list_view_text(1, -1), "two");
    DGListViewSelectItem(id, 1, 0); // a single list selects no row for 0
    EXPECT_EQ(DGListViewGetSelCount(id, 1), 1);

    for (int i = 0; i < 4; ++i)
        DGListViewInsertItem(id, 2, -1);
    DGListViewSelectItem(id, 2, 2);
    DGListViewSelectItem(id, 2, -1);
    EXPECT_EQ(DGListViewGetSelCount(id, 2), 2);
    // The last argument is the row to start from. With rows 2 and 4 selected, the search from 3
    // finds 4, and from 5 it finds nothing and answers 0.
    EXPECT_EQ(DGListViewGetSelected(id, 2, 3), 4);
    EXPECT_EQ(DGListViewGetSelected(id, 2, 5), 0);
    // In a list with multiple selection 0 selects all four rows, and deselecting 0 clears them
    // again.
    DGListViewSelectItem(id, 2, 0);
    EXPECT_EQ(DGListViewGetSelCount(id, 2), 4);
    DGListViewDeselectItem(id, 2, 0);
    EXPECT_EQ(DGListViewGetSelCount(id, 2), 0);
}

TEST_F(RowsTest, ARowHasOneImageFormAtATime)
{
    // The test sets an image, an image id, an index and the owner-draw flag in turn; each new form
    // must replace the one before it.
    DGListViewSetItemImage(id, 1, 1, 2, 0x1234);
    EXPECT_EQ(DGListViewGetItemImage(id, 1, 1), 0x1234);
    DGListViewSetItemImageId(id, 1, 1, 3, 77);
    EXPECT_EQ(DGListViewGetItemImage(id, 1, 1), 0);
    EXPECT_EQ(DGListViewGetItemImageId(id, 1, 1), 77);
    DGListViewSetItemImageIndex(id, 1, 1, 4);
    // The index is read back through the same call as an image id, so 77 must have given way to 4.
    EXPECT_EQ(DGListViewGetItemImageId(id, 1, 1), 4);
    DGListViewSetItemOwnerDrawFlag(id, 1, 1);
    DG_row_image image;
    ASSERT_TRUE(DG_list_view_row_image(id, 1, 1, &image));
    EXPECT_EQ(image.form, DG_row_image_form::owner_drawn);
    EXPECT_EQ(DGListViewGetItemImageId(id, 1, 1), 0);
    // The list has two rows, so row 5 has no image to report.
    EXPECT_FALSE(DG_list_view_row_image(id, 1, 5, &image));
}

TEST_F(RowsTest, CallsOnItemsOfAnotherKindChangeNothing)
{
    // Each call is aimed at an item of the wrong kind: item 3 is a pop-up, 1 a list view, 7 a list
    // box, 5 a tree and 10 a plain text.
    EXPECT_FALSE(DGListViewInsertItem(id, 3, -1));
    EXPECT_EQ(DGListViewGetItemCount(id, 3), 0);
    EXPECT_FALSE(DGPopUpInsertItem(id, 1, -1));
    EXPECT_EQ(DGTreeViewInsertItem(id, 7, 0, DG_tree_last), 0);
    EXPECT_FALSE(DGListInsertItem(id, 5, -1));
    EXPECT_FALSE(DG_set_user_control(id, 10, 12));
    EXPECT_EQ(DGPopUpGetItemCount(id, 99), 0);
    EXPECT_EQ(DGPopUpGetItemCount(999, 3), 0);
    // Filled with x, so the terminator written by a refused read can be seen.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(DGPopUpGetItemText(id, 1, 1, buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[0], '\0');
    // The pop-up's own items are as the resource wrote them.
    EXPECT_EQ(popup_texts(3), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RowsTest, APopupsSelectionStaysOnItsEntry)
{
    // A pop-up with entries shows the first one.
    EXPECT_EQ(DGPopUpGetSelected(id, 3), 1);
    EXPECT_EQ(DGGetItemValLong(id, 3), 1);
    // The selection belongs to the entry and not to its number: "b" moves from 2 to 3 when an
    // entry is put before it, and back to 2 when that entry is deleted.
    DGPopUpSelectItem(id, 3, 2);
    DGPopUpInsertItem(id, 3, 1);
    DGPopUpSetItemText(id, 3, 1, "first");
    EXPECT_EQ(DGPopUpGetSelected(id, 3), 3);
    char buffer[16] = {};
    DGPopUpGetItemText(id, 3, DG_selected, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), "b");
    DGPopUpDeleteItem(id, 3, 1);
    EXPECT_EQ(DGPopUpGetSelected(id, 3), 2);
    // Deleting the selected last entry selects the new last one.
    DGPopUpSelectItem(id, 3, 3);
    DGPopUpDeleteItem(id, 3, -1);
    EXPECT_EQ(DGPopUpGetSelected(id, 3), 2);
    // Only "a" and "b" are left, so 7 is out of range and the selection stays at 2.
    DGPopUpSelectItem(id, 3, 7); // refused
    EXPECT_EQ(DGPopUpGetSelected(id, 3), 2);
    // Deleting entry 0 empties the pop-up, and an empty pop-up reports selection 0.
    DGPopUpDeleteItem(id, 3, 0);
    EXPECT_EQ(DGPopUpGetSelected(id, 3), 0);

    // An empty pop-up selects its first entry once it has one; -1 sets the last entry.
    EXPECT_EQ(DGPopUpGetSelected(id, 4), 0);
    DGPopUpInsertItem(id, 4, -1);
    DGPopUpSetItemText(id, 4, -1, "x");
    // The value needs more than 32 bits; cut to 32 it would read back as 0.
    DGPopUpSetItemUserData(id, 4, -1, -0x1'0000'0000ll);
    DGPopUpInsertItem(id, 4, -1);
    DGPopUpSetItemText(id, 4, -1, "y");
    // The second insertion must not move the selection, which the first one put on entry 1.
    EXPECT_EQ(DGPopUpGetSelected(id, 4), 1);
    EXPECT_EQ(popup_texts(4), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(DGPopUpGetItemUserData(id, 4, DG_selected), -0x1'0000'0000ll);
    // The general value call and the pop-up calls share one selection, so setting the value to 2
    // selects "y".
    DGSetItemValLong(id, 4, 2);
    EXPECT_EQ(DGPushMenuGetSelected(id, 4), 2);
}

TEST_F(RowsTest, TreeItemsGoFirstLastOrAfterASibling)
{
    // The last argument is either a place, first or last, or the id of the sibling to follow. Here
    // b goes in first, a before it and c after it, which gives a, b, c.
    const std::int32_t b = DGTreeViewInsertItem(id, 5, 0, DG_tree_last);
    const std::int32_t a = DGTreeViewInsertItem(id, 5, 0, DG_tree_first);
    const std::int32_t c = DGTreeViewInsertItem(id, 5, 0, b);
    const std::int32_t b1 = DGTreeViewInsertItem(id, 5, b, DG_tree_last);
    EXPECT_EQ(children(5, 0), (std::vector<std::int32_t>{a, b, c}));
    EXPECT_EQ(children(5, b), (std::vector<std::int32_t>{b1}));
    EXPECT_EQ(DGTreeViewGetItem(id, 5, b1, DG_tree_parent), b);
    EXPECT_EQ(DGTreeViewGetItem(id, 5, a, DG_tree_parent), DG_tree_root);
    EXPECT_EQ(DGTreeViewGetItem(id, 5, DG_tree_root, DG_tree_parent), DG_tree_none);
    EXPECT_EQ(DGTreeViewGetItem(id, 5, b, DG_tree_previous), a);
    EXPECT_EQ(DGTreeViewGetItem(id, 5, a, DG_tree_previous), DG_tree_none);
    EXPECT_EQ(DGTreeViewGetItem(id, 5, 0, DG_tree_last_child), c);
    // 42 is no known relation, so the answer is the same as for a missing neighbour.
    EXPECT_EQ(DGTreeViewGetItem(id, 5, b, 42), DG_tree_none);
    // Unknown parents and siblings are refused.
    EXPECT_EQ(DGTreeViewInsertItem(id, 5, 4711, DG_tree_last), 0);
    // b1 is a child of b, so it cannot serve as a sibling on the top level.
    EXPECT_EQ(DGTreeViewInsertItem(id, 5, 0, b1), 0);
    EXPECT_EQ(DGTreeViewGetItemCount(id, 5), 4);
    // Deleting b takes its child b1 along, so the count falls from 4 to 2.
    DGTreeViewDeleteItem(id, 5, b);
    EXPECT_EQ(children(5, 0), (std::vector<std::int32_t>{a, c}));
    EXPECT_EQ(DGTreeViewGetItemCount(id, 5), 2);
    EXPECT_EQ(DGTreeViewGetItem(id, 5, b1, DG_tree_parent), DG_tree_none);
    // Ids are not handed out twice.
    EXPECT_GT(DGTreeViewInsertItem(id, 5, 0, DG_tree_last), b1);
    // Item 0 stands for the whole tree, as row 0 does in the lists.
    DGTreeViewDeleteItem(id, 5, 0);
    EXPECT_EQ(DGTreeViewGetItemCount(id, 5), 0);
}

TEST_F(RowsTest, TreeSelectionsAreReadInTreeOrder)
{
    const std::int32_t p = DGTreeViewInsertItem(id, 6, 0, DG_tree_last);
    const std::int32_t q = DGTreeViewInsertItem(id, 6, 0, DG_tree_last);
    const std::int32_t p1 = DGTreeViewInsertItem(id, 6, p, DG_tree_last);
    // Selected in the order q, p1, p, but read back from the top down with children after their
    // parent: p, p1, q.
    DGTreeViewSelectItem(id, 6, q);
    DGTreeViewSelectItem(id, 6, p1);
    DGTreeViewSelectItem(id, 6, p);
    EXPECT_EQ(DGTreeViewGetSelCount(id, 6), 3);
    std::int32_t buffer[3] = {};
    EXPECT_EQ(DGTreeViewGetSelItems(id, 6, buffer, 3), 3);
    EXPECT_EQ((std::vector<std::int32_t>(buffer, buffer + 3)),
              (std::vector<std::int32_t>{p, p1, q}));
    // No more than asked for.
    std::int32_t two[3] = {0, 0, -7};
    // Three items are selected and two asked for; the -7 in the third place would be lost if the
    // call wrote too far.
    EXPECT_EQ(DGTreeViewGetSelItems(id, 6, two, 2), 2);
    EXPECT_EQ(two[2], -7);

    // A single tree keeps one.
    const std::int32_t x = DGTreeViewInsertItem(id, 5, 0, DG_tree_last);
    const std::int32_t y = DGTreeViewInsertItem(id, 5, 0, DG_tree_last);
    DGTreeViewSelectItem(id, 5, x);
    DGTreeViewSelectItem(id, 5, y);
    EXPECT_EQ(DGTreeViewGetSelCount(id, 5), 1);
    // An item keeps two icons, told apart by the last argument; the query with 2 finds none and
    // answers 0.
    DGTreeViewSetItemIconId(id, 5, y, 0, 5);
    DGTreeViewSetItemIconId(id, 5, y, 1, 6);
    EXPECT_EQ(DGTreeViewGetItemIconId(id, 5, y, 0), 5);
    EXPECT_EQ(DGTreeViewGetItemIconId(id, 5, y, 1), 6);
    EXPECT_EQ(DGTreeViewGetItemIconId(id, 5, y, 2), 0);
}

TEST_F(RowsTest, ListBoxTabsAreCopiedAndBoundTheCells)
{
    // The width is the 250 given in the resource, and before tabs are set the list box has one
    // field.
    EXPECT_EQ(DGListGetItemWidth(id, 8), 250);
    EXPECT_EQ(DGListGetTabFieldCount(id, 8), 1);
    std::vector<DG_list_tab_data> tabs(2);
    tabs[0].begin = 0;
    tabs[0].end = 100;
    tabs[1].begin = 100;
    tabs[1].end = 250;
    DGListSetTabData(id, 8, 2, tabs.data());
    tabs[0].end = 1; // the list box keeps its own copy
    DG_list_tab_data read[4];
    // Room for four is offered, but the return value counts the two that exist.
    EXPECT_EQ(DGListGetTabData(id, 8, 4, read), 2);
    EXPECT_EQ(read[0].end, 100);
    EXPECT_EQ(DGListGetTabFieldCount(id, 8), 2);
    DGListSetTabItemText(id, 8, 2, 2, "cell");
    // The list box has two fields, so a text for field 3 is dropped.
    DGListSetTabItemText(id, 8, 2, 3, "beyond");
    char buffer[16] = {};
    EXPECT_EQ(DGListGetTabItemText(id, 8, 2, 2, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer), "cell");
    // A field that does not exist answers 0, while the empty cell in the next line answers 1 for
    // its terminator.
    EXPECT_EQ(DGListGetTabItemText(id, 8, 2, 3, nullptr, 0), 0);
    EXPECT_EQ(DGListGetTabItemText(id, 8, 1, 2, nullptr, 0), 1);
    // Field 1 holds the row's own text from the resource.
    EXPECT_EQ(DGListGetTabItemText(id, 8, 1, 1, buffer, sizeof buffer), 2);
    EXPECT_EQ(std::string(buffer), "r1");
    // Fewer fields drop the cells beyond them.
    DGListSetTabFieldCount(id, 8, 1);
    // Widening again does not bring "cell" back: the length is 1, an empty text.
    DGListSetTabFieldCount(id, 8, 2);
    EXPECT_EQ(DGListGetTabItemText(id, 8, 2, 2, nullptr, 0), 1);
    // A count of 0 and a null array are both ignored, so the two fields stay.
    DGListSetTabData(id, 8, 0, tabs.data());
    DGListSetTabData(id, 8, 2, nullptr);
    EXPECT_EQ(DGListGetTabFieldCount(id, 8), 2);
}

TEST_F(RowsTest, ListBoxRowsAndSelections)
{
    EXPECT_EQ(DGListGetItemCount(id, 8), 2);
    // One row goes before "r1" and one after "r2", which makes four.
    DGListInsertItem(id, 8, 1);
    DGListInsertItem(id, 8, -1);
    EXPECT_EQ(DGListGetItemCount(id, 8), 4);
    DGListSelectItem(id, 8, 2);
    DGListSelectItem(id, 8, 4);
    EXPECT_EQ(DGListGetSelCount(id, 8), 2);
    EXPECT_EQ(DGListGetSelected(id, 8, 3), 4);
    // Deleting row 4 drops its selection with it. Row 2 is still selected, but the search starts
    // at 3 and so answers 0.
    DGListDeleteItem(id, 8, -1);
    EXPECT_EQ(DGListGetSelected(id, 8, 3), 0);
    DGListDeleteItem(id, 8, 0);
    EXPECT_EQ(DGListGetItemCount(id, 8), 0);

    // Subtype 2 keeps one row selected.
    for (int i = 0; i < 3; ++i)
        DGListInsertItem(id, 7, -1);
    // Row 3 replaces row 1, since item 7 keeps a single selection.
    DGListSelectItem(id, 7, 1);
    DGListSelectItem(id, 7, 3);
    EXPECT_EQ(DGListGetSelCount(id, 7), 1);
    EXPECT_EQ(DGListGetSelected(id, 7, 1), 3);
    DGListSetItemUserData(id, 7, 2, 99);
    EXPECT_EQ(DGListGetItemUserData(id, 7, 2), 99);
    // There is no row 9, so its user data reads as 0.
    EXPECT_EQ(DGListGetItemUserData(id, 7, 9), 0);
    DGListSetDialItemOnTabField(id, 7, 1, 10);
    EXPECT_EQ(DGListGetDialItemOnTabField(id, 7, 1), 10);
}

TEST_F(RowsTest, APickerShowsOneOfItsChoices)
{
    // The item reports -1 until a control type has been set.
    EXPECT_EQ(DG_user_control_type(id, 9), -1);
    // 7 is not among the choices 2 and 3, so the picker takes the first of them; 3 is one of them
    // and survives the second call.
    DGSetItemValLong(id, 9, 7);
    ASSERT_TRUE(DG_set_user_control(id, 9, 12, {2, 3}));
    EXPECT_EQ(DG_user_control_type(id, 9), 12);
    EXPECT_EQ(DGGetItemValLong(id, 9), 2);
    DGSetItemValLong(id, 9, 3);
    ASSERT_TRUE(DG_set_user_control(id, 9, 12, {2, 3}));
    EXPECT_EQ(DGGetItemValLong(id, 9), 3);
    // With no choices given the old list is dropped, and the value 3 stays as nothing limits it.
    ASSERT_TRUE(DG_set_user_control(id, 9, 1));
    EXPECT_TRUE(DG_user_control_choices(id, 9).empty());
    EXPECT_EQ(DGGetItemValLong(id, 9), 3);
}

} // namespace
