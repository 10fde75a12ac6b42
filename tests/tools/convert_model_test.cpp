// Zuzi vo Vedev: what one story makes of the masses (worked out without the host), the walls
// along an outline, and the tool in the in-process host where the host fails under it: the
// story current at the start is current again, the undoable step closed, and a story list the
// host cannot give makes nothing.

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/event.h"
#include "framework/base/exception.h"
#include "framework/base/story_list.h"
#include "framework/database/plan.h"
#include "framework/database/slab.h"
#include "framework/geometry/box.h"
#include "framework/geometry/path.h"
#include "host/dialog_user.h"
#include "host/element_store.h"
#include "host/project_store.h"
#include "host/story_commands.h"
#include "platform/api/fourcc.h"
#include "platform/api/slot_functions.h"
#include "support/host_fixture.h"
#include "tools/mass/convert_model.h"
#include "tools/mass/mass_story.h"
#include "tools/mass/mass_walls.h"
#include "tools/mass/tool_dialog_items.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;
using Archi_frame::Archi_box;
using Archi_frame::Archi_point;
using Archi_frame::Archi_poly_collection;
using Archi_frame::Archi_polygon;
using item = convert_model::mass_item;

// The two corners given to the box lie on the diagonal at z = 0, so square(10, 0, 4) covers x from
// 10 to 14 and y from 0 to 4. Squares set 10 apart therefore do not touch.
Archi_polygon square(double x, double y, double size)
{
    return Archi_polygon(Archi_box(Archi_point(x, y, 0), Archi_point(x + size, y + size, 0)));
}

// A mass on story 0 (level 0) from `top - height` to `top`.
item mass(double height, double top, const Archi_polygon* outline)
{
    // A null outline stands for a mass whose shape is not known. The bottom follows from the other
    // two numbers: mass(1, 6, &b) runs from 5 to 6.
    return item(0, height, top, outline);
}

// The mass runs from 0 to 8, so it cuts level 3 and passes through the story from 3 to 6. Both
// calls answer true although they collect no outline, so a caller must not take true to mean there
// is something to build from.
TEST(MassStory, AMassWithoutAnOutlineTakesPartInTheLevelTestsAndAddsNoOutline)
{
    const convert_model::mass_items items = {mass(8, 8, nullptr)};
    Archi_poly_collection outlines;
    EXPECT_TRUE(mass_story(3, 6).floor(items, outlines)) << "the level cuts it";
    EXPECT_EQ(outlines.size(), 0);
    double height = 0;
    EXPECT_TRUE(mass_story(3, 6).story_walls(items, 0.3, outlines, height));
    EXPECT_EQ(outlines.size(), 0);
    std::vector<mass_story::walls_run> runs;
    // Here the story runs from 6 to 9 and the mass ends inside it, at 8. Walls up to that top
    // would need an outline, hence false and no run.
    EXPECT_FALSE(mass_story(6, 9).top_walls(items, runs)) << "its top, without an outline";
    EXPECT_TRUE(runs.empty());
}

// The plain height is the story's height less the 0.3 passed in: 6 - 3 - 0.3 = 2.7. One mass whose
// top is exactly 6 lifts this to the full 3.0 for the whole story, whether or not that mass gives
// an outline of its own.
TEST(MassStory, AnyMassEndingAtTheNextLevelGivesTheWallsTheirFullHeight)
{
    const Archi_polygon a = square(0, 0, 4);
    const Archi_polygon b = square(10, 0, 4);
    struct Case
    {
        const char* what;
        convert_model::mass_items items;
        double height;
        std::int32_t outlines;
    };
    // In the second case mass(1, 6) starts at 5, above level 3, so it raises the height yet adds
    // no outline. In the third the mass starts at 0 but has no outline to add. In the last both
    // masses count twice over, for the height and for the outlines.
    const Case cases[] = {
        {"a mass through the story alone", {mass(10, 10, &a)}, 2.7, 1},
        {"another ending at the next level but starting above this one",
         {mass(10, 10, &a), mass(1, 6, &b)},
         3.0,
         1},
        {"one without an outline ending at the next level",
         {mass(10, 10, &a), mass(6, 6, nullptr)},
         3.0,
         1},
        {"both through the story, one ending at the next level",
         {mass(10, 10, &a), mass(6, 6, &b)},
         3.0,
         2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The collection and the height start afresh in every case, so the counts below belong to
        // that case alone.
        Archi_poly_collection outlines;
        double height = 0;
        EXPECT_TRUE(mass_story(3, 6).story_walls(c.items, 0.3, outlines, height));
        EXPECT_DOUBLE_EQ(height, c.height);
        EXPECT_EQ(outlines.size(), c.outlines);
    }
}

TEST(MassStory, TopsAreListedOnceInTheirFirstOrderAndTheirOutlinesAreNeverLetGo)
{
    const Archi_polygon a = square(0, 0, 4);
    const Archi_polygon b = square(10, 0, 4);
    const Archi_polygon c = square(20, 0, 4);
    // Story at 3, next at 6. Tops 5, 4, 5 again, one at 6 (not below the next level) and one
    // at 4.5 starting above the level (not listed, yet its outline joins no top).
    const convert_model::mass_items items = {mass(5, 5, &a), mass(4, 4, &b), mass(5, 5, &c),
                                             mass(6, 6, &a), mass(0.5, 4.5, &c)};
    // The order is that of first appearance, not of size: 5 comes before 4, and the second mass
    // ending at 5 adds no further entry.
    EXPECT_EQ(mass_story(3, 6).tops(items), (std::vector<double>{5, 4}));
    std::vector<mass_story::walls_run> runs;
    ASSERT_TRUE(mass_story(3, 6).top_walls(items, runs));
    ASSERT_EQ(runs.size(), 2u);
    // A run's height is its top less the story's level, 5 - 3 = 2 here and 4 - 3 = 1 for the next
    // run.
    EXPECT_DOUBLE_EQ(runs[0].height, 2.0);
    EXPECT_EQ(runs[0].outlines.size(), 2) << "a and c, both at 5";
    EXPECT_DOUBLE_EQ(runs[1].height, 1.0);
    // Outlines gather from run to run: the first run holds a and c, the second holds those two and
    // b. The mass ending at 4.5 also has c as its outline but adds nothing to the count.
    EXPECT_EQ(runs[1].outlines.size(), 3) << "b with the outlines of the earlier top";
}

TEST(MassStory, TheTopWallsStopAtTheFirstTopWithoutAnOutline)
{
    const Archi_polygon b = square(10, 0, 4);
    // The order of the masses matters here. Top 4 is met first and has no outline, so the work
    // ends before top 5 is looked at.
    const convert_model::mass_items items = {mass(4, 4, nullptr), mass(5, 5, &b)};
    std::vector<mass_story::walls_run> runs;
    EXPECT_FALSE(mass_story(3, 6).top_walls(items, runs));
    EXPECT_TRUE(runs.empty()) << "the later top with its outline is not reached";
}

// Height and top are relative to the mass's own story, so with a story level of 3 this mass runs
// from 3 + 3 - 3 = 3 to 3 + 3 = 6. The three levels tried show which end counts as cut: a bottom
// at the level does, a top at the level does not.
TEST(MassStory, AMassIsMeasuredFromItsHomeStorysLevel)
{
    const Archi_polygon a = square(0, 0, 4);
    item on_first(1, 3, 3, &a);
    // The level is set by hand because the constructor call gives the story's index, 1, and no
    // level. Left at 0, the mass would be measured from the ground.
    on_first.story_level = 3;
    const convert_model::mass_items items = {on_first};
    Archi_poly_collection outlines;
    EXPECT_FALSE(mass_story(0, 3).floor(items, outlines)) << "its bottom lies at 3";
    EXPECT_TRUE(mass_story(3, 6).floor(items, outlines));
    // The successful call before this may have added an outline, so the next one gets an empty
    // collection.
    outlines = Archi_poly_collection();
    EXPECT_FALSE(mass_story(6, 9).floor(items, outlines)) << "a top at the level is not cut";
}

// A wall made from an edge has an arc angle of zero or more. A negative sweep is turned into a
// positive one by swapping the two ends, and the reference code changes from 2 to 0 along with the
// swap.
TEST(MassWallEdge, EachEdgeRunsFromItsStartUnlessItsArcSweepsNegatively)
{
    const Archi_point s(1, 2, 0.5);
    const Archi_point e(4, 6, 0.5);
    struct Case
    {
        double angle;
        bool from_start;
        std::int32_t code;
        double arc;
    };
    // The -1e-9 case sits on the border: so small a sweep counts as straight when the direction is
    // chosen, so the ends stay put, but its size is still kept as 1e-9. With -0.5 the wall runs
    // from e to s with an arc of 0.5.
    const Case cases[] = {
        {0.0, true, 2, 0.0},
        {0.5, true, 2, 0.5},
        {-0.5, false, 0, 0.5},
        {-1e-9, true, 2, 1e-9},
        {2 * std::numbers::pi, true, 2, 2 * std::numbers::pi},
        {-3.0, false, 0, 3.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        const mass_wall_edge wall = mass_wall_edge::of_edge(s, e, c.angle);
        EXPECT_EQ(wall.begin, c.from_start ? s : e);
        EXPECT_EQ(wall.end, c.from_start ? e : s);
        EXPECT_DOUBLE_EQ(wall.begin.z, 0.5) << "the base is the points' height";
        EXPECT_EQ(wall.reference_code, c.code);
        EXPECT_DOUBLE_EQ(wall.arc_angle, c.arc);
    }
}

TEST(MassWallEdge, TheOuterContourIsWalledClockwiseAndItsHolesAreNot)
{
    Archi_polygon outline = square(0, 0, 10);
    outline.add_hole(new Archi_polygon(square(2, 2, 2)));
    const std::vector<mass_wall_edge> walls = mass_wall_edge::along(outline);
    // Four walls for a contour of four sides: a hole that was walled too would bring the count to
    // eight.
    ASSERT_EQ(walls.size(), 4u);
    // The index wraps round, so the last wall must end where the first begins. A gap anywhere in
    // the ring would show here.
    for (std::size_t i = 0; i < walls.size(); ++i)
        EXPECT_EQ(walls[i].end, walls[(i + 1) % walls.size()].begin);
    // Clockwise from (0, 0): up the left side first.
    bool up_the_left = false;
    // The whole ring is searched, so the check fixes the direction without fixing which side comes
    // first. Walls laid counter-clockwise would run from (0, 10) to (0, 0) on the left side and
    // would not match.
    for (const mass_wall_edge& wall : walls)
        up_the_left = up_the_left ||
                      (wall.begin == Archi_point(0, 0, 0) && wall.end == Archi_point(0, 10, 0));
    EXPECT_TRUE(up_the_left);
    EXPECT_TRUE(mass_wall_edge::along(Archi_polygon(false, 4)).empty()) << "no contour";
}

TEST(ToolDialogItems, OkAndCancelCloseWithTheirNumberAndOtherItemsGetTheDefault)
{
    convert_model_dlg dialog;
    // Item -1 gets the same answer as item 2, so it ends as a cancel. An answer of 0 is what the
    // remaining items get.
    const std::pair<std::int16_t, std::int16_t> cases[] = {{1, 1}, {2, 2}, {3, 0}, {7, 0}, {-1, 2}};
    for (const auto& [item, answer] : cases)
        EXPECT_EQ(tool_dialog_item_clicked(dialog, item, 0), answer) << item;
}

// ---- The tool in the host.

// Throws from inside the host's default wall settings while the story of that index is
// current: the walls of that story are about to be made.
std::int16_t failing_story = -1;
// Holds the slot's earlier function so that the failing one can pass calls on. It must be filled
// before failing_defaults is installed, because that function calls it without a null test.
api::slot_function_t<api::slot_host_element_read_defaults> host_defaults = nullptr;

api::Host_result failing_defaults(api::element::Element_record* record,
                                  api::element::Memo_record* memo)
{
    // The cheap tests come first: a null record is not read, and the story list is asked for only
    // when wall defaults (type 1) are wanted. With failing_story at -1 no story of the fixture
    // matches, so calls go straight through.
    if (record != nullptr && record->header.type == 1 &&
        Archi_frame::Archi_story_list().get_current().get_index() == failing_story)
        throw Archi_frame::Archi_except_badindex("Polygon");
    return host_defaults(record, memo);
}

// The stories begin at 0, 3 and 6, so a mass from 0 to 8 cuts all three levels and ends inside the
// last one. Several counts below rest on these levels.
class ConvertModel : public Host_fixture
{
  protected:
    void SetUp() override
    {
        Host_fixture::SetUp();
        activate_addon_module();
        user.install();
        host::project_store(host()).set_stories(
            {{0, 0.0, "Ground"}, {1, 3.0, "First"}, {2, 6.0, "Second"}}, 0);
        el::Element_record defaults;
        defaults.header.type = 8;
        el::Slab_record slab_defaults;
        slab_defaults.header.type = 8;
        slab_defaults.thickness = 0.3;
        // The slab record is laid over the start of the general record, header included. That is
        // why the type is set in the slab record as well: the copy overwrites the one set in
        // defaults.
        std::memcpy(static_cast<void*>(&defaults), &slab_defaults, sizeof slab_defaults);
        host::element_store(host()).set_default(8, 0, defaults);
    }
    void TearDown() override
    {
        // This variable lives outside the fixture, so a value left by one test would make the next
        // test's walls fail too.
        failing_story = -1;
        user.uninstall();
        Archi_frame::Archi_application::instance().drop_context();
        Host_fixture::TearDown();
    }

    Archi_frame::Archi_plan* plan()
    {
        return Archi_frame::Archi_application::instance().get_context()->get_plan();
    }

    // A mass slab on story 0 from 0 to `top`, selected.
    void select_mass(double top, const Archi_polygon& outline = square(0, 0, 5))
    {
        Archi_frame::Archi_slab slab;
        slab.set_thickness(top);
        // The level is the height of the slab's top and the thickness reaches down from it, so
        // giving both the same value puts the bottom at 0.
        slab.get_record().level = top;
        slab.set_polygon(outline);
        // A failed assertion leaves this helper but not the test, so the selection then stays
        // without the mass.
        ASSERT_TRUE(slab.create(plan()));
        api::project::Part_reference reference;
        reference.kind = el::part_reference_kind_of(8);
        reference.guid = slab.get_guid();
        reference.from_type = 1;
        host::project_store(host()).selection.push_back(reference);
    }

    // The answer says that the command was handled, not that anything was built: it is also true
    // after a cancel and when the stories cannot be read.
    bool command(convert_model& tool)
    {
        api::Menu_record record;
        record.menu_list_id = 32500;
        record.item = 8;
        Archi_frame::Archi_menu_event event(&record);
        return tool.menu_command(event);
    }

    // The stories of the elements of the type created since the start, in order.
    std::vector<std::int16_t> created_stories(std::uint32_t type = 1)
    {
        std::vector<std::int16_t> stories;
        // Counting from 0 takes in the test's own setup, so a query for type 8 also lists the mass
        // itself. Elements that can no longer be found are passed over.
        const host::Element_changes changes = host::element_store(host()).changes_since(0);
        for (const api::Host_guid& guid : changes.created)
            if (const host::Stored_element* element = host::element_store(host()).find(guid))
                if (element->record.header.type == type)
                    stories.push_back(element->record.header.story);
        return stories;
    }

    std::int16_t current_story()
    {
        return Archi_frame::Archi_story_list().get_current().get_index();
    }

    host::Dialog_user user;
};

TEST_F(ConvertModel, AFailureWhileTheSecondStoryIsMadeLeavesTheFirstCurrentAndTheStepClosed)
{
    select_mass(8);
    // The present function must be saved before the slot is replaced. In the other order
    // failing_defaults would be saved as its own successor and would call itself without end.
    host_defaults = api::slot_cast<api::slot_function_t<api::slot_host_element_read_defaults>>(
        host().slot(api::slot_host_element_read_defaults));
    set_slot_typed<api::slot_host_element_read_defaults>(&failing_defaults);
    failing_story = 1;

    convert_model tool;
    EXPECT_THROW(command(tool), Archi_frame::Archi_except_badindex);
    EXPECT_EQ(current_story(), 0) << "the story current at the start";
    EXPECT_FALSE(host().undo_step_open());
    // The step stays in the list although the command ended in an exception, and the work of story
    // 0 is kept, not rolled back.
    ASSERT_EQ(host().undo_steps().size(), 1u);
    EXPECT_EQ(host().undo_steps()[0].name, "Zuzi vo Vedev");
    EXPECT_TRUE(host().undo_steps()[0].closed);
    const std::vector<std::int16_t> walls = created_stories();
    // Four walls stand for the four sides of the square outline.
    EXPECT_EQ(walls, std::vector<std::int16_t>(4, 0)) << "story 0's walls, nothing after";
    // The mass, then the floor slabs of stories 0 and 1 (made before the failing walls).
    EXPECT_EQ(created_stories(8), (std::vector<std::int16_t>{0, 0, 1}));
}

// An outline the polygon operations refuse (it crosses itself) is named before anything is
// built, instead of the internal-error dialog.
TEST_F(ConvertModel, AMassWhoseOutlineCannotBeUsedIsNamedAndNothingIsBuilt)
{
    Archi_frame::Archi_path crossing(4, true);
    // Taken in this order the points make a bow tie: the side from (0, 0) to (5, 5) crosses the
    // side from (5, 0) to (0, 5) at (2.5, 2.5).
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {5.0, 5.0}, {5.0, 0.0}, {0.0, 5.0}})
        crossing.add_point(Archi_point(x, y, 0.0));
    select_mass(8, Archi_polygon(crossing));

    convert_model tool;
    command(tool);
    ASSERT_EQ(host().alerts().size(), 1u);
    EXPECT_NE(host().alerts()[0].alert.message.find(
                  "The outline of a slab on story 0 could not be used."),
              std::string::npos)
        << host().alerts()[0].alert.message;
    EXPECT_TRUE(created_stories().empty());
    EXPECT_EQ(created_stories(8), (std::vector<std::int16_t>{0})) << "the mass alone";
}

TEST_F(ConvertModel, TheStoryCurrentAtTheStartIsCurrentAgainAfterARun)
{
    select_mass(8);
    // Starting on story 2 makes the return visible: a run that simply went back to index 0 would
    // fail here.
    host::project_store(host()).set_stories(
        {{0, 0.0, "Ground"}, {1, 3.0, "First"}, {2, 6.0, "Second"}}, 2);
    convert_model tool;
    EXPECT_TRUE(command(tool));
    EXPECT_EQ(current_story(), 2);
    // Four sides on each of three stories make twelve walls. Story 2 has its share because the
    // mass ends at 8, above its level of 6.
    EXPECT_EQ(created_stories().size(), 12u);
    // Every story was gone to in turn, and the first one again at the end.
    std::vector<std::int16_t> visited;
    for (const api::project::Story_command& c : host::story_commands(host()))
        if (c.command == 0)
            visited.push_back(c.index);
    EXPECT_EQ(visited, (std::vector<std::int16_t>{0, 1, 2, 2}));
}

TEST_F(ConvertModel, AStoryListTheHostCannotGiveMakesNothingAndChangesNoStory)
{
    select_mass(8);
    // Only this environment request is answered with an error. It is replaced after the stories
    // and the mass are in place, so the failure meets the command itself.
    host().register_code(api::slot_host_environment_call, api::fourcc("GSTO"),
                         [](void*, void*, void*) { return api::err_not_found; });
    convert_model tool;
    EXPECT_TRUE(command(tool));
    EXPECT_TRUE(created_stories().empty());
    EXPECT_TRUE(host::story_commands(host()).empty());
    EXPECT_FALSE(host().undo_step_open());
}

TEST_F(ConvertModel, TheDialogWritesItsFlagsOnEveryCloseAndACancelMakesNothing)
{
    convert_model tool;
    // The clicks must be queued before the command, which opens the dialog and uses them up. Items
    // 4 and 7 change the two flags and item 2 then cancels, yet the flags keep the changed values.
    user.expect(32510, {DG_user_action::click_on(4), DG_user_action::click_on(7),
                        DG_user_action::click_on(2)});
    EXPECT_TRUE(command(tool));
    EXPECT_EQ(tool.get_dialog().get_use_zones(), 1);
    EXPECT_EQ(tool.get_dialog().get_current_story_only(), 1);
    EXPECT_TRUE(created_stories().empty());

    // The same tool is run again, so flags carried over from the first dialog would still read 1.
    // Zero shows that each opening starts from the defaults.
    user.expect(32510, {DG_user_action::click_on(2)});
    EXPECT_TRUE(command(tool));
    EXPECT_EQ(tool.get_dialog().get_use_zones(), 0) << "the dialog started at slabs";
    EXPECT_EQ(tool.get_dialog().get_current_story_only(), 0);
}

} // namespace
