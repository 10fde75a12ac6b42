// The progress window: what each operation sends to the host and the prefix of phase texts.

#include "context_fixture.h"

#include "framework/base/progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Archi_frame;
using context_test::ContextFixture;
using platform::api::fourcc;
namespace api = platform::api;

namespace
{

using ProgressTest = ContextFixture;

TEST_F(ProgressTest, OpenStepAndClose)
{
    Archi_progress progress;
    EXPECT_FALSE(progress.is_open());
    progress.open("Importing", 3);
    EXPECT_TRUE(progress.is_open());
    EXPECT_TRUE(env().progress.open);
    progress.set_phase_text("Reading", 1);
    progress.step(40);
    EXPECT_FALSE(progress.is_cancelled());
    progress.close();
    EXPECT_FALSE(progress.is_open());
    EXPECT_FALSE(env().progress.open);
    // The log holds one entry per host call, a four-letter code followed by its arguments, in the
    // order sent. CANC stands between IPRV and CPWD because is_cancelled asks the host each time,
    // while the is_open checks leave no entry.
    EXPECT_EQ(env().progress.log, (std::vector<std::string>{"IPWD Importing 3", "SPRP Reading 1",
                                                            "IPRV 40", "CANC", "CPWD"}));
}

TEST_F(ProgressTest, ThePrefixGoesInFrontOfEveryPhaseText)
{
    Archi_progress progress;
    progress.set_prefix("Mesh");
    // The prefix is kept with a blank already added, so "Mesh" and "Saving" join to "Mesh Saving".
    // An empty prefix gets no blank, or the text below would begin with one.
    EXPECT_EQ(progress.get_prefix(), "Mesh ");
    progress.set_phase_text("Saving", 2);
    EXPECT_EQ(env().progress.phase_text, "Mesh Saving");
    progress.set_prefix("");
    progress.set_phase_text("Saving", 2);
    EXPECT_EQ(env().progress.phase_text, "Saving");

    // Opening empties the prefix.
    progress.set_prefix("Mesh");
    progress.open("Import", 1);
    progress.set_phase_text("Saving", 2);
    EXPECT_EQ(env().progress.phase_text, "Saving");
}

TEST_F(ProgressTest, OnlyTheHostsCancelAnswerMeansCancelled)
{
    Archi_progress progress;
    env().progress.cancel_requested = true;
    EXPECT_TRUE(progress.is_cancelled());
    env().progress.cancel_requested = false;
    // A failed query must not look like a cancel, or a host error would stop a running import.
    // Even the plain answer 1 counts as "go on", and so does an empty slot.
    for (const api::Host_result answer : {api::err_not_found, api::err_memory, 1u})
    {
        env().refused[fourcc("CANC")] = answer;
        EXPECT_FALSE(progress.is_cancelled()) << answer;
    }
    set_slot(api::slot_host_interface_call, nullptr);
    EXPECT_FALSE(progress.is_cancelled());
}

TEST_F(ProgressTest, TheWindowIsClosedAtDestructionOnlyWhenAsked)
{
    {
        Archi_progress progress;
        progress.open("A", 1);
    }
    EXPECT_TRUE(env().progress.open) << "left open";
    {
        Archi_progress progress;
        progress.set_close_on_destroy(true);
        progress.open("B", 1);
    }
    EXPECT_FALSE(env().progress.open);
    {
        // Not open: nothing to close.
        Archi_progress progress;
        progress.set_close_on_destroy(true);
    }
    // The count spans all three scopes: the first leaves its window open, the second sends the one
    // close, and the third never opened anything.
    EXPECT_EQ(calls(api::slot_host_interface_call, "CPWD"), 1u);
}

TEST_F(ProgressTest, TheApplicationMakesOneProgressWindow)
{
    Archi_progress* progress = application->get_progress();
    ASSERT_NE(progress, nullptr);
    // Callers share the window, so a prefix or phase set through one pointer is seen through the
    // other.
    EXPECT_EQ(application->get_progress(), progress);
}

} // namespace
