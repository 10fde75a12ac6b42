// The XYZ import wizard in the in-process host: the preview and its column assignments, the
// scaling and offsets, the mesh it makes of the points, and every way an import fails with its
// alert while the wizard stays open, its items enabled again and its unit settings restored.

#include "tools/mesh_import_fixture.h"

#include "host/environment_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using namespace mesh_import_fixture;

TEST_F(MeshImport, ThreePointsMakeTheBoundingBoxMeshOnTheCurrentStory)
{
    // The current story is the upper one, at 3.5, so a level measured from the wrong story would
    // show.
    host::project_store(host()).set_stories({{0, 0.0, "Ground"}, {1, 3.5, "First"}}, 1);
    // No line end after the last line.
    EXPECT_EQ(import("0,0,10\n10,0,12\n0,10,11", {}), W::item_import);
    EXPECT_TRUE(alert_messages().empty());
    const auto found = meshes();
    ASSERT_EQ(found.size(), 1u);
    const el::Mesh_record record = mesh_record(*found[0]);
    EXPECT_EQ(record.header.story, 1);
    EXPECT_EQ(record.value_130, 1);
    EXPECT_EQ(record.value_144, 0.0);
    // The story at 3.5 and a mesh level of -3.5 cancel out, which puts the reference plane at
    // project zero and lets the file's heights stand unchanged.
    EXPECT_EQ(record.level, -3.5);
    const auto coordinates = items_of<platform::api::Coord_2d>(found[0]->memo.fields[0]);
    const auto heights = items_of<double>(found[0]->memo.fields[7]);
    // Six entries are the unused one at index 0, the four corners of the box and the first corner
    // repeated to close the outline. The loop therefore starts at 1.
    ASSERT_EQ(coordinates.size(), 6u);
    // The start values lie far outside the data, so the first corner replaces them. Comparing
    // extremes leaves the test independent of which corner comes first.
    double min_x = 1e9, max_x = -1e9, min_y = 1e9, max_y = -1e9;
    for (std::size_t k = 1; k < coordinates.size(); ++k)
    {
        min_x = std::min(min_x, coordinates[k].x);
        max_x = std::max(max_x, coordinates[k].x);
        min_y = std::min(min_y, coordinates[k].y);
        max_y = std::max(max_y, coordinates[k].y);
        EXPECT_EQ(heights[k], 0.0);
    }
    EXPECT_EQ(min_x, 0.0);
    EXPECT_EQ(max_x, 10.0);
    EXPECT_EQ(min_y, 0.0);
    EXPECT_EQ(max_y, 10.0);
    const auto levels = items_of<el::Mesh_level_point>(found[0]->memo.fields[8]);
    // Level points start at index 0, unlike the outline's coordinates, and keep the order of the
    // file's lines.
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].z, 10.0);
    EXPECT_EQ(levels[1].z, 12.0);
    EXPECT_EQ(levels[2].z, 11.0);
    // The whole import is a single undo step, closed by the time the wizard returns.
    ASSERT_EQ(host().undo_steps().size(), 1u);
    EXPECT_EQ(host().undo_steps()[0].name, "Mesh Import Dialog");
    EXPECT_TRUE(host().undo_steps()[0].closed);
}

TEST_F(MeshImport, PointsBelowZeroLowerTheOutlineAndOffsetsMoveXAndYOnly)
{
    // The offsets are added to the coordinates: 1010 - 1000 = 10 and 5000 - 5000 = 0 for the
    // second point, whose z stays 3.
    EXPECT_EQ(import("1000,5000,-2\n1010,5000,3\n1000,5010,5\n",
                     {Action::set_value_of(W::item_offset_x, -1000),
                      Action::set_value_of(W::item_offset_y, -5000)}),
              W::item_import);
    const auto found = meshes();
    ASSERT_EQ(found.size(), 1u);
    // The lowest point, at -2, sets both values: 2.0 here and -2.0 for the outline's heights
    // below.
    EXPECT_EQ(mesh_record(*found[0]).value_144, 2.0);
    const auto heights = items_of<double>(found[0]->memo.fields[7]);
    for (std::size_t k = 1; k < heights.size(); ++k)
        EXPECT_EQ(heights[k], -2.0);
    const auto levels = items_of<el::Mesh_level_point>(found[0]->memo.fields[8]);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[1].x, 10.0);
    EXPECT_EQ(levels[1].y, 0.0);
    EXPECT_EQ(levels[1].z, 3.0);
}

TEST_F(MeshImport, TheHeaderRowIsSkippedAndTheFirstThreeNumericColumnsAreAssigned)
{
    // The fourth column holds text, which shows that a column without numbers is passed over.
    const std::string file = "E,N,H,Note\n1,2,3,a\n4,5,6,b\n7,8,9,c\n";
    Seen first;
    Seen second;
    EXPECT_EQ(import(file, {peek(first), Action::set_value_of(W::item_start_row, 2), peek(second)}),
              W::item_import);
    // The assignment row plus the four lines of the file. With the titles as the first data row no
    // column reads as numeric, so all are skipped.
    ASSERT_EQ(first.table.size(), 5u);
    EXPECT_EQ(first.table[0],
              (std::vector<std::string>{"(Skipped)", "(Skipped)", "(Skipped)", "(Skipped)"}));
    EXPECT_EQ(first.table[1], (std::vector<std::string>{"E", "N", "H", "Note"}));
    EXPECT_EQ(first.checked_delimiter, W::item_comma);
    // Starting at row 2 drops the titles, leaving the assignment row and three data rows.
    ASSERT_EQ(second.table.size(), 4u);
    EXPECT_EQ(second.table[0], (std::vector<std::string>{"X", "Y", "Z", "(Skipped)"}));
    // Numeric cells are shown with three decimals, while the text cell is left as it is.
    EXPECT_EQ(second.table[1], (std::vector<std::string>{"1.000", "2.000", "3.000", "a"}));
    // One pop-up for each of the four columns; the fifth stays hidden.
    EXPECT_EQ(std::vector<bool>(second.popups_visible.begin(), second.popups_visible.begin() + 5),
              (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(meshes().size(), 1u);
    expect_idle(second);
}

TEST_F(MeshImport, ColumnAssignmentsAreCheckedBeforeAnyImport)
{
    // The header row's titles leave every column skipped.
    EXPECT_EQ(import("E,N,H\n1,2,3\n4,5,6\n7,8,9\n", {}), W::item_cancel);
    EXPECT_EQ(alert_messages(), std::vector<std::string>{no_x});
    // Alerts pile up over the imports of a test, so each comparison starts from a cleared list.
    host().clear_alerts();
    // X given to a second column through its pop-up.
    EXPECT_EQ(import("1,2,3\n4,5,6\n7,8,9\n", {Action::set_value_of(12, 2)}), W::item_cancel);
    // Item 12 is the pop-up of the second column, the first being item 11. The first column
    // already has X by automatic assignment, so choosing X again makes the duplicate.
    EXPECT_EQ(alert_messages(), std::vector<std::string>{"X has been assigned to more than one "
                                                         "column."});
    host().clear_alerts();
    // A single data line gets no automatic assignment.
    Seen single;
    EXPECT_EQ(import("1,2,3\n", {peek(single)}), W::item_cancel);
    EXPECT_EQ(single.table[0], (std::vector<std::string>{"(Skipped)", "(Skipped)", "(Skipped)"}));
    EXPECT_EQ(alert_messages(), std::vector<std::string>{no_x});
    EXPECT_TRUE(meshes().empty());
    expect_idle(after);
}

TEST_F(MeshImport, WideFilesShowEveryColumnButPopUpsOnlyOverTheFirstTwenty)
{
    // Twenty-five columns are five more than there are pop-ups.
    std::string line;
    for (int c = 0; c < 25; ++c)
        line += (c == 0 ? "" : "\t") + std::to_string(c);
    Seen seen;
    import(line + "\n" + line + "\n", {peek(seen)}, W::item_cancel);
    // The assignment row and the two lines.
    ASSERT_EQ(seen.table.size(), 3u);
    EXPECT_EQ(seen.table[0].size(), 25u);
    EXPECT_EQ(seen.checked_delimiter, W::item_tab);
    for (const bool visible : seen.popups_visible)
        EXPECT_TRUE(visible);
    // Another delimiter rebuilds the preview: no commas, one column.
    Seen comma;
    import(line + "\n" + line + "\n", {Action::click_on(W::item_comma), peek(comma)},
           W::item_cancel);
    ASSERT_EQ(comma.table.size(), 3u);
    // Without a comma in it, each line becomes a single cell.
    EXPECT_EQ(comma.table[0].size(), 1u);
    EXPECT_EQ(comma.checked_delimiter, W::item_comma);
}

TEST_F(MeshImport, ThePreviewScalesByTheMultiplierAloneAndTheImportByTheUnitToo)
{
    DG_unit_record unit;
    DGGetUnit(&unit);
    // The unit is set before the wizard opens, so the import has to take it from the user's own
    // settings.
    unit.fields[2] = 2; // centimetres
    DGSetUnit(&unit);
    Seen doubled;
    EXPECT_EQ(import("100 200 300\n400 500 600\n700 800 950\n",
                     {Action::set_value_of(W::item_multiplier, 2), peek(doubled)}),
              W::item_import);
    EXPECT_EQ(doubled.checked_delimiter, W::item_space);
    // 100 times the multiplier of 2 is 200; the centimetres play no part in the preview.
    EXPECT_EQ(doubled.table[1], (std::vector<std::string>{"200.000", "400.000", "600.000"}));
    const auto found = meshes();
    ASSERT_EQ(found.size(), 1u);
    const auto levels = items_of<el::Mesh_level_point>(found[0]->memo.fields[8]);
    ASSERT_EQ(levels.size(), 3u);
    // 700 times 2 is 1400 centimetres, which is 14 metres. In the same way a z of 950 becomes 19.
    EXPECT_DOUBLE_EQ(levels[2].x, 14.0);
    EXPECT_DOUBLE_EQ(levels[2].z, 19.0);
    DGGetUnit(&unit);
    EXPECT_EQ(unit.fields[5], 0u) << "the unit settings are put back when the wizard closes";
    // The user's choice of centimetres survives, so the settings are not simply reset to defaults.
    EXPECT_EQ(unit.fields[2], 2u);
}

TEST_F(MeshImport, TheOffsetButtonMovesTheSmallestCoordinatesToTheOrigin)
{
    // Start row 9 lies beyond the three lines, so the second press of the button finds no points.
    Seen offsets;
    Seen bad;
    import("1500,5200,1\n1000,5900,2\n1200,5000,3\n",
           {Action::click_on(W::item_offset_button), peek(offsets),
            Action::set_value_of(W::item_start_row, 9), Action::click_on(W::item_offset_button),
            peek(bad)},
           W::item_cancel);
    // The smallest x is on the second line and the smallest y on the third, so each axis is
    // searched by itself. The offsets are the negated minima.
    EXPECT_EQ(offsets.offset_x, -1000.0);
    EXPECT_EQ(offsets.offset_y, -5000.0);
    expect_idle(offsets);
    // Nothing to read: both offsets become 0 without a message.
    EXPECT_EQ(bad.offset_x, 0.0);
    EXPECT_EQ(bad.offset_y, 0.0);
    EXPECT_TRUE(alert_messages().empty());
}

TEST_F(MeshImport, AnEmptyPreviewHasNoColumnsAndNoPopUps)
{
    // An empty file and one of blank lines only must look the same to the user.
    for (const std::string& content : {std::string(), std::string("\n\n\n")})
    {
        Seen empty;
        EXPECT_EQ(import(content, {peek(empty)}), W::item_cancel);
        // Even the assignment row is missing when there is no data.
        EXPECT_TRUE(empty.table.empty());
        for (const bool visible : empty.popups_visible)
            EXPECT_FALSE(visible);
        // Without columns, pressing Import fails at the first assignment check, the one for X.
        EXPECT_EQ(alert_messages(), std::vector<std::string>{no_x});
        host().clear_alerts();
    }
    // A start row past the data empties a table that had rows.
    Seen past;
    EXPECT_EQ(
        import("1,2,3\n4,5,6\n7,8,9\n", {Action::set_value_of(W::item_start_row, 10), peek(past)}),
        W::item_cancel);
    // Rows from an earlier preview must not remain once the start row has passed the data.
    EXPECT_TRUE(past.table.empty());
    for (const bool visible : past.popups_visible)
        EXPECT_FALSE(visible);
    EXPECT_EQ(alert_messages(), std::vector<std::string>{no_x});
}

TEST_F(MeshImport, PointsThatSpanNoAreaMakeNoMeshAndTheWizardStaysOpen)
{
    // Each set has at least three points, so the alert is about their area and not their number.
    const std::string along_x = "0,0,1\n1,0,2\n2,0,3\n3,0,4\n";
    const std::string diagonal = "0,0,1\n1,1,2\n2,2,3\n3,3,4\n";
    const std::string one_place = "5,5,1\n5,5,2\n5,5,3\n";
    // Method 1 outlines by bounding box and method 2 by convex hull. The diagonal is tried with
    // the hull only, because its box measures 3 by 3 and does have an area.
    const std::pair<std::string, double> cases[] = {
        {along_x, 1.0}, {along_x, 2.0}, {diagonal, 2.0}, {one_place, 1.0}, {one_place, 2.0}};
    for (const auto& [content, method] : cases)
    {
        SCOPED_TRACE(content + " by method " + std::to_string(method));
        EXPECT_EQ(import(content, {Action::set_value_of(W::item_perimeter, method)}),
                  W::item_cancel);
        EXPECT_EQ(alert_messages(), std::vector<std::string>{no_area});
        host().clear_alerts();
        expect_idle(after);
    }
    EXPECT_TRUE(meshes().empty());
}

TEST_F(MeshImport, AMeshTheHostRefusesIsReportedAndTheWizardStaysOpen)
{
    // The points are good ones, so the failure comes only from the host's call to create the
    // element. The injection must be in place before the import runs.
    host::element_store(host()).inject(platform::api::slot_host_element_create,
                                       platform::api::err_bad_argument, 1);
    EXPECT_EQ(import("0,0,1\n10,0,2\n0,10,3\n", {}), W::item_cancel);
    EXPECT_EQ(alert_messages(), std::vector<std::string>{refused});
    EXPECT_TRUE(meshes().empty());
    expect_idle(after);
}

TEST_F(MeshImport, AHiddenLayerChosenForTheMeshIsShown)
{
    host::Project_store& store = host::project_store(host());
    // The returned index serves as the value of the layer pop-up and as the layer expected in the
    // mesh.
    const std::int16_t terrain = store.add_attribute(2, "Terrain", 0x1);
    EXPECT_EQ(import("0,0,1\n10,0,2\n0,10,3\n", {Action::set_value_of(W::item_layer, terrain),
                                                 Action::set_value_of(W::item_perimeter, 2)}),
              W::item_import);
    const auto found = meshes();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->record.header.layer, terrain);
    // The import clears the hidden flag on the project's layer itself, not merely in the mesh.
    EXPECT_EQ(store.attribute_at(2, terrain)->flags & 0x1, 0);
    // The convex hull of three points is their triangle.
    EXPECT_EQ(items_of<platform::api::Coord_2d>(found[0]->memo.fields[0]).size(), 5u);
}

// Each bad file gives its exact alert (with the physical line where there is one), no mesh,
// and a wizard left open and idle.
TEST_F(MeshImport, BadFilesGiveTheirAlertAndNoMesh)
{
    std::string bad_tenth;
    for (int i = 1; i <= 9; ++i)
        bad_tenth += std::to_string(i) + "," + std::to_string(i * i) + ",1\n";
    bad_tenth += "10,1x,1\n";
    struct Case
    {
        const char* name;
        std::string content;
        std::string alert;
    };
    // The length is passed because the text contains zero bytes: 2 for the mark plus 6 characters
    // of 2 bytes on each of the two lines makes 26. The literal is cut before each digit, since \0
    // followed by a digit would be read as one longer octal escape.
    const std::string utf16("\xFF\xFE"
                            "1\0,\0"
                            "2\0,\0"
                            "3\0\n\0"
                            "4\0,\0"
                            "5\0,\0"
                            "6\0\n\0",
                            26);
    const std::vector<Case> cases{
        {"two data lines", "1,2,3\n4,5,6\n", insufficient},
        {"a bad tenth line", bad_tenth,
         "Line 10 contains invalid coordinate data.\r\n\r\nLine Data: \"10,1x,1\""},
        {"missing columns", "1,2,3\n4,5,6\n7,8\n", "Insufficient columns at line 3 of"},
        {"a space beside a comma", "1,2,3\n4, 5,6\n7,8,9\n",
         "Line 2 contains invalid coordinate data."},
        // Only the third column reads as a number.
        {"a decimal comma", "1,5;2,5;3\n4,5;5,5;6\n7,5;8,5;9\n",
         "A column hasn't been specified for the Y coordinate."},
        {"1e999", "1,2,3\n4,5,6\n7,1e999,9\n", "Line 3 contains invalid coordinate data."},
        {"a NUL", std::string("1,2,3\n4,5,6\n7,8,9\n1,2,3", 23) + std::string(1, '\0') + "\n",
         "Line 4 contains invalid coordinate data."},
        // One line without a line end: a single preview row gets no columns.
        {"CR only", "1,2,3\r4,5,6\r7,8,9\r", no_x},
        // Read as UTF-16: two points.
        {"UTF-16", utf16, insufficient},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(import(c.content, {}), W::item_cancel);
        const auto alerts = alert_messages();
        // Exactly one alert: the import stops at the first problem it meets. This check also
        // guards the back() below.
        ASSERT_EQ(alerts.size(), 1u);
        // Only the beginning is compared, because some messages go on after the part given in the
        // table.
        EXPECT_EQ(alerts.back().substr(0, c.alert.size()), c.alert);
        host().clear_alerts();
        expect_idle(after);
    }
    // Checked once at the end, which covers all the cases together.
    EXPECT_TRUE(meshes().empty());
}

TEST_F(MeshImport, FilesThatCannotBeReadAlertInEveryPassAndMakeNoMesh)
{
    // The title line needs start row 2, or the import would stop at the missing X column before
    // reading. The read fault is injected in the last action before Import, after the preview has
    // been refreshed, so only the import's own read meets it.
    std::string content = "E,N,H\n";
    for (int i = 0; i < 400; ++i)
        content += std::to_string(i) + "," + std::to_string(i % 7) + ",3\n";
    // The guess and the preview have read the file; the import's read fails part-way.
    EXPECT_EQ(
        import(content, {Action::set_value_of(W::item_start_row, 2),
                         Action::look([](std::int16_t)
                                      { IO::Faults::InjectReadError(GSErrCode(0x81010105), 1); })}),
        W::item_cancel);
    EXPECT_EQ(alert_messages(), std::vector<std::string>{"Error reading from the import file."});
    EXPECT_TRUE(meshes().empty());
    expect_idle(after);
}

TEST_F(MeshImport, AFileThatCannotBeOpenedIsReportedByTheGuessAndThePreview)
{
    const std::pair<GSErrCode, std::string> cases[] = {
        {GSErrCode(0x81010102), "An 'Access Denied' error was encountered"},
        {GSErrCode(0x81010104), "There are insufficient system resources"},
    };
    for (const auto& [code, message] : cases)
    {
        // The fault covers two opens, the one by the guess and the one by the preview. It is
        // injected anew for each case because the previous run has used it up.
        IO::Faults::InjectOpenError(code, 0, 2);
        EXPECT_EQ(import("1,2,3\n4,5,6\n7,8,9\n", {}), W::item_cancel);
        const auto alerts = alert_messages();
        // Two equal alerts come from the failed opens. The third follows from them: with no
        // preview no column was assigned, so Import finds no X.
        ASSERT_EQ(alerts.size(), 3u);
        EXPECT_EQ(alerts[0].substr(0, message.size()), message);
        EXPECT_EQ(alerts[1], alerts[0]);
        EXPECT_EQ(alerts[2], no_x);
        host().clear_alerts();
        expect_idle(after);
    }
    EXPECT_TRUE(meshes().empty());
}

TEST_F(MeshImport, TheUnitSettingsAreRestoredWhenTheWizardIsCancelled)
{
    DG_unit_record unit;
    DGGetUnit(&unit);
    // 7 differs from the wizard's own 4 and from the usual 0, so only a true restore passes.
    unit.fields[5] = 7;
    DGSetUnit(&unit);
    Seen open;
    EXPECT_EQ(import("1,2,3\n", {peek(open)}, W::item_cancel), W::item_cancel);
    EXPECT_EQ(open.unit_mode, 4u);
    DGGetUnit(&unit);
    EXPECT_EQ(unit.fields[5], 7u);
}

// A survey exported as UTF-16 or with a UTF-8 mark makes the mesh its plain text makes.
TEST_F(MeshImport, MarkedEncodingsMakeTheMeshOfThePlainText)
{
    // Semicolons, line ends of two characters and a title row put the delimiter guess and line
    // splitting to work in each encoding.
    const std::string plain =
        "E;N;H\r\n1000;5000;1\r\n1010;5000;2\r\n1000;5010;3\r\n1010;5010;4\r\n";
    std::string little = "\xFF\xFE";
    // For plain ASCII text, UTF-16 with the low byte first is the character followed by a zero
    // byte. The braces build a string of exactly those two characters.
    for (const char c : plain)
        little += std::string{c, '\0'};
    // Imports the content and returns the raw bytes of the new mesh's level points. Meshes add up
    // during the test, so the count from before is needed: if no mesh was added the answer is
    // empty, not the previous mesh's points.
    const auto levels_of = [this](const std::string& content)
    {
        const std::size_t before = meshes().size();
        EXPECT_EQ(import(content, {Action::set_value_of(W::item_start_row, 2)}), W::item_import);
        EXPECT_TRUE(alert_messages().empty());
        const auto found = meshes();
        return found.size() == before + 1 ? found.back()->memo.fields[8].value_or("") : "";
    };
    const std::string expected = levels_of(plain);
    // Makes sure four points were stored, so the comparisons below cannot succeed on empty
    // strings.
    EXPECT_EQ(expected.size(), 4 * sizeof(el::Mesh_level_point));
    EXPECT_EQ(levels_of("\xEF\xBB\xBF" + plain), expected);
    EXPECT_EQ(levels_of(little), expected);
}

// Beyond 10^12 the convex hull cannot outline the points: the user learns that the
// coordinates are too large and that the offset brings them within reach, which it does.
TEST_F(MeshImport, CoordinatesTooLargeForTheHullAreNamedAndTheOffsetHelps)
{
    // Four corners of a 10 by 10 square at (1e13, 2e13). The remainder of i by 2 picks the x side
    // and the quotient the y side.
    std::string grid;
    for (int i = 0; i < 4; ++i)
        grid += std::to_string(1e13 + 10 * (i % 2)) + "," + std::to_string(2e13 + 10 * (i / 2)) +
                "," + std::to_string(i) + "\n";
    const auto hull = Action::set_value_of(W::item_perimeter, 2);
    EXPECT_EQ(import(grid, {hull}), W::item_cancel);
    EXPECT_EQ(alert_messages(),
              std::vector<std::string>{
                  "The coordinates in the import file are too large for a \"Convex Hull\" "
                  "perimeter. Press \"Offset data to the origin\" to bring the points near the "
                  "origin, then import them again."});
    expect_idle(after);
    host().clear_alerts();
    // The same file works once the button has been pressed, because the corners then lie between 0
    // and 10.
    EXPECT_EQ(import(grid, {hull, Action::click_on(W::item_offset_button)}), W::item_import);
    EXPECT_TRUE(alert_messages().empty());
    ASSERT_EQ(meshes().size(), 1u);
    // One point far from the others: the offset cannot help.
    EXPECT_EQ(import("0,0,1\n10,0,2\n0,10,3\n1e308,5,4\n",
                     {hull, Action::click_on(W::item_offset_button)}),
              W::item_cancel);
    // The smallest x is already 0, so the offset leaves 1e308 where it is. The message differs
    // from the first because pressing the button again would change nothing.
    EXPECT_EQ(alert_messages(),
              std::vector<std::string>{
                  "The coordinates in the import file are too large for a \"Convex Hull\" "
                  "perimeter, even offset to the origin. Check the file for a coordinate far "
                  "from the others."});
    // Still the one mesh from the import with the offset.
    EXPECT_EQ(meshes().size(), 1u);
}

// The import takes the points the offset button read while the file and the settings are
// the same; a file changed in between is read again.
TEST_F(MeshImport, TheImportReadsAFileChangedAfterTheOffsetAgain)
{
    // A reference to the running log, so reads() gives the total since the test began and the
    // expected numbers below add up from one import to the next.
    std::vector<std::string>& progress = host::environment_store(host()).progress.log;
    const auto reads = [&progress]()
    { return std::count(progress.begin(), progress.end(), "SPRP Reading the survey file 100"); };
    const std::string first = "100,200,1\n110,200,2\n100,210,3\n";
    // Rewrites the file with two points while the wizard is open, between the offset button and
    // Import.
    const auto change = Action::look(
        [this](std::int16_t) { sandbox->write_posix("survey.xyz", "100,200,1\n110,200,2\n"); });
    EXPECT_EQ(import(first, {Action::click_on(W::item_offset_button), change}), W::item_cancel);
    // Three points were read for the offset, so this alert shows that the import used the new
    // content.
    EXPECT_EQ(alert_messages(), std::vector<std::string>{insufficient});
    // The offset pass and the import's, the file having changed between.
    EXPECT_EQ(reads(), 2);
    host().clear_alerts();
    EXPECT_EQ(import(first, {Action::click_on(W::item_offset_button)}), W::item_import);
    // One more than before: the button's pass in this new run, and none for the import.
    EXPECT_EQ(reads(), 3) << "the offset pass's points serve the import";
    ASSERT_EQ(meshes().size(), 1u);
    const auto levels = items_of<el::Mesh_level_point>(meshes()[0]->memo.fields[8]);
    ASSERT_EQ(levels.size(), 3u);
    // The reused points still get the offsets: 110 - 100 = 10 here, and 210 - 200 = 10 for y on
    // the third line.
    EXPECT_EQ(levels[1].x, 10.0);
    EXPECT_EQ(levels[2].y, 10.0);
    // A cancel in the offset pass leaves the offsets and reads nothing for the import.
    host::environment_store(host()).progress.cancel_at = 50;
    Seen cancelled;
    EXPECT_EQ(import(first,
                     {Action::set_value_of(W::item_offset_x, 7),
                      Action::click_on(W::item_offset_button), peek(cancelled)},
                     W::item_cancel),
              W::item_cancel);
    // Both the trigger and the request it raised are cleared, or the next import would be
    // cancelled too.
    host::environment_store(host()).progress.cancel_at.reset();
    host::environment_store(host()).progress.cancel_requested = false;
    // The 7 typed before the press is still there, so a cancelled pass writes neither offset.
    EXPECT_EQ(cancelled.offset_x, 7.0);
    EXPECT_EQ(cancelled.offset_y, 0.0);
    expect_idle(cancelled);
    // The cancelled pass is counted as well, since its entry is logged although it did not finish.
    EXPECT_EQ(reads(), 4);
    // The progress display must be closed after a cancel too.
    EXPECT_FALSE(host::environment_store(host()).progress.open);
    // Other settings read the file again.
    EXPECT_EQ(import(first, {Action::click_on(W::item_offset_button),
                             Action::set_value_of(W::item_multiplier, 2)}),
              W::item_import);
    // The multiplier changed after the button's pass, so its points no longer fit the settings and
    // the import reads again: 4 + 2 = 6.
    EXPECT_EQ(reads(), 6);
}

} // namespace
