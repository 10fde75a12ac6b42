// The scenario reader of the simulated host, on the text of a scenario file. A refusal names
// the place and leaves the scenario in hand as it was; an accepted scenario has its steps, each
// dialog script of them queues again, and reading the same text again gives the same steps.
// Files named by import steps are looked up in a folder holding "site.xyz", "hillside.xyz" and
// "sub/a.xyz".

#include "host/scenario.h"
#include "fuzz/support/fuzz_support.h"
#include "host/dialog_script.h"
#include "host/dialog_user.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

const std::string& scenario_folder()
{
    // Never freed: the clean-up at exit still needs it after the statics are gone.
    static const std::string* folder = []
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fuzz-scenario-XXXXXX").string();
        FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
        std::filesystem::create_directories(pattern + "/sub");
        std::ofstream(pattern + "/site.xyz") << "0 0 0\n1 0 0\n0 1 1\n";
        std::ofstream(pattern + "/sub/a.xyz") << "0 0 0\n";
        std::ofstream(pattern + "/hillside.xyz") << "0 0 0\n";
        std::atexit(
            []
            {
                std::error_code ignored;
                std::filesystem::remove_all(scenario_folder(), ignored);
            });
        return new std::string(pattern);
    }();
    return *folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string& folder = scenario_folder();

    host::Scenario scenario;
    scenario.path = "kept.json";
    scenario.title = "kept";
    scenario.steps.resize(1);
    scenario.steps[0].note = "kept";
    std::string error = "stale";
    if (!host::read_scenario_text(text, folder, scenario, error))
    {
        FUZZ_CHECK(!error.empty() && error != "stale");
        FUZZ_CHECK(scenario.path == "kept.json" && scenario.title == "kept");
        FUZZ_CHECK(scenario.steps.size() == 1 && scenario.steps[0].note == "kept");
        FUZZ_CHECK(scenario.folder.empty() && scenario.project.stories.empty());
        return 0;
    }
    FUZZ_CHECK(error.empty());
    FUZZ_CHECK(scenario.path == "kept.json" && scenario.folder == folder);

    host::Scenario again;
    FUZZ_CHECK(host::read_scenario_text(text, folder, again, error));
    FUZZ_CHECK(again.steps.size() == scenario.steps.size());
    FUZZ_CHECK(again.title == scenario.title && again.description == scenario.description);
    for (std::size_t i = 0; i < scenario.steps.size(); ++i)
    {
        const host::Scenario_step& step = scenario.steps[i];
        FUZZ_CHECK(step.kind == again.steps[i].kind && step.place == again.steps[i].place);
        FUZZ_CHECK(step.alerts == again.steps[i].alerts);
        if (step.kind == host::Scenario_step::Kind::import)
            FUZZ_CHECK(std::filesystem::is_regular_file(step.import_path));
        host::Dialog_user user;
        std::string why;
        FUZZ_CHECK(host::read_dialog_scripts(step.dialogs, user, why));
        for (std::int16_t button : step.alerts)
            FUZZ_CHECK(button >= 1 && button <= 3);
    }
    return 0;
}
