/*
 * Checks the fault translators and the debug output log by making the calls and reading back what
 * was recorded. A translator leaves win_raise_fault by throwing, so control comes back to the test
 * in a catch block. Translator and logs outlast a single test: each test clears the log it reads,
 * and the translator tests put the earlier translator back at the end.
 */
#include "platform/win/debug_output.h"
#include "platform/win/fault.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace
{

struct Fault : std::runtime_error
{
    explicit Fault(std::uint32_t code) : std::runtime_error("fault"), code(code) {}
    std::uint32_t code;
};

void throwing_translator(std::uint32_t code, _EXCEPTION_POINTERS*)
{
    throw Fault(code);
}

void other_translator(std::uint32_t, _EXCEPTION_POINTERS*) {}

} // namespace

TEST(SeTranslator, InstallAnswersThePreviousOneAndIsRecorded)
{
    // Setting null saves the earlier translator and makes null the next answer. The log is cleared
    // afterwards, so this call is not among the two counted.
    const _se_translator_function before = _set_se_translator(nullptr);
    win_clear_se_translator_installs();
    EXPECT_EQ(_set_se_translator(throwing_translator), nullptr);
    EXPECT_EQ(_set_se_translator(other_translator), throwing_translator);
    EXPECT_EQ(win_current_se_translator(), other_translator);
    const auto installs = win_se_translator_installs();
    ASSERT_EQ(installs.size(), 2u);
    EXPECT_EQ(installs[0], throwing_translator);
    EXPECT_EQ(installs[1], other_translator);
    _set_se_translator(before);
}

TEST(SeTranslator, ARaisedFaultReachesTheTranslatorOfItsThread)
{
    const _se_translator_function before = _set_se_translator(throwing_translator);
    try
    {
        win_raise_fault(EXCEPTION_ACCESS_VIOLATION);
        ADD_FAILURE() << "the translator did not throw";
    }
    catch (const Fault& f)
    {
        EXPECT_EQ(f.code, EXCEPTION_ACCESS_VIOLATION);
    }
    // Another thread has a translator of its own: none yet.
    bool raised = true;
    // raised starts true, so false must come from the call, and join() makes it ready to read.
    std::thread([&raised] { raised = win_raise_fault(EXCEPTION_INT_DIVIDE_BY_ZERO); }).join();
    EXPECT_FALSE(raised);
    _set_se_translator(before);
}

TEST(DebugOutput, TextsAreKeptInOrder)
{
    win_clear_debug_output();
    OutputDebugStringA("first\n");
    // A null text is kept as an empty one instead of being dropped.
    OutputDebugStringA(nullptr);
    OutputDebugStringA("second");
    ASSERT_EQ(win_debug_output().size(), 3u);
    EXPECT_EQ(win_debug_output()[0], "first\n");
    EXPECT_EQ(win_debug_output()[1], "");
    EXPECT_EQ(win_debug_output()[2], "second");
    win_clear_debug_output();
    EXPECT_TRUE(win_debug_output().empty());
}
