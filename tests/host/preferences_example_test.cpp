// The preferences played through the real module in the scenario's own folder: the example's
// pop-ups, the user copy it leaves and its one step, and the faults a scenario can ask for.

#include "host/scenario.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#ifndef LANDOVAR_MODULE_PATH
#error "the module's path comes from the build"
#endif
#ifndef LANDOVAR_SOURCE_DIR
#error "the source folder comes from the build"
#endif

namespace
{

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Scenarios are read, run through the module and judged by the JSON result alone: pop-up names,
// file texts, alerts and undo steps. The first test plays the example from the source folder; the
// others wrap a "files" section in one fixed step, so that section is all that differs between
// their cases. Reading comes before running, and a scenario refused while being read never reaches
// the module. The path here is both the key under which the user copy is found in the result and
// part of the expected read alert.
constexpr const char* user_path =
    "C:\\User\\Graphisoft\\VellacorTools\\ArchiCAD 14\\VelsoraTools.xml";

// Failures are recorded with EXPECT because the ASSERT macros return without a value and do not
// compile in a function that returns one.
json play_file(const fs::path& path)
{
    host::Scenario scenario;
    std::string error;
    EXPECT_TRUE(host::read_scenario_file(path.string(), scenario, error)) << error;
    json result;
    EXPECT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;
    return result;
}

// A text that cannot be read gives a null result with the reason in error, left for the caller to
// check; a run that fails is recorded here as a test failure.
json play_text(const json& document, std::string& error)
{
    host::Scenario scenario;
    json result;
    if (!host::read_scenario_text(document.dump(), "", scenario, error))
        return result;
    EXPECT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;
    return result;
}

// Only the step's first dialog is looked at. A value without a name still takes a place as
// "(none)", so indices into the list match those of the dialog's values.
std::vector<std::string> popup_names(const json& step)
{
    std::vector<std::string> names;
    for (const json& value : step["dialogs"][0]["values"])
        names.push_back(value.value("name", std::string("(none)")));
    return names;
}

// The placeholder makes a comparison fail with a readable message when the path is not among the
// result's files.
std::string file_text(const json& result, const std::string& path)
{
    for (const json& file : result["files"])
        if (file["path"] == path)
            return file["text"];
    return "(missing)";
}

TEST(PreferencesExample, TheChosenBuildingIsStoredBesideTheInstalledRoleInsideItsStep)
{
    const json result = play_file(fs::path(LANDOVAR_SOURCE_DIR) / "examples" / "preferences.json");
    ASSERT_EQ(result["steps"].size(), 2u);
    const json& first = result["steps"][0];
    // "Building" names no category: the pop-up keeps its own first choice, then the user's.
    EXPECT_EQ(popup_names(first),
              (std::vector<std::string>{"Site Area", "Main Building", "Paving", "Site Area"}));
    EXPECT_EQ(first["undo_steps"], json::array({"Preference Dialog"}));
    EXPECT_EQ(first["dialogs"][0]["result"], 1);
    // The text is compared byte for byte, so the carriage returns, the three-space indents and the
    // absence of a line end after the last tag all count.
    EXPECT_EQ(file_text(result, user_path),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Vellacor>\r\n"
              "   <ZoneCategory>\r\n      <Impermeable>impermeable</Impermeable>\r\n"
              "      <Building>MB</Building>\r\n   </ZoneCategory>\r\n</Vellacor>");
    const json& second = result["steps"][1];
    EXPECT_EQ(popup_names(second)[1], "Main Building");
    // The second step posts nothing, so the project's own list below still holds just the first
    // step's entry.
    EXPECT_EQ(second["undo_steps"], json::array());
    EXPECT_EQ(result["undo_steps"],
              json::array({{{"name", "Preference Dialog"}, {"closed", true}}}));
    EXPECT_EQ(result["alerts"], json::array());
}

// The section is passed on unchanged, even when it is not an object, which lets the malformed
// cases use the same frame. The one step opens a dialog and clicks item 1.
json with_files(const json& files)
{
    return {{"project",
             {{"attributes",
               {{"zone_categories", json::array({{{"name", "Main Building"}, {"code", "MB"}}})}}}}},
            {"files", files},
            {"steps",
             json::array(
                 {{{"menu", 12},
                   {"dialogs", json::array({{{"dialog", 32514},
                                             {"actions", json::array({{{"click", 1}}})}}})}}})}};
}

// Each fault a scenario can ask for shows as the alerts it brings and leaves no step.
TEST(PreferencesExample, TheFaultsOfTheUserCopyShowAsAlertsAndPostNothing)
{
    const std::string read_error =
        std::string("An error has occurred while reading the configuration file '") + user_path +
        "'.";
    // Each case lists the beginnings of its alerts in the order they must appear.
    struct Case
    {
        json files;
        std::vector<std::string> alert_starts;
    };
    // An unreadable copy brings three alerts, the read error twice and then the refusal to save;
    // the other two faults bring one each. The blocked folder is given without a user copy because
    // the two together are refused, as the last test shows.
    const Case cases[] = {
        {{{"user_configuration", "<Vellacor/>"}, {"faults", {"user_configuration_unreadable"}}},
         {read_error, read_error, "The configuration settings have not been saved."}},
        {{{"user_configuration", "<Vellacor/>"}, {"faults", {"user_configuration_read_only"}}},
         {"An error occurred while writing configuration settings to '"}},
        {{{"faults", {"user_folder_blocked"}}},
         {"An error occurred while writing configuration settings to '"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.files.dump());
        std::string error;
        const json result = play_text(with_files(c.files), error);
        // A refused scenario comes back as null, which contains nothing, so the test stops here
        // with the reason before it looks up the alerts.
        ASSERT_TRUE(result.contains("steps")) << error;
        const json& alerts = result["alerts"];
        // The loop indexes alert_starts by the alert's number, so unequal sizes must end the test
        // first.
        ASSERT_EQ(alerts.size(), c.alert_starts.size());
        for (std::size_t i = 0; i < alerts.size(); ++i)
        {
            EXPECT_EQ(alerts[i]["message"].get<std::string>().rfind(c.alert_starts[i], 0), 0u)
                << alerts[i]["message"];
            EXPECT_EQ(alerts[i]["type"], -1);
        }
        EXPECT_EQ(result["undo_steps"], json::array());
    }
}

TEST(PreferencesExample, MalformedFilesAreRefusedWithTheirPlace)
{
    // In turn: a list in place of an object, an unknown fault, a fault outside a list, a number as
    // the copy's text, an unknown key, and a user copy inside a blocked folder.
    const json cases[] = {
        json::array(),
        {{"faults", {"no_such_fault"}}},
        {{"faults", "user_folder_blocked"}},
        {{"user_configuration", 3}},
        {{"other", "x"}},
        {{"user_configuration", "<V/>"}, {"faults", {"user_folder_blocked"}}},
    };
    for (const json& files : cases)
    {
        SCOPED_TRACE(files.dump());
        host::Scenario scenario;
        std::string error;
        EXPECT_FALSE(host::read_scenario_text(with_files(files).dump(), "", scenario, error));
        // The message must begin with the section's name, which tells the scenario's writer where
        // to look.
        EXPECT_EQ(error.rfind("files", 0), 0u) << error;
    }
}

} // namespace
