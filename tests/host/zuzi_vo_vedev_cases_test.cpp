// Zuzi vo Vedev through the real module in the stand-in host: masses of slabs and zones on a
// project of stories, and what the tool makes of them story by story. Each case is a small
// scenario; the floor slabs and walls it made are compared as counts of one line each per kind
// ("s1 wall 2.7 ref 2" for a wall of 2.7 m on story 1 from its edge's start, "s0 slab 4+1" for
// a floor slab of four corners and one hole on story 0).

#include "host/scenario.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#ifndef LANDOVAR_MODULE_PATH
#error "the module's path comes from the build"
#endif

namespace
{

using json = nlohmann::ordered_json;
using Counts = std::map<std::string, int>;

// Builds small projects as JSON, plays a selection and the menu command on them, and compares what
// the command created. The rectangle, slab, zone and story builders feed scenario(), steps()
// supplies its two steps, play() runs the document through the module, and made() boils the result
// down to counts. Most cases sit in one table. The tests after it look at what counts cannot show:
// wall direction and arcs, the alert, and the dialog's state from one opening to the next.
json rect(double x0, double y0, double x1, double y1)
{
    // With x0 below x1 and y0 below y1 the corners run counterclockwise, so the tool has to turn
    // these outlines round before it walls them.
    return json::array({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// The level is the slab's top above its story and the thickness goes down from it: thickness 8 at
// level 8 on story 0 fills 0 to 8 m.
json slab(const std::string& id, int story, json outline, double thickness, double level)
{
    return {{"id", id},           {"type", "Slab"},         {"story", story},
            {"outline", outline}, {"thickness", thickness}, {"level", level}};
}

// A zone is measured upwards, unlike a slab: base 1 and height 4.5 on story 1, whose level is 3,
// fill 4 to 8.5 m.
json zone(const std::string& id, int story, json outline, double base, double height)
{
    return {{"id", id},           {"type", "Zone"}, {"story", story},
            {"outline", outline}, {"base", base},   {"height", height}};
}

// Each story's index is its place in the list, so the levels are given from the lowest up.
json stories(const std::vector<double>& levels)
{
    json out = json::array();
    for (std::size_t i = 0; i < levels.size(); ++i)
        out.push_back({{"index", int(i)}, {"level", levels[i]}, {"name", "S" + std::to_string(i)}});
    return out;
}

// The selection, then the command (with the dialog's script when there is one).
json steps(const std::vector<std::string>& selected, const json& dialog = nullptr)
{
    json command = {{"menu", 8}};
    // Without a script the command gets no dialogs entry at all, which suits the cases where a
    // selection makes the dialog unnecessary.
    if (!dialog.is_null())
        command["dialogs"] = json::array({{{"dialog", 32510}, {"actions", dialog}}});
    // The selection step is there even when nothing is selected, so the command is the second step
    // in either case and the tests read steps[1].
    json select = {{"select", json::array()}};
    for (const std::string& id : selected)
        select["select"].push_back(id);
    return json::array({select, command});
}

json scenario(const json& story_list, const std::vector<json>& elements, const json& steps,
              int current_story = 0)
{
    // Starting from an array keeps the list an array even when there are no elements.
    json list = json::array();
    for (const json& element : elements)
        list.push_back(element);
    // The default slab thickness is fixed at 0.3 because the expected heights depend on it: a 3 m
    // story less the slab above leaves walls of 2.7 m.
    return {{"project",
             {{"stories", story_list},
              {"current_story", current_story},
              {"elements", list},
              {"defaults", {{"Slab", {{"thickness", 0.3}}}}}}},
            {"steps", steps}};
}

json play(const json& document)
{
    host::Scenario scenario;
    std::string error;
    json result;
    // The document is turned into text and parsed again, so a case passes through the scenario
    // reader too.
    if (!host::read_scenario_text(document.dump(), "", scenario, error))
    {
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded and
        // an empty result returned without running anything.
        ADD_FAILURE() << error;
        return result;
    }
    EXPECT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;
    return result;
}

std::string number(double value)
{
    char text[32];
    // Six significant digits hide rounding noise and drop trailing zeros, so 3 - 0.3 prints as 2.7
    // and 2.0 as 2, which the text keys need in order to match.
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// What the step made, one line per element.
Counts made(const json& step)
{
    Counts counts;
    for (const json& element : step["elements"]["created"])
    {
        const std::string story = "s" + std::to_string(element["story"].get<int>());
        // Walls with the same story, height and reference code share a key, so the four walls of a
        // rectangle become one entry with the count 4.
        if (element["type"] == "Wall")
            ++counts[story + " wall " + number(element["height"]) + " ref " +
                     std::to_string(element["reference"].get<int>())];
        else if (element["type"] == "Slab")
            ++counts[story + " slab " + std::to_string(element["outline"][0]["points"].size()) +
                     "+" + std::to_string(element["outline"].size() - 1)];
        else
            ++counts[story + " " + element["type"].get<std::string>()];
    }
    return counts;
}

struct Mass_case
{
    const char* what;
    json document;
    // The whole map is compared, so an element that is not listed here fails the case just as a
    // missing one does.
    Counts expected;
};

// The stories are 3 m apart and none follows the last, so the level above story 2 has to be
// extrapolated: 6 + 3 = 9.
const json three = stories({0, 3, 6});
// Two rectangles that overlap, and one inside the first.
const json left = rect(0, 0, 10, 6);
// It overlaps the left rectangle from (6, 2) to (10, 6). Their union has 8 corners, which gives
// the 8 walls of the joint outline.
const json right = rect(6, 2, 14, 10);
// It lies strictly inside the left rectangle, so it can serve either as a nested footprint or as a
// hole.
const json inner = rect(2, 2, 4, 4);

std::vector<Mass_case> mass_cases()
{
    // Order matters when masses end at different heights in one story, because footprints gather
    // in the order of selection. With tops at 4 and 5 m above story 1's level of 3, the first mass
    // selected gets 4 walls up to its own top, and the second top walls both footprints with 8.
    // Reversing the selection swaps the heights 1 and 2 between the groups. In the dialog scripts,
    // 4 chooses zones, 7 the current story, 1 accepts and 2 cancels.
    return {
        {"a mass 8 m thick topping 8 m above story 0",
         scenario(three, {slab("m", 0, left, 8, 8)}, steps({"m"})),
         {{"s0 slab 4+0", 1},
          {"s1 slab 4+0", 1},
          {"s2 slab 4+0", 1},
          {"s0 wall 2.7 ref 2", 4},
          {"s1 wall 2.7 ref 2", 4},
          {"s2 wall 2 ref 2", 4}}},
        {"the same mass topping at 9 m, the last story's extrapolated next level",
         scenario(three, {slab("m", 0, left, 9, 9)}, steps({"m"})),
         {{"s0 slab 4+0", 1},
          {"s1 slab 4+0", 1},
          {"s2 slab 4+0", 1},
          {"s0 wall 2.7 ref 2", 4},
          {"s1 wall 2.7 ref 2", 4}}},
        {"a mass 6 m thick ending exactly at story 2: full-height walls on story 1, and the "
         "walls of height 0 on story 2 refused",
         scenario(three, {slab("m", 0, left, 6, 6)}, steps({"m"})),
         {{"s0 slab 4+0", 1},
          {"s1 slab 4+0", 1},
          {"s0 wall 2.7 ref 2", 4},
          {"s1 wall 3 ref 2", 4}}},
        {"two overlapping masses with one top: one slab and one ring along the joint outline",
         scenario(three, {slab("a", 0, left, 3, 3), slab("b", 0, right, 3, 3)}, steps({"a", "b"})),
         {{"s0 slab 8+0", 1}, {"s0 wall 3 ref 2", 8}}},
        {"a footprint nested inside another disappears in the union",
         scenario(three, {slab("a", 0, left, 2, 2), slab("b", 0, inner, 2, 2)}, steps({"a", "b"})),
         {{"s0 slab 4+0", 1}, {"s0 wall 2 ref 2", 4}}},
        {"a hole of the mass stays a hole of the slab and gets no walls",
         scenario(three, {slab("m", 0, {{"contour", left}, {"holes", json::array({inner})}}, 2, 2)},
                  steps({"m"})),
         {{"s0 slab 4+1", 1}, {"s0 wall 2 ref 2", 4}}},
        {"an arc edge with a negative angle: its wall runs from the edge's end on code 0",
         scenario(three,
                  {slab("m", 0,
                        {{"contour", json::array({{0, 0}, {0, 6}, {10, 6}, {10, 0}})},
                         {"arcs", json::array({{2, -1.0}})}},
                        2, 2)},
                  steps({"m"})),
         {{"s0 slab 4+0", 1}, {"s0 wall 2 ref 2", 3}, {"s0 wall 2 ref 0", 1}}},
        {"two masses ending inside story 1 at 4 m and then 5 m: the second top walls the union",
         scenario(three,
                  {slab("a", 0, rect(0, 0, 4, 4), 4, 4), slab("b", 0, rect(10, 0, 14, 4), 5, 5)},
                  steps({"a", "b"})),
         {{"s0 slab 4+0", 2},
          {"s1 slab 4+0", 2},
          {"s0 wall 2.7 ref 2", 8},
          {"s1 wall 1 ref 2", 4},
          {"s1 wall 2 ref 2", 8}}},
        {"the same two masses selected the other way round",
         scenario(three,
                  {slab("a", 0, rect(0, 0, 4, 4), 4, 4), slab("b", 0, rect(10, 0, 14, 4), 5, 5)},
                  steps({"b", "a"})),
         {{"s0 slab 4+0", 2},
          {"s1 slab 4+0", 2},
          {"s0 wall 2.7 ref 2", 8},
          {"s1 wall 2 ref 2", 4},
          {"s1 wall 1 ref 2", 8}}},
        {"a mass on story 1 is measured from that story's level",
         scenario(three, {slab("m", 1, left, 3, 3)}, steps({"m"})),
         {{"s1 slab 4+0", 1}, {"s1 wall 3 ref 2", 4}}},
        {"a slab of zero thickness makes nothing",
         scenario(three, {slab("m", 0, left, 0, 3)}, steps({"m"})),
         {}},
        {"a zone from 1 m above story 1 up by 4.5 m: cut by story 2's level alone",
         scenario(three, {zone("z", 1, left, 1, 4.5)}, steps({"z"})),
         {{"s2 slab 4+0", 1}, {"s2 wall 2.5 ref 2", 4}}},
        {"a zone of zero height makes nothing",
         scenario(three, {zone("z", 0, left, 0, 0)}, steps({"z"})),
         {}},
        {"slabs selected with other elements are converted without the dialog",
         scenario(three,
                  {slab("m", 0, left, 3, 3),
                   {{"id", "l"}, {"type", "Line"}, {"begin", {0, -2}}, {"end", {5, -2}}}},
                  steps({"l", "m"})),
         {{"s0 slab 4+0", 1}, {"s0 wall 3 ref 2", 4}}},
        {"a single story at level 0 gets its floor slab but no walls",
         scenario(stories({0}), {slab("m", 0, left, 3, 3)}, steps({"m"})),
         {{"s0 slab 4+0", 1}}},
        {"nothing selected, zones of the current story chosen: only story 1's zone",
         scenario(three,
                  {zone("here", 1, left, 0, 3), zone("below", 0, right, 0, 3),
                   slab("slab", 1, inner, 3, 3)},
                  steps({}, json::array({{{"click", 4}}, {{"click", 7}}, {{"click", 1}}})), 1),
         {{"s1 slab 4+0", 1}, {"s1 wall 3 ref 2", 4}}},
        {"nothing selected, slabs of every story by the dialog's first choices",
         scenario(three,
                  {zone("z", 1, left, 0, 3), slab("a", 0, rect(0, 0, 4, 4), 3, 3),
                   slab("b", 2, rect(10, 0, 14, 4), 2, 2)},
                  steps({}, json::array({{{"click", 1}}}))),
         {{"s0 slab 4+0", 1}, {"s0 wall 3 ref 2", 4}, {"s2 slab 4+0", 1}, {"s2 wall 2 ref 2", 4}}},
        {"nothing selected and the dialog cancelled",
         scenario(three, {slab("m", 0, left, 3, 3)},
                  steps({}, json::array({{{"click", 4}}, {{"click", 2}}}))),
         {}},
        {"nothing of the chosen kind on the current story",
         scenario(three, {zone("z", 1, left, 0, 3)},
                  steps({}, json::array({{{"click", 4}}, {{"click", 7}}, {{"click", 1}}}))),
         {}},
    };
}

TEST(ZuziVoVedevCases, EachMassGivesItsSlabsAndWallsStoryByStory)
{
    for (const Mass_case& c : mass_cases())
    {
        // The case's description is added to any failure below, which would otherwise not tell
        // which of the table's entries it came from.
        SCOPED_TRACE(c.what);
        const json result = play(c.document);
        // A failed ASSERT leaves the whole test, so the cases after it are not run.
        ASSERT_EQ(result["steps"].size(), 2u);
        const json& command = result["steps"][1];
        // The undo step is expected in every case, including those that make nothing or cancel the
        // dialog.
        EXPECT_EQ(command["undo_steps"], json::array({"Zuzi vo Vedev"}));
        EXPECT_EQ(made(command), c.expected);
        EXPECT_TRUE(command["alerts"].empty());
        EXPECT_EQ(result["project"]["current_story"], c.document["project"]["current_story"])
            << "the story current at the start is current again";
    }
}

TEST(ZuziVoVedevCases, TheHostsOwnDefaultSlabIsThreeTenthsOfAMetreThick)
{
    json document = scenario(three, {slab("m", 0, left, 8, 8)}, steps({"m"}));
    // This takes out the 0.3 that scenario() writes in, so that the thickness found below is the
    // host's own.
    document["project"].erase("defaults");
    const json result = play(document);
    const json& made_here = result["steps"][1]["elements"]["created"];
    // An empty list would let the loop pass without checking a single slab.
    ASSERT_FALSE(made_here.empty());
    for (const json& element : made_here)
        if (element["type"] == "Slab")
        {
            EXPECT_DOUBLE_EQ(element["thickness"].get<double>(), 0.3);
        }
    // A missing key reads as 0 from the map, so absent walls fail the comparison. The height of
    // 2.7 also shows that the tool subtracted the host's 0.3.
    EXPECT_EQ(made(result["steps"][1])["s0 wall 2.7 ref 2"], 4);
}

TEST(ZuziVoVedevCases, ANegativeArcRunsItsWallBackwardsWithAPositiveAngle)
{
    // Each arc pairs an edge's index with its angle: edge 2 runs from (10, 6) to (10, 0) with -1,
    // and edge 0 from (0, 0) to (0, 6) with 0.5.
    const json result =
        play(scenario(three,
                      {slab("m", 0,
                            {{"contour", json::array({{0, 0}, {0, 6}, {10, 6}, {10, 0}})},
                             {"arcs", json::array({{2, -1.0}, {0, 0.5}})}},
                            2, 2)},
                      steps({"m"})));
    std::vector<json> walls;
    for (const json& element : result["steps"][1]["elements"]["created"])
        if (element["type"] == "Wall")
            walls.push_back(element);
    // One wall is made per edge, in the order of the edges, so an index into this list is also the
    // number of the edge.
    ASSERT_EQ(walls.size(), 4u);
    // The contour runs clockwise already, so its edges keep their order and their arcs.
    const json& up = walls[0];
    EXPECT_EQ(up["begin"], json::array({0.0, 0.0}));
    EXPECT_EQ(up["end"], json::array({0.0, 6.0}));
    EXPECT_EQ(up["reference"], 2);
    EXPECT_DOUBLE_EQ(up["arc"].get<double>(), 0.5);
    // Edge 2 has the negative angle, so its wall begins at the edge's end and the angle becomes
    // +1. Reversing a wall swaps its left and right; going from code 2 to code 0 keeps the band on
    // the same side of the edge.
    const json& back = walls[2];
    EXPECT_EQ(back["begin"], json::array({10.0, 0.0})) << "from the edge's end";
    EXPECT_EQ(back["end"], json::array({10.0, 6.0}));
    EXPECT_EQ(back["reference"], 0);
    EXPECT_DOUBLE_EQ(back["arc"].get<double>(), 1.0);
    // Edge 1 has no arc in the scenario, so its wall stays straight and keeps code 2.
    EXPECT_DOUBLE_EQ(walls[1]["arc"].get<double>(), 0.0);
    EXPECT_EQ(walls[1]["reference"], 2);
}

TEST(ZuziVoVedevCases, ACounterclockwiseOutlineIsTurnedClockwiseFirst)
{
    // (0,0) (10,0) (10,6) (0,6) runs counterclockwise: its walls go round the other way.
    const json result = play(scenario(three, {slab("m", 0, left, 2, 2)}, steps({"m"})));
    std::vector<std::pair<json, json>> runs;
    for (const json& element : result["steps"][1]["elements"]["created"])
        if (element["type"] == "Wall")
            runs.emplace_back(element["begin"], element["end"]);
    ASSERT_EQ(runs.size(), 4u);
    // The remainder brings the last wall back to the first, so wall 3's end must be wall 0's
    // begin. This also needs the walls to be created in order round the outline.
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].second, runs[(i + 1) % runs.size()].first) << "a closed run";
    // Clockwise: the edge from (0, 6) goes to (10, 6), not the other way.
    bool found = false;
    // A closed run could go either way round, so the edge leaving one corner settles the
    // direction. The flag makes sure such an edge was met at all.
    for (const auto& run : runs)
        if (run.first == json::array({0.0, 6.0}))
        {
            found = true;
            EXPECT_EQ(run.second, json::array({10.0, 6.0}));
        }
    EXPECT_TRUE(found);
}

TEST(ZuziVoVedevCases, ASlabAndAZoneTogetherGetTheAlertAndNothingChanges)
{
    // The steps are written out here because steps() has no place for an alert's answer, and this
    // command needs a 1 to press its button.
    const json result = play(scenario(three, {slab("s", 0, left, 3, 3), zone("z", 0, right, 0, 3)},
                                      json::array({{{"select", json::array({"z", "s"})}},
                                                   {{"menu", 8}, {"alerts", json::array({1})}}})));
    const json& command = result["steps"][1];
    // The check on the selection comes before any conversion, so not even one of the two kinds is
    // processed.
    EXPECT_TRUE(command["elements"]["created"].empty());
    EXPECT_TRUE(command["dialogs"].empty()) << "no dialog for a selection";
    ASSERT_EQ(command["alerts"].size(), 1u);
    const json& alert = command["alerts"][0];
    EXPECT_EQ(alert["type"], -2);
    EXPECT_EQ(alert["title"], "Zuzi Vo Vedev");
    EXPECT_EQ(alert["message"],
              "This tool only works on a selection of slabs or zones.  It does not work on a "
              "combination of slabs and zones at the same time.");
    EXPECT_EQ(alert["buttons"], json::array({"OK"}));
    // The undo step is there although the command stopped at the alert.
    EXPECT_EQ(command["undo_steps"], json::array({"Zuzi vo Vedev"}));
}

// The dialog's record at each close: which radio buttons were checked.
std::vector<std::int16_t> checked(const json& dialog)
{
    std::vector<std::int16_t> items;
    for (const json& value : dialog["values"])
        if (value.value("checked", false))
            items.push_back(value["item"]);
    return items;
}

TEST(ZuziVoVedevCases, EveryOpeningOfTheDialogStartsAtSlabsOnEveryStory)
{
    // The steps are left empty and set below, since steps() builds one command and this test needs
    // two.
    json document = scenario(three, {zone("z", 0, left, 0, 3)}, json::array());
    // The script picks zones (4), then the current story (7), and accepts (1): both choices move
    // away from where the dialog starts.
    const json choose_zones_here = json::array({{{"click", 4}}, {{"click", 7}}, {{"click", 1}}});
    // Both commands run in one scenario, so a choice remembered from the first opening would show
    // up in the second.
    document["steps"] = json::array({
        {{"select", json::array()}},
        {{"menu", 8},
         {"dialogs", json::array({{{"dialog", 32510}, {"actions", choose_zones_here}}})}},
        {{"menu", 8},
         {"dialogs",
          json::array({{{"dialog", 32510}, {"actions", json::array({{{"click", 2}}})}}})}},
    });
    const json result = play(document);
    ASSERT_EQ(result["steps"].size(), 3u);
    const json& first = result["steps"][1]["dialogs"][0];
    EXPECT_EQ(first["title"], "Zuzi Vo Vedev");
    EXPECT_EQ(first["size"], json::array({174, 143}));
    EXPECT_EQ(first["result"], 1);
    // The values are recorded when the dialog closes, so the first dialog shows the items that
    // were clicked.
    EXPECT_EQ(checked(first), (std::vector<std::int16_t>{4, 7}));
    // The zone lies on the current story, so something being made shows that the choice was acted
    // on and not just displayed.
    EXPECT_FALSE(result["steps"][1]["elements"]["created"].empty());
    const json& second = result["steps"][2]["dialogs"][0];
    EXPECT_EQ(second["result"], 2);
    // The second script only cancels, so the values at its close are those it opened with: 3 for
    // slabs and 6 for every story.
    EXPECT_EQ(checked(second), (std::vector<std::int16_t>{3, 6}))
        << "the previous choice is not shown again";
    EXPECT_TRUE(result["steps"][2]["elements"]["created"].empty());
}

} // namespace
