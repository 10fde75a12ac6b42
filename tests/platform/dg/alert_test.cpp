/*
 * Checks which button DGAlert answers with and what it records. An installed DG_alert_user is
 * shown the alert and names a button; without one, or when it names a button that is not shown,
 * the first button counts. The user and the log are shared by the whole process, so the fixture
 * resets both around each test.
 */
#include "platform/dg/alert.h"

#include <gtest/gtest.h>

#include <deque>

namespace
{

// Plays back the queued answers in order and keeps a copy of each alert it was shown. Once the
// queue is empty it answers 1.
class Script_user : public DG_alert_user
{
  public:
    std::int16_t answer(const DG_alert& alert) override
    {
        seen.push_back(alert);
        const std::int16_t a = answers.empty() ? 1 : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return a;
    }
    std::deque<std::int16_t> answers;
    std::vector<DG_alert> seen;
};

class Alert : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The user installed before is kept for TearDown. The tests install users that live on
        // their own stack, so the pointer must be replaced before another alert is raised.
        previous = DG_set_alert_user(nullptr);
        DG_clear_alert_log();
    }
    void TearDown() override
    {
        DG_set_alert_user(previous);
        DG_clear_alert_log();
    }
    DG_alert_user* previous = nullptr;
};

} // namespace

TEST_F(Alert, WithoutAUserTheFirstButtonAnswers)
{
    EXPECT_EQ(DGAlert(DG_warning, "Title", "Message", "", "OK", "Cancel", ""), 1);
    ASSERT_EQ(DG_alert_log().size(), 1u);
    const DG_alert& a = DG_alert_log()[0];
    EXPECT_EQ(a.type, DG_warning);
    EXPECT_EQ(a.title, "Title");
    EXPECT_EQ(a.message, "Message");
    EXPECT_EQ(a.sub_message, "");
    EXPECT_EQ(a.buttons[0], "OK");
    EXPECT_EQ(a.buttons[1], "Cancel");
    // Empty labels are not counted, which leaves "OK" and "Cancel".
    EXPECT_EQ(a.button_count(), 2);
    EXPECT_EQ(a.answer, 1);
}

TEST_F(Alert, TheUserAnswersAndEveryAlertIsRecorded)
{
    Script_user user;
    user.answers = {2, 3};
    DG_set_alert_user(&user);
    EXPECT_EQ(
        DGAlert(DG_information, "Information", "Continue?", "sub", "Continue", "Cancel", nullptr),
        2);
    // A null sub-message is accepted, as a null third label was in the call before.
    EXPECT_EQ(DGAlert(DG_error, "Error", "Pick", nullptr, "A", "B", "C"), 3);
    ASSERT_EQ(user.seen.size(), 2u);
    EXPECT_EQ(user.seen[0].sub_message, "sub");
    EXPECT_EQ(user.seen[1].buttons[2], "C");
    ASSERT_EQ(DG_alert_log().size(), 2u);
    EXPECT_EQ(DG_alert_log()[0].answer, 2);
    EXPECT_EQ(DG_alert_log()[1].type, DG_error);
    EXPECT_EQ(DG_alert_log()[1].answer, 3);
    EXPECT_EQ(DG_get_alert_user(), &user);
}

TEST_F(Alert, AnAnswerNamingAButtonLeftOutPressesTheFirst)
{
    Script_user user;
    // The answers 2, 4 and 0 each fall back to button 1 below, the first because its alert shows
    // only "OK"; 3 names a real button and passes.
    user.answers = {2, 4, 0, 3};
    DG_set_alert_user(&user);
    EXPECT_EQ(DGAlert(DG_error_0xffff, "T", "M", "", "OK", "", ""), 1) << "button 2 not shown";
    EXPECT_EQ(DGAlert(DG_error_0xffff, "T", "M", "", "OK", "No", "Maybe"), 1) << "no button 4";
    EXPECT_EQ(DGAlert(DG_error_0xffff, "T", "M", "", "OK", "No", "Maybe"), 1) << "no button 0";
    EXPECT_EQ(DGAlert(DG_error_0xffff, "T", "M", "", "OK", "No", "Maybe"), 3);
    EXPECT_EQ(DG_alert_log()[0].button_count(), 1);
}
