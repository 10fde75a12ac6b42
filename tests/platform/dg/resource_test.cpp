// Dialog resources: the add-on's own dialogs as the dialog manager reads them, and the
// refusal of malformed blocks.

#include "dg_fixture.h"

#include "platform/dg/dialog_resource.h"
#include "resources/embedded.h"

#include <gtest/gtest.h>

namespace
{

using dg_test::DgFixture;

// Searches by id, not by position, and gives nullptr if the id is missing. The pointer leads into
// the template's own items, so the template must outlive it; the tests keep theirs in named
// variables.
const DG_item_template* item_of(const DG_dialog_template& dialog, std::int16_t id)
{
    for (const DG_item_template& item : dialog.items)
    {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

// Registers the add-on's embedded resources as a module for each test and removes it afterwards.
// Dialogs are loaded by that module's handle, so the active module plays no part.
class AddonDialogs : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        module = RSAddModule(landovar_embedded_resources());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test loads from a
        // module that was not added.
        ASSERT_NE(module, rs_no_module);
    }
    void TearDown() override { RSRemoveModule(module); }

    DG_dialog_template load(std::int16_t id)
    {
        DG_dialog_template dialog;
        std::string error;
        // An ASSERT can't be used in a function that returns a value. A failed load is therefore
        // reported with the loader's error, and the test goes on with the template as it stands.
        EXPECT_TRUE(DG_load_dialog(module, id, dialog, error)) << error;
        return dialog;
    }

    GSResModule module = rs_no_module;
};

struct Dialog_case
{
    std::int16_t id;
    const char* title;
    std::int16_t width;
    std::int16_t height;
    std::size_t items;
    // Item ids start at 1, so 0 stands for a dialog without a cancel item.
    std::int16_t cancel_item;
    bool has_position;
};

// The table has to be changed together with the resources. Ids must run from 1 without gaps and in
// order, so an item inserted in the middle renumbers those after it.
TEST_F(AddonDialogs, EveryDialogReadsWithItsTitleSizeAndItems)
{
    const Dialog_case cases[] = {
        {32500, "XYZ File Import Wizard", 565, 548, 51, 51, false},
        {32503, "", 350, 28, 7, 0, false},
        {32505, "Place Building Envelope", 230, 115, 4, 4, false},
        {32510, "Zuzi Vo Vedev", 174, 143, 8, 2, true},
        {32511, "Floor Space Ratio", 254, 368, 27, 2, true},
        {32514, "Tool Preferences", 315, 158, 10, 2, true},
        {32517, "", 220, 36, 1, 0, false},
    };
    for (const Dialog_case& c : cases)
    {
        SCOPED_TRACE(c.id);
        const DG_dialog_template dialog = load(c.id);
        EXPECT_EQ(dialog.title, c.title);
        EXPECT_EQ(dialog.width, c.width);
        EXPECT_EQ(dialog.height, c.height);
        EXPECT_EQ(dialog.items.size(), c.items);
        EXPECT_EQ(dialog.cancel_item, c.cancel_item);
        EXPECT_EQ(dialog.has_position, c.has_position);
        // Items are numbered 1 to n, as the tools address them.
        for (std::size_t i = 0; i < dialog.items.size(); ++i)
            EXPECT_EQ(dialog.items[i].id, static_cast<std::int16_t>(i + 1));
    }
}

TEST_F(AddonDialogs, ItemsCarryTypesTextsLimitsAndRectangles)
{
    const DG_dialog_template envelope = load(32505);
    const DG_item_template* height = item_of(envelope, 2);
    // Stops the test here if the item is missing, because the pointer is used in the checks that
    // follow.
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->type, DG_item_real_edit);
    EXPECT_TRUE(height->has_min && height->has_max);
    EXPECT_DOUBLE_EQ(height->min, 0.0);
    EXPECT_DOUBLE_EQ(height->max, 9999.999);
    EXPECT_EQ(height->x, 135);
    EXPECT_EQ(height->y, 20);
    EXPECT_EQ(height->width, 62);
    EXPECT_EQ(height->height, 17);
    EXPECT_EQ(item_of(envelope, 3)->text, "OK");
    EXPECT_EQ(item_of(envelope, 1)->type, DG_item_static_text);

    const DG_dialog_template wizard = load(32500);
    // The four radio buttons must share one group, since choosing one clears the others only
    // within its group.
    for (std::int16_t id = 3; id <= 6; ++id)
    {
        EXPECT_EQ(item_of(wizard, id)->type, DG_item_radio);
        EXPECT_EQ(item_of(wizard, id)->radio_group, 1);
    }
    for (std::int16_t id = 46; id <= 49; ++id)
        EXPECT_TRUE(item_of(wizard, id)->hidden) << id;
    EXPECT_EQ(item_of(wizard, 43)->entries,
              (std::vector<std::string>{"Bounding Box", "Convex Hull"}));
    EXPECT_EQ(item_of(wizard, 1)->image_id, 32560);
    // A minimum just above zero keeps zero itself out of the range.
    EXPECT_DOUBLE_EQ(item_of(wizard, 34)->min, 0.000001);
    EXPECT_EQ(item_of(wizard, 45)->type, DG_item_user_control);

    const DG_dialog_template ratio = load(32511);
    const DG_item_template* stories = item_of(ratio, 8);
    EXPECT_EQ(stories->type, DG_item_integer_edit);
    EXPECT_DOUBLE_EQ(stories->min, 1.0);
    EXPECT_DOUBLE_EQ(stories->max, 250.0);
    EXPECT_EQ(item_of(ratio, 12)->type, DG_item_length_edit);
    // The template is a temporary that lives to the end of the statement, which is enough to read
    // one field of it.
    EXPECT_EQ(load(32510).x, 40);
    EXPECT_EQ(load(32517).items[0].text, "Calculating envelope, please wait...");
}

TEST_F(DgFixture, LiteralCharactersAndEscapesBecomeCodePageBytes)
{
    DG_dialog_template dialog;
    std::string error;
    // The literal is split after \x9F because the e that follows is a hex digit and would be taken
    // into the escape. The UTF-8 pairs C3 B6 and C3 9F become the single bytes F6 and DF, while
    // the doubled backslash leaves \x80 for the parser to turn into a byte.
    ASSERT_TRUE(DG_parse_dialog(1,
                                "\"Gr\xC3\xB6\xC3\x9F"
                                "e \\x80\" 10 10",
                                {"item 1 text \"a\\\"b\\\\c\" 0 0 1 1"}, dialog, error))
        << error;
    EXPECT_EQ(dialog.title, "Gr\xF6\xDF"
                            "e \x80");
    // Inside quoted text, an escaped quote does not end the text and an escaped backslash yields
    // one, leaving five characters.
    EXPECT_EQ(dialog.items[0].text, "a\"b\\c");
}

// A block with one mistake, and a part of the error message that must name it.
struct Bad_block
{
    const char* header;
    std::vector<std::string> lines;
    const char* says;
};

// Lines are counted from 1 below the header, so a repeated item is reported at its second
// appearance. The cancel line may come before the items; it fails here because no item 2 follows.
TEST_F(DgFixture, MalformedBlocksAreRefusedWithTheLineNamed)
{
    const Bad_block cases[] = {
        {"Untitled 10 10", {}, "header"},
        {"\"T\" 10", {}, "header"},
        {"\"T\" 10 10 at 1", {}, "header"},
        {"\"T\" 10 10", {"item 1 wheel \"\" 0 0 1 1"}, "line 1: unknown item type \"wheel\""},
        {"\"T\" 10 10", {"item 0 text \"\" 0 0 1 1"}, "bad item id"},
        {"\"T\" 10 10", {"item 1 text \"\" 0 0 1"}, "needs an id"},
        {"\"T\" 10 10", {"item 1 text \"\" 0 0 -5 1"}, "bad rectangle"},
        {"\"T\" 10 10",
         {"item 1 text \"\" 0 0 1 1", "item 1 text \"\" 0 0 1 1"},
         "line 2: item 1 appears twice"},
        {"\"T\" 10 10", {"item 1 realedit \"\" 0 0 1 1 min 5 max 1"}, "min above max"},
        {"\"T\" 10 10", {"item 1 text \"\" 0 0 1 1 group 1"}, "only a radio"},
        {"\"T\" 10 10", {"item 1 text \"\" 0 0 1 1 pages 5"}, "only a tab control"},
        {"\"T\" 10 10", {"item 1 text \"\" 0 0 1 1 colour red"}, "unknown attribute"},
        {"\"T\" 10 10", {"item 1 text \"open 0 0 1 1"}, "malformed text"},
        {"\"T\" 10 10", {"cancel 2", "item 1 text \"\" 0 0 1 1"}, "cancel item 2"},
        {"\"T\" 10 10", {"button 1"}, "unknown line"},
    };
    for (const Bad_block& c : cases)
    {
        SCOPED_TRACE(c.says);
        DG_dialog_template dialog;
        // A marker for the check at the end: a refused block must leave the caller's template as
        // it was.
        dialog.title = "kept";
        std::string error;
        EXPECT_FALSE(DG_parse_dialog(7, c.header, c.lines, dialog, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the dialog's number.
        EXPECT_EQ(error.rfind("dialog 7: ", 0), 0u) << error;
        EXPECT_EQ(dialog.title, "kept");
    }
}

TEST_F(DgFixture, CommentsAndEmptyLinesInsideABlockAreSkipped)
{
    DG_dialog_template dialog;
    std::string error;
    ASSERT_TRUE(DG_parse_dialog(7, "\"T\" 10 10", {"", "# a note", "item 1 text \"x\" 0 0 1 1"},
                                dialog, error))
        << error;
    // Of the three lines only the last makes an item; the empty one and the note are not counted
    // or refused.
    EXPECT_EQ(dialog.items.size(), 1u);
}

TEST_F(DgFixture, AMissingResourceOpensNothing)
{
    EXPECT_EQ(run(999, {}), 0);
    // The result 0 alone could also come from an aborted run. That no message arrived shows that
    // the dialog was never opened.
    EXPECT_TRUE(probe.received.empty());
    EXPECT_NE(DG_resource_error().find("dialog 999"), std::string::npos);
    EXPECT_EQ(DGModelessInit(999, &dg_test::Probe::callback, probe.user_data(), 1), 0);
    // A dialog whose tab page is missing is not made at all.
    EXPECT_EQ(DGModelessInit(103, &dg_test::Probe::callback, probe.user_data(), 1), 0);
    // The error names the page that could not be found, 999, and not dialog 103 that was asked
    // for.
    EXPECT_NE(DG_resource_error().find("dialog 999"), std::string::npos);
    EXPECT_EQ(DG_open_dialog_count(), 0);
    EXPECT_TRUE(probe.received.empty());
}

TEST_F(DgFixture, DialogsComeFromTheActiveModule)
{
    // The fixture's module stays loaded but is no longer active, so its dialog 100 is not found.
    RSSetActiveModule(previous);
    EXPECT_EQ(run(100, {}), 0);
    EXPECT_TRUE(probe.received.empty());
    RSSetActiveModule(module);
    EXPECT_EQ(run(101, {DG_user_action::click_on(1)}), 0);
    // With no answer set, the click gets 0 and the run is cancelled with 0, the same result as a
    // failed opening. The messages show that this one did open.
    EXPECT_FALSE(probe.received.empty());
}

TEST_F(DgFixture, ResourceZeroIsTheEmptyDialog)
{
    std::int16_t appended = 0;
    probe.answer = [&](const dg_test::Received& r) -> std::int16_t
    {
        // The empty dialog has no items, so the button is added while it initialises and gets id
        // 1. That has to happen before the script's click on item 1 is played.
        if (r.message == DG_msg_init)
            appended = DGAppendDialogItem(r.dialog_id, DG_item_button, 1, 0, 5, 5, 20, 10);
        return r.message == DG_msg_click && r.item == appended ? appended : 0;
    };
    EXPECT_EQ(run(0, {DG_user_action::click_on(1)}), 1);
    EXPECT_EQ(appended, 1);
    const DG_dialog_record& record = DG_dialog_log().back();
    EXPECT_EQ(record.resource_id, 0);
    EXPECT_EQ(record.width, 0);
    ASSERT_EQ(record.final_items.size(), 1u);
    // The right edge is the left edge plus the width: 5 + 20 = 25.
    EXPECT_EQ(record.final_items[0].right, 25);
}

} // namespace
