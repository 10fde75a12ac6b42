// The host's loader on its own: files that are no add-on, steps taken out of order, and
// starting and stopping the module again within one process.

#include "host/host.h"
#include "host/loader.h"
#include "platform/api/result_codes.h"
#include "platform/api/slots.h"
#include "platform/dg/dialog_log.h"
#include "platform/win/debug_output.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef LANDOVAR_MODULE_PATH
#error "the module's path comes from the build"
#endif

namespace
{

namespace api = platform::api;

// The restart test adds the round number to this value, so its two starts hand in 0x1234 and
// 0x1235 and a context left over from the first would show.
constexpr api::Host_context context = 0x1234;

class LoaderTest : public ::testing::Test
{
  protected:
    // The dialog log and the debug output are reached through free functions, not through the
    // host, so what one test writes would still be there for the next. Several tests take an empty
    // debug output as their proof, so it has to be cleared first.
    void SetUp() override
    {
        DG_reset();
        win_clear_debug_output();
    }
    // The loaders are locals of the test bodies, so they are destroyed before this member and can
    // still reach the host while they let go of a module.
    host::Host host;
};

TEST_F(LoaderTest, AFileThatIsMissingOrNoAddOnIsRefusedAndLeavesNothingLoaded)
{
    host::Loader loader(host);
    EXPECT_FALSE(loader.load("/nonexistent/Vellacor Landovar.apx"));
    EXPECT_NE(loader.error().find("/nonexistent/Vellacor Landovar.apx"), std::string::npos)
        << loader.error();
    EXPECT_FALSE(loader.is_loaded());

    // A shared library without the two exports.
    const std::string platform =
        (std::filesystem::path(LANDOVAR_MODULE_PATH).parent_path() / "libarchi_platform.so")
            .string();
    // Without this check a missing library would also make the load fail, and the test would no
    // longer be about absent exports.
    ASSERT_TRUE(std::filesystem::exists(platform));
    EXPECT_FALSE(loader.load(platform));
    EXPECT_NE(loader.error().find("does not export GetExportedFuncAddrs"), std::string::npos)
        << loader.error();
    EXPECT_FALSE(loader.is_loaded());

    // The loader is still good for the real module.
    EXPECT_TRUE(loader.start(LANDOVAR_MODULE_PATH, context)) << loader.error();
    // The two refused loads each left a message, so an empty error shows that a successful start
    // clears the old one.
    EXPECT_TRUE(loader.error().empty());
}

TEST_F(LoaderTest, StepsWithoutTheirModuleOrEntryPointAnswerNotFoundWithoutCalling)
{
    host::Loader loader(host);
    api::Description_record description;
    EXPECT_EQ(loader.get_exports(), api::err_not_found);
    EXPECT_EQ(loader.hand_over_table(), api::err_not_found);
    EXPECT_EQ(loader.describe(description), api::err_not_found);
    EXPECT_EQ(loader.initialise(context), api::err_not_found);
    EXPECT_EQ(loader.menu_command(32500, 8), api::err_not_found);
    EXPECT_EQ(loader.notify(nullptr), api::err_not_found);
    // With nothing loaded the unload answers false. The true at the end of the test therefore
    // shows that the refused second load left the first module in place.
    EXPECT_FALSE(loader.unload());

    // Loaded but not yet asked for its export record: the entry points are unknown.
    ASSERT_TRUE(loader.load(LANDOVAR_MODULE_PATH)) << loader.error();
    EXPECT_EQ(loader.register_addon(), api::err_not_found);
    EXPECT_EQ(loader.release(), api::err_not_found);
    EXPECT_FALSE(loader.load(LANDOVAR_MODULE_PATH)) << "one module at a time";
    // The host records the calls it receives, so an empty list shows that loading alone runs
    // nothing in the module that reaches the host.
    EXPECT_TRUE(host.calls().empty());
    EXPECT_TRUE(loader.unload());
}

TEST_F(LoaderTest, TheStartStopsAtTheFirstStepThatFailsAndSaysWhich)
{
    // The slot has to be emptied before the start, because the module comes upon it during its
    // initialisation. The steps before that one still succeed, which is why "initialise" is the
    // last step recorded.
    host.set_slot(api::slot_host_install_file_type_handler, nullptr);
    host::Loader loader(host);
    EXPECT_FALSE(loader.start(LANDOVAR_MODULE_PATH, context));
    EXPECT_EQ(loader.error(), "the initialisation answered " + std::to_string(api::err_empty_slot));
    EXPECT_TRUE(loader.is_loaded());
    // This is true although the initialisation answered an error: it tells that the module was
    // entered, not that it succeeded, and the stop still has to release it.
    EXPECT_TRUE(loader.is_initialised());
    ASSERT_FALSE(loader.steps().empty());
    EXPECT_EQ(loader.steps().back().what, "initialise");
    EXPECT_EQ(loader.steps().back().result, api::err_empty_slot);
    EXPECT_STREQ(loader.description().name, "Vellacor Landovar");
    loader.stop();
    EXPECT_TRUE(win_debug_output().empty()) << "the stop released the module first";
}

// A fresh load is a fresh module: the second start registers and installs anew, and the
// module forgets the table and context of the first.
TEST_F(LoaderTest, TheModuleCanBeStartedAgainAfterItWasStopped)
{
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        // A new host each round starts with no undo steps, so the count of one below holds in both
        // rounds. It is declared before the loader and so outlives it.
        host::Host fresh;
        host::Loader loader(fresh);
        ASSERT_TRUE(loader.start(LANDOVAR_MODULE_PATH, context + round)) << loader.error();
        const host::Module_registrations r = loader.registrations();
        EXPECT_EQ(r.register_starts, 1u);
        ASSERT_EQ(r.menu_handlers.size(), 1u);
        EXPECT_EQ(r.menu_handlers[0].context, context + round);
        EXPECT_EQ(loader.menu_command(32500, 9), 0u);
        ASSERT_EQ(fresh.undo_steps().size(), 1u);
        EXPECT_EQ(fresh.undo_steps()[0].name, "Update Area Stamps");
        loader.stop();
        EXPECT_FALSE(loader.is_loaded());
    }
    EXPECT_TRUE(win_debug_output().empty());
}

TEST_F(LoaderTest, TheLoaderReleasesAStartedModuleWhenItGoes)
{
    {
        // The inner block ends the loader's life without a call to stop, so the release can only
        // come from its destructor.
        host::Loader loader(host);
        ASSERT_TRUE(loader.start(LANDOVAR_MODULE_PATH, context)) << loader.error();
    }
    EXPECT_TRUE(win_debug_output().empty()) << "released before it was unloaded";
    EXPECT_EQ(host.count_calls(api::slot_host_install_menu_handler), 1u);
}

TEST_F(LoaderTest, TheModulesOwnStringsAreReadFromItsResourceModule)
{
    host::Loader loader(host);
    // Loading is enough to read strings; no export record and no initialisation are needed, and
    // the unload below succeeds without a release.
    ASSERT_TRUE(loader.load(LANDOVAR_MODULE_PATH)) << loader.error();
    EXPECT_EQ(loader.module_string(32500, 1), "Vellacor");
    EXPECT_EQ(loader.module_string(32500, 14), "Preferences^32558");
    EXPECT_EQ(loader.module_string(32500, 15), "");
    EXPECT_EQ(loader.module_string(4711, 1), "");
    EXPECT_TRUE(loader.unload());
    EXPECT_EQ(loader.module_string(32500, 1), "") << "gone with the module";
}

} // namespace
