// Scenarios of the simulated host: reading and checking them, refusing malformed ones with a
// message that names the place, and playing them through the module.

#include "host/host.h"
#include "host/scenario.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>

#ifndef LANDOVAR_MODULE_PATH
#error "the module's path comes from the build"
#endif

namespace
{

namespace fs = std::filesystem;
using nlohmann::json;

// Gives each test a folder of its own with a small survey in it, for scenarios that import files
// and for tests that write their own.
class ScenarioFolder : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::random_device random;
        // The random number keeps tests that run at the same time from sharing a folder, which
        // TearDown of one would delete under the other.
        folder = fs::temp_directory_path() / ("landovar-scenario-" + std::to_string(random()));
        fs::create_directories(folder / "surveys");
        // Import steps name this file relative to the folder, and it has to exist because reading
        // a scenario already checks for it.
        write("surveys/site.xyz", "0 0 1\n10 0 2\n10 10 3\n");
    }
    void TearDown() override
    {
        // With an error code, remove_all does not throw for a file it cannot delete, so a failed
        // clean-up does not fail the test.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::string write(const std::string& name, const std::string& text)
    {
        const fs::path path = folder / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when its path is returned. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    bool read(const json& document, host::Scenario& scenario, std::string& error)
    {
        // The folder is the base for import files and also their limit: a path leading out of it
        // is refused.
        return host::read_scenario(document, folder.string(), scenario, error);
    }

    fs::path folder;
};

TEST_F(ScenarioFolder, AScenarioIsReadWithItsProjectAndEveryKindOfStep)
{
    // Menu steps come in three forms: a number, an object with id and item, and the item's text.
    // The last step has a null notification, which is not the same as leaving the key out, as that
    // would leave a step with nothing to do.
    const json document = json::parse(R"({
        "title": "All of it",
        "project": {
            "file": "C:\\Projects\\Site.pln",
            "stories": [ { "index": -1, "level": -3.0, "name": "Cellar" },
                         { "index": 0, "level": 0.0, "name": "Ground" } ],
            "current_story": 0,
            "attributes": { "layers": ["Site"], "zone_categories": ["Building"] },
            "library": [ { "name": "Vellacor Boundary" } ]
        },
        "steps": [
            { "menu": 8 },
            { "menu": { "id": 32501, "item": 2 } },
            { "menu": "Floor Space Ratio", "alerts": [2, 3], "note": "n" },
            { "import": { "file": "surveys/site.xyz" } },
            { "notification": { "code": 4, "element_type": 10, "parameter": 7 } },
            { "notification": null,
              "dialogs": [ { "dialog": 32514, "actions": [ { "click": 1 } ] } ] }
        ]
    })");
    host::Scenario scenario;
    std::string error;
    ASSERT_TRUE(read(document, scenario, error)) << error;
    EXPECT_EQ(scenario.title, "All of it");
    // The file is optional, so it is checked before it is dereferenced.
    ASSERT_TRUE(scenario.project.file.has_value());
    EXPECT_EQ(*scenario.project.file, "C:\\Projects\\Site.pln");
    ASSERT_EQ(scenario.project.stories.size(), 2u);
    EXPECT_EQ(scenario.project.stories[0].index, -1);
    EXPECT_EQ(scenario.project.stories[0].name, "Cellar");
    EXPECT_EQ(scenario.project.current_story, 0);
    EXPECT_EQ(scenario.project.attributes.size(), 2u);
    ASSERT_EQ(scenario.project.library.size(), 1u);
    // The library entry gives no file name, so one is made from its name by adding ".gsm".
    EXPECT_EQ(scenario.project.library[0].file_name, u"Vellacor Boundary.gsm");

    ASSERT_EQ(scenario.steps.size(), 6u);
    using Kind = host::Scenario_step::Kind;
    EXPECT_EQ(scenario.steps[0].kind, Kind::menu);
    // A bare item number belongs to menu 32500; another menu has to be named with "id".
    EXPECT_EQ(scenario.steps[0].menu_id, 32500);
    EXPECT_EQ(scenario.steps[0].menu_item, 8);
    EXPECT_EQ(scenario.steps[1].menu_id, 32501);
    EXPECT_EQ(scenario.steps[1].menu_item, 2);
    // The text is stored as it is. Which item it means is only looked up when the scenario is
    // played, since the module's menu is not known before.
    EXPECT_EQ(scenario.steps[2].menu_text, "Floor Space Ratio");
    EXPECT_EQ(scenario.steps[2].alerts, (std::vector<std::int16_t>{2, 3}));
    EXPECT_EQ(scenario.steps[3].kind, Kind::import);
    EXPECT_EQ(scenario.steps[3].file_type, 1);
    // The path stays relative, as written in the step, and the play later shows it to the module
    // under a drive of its own.
    EXPECT_EQ(scenario.steps[3].import_relative, "surveys/site.xyz");
    EXPECT_EQ(scenario.steps[4].notify_code, 4u);
    EXPECT_EQ(scenario.steps[4].parameter, 7u);
    // The null notification is sent without a record, whereas the step before it fills one from
    // its code, element type and parameter.
    EXPECT_FALSE(scenario.steps[5].has_record);
    EXPECT_EQ(scenario.steps[5].dialogs.size(), 1u);
}

// Every malformed scenario is refused as a whole with a message naming where it goes wrong.
TEST_F(ScenarioFolder, MalformedScenariosAreRefusedWithTheirPlace)
{
    struct Case
    {
        const char* document;
        // A part of the message that must occur, mostly the place with the start of the reason.
        const char* message;
    };
    // Places count steps from 1 but list entries from 0, as in "step 2.menu" and "stories[1]".
    // Misspelt keys such as "stpes" are refused rather than ignored, so a typing error cannot
    // silently change a play. Stories must have no gap: 0 followed by 2 is refused at the second
    // one. For imports, "../outside.xyz" and an absolute path are refused for where they lead, and
    // "surveys" because it is a folder and not a file.
    const Case cases[] = {
        {R"([1, 2])", "a scenario is a JSON object"},
        {R"({})", "needs its \"steps\""},
        {R"({"steps": {}})", "steps: must be a list"},
        {R"({"steps": [], "stpes": []})", "unknown key \"stpes\""},
        {R"({"steps": [7]})", "step 1: must be an object"},
        {R"({"steps": [{}]})", "step 1: a step is one"},
        {R"({"steps": [{"menu": 1, "import": {"file": "x"}}]})", "step 1: a step is one"},
        {R"({"steps": [{"menu": 1}, {"menu": 8.5}]})", "step 2.menu: must be a whole number"},
        {R"({"steps": [{"menu": 40000}]})", "step 1.menu: must be between -32768 and 32767"},
        {R"({"steps": [{"menu": ""}]})", "step 1.menu: an item's text cannot be empty"},
        {R"({"steps": [{"menu": {"id": 32500}}]})", "step 1.menu: needs an \"item\""},
        {R"({"steps": [{"menu": {"id": -1, "item": 1}}]})", "step 1.menu.id: must be between"},
        {R"({"steps": [{"menu": [1]}]})", "step 1.menu: must be an item number"},
        {R"({"steps": [{"menu": 1, "itme": 2}]})", "step 1: unknown key \"itme\""},
        {R"({"steps": [{"import": {"file": "missing.xyz"}}]})",
         "step 1.import.file: there is no file"},
        {R"({"steps": [{"import": {"file": "../outside.xyz"}}]})",
         "must lie in the scenario's folder"},
        {R"({"steps": [{"import": {"file": "/etc/passwd"}}]})",
         "must lie in the scenario's folder"},
        {R"({"steps": [{"import": {"file": "surveys"}}]})", "there is no file"},
        {R"({"steps": [{"import": "site.xyz"}]})", "step 1.import: must be an object"},
        {R"({"steps": [{"notification": {"code": "4"}}]})",
         "step 1.notification.code: must be a whole number"},
        {R"({"steps": [{"notification": {}}]})", "step 1.notification: needs a \"code\""},
        {R"({"steps": [{"notification": {"code": 4, "element_type": 99}}]})",
         "element_type: must be between 0 and 42"},
        {R"({"steps": [{"menu": 1, "alerts": [4]}]})", "step 1.alerts[0]: must be between 1 and 3"},
        {R"({"steps": [{"menu": 1, "alerts": 1}]})", "step 1.alerts: must be a list"},
        {R"({"steps": [{"menu": 1, "dialogs": [{"actions": [{"clack": 1}]}]}]})",
         "step 1.dialogs: "},
        {R"({"steps": [{"menu": 1, "note": 5}]})", "step 1.note: must be a text"},
        {R"({"title": 3, "steps": []})", "title: must be a text"},
        {R"({"project": [], "steps": []})", "project: must be an object"},
        {R"({"project": {"file": "Projects\\Site.pln"}, "steps": []})", "project.file: "},
        {R"({"project": {"stories": [{"index": 0}, {"index": 2}]}, "steps": []})",
         "project.stories[1].index: stories follow each other"},
        {R"({"project": {"stories": [{"level": "high"}]}, "steps": []})",
         "project.stories[0].level: must be a number"},
        {R"({"project": {"stories": [{"index": 0}], "current_story": 3}, "steps": []})",
         "project.current_story: names no story"},
        {R"({"project": {"attributes": {"walls": ["A"]}}, "steps": []})",
         "project.attributes.walls: is not a kind"},
        {R"({"project": {"attributes": {"layers": [""]}}, "steps": []})",
         "project.attributes.layers[0]: a name has 1 to 255"},
        {R"({"project": {"attributes": {"layers": ["Ω"]}}, "steps": []})",
         "code page does not have"},
        {R"({"project": {"library": [{"file": "x.gsm"}]}, "steps": []})",
         "project.library[0]: needs a \"name\""},
        {R"({"project": {"planet": 1}, "steps": []})", "project: unknown key \"planet\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.document);
        host::Scenario scenario;
        // A value set beforehand shows whether the reader writes to its output before it knows
        // that the whole document is good.
        scenario.title = "untouched";
        std::string error;
        // Each text is valid JSON, so parsing succeeds and the refusal comes from the scenario
        // reader.
        EXPECT_FALSE(read(json::parse(c.document), scenario, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(scenario.title, "untouched") << "nothing is taken from a refused scenario";
    }
}

TEST_F(ScenarioFolder, AScenarioFileThatCannotBeReadOrIsNoJsonIsRefused)
{
    host::Scenario scenario;
    std::string error;
    EXPECT_FALSE(host::read_scenario_file((folder / "none.json").string(), scenario, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;

    // Four ways to be no JSON document: empty, cut off, followed by more text, and bytes that are
    // not UTF-8.
    for (const char* text : {"", "{\"steps\": [", "{\"steps\": []} trailing", "\xff\xfe"})
    {
        SCOPED_TRACE(text);
        const std::string path = write("bad.json", text);
        EXPECT_FALSE(host::read_scenario_file(path, scenario, error));
        EXPECT_NE(error.find(path + ": not a JSON document"), std::string::npos) << error;
    }

    // Valid JSON with a wrong step. The menu text "x" passes, as reading does not look it up, so
    // the fault is in "dialogs".
    const std::string path = write("wrong.json", R"({"steps": [{"menu": "x", "dialogs": 3}]})");
    EXPECT_FALSE(host::read_scenario_file(path, scenario, error));
    // For a file, the message starts with its path and goes on with the place inside it.
    EXPECT_EQ(error.rfind(path + ": step 1.dialogs: ", 0), 0u) << error;
}

TEST_F(ScenarioFolder, PlayingAScenarioRecordsEachStepAndTheResultingProject)
{
    // The steps are chosen for their different outcomes: an item found by its text, one that
    // leaves nothing to undo, a menu nobody has, an import, and a notification given answers it
    // does not use.
    const std::string path = write("play.json", R"({
        "title": "Play",
        "project": { "stories": [ { "index": 0, "level": 0, "name": "Ground" } ],
                     "attributes": { "layers": ["Site"] } },
        "steps": [
            { "menu": "Update Area Stamps" },
            { "menu": 11 },
            { "menu": { "id": 4711, "item": 1 } },
            { "import": { "file": "surveys/site.xyz" } },
            { "notification": null, "alerts": [2],
              "dialogs": [ { "dialog": 32514, "actions": [ { "click": 1 } ] } ] },
            { "menu": 8 }
        ]
    })");
    host::Scenario scenario;
    std::string error;
    ASSERT_TRUE(host::read_scenario_file(path, scenario, error)) << error;
    nlohmann::ordered_json result;
    // Loads the module, plays the steps and unloads it again; the result's "addon" part reports on
    // the start and the end.
    ASSERT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;

    EXPECT_EQ(result["title"], "Play");
    EXPECT_EQ(result["addon"]["started"], true);
    EXPECT_EQ(result["addon"]["name"], "Vellacor Landovar");
    EXPECT_EQ(result["addon"]["release"], 0);
    EXPECT_EQ(result["addon"]["unloaded"], true);
    const auto& menu = result["addon"]["registered"]["menus"][0];
    EXPECT_EQ(menu["id"], 32500);
    // Separators count as entries: the one at index 6 is among the twelve.
    ASSERT_EQ(menu["items"].size(), 12u);
    EXPECT_EQ(menu["items"][7]["text"], "Zuzi vo Vedev");
    EXPECT_EQ(menu["items"][6]["separator"], true);

    const auto& steps = result["steps"];
    ASSERT_EQ(steps.size(), 6u);
    // The step named the item by its text; the result records the number it was found under.
    EXPECT_EQ(steps[0]["item"], 9);
    EXPECT_EQ(steps[0]["undo_steps"], nlohmann::ordered_json::array({"Update Area Stamps"}));
    EXPECT_TRUE(steps[1]["undo_steps"].empty());
    // Menu 4711 is not the one the module registered. The failure is recorded as the step's answer
    // and the play goes on with the next step.
    EXPECT_EQ(steps[2]["answer"], "0x81069001");
    EXPECT_TRUE(steps[2].contains("handled_by"));
    // The module sees a Windows path: the relative path with backslashes, below a drive.
    EXPECT_EQ(steps[3]["location"], "D:\\surveys\\site.xyz");
    EXPECT_EQ(steps[3]["undo_steps"], nlohmann::ordered_json::array({"Mesh Import Dialog"}));
    // Answers a step did not use are reported with it and not carried into the next one.
    EXPECT_EQ(steps[4]["dialog_scripts_not_used"], 1);
    EXPECT_EQ(steps[4]["alert_answers_not_used"], 1);
    // The script and the alert answer left over from step 5 must not turn up here, or one step's
    // answers could change the outcome of the next.
    EXPECT_FALSE(steps[5].contains("dialog_scripts_not_used"));

    // Two of the three are the ones seen above, from steps 1 and 4.
    EXPECT_EQ(result["undo_steps"].size(), 3u);
    EXPECT_EQ(result["project"]["stories"][0]["name"], "Ground");
    EXPECT_EQ(result["project"]["attributes"]["layers"][0], "Site");
    EXPECT_TRUE(result["project"]["file"].is_null());
}

TEST_F(ScenarioFolder, AStepThatEndsEarlySaysWhyInWordsBesideItsCode)
{
    // The first four steps cannot be done in an empty project: nothing has been changed that could
    // be undone, the palette is not open, nothing is watched, and nothing stands at the point. The
    // fifth is an unknown menu command and the sixth succeeds, for comparison.
    const std::string path = write("early.json", R"({"steps": [
        { "undo": true },
        { "palette": { "dialog": 32503, "actions": [ { "click": 1 } ] } },
        { "watched": { "part": "Vellacor North Arrow", "code": 12 } },
        { "change": { "element": { "at": [999, 999] }, "parameters": { "yard": 4.5 } } },
        { "menu": { "id": 4711, "item": 1 } },
        { "menu": 8 }
    ]})");
    host::Scenario scenario;
    std::string error;
    ASSERT_TRUE(host::read_scenario_file(path, scenario, error)) << error;
    nlohmann::ordered_json result;
    ASSERT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;
    const auto& steps = result["steps"];
    ASSERT_EQ(steps.size(), 6u);
    const struct
    {
        // Index into the result's list, so it starts at 0.
        std::size_t step;
        const char* words;
    } cases[] = {
        {0, "every undoable step is undone already"},
        {1, "the palette 32503 was not open: an action could not be played"},
        {2, "no element of the part \"Vellacor North Arrow\" is watched"},
        {3, "no object stands at the point given"},
    };
    for (const auto& c : cases)
    {
        // The four failures share one code, so only the words in "why" tell them apart.
        EXPECT_EQ(steps[c.step]["answer"], "0x81069001") << c.step;
        // value() gives an empty text when the key is missing, which then shows up as a failed
        // comparison and not as an exception.
        EXPECT_EQ(steps[c.step].value("why", ""), c.words) << c.step;
        // "handled_by" is kept for commands that were really sent, like the one in the fifth step;
        // these steps ended before that.
        EXPECT_FALSE(steps[c.step].contains("handled_by")) << c.step;
    }
    // A command nobody handles says so in its own words, and a step that succeeds says none.
    EXPECT_TRUE(steps[4].contains("handled_by"));
    EXPECT_FALSE(steps[4].contains("why"));
    // Success is the number 0, while an error code is written as hexadecimal text.
    EXPECT_EQ(steps[5]["answer"], 0);
    EXPECT_FALSE(steps[5].contains("why"));
}

TEST_F(ScenarioFolder, AMenuTextTheModuleDoesNotHaveStopsThePlayAtItsStep)
{
    const std::string path = write("unknown.json", R"({"steps": [ { "menu": 8 },
                                                                  { "menu": "Make Coffee" },
                                                                  { "menu": 9 } ]})");
    host::Scenario scenario;
    std::string error;
    // Reading accepts the unknown text; only the play can tell that the menu lacks it.
    ASSERT_TRUE(host::read_scenario_file(path, scenario, error)) << error;
    nlohmann::ordered_json result;
    EXPECT_FALSE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error));
    EXPECT_EQ(error, "step 2.menu: the add-on's menu has no item \"Make Coffee\"");
    // A play that stops still fills in its result, with the same message under "error".
    EXPECT_EQ(result["error"], error);
    // Only the step before the bad one is listed: the bad step leaves no entry and the third is
    // not played.
    EXPECT_EQ(result["steps"].size(), 1u);
    EXPECT_EQ(result["addon"]["unloaded"], true) << "the module is still released and unloaded";
}

// The result counts the host calls; "call_log" lists each of them as well, and a play that
// stops names the last calls before it, which are the end of that list.
TEST_F(ScenarioFolder, TheCallLogKeyListsEveryHostCallAndAStopNamesTheLastOnes)
{
    // The second step stops the play on purpose, as the last host calls are named when a play
    // stops.
    const char* steps = R"("steps": [ { "menu": 8 }, { "menu": "Make Coffee" } ])";
    // The same steps are run without the key and with it, so that the key is all that differs.
    for (const bool logged : {false, true})
    {
        const std::string path =
            write("logged.json", std::string("{") + (logged ? R"("call_log": true, )" : "") +
                                     steps + "}");
        host::Scenario scenario;
        std::string error;
        ASSERT_TRUE(host::read_scenario_file(path, scenario, error)) << error;
        EXPECT_EQ(scenario.call_log, logged);
        nlohmann::ordered_json result;
        EXPECT_FALSE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error));
        // The counts are kept for each call by name; their sum is the number of all calls made.
        std::size_t counted = 0;
        for (const auto& [name, count] : result["host_calls"].items())
            counted += count.get<std::size_t>();
        EXPECT_GT(counted, 0u);
        const auto& last = result["last_host_calls"];
        ASSERT_FALSE(last.empty());
        // The last calls are held up to a fixed number, whether or not the full log is asked for.
        EXPECT_LE(last.size(), host::Host::recent_call_limit);
        if (!logged)
        {
            EXPECT_FALSE(result.contains("host_call_log"));
            continue;
        }
        const auto& all = result["host_call_log"];
        ASSERT_EQ(all.size(), counted) << "the list holds every call the counts count";
        // Lines the short list up with the end of the full one. With 100 calls logged and the last
        // 20 named, last[0] is compared with all[80] and last[19] with all[99].
        for (std::size_t i = 0; i < last.size(); ++i)
        {
            const auto& full = all[all.size() - last.size() + i];
            EXPECT_EQ(last[i]["wrapper"], full["wrapper"]) << i;
            EXPECT_EQ(last[i]["slot"], full["slot"]) << i;
        }
    }
    host::Scenario scenario;
    std::string error;
    // The key takes true or false only; a 1 is refused and not read as true.
    EXPECT_FALSE(host::read_scenario_text(R"({"call_log": 1, "steps": []})", "", scenario, error));
    EXPECT_NE(error.find("call_log"), std::string::npos) << error;
}

TEST_F(ScenarioFolder, AModuleThatCannotBeStartedIsReportedNotPlayed)
{
    const std::string path = write("any.json", R"({"steps": [ { "menu": 8 } ]})");
    host::Scenario scenario;
    std::string error;
    ASSERT_TRUE(host::read_scenario_file(path, scenario, error)) << error;
    nlohmann::ordered_json result;
    // No such module exists in the folder. The scenario itself is good, so the failure can only
    // come from loading.
    EXPECT_FALSE(host::run_scenario(scenario, (folder / "no.apx").string(), result, error));
    EXPECT_NE(error.find("cannot load the module"), std::string::npos) << error;
    EXPECT_EQ(result["addon"]["started"], false);
    // The key is missing altogether, which tells a module that never started from a play that
    // stopped at its first step.
    EXPECT_FALSE(result.contains("steps"));
}

// The command a user runs.
class HostCommand : public ScenarioFolder
{
  protected:
    // The exit status; standard output and error go to files of the folder.
    int run(const std::string& arguments)
    {
        // The command is expected beside the module, in the same build folder.
        const fs::path command = fs::path(LANDOVAR_MODULE_PATH).parent_path() / "landovar-host";
        if (!fs::exists(command))
            return -1;
        // The paths are quoted here in case the temporary folder's name has spaces; callers quote
        // the paths inside their arguments. The two streams go to separate files so that each can
        // be checked alone.
        const std::string line = "\"" + command.string() + "\" " + arguments + " >\"" +
                                 (folder / "stdout").string() + "\" 2>\"" +
                                 (folder / "stderr").string() + "\"";
        const int status = std::system(line.c_str());
        // system() returns a wait status, from which the exit status is taken only if the command
        // ended by itself. A command killed by a signal gives -2, which fails the test instead of
        // skipping it.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }
    std::string output(const char* name)
    {
        std::ifstream in(folder / name, std::ios::binary);
        // Reads the bytes as they are, with nothing skipped; a file that is not there gives an
        // empty text.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(HostCommand, WithoutArgumentsItPlaysTheExample)
{
    const int status = run("");
    if (status == -1)
        GTEST_SKIP() << "landovar-host is not built in this build folder";
    ASSERT_EQ(status, 0) << output("stderr");
    // Standard output must hold the document and nothing else, or it would not parse.
    const json result = json::parse(output("stdout"));
    EXPECT_EQ(result["addon"]["started"], true);
    EXPECT_FALSE(result["steps"].empty());
    EXPECT_FALSE(result["undo_steps"].empty());
}

TEST_F(HostCommand, ItWritesTheResultToAFileWhenAsked)
{
    const std::string scenario = write("one.json", R"({"steps": [ { "menu": 10 } ]})");
    const std::string out = (folder / "result.json").string();
    const int status = run("\"" + scenario + "\" --out \"" + out + "\"");
    if (status == -1)
        GTEST_SKIP() << "landovar-host is not built in this build folder";
    ASSERT_EQ(status, 0) << output("stderr");
    // Writing to a file does not replace the output: both hold the same bytes.
    EXPECT_EQ(output("result.json"), output("stdout"));
    // The result's own undo list holds objects with a name, unlike the list of each step, which
    // holds plain texts.
    EXPECT_EQ(json::parse(output("result.json"))["undo_steps"][0]["name"], "Floor Space Ratio");
    // Once the command has succeeded, no file with this ending may be left beside the result.
    EXPECT_FALSE(fs::exists(out + ".partial"));
}

TEST_F(HostCommand, ASummaryGoesToTheTerminalAndTheWholeDocumentToTheFile)
{
    const std::string scenario = write("one.json", R"({"steps": [ { "menu": 10 } ]})");
    const std::string out = (folder / "result.json").string();
    const int status = run("\"" + scenario + "\" --summary --out \"" + out + "\"");
    if (status == -1)
        GTEST_SKIP() << "landovar-host is not built in this build folder";
    ASSERT_EQ(status, 0) << output("stderr");
    // The scenario has no title, so the summary starts with the file's name without its ending.
    EXPECT_EQ(output("stdout").rfind("one: 1 step(s) played", 0), 0u) << output("stdout");
    // The summary shortens only what the terminal shows; the file still has the steps in full.
    EXPECT_EQ(json::parse(output("result.json"))["steps"][0]["undo_steps"][0], "Floor Space Ratio");
}

TEST_F(HostCommand, AResultFileThatCannotBeWrittenFailsAndLeavesNothing)
{
    const std::string scenario = write("one.json", R"({"steps": [ { "menu": 10 } ]})");
    // The folder "missing" is never made, so the file cannot be created there.
    const fs::path out = folder / "missing" / "result.json";
    const int status = run("\"" + scenario + "\" --out \"" + out.string() + "\"");
    if (status == -1)
        GTEST_SKIP() << "landovar-host is not built in this build folder";
    // A status of its own: 1 is for bad scenarios and arguments, 2 for a module that was not
    // found.
    EXPECT_EQ(status, 3);
    EXPECT_NE(output("stderr").find("cannot write " + out.string()), std::string::npos)
        << output("stderr");
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(out.string() + ".partial"));
}

TEST_F(HostCommand, BadScenariosAndArgumentsGiveAMessageAndAFailingStatus)
{
    struct Case
    {
        std::string arguments;
        int status;
        std::string message;
    };
    // One file is valid JSON with a bad step and the other is cut off, so that both kinds of
    // message are seen from the command.
    const std::string bad = write("bad.json", "{\"steps\": [ {\"menu\": 1.5} ]}");
    const std::string broken = write("broken.json", "{\"steps\": [");
    // The last case has two faults, a bad scenario and a missing module, and expects status 2: the
    // module is reported first. "a.json b.json" names files that are not there, yet the complaint
    // is about their number, so arguments are checked before any file is read.
    const Case cases[] = {
        {"\"" + bad + "\"", 1, "step 1.menu: must be a whole number"},
        {"\"" + broken + "\"", 1, "not a JSON document"},
        {"\"" + (folder / "none.json").string() + "\"", 1, "cannot be read"},
        {"--frobnicate", 1, "unknown option --frobnicate"},
        {"--out", 1, "--out needs a path"},
        {"a.json b.json", 1, "one scenario at a time"},
        {"\"" + bad + "\" --module /nonexistent.apx", 2, "was not found"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        const int status = run(c.arguments);
        if (status == -1)
            GTEST_SKIP() << "landovar-host is not built in this build folder";
        EXPECT_EQ(status, c.status);
        EXPECT_NE(output("stderr").find(c.message), std::string::npos) << output("stderr");
        // Messages go to standard error only, so whoever reads the output never takes one for a
        // result.
        EXPECT_TRUE(output("stdout").empty());
    }
}

} // namespace
