// Pop-ups and push menus of a dialog, and the pop-up control.

#include "lists_fixture.h"

#include "framework/app/application.h"
#include "framework/ui/popup.h"
#include "host/project_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using lists_test::Lists_fixture;
using lists_test::popup;
using lists_test::seeded_popup;

using PopupTest = Lists_fixture;

// Positions count from 1, and the third argument of add_popup_item picks where an entry goes: -1
// appends, -2 looks for the sorted place, and a positive number is the position itself.
TEST_F(PopupTest, EntriesGoInSortedOrderAndKeepTheirValues)
{
    dialog.add_popup_item(popup, "Roof", -1, 30);
    // With Roof already there, Beam has to go in front of it, Column between the two and wall
    // behind, so appending alone could not give the expected order.
    dialog.add_popup_item(popup, "Beam", -2, 10);
    dialog.add_popup_item(popup, "Column", -2, 20);
    dialog.add_popup_item(popup, "wall", -2, -5);
    EXPECT_EQ(popup_texts(popup), (std::vector<std::string>{"Beam", "Column", "Roof", "wall"}));
    EXPECT_EQ(dialog.get_popup_count(popup), 4);
    // Roof was added first but now stands third; its 30 moved with it.
    EXPECT_EQ(dialog.get_popup_data(popup, 3), 30);
    // The low 32 bits, with their sign.
    EXPECT_EQ(dialog.get_popup_value(popup, 4), -5);
    // This value needs 33 bits: get_popup_data returns all of it, while get_popup_value keeps the
    // low half, 7. Position 1 puts Slab in front and shifts the others down by one.
    dialog.add_popup_item(popup, "Slab", 1, 0x1'0000'0007ll);
    EXPECT_EQ(dialog.get_popup_data(popup, 1), 0x1'0000'0007ll);
    EXPECT_EQ(dialog.get_popup_value(popup, 1), 7);
    // Column was second before Slab went in, so it is found at 3. The search ignores case, and a
    // text that is not there gives -1.
    EXPECT_EQ(dialog.find_popup_text(popup, "COLUMN"), 3);
    EXPECT_EQ(dialog.find_popup_text(popup, "Door"), -1);
}

TEST_F(PopupTest, SelectionByTrimmedTextOrTheFallback)
{
    dialog.add_popup_item(popup, "Floor", -1, 1);
    dialog.add_popup_item(popup, "Roof\t", -1, 2);
    dialog.add_popup_item(popup, "Wall", -1, 3);
    // The leading spaces of the wanted text and the trailing tab of the entry are both left out of
    // the comparison. The fallback is 3, so a selection of 2 can only come from a match.
    dialog.select_popup_text(popup, "  Roof", 3);
    EXPECT_EQ(dialog.get_popup_selected(popup), 2);
    // The selected entry is what -1 reads.
    EXPECT_EQ(dialog.get_popup_text(popup, -1), "Roof\t");
    EXPECT_EQ(dialog.get_popup_value(popup, -1), 2);
    // The item's value agrees with the pop-up's selection.
    EXPECT_EQ(dialog.get_item_long(popup), 2);
    // No entry matches Door, so the fallback position is selected.
    dialog.select_popup_text(popup, "Door", 3);
    EXPECT_EQ(dialog.get_popup_selected(popup), 3);
    // A line feed is not trimmed.
    dialog.select_popup_text(popup, "Floor\n", 2);
    // Had the line feed been trimmed, Floor would have matched at position 1; the 2 is the
    // fallback.
    EXPECT_EQ(dialog.get_popup_selected(popup), 2);
}

TEST_F(PopupTest, DeletingEveryEntryEmptiesThePopup)
{
    EXPECT_EQ(popup_texts(seeded_popup), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(dialog.get_popup_selected(seeded_popup), 1);
    // A positive position deletes that one entry, here Beta; position 0 below deletes all that are
    // left.
    dialog.delete_popup_items(seeded_popup, 2);
    EXPECT_EQ(popup_texts(seeded_popup), (std::vector<std::string>{"Alpha", "Gamma"}));
    // Clears the earlier delete from the log, so that the calls compared below are those of the
    // emptying alone.
    DG_clear_logs();
    dialog.delete_popup_items(seeded_popup, 0);
    EXPECT_EQ(dialog.get_popup_count(seeded_popup), 0);
    // Two entries were left, and each is deleted by a call of its own with position -1.
    EXPECT_EQ(calls_of("DGPopUpDeleteItem"),
              (std::vector<std::vector<std::int64_t>>{{seeded_popup, -1}, {seeded_popup, -1}}));
    // With no entries the selection is 0, and reading the selected entry gives an empty text.
    EXPECT_EQ(dialog.get_popup_selected(seeded_popup), 0);
    EXPECT_EQ(dialog.get_popup_text(seeded_popup, -1), "");
}

TEST_F(PopupTest, LongEntriesReadWhole)
{
    // Longer than a 256-byte buffer, so a reader with a short fixed buffer would cut it.
    const std::string long_text(400, 'p');
    dialog.add_popup_item(popup, long_text, -1, 0);
    EXPECT_EQ(dialog.get_popup_text(popup, 1), long_text);
    Archi_frame::Archi_popup control(id, popup);
    // The old content shows that get_text replaces the string and does not append to it.
    std::string text = "stale";
    control.get_text(text, 1, 1);
    EXPECT_EQ(text, long_text);
}

TEST_F(PopupTest, PushMenusSelectOnlyEntriesTheyHave)
{
    dialog.select_push_menu(seeded_popup, 3);
    EXPECT_EQ(dialog.get_push_menu_selected(seeded_popup), 3);
    DG_clear_logs();
    // The pop-up has three entries, so 4 is just past the end and 0 just before the start. Neither
    // reaches the dialog manager, and the selection stays at 3.
    dialog.select_push_menu(seeded_popup, 4);
    dialog.select_push_menu(seeded_popup, 0);
    EXPECT_TRUE(calls_of("DGPushMenuSelectItem").empty());
    EXPECT_EQ(dialog.get_push_menu_selected(seeded_popup), 3);
    dialog.set_popup_icon(seeded_popup, 2, 32550);
    EXPECT_EQ(DGPopUpGetItemIconId(id, seeded_popup, 2), 32550);
}

TEST_F(PopupTest, TheControlsCellsAreTheEntries)
{
    Archi_frame::Archi_popup control(id, seeded_popup);
    // A cell is a row and a column: rows run from 1 to the number of entries, and the only column
    // is 1.
    EXPECT_TRUE(control.is_valid_cell(3, 1));
    EXPECT_FALSE(control.is_valid_cell(4, 1));
    EXPECT_FALSE(control.is_valid_cell(1, 2));
    EXPECT_FALSE(control.is_valid_cell(0, 1));
    control.set_text("Delta", 2, 1);
    // Row 5 does not exist, so the text is dropped; no entry is added for it.
    control.set_text("Nowhere", 5, 1);
    EXPECT_EQ(popup_texts(seeded_popup), (std::vector<std::string>{"Alpha", "Delta", "Gamma"}));
    std::string text = "stale";
    // Reading a cell that does not exist clears the string, so the caller does not keep the old
    // text.
    control.get_text(text, 5, 1);
    EXPECT_EQ(text, "");
    control.select(3);
    EXPECT_EQ(control.get_selected(1), 3);
    EXPECT_TRUE(control.is_selected(3));
    EXPECT_FALSE(control.is_selected(2));
    // An entry that does not exist leaves the selection where it was.
    control.select(9);
    EXPECT_EQ(control.get_selected(1), 3);
    control.set_image(77, 1, 1);
    std::int32_t icon = 0;
    control.get_image(icon, 1, 1);
    EXPECT_EQ(icon, 77);
}

// The project's fonts, read afresh from this test's host.
class FontPopupTest : public Lists_fixture
{
  protected:
    void SetUp() override
    {
        Lists_fixture::SetUp();
        // Must follow the base SetUp, which provides the host; without the drop, fonts read
        // earlier from another host could still be in use.
        Archi_frame::Archi_application::instance().drop_context();
        for (const char* font : {"Times", "Arial Bold", "@Arial", "Arial", "Arial Narrow"})
            host::project_store(host()).add_attribute(10, font);
    }
    void TearDown() override
    {
        // Dropped while this test's host is still up, so that its fonts do not carry over into the
        // next test.
        Archi_frame::Archi_application::instance().drop_context();
        Lists_fixture::TearDown();
    }
};

TEST_F(FontPopupTest, FontsAreAppendedAndTheNamedOneSelected)
{
    dialog.add_popup_item(popup, "kept", -1, 0);
    // With false, the names with a script, such as Arial Bold, are left out, and so is @Arial. The
    // entry already there stays in front, and the spaces around Times do not prevent the match at
    // position 3.
    dialog.fill_font_popup(popup, " Times ", false);
    EXPECT_EQ(popup_texts(popup), (std::vector<std::string>{"kept", "Arial", "Times"}));
    EXPECT_EQ(dialog.get_popup_selected(popup), 3);
    dialog.delete_popup_items(popup, 0);
    // With true, names with a script get entries of their own, in sorted order although Times was
    // stored first. Courier is not among them, so the first entry is selected.
    dialog.fill_font_popup(popup, "Courier", true);
    EXPECT_EQ(popup_texts(popup),
              (std::vector<std::string>{"Arial", "Arial Bold", "Arial Narrow", "Times"}));
    EXPECT_EQ(dialog.get_popup_selected(popup), 1);
}

TEST_F(FontPopupTest, ScriptsReplaceTheEntriesKeepingTheSelectedOne)
{
    dialog.add_popup_item(popup, "Narrow", -1, 0);
    dialog.add_popup_item(popup, "Cyrillic", -1, 0);
    dialog.select_popup_item(popup, 1);
    // The entries become what follows the font name: nothing for Arial itself, then Bold and
    // Narrow. The selection is kept by text, so Narrow stays selected though it moves from
    // position 1 to 3.
    dialog.fill_script_popup(popup, "Arial");
    EXPECT_EQ(popup_texts(popup), (std::vector<std::string>{"", "Bold", "Narrow"}));
    EXPECT_EQ(dialog.get_popup_text(popup, -1), "Narrow");
    // A font without the script selects the first entry.
    dialog.fill_script_popup(popup, "Times");
    EXPECT_EQ(popup_texts(popup), (std::vector<std::string>{""}));
    EXPECT_EQ(dialog.get_popup_selected(popup), 1);
    // A font the project does not have leaves the pop-up empty.
    dialog.fill_script_popup(popup, "Unknown");
    EXPECT_EQ(dialog.get_popup_count(popup), 0);
}

} // namespace
