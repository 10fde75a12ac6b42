// Floor Space Ratio played through the real module in the stand-in host: the dialog's figures,
// the entries it keeps, the slabs and zones of the mass on the stories it needs, the refusals
// and missing parts, the selection message, and the zone-placed entry with its role, its
// configuration file and the host's placement step; a run never starts another run, and no
// size without a number reaches an item or an element.

#include "host/scenario.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#ifndef LANDOVAR_MODULE_PATH
#error "the module's path comes from the build"
#endif

namespace
{

using json = nlohmann::ordered_json;

// Both texts are compared in full with the alert the host records, so a changed word or full stop
// in the add-on fails the tests that use them.
const std::string selection_message = "Please select a single zone before running this tool.";
const std::string stamp_message = "The Basic Zone Stamp is not in the loaded library.";

// Gives the four corners in order from (x0, y0), counter-clockwise when x0 < x1 and y0 < y1. The
// first corner is not repeated at the end.
json rectangle(double x0, double y0, double x1, double y1)
{
    return json::array({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// The category is a name, not a code. It has to be one of the zone_categories in project(), whose
// code the add-on then compares with a role.
json site_zone(const std::string& id, json outline, int story = 0,
               const std::string& category = "Site Area")
{
    json zone = {{"id", id},       {"type", "Zone"}, {"layer", "Site"},
                 {"story", story}, {"name", "Plot"}, {"category", category}};
    // A null outline leaves the key out altogether, which is how the selection test gets a zone
    // without a contour.
    if (!outline.is_null())
        zone["outline"] = std::move(outline);
    return zone;
}

// Stories at 0 and 3 m, the roles' categories, three materials, the zone stamp with its
// template, a 40 x 25 m site zone selected, and the default zone's material Brick.
json project(json elements = json::array({site_zone("site", rectangle(0, 0, 40, 25))}),
             json selection = json::array({"site"}))
{
    // The order of these lists matters, because the tests choose from them by a position that
    // starts at 1: set(24, 2) picks "Main Building" and set(26, 2) picks "Glass". A new entry
    // belongs at the end. The codes "Site" and "site" differ only in case, so two categories match
    // one role when case is ignored.
    return {{"stories",
             {{{"index", 0}, {"level", 0.0}, {"name", "Ground Floor"}},
              {{"index", 1}, {"level", 3.0}, {"name", "First Floor"}}}},
            {"attributes",
             {{"layers", {"Site"}},
              {"materials", {"Concrete", "Glass", "Brick"}},
              {"zone_categories",
               {{{"name", "Site Area"}, {"code", "Site"}},
                {{"name", "Main Building"}, {"code", "Building"}},
                {{"name", "lower site"}, {"code", "site"}}}}}},
            {"library", {"templates-english.libpart", "basic-zone-stamp.libpart"}},
            {"elements", std::move(elements)},
            {"selection", std::move(selection)},
            {"defaults", {{"Zone", {{"layer", "Site"}, {"material", "Brick"}}}}}};
}

// A step picking the tool, with the user's actions in its dialog (none: no dialog expected).
json menu_step(json actions = nullptr)
{
    json step = {{"menu", 10}};
    // Null and an empty array mean different things here: null writes no dialog script at all,
    // while an empty array writes a script without actions.
    if (!actions.is_null())
        step["dialogs"] = {{{"dialog", 32511}, {"actions", std::move(actions)}}};
    return step;
}

// One user entry as the scenario spells it: set(8, 2) becomes {"set_value": [8, 2.0]}. In this
// dialog item 6 is the ratio, 8 the number of stories, 12 the height, 15 the width and 18 the
// depth. Items 21 and 22 choose slabs or zones, 24 is the category and 26 the material.
json set(int item, double value)
{
    return {{"set_value", {item, value}}};
}

// Item 1 confirms the dialog and places the mass; item 2 cancels it.
json click(int item)
{
    return {{"click", item}};
}

// Runs all steps in one scenario, so what the add-on remembers from one step is there for the
// next. Separate calls are used where a test needs a fresh project.
json play(const json& project_value, const json& steps, const json& files = nullptr)
{
    json document = {{"title", "floor space ratio"}, {"project", project_value}, {"steps", steps}};
    if (!files.is_null())
        document["files"] = files;
    host::Scenario scenario;
    std::string error;
    // A function that returns a value cannot use the ASSERT macros, so the run goes on after a
    // failed read. The result may then stay null, and a lookup such as result["steps"] on a const
    // null value throws, which also fails the test.
    EXPECT_TRUE(host::read_scenario(document, ".", scenario, error)) << error;
    json result;
    EXPECT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;
    return result;
}

// Keeps the host's order of creation, which lets the tests compare element i with story i.
json created(const json& step, const std::string& type)
{
    json found = json::array();
    for (const json& element : step["elements"]["created"])
        if (element["type"] == type)
            found.push_back(element);
    return found;
}

// A missing item gives an empty string, which differs from the figures the tests expect and so
// shows up as a failed comparison.
std::string item_text(const json& dialog, int item)
{
    for (const json& entry : dialog["items"])
        if (entry["item"] == item)
            return entry["text"];
    return {};
}

// Returns the whole entry, so callers can read its value, name, enabled or checked state. For a
// missing item the result is null, and ["value"] on that temporary yields null again rather than a
// number.
json item_value(const json& dialog, int item)
{
    for (const json& entry : dialog["values"])
        if (entry["item"] == item)
            return entry;
    return nullptr;
}

// Makes exact comparison possible: the square root of 500 is 22.36067..., which becomes 22361 /
// 1000, the same double as the literal 22.361. Expected sizes must therefore be written with at
// most three decimals.
double round3(double value)
{
    return std::round(value * 1000.0) / 1000.0;
}

// The corners of an outline's contour as read from the result.
std::vector<std::pair<double, double>> corners(const json& element)
{
    std::vector<std::pair<double, double>> out;
    // Only the first contour is read; holes would go unnoticed here.
    for (const json& point : element["outline"][0]["points"])
        out.emplace_back(round3(point[0]), round3(point[1]));
    return out;
}

// ---- The dialog's figures.

struct Figures
{
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // and underscores only.
    const char* name;
    json outline;
    // Played in this order, which matters: each entry recalculates the footprint left by the one
    // before. The test adds the closing Cancel itself.
    json actions;
    // Both texts include the leading space and the unit, exactly as the dialog shows them.
    const char* site_text;
    const char* floor_text;
    // Width and depth are what the edits hold at the end, after their limits are applied, rounded
    // to three decimals.
    double width;
    double depth;
};

class DialogFigures : public ::testing::TestWithParam<Figures>
{
};

// The rule under test is floor area = site area x ratio / stories, with width x depth equal to
// that floor area unless an edit's limit gets in the way. The figures are read when the dialog has
// ended, so Cancel does not hide them.
TEST_P(DialogFigures, ShowAreasAndKeepTheFootprintAtTheFloorArea)
{
    const Figures& figures = GetParam();
    json actions = figures.actions;
    actions.push_back(click(2));
    const json result = play(project(json::array({site_zone("site", figures.outline)})),
                             json::array({menu_step(actions)}));
    const json& step = result["steps"][0];
    // Fatal, because the next line indexes the first dialog.
    ASSERT_EQ(step["dialogs"].size(), 1u);
    const json& dialog = step["dialogs"][0];
    EXPECT_EQ(item_text(dialog, 4), figures.site_text);
    EXPECT_EQ(item_text(dialog, 10), figures.floor_text);
    const json width = item_value(dialog, 15)["value"];
    const json depth = item_value(dialog, 18)["value"];
    // Checked before get<double>(), which would throw on null. JSON has no spelling for NaN or
    // infinity, so this also catches a size that came from a division by zero.
    ASSERT_TRUE(width.is_number() && depth.is_number())
        << "a size without a number: " << width << " x " << depth;
    EXPECT_EQ(round3(width.get<double>()), figures.width);
    EXPECT_EQ(round3(depth.get<double>()), figures.depth);
    EXPECT_EQ(dialog["result"], 2);
    EXPECT_TRUE(step["elements"]["created"].empty()) << "Cancel places nothing";
}

INSTANTIATE_TEST_SUITE_P(
    FloorSpaceRatio, DialogFigures,
    ::testing::Values(
        Figures{"OpensWithTheInitialRatioAndOneStory", rectangle(0, 0, 40, 25), json::array(),
                " 1000.000 m2", " 500.000 m2", 22.361, 22.361},
        Figures{"TwoStoriesKeepTheSquare", rectangle(0, 0, 40, 25), json::array({set(8, 2)}),
                " 1000.000 m2", " 250.000 m2", 15.811, 15.811},
        Figures{"ARatioChangeKeepsTheProportions",
                rectangle(0, 0, 40, 25),
                {set(8, 2), set(15, 20), set(6, 1.0)},
                " 1000.000 m2",
                " 500.000 m2",
                28.284,
                17.678},
        Figures{"AWidthGivesTheDepth",
                rectangle(0, 0, 40, 25),
                {set(8, 2), set(15, 25)},
                " 1000.000 m2",
                " 250.000 m2",
                25.0,
                10.0},
        Figures{"ADepthGivesTheWidth",
                rectangle(0, 0, 40, 25),
                {set(8, 2), set(18, 5)},
                " 1000.000 m2",
                " 250.000 m2",
                50.0,
                5.0},
        Figures{"AreasAreRoundedToThreeDecimals", rectangle(0, 0, 1, 1234.5678), json::array(),
                " 1234.568 m2", " 617.284 m2", 24.845, 24.845},
        // A footprint beyond its edit's limits is shown at the limit, and that is what is read.
        Figures{"ASizeBeyondTheLimitIsShownAtTheLimit", rectangle(0, 0, 1000, 1000), json::array(),
                " 1000000.000 m2", " 500000.000 m2", 500.0, 500.0},
        // A site of no area: the footprint starts again as a square of the new area instead of
        // dividing by the old one; the edits show their least size, never a size without a number.
        Figures{"ASiteOfNoAreaGivesNoSizeWithoutANumber",
                json::array({{0, 0}, {10, 0}, {20, 0}}),
                {set(6, 0.8), set(8, 2)},
                " 0.000 m2",
                " 0.000 m2",
                0.001,
                0.001}),
    [](const ::testing::TestParamInfo<Figures>& info) { return std::string(info.param.name); });

// The first run leaves a footprint of 25 x 16. The second opening has the same 1000 x 0.8 / 2 =
// 400 m2 but shows 20 x 20, so ratio, stories and height are remembered while the proportions are
// not.
TEST(FloorSpaceRatio, CancelKeepsTheEntriesAndEachOpeningProposesASquareAgain)
{
    const json result =
        play(project(),
             json::array({menu_step({set(6, 0.8), set(8, 2), set(15, 25), set(12, 4.0), click(2)}),
                          menu_step(json::array({click(2)}))}));
    const json& second = result["steps"][1]["dialogs"][0];
    EXPECT_EQ(item_value(second, 6)["value"], 0.8);
    EXPECT_EQ(item_value(second, 8)["value"], 2.0);
    EXPECT_EQ(item_value(second, 12)["value"], 4.0) << "the height takes part in no figure";
    EXPECT_EQ(item_text(second, 10), " 400.000 m2");
    EXPECT_EQ(round3(item_value(second, 15)["value"].get<double>()), 20.0);
    EXPECT_EQ(round3(item_value(second, 18)["value"].get<double>()), 20.0);
    for (const json& step : result["steps"])
    {
        // The undo step is opened around the whole run, before the user decides, so a cancelled
        // dialog still leaves one.
        EXPECT_EQ(step["undo_steps"], json::array({"Floor Space Ratio"}));
        EXPECT_TRUE(step["elements"]["created"].empty());
    }
}

// The configuration gives the building role the code "site". That matches "lower site" letter for
// letter, yet "Site Area" with code "Site" comes first in the list and is the one proposed.
TEST(FloorSpaceRatio, TheDialogStartsAtTheBuildingRoleAndTheDefaultZoneMaterial)
{
    const json files = {{"user_configuration",
                         "<Vellacor><ZoneCategory><Building>site</Building></ZoneCategory>"
                         "</Vellacor>"}};
    // Each script sets the choice explicitly. The first picks zones and then slabs, so it also
    // shows that the category is disabled again on the way back; the second ends on zones.
    const json result = play(project(),
                             json::array({menu_step({set(22, 1), set(21, 1), click(2)}),
                                          menu_step({set(22, 1), click(2)})}),
                             files);
    const json& slabs = result["steps"][0]["dialogs"][0];
    // The first category whose code is the building role's in any case.
    EXPECT_EQ(item_value(slabs, 24)["name"], "Site Area");
    EXPECT_EQ(item_value(slabs, 26)["name"], "Brick");
    EXPECT_EQ(item_value(slabs, 24)["enabled"], false) << "Slabs chosen last";
    // The material applies to slabs and zones alike, so it stays enabled with either choice.
    EXPECT_EQ(item_value(slabs, 26)["enabled"], true);
    EXPECT_EQ(slabs["size"], json::array({254, 368}));
    const json& zones = result["steps"][1]["dialogs"][0];
    EXPECT_EQ(item_value(zones, 24)["enabled"], true);
    EXPECT_EQ(item_value(zones, 22)["checked"], true);
}

// ---- The mass.

TEST(FloorSpaceRatio, SlabsFillEachStoryCentredOnTheBoundingBoxOfAnLShapedSite)
{
    // The L's bounding box is 40 x 30 with its centre at (20, 15); its centroid lies elsewhere.
    const json l_shape = json::array({{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 30}, {0, 30}});
    // The site is 40 x 10 + 10 x 20 = 600 m2. At ratio 0.5 on two stories each floor gets 150 m2,
    // and width 20 leaves a depth of 7.5.
    const json result = play(
        project(json::array({site_zone("site", l_shape)})),
        json::array({menu_step({set(8, 2), set(12, 3.5), set(15, 20), set(26, 2), click(1)})}));
    const json& step = result["steps"][0];
    EXPECT_EQ(item_text(step["dialogs"][0], 4), " 600.000 m2");
    const json slabs = created(step, "Slab");
    ASSERT_EQ(slabs.size(), 2u);
    // Half of 20 x 7.5 on either side of (20, 15). The centroid of the L is (15, 10), so centring
    // on it would shift every corner by 5 m both ways.
    const std::vector<std::pair<double, double>> expected = {
        {10.0, 11.25}, {30.0, 11.25}, {30.0, 18.75}, {10.0, 18.75}};
    for (std::size_t i = 0; i < slabs.size(); ++i)
    {
        EXPECT_EQ(slabs[i]["story"], int(i));
        EXPECT_EQ(slabs[i]["layer"], "Site");
        EXPECT_EQ(corners(slabs[i]), expected);
        EXPECT_EQ(slabs[i]["thickness"], 3.5);
        // The level equals the thickness and is the same on each story: it counts from the slab's
        // own story, and the slab's top lies one story height above it.
        EXPECT_EQ(slabs[i]["level"], 3.5);
        EXPECT_EQ(slabs[i]["materials"], json::array({"Glass", "Glass", "Glass"}));
    }
    EXPECT_EQ(step["undo_steps"], json::array({"Floor Space Ratio"}));
    EXPECT_EQ(result["project"]["stories"].size(), 2u) << "both stories were there";
}

TEST(FloorSpaceRatio, MissingStoriesAreInsertedAboveTheTopOneAndARefusalStopsBeforePlacing)
{
    // The site is on story 1, so three stories need indices 1 to 3, of which only 1 exists.
    const json top_site = json::array({site_zone("site", rectangle(0, 0, 40, 25), 1)});
    const json actions = {set(8, 3), set(12, 4.0), click(1)};
    const json inserted = play(project(top_site), json::array({menu_step(actions)}));
    const json& stories = inserted["project"]["stories"];
    ASSERT_EQ(stories.size(), 4u);
    // Levels grow by the height entered: 3.0 + 4.0 = 7.0, then 11.0. The order of the keys counts
    // in this comparison, because an ordered_json object compares its members in sequence.
    EXPECT_EQ(stories[2], json({{"index", 2}, {"level", 7.0}, {"name", ""}}));
    EXPECT_EQ(stories[3], json({{"index", 3}, {"level", 11.0}, {"name", ""}}));
    const json slabs = created(inserted["steps"][0], "Slab");
    ASSERT_EQ(slabs.size(), 3u);
    // The mass starts at the site's own story, not at the ground floor.
    for (std::size_t i = 0; i < slabs.size(); ++i)
        EXPECT_EQ(slabs[i]["story"], int(i + 1));

    json refusing = project(top_site);
    // Two insertions are needed and only one gets through, which leaves three stories instead of
    // four.
    refusing["refuse_story_insertions"] = 1;
    const json refused = play(refusing, json::array({menu_step(actions)}));
    EXPECT_EQ(refused["project"]["stories"].size(), 3u) << "the story inserted first stays";
    // All stories are secured before the first slab is placed, so a refusal cannot leave part of a
    // mass behind.
    EXPECT_TRUE(refused["steps"][0]["elements"]["created"].empty());
    EXPECT_TRUE(refused["steps"][0]["alerts"].empty());
}

TEST(FloorSpaceRatio, ZonesTakeTheStampTheCategoryTheMaterialAndTheStoryHeight)
{
    // Item 22 switches to zones before the category is set, since item 24 is enabled only for
    // zones.
    const json result =
        play(project(), json::array({menu_step({set(8, 2), set(22, 1), set(24, 2), set(26, 2),
                                                set(12, 2.5), click(1)})}));
    const json zones = created(result["steps"][0], "Zone");
    ASSERT_EQ(zones.size(), 2u);
    for (std::size_t i = 0; i < zones.size(); ++i)
    {
        EXPECT_EQ(zones[i]["story"], int(i));
        EXPECT_EQ(zones[i]["layer"], "Site");
        EXPECT_EQ(zones[i]["category"], "Main Building");
        EXPECT_EQ(zones[i]["material"], "Glass");
        EXPECT_EQ(zones[i]["base"], 0.0);
        EXPECT_EQ(zones[i]["height"], 2.5);
        // The stamp sits at the centre of the 40 x 25 site, which is also the centre of the
        // footprint.
        EXPECT_EQ(zones[i]["stamp"], json::array({20.0, 12.5}));
        EXPECT_EQ(zones[i]["own_material"], 1);
        // 250 m2 per story gives a side of 15.811, so the corners lie 7.906 from (20, 12.5): 20 -
        // 7.906 = 12.094 and 12.5 + 7.906 = 20.406.
        EXPECT_EQ(corners(zones[i]),
                  (std::vector<std::pair<double, double>>{
                      {12.094, 4.594}, {27.906, 4.594}, {27.906, 20.406}, {12.094, 20.406}}));
    }
    EXPECT_TRUE(created(result["steps"][0], "Slab").empty());
}

TEST(FloorSpaceRatio, WithoutAZoneStampPartEveryStoryAlertsAndNothingIsPlaced)
{
    // Carries the right name but is another kind of part, so a lookup by name alone would wrongly
    // accept it.
    const json impostor = {{"name", "Basic Zone Stamp"},
                           {"file", "Basic Zone Stamp.gsm"},
                           {"type", 4},
                           {"size", {1.0, 1.0}}};
    for (const json& library : {json::array({"templates-english.libpart"}),
                                json::array({"templates-english.libpart", impostor})})
    {
        json setting = project();
        setting["library"] = library;
        const json result =
            play(setting, json::array({menu_step({set(8, 3), set(22, 1), click(1)})}));
        const json& step = result["steps"][0];
        EXPECT_TRUE(step["elements"]["created"].empty()) << library;
        // The missing part is met again on each story; the loop goes on after an alert instead of
        // giving up at the first.
        ASSERT_EQ(step["alerts"].size(), 3u) << "one per story: " << library;
        for (const json& alert : step["alerts"])
        {
            EXPECT_EQ(alert["type"], -1);
            EXPECT_EQ(alert["title"], "Floor Space Ratio");
            EXPECT_EQ(alert["message"], stamp_message);
            EXPECT_EQ(alert["buttons"], json::array({"OK"}));
        }
        // Two stories existed and three were needed, so one was inserted, and it stays although no
        // zone followed.
        EXPECT_EQ(result["project"]["stories"].size(), 3u) << "the stories were made first";
    }
}

// ---- The selection.

TEST(FloorSpaceRatio, OnlyASingleSelectedZoneRunsTheToolOtherElementsAreIgnored)
{
    // "kerb" is there to be selected without being a zone, and "bare" is a zone that has no
    // outline to measure.
    const json elements = {
        site_zone("site", rectangle(0, 0, 40, 25)),
        site_zone("other", rectangle(50, 0, 60, 10)),
        {{"id", "kerb"}, {"type", "Line"}, {"begin", {0, -5}}, {"end", {40, -5}}},
        site_zone("bare", nullptr)};
    struct Case
    {
        json selection;
        bool dialog;
    };
    // The count that matters is the number of zones in the selection: "site" with "kerb" is still
    // a single zone, while "kerb" alone is none.
    const Case cases[] = {{json::array(), false},
                          {{"site", "other"}, false},
                          {{"kerb"}, false},
                          {{"site", "kerb"}, true},
                          {{"bare"}, false}};
    for (const Case& c : cases)
    {
        const json result =
            play(project(elements, c.selection), json::array({menu_step(json::array({click(2)}))}));
        const json& step = result["steps"][0];
        EXPECT_EQ(step["dialogs"].size(), c.dialog ? 1u : 0u) << c.selection;
        // The zone without an outline passes the selection check, so the message would be wrong
        // for it; the run ends with neither dialog nor alert.
        const bool message = !c.dialog && c.selection != json::array({"bare"});
        ASSERT_EQ(step["alerts"].size(), message ? 1u : 0u) << c.selection;
        if (message)
        {
            // 0xFFFD as the dialog manager reads it: a signed -3, an information alert.
            EXPECT_EQ(step["alerts"][0]["type"], -3);
            EXPECT_EQ(step["alerts"][0]["kind"], "information");
            EXPECT_EQ(step["alerts"][0]["title"], "Floor Space Ratio");
            EXPECT_EQ(step["alerts"][0]["message"], selection_message);
            EXPECT_EQ(step["alerts"][0]["buttons"], json::array({"OK"}));
        }
        EXPECT_EQ(step["undo_steps"], json::array({"Floor Space Ratio"}));
    }
}

// ---- The zone-placed entry.

json place_step(const std::string& category, json actions = nullptr)
{
    json step = {{"place", site_zone("placed", rectangle(60, 0, 90, 20), 0, category)}};
    // The id is dropped because this zone is new: the step creates it rather than naming an
    // element of the project.
    step["place"].erase("id");
    if (!actions.is_null())
        step["dialogs"] = {{{"dialog", 32511}, {"actions", std::move(actions)}}};
    return step;
}

TEST(FloorSpaceRatio, APlacedZoneOfTheRoleOpensTheDialogCodesComparedInAnyCase)
{
    // Moves the tool's role from its default code to "building", which matches the category code
    // "Building" only when case is ignored.
    const json role_building = {{"user_configuration",
                                 "<Vellacor><ZoneCategory><FloorSpaceRatio>building"
                                 "</FloorSpaceRatio></ZoneCategory></Vellacor>"}};
    // The file exists but the host makes reading it fail. The tool then falls back to the default
    // role, so a "Site Area" zone still opens the dialog, after two alerts.
    const json unreadable = {{"user_configuration", "<Vellacor/>"},
                             {"faults", {"user_configuration_unreadable"}}};
    struct Case
    {
        const char* category;
        json files;
        bool dialog;
        std::size_t alerts;
    };
    // The fifth case is the counterpart of the fourth: once the role is configured, the default
    // code no longer counts and "Site Area" opens nothing.
    const Case cases[] = {
        {"Site Area", nullptr, true, 0},        {"lower site", nullptr, true, 0},
        {"Main Building", nullptr, false, 0},   {"Main Building", role_building, true, 0},
        {"Site Area", role_building, false, 0}, {"Site Area", unreadable, true, 2}};
    for (const Case& c : cases)
    {
        const json result = play(
            project(), json::array({place_step(c.category, json::array({click(2)}))}), c.files);
        const json& step = result["steps"][0];
        EXPECT_EQ(step["dialogs"].size(), c.dialog ? 1u : 0u) << c.category << " " << c.files;
        EXPECT_EQ(step["alerts"].size(), c.alerts) << c.category << " " << c.files;
        EXPECT_EQ(step["undo_steps"], json::array({"Place Zone"})) << "the tool opens no step";
        // Cancelling the tool must not cost the user the zone just placed.
        EXPECT_EQ(created(step, "Zone").size(), 1u);
    }
}

TEST(FloorSpaceRatio, WhatTheZonePlacedEntryMakesGoesBackWithThePlacement)
{
    // With only the ground floor present, two stories force an insertion, so the undo below has a
    // story to take back as well as elements.
    json top_site = project();
    top_site["stories"] = {{{"index", 0}, {"level", 0.0}, {"name", "Ground Floor"}}};
    // The three steps share one project: place and confirm, then a bare notification without an
    // element, then undo. The notification makes no step of its own, so the undo still reaches
    // "Place Zone".
    const json result =
        play(top_site, json::array({place_step("Site Area", {set(8, 2), click(1)}),
                                    {{"notification", {{"code", 1}, {"element_type", 17}}}},
                                    {{"undo", true}}}));
    const json& placed = result["steps"][0];
    EXPECT_EQ(placed["undo_steps"], json::array({"Place Zone"}));
    EXPECT_EQ(created(placed, "Slab").size(), 2u);
    // The site zone itself; the mass is made of slabs here.
    EXPECT_EQ(created(placed, "Zone").size(), 1u);
    EXPECT_TRUE(result["steps"][1]["dialogs"].empty()) << "a GUID naming no zone does nothing";
    EXPECT_EQ(result["steps"][2]["undone"], "Place Zone");
    EXPECT_EQ(result["project"]["stories"].size(), 1u) << "the inserted story went back too";
    EXPECT_EQ(result["project"]["elements"].size(), 1u) << "only the first site is left";
}

// ---- A run never starts another.

TEST(FloorSpaceRatio, ZonesARunPlacesInTheRoleCategoryStartNoFurtherRun)
{
    // The host reports the add-on's own placements; the user would confirm every dialog.
    const json zones_in_role = {set(8, 2), set(22, 1), set(24, 1), click(1)};
    json reporting = project();
    reporting["notify_own_placements"] = true;
    json again = menu_step(zones_in_role);
    // A second script is supplied on purpose. A nested run would consume it and show as a second
    // dialog; unused, it is counted in dialog_scripts_not_used.
    again["dialogs"].push_back({{"dialog", 32511}, {"actions", zones_in_role}});
    json placed = place_step("Site Area", zones_in_role);
    placed["dialogs"].push_back({{"dialog", 32511}, {"actions", zones_in_role}});
    const json result = play(reporting, json::array({again, placed}));
    for (const json& step : result["steps"])
    {
        EXPECT_EQ(step["dialogs"].size(), 1u) << step["kind"];
        EXPECT_EQ(step["dialog_scripts_not_used"], 1) << step["kind"];
        const json zones = created(step, "Zone");
        // In the second step the placed site zone is among the created ones too. The mass is told
        // apart by its height, which is 3.0 because the scripts leave item 12 alone.
        std::size_t mass = 0;
        for (const json& zone : zones)
            mass += zone["height"] == 3.0 ? 1 : 0;
        EXPECT_EQ(mass, 2u) << "one zone per story, once: " << step["kind"];
    }
}

} // namespace
