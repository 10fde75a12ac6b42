// List views of a dialog: rows by text, rows owning their images, pictures of rows.

#include "lists_fixture.h"

#include "framework/ui/image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Archi_frame::Archi_image;
using lists_test::list_view;
using lists_test::Lists_fixture;
using lists_test::multi_list_view;

// An image that counts its deletions.
class Counted_image : public Archi_image
{
  public:
    // The parameter hides the member of the same name, so &deleted is the address of the test's
    // own counter, not of the member. The image keeps that address for its whole life, so the
    // counter must outlive it.
    Counted_image(std::int32_t number, int& deleted) : Archi_image(number), deleted(&deleted) {}
    Counted_image(const std::string& file, int& deleted)
        : Archi_image(file, "/none/"), deleted(&deleted)
    {
    }
    // Overriding the base destructor means a deletion through an Archi_image pointer is counted
    // too, which is how the dialog's deletions become visible to the tests.
    ~Counted_image() override { ++*deleted; }

  private:
    int* deleted;
};

using ListViewTest = Lists_fixture;

// Position -1 appends and -2 sorts the row in. "c" is placed before "d", the first row that sorts
// after it, while "E" finds no such row and is appended.
TEST_F(ListViewTest, SortedRowsGoBeforeTheFirstRowTheyDoNotFollow)
{
    int deleted = 0;
    dialog.add_list_row(list_view, "b", nullptr, -1);
    dialog.add_list_row(list_view, "d", nullptr, -1);
    auto* c = new Counted_image(1, deleted);
    auto* e = new Counted_image(2, deleted);
    dialog.add_list_row(list_view, "c", c, -2);
    dialog.add_list_row(list_view, "E", e, -2);
    // In byte order 'E' (69) would come before 'b' (98). Finding it last shows that the sorting
    // ignores case.
    EXPECT_EQ(list_view_texts(list_view), (std::vector<std::string>{"b", "c", "d", "E"}));
    EXPECT_EQ(dialog.get_list_row_data(list_view, 2), c);
    // Appended at the end, the image belongs to the last row.
    EXPECT_EQ(dialog.get_list_row_data(list_view, 4), e);
    // "A" belongs before "b" and gets row 1. "z" sorts after the whole list and gets -1, the same
    // value add_list_row takes for appending.
    EXPECT_EQ(dialog.list_sorted_position(list_view, "A"), 1);
    EXPECT_EQ(dialog.list_sorted_position(list_view, "z"), -1);
    // Insertion at a given row.
    dialog.add_list_row(list_view, "a", nullptr, 1);
    EXPECT_EQ(dialog.get_list_text(list_view, 1), "a");
    // Row 0 stands for the whole list here. Five rows go but the count is 2, because three of them
    // were added without an image.
    dialog.delete_list_rows(list_view, 0);
    EXPECT_EQ(deleted, 2);
}

TEST_F(ListViewTest, AnEmptyTextShowsTheImagesNameBeforeItsFirstDot)
{
    int deleted = 0;
    dialog.add_list_row(list_view, "", new Counted_image("plan.b.gif", deleted), -1);
    EXPECT_EQ(dialog.get_list_text(list_view, 1), "plan");
    // A picture image paints its own row.
    DG_row_image image;
    ASSERT_TRUE(DG_list_view_row_image(id, list_view, 1, &image));
    EXPECT_EQ(image.form, DG_row_image_form::owner_drawn);
    // A row that paints itself needs no picture made for it, so the count of pictures handed out
    // stays at zero after the row image is asked for.
    EXPECT_EQ(Archi_image::pictures_handed_out(), 0u);
    dialog.delete_list_rows(list_view, 1);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(dialog.get_list_count(list_view), 0);
}

TEST_F(ListViewTest, RowsAreSelectedWithinTheList)
{
    for (const char* text : {"one", "two", "three"})
        dialog.add_list_row(list_view, text, nullptr, -1);
    // Row 0 lies before the list, and the first row is selected instead.
    dialog.select_list_row(list_view, 0);
    EXPECT_EQ(dialog.get_list_selected(list_view, 1), 1);
    // Clears the log so that the selection made above is not counted among the calls checked next.
    DG_clear_logs();
    dialog.select_list_row(list_view, 4);
    ASSERT_EQ(calls_of("DGListViewSelectItem").size(), 1u);
    // Row 4 of a list of three reaches the dialog manager as -1, which it takes as the last row,
    // so row 3 ends up selected.
    EXPECT_EQ(calls_of("DGListViewSelectItem")[0], (std::vector<std::int64_t>{list_view, -1}));
    EXPECT_EQ(dialog.get_list_selected(list_view, 1), 3);
    // For reading a text, -1 means the selected row, not the last one: once row 3 is deselected
    // the same call gives an empty string although three rows remain.
    EXPECT_EQ(dialog.get_list_text(list_view, -1), "three");
    dialog.deselect_list_row(list_view, 3);
    EXPECT_EQ(dialog.get_list_selected(list_view, 1), 0);
    EXPECT_EQ(dialog.get_list_text(list_view, -1), "");
}

TEST_F(ListViewTest, LookUpIgnoresCaseSelectionByTextDoesNot)
{
    dialog.add_list_row(multi_list_view, "Main", nullptr, -1);
    dialog.add_list_row(multi_list_view, "Other", nullptr, -1);
    EXPECT_EQ(dialog.find_list_row(multi_list_view, "MAIN"), 1);
    EXPECT_EQ(dialog.find_list_row(multi_list_view, "none"), -1);
    // The last argument is the row to fall back on. "MAIN" matches no row exactly, so row 2 is
    // selected; "Main" below does match, so its own row 1 is selected and the fallback goes
    // unused.
    dialog.select_list_text(multi_list_view, "MAIN", 2);
    EXPECT_EQ(dialog.get_list_selected(multi_list_view, 1), 2);
    dialog.select_list_text(multi_list_view, "Main", 2);
    EXPECT_EQ(dialog.get_list_selected(multi_list_view, 1), 1);
    // A list of several selections keeps both.
    EXPECT_EQ(dialog.get_list_selected(multi_list_view, 2), 2);
}

TEST_F(ListViewTest, RowsOwnTheirImages)
{
    int deleted = 0;
    // Belongs to no row yet. Ownership passes to row 2 when set_list_row_data is called with it.
    auto* first = new Counted_image(1, deleted);
    for (int i = 0; i < 3; ++i)
        dialog.add_list_row(list_view, "row", new Counted_image(1, deleted), -1);
    // Replacing a row's image deletes the one before, re-setting the same one does not.
    dialog.set_list_row_data(list_view, first, 2);
    EXPECT_EQ(deleted, 1);
    // The row already holds this pointer. Deleting the old image before comparing would leave the
    // row with a dangling one.
    dialog.set_list_row_data(list_view, first, 2);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(dialog.get_list_row_data(list_view, 2), first);
    // Rows outside the list take nothing.
    auto* stray = new Counted_image(1, deleted);
    // The list has rows 1 to 3, so 4 and 0 are just outside it on either side. The refused image
    // is not deleted either and stays the caller's to free.
    dialog.set_list_row_data(list_view, stray, 4);
    dialog.set_list_row_data(list_view, stray, 0);
    // Row 3 still has its own data, so the call for row 4 was not redirected to the last row.
    EXPECT_EQ(DGListViewGetItemUserData(id, list_view, 3) != 0, true);
    delete stray;
    // One for the image replaced in row 2 and one for the stray deleted by hand. The three images
    // still in rows bring the total to 5 below.
    EXPECT_EQ(deleted, 2);
    // Deleting every row deletes every image, the last row's included.
    dialog.delete_list_rows(list_view, 0);
    EXPECT_EQ(deleted, 5);
    EXPECT_EQ(dialog.get_list_count(list_view), 0);
}

TEST_F(ListViewTest, TheLastRowDeletedByMinusOneTakesItsImage)
{
    int deleted = 0;
    dialog.add_list_row(list_view, "a", new Counted_image(1, deleted), -1);
    dialog.add_list_row(list_view, "b", new Counted_image(1, deleted), -1);
    // -1 names the last row here, so the image of "b" has to be found and deleted for that row
    // before it disappears. Row "a" keeps its image until the list is emptied.
    dialog.delete_list_rows(list_view, -1);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(list_view_texts(list_view), (std::vector<std::string>{"a"}));
    dialog.delete_list_rows(list_view, 0);
    EXPECT_EQ(deleted, 2);
}

TEST_F(ListViewTest, AnImageWithoutARowIsNotLost)
{
    int deleted = 0;
    // The static text has no rows.
    dialog.add_list_row(lists_test::static_text, "x", new Counted_image(1, deleted), -1);
    // add_list_row takes the image over even when the item cannot hold a row, so it deletes the
    // image itself. A caller must not use or delete the pointer after the call.
    EXPECT_EQ(deleted, 1);
}

TEST_F(ListViewTest, RowPicturesComeFromTheStripWhenItHoldsTheImage)
{
    // A strip of four images in one row.
    dialog.set_list_image(list_view, Archi_image(500), 1, 4);
    std::int16_t count = 0;
    std::int16_t rows = 0;
    // The layout comes back with the number of images first and the rows second, the reverse of
    // the 1, 4 passed to set_list_image.
    DGListViewGetImageLayout(id, list_view, &count, &rows);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(DGListViewGetImage(id, list_view), 500);
    int deleted = 0;
    // Image 3 lies within the strip's four, so the row refers to it by its place in the strip.
    // Image 9 below lies beyond them, and its row carries an image id instead.
    dialog.add_list_row(list_view, "in strip", new Counted_image(3, deleted), -1);
    dialog.add_list_row(list_view, "beyond", new Counted_image(9, deleted), -1);
    DG_row_image image;
    ASSERT_TRUE(DG_list_view_row_image(id, list_view, 1, &image));
    EXPECT_EQ(image.form, DG_row_image_form::strip_index);
    EXPECT_EQ(dialog.get_list_row_image_id(list_view, 1), 3);
    ASSERT_TRUE(DG_list_view_row_image(id, list_view, 2, &image));
    EXPECT_EQ(image.form, DG_row_image_form::image_id);
    EXPECT_EQ(image.type, 3);
    EXPECT_EQ(dialog.get_list_row_image_id(list_view, 2), 9);
    EXPECT_EQ(dialog.get_list_row_image(list_view, 2), 0);
    // The images point at the local counter, and the fixture closes the dialog after this function
    // has returned. Rows still holding images then would count into a variable that no longer
    // exists.
    dialog.delete_list_rows(list_view, 0);
}

TEST_F(ListViewTest, ColourNames)
{
    dialog.add_list_row(list_view, "row", nullptr, -1);
    struct Case
    {
        const char* name;
        bool set;
        std::uint16_t red, green, blue;
    } cases[] = {
        {"black", true, 0, 0, 0},    {"red", true, 65535, 0, 0}, {"green", true, 0, 65535, 0},
        {"blue", true, 0, 0, 65535}, {"Red", false, 0, 0, 0},    {"white", false, 0, 0, 0},
    };
    // Names match by exact case: "red" is set but "Red" is ignored, as is the unlisted "white".
    for (const Case& c : cases)
    {
        // Gives the row a colour that no name in the table produces, so an ignored name shows as
        // 1, 2, 3 rather than as the colour left by the previous case.
        dialog.set_list_row_colour(list_view, 1, 1, 2, 3);
        dialog.set_list_row_colour_name(list_view, 1, c.name);
        std::uint16_t red = 0, green = 0, blue = 0;
        ASSERT_TRUE(DGListViewGetItemColor(id, list_view, 1, &red, &green, &blue));
        if (c.set)
            EXPECT_EQ((std::vector<int>{red, green, blue}),
                      (std::vector<int>{c.red, c.green, c.blue}))
                << c.name;
        else
            EXPECT_EQ((std::vector<int>{red, green, blue}), (std::vector<int>{1, 2, 3})) << c.name;
    }
}

TEST_F(ListViewTest, TextsStylesAndSizesPassThrough)
{
    // Longer than the 512-byte buffer of the fixture's list_view_texts, so the text is read back
    // through the dialog, which must return all 700 characters.
    const std::string long_text(700, 'r');
    dialog.add_list_row(list_view, long_text, nullptr, -1);
    EXPECT_EQ(dialog.get_list_text(list_view, 1), long_text);
    // The list has one row; asking for a row past the end gives an empty text.
    EXPECT_EQ(dialog.get_list_text(list_view, 2), "");
    dialog.set_list_row_style(list_view, 1, 2);
    EXPECT_EQ(DGListViewGetItemStyle(id, list_view, 1), 2);
    dialog.set_list_row_size(list_view, 120, 40);
    std::int16_t width = 0;
    std::int16_t height = 0;
    dialog.get_list_row_size(list_view, width, height);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 40);
    dialog.disable_list_draw(list_view);
    dialog.enable_list_draw(list_view);
    EXPECT_EQ(calls_of("DGListViewDisableDraw").size(), 1u);
}

} // namespace

TEST_F(ListViewTest, ClosingTheDialogDeletesTheImagesItsRowsStillOwn)
{
    int deleted = 0;
    dialog.add_list_row(list_view, "a", new Counted_image(1, deleted), -1);
    dialog.add_list_row(list_view, "b", new Counted_image(1, deleted), -1);
    dialog.add_list_row(list_view, "c", nullptr, -1);
    // Removes "a" and its image, so the close below finds one image left, that of "b", and a row
    // without any: the count goes from 1 to 2.
    dialog.delete_list_rows(list_view, 1);
    EXPECT_EQ(deleted, 1);
    dialog.close_modeless();
    EXPECT_EQ(deleted, 2);
    // Opened again, the dialog starts with no rows of its own to release.
    ASSERT_TRUE(dialog.open_modeless(true));
    // A second close must not delete images the first one already released, so the count stays at
    // 2.
    dialog.close_modeless();
    EXPECT_EQ(deleted, 2);
    // Leaves the dialog open again, the state in which the fixture's TearDown expects to close it.
    ASSERT_TRUE(dialog.open_modeless(true));
}
