// Create Mesh from Boundary and Create Boundary from Mesh through the real module: closed and
// open chains, refused creations, the library part missing, layers put back, the sides that
// already carry boundary objects, and the part name compared whole.

#include "module_fixture.h"

#include "host/element_store.h"
#include "host/layer_combinations.h"
#include "host/library_parts.h"
#include "host/project_store.h"
#include "host/scenario.h"
#include "host/scenario_attributes.h"
#include "host/scenario_elements.h"
#include "platform/api/slots.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <string>

namespace
{

namespace api = platform::api;
using addon_test::Module_fixture;
using json = nlohmann::ordered_json;

constexpr double pi = std::numbers::pi;
constexpr std::int16_t create_mesh_item = 3;
constexpr std::int16_t create_boundary_item = 4;

// Describes a boundary object by its two end points: it is placed at the first, turned towards the
// second, and "a" is the distance between them. From (10, 10) to (0, 10) the angle is pi and "a"
// is 10, so swapping the points gives the same side run the other way.
json object(const std::string& id, double x1, double y1, double x2, double y2,
            const std::string& layer = "Site", const std::string& part = "Vellacor Boundary")
{
    return {{"id", id},
            {"type", "Object"},
            {"layer", layer},
            {"part", part},
            {"position", {x1, y1}},
            {"angle", std::atan2(y2 - y1, x2 - x1)},
            {"a", std::hypot(x2 - x1, y2 - y1)},
            {"b", 1.0}};
}

json mesh(const std::string& id, const json& outline, const std::string& layer = "Terrain")
{
    return {{"id", id}, {"type", "Mesh"}, {"layer", layer}, {"outline", outline}};
}

// Sides in the order south, east, north, west, each 10 long. The counts of placed objects in the
// tests below rest on these four sides.
const json square_outline = json::array({{0, 0}, {10, 0}, {10, 10}, {0, 10}});

// Each test opens a project, selects elements by id, runs a menu item and then reads the alerts,
// elements and undo names back from the host. Answers to questions and injected failures must be
// queued before the run that meets them.
class BoundaryTools : public Module_fixture
{
  protected:
    // Sets up layers, the site parts (and "Boundary Element") and the elements, then starts
    // the module.
    void open(const json& elements, const json& layers = json::array({"Site", "Terrain"}),
              bool with_part = true)
    {
        json library = json::array();
        if (with_part)
            library.push_back("vellacor.libpart");
        library.push_back({{"name", "Boundary Element"},
                           {"file", "Boundary Element.gsm"},
                           {"type", 4},
                           {"size", {1.0, 0.0}},
                           {"absolute", true}});
        // Differs from the real part's name only in case, so a comparison that ignored case would
        // wrongly accept its objects.
        library.push_back({{"name", "vellacor boundary"},
                           {"file", "vellacor boundary.gsm"},
                           {"type", 4},
                           {"size", {1.0, 0.0}},
                           {"absolute", true}});
        // A copy, in which "layers" always comes from the argument: a "layers" entry in
        // extra_attributes would be overwritten.
        json attributes = extra_attributes;
        attributes["layers"] = layers;
        open_project({{"attributes", attributes}, {"library", library}, {"elements", elements}},
                     "boundary tools");
    }
    // Elements of the type ("Object", "Mesh") as the result document shows them.
    json of_type(const std::string& type)
    {
        // Built afresh on each call, so a result kept from before a run does not change with it;
        // call again to see the new state.
        json found = json::array();
        for (const json& element : host::elements_result(host()))
            if (element["type"] == type)
                found.push_back(element);
        return found;
    }
    // The objects a test sets up all carry an id, so an object without one was made by the module.
    json made_objects()
    {
        json found = json::array();
        for (const json& element : of_type("Object"))
            if (!element.contains("id"))
                found.push_back(element);
        return found;
    }
    std::vector<std::string> alert_texts()
    {
        std::vector<std::string> texts;
        for (const auto& seen : host().alerts())
            texts.push_back(seen.alert.message);
        return texts;
    }
    // Looks at the last alert only, so an earlier question in the same run does not matter. The
    // ASSERT leaves this helper, not the calling test, and keeps back() from being called on an
    // empty list.
    void expect_alert(std::int16_t type, const std::string& title, const std::string& text)
    {
        ASSERT_FALSE(host().alerts().empty());
        const auto& alert = host().alerts().back().alert;
        EXPECT_EQ(alert.type, type);
        EXPECT_EQ(alert.title, title);
        EXPECT_EQ(alert.message, text);
        EXPECT_EQ(alert.buttons[0], "OK");
    }
    void run(std::int16_t item) { loader().menu_command(32500, item); }

    // Must be filled before open(), which copies it into the project's attributes.
    json extra_attributes = json::object();
};

// The alert texts are compared whole, so the double spaces between sentences count.
const std::string selection_text =
    "This tool requires a selection of boundary items, that will define the border of the new "
    "mesh.  Please select two or more boundary items and re-run this tool.";
const std::string open_text =
    "The selection of boundary objects creates an open polygon. If you wish to proceed, a new "
    "boundary object will be created to close the polygon.";
const std::string polygon_text =
    "The selection of boundary objects do not form a single polygon, or form an invalid "
    "polygon. Please check your selection of boundary objects.";

// n and e both start at (10, 10), while n and w both end at (0, 10), so the ring closes only if
// sides are joined by either end. The slab is selected too and must not disturb the chain. Only s
// lies on "Terrain", which shows that the mesh's layer comes from n, the first one selected.
TEST_F(BoundaryTools, ASquareInAnyOrderAndDirectionMakesOneMeshWithoutAQuestion)
{
    open(json::array({object("n", 10, 10, 0, 10),
                      object("s", 10, 0, 0, 0, "Terrain"),
                      object("w", 0, 0, 0, 10),
                      object("e", 10, 10, 10, 0),
                      {{"id", "wall-free slab"},
                       {"type", "Slab"},
                       {"layer", "Site"},
                       {"outline", square_outline}}}));
    select({"n", "s", "w", "e", "wall-free slab"});
    run(create_mesh_item);
    // The message is evaluated only when the expectation fails, that is when there is an alert, so
    // front() always has an element here.
    EXPECT_TRUE(host().alerts().empty()) << alert_texts().front();
    const json meshes = of_type("Mesh");
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]["layer"], "Site") << "the layer of the first selected object";
    EXPECT_EQ(meshes[0]["outline"][0]["points"].size(), 4u);
    EXPECT_TRUE(made_objects().empty());
    EXPECT_EQ(undo_step_names(), std::vector<std::string>{"Create Mesh"});
}

TEST_F(BoundaryTools, ARingClosedOnTheMillimetreGridIsClosedWithoutASliver)
{
    // The last A end lies 0.4 mm from the first placement point.
    open(json::array({object("a", 0, 0, 10, 0), object("b", 10, 0, 10, 10),
                      object("c", 10, 10, 0, 10), object("d", 0, 10, 0.0004, 0)}));
    // On a 1 mm grid 0.0004 rounds to 0, so d ends on the very point where a starts. Compared
    // exactly, the two points would differ and the chain would count as open.
    select({"a", "b", "c", "d"});
    run(create_mesh_item);
    EXPECT_TRUE(host().alerts().empty()) << "no open-chain question";
    EXPECT_TRUE(made_objects().empty()) << "no closing object 0.4 mm long";
    const json meshes = of_type("Mesh");
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]["outline"][0]["points"].size(), 4u) << "no sliver edge";
}

TEST_F(BoundaryTools, AnOpenUIsClosedOnContinueAndLeftAloneOnCancel)
{
    open(json::array(
        {object("a", 0, 0, 10, 0), object("b", 10, 0, 10, 10), object("c", 0, 10, 10, 10)}));
    select({"a", "b", "c"});
    // Answers count the buttons from 1: 2 is buttons[1], "Cancel", and 1 in the second run is
    // buttons[0], "Continue".
    host().push_alert_answer(2);
    run(create_mesh_item);
    ASSERT_EQ(host().alerts().size(), 1u);
    EXPECT_EQ(host().alerts()[0].alert.message, open_text);
    EXPECT_EQ(host().alerts()[0].alert.type, -2);
    EXPECT_EQ(host().alerts()[0].alert.buttons[0], "Continue");
    EXPECT_EQ(host().alerts()[0].alert.buttons[1], "Cancel");
    EXPECT_TRUE(of_type("Mesh").empty());
    EXPECT_TRUE(made_objects().empty());

    // Without this the count of one alert after the second run would include the first run's
    // question. The selection is left as it was and serves both runs.
    host().clear_alerts();
    host().push_alert_answer(1);
    run(create_mesh_item);
    ASSERT_EQ(host().alerts().size(), 1u);
    const json closing = made_objects();
    ASSERT_EQ(closing.size(), 1u);
    // The chain runs (0, 10) - (10, 10) - (10, 0) - (0, 0): closed from (0, 10) down to (0, 0).
    EXPECT_EQ(closing[0]["part"], "Vellacor Boundary");
    EXPECT_NEAR(closing[0]["position"][0].get<double>(), 0.0, 1e-9);
    EXPECT_NEAR(closing[0]["position"][1].get<double>(), 10.0, 1e-9);
    EXPECT_NEAR(closing[0]["a"].get<double>(), 10.0, 1e-9);
    // Straight down, atan2(-10, 0) gives -pi / 2; the object is expected to carry the same
    // direction as a positive angle, -pi / 2 + 2 pi = 3 pi / 2.
    EXPECT_NEAR(closing[0]["angle"].get<double>(), 3 * pi / 2, 1e-9);
    EXPECT_NEAR(closing[0]["a_end"][1].get<double>(), 0.0, 1e-9);
    ASSERT_EQ(of_type("Mesh").size(), 1u);
    EXPECT_EQ(of_type("Mesh")[0]["outline"][0]["points"].size(), 4u);
    // The cancelled run leaves its undo step name too, although it changed nothing, hence two
    // entries.
    EXPECT_EQ(undo_step_names(), (std::vector<std::string>{"Create Mesh", "Create Mesh"}));
}

// The chain runs from (10, 0) round to (0, 0), so the closing edge goes from (0, 0) to (10, 0).
// Its direction is 0 by atan2, but the object is expected to carry 2 pi; an angle of 0 would fail
// here.
TEST_F(BoundaryTools, AClosingEdgeAlongPlusXTurnsAFullTurn)
{
    open(json::array(
        {object("a", 10, 0, 10, 10), object("b", 10, 10, 0, 10), object("c", 0, 10, 0, 0)}));
    select({"a", "b", "c"});
    host().push_alert_answer(1);
    run(create_mesh_item);
    const json closing = made_objects();
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_NEAR(closing[0]["angle"].get<double>(), 2 * pi, 1e-12);
    EXPECT_NEAR(closing[0]["position"][0].get<double>(), 0.0, 1e-9);
    EXPECT_NEAR(closing[0]["a_end"][0].get<double>(), 10.0, 1e-9);
}

TEST_F(BoundaryTools, ABowTieAndTooFewOrForeignObjectsAreRefusedWithTheirTexts)
{
    // The four objects a to d do form a closed chain with two ends at each corner, but a and c are
    // the diagonals and cross at (5, 5). So it is the crossing that is refused, not a gap.
    open(json::array({object("a", 0, 0, 10, 10), object("b", 10, 10, 10, 0),
                      object("c", 10, 0, 0, 10), object("d", 0, 10, 0, 0),
                      object("other", 0, 0, 10, 0, "Site", "Boundary Element"),
                      object("other2", 10, 0, 10, 10, "Site", "Boundary Element")}));
    select({"a", "b", "c", "d"});
    run(create_mesh_item);
    expect_alert(-2, "Create Mesh", polygon_text);

    // Only a is of the right part, which leaves one boundary item where two are needed; the other
    // two would otherwise continue the chain.
    select({"a", "other", "other2"});
    run(create_mesh_item);
    expect_alert(-2, "Create Mesh", selection_text);
    select({});
    run(create_mesh_item);
    expect_alert(-2, "Create Mesh", selection_text);
    EXPECT_TRUE(of_type("Mesh").empty());
    EXPECT_TRUE(made_objects().empty());
}

TEST_F(BoundaryTools, ObjectsOfOtherPartsOrOfTheNameInOtherCaseDoNotCount)
{
    // The three objects form a closed triangle (0, 0), (10, 0), (10, 10). If b and c were counted,
    // a mesh would come out without an alert, so the refusal shows that the part name was compared
    // whole and by case.
    open(json::array({object("a", 0, 0, 10, 0),
                      object("b", 10, 0, 10, 10, "Site", "vellacor boundary"),
                      object("c", 10, 10, 0, 0, "Site", "Boundary Element")}));
    select({"a", "b", "c"});
    run(create_mesh_item);
    expect_alert(-2, "Create Mesh", selection_text);
    EXPECT_TRUE(of_type("Mesh").empty());
}

TEST_F(BoundaryTools, ARefusedMeshOrClosingObjectAlertsAndTheRunStops)
{
    open(json::array({object("a", 0, 0, 10, 0), object("b", 10, 0, 10, 10),
                      object("c", 10, 10, 0, 10), object("d", 0, 10, 0, 0),
                      object("e", 20, 0, 30, 0), object("f", 30, 0, 30, 10)}));
    select({"a", "b", "c", "d"});
    // The ring is closed, so the mesh is the first element the run creates and takes the injected
    // failure.
    host::element_store(host()).inject(api::slot_host_element_create, 1, 1);
    run(create_mesh_item);
    expect_alert(-1, "Create Mesh", "The mesh could not be created in the project.");
    EXPECT_TRUE(of_type("Mesh").empty());

    host().clear_alerts();
    // e and f leave an open L, so after "Continue" the closing object is created first and takes
    // the failure instead of the mesh.
    select({"e", "f"});
    host().push_alert_answer(1);
    host::element_store(host()).inject(api::slot_host_element_create, 1, 1);
    run(create_mesh_item);
    // The question about the open chain, then the refusal; expect_alert looks at the second.
    ASSERT_EQ(host().alerts().size(), 2u);
    expect_alert(-1, "Create Mesh",
                 "The closing boundary object could not be created in the "
                 "project.");
    EXPECT_TRUE(of_type("Mesh").empty()) << "the run stops before the mesh";
    EXPECT_TRUE(made_objects().empty());
}

TEST_F(BoundaryTools, WithoutThePartNeitherToolChangesAnything)
{
    // The false leaves vellacor.libpart out of the library. "vellacor boundary" is still there,
    // and the alert below shows that it is not taken for the missing part.
    open(json::array(
             {object("a", 0, 0, 10, 0, "Site", "Boundary Element"), mesh("pad", square_outline)}),
         json::array({"Site", "Terrain"}), false);
    select({"pad"});
    run(create_boundary_item);
    expect_alert(-1, "Create Boundary from Mesh",
                 "Unable to load the library part 'Vellacor Boundary'. The Create Boundary from "
                 "Mesh tool cannot run when this library part is unavailable.");
    EXPECT_TRUE(made_objects().empty());
    // The step is named even though no object was placed.
    EXPECT_EQ(undo_step_names(), std::vector<std::string>{"Create Boundary from Mesh"});
}

TEST_F(BoundaryTools, AHiddenAndLockedLayerGetsTheMeshAndIsPutBack)
{
    open(json::array({object("a", 0, 0, 10, 0, "Closed"), object("b", 10, 0, 10, 10, "Closed"),
                      object("c", 10, 10, 0, 10, "Closed"), object("d", 0, 10, 0, 0, "Closed")}),
         json::array({"Site", {{"name", "Closed"}, {"hidden", true}, {"locked", true}}}));
    // Taken once the project is open and before the run, so the comparison at the end covers the
    // flags of all layers reported, not just those of "Closed".
    const json before = host::layer_flags_result(host::project_store(host()));
    select({"a", "b", "c", "d"});
    run(create_mesh_item);
    const json meshes = of_type("Mesh");
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]["layer"], "Closed");
    EXPECT_EQ(host::layer_flags_result(host::project_store(host())), before);
}

TEST_F(BoundaryTools, ALayerCombinationInForceStaysInForce)
{
    // Set before open(), which reads it. The combination gives "Closed" the same flags as the
    // layer list does, so putting it in force and the flags in the project agree from the start.
    extra_attributes["layer_combinations"] = json::array(
        {{{"name", "Plan"},
          {"layers", json::array({{{"layer", "Closed"}, {"hidden", true}, {"locked", true}}})}}});
    open(json::array({object("a", 0, 0, 10, 0, "Closed"), object("b", 10, 0, 10, 10, "Closed"),
                      object("c", 10, 10, 0, 10, "Closed"), object("d", 0, 10, 0, 0, "Closed")}),
         json::array({"Site", {{"name", "Closed"}, {"hidden", true}, {"locked", true}}}));
    const std::int16_t plan = host::project_store(host()).attribute_index(8, "Plan");
    ASSERT_GT(plan, 0);
    // The call answers a reference to the host's current index, so this assignment puts the
    // combination in force.
    host::current_layer_combination(host()) = plan;
    const json before = host::layer_flags_result(host::project_store(host()));
    select({"a", "b", "c", "d"});
    run(create_mesh_item);
    ASSERT_EQ(of_type("Mesh").size(), 1u);
    // Flags that come back are not enough: the layer is hidden and locked with or without the
    // combination, so its index is checked separately.
    EXPECT_EQ(host::current_layer_combination(host()), plan);
    EXPECT_EQ(host::layer_flags_result(host::project_store(host())), before);
}

TEST_F(BoundaryTools, EachMeshSideGetsOneObjectAndASecondRunPlacesNothing)
{
    // The outline starts in the middle of its south side and has an extra vertex on its east
    // side: still four sides.
    const json outline = json::array({{5, 0}, {10, 0}, {10, 4}, {10, 10}, {0, 10}, {0, 0}});
    // "wall" lies on the pad's west side but is of another part, so that side must still get its
    // object.
    open(json::array({mesh("pad", outline), mesh("other", json::array({{20, 0}, {22, 0}, {22, 2}})),
                      object("wall", 0, 0, 0, 0.5, "Site", "Boundary Element")}));
    select({"pad", "other"});
    run(create_boundary_item);
    EXPECT_TRUE(host().alerts().empty());
    const json made = made_objects();
    // Four sides for the pad, whose six vertices include two in the middle of straight sides, and
    // three for the triangle.
    ASSERT_EQ(made.size(), 7u);
    for (const json& object : made)
    {
        EXPECT_EQ(object["part"], "Vellacor Boundary");
        EXPECT_EQ(object["layer"], "Terrain");
        EXPECT_EQ(object["level"], 0.0);
    }
    double pad_length = 0;
    // The pad was selected first, so its objects come first: 4 x 10 = 40. Sides split at (5, 0) or
    // (10, 4) would change both the count and this sum.
    for (std::size_t i = 0; i < 4; ++i)
        pad_length += made[i]["a"].get<double>();
    EXPECT_NEAR(pad_length, 40.0, 1e-9);

    run(create_boundary_item);
    EXPECT_EQ(made_objects().size(), 7u) << "every side now carries a boundary object";
    EXPECT_EQ(undo_step_names(),
              (std::vector<std::string>{"Create Boundary from Mesh", "Create Boundary from Mesh"}));
}

TEST_F(BoundaryTools, ACornerContactOrAForeignPartIsNoBoundaryButAnOverlapAnywhereIs)
{
    // "corner" runs on along the line of the south side but shares only the point (10, 0) with it.
    // "along" covers 7 of the west side's 10, and a partial cover is enough. "foreign" and "lower"
    // lie on the east and north sides but are of other parts, so south, east and north each get an
    // object.
    open(json::array({mesh("pad", square_outline),
                      object("corner", 10, 0, 15, 0, "Site"), // touches at a corner
                      object("along", 0, 10, 0, 3, "Site"),   // on the west side
                      object("foreign", 10, 2, 10, 8, "Site", "Boundary Element"),
                      object("lower", 2, 10, 8, 10, "Site", "vellacor boundary")}));
    select({"pad"});
    run(create_boundary_item);
    EXPECT_EQ(made_objects().size(), 3u) << "only the west side already carries one";
}

TEST_F(BoundaryTools, ABoundaryOnAHiddenLayerIsNotSeenByTheScan)
{
    // "along" has the same place as in the test before, where it kept the west side from getting
    // an object. Here its layer is hidden, so all four sides get one.
    open(json::array({mesh("pad", square_outline), object("along", 0, 10, 0, 3, "Closed")}),
         json::array({"Site", "Terrain", {{"name", "Closed"}, {"hidden", true}}}));
    select({"pad"});
    run(create_boundary_item);
    EXPECT_EQ(made_objects().size(), 4u);
}

TEST_F(BoundaryTools, NoMeshOrARefusedObjectAlertsWithTheirTexts)
{
    open(json::array({mesh("pad", square_outline), object("a", 20, 0, 21, 0)}));
    // a is a boundary object of the right part, yet this tool works from meshes, so the selection
    // counts as having none.
    select({"a"});
    run(create_boundary_item);
    expect_alert(-2, "Create Boundary from Mesh",
                 "This tool requires a selection of mesh elements to work against.  Please "
                 "select at least one mesh and re-run this tool.");

    select({"pad"});
    host::element_store(host()).inject(api::slot_host_element_create, 1, -1);
    run(create_boundary_item);
    expect_alert(-1, "Create Boundary from Mesh",
                 "A boundary object could not be created in the project.");
    // a has an id and is left out of this list, so empty means that none of the pad's four sides
    // got an object.
    EXPECT_TRUE(made_objects().empty());
}

} // namespace
