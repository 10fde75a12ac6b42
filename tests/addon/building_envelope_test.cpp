// Place Building Envelope through the real module: the selection alert, Cancel, the envelope
// mesh with its record, attributes, links and solid links, the boundary objects it takes and
// leaves, a failure half-way shown to the user, and the updates on later edits of the terrain
// and of the boundary objects, with and without the host reporting the add-on's own stores.

#include "module_fixture.h"

#include "host/element_links.h"
#include "host/element_services_store.h"
#include "host/element_store.h"
#include "host/library_parts.h"
#include "host/project_store.h"
#include "host/scenario.h"
#include "host/scenario_attributes.h"
#include "host/scenario_change.h"
#include "host/scenario_elements.h"
#include "platform/api/element_records.h"
#include "platform/api/slots.h"
#include "platform/dg/dialog_log.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;
using addon_test::Module_fixture;
using json = nlohmann::ordered_json;

// The menu item passed together with 32500 to menu_command; every run in these tests starts
// through this pair.
constexpr std::int16_t envelope_item = 5;
constexpr std::int16_t wait_box = 32517;
constexpr std::int16_t height_dialog = 32505;

// Builds a boundary object from its two end points: position is the first point, angle the
// direction to the second, "a" the distance between them. From (40, 0) to (40, 30) this gives
// position (40, 0), angle pi/2 and a = 30. The order of the points therefore decides which end
// counts as the A end.
json object(const std::string& id, double x1, double y1, double x2, double y2,
            const json& parameters = json::array())
{
    json made = {{"id", id},
                 {"type", "Object"},
                 {"layer", "Site"},
                 {"part", "Vellacor Boundary"},
                 {"position", {x1, y1}},
                 {"angle", std::atan2(y2 - y1, x2 - x1)},
                 {"a", std::hypot(x2 - x1, y2 - y1)},
                 {"b", 1.0}};
    // With an empty list the key is left out altogether, so the object carries no parameters of
    // its own in the project document.
    if (!parameters.empty())
        made["parameters"] = parameters;
    return made;
}

// Every parameter of the boundary part, with the object's own setback values.
json daylight(double yard, double day_angle, double height, bool with_profile = true)
{
    json list = json::array();
    auto add = [&](const char* name, const char* type, const json& value) {
        list.push_back({{"name", name}, {"type", type}, {"value", value}});
    };
    // Leaving the two profile arrays out gives an object that looks complete until the run tries
    // to write its profile; the half-way failure test depends on this.
    if (with_profile)
    {
        add("edge_distance", "length", json::array({0.0}));
        add("edge_height", "length", json::array({0.0}));
    }
    add("edge_angle", "angle", 0.0);
    add("flip", "boolean", false);
    // The start and end values begin at zero here and below. The tests read a value other than
    // zero as written by the add-on, and a zero as an end that was left alone.
    for (const char* name : {"startAngle", "endAngle", "startDayAng", "endDayAng"})
        add(name, "angle", 0.0);
    for (const char* name : {"startHeight", "endHeight", "startYard", "endYard"})
        add(name, "length", 0.0);
    add("bHeight", "length", height);
    add("dayAng", "angle", day_angle);
    add("yard", "length", yard);
    add("Show3D", "boolean", false);
    return list;
}

// A terrain on (x0, y0)-(x0 + 40, y0 + 30) whose level points rise 1 m per 10 m along x, on a
// 10 m grid that puts points on its sides too.
json terrain(const std::string& id, double x0 = 0.0, double y0 = 0.0)
{
    json points = json::array();
    for (double x = 0; x <= 40; x += 10)
        for (double y = 0; y <= 30; y += 10)
        {
            // The corners are already in the outline with their heights, so they are not repeated
            // as level points. The 5 by 4 grid has 20 points; without the 4 corners 16 remain, 10
            // of them on the sides and 6 inside.
            const bool corner = (x == 0 || x == 40) && (y == 0 || y == 30);
            if (!corner)
                points.push_back({x0 + x, y0 + y, x / 10});
        }
    // The outline heights follow the same slope as the level points: 0 at x0 and 4 at x0 + 40. The
    // height depends on the distance from x0, so a terrain placed elsewhere has the same shape.
    return {{"id", id},
            {"type", "Mesh"},
            {"layer", "Terrain"},
            {"outline",
             {{"contour",
               {{x0, y0, 0.0}, {x0 + 40, y0, 4.0}, {x0 + 40, y0 + 30, 4.0}, {x0, y0 + 30, 0.0}}}}},
            {"level_points", points}};
}

// The four sides of that terrain. The envelope's ring runs clockwise, (0, 0) up the west side
// first: west and north run with it, south and east are placed against it.
json sides(double x0 = 0.0, double y0 = 0.0, const std::string& prefix = "")
{
    // Each side has its own yard, angle and height (yards 2, 4, 6, 8 and heights 3, 5, 7, 9), so a
    // value found on a neighbour tells which side it came from. The prefix keeps the ids apart
    // when two sites share one project.
    return json::array({object(prefix + "s", x0, y0, x0 + 40, y0, daylight(2, 0.7, 3)),
                        object(prefix + "e", x0 + 40, y0, x0 + 40, y0 + 30, daylight(4, 0.8, 5)),
                        object(prefix + "n", x0, y0 + 30, x0 + 40, y0 + 30, daylight(6, 0.9, 7)),
                        object(prefix + "w", x0, y0, x0, y0 + 30, daylight(8, 1.0, 9))});
}

// Opens small projects, runs the command with its dialog answered beforehand, and reads the
// results back from the host. Elements of the opened project are known by their ids; what the
// add-on makes has none, and that is how the helpers tell the two apart.
class BuildingEnvelope : public Module_fixture
{
  protected:
    // The order of the attribute lists matters, since the tests compare indices counted from 1: in
    // the default lists "Glass" is material 2 and "Empty Fill" is fill 2.
    void open(json elements, const json& materials = json::array({"Brick", "Glass"}),
              const json& fills = json::array({"Solid", "Empty Fill"}),
              json library = json::array({"vellacor.libpart"}))
    {
        json attributes = {
            {"layers", {"Site", "Terrain"}}, {"materials", materials}, {"fills", fills}};
        open_project({{"attributes", attributes}, {"library", library}, {"elements", elements}},
                     "building envelope");
    }
    // The run with the rolling height typed in and OK (or Cancel).
    void run(double height = 12.0, bool ok = true)
    {
        // The answer has to be queued before the command starts, because the dialog runs inside
        // menu_command. Item 2 takes the height, item 3 is OK and item 4 is Cancel; the height is
        // typed in before Cancel as well.
        user().expect(height_dialog, {DG_user_action::set_value_of(2, height),
                                      DG_user_action::click_on(ok ? 3 : 4)});
        loader().menu_command(32500, envelope_item);
    }
    // Looks up an id from the opened project. The envelope has no id, so tests take its guid from
    // envelopes() instead.
    api::Host_guid guid_of(const std::string& id)
    {
        return host::element_store(host()).named.at(id);
    }
    // Returns pointers to the store's own elements. A test that goes on to edit the project takes
    // the guid out first and looks the element up again afterwards.
    std::vector<const host::Stored_element*> of_type(std::uint32_t type)
    {
        std::vector<const host::Stored_element*> found;
        for (const host::Stored_element* element : host::element_store(host()).all())
            if (element->record.header.type == type)
                found.push_back(element);
        return found;
    }
    // The meshes that are not the fixture's.
    std::vector<const host::Stored_element*> envelopes()
    {
        std::vector<const host::Stored_element*> found;
        // Type 10 is the mesh. A mesh is taken as an envelope when its guid is not among the named
        // ones, which hold the ids of the opened project.
        for (const host::Stored_element* mesh : of_type(10))
        {
            bool named = false;
            for (const auto& [id, guid] : host::element_store(host()).named)
                named = named || guid == mesh->record.header.guid;
            if (!named)
                found.push_back(mesh);
        }
        return found;
    }
    static el::Mesh_record mesh_record(const host::Stored_element& element)
    {
        el::Mesh_record record;
        // Reads the bytes of the stored record as a mesh record. The size is that of the local
        // mesh record, not of the stored one, so this holds only for an element whose type is
        // mesh; envelopes() hands out no others.
        std::memcpy(static_cast<void*>(&record), &element.record, sizeof record);
        return record;
    }
    // The boundary objects the run re-created (not the fixture's).
    std::vector<json> made_objects()
    {
        std::vector<json> found;
        // An object the run left alone keeps its id and is not counted. Four results therefore
        // mean that four objects were replaced, not merely changed in place.
        for (const json& element : host::elements_result(host()))
            if (element["type"] == "Object" && !element.contains("id"))
                found.push_back(element);
        return found;
    }
    // The user's edit of the elements, with the elements the host's selection holds.
    void edit(const std::vector<api::Host_guid>& guids, const api::Element_edit_record& record,
              const std::vector<api::Host_guid>& selected = {})
    {
        auto& selection = host::project_store(host()).selection;
        // The selection made before the run is dropped, so a call without the last argument edits
        // with nothing selected. The new selection has to stand before the edit, as the add-on may
        // look at it while handling the notices.
        selection.clear();
        for (const api::Host_guid& guid : selected)
        {
            platform::api::project::Part_reference reference;
            // The element is used without a check, so every guid passed as selected must still be
            // in the store.
            reference.kind = el::part_reference_kind_of(
                host::element_store(host()).find(guid)->record.header.type);
            reference.guid = guid;
            reference.from_type = 1;
            selection.push_back(reference);
        }
        // The edit and the delivery of its notices are two calls in this order. Results that
        // depend on the add-on following the edit can be read only after the second.
        host::edit_elements(host(), guids, record);
        host::deliver_edit_notifications(host());
    }
    void change_yard(double x, double y, double yard)
    {
        const json at = object_at(x, y);
        // A fatal assertion in a helper leaves the helper, not the test: when no object stands at
        // the point the failure is recorded, the yard stays as it was and the calling test goes
        // on.
        ASSERT_FALSE(at.is_null()) << "no object at " << x << ", " << y;
        const api::Host_guid guid = guid_by_text(at);
        ASSERT_EQ(host::change_object_parameters(host(), guid, {{"yard", yard}}), 0u);
    }
    // The result document shows guids as text, while the host's calls need the binary value. The
    // text is matched against each stored element, and a default guid comes back when none fits.
    api::Host_guid guid_by_text(const json& element)
    {
        for (const host::Stored_element* stored : host::element_store(host()).all())
            if (host::guid_text(stored->record.header.guid) == element["guid"])
                return stored->record.header.guid;
        return api::Host_guid{};
    }
    // The boundary object placed at the point (with its A end there too, when given), as the
    // result document shows it.
    json object_at(double x, double y, std::optional<std::pair<double, double>> a_end = {})
    {
        // Positions are compared within 1e-6, since they can come out of rotations and lengths and
        // need not be exact.
        auto at = [](const json& point, double px, double py)
        {
            return std::fabs(point[0].get<double>() - px) < 1e-6 &&
                   std::fabs(point[1].get<double>() - py) < 1e-6;
        };
        // Returns a copy of the first match, so a test can keep it and compare it with the state
        // after an edit; null means no match. South and west are both placed at (0, 0), so finding
        // one of them for certain takes the A end as well: (40, 0) for south, (0, 30) for west.
        for (const json& element : host::elements_result(host()))
            if (element["type"] == "Object" && at(element["position"], x, y) &&
                (!a_end || at(element["a_end"], a_end->first, a_end->second)))
                return element;
        return nullptr;
    }
    // Brings the value forms to one number: an array gives the entry of its first row at the
    // column, a boolean gives 1 or 0, and a plain number is returned as it is. A missing name
    // fails the test without stopping it, and the 0.0 returned then is not a real value.
    static double parameter(const json& object, const std::string& name, std::size_t column = 0)
    {
        for (const json& entry : object["parameters"])
            if (entry["name"] == name)
            {
                const json& value = entry["value"];
                if (value.is_array())
                    return value[0][column].get<double>();
                return value.is_boolean() ? (value.get<bool>() ? 1.0 : 0.0) : value.get<double>();
            }
        ADD_FAILURE() << "no parameter " << name;
        return 0.0;
    }
    std::size_t model_rebuilds() { return host::project_store(host()).rebuild_model_count; }
    // Searches the log of the dialogs shown, including those closed since, so it can be asked
    // after the command has returned.
    std::vector<DG_dialog_record> dialogs_of(std::int16_t resource)
    {
        std::vector<DG_dialog_record> found;
        for (const DG_dialog_record& dialog : DG_dialog_log())
            if (dialog.resource_id == resource)
                found.push_back(dialog);
        return found;
    }
};

const std::string no_mesh_text =
    "This tool requires a selection of mesh elements to work against.  Please select at least one "
    "mesh and re-run this tool.";

TEST_F(BuildingEnvelope, WithoutASelectedMeshTheWarningComesAndTheModelIsStillRebuilt)
{
    json elements = sides();
    elements.push_back(terrain("t"));
    open(elements);
    // A boundary object alone is selected. The terrain is in the project, but the command goes by
    // the selection and does not look for a mesh by itself.
    select({"s"});
    loader().menu_command(32500, envelope_item);
    ASSERT_EQ(host().alerts().size(), 1u);
    EXPECT_EQ(host().alerts()[0].alert.type, -2);
    EXPECT_EQ(host().alerts()[0].alert.title, "Place Building Envelope");
    EXPECT_EQ(host().alerts()[0].alert.message, no_mesh_text);
    EXPECT_TRUE(dialogs_of(height_dialog).empty()) << "no dialog before a mesh is found";
    EXPECT_EQ(model_rebuilds(), 1u);
    EXPECT_EQ(undo_step_names(), std::vector<std::string>{"Daylight Indicator"});
}

TEST_F(BuildingEnvelope, CancelChangesNothingShowsNoWaitBoxAndRebuilds)
{
    json elements = sides();
    elements.push_back(terrain("t"));
    open(elements);
    select({"t"});
    // Counting all elements also catches boundary objects that were added or deleted, which the
    // check for envelopes alone would miss.
    const std::size_t before = host::element_store(host()).all().size();
    run(12.0, false);
    EXPECT_EQ(host::element_store(host()).all().size(), before);
    EXPECT_TRUE(envelopes().empty());
    EXPECT_TRUE(dialogs_of(wait_box).empty());
    ASSERT_EQ(dialogs_of(height_dialog).size(), 1u);
    EXPECT_EQ(dialogs_of(height_dialog)[0].width, 230);
    EXPECT_EQ(dialogs_of(height_dialog)[0].title, "Place Building Envelope");
    EXPECT_EQ(model_rebuilds(), 1u);
}

TEST_F(BuildingEnvelope, AMeshWithoutBoundaryObjectsIsSkippedSilently)
{
    open(json::array({terrain("t")}));
    select({"t"});
    run();
    EXPECT_TRUE(envelopes().empty());
    EXPECT_TRUE(host().alerts().empty());
    EXPECT_TRUE(internal_error_dialogs().empty());
    // Unlike after Cancel, the wait box does appear: the height was confirmed and the work began
    // before the mesh turned out to have nothing around it.
    ASSERT_EQ(dialogs_of(wait_box).size(), 1u);
    EXPECT_TRUE(dialogs_of(wait_box)[0].closed);
    EXPECT_EQ(model_rebuilds(), 1u);
}

// Builds the record for moving elements by (dx, dy). The start point keeps its default, so the end
// point is the movement itself. Other operations in these tests start from this record and
// overwrite what differs.
api::Element_edit_record drag(double dx, double dy)
{
    api::Element_edit_record record;
    record.operation = 0x44524147; // 'DRAG'
    record.flag = 1;
    record.end_x = dx;
    record.end_y = dy;
    return record;
}

// The site of the example: the terrain, its four sides and a far object, the terrain and the
// far object selected.
class BuildingEnvelopeSite : public BuildingEnvelope
{
  protected:
    void open_site(const json& materials = json::array({"Brick", "Glass"}),
                   const json& fills = json::array({"Solid", "Empty Fill"}))
    {
        json elements = sides();
        elements.push_back(terrain("t"));
        // Selected but 60 m or more beyond the terrain on both axes, this object shows that being
        // selected is not enough to be taken into the envelope.
        elements.push_back(object("far", 100, 100, 110, 100, daylight(1, 0.5, 2)));
        open(elements, materials, fills);
        select({"t", "far"});
    }
};

struct Height_case
{
    std::optional<double> typed; // none: the dialog's 8.0 confirmed
    // The level is the rolling height as entered, and the top value lies 0.00001 below it: 12.0
    // gives 11.99999, and a height of 0 gives a slightly negative top.
    double level;
    double top;
};

class BuildingEnvelopeHeight : public BuildingEnvelopeSite,
                               public ::testing::WithParamInterface<Height_case>
{
};

TEST_P(BuildingEnvelopeHeight, TheEnvelopeIsTheDrapedRingRaisedByTheRollingHeightInGlass)
{
    open_site();
    const Height_case& c = GetParam();
    if (c.typed)
        run(*c.typed);
    else
    {
        // OK is clicked without typing, so the height that arrives is the one the dialog opened
        // with.
        user().expect(height_dialog, {DG_user_action::click_on(3)});
        loader().menu_command(32500, envelope_item);
    }
    ASSERT_EQ(envelopes().size(), 1u);
    const el::Mesh_record record = mesh_record(*envelopes()[0]);
    EXPECT_DOUBLE_EQ(record.level, c.level);
    EXPECT_DOUBLE_EQ(record.value_144, c.top);
    EXPECT_EQ(record.material_top, 2) << "Glass";
    EXPECT_EQ(record.material_bottom, 2);
    EXPECT_EQ(record.material_side, 2);
    EXPECT_EQ(record.fill, 2) << "Empty Fill";
    EXPECT_EQ(record.pen4, 0);
    EXPECT_EQ(record.value_130, 0);
    // The ring's four corners and the ten terrain points on its sides.
    EXPECT_EQ(record.counts.points, 14 + 1);
}

INSTANTIATE_TEST_SUITE_P(Heights, BuildingEnvelopeHeight,
                         ::testing::Values(Height_case{12.0, 12.0, 11.99999},
                                           Height_case{0.0, 0.0, -0.00001},
                                           Height_case{std::nullopt, 8.0, 7.99999}));

TEST_F(BuildingEnvelopeSite, OneStepMakesTheLinksAndTheObjectsDataAndLeavesTheFarObject)
{
    open_site();
    // The whole object is kept, not just its place, so any change to its parameters, level or guid
    // would show in the comparison after the run.
    const json far_before = object_at(100, 100);
    run();
    ASSERT_EQ(envelopes().size(), 1u);
    EXPECT_EQ(undo_step_names(), std::vector<std::string>{"Daylight Indicator"});
    EXPECT_EQ(model_rebuilds(), 1u);
    EXPECT_EQ(object_at(100, 100), far_before) << "selected, but far from the terrain";

    const std::vector<json> made = made_objects();
    ASSERT_EQ(made.size(), 4u);
    for (const json& side : made)
    {
        EXPECT_EQ(parameter(side, "Show3D"), 1.0);
        EXPECT_EQ(side["level"], 0.0);
    }
    // The clockwise ring comes down the east side from (40, 30) to (40, 0), while this object was
    // drawn from (40, 0) to (40, 30), so it needs the flip. North is drawn from (0, 30) to (40,
    // 30), as the ring goes.
    EXPECT_EQ(parameter(object_at(40, 0), "flip"), 1.0) << "east runs against the ring";
    EXPECT_EQ(parameter(object_at(0, 30), "flip"), 0.0) << "north runs with it";

    const api::Host_guid terrain_guid = guid_of("t");
    const api::Host_guid envelope = envelopes()[0]->record.header.guid;
    const auto& links = host::element_links_store(host());
    ASSERT_NE(links.find(terrain_guid, envelope), nullptr);
    EXPECT_EQ(links.find(terrain_guid, envelope)->value, 10u);
    // One link for the envelope and one for each side make five. The later updates depend on these
    // links, as the terrain's edits are passed on to its link targets.
    EXPECT_EQ(links.targets(terrain_guid).size(), 5u) << "the envelope and the four objects";
    EXPECT_TRUE(links.has_solid_link(envelope, terrain_guid));
    std::size_t cuts = 0;
    // Each comparison adds 1 or 0, so the sum counts the links with the 'SSUB' operation whose
    // target is the envelope, one for each boundary object.
    for (const host::Solid_link& link : links.solid_links)
        cuts += link.operation == 0x53535542 && link.target == envelope; // 'SSUB'
    EXPECT_EQ(cuts, 4u);
    EXPECT_TRUE(host().report_lines().empty());
}

struct Refusal_case
{
    api::Host_result code;
    const char* text;
};

class BuildingEnvelopeRefusal : public BuildingEnvelopeSite,
                                public ::testing::WithParamInterface<Refusal_case>
{
};

TEST_P(BuildingEnvelopeRefusal, ARefusedSolidLinkOfTheTerrainIsReportedAndTheRunGoesOn)
{
    // The refusal is set after the project is open and before the run, so that it meets the first
    // solid link the run asks for.
    open_site();
    // The terrain's link comes first; the objects' links after it are made.
    host::element_store(host()).inject(api::slot_ACAPI_Element_SolidLink_Create, GetParam().code,
                                       1);
    run();
    // One line, not five: the refusal hit a single call, and the four links of the objects raised
    // nothing further.
    ASSERT_EQ(host().report_lines().size(), 1u);
    EXPECT_EQ(host().report_lines()[0].text, GetParam().text);
    EXPECT_EQ(host().report_lines()[0].flag, 1u) << "also shown as a message";
    EXPECT_EQ(made_objects().size(), 4u);
}

// A link that exists already has a text of its own. The other code gets the general text, which
// names the call that failed.
INSTANTIATE_TEST_SUITE_P(
    Answers, BuildingEnvelopeRefusal,
    ::testing::Values(
        Refusal_case{api::err_solid_link_exists, "Solid Link already exists between the elements"},
        Refusal_case{api::err_bad_argument, "ACAPI_Element_SolidLink_Create has failed"}));

TEST_F(BuildingEnvelopeSite, MissingGlassAndEmptyFillFallBackToMaterial3AndFill65)
{
    // Neither name is in these lists. The fallback indices are written as fixed numbers, although
    // each list has just one entry.
    open_site(json::array({"Brick"}), json::array({"Solid"}));
    run();
    ASSERT_EQ(envelopes().size(), 1u);
    const el::Mesh_record record = mesh_record(*envelopes()[0]);
    EXPECT_EQ(record.material_top, 3);
    EXPECT_EQ(record.fill, 65);
}

TEST_F(BuildingEnvelopeSite, TheGenericGlassStandsInForGlass)
{
    open_site(json::array({"Brick", "Stone", "_GEN-Glass Clear"}));
    run();
    ASSERT_EQ(envelopes().size(), 1u);
    EXPECT_EQ(mesh_record(*envelopes()[0]).material_top, 3);
    EXPECT_EQ(made_objects().size(), 4u);
}

TEST_F(BuildingEnvelope, TwoMeshesGetTwoEnvelopesEachLinkedFromItsOwnTerrain)
{
    json elements = sides();
    // The second site is the first one moved 100 m along x, with ids such as "bs" and "be". The
    // terrains cover x from 0 to 40 and from 100 to 140, so no side lies near both.
    for (const json& side : sides(100, 0, "b"))
        elements.push_back(side);
    elements.push_back(terrain("t1"));
    elements.push_back(terrain("t2", 100, 0));
    open(elements);
    select({"t1", "t2"});
    run();
    ASSERT_EQ(envelopes().size(), 2u);
    const auto& links = host::element_links_store(host());
    for (const char* id : {"t1", "t2"})
        EXPECT_EQ(links.targets(guid_of(id)).size(), 5u) << id;
    EXPECT_EQ(made_objects().size(), 8u);
}

TEST_F(BuildingEnvelopeSite, ASecondRunMakesASecondEnvelopeAndRecreatesTheObjects)
{
    open_site();
    run();
    // The selection from open_site still holds the terrain. This run meets the objects made by the
    // first one and replaces them again, so their number stays at four, while the envelope is
    // added beside the first.
    run();
    EXPECT_EQ(envelopes().size(), 2u);
    EXPECT_EQ(made_objects().size(), 4u);
    EXPECT_EQ(model_rebuilds(), 2u);
}

TEST_F(BuildingEnvelope, AFailureHalfWayClosesTheWaitBoxAndIsShownWithItsText)
{
    // Boundary objects without "edge_distance": the envelope is made before the profile write
    // fails. It stays in the step, and the user is told.
    json elements = json::array();
    // Each side is taken by value because its parameters are replaced before it goes into the
    // project.
    for (json side : sides())
    {
        side["parameters"] = daylight(2, 0.7, 3, false);
        elements.push_back(side);
    }
    elements.push_back(terrain("t"));
    open(elements);
    select({"t"});
    run();
    EXPECT_EQ(envelopes().size(), 1u);
    EXPECT_EQ(undo_step_names(), std::vector<std::string>{"Daylight Indicator"});
    EXPECT_EQ(model_rebuilds(), 1u);
    const std::vector<DG_dialog_record> errors = internal_error_dialogs();
    ASSERT_EQ(errors.size(), 1u);
    bool named = false;
    // The text may be in any item of the dialog, so all of them are searched for the parameter
    // name.
    for (const DG_item_snapshot& item : errors[0].final_items)
        named = named || item.text.find("edge_distance") != std::string::npos;
    EXPECT_TRUE(named) << "the details name the missing parameter";
    // The wait box was shown, and closed before the error dialog came up.
    std::size_t wait_at = 0, error_at = 0;
    // The positions are stored plus one, so 0 means not found. The log is in the order the dialogs
    // came up. An error dialog that is missing leaves error_at at 0 and fails the comparison
    // below, as wait_at is at least 1 by then.
    for (std::size_t i = 0; i < DG_dialog_log().size(); ++i)
    {
        if (DG_dialog_log()[i].resource_id == wait_box)
            wait_at = i + 1;
        if (DG_dialog_log()[i].resource_id == 0)
            error_at = i + 1;
    }
    ASSERT_NE(wait_at, 0u);
    EXPECT_LT(wait_at, error_at);
    EXPECT_TRUE(dialogs_of(wait_box)[0].closed);
}

TEST_F(BuildingEnvelopeSite, DraggingTheTerrainAloneMovesTheEnvelopeAndTheObjects)
{
    open_site();
    run();
    ASSERT_EQ(envelopes().size(), 1u);
    const api::Host_guid envelope = envelopes()[0]->record.header.guid;
    // Only the terrain is edited and nothing is selected, so whatever else moves was moved by the
    // add-on. East goes from (40, 0) to (45, 0) and north from (0, 30) to (5, 30).
    edit({guid_of("t")}, drag(5, 0));
    EXPECT_FALSE(object_at(45, 0).is_null()) << "east moved with the terrain";
    EXPECT_FALSE(object_at(5, 30).is_null()) << "north moved with the terrain";
    const host::Stored_element* moved = host::element_store(host()).find(envelope);
    ASSERT_NE(moved, nullptr);
    // The terrain, the envelope, the four sides and the far object make seven: the update moves
    // what is there and leaves no copies behind.
    EXPECT_EQ(host::elements_result(host()).size(), 7u);
    json envelope_json;
    for (const json& element : host::elements_result(host()))
        if (element["guid"] == host::guid_text(envelope))
            envelope_json = element;
    // The ring starts at (0, 0), so after a drag of 5 along x its first point has x = 5.
    EXPECT_DOUBLE_EQ(envelope_json["outline"][0]["points"][0][0].get<double>(), 5.0);
}

TEST_F(BuildingEnvelopeSite, ADragOfTerrainAndEnvelopeTogetherMovesTheEnvelopeOnce)
{
    open_site();
    run();
    ASSERT_EQ(envelopes().size(), 1u);
    const api::Host_guid envelope = envelopes()[0]->record.header.guid;
    // The envelope is both edited and selected here. Following the terrain on top of the host's
    // own move would put its first point at x = 10 instead of 5.
    edit({guid_of("t"), envelope}, drag(5, 0), {guid_of("t"), envelope});
    json envelope_json;
    for (const json& element : host::elements_result(host()))
        if (element["guid"] == host::guid_text(envelope))
            envelope_json = element;
    EXPECT_DOUBLE_EQ(envelope_json["outline"][0]["points"][0][0].get<double>(), 5.0)
        << "the host's own edit moved it; the add-on left it";
    EXPECT_FALSE(object_at(45, 0).is_null()) << "the objects moved with the terrain";
}

struct Edit_case
{
    const char* operation;
    bool followed;
};

class BuildingEnvelopeEdit : public BuildingEnvelopeSite,
                             public ::testing::WithParamInterface<Edit_case>
{
};

TEST_P(BuildingEnvelopeEdit, OnlyDragsElevationsMirrorsAndRotationsOfTheTerrainAreFollowed)
{
    open_site();
    run();
    const char* name = GetParam().operation;
    api::Element_edit_record record = drag(5, 0);
    // Packs the four letters with the first in the highest byte, so "DRAG" gives 0x44524147, the
    // value drag() uses. The casts to an unsigned byte keep a negative char from spreading into
    // the higher bytes.
    record.operation = std::uint32_t(std::uint8_t(name[0])) << 24 |
                       std::uint32_t(std::uint8_t(name[1])) << 16 |
                       std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint8_t(name[3]);
    // A mirror about the line x = 20 and a half turn about (20, 0) both take east to (0, 0) and
    // its A end to (0, 30) or (0, -30); a drag and a stretch move it to (45, 0); an elevation
    // lifts it.
    if (std::string(name) == "MIRR")
    {
        // The axis runs from (20, 0) to (20, 1), so a point at x lands at 40 - x.
        record.begin_x = 20;
        record.end_x = 20;
        record.end_y = 1;
    }
    if (std::string(name) == "ROTZ")
    {
        // Seen from the origin (20, 0), the start (21, 0) and the end (19, 0) lie in opposite
        // directions, which makes the half turn.
        record.origin_x = 20;
        record.begin_x = 21;
        record.end_x = 19;
        record.end_y = 0;
    }
    if (std::string(name) == "ELEV")
    {
        // The record began as a drag of 5 along x; without this reset that movement would still be
        // in it beside the lift.
        record.end_x = 0;
        record.end_z = 1.5;
    }
    // East is found by its place before the edit but by its guid afterwards, since the place is
    // what may change. It also means the object has to be moved, not replaced.
    const json east_before = object_at(40, 0);
    edit({guid_of("t")}, record);
    json east_after;
    for (const json& element : host::elements_result(host()))
        if (element["guid"] == east_before["guid"])
            east_after = element;
    ASSERT_FALSE(east_after.is_null());
    // For an operation that is not followed the whole object must be equal, not just its position.
    if (!GetParam().followed)
        EXPECT_EQ(east_after, east_before) << name;
    else if (std::string(name) == "ELEV")
        EXPECT_DOUBLE_EQ(east_after["level"].get<double>(), 1.5);
    else
        EXPECT_NE(east_after["position"], east_before["position"]) << name;
}

INSTANTIATE_TEST_SUITE_P(Operations, BuildingEnvelopeEdit,
                         ::testing::Values(Edit_case{"DRAG", true}, Edit_case{"ELEV", true},
                                           Edit_case{"MIRR", true}, Edit_case{"ROTZ", true},
                                           Edit_case{"STRE", false}, Edit_case{"RSIZ", false}));

// A boundary object X from (0, 0) to (10, 0), watched and linked to one neighbour B; X's yard
// changes to 5.
struct Neighbour_case
{
    const char* name;
    double x1, y1, x2, y2;
    bool flip;
    bool mirrored;
    // The yards expected on the neighbour afterwards: 5 is the changed object's new yard, 0 the
    // starting value of an end that was not touched.
    double start_yard;
    double end_yard;
};

class BuildingEnvelopeNeighbour : public BuildingEnvelope,
                                  public ::testing::WithParamInterface<Neighbour_case>
{
};

TEST_P(BuildingEnvelopeNeighbour, TheNeighboursEndNearestAnEndOfTheChangedObjectTakesItsYard)
{
    const Neighbour_case& c = GetParam();
    json neighbour = object("b", c.x1, c.y1, c.x2, c.y2, daylight(1, 0.5, 2));
    // The value is replaced in the list before the project opens, so the neighbour is flipped from
    // the start and its flip is not part of the change being tested.
    for (json& entry : neighbour["parameters"])
        if (entry["name"] == "flip")
            entry["value"] = c.flip;
    neighbour["mirror"] = c.mirrored;
    open(json::array({object("x", 0, 0, 10, 0, daylight(2, 0.7, 3)), neighbour}));
    // No envelope is run here, so the watch and the link that a run would set up are put in by
    // hand. The link leads from the changed object to its neighbour, the direction in which the
    // new yard travels.
    host::element_services_store(host()).watched.push_back(guid_of("x"));
    host::element_links_store(host()).link(guid_of("x"), guid_of("b"), 0);
    ASSERT_EQ(host::change_object_parameters(host(), guid_of("x"), {{"yard", 5}}), 0u);
    json b;
    for (const json& element : host::elements_result(host()))
        if (element.value("id", "") == "b")
            b = element;
    EXPECT_EQ(parameter(b, "startYard"), c.start_yard) << c.name;
    EXPECT_EQ(parameter(b, "endYard"), c.end_yard) << c.name;
    // The neighbour's own height is 2 and the changed object's is 3, so a 3 shows that the height
    // was taken over together with the yard.
    if (c.start_yard == 5)
    {
        EXPECT_EQ(parameter(b, "startHeight"), 3.0) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildingEnvelopeNeighbour,
    ::testing::Values(Neighbour_case{"placed at X's end", 10, 0, 10, 10, false, false, 5, 0},
                      Neighbour_case{"placed there, flipped", 10, 0, 10, 10, true, false, 0, 5},
                      Neighbour_case{"placed there, mirrored", 10, 0, 10, 10, false, true, 0, 5},
                      Neighbour_case{"mirrored and flipped", 10, 0, 10, 10, true, true, 5, 0},
                      Neighbour_case{"its A end at X's start", 0, -10, 0, 0, false, false, 0, 5},
                      Neighbour_case{"0.19 away", 10.19, 0, 10.19, 10, false, false, 5, 0},
                      Neighbour_case{"0.21 away", 10.21, 0, 10.21, 10, false, false, 0, 0},
                      Neighbour_case{"both ends as near", 10, 0.1, 10, -0.1, false, false, 5, 5}));

// A host answering more link targets than its handle holds: the first target only, with a
// count of 1000.
api::Host_result short_link_list(const api::Host_guid* source, GSHandle* targets,
                                 std::int32_t* count)
{
    const std::vector<api::Host_guid> all =
        host::element_links_store(*host::Host::current()).targets(*source);
    *count = 1000;
    *targets = nullptr;
    // For a source without links the handle stays null although the count already says 1000, so
    // the count alone does not show that there is something to read.
    if (all.empty())
        return 0;
    *targets = BMAllocateHandle(sizeof(api::Host_guid), 2, 0);
    // The pointer leads to the handle and the handle to the memory, hence the double dereference.
    // The block has room for one guid, so one is copied.
    std::memcpy(**targets, &all[0], sizeof(api::Host_guid));
    return 0;
}

TEST_F(BuildingEnvelopeSite, ALinkListLongerThanItsHandleIsReadOnlyAsFarAsTheHandleGoes)
{
    // The replacement stands before the project opens, so the run as well as the later drag gets
    // its link lists from it.
    host().set_slot_typed<api::slot_host_element_guid_137>(&short_link_list);
    open_site();
    run();
    ASSERT_EQ(envelopes().size(), 1u);
    const api::Host_guid envelope = envelopes()[0]->record.header.guid;
    edit({guid_of("t")}, drag(5, 0));
    json moved;
    for (const json& element : host::elements_result(host()))
        if (element["guid"] == host::guid_text(envelope))
            moved = element;
    EXPECT_DOUBLE_EQ(moved["outline"][0]["points"][0][0].get<double>(), 5.0)
        << "the one target the handle holds, the envelope, follows";
    EXPECT_FALSE(object_at(40, 0).is_null()) << "the objects were not listed";
}

TEST_F(BuildingEnvelopeSite, AChangedYardReachesTheNeighboursStartOrEndAndNothingElse)
{
    open_site();
    run();
    // East (placed at (40, 0), against the ring) meets south at its placement point and north
    // at its A end.
    const json west_before = object_at(0, 0, std::pair(0.0, 30.0));
    // East's A end is (40, 30), where north ends, and its placement point (40, 0) is south's A
    // end. South runs against the ring, so its start is there and startYard takes the 10; north
    // runs with the ring, so endYard does.
    change_yard(40, 0, 10);
    EXPECT_EQ(object_at(0, 0, std::pair(0.0, 30.0)), west_before) << "not linked from east";
    EXPECT_EQ(parameter(object_at(0, 0, std::pair(40.0, 0.0)), "startYard"), 10.0);
    const json north = object_at(0, 30);
    EXPECT_EQ(parameter(north, "endYard"), 10.0);
    EXPECT_EQ(parameter(north, "startYard"), 8.0) << "west's, as the run wrote it";
    EXPECT_EQ(parameter(north, "endAngle"), parameter(north, "startAngle"))
        << "corner angles are not recomputed";
    const json east = object_at(40, 0);
    EXPECT_EQ(parameter(east, "yard"), 10.0);
}

class BuildingEnvelopeLoop : public BuildingEnvelopeSite,
                             public ::testing::WithParamInterface<host::Own_store_notices>
{
};

TEST_P(BuildingEnvelopeLoop, WhenTheHostReportsTheAddOnsOwnStoresAChangedYardStillEnds)
{
    open_site();
    run();
    host::Element_services_store& services = host::element_services_store(host());
    // Switched after the run, so the run itself is not affected and the setting applies to the
    // yard change that follows.
    services.own_stores = GetParam();
    // The mark leaves out everything the run stored, so the count below covers the yard change and
    // what it set off.
    const std::size_t mark = host::element_store(host()).journal_mark();
    change_yard(40, 0, 10);
    // The add-on writes to south and north, and now those writes are reported back to it as
    // changes. If it answered each of them with another update, the objects could go on writing to
    // one another, until the host cuts the notices off and sets this flag.
    EXPECT_FALSE(services.own_notices_cut_off) << "the updates ran on without end";
    // Each neighbour written once: east itself by the user, south and north by the add-on.
    EXPECT_EQ(host::element_store(host()).changes_since(mark).changed.size(), 3u);
    EXPECT_EQ(parameter(object_at(0, 30), "endYard"), 10.0);
    EXPECT_EQ(parameter(object_at(0, 0, std::pair(40.0, 0.0)), "startYard"), 10.0)
        << "south, against the ring, starts at its A end";
}

INSTANTIATE_TEST_SUITE_P(Switch, BuildingEnvelopeLoop,
                         ::testing::Values(host::Own_store_notices::after_callback,
                                           host::Own_store_notices::during_store));

} // namespace
