// Survey Boundary and Place North Arrow through the real module: the palette's presses, a
// flip the host refuses, the start point cancelled or failing, the arrow placed, turned and
// refused, the north kept in range, and the layer question of the object settings.

#include "module_fixture.h"

#include "host/element_services_store.h"
#include "host/element_store.h"
#include "host/environment_store.h"
#include "host/library_file.h"
#include "host/library_parts.h"
#include "host/parameter_list.h"
#include "host/project_store.h"
#include "host/site_settings.h"
#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"
#include "platform/api/slots.h"
#include "platform/gsroot/guid.h"
#include "platform/gsroot/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;
using addon_test::Module_fixture;

constexpr double pi = std::numbers::pi;
constexpr std::uint32_t line_type = 19;
constexpr std::uint32_t object_type = 6;

// Copies the bytes out with memcpy, since a double at a raw byte offset can't be read through a
// cast pointer without breaking the aliasing rules. Nothing checks the offset or T: the caller
// must name a field that lies wholly inside the record and has exactly that type.
template <class T> T field(const el::Element_record& record, std::size_t offset)
{
    T value{};
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof value);
    return value;
}

// Gives the GUID in the text form that the arrowGUID parameter is compared with.
std::string guid_text(const api::Host_guid& guid)
{
    return APIGuid2GSGuid(guid).ToString();
}

class SiteTools : public Module_fixture
{
  protected:
    // Layers "Site" and "Survey" (and "Locked" with the given flags), the site tools' parts,
    // north pi/2 under an angle unit other than 4; the module started, which brings
    // "Boundary Element" from its own library folder.
    void open_project(bool arrow_parameter = true, std::uint16_t locked_flags = 0x2)
    {
        // The adding order fixes the layer numbers the tests compare with: "Survey" is expected as
        // 2 and "Locked" as 3. A layer put in front of them would shift both.
        host::Project_store& project = host::project_store(host());
        project.add_attribute(2, "Site");
        project.add_attribute(2, "Survey");
        project.add_attribute(2, "Locked", locked_flags);
        std::vector<host::Project_part> parts;
        std::string error;
        // A failing ASSERT leaves this helper only, not the test that called it, so the test would
        // then go on without a started module.
        ASSERT_TRUE(host::read_library_file("vellacor.libpart", parts, error)) << error;
        for (host::Project_part& part : parts)
        {
            // Takes the parameter out of the part before it is added, so the arrow part is still
            // found but has nowhere to keep its own GUID.
            if (!arrow_parameter && part.name == u"Vellacor North Arrow")
                std::erase_if(part.parameters,
                              [](const host::Host_parameter& p) { return p.name == "arrowGUID"; });
            host::add_library_part(host(), part);
        }
        // With the north at pi/2 a bearing of 0 runs along +y and a bearing of 90 along +x; the
        // coordinates and angles expected below rest on this.
        site().set_north(pi / 2);
        site().angle_unit = 1;
        // Comes last, so that the module starts on a project that already has its layers, parts
        // and north.
        start();
    }

    host::Site_store& site() { return host::site_store(host()); }
    host::Element_store& elements() { return host::element_store(host()); }
    // Queues the answer to a point request; the tool takes it while its command runs, so it has to
    // be queued before menu_command.
    void click(double x, double y)
    {
        host::environment_store(host()).inputs.push_back(host::Input_answer::point(x, y));
    }
    // Queues the answer to one opening of the object settings dialog. A test in which the dialog
    // opens twice has to queue two.
    void settings(host::Object_settings_answer answer = {})
    {
        site().object_settings.push_back(std::move(answer));
    }

    // Searches the log from its newest entry back, because palettes of earlier runs stay in it as
    // closed records. 0 means that no palette is open, which is how the tests see that it was
    // closed.
    std::int16_t palette() const
    {
        for (auto it = DG_dialog_log().rbegin(); it != DG_dialog_log().rend(); ++it)
            if (it->resource_id == 32503 && !it->closed)
                return it->dialog_id;
        return 0;
    }
    // Types the bearing and length and presses Add; the click's answer.
    std::int16_t add(double bearing, double length)
    {
        DG_perform_action(palette(), DG_user_action::set_value_of(4, bearing));
        DG_perform_action(palette(), DG_user_action::set_value_of(5, length));
        // Both fields have to hold their values before the click. The answer is 0 while the
        // palette stays open and the number of the pressed item when the press closes it, as 3 for
        // Finish.
        return DG_perform_action(palette(), DG_user_action::click_on(1));
    }
    // Item 2 is Flip and item 3 is Finish. The palette is looked up anew on each press, so the
    // press goes to the one now open.
    std::int16_t press(std::int16_t item)
    {
        return DG_perform_action(palette(), DG_user_action::click_on(item));
    }

    // Keeps the store's order, which the tests read as the order of creation: front() is the first
    // element drawn and back() the newest.
    std::vector<const host::Stored_element*> of_type(std::uint32_t type)
    {
        std::vector<const host::Stored_element*> found;
        for (const host::Stored_element* element : elements().all())
            if (element->record.header.type == type)
                found.push_back(element);
        return found;
    }
    // The newest object in the store, or null when there is none; the tests of a refused or
    // cancelled placement check for that null.
    const host::Stored_element* arrow()
    {
        const auto objects = of_type(object_type);
        return objects.empty() ? nullptr : objects.back();
    }
    // Places an arrow at (60, 10) through the tool.
    void place_arrow()
    {
        settings();
        click(60, 10);
        loader().menu_command(32500, 6);
    }
    // The user turns the element about its placement point; the host notifies the add-on.
    void turn(const api::Host_guid& guid, double degrees)
    {
        // Must come before the edit, with the delivery after it, so that the states remembered are
        // those from before the turn.
        host::remember_watched_states(host());
        const host::Stored_element* element = elements().find(guid);
        ASSERT_NE(element, nullptr);
        api::Element_edit_record edit;
        edit.operation = api::fourcc("ROTZ");
        // The placement point is the pivot. The begin point lies 1 to its right and the end point
        // on the unit circle around it, so the angle between them is the turn. For an arrow at
        // (60, 10) turned by 90 degrees, begin is (61, 10) and end is (60, 11).
        edit.origin_x = field<double>(element->record, 272);
        edit.origin_y = field<double>(element->record, 280);
        edit.begin_x = edit.origin_x + 1.0;
        edit.begin_y = edit.origin_y;
        edit.end_x = edit.origin_x + std::cos(degrees * pi / 180.0);
        edit.end_y = edit.origin_y + std::sin(degrees * pi / 180.0);
        ASSERT_EQ(host::edit_elements(host(), {guid}, edit), 0u);
        host::deliver_edit_notifications(host());
    }
    // A running count, so a test takes it before the action and compares the difference.
    std::size_t database_rebuilds() { return host::project_store(host()).rebuild_database_count; }
};

TEST_F(SiteTools, TheLinesOfASurveyFollowTheBearingsUnderTheNorthEachPressOneStep)
{
    // The run starts at (0, 0). Bearing 0 leads to (0, 30), and bearing 270 to (-20, 30), which
    // Flip mirrors about the line's start to (20, 30). Bearing 180 then leads down to (20, 0), and
    // Finish draws the closing line back to (0, 0).
    open_project();
    click(0, 0);
    loader().menu_command(32500, 2);
    EXPECT_TRUE(undo_step_names().empty()) << "the command opens no step";
    ASSERT_NE(palette(), 0);
    EXPECT_EQ(add(0, 30), 0);
    EXPECT_EQ(add(270, 20), 0);
    // Taken before Flip, which replaces the line instead of changing it; the GUID must no longer
    // be found at the end.
    const api::Host_guid before_flip = of_type(line_type).back()->record.header.guid;
    EXPECT_EQ(press(2), 0);
    EXPECT_EQ(add(180, 30), 0);
    // 0.0004 rounds to 0.000, so no line is drawn and the end point stays at (20, 0), yet the
    // press still counts as an undo step.
    EXPECT_EQ(add(0, 0.0004), 0) << "a length of 0 at 3 decimals is a successful Add";
    EXPECT_EQ(press(3), 3);
    EXPECT_EQ(palette(), 0) << "Finish closes the palette";
    // One step for each press: four Adds, one Flip and the Finish. The zero-length Add is among
    // them although it draws nothing, so there are six steps for four lines.
    EXPECT_EQ(undo_step_names(), std::vector<std::string>(6, "Boundary Dialog"));

    // Each row is start x, start y, end x, end y, read from four doubles in a row beginning at
    // offset 168. Each line starts where the one before it ended.
    const double expected[4][4] = {{0, 0, 0, 30}, {0, 30, 20, 30}, {20, 30, 20, 0}, {20, 0, 0, 0}};
    const auto lines = of_type(line_type);
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(field<double>(lines[i]->record, 168 + 8 * k), expected[i][k], 1e-9);
    }
    EXPECT_EQ(elements().find(before_flip), nullptr) << "the flipped line has a new GUID";
    EXPECT_TRUE(internal_error_dialogs().empty());
}

TEST_F(SiteTools, AFlipTheHostRefusesKeepsTheSurveyedEdgeAndItsEndPoint)
{
    open_project();
    click(0, 0);
    loader().menu_command(32500, 2);
    ASSERT_EQ(add(0, 10), 0);
    const api::Host_guid edge = of_type(line_type).front()->record.header.guid;
    // Empties the alert list, so that the single alert counted below can only come from Flip.
    host().clear_alerts();
    // Set after the first Add, so that the creation refused is that of the flipped line and not
    // that of the edge itself.
    elements().inject(api::slot_host_element_create, api::err_bad_argument, 1);
    EXPECT_EQ(press(2), 2) << "a failing Flip closes the palette";
    EXPECT_EQ(palette(), 0);
    ASSERT_EQ(host().alerts().size(), 1u);
    EXPECT_EQ(host().alerts()[0].alert.title, "Survey Boundary");
    EXPECT_EQ(host().alerts()[0].alert.type, -1);
    const auto lines = of_type(line_type);
    ASSERT_EQ(lines.size(), 1u) << "the old edge is not deleted before the new one stands";
    EXPECT_TRUE(lines[0]->record.header.guid == edge);
    // Offset 192 is the end y, still 10 as surveyed; a line flipped about its start would have -10
    // here.
    EXPECT_NEAR(field<double>(lines[0]->record, 192), 10.0, 1e-9);
    EXPECT_EQ(undo_step_names().back(), "Boundary Dialog");
    // The failing press must still close its undo step, or the host would be left with a step open
    // after the palette is gone.
    EXPECT_TRUE(host().undo_steps().back().closed);
}

TEST_F(SiteTools, ACancelledStartClickIsSilentAndLeavesThePaletteClosed)
{
    open_project();
    // Neither a point nor a settings answer is queued, so both boundary commands, the one for
    // objects and the one for lines, have to end before a palette opens.
    for (std::int16_t item : {1, 2})
    {
        loader().menu_command(32500, item);
        EXPECT_EQ(palette(), 0);
    }
    EXPECT_TRUE(host().alerts().empty());
    EXPECT_TRUE(internal_error_dialogs().empty());
    EXPECT_TRUE(undo_step_names().empty());
}

TEST_F(SiteTools, TheBoundaryObjectsTakeTheChosenLayerAndTheClosingOneItsTurn)
{
    open_project();
    click(40, 0);
    host::Object_settings_answer on_survey;
    on_survey.layer = "Survey";
    settings(on_survey);
    loader().menu_command(32500, 1);
    ASSERT_NE(palette(), 0);
    // The settings log checked at the end has two entries for the two runs, so this second command
    // also asked for no settings.
    loader().menu_command(32500, 1); // open already: nothing
    EXPECT_EQ(add(0, 10), 0);
    EXPECT_EQ(add(90, 10), 0);
    EXPECT_EQ(press(3), 3);
    const auto objects = of_type(object_type);
    ASSERT_EQ(objects.size(), 3u);
    // From (40, 0) the bearings 0 and 90 lead to (40, 10) and (50, 10), at angles pi/2 and 0. The
    // closing object runs back by (-10, -10), which is angle 5pi/4 and length sqrt(200), about
    // 14.14.
    const double angles[] = {pi / 2, 0.0, 5 * pi / 4};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(field<double>(objects[i]->record, 128), angles[i], 1e-9);
        EXPECT_EQ(objects[i]->record.header.layer, 2) << "Survey";
    }
    EXPECT_NEAR(field<double>(objects[2]->record, 144), std::sqrt(200.0), 1e-9);

    // Flip turns an object about its placement point; it is replaced with a new GUID.
    click(0, 0);
    settings();
    loader().menu_command(32500, 1);
    ASSERT_EQ(add(0, 5), 0);
    const api::Host_guid first = of_type(object_type).back()->record.header.guid;
    EXPECT_EQ(press(2), 0);
    EXPECT_EQ(elements().find(first), nullptr);
    // Bearing 0 gave the angle pi/2, and Flip adds pi, which makes 3pi/2.
    EXPECT_NEAR(field<double>(of_type(object_type).back()->record, 128), 3 * pi / 2, 1e-9);
    EXPECT_EQ(press(3), 3);

    // The next run offered the settings chosen last.
    ASSERT_EQ(site().object_settings_log.size(), 2u);
    EXPECT_EQ(site().object_settings_log[1].layer, 2);
}

TEST_F(SiteTools, ThePlacedArrowNamesItselfIsWatchedAndTurnsTheNorth)
{
    open_project();
    place_arrow();
    ASSERT_NE(arrow(), nullptr);
    EXPECT_EQ(undo_step_names(), std::vector<std::string>{"Place North Arrow"});
    const api::Host_guid guid = arrow()->record.header.guid;
    EXPECT_EQ(host::element_services_store(host()).is_watched(guid), true);
    el::Memo_record memo;
    ASSERT_EQ(elements().get_memo(guid, memo, el::memo_all_parts), 0u);
    bool named = false;
    std::vector<host::Host_parameter> parameters;
    ASSERT_TRUE(host::read_parameter_handle(memo.parameters, &parameters, nullptr));
    // The host keeps the text in UTF-16, so it is converted before it is compared with the GUID
    // text. One matching parameter is enough, wherever it stands in the list.
    for (const host::Host_parameter& p : parameters)
        named = named || (p.name == "arrowGUID" && CHUnicodeToUTF8(p.text) == guid_text(guid));
    host::dispose_memo_record(memo);
    EXPECT_TRUE(named) << "arrowGUID holds the arrow's own GUID";

    // Taken after the placement, so that the difference below counts the rebuilds of the turn
    // alone.
    const std::size_t rebuilds = database_rebuilds();
    turn(guid, 90);
    // A quarter turn of the arrow is added to the north: pi/2 + pi/2 = pi.
    EXPECT_NEAR(site().north(), pi, 1e-12);
    EXPECT_EQ(database_rebuilds(), rebuilds + 1);
    EXPECT_TRUE(internal_error_dialogs().empty());
}

TEST_F(SiteTools, ATurnedNorthStaysWithinAFullTurnAndASecondEditWaitsForTheRecordlessNotice)
{
    open_project();
    place_arrow();
    ASSERT_NE(arrow(), nullptr);
    const api::Host_guid guid = arrow()->record.header.guid;
    site().set_north(3 * pi / 2);
    turn(guid, 90);
    // 3pi/2 + pi/2 is a full turn and has to wrap to 0. The second check rules out a tiny negative
    // value, which the tolerance of the first would let through.
    EXPECT_NEAR(site().north(), 0.0, 1e-12) << "0, not 2pi";
    EXPECT_GE(site().north(), 0.0);
    turn(guid, -90);
    // 0 - pi/2 would be negative, so a full turn is added, which gives 3pi/2.
    EXPECT_NEAR(site().north(), 3 * pi / 2, 1e-12);

    // Two edits before the notification without a record: only the first turns the north.
    host::remember_watched_states(host());
    // The record is built by hand so that the test decides when the notice without a record
    // arrives. The two turns above both took effect, so the normal delivery leaves the flag clear
    // for this part.
    api::Notification_record record;
    record.code = 12;
    record.header = arrow()->record.header;
    const std::size_t model = host::project_store(host()).rebuild_model_count;
    const double north = site().north();
    // The host notes which element it is telling about, as its own deliveries do.
    auto& delivered = host::element_services_store(host()).delivered;
    delivered.emplace_back(12, guid);
    loader().notify(&record);
    // The arrow has not moved since its last turn, so the difference is 0; the same north is
    // written again and the model rebuilt all the same.
    EXPECT_EQ(host::project_store(host()).rebuild_model_count, model + 1) << "d = 0 still rebuilds";
    EXPECT_EQ(site().written_norths.back(), north);
    const std::size_t writes = site().written_norths.size();
    loader().notify(&record);
    EXPECT_EQ(site().written_norths.size(), writes) << "the turning flag holds it";
    // The notice without a record clears the flag, and the next one with a record is handled
    // again.
    loader().notify(nullptr);
    loader().notify(&record);
    EXPECT_EQ(site().written_norths.size(), writes + 1);
    EXPECT_EQ(site().north(), north) << "not turned: the arrow is as it was";
}

TEST_F(SiteTools, OnlyAnArrowNamingItselfTurnsTheNorth)
{
    open_project();
    place_arrow();
    // A boundary object the envelope tool would watch.
    el::Element_record boundary;
    boundary.header.type = object_type;
    std::memcpy(reinterpret_cast<std::uint8_t*>(&boundary) + 264, "\x01\x00\x00\x00", 4);
    ASSERT_EQ(elements().create(boundary, nullptr), 0u);
    // Put on the watch list by hand, so that the edit's notice reaches the add-on and the north
    // stays because of the add-on's own check.
    host::element_services_store(host()).watched.push_back(boundary.header.guid);
    // An arrow copied without its name.
    el::Element_record copy = arrow()->record;
    copy.header.index = 0;
    copy.header.guid = api::Host_guid{};
    copy.header.has_memo = 0;
    ASSERT_EQ(elements().create(copy, nullptr), 0u);
    host::element_services_store(host()).watched.push_back(copy.header.guid);

    const double north = site().north();
    const std::size_t rebuilds = database_rebuilds();
    turn(boundary.header.guid, 30);
    turn(copy.header.guid, 45);
    EXPECT_EQ(site().north(), north) << "a terrain's rotation repeated on it turns no north";
    // Stronger than comparing the north, since a turn of 0 would also write it. The set_north of
    // open_project does not count as such a write.
    EXPECT_TRUE(site().written_norths.empty());
    EXPECT_EQ(database_rebuilds(), rebuilds);
}

TEST_F(SiteTools, AnArrowPartWithoutItsParameterPlacesNothing)
{
    // The part itself is loaded and both answers are queued, so the absent parameter is what stops
    // the placement.
    open_project(false);
    place_arrow();
    EXPECT_EQ(arrow(), nullptr);
    EXPECT_TRUE(host::element_services_store(host()).watched.empty());
    ASSERT_EQ(host().alerts().size(), 1u);
    const DG_alert& alert = host().alerts()[0].alert;
    EXPECT_EQ(alert.type, -2);
    EXPECT_EQ(alert.title, "Missing Library Part");
    EXPECT_EQ(alert.message, "The library part 'Vellacor North Arrow' has no parameter "
                             "'arrowGUID'.  Please load a current version of the part and "
                             "re-run the tool.");
    EXPECT_EQ(alert.buttons[0], "OK");
    EXPECT_TRUE(internal_error_dialogs().empty());
}

TEST_F(SiteTools, ACancelledArrowClickEndsQuietly)
{
    open_project();
    settings();
    host::environment_store(host()).inputs.push_back(
        host::Input_answer::cancelled(api::fourcc("IPOI")));
    loader().menu_command(32500, 6);
    EXPECT_EQ(arrow(), nullptr);
    EXPECT_TRUE(host().alerts().empty());
    EXPECT_TRUE(internal_error_dialogs().empty()) << "a cancel is no fault to report";
    // The step is in the log although nothing was placed. The boundary commands differ here:
    // cancelled at the start, they record no step.
    EXPECT_EQ(undo_step_names(), std::vector<std::string>{"Place North Arrow"});
}

TEST_F(SiteTools, UnlockingALayerClearsOnlyItsHiddenAndLockedBits)
{
    // The flags are 0x13. Unlocking clears the two low bits and has to leave 0x10 as it was.
    open_project(true, 0x1 | 0x2 | 0x10);
    host::Object_settings_answer on_locked;
    on_locked.layer = "Locked";
    settings(on_locked);
    click(60, 10);
    // Answer 3 is the third button, buttons[2], "Unlock Layer". After it the tool goes on with the
    // layer already chosen, so one settings answer is enough.
    host().push_alert_answer(3);
    loader().menu_command(32500, 6);
    ASSERT_EQ(host().alerts().size(), 1u);
    const DG_alert& alert = host().alerts()[0].alert;
    EXPECT_EQ(alert.title, "Editing...");
    EXPECT_EQ(alert.message, "The Layer named \"Locked\" is locked.  Please unlock it or select "
                             "another layer for this tool.");
    EXPECT_EQ(alert.buttons[2], "Unlock Layer");
    const host::Project_attribute* layer = host::project_store(host()).attribute_at(2, 3);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->flags, 0x10) << "only hidden and locked are the question's";
    ASSERT_NE(arrow(), nullptr);
    EXPECT_EQ(arrow()->record.header.layer, 3);
}

TEST_F(SiteTools, ChooseLayerOpensTheDialogAgainAndCancelEndsIt)
{
    // Bit 0x4 puts the layer outside the workspace, which the tool can't undo by unlocking; the
    // alert therefore has no third button.
    open_project(true, 0x4);
    host::Object_settings_answer on_locked;
    on_locked.layer = "Locked";
    // One answer for each opening: the dialog, Choose Layer, the dialog again, Cancel. Both name
    // the same layer, so the question comes up twice.
    settings(on_locked);
    settings(on_locked);
    host().push_alert_answer(1); // Choose Layer: the dialog again
    host().push_alert_answer(2); // Cancel
    click(60, 10);
    loader().menu_command(32500, 6);
    EXPECT_EQ(site().object_settings_log.size(), 2u);
    ASSERT_EQ(host().alerts().size(), 2u);
    EXPECT_EQ(host().alerts()[0].alert.message,
              "The Layer named \"Locked\" is not in the current workspace.  Please select "
              "another layer for this tool.");
    EXPECT_TRUE(host().alerts()[0].alert.buttons[2].empty());
    EXPECT_EQ(arrow(), nullptr);
    // The layer is settled before the point is asked for, so the queued click is still there after
    // Cancel.
    EXPECT_EQ(host::environment_store(host()).inputs.size(), 1u) << "no click was asked for";
}

} // namespace
