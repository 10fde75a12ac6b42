/*
 * Shows alerts through free functions, static calls and objects, then reads back what the
 * fixture's host recorded about them. A test that cares about the answer queues it with
 * push_alert_answer before the call, because the call returns that answer at once. Afterwards
 * last_alert gives the newest record, whose type, texts and button count are compared with the
 * arguments.
 */
#include "framework/base/alert.h"

#include <string>

#include <gtest/gtest.h>

#include "support/host_fixture.h"

namespace
{

using namespace Archi_frame;

class Alert : public Host_fixture
{
  protected:
    // Needs at least one recorded alert: the expectation merely notes a failure and execution goes
    // on to back(). The tests finish with the returned reference before they show another alert.
    const DG_alert& last_alert()
    {
        EXPECT_FALSE(host().alerts().empty());
        return host().alerts().back().alert;
    }
};

// Three button texts as passed to the alert, and how many buttons should remain after blank ones
// are dropped.
struct Button_case
{
    const char* button_1;
    const char* button_2;
    const char* button_3;
    int shown;
};

TEST_F(Alert, BlankButtonTextsLeaveTheirButtonsOut)
{
    const Button_case cases[] = {
        {"OK", "", "", 1},
        {"OK", " ", "", 1},
        {"OK", "\t \r", "  ", 1},
        {"Continue", "Cancel", "", 2},
        {"Choose Layer", "Cancel", "Show Layer", 3},
        {"", "", "", 0},
    };
    for (const Button_case& c : cases)
    {
        SCOPED_TRACE(std::string(c.button_1) + "/" + c.button_2 + "/" + c.button_3);
        // Emptying the list for each row lets the size check below prove that one call records
        // exactly one alert.
        host().clear_alerts();
        Archi_notify::alert(-2, "Title", "Message", c.button_1, c.button_2, c.button_3);
        ASSERT_EQ(host().alerts().size(), 1u);
        EXPECT_EQ(last_alert().button_count(), c.shown);
    }
    host().clear_alerts();
    // The explicit length makes a one-character string holding a NUL; a plain "\0" literal would
    // convert to an empty string. That NUL counts as blank too, so of "OK", NUL and "" one button
    // is left.
    show_alert(-2, "Title", "Message", "", "OK", std::string("\0", 1), "");
    EXPECT_EQ(last_alert().button_count(), 1);
}

TEST_F(Alert, AlertShowsItsTextsAndAnswersTheButtonPressed)
{
    host().push_alert_answer(2);
    const std::int32_t answer =
        Archi_notify::alert(-2, "Create Mesh", "The chain is open.", "Continue", "Cancel", "");
    EXPECT_EQ(answer, 2);
    const DG_alert& shown = last_alert();
    EXPECT_EQ(shown.type, -2);
    EXPECT_EQ(shown.title, "Create Mesh");
    EXPECT_EQ(shown.message, "The chain is open.");
    EXPECT_EQ(shown.sub_message, "");
    EXPECT_EQ(shown.buttons[0], "Continue");
    EXPECT_EQ(shown.buttons[1], "Cancel");
    EXPECT_EQ(shown.buttons[2], "");
    EXPECT_TRUE(host().alerts().back().scripted);
}

TEST_F(Alert, OptionalTextsArePassedUntrimmedAndTitleAndMessageAsTheyAre)
{
    host().push_alert_answer(1);
    show_alert(-1, "  Title ", " message\r\n", " sub ", " OK ", "", "");
    const DG_alert& shown = last_alert();
    EXPECT_EQ(shown.type, -1);
    EXPECT_EQ(shown.title, "  Title ");
    EXPECT_EQ(shown.message, " message\r\n");
    EXPECT_EQ(shown.sub_message, " sub ");
    EXPECT_EQ(shown.buttons[0], " OK ");
    EXPECT_EQ(shown.button_count(), 1);

    // A sub-message of blanks alone becomes empty, whereas " sub " above kept its spaces:
    // blankness decides whether the text is used, not how it is trimmed.
    show_alert(-1, "", "", "   ", "OK", "", "");
    EXPECT_EQ(last_alert().title, "");
    EXPECT_EQ(last_alert().message, "");
    EXPECT_EQ(last_alert().sub_message, "");
}

TEST_F(Alert, ANotifyShowsItsCodeAndTitleWithOneOkButton)
{
    Archi_notify notify(0xFFFF, "Import XYZ File");
    EXPECT_EQ(notify.name(), "Notify");
    host().push_alert_answer(1);
    EXPECT_EQ(notify.show("Cannot open the file."), 1);
    const DG_alert& shown = last_alert();
    EXPECT_EQ(shown.type, 0xFFFF);
    EXPECT_EQ(shown.title, "Import XYZ File");
    EXPECT_EQ(shown.message, "Cannot open the file.");
    EXPECT_EQ(shown.buttons[0], "OK");
    EXPECT_EQ(shown.button_count(), 1);
}

TEST_F(Alert, AMessageIsANotifyOfTheMessageType)
{
    Archi_message message("Information");
    EXPECT_EQ(message.get_code(), 0xFFFD);
    EXPECT_EQ(message.name(), "Notify");
    EXPECT_FALSE(message.on_shown());

    // Calling through the base reference checks that the message's type and title survive when the
    // caller knows just Archi_notify.
    Archi_notify& as_notify = message;
    host().push_alert_answer(1);
    EXPECT_EQ(as_notify.show("The layer is locked."), 1);
    const DG_alert& shown = last_alert();
    EXPECT_EQ(shown.type, DG_information);
    EXPECT_EQ(shown.title, "Information");
    EXPECT_EQ(shown.message, "The layer is locked.");
    EXPECT_EQ(shown.buttons[0], "OK");
    EXPECT_EQ(shown.button_count(), 1);
}

TEST_F(Alert, ConfirmIsTrueOnlyForTheFirstButton)
{
    Archi_message message("Information");
    host().push_alert_answer(1);
    EXPECT_TRUE(message.confirm("Continue?"));
    EXPECT_EQ(last_alert().buttons[0], "OK");
    EXPECT_EQ(last_alert().buttons[1], "Cancel");
    EXPECT_EQ(last_alert().button_count(), 2);
    // Answer 2 is the "Cancel" button, so confirm gives false; answer 1 gave true above.
    host().push_alert_answer(2);
    EXPECT_FALSE(message.confirm("Continue?"));
}

TEST_F(Alert, AnObjectPlaysNoPartInAStaticAlert)
{
    // The title "Information" must not reach the alert below, which carries its own title and type
    // although it is called through this object.
    Archi_message message("Information");
    host().push_alert_answer(3);
    EXPECT_EQ(message.alert(-2, "Editing...", "The layer is hidden.", "Choose Layer", "Cancel",
                            "Show Layer"),
              3);
    EXPECT_EQ(last_alert().title, "Editing...");
    EXPECT_EQ(last_alert().type, -2);
    EXPECT_EQ(last_alert().buttons[2], "Show Layer");
}

} // namespace
