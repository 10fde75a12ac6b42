// The list box control: column layout, tab edges, cells, rows and selection.

#include "lists_fixture.h"

#include "framework/ui/list_box.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using Archi_frame::Archi_list_box;
using lists_test::list_box;
using lists_test::Lists_fixture;

using Edges = std::vector<std::pair<int, int>>;

// The list box over an item 300 wide, with its helpers.
class ListBoxTest : public Lists_fixture
{
  protected:
    // The tab fields as the dialog manager holds them.
    Edges dg_edges() const
    {
        // Room for 16 fields; the same number is passed as the capacity, and the answer tells how
        // many entries were filled.
        DG_list_tab_data tabs[16];
        const std::int16_t n = DGListGetTabData(id, list_box, 16, tabs);
        Edges edges;
        for (std::int16_t i = 0; i < n; ++i)
            edges.emplace_back(tabs[i].begin, tabs[i].end);
        return edges;
    }
    // The edges as the box itself remembers them, to be compared with what the dialog manager
    // holds. tab_field answers null past the count, so the loop must stop there before
    // dereferencing.
    static Edges own_edges(const Archi_list_box& box)
    {
        Edges edges;
        for (std::size_t i = 0; i < box.tab_field_count(); ++i)
            edges.emplace_back(box.tab_field(static_cast<std::int32_t>(i))->begin,
                               box.tab_field(static_cast<std::int32_t>(i))->end);
        return edges;
    }
};

TEST_F(ListBoxTest, ColumnsShareTheWidthAndRowsAreMade)
{
    Archi_list_box box(id, list_box, 3, 5);
    // Three columns share the item's width of 300, 100 each, and each column begins where the one
    // before ends.
    EXPECT_EQ(dg_edges(), (Edges{{0, 100}, {100, 200}, {200, 300}}));
    EXPECT_EQ(DGListGetItemCount(id, list_box), 5);
    DG_list_tab_data tab;
    // With a capacity of 1 just the first field is copied and counted, though the list has three.
    ASSERT_EQ(DGListGetTabData(id, list_box, 1, &tab), 1);
    EXPECT_EQ(tab.justification, 0);
    EXPECT_EQ(tab.truncation, 4096);
    EXPECT_EQ(tab.has_separator, 0);
    EXPECT_EQ(tab.disabled, 0);

    DG_clear_logs();
    // Taken after the logs are cleared, so the checks below measure how many times the fields are
    // applied from here on.
    const std::int32_t applied = DG_list_tab_data_count(id, list_box);
    // The arguments are rows and columns, and -1 keeps the present count. Going from 5 rows to 2
    // takes three single deletes, each with -1 for the row.
    box.set_cell(2, -1);
    EXPECT_EQ(DG_list_tab_data_count(id, list_box), applied + 1);
    EXPECT_EQ(dg_edges(), (Edges{{0, 100}, {100, 200}, {200, 300}}));
    EXPECT_EQ(calls_of("DGListDeleteItem"),
              (std::vector<std::vector<std::int64_t>>(3, {list_box, -1})));
    EXPECT_EQ(DGListGetItemCount(id, list_box), 2);

    // The same counts given again do not re-apply the fields.
    box.set_cell(2, 3);
    EXPECT_EQ(DG_list_tab_data_count(id, list_box), applied + 1);

    // More columns divide the width afresh: 300 / 4 = 75.
    box.set_cell(-1, 4);
    EXPECT_EQ(dg_edges(), (Edges{{0, 75}, {75, 150}, {150, 225}, {225, 300}}));
    // Fewer columns drop the fields at the right, and the remaining ones keep their 75 instead of
    // spreading over the 300 again.
    box.set_cell(-1, 2);
    EXPECT_EQ(dg_edges(), (Edges{{0, 75}, {75, 150}}));
    EXPECT_EQ(own_edges(box), dg_edges());
}

// A moved edge may shift the neighbour's touching edge, but each column stays at least 1 wide. The
// answer is the position actually taken, or -1 if the field does not exist.
TEST_F(ListBoxTest, TabEdgesStayClearOfTheirNeighbours)
{
    // `begin` selects set_tab_begin or set_tab_end, `index` counts fields from 0, `x` is the edge
    // asked for, and `edges` is the whole layout afterwards.
    struct Case
    {
        const char* what;
        bool begin;
        std::int32_t index;
        std::int16_t x;
        std::int32_t answer;
        Edges edges;
    } cases[] = {
        {"begin pulls the left neighbour's end back", true, 1, 50, 50, {{0, 50}, {50, 200}}},
        {"begin kept right of the left neighbour's begin", true, 1, 0, 1, {{0, 1}, {1, 200}}},
        {"begin kept inside the column", true, 1, 250, 199, {{0, 100}, {199, 200}}},
        {"the first begin not below 0", true, 0, -5, 0, {{0, 100}, {100, 200}}},
        {"end pushes the right neighbour's begin", false, 0, 250, 199, {{0, 199}, {199, 200}}},
        {"end kept right of the begin", false, 0, -3, 1, {{0, 1}, {100, 200}}},
        {"the last end is not bounded", false, 1, 500, 500, {{0, 100}, {100, 500}}},
        {"no such field", true, 5, 10, -1, {{0, 100}, {100, 200}}},
        {"no such field either", false, -1, 10, -1, {{0, 100}, {100, 200}}},
    };
    for (const Case& c : cases)
    {
        // Two columns start out as 0 to 150 and 150 to 300; the three calls below bring them to
        // the common start of the table.
        Archi_list_box box(id, list_box, 2, 0);
        box.set_tab_end(0, 100);
        box.set_tab_begin(1, 100);
        box.set_tab_end(1, 200);
        ASSERT_EQ(own_edges(box), (Edges{{0, 100}, {100, 200}}));
        const std::int32_t answer =
            c.begin ? box.set_tab_begin(c.index, c.x) : box.set_tab_end(c.index, c.x);
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(own_edges(box), c.edges) << c.what;
        // The dialog manager must hold the same edges as the box, so a change has to be passed on
        // and not just remembered.
        EXPECT_EQ(dg_edges(), c.edges) << c.what;
        // The cases share one list item, so its fields are removed before the next box lays out
        // its own.
        box.clear();
    }
}

// Rows and columns count from 1, row first. Writes outside 3 rows by 2 columns are dropped, and
// reads there reset the result.
TEST_F(ListBoxTest, CellsOutsideTheCountsAreNotTouched)
{
    Archi_list_box box(id, list_box, 2, 3);
    EXPECT_FALSE(box.is_valid_cell(0, 1));
    EXPECT_FALSE(box.is_valid_cell(4, 1));
    EXPECT_FALSE(box.is_valid_cell(1, 3));
    EXPECT_TRUE(box.is_valid_cell(3, 2));
    box.set_text("a", 1, 1);
    box.set_text("b", 3, 2);
    box.set_text("lost", 4, 1);
    // The old content shows that a read replaces the string, even when the cell lies outside the
    // counts.
    std::string text = "stale";
    box.get_text(text, 3, 2);
    EXPECT_EQ(text, "b");
    box.get_text(text, 4, 1);
    EXPECT_EQ(text, "");
    // This cell is inside the counts but was never written, and it reads as empty too.
    box.get_text(text, 2, 2);
    EXPECT_EQ(text, "");
    const std::string long_text(600, 'c');
    box.set_text(long_text, 2, 1);
    box.get_text(text, 2, 1);
    EXPECT_EQ(text, long_text);

    box.set_image(31, 1, 2);
    std::int32_t icon = -1;
    box.get_image(icon, 1, 2);
    EXPECT_EQ(icon, 31);
    // Row 0 does not exist, so the 31 from the previous read is replaced by 0.
    box.get_image(icon, 0, 2);
    EXPECT_EQ(icon, 0);
}

TEST_F(ListBoxTest, SelectionAnswersMinusOneForNone)
{
    Archi_list_box box(id, list_box, 1, 4);
    EXPECT_EQ(box.get_selected(1), -1);
    EXPECT_EQ(box.get_selection_count(), 0);
    box.select(2);
    box.select(4);
    // There are four rows, so this selection is ignored and the count stays at 2.
    box.select(5);
    EXPECT_EQ(box.get_selection_count(), 2);
    EXPECT_EQ(box.get_selected(1), 2);
    // The search starts at the given row and includes it: from 1 it finds 2, from 3 it finds 4.
    EXPECT_EQ(box.get_selected(3), 4);
    EXPECT_TRUE(box.is_selected(4));
    EXPECT_FALSE(box.is_selected(3));
    EXPECT_FALSE(box.is_selected(0));
    // Deselected behind the box's back: its answer must come from the dialog manager. Row 2 is
    // still selected but lies before the starting row 3.
    DGListDeselectItem(id, list_box, 4);
    EXPECT_EQ(box.get_selected(3), -1);

    box.set_status(1, 7);
    EXPECT_EQ(box.get_status(1), 7);
    box.set_user_data(3, 12345);
    EXPECT_EQ(box.get_user_data(3), 12345);
    box.set_style(3, 2);
    EXPECT_EQ(DGListGetItemStyle(id, list_box, 3), 2);
    // The three components differ, so the blue of 3 shows that the last one arrives in its own
    // place.
    box.set_background(3, 1, 2, 3);
    std::uint16_t red = 0, green = 0, blue = 0;
    EXPECT_TRUE(DGListGetItemBackgroundColor(id, list_box, 3, &red, &green, &blue));
    EXPECT_EQ(blue, 3);
}

TEST_F(ListBoxTest, RowsFollowTheCounts)
{
    Archi_list_box box(id, list_box, 1, 2);
    // -1 stands in place of a row number. The box's own count and the list's item count must rise
    // together.
    box.add_row(-1);
    EXPECT_EQ(box.get_row_count(), 3);
    EXPECT_EQ(DGListGetItemCount(id, list_box), 3);
    box.remove_row(2);
    EXPECT_EQ(box.get_row_count(), 2);
    EXPECT_EQ(DGListGetItemCount(id, list_box), 2);
}

TEST_F(ListBoxTest, ClearKeepsTheCountsForTheNextLayout)
{
    Archi_list_box box(id, list_box, 3, 5);
    box.set_text("x", 1, 1);
    DG_clear_logs();
    box.clear();
    EXPECT_EQ(calls_of("DGListDeleteItem"),
              (std::vector<std::vector<std::int64_t>>{{list_box, 0}}));
    EXPECT_EQ(DGListGetItemCount(id, list_box), 0);
    // The dialog manager still reports one field after clearing, while the box remembers none.
    EXPECT_EQ(DGListGetTabFieldCount(id, list_box), 1);
    EXPECT_EQ(box.tab_field_count(), 0u);
    EXPECT_EQ(box.tab_field(0), nullptr);
    EXPECT_EQ(box.get_row_count(), 5);
    EXPECT_EQ(box.get_column_count(), 3);
    // Keeping both counts is enough to rebuild the layout: the remembered 5 rows and 3 columns are
    // made again, with the original edges.
    box.set_cell(-1, -1);
    EXPECT_EQ(DGListGetItemCount(id, list_box), 5);
    EXPECT_EQ(dg_edges(), (Edges{{0, 100}, {100, 200}, {200, 300}}));
}

} // namespace
