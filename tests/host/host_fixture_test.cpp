/*
 * Checks the host fixture itself by driving it from inside ordinary tests. Each test runs a body
 * between the fixture's SetUp and TearDown while the failures are diverted into an array, then
 * looks at that array and at the state left behind. A clean body must give no failure and leave no
 * host, while a leaked handle or block must give exactly one. The leaking tests free their memory
 * themselves afterwards, because the live counts are shared by the whole process.
 */
#include "framework/base/host_api.h"
#include "platform/gsroot/memory.h"
#include "support/host_fixture.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace
{

// Runs the fixture's SetUp and TearDown by hand around a body, catching the failures it reports.
class Fixture_run : public Host_fixture
{
  public:
    // Pure virtual in the base class, so it must be defined before a Fixture_run can be created as
    // a plain object.
    void TestBody() override {}

    // While the reporter lives, failures from the body and from the fixture go into results and do
    // not fail the surrounding test. Its scope ends after TearDown, so the leak report is caught
    // too.
    template <class Body> void run(::testing::TestPartResultArray& results, Body body)
    {
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &results);
            SetUp();
            body(*this);
            TearDown();
        }
    }
    using Host_fixture::host;
};

std::string messages(const ::testing::TestPartResultArray& results)
{
    std::string all;
    for (int i = 0; i < results.size(); ++i)
        all += results.GetTestPartResult(i).message() + std::string("\n");
    return all;
}

} // namespace

TEST(HostFixtureCheck, ACleanTestPassesAndLeavesNothingBehind)
{
    // Taken before the fixture is constructed, so the last check covers its whole run.
    const std::int64_t handles = BMLiveHandleCount();
    Fixture_run f;
    ::testing::TestPartResultArray results;
    f.run(results,
          [](Fixture_run& run)
          {
              EXPECT_TRUE(Archi_frame::host_table_present());
              EXPECT_EQ(Archi_frame::host_context(), Host_fixture::fixture_context);
              EXPECT_NE(Archi_frame::host_resource_module(), rs_no_module);
              GSHandle h = BMAllocateHandle(8, 0, 0);
              BMKillHandle(&h);
              EXPECT_EQ(Archi_frame::host_open_undo_step("Step"), 0u);
              EXPECT_EQ(run.host().undo_steps().size(), 1u);
          });
    EXPECT_EQ(results.size(), 0) << messages(results);
    EXPECT_FALSE(Archi_frame::host_table_present());
    EXPECT_EQ(Archi_frame::host_context(), 0u);
    EXPECT_EQ(Archi_frame::host_resource_module(), rs_no_module);
    EXPECT_EQ(host::Host::current(), nullptr);
    EXPECT_EQ(BMLiveHandleCount(), handles);
}

TEST(HostFixtureCheck, ATestThatLeaksAHandleFails)
{
    // Kept outside the body so that the block can still be freed once the fixture has reported it.
    GSHandle leaked = nullptr;
    Fixture_run f;
    ::testing::TestPartResultArray results;
    f.run(results, [&leaked](Fixture_run&) { leaked = BMAllocateHandle(8, 0, 0); });
    // Fatal, because the next line reads the first result. Exactly one failure also shows that the
    // leak is reported once.
    ASSERT_EQ(results.size(), 1) << messages(results);
    EXPECT_TRUE(results.GetTestPartResult(0).failed());
    EXPECT_NE(messages(results).find("1 memory handle(s)"), std::string::npos) << messages(results);
    BMKillHandle(&leaked);
}

TEST(HostFixtureCheck, ATestThatLeaksAPointerBlockFails)
{
    void* leaked = nullptr;
    Fixture_run f;
    ::testing::TestPartResultArray results;
    f.run(results, [&leaked](Fixture_run&) { leaked = GS_malloc(4); });
    ASSERT_EQ(results.size(), 1) << messages(results);
    EXPECT_NE(messages(results).find("1 pointer block(s)"), std::string::npos) << messages(results);
    GS_free(leaked);
}

TEST(HostFixtureCheck, AnInjectedFailureDoesNotOutliveTheTest)
{
    Fixture_run f;
    ::testing::TestPartResultArray results;
    // The body arms a failure without using it up, so only the fixture's cleanup can clear it
    // before the allocation below.
    f.run(results, [](Fixture_run&) { BMInjectAllocationFailure(0, 5); });
    GSHandle h = BMAllocateHandle(8, 0, 0);
    EXPECT_NE(h, nullptr);
    BMKillHandle(&h);
}
