// The callback body the module's three callbacks share, run in-process with listeners that fail
// in every way a tool can.

#include "framework/app/application.h"
#include "framework/app/callback_guard.h"
#include "framework/base/event.h"
#include "framework/base/exception.h"
#include "framework/base/undo_scope.h"
#include "framework/ui/dialog.h"
#include "framework/ui/exception_dlg.h"
#include "host/dialog_user.h"
#include "platform/dg/dialog_log.h"
#include "platform/win/fault.h"
#include "support/host_fixture.h"
#include "support/shell_probe.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Archi_frame::Archi_application;
using shell_test::Probe_log;
using shell_test::Probe_task;

constexpr std::int16_t details_field_item = 5;

struct Not_an_exception
{
};

std::uint32_t post_menu(const platform::api::Menu_record* record)
{
    return Archi_application::instance().post_menu_command(record);
}

// A modeless dialog that fails when the user sends it a message between callbacks.
class Failing_palette : public Archi_frame::Archi_dialog
{
  public:
    Failing_palette() : Archi_dialog(32517, false) {}
    std::string name() const override { return "Failing Palette"; }
    std::int16_t on_user_message(std::int16_t, std::int64_t) override
    {
        throw Archi_frame::Archi_except_geo("Failing_palette");
    }
};

// A modal dialog whose initialisation fails.
class Failing_dialog : public Archi_frame::Archi_dialog
{
  public:
    Failing_dialog() : Archi_dialog(32510, false) {}
    std::string name() const override { return "Failing Dialog"; }
    void initialising(std::int64_t) override { throw std::length_error("no zones"); }
};

class CallbackGuard : public Host_fixture
{
  protected:
    void SetUp() override
    {
        Host_fixture::SetUp();
        DG_reset();
        user.install();
        previous_reporter = Archi_frame::set_failure_reporter(nullptr);
        Archi_frame::install_internal_error_reporter();
        tool.takes = {3};
        Archi_application::instance().add_listener(&tool, false);
        record.menu_list_id = 32500;
        record.item = 8;
    }
    void TearDown() override
    {
        Archi_application::instance().remove_listener(&tool);
        Archi_frame::set_failure_reporter(previous_reporter);
        user.uninstall();
        DG_reset();
        Host_fixture::TearDown();
    }

    // The details of every internal-error dialog shown so far.
    std::vector<std::string> shown_details() const
    {
        std::vector<std::string> details;
        for (const DG_dialog_record& dialog : DG_dialog_log())
        {
            if (dialog.resource_id != 0)
                continue;
            for (const DG_item_snapshot& item : dialog.final_items)
                if (item.id == details_field_item)
                    details.push_back(item.text);
        }
        return details;
    }

    host::Dialog_user user;
    Archi_frame::Archi_failure_reporter* previous_reporter = nullptr;
    Probe_log log;
    Probe_task tool{"Probe Tool", log, &Archi_application::instance()};
    platform::api::Menu_record record;
};

TEST_F(CallbackGuard, AHandledCommandAnswersTheEventsResultWord)
{
    tool.result = 77;
    EXPECT_EQ(Archi_frame::run_host_callback(&post_menu, &record), 77u);
    EXPECT_TRUE(shown_details().empty());
    ASSERT_GE(host().active_calls().size(), 1u);
    EXPECT_EQ(host().active_calls()[0].flag, 1);
}

// The run throws with its undoable step open: the step is closed on the way out, and only then
// does the user see the dialog with the failure's text; the callback answers 0.
TEST_F(CallbackGuard, EveryKindOfFailureEndsInTheDialogAfterTheStepIsClosed)
{
    struct Case
    {
        std::function<void()> fail;
        std::string details;
    };
    const Case cases[] = {
        {[] { throw Archi_frame::Archi_except_badindex("Polygon"); },
         "Attempt to use invalid array index.  Error rasied by class Polygon."},
        {[] { throw Archi_frame::Archi_except_std(); },
         "Error reported in standard template library."},
        {[] { throw std::out_of_range("vector"); },
         "Error reported in standard template library:   vector"},
        {[] { throw std::runtime_error(""); }, "Error reported in standard template library."},
        {[] { throw 42; }, "No internal error information is available."},
        {[] { throw Not_an_exception(); }, "No internal error information is available."},
        {[] { win_raise_fault(0xC0000005u); },
         "An access violation error has occurred in the Probe Tool tool."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.details);
        DG_clear_logs();
        bool step_open_while_shown = true;
        user.expect(0,
                    {DG_user_action::look([&](std::int16_t)
                                          { step_open_while_shown = host().undo_step_open(); })});
        tool.result = 5;
        tool.action = [&](int)
        {
            Archi_frame::Archi_undo_scope step(tool.name());
            c.fail();
        };
        std::uint32_t answer = 1;
        EXPECT_NO_THROW(answer = Archi_frame::run_host_callback(&post_menu, &record));
        EXPECT_EQ(answer, 0u);
        EXPECT_EQ(shown_details(), std::vector<std::string>{c.details});
        EXPECT_FALSE(step_open_while_shown);
        EXPECT_FALSE(host().undo_step_open());
    }
}

TEST_F(CallbackGuard, TheTranslatorIsInstalledForTheCallAndThePreviousOnePutBack)
{
    const auto previous = [](std::uint32_t, _EXCEPTION_POINTERS*) {};
    const _se_translator_function before = _set_se_translator(+previous);
    _se_translator_function during = nullptr;
    tool.action = [&](int) { during = win_current_se_translator(); };
    Archi_frame::run_host_callback(&post_menu, &record);
    EXPECT_EQ(during, &Archi_frame::translate_se_exception);
    EXPECT_EQ(win_current_se_translator(), +previous);

    tool.action = [](int) { throw 1; };
    Archi_frame::run_host_callback(&post_menu, &record);
    EXPECT_EQ(win_current_se_translator(), +previous);
    _set_se_translator(before);
}

// A palette failing between callbacks has nobody to tell at the time; the next callback shows
// it, after its own work.
TEST_F(CallbackGuard, AFailureOfAModelessDialogBetweenCallbacksIsShownByTheNextCallback)
{
    Failing_palette palette;
    ASSERT_TRUE(palette.open_modeless(true));
    const std::int16_t answer =
        DG_perform_action(palette.get_id(), DG_user_action::send(DG_msg_user, 0));
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(shown_details().empty());

    tool.result = 9;
    EXPECT_EQ(Archi_frame::run_host_callback(&post_menu, &record), 9u)
        << "the callback's own work went well";
    EXPECT_EQ(shown_details(), std::vector<std::string>{"Invalid geometry operation.  Error "
                                                        "rasied by class Failing_palette."});
    EXPECT_FALSE(Archi_frame::Archi_dialog::take_pending_failure());
}

// A failure inside a tool's modal dialog ends that dialog; the tool's run goes on failing once
// the dialog manager has returned, and the callback shows it when no dialog is left open.
TEST_F(CallbackGuard, AFailureInsideAToolsDialogReachesTheInternalErrorDialogAfterTheDialogEnded)
{
    std::int32_t open_while_shown = -1;
    user.expect(0, {DG_user_action::look([&](std::int16_t)
                                         { open_while_shown = DG_open_dialog_count(); })});
    tool.action = [](int)
    {
        Failing_dialog dialog;
        dialog.run_modal();
    };
    EXPECT_EQ(Archi_frame::run_host_callback(&post_menu, &record), 0u);
    EXPECT_EQ(open_while_shown, 1) << "only the internal-error dialog is open";
    EXPECT_EQ(shown_details(),
              std::vector<std::string>{"Error reported in standard template library:   no zones"});
    ASSERT_GE(DG_dialog_log().size(), 2u);
    EXPECT_EQ(DG_dialog_log()[0].resource_id, 32510);
    EXPECT_TRUE(DG_dialog_log()[0].closed);
    EXPECT_EQ(DG_open_dialog_count(), 0);
}

// A reporter that keeps what it is given instead of showing a dialog.
class Kept_reports : public Archi_frame::Archi_failure_reporter
{
  public:
    void show(const std::string& details) noexcept override { shown.push_back(details); }
    std::exception_ptr take_pending() noexcept override
    {
        ++pending_asked;
        return std::exchange(pending, nullptr);
    }

    std::vector<std::string> shown;
    std::exception_ptr pending;
    int pending_asked = 0;
};

// The body reaches the user only through the installed reporter: with none, a failure is
// answered with 0 and nothing else happens; with one, the reporter is given the failure and,
// after it, the failure kept for the callback boundary.
TEST(CallbackBody, FailuresGoToTheInstalledReporterOnly)
{
    Archi_frame::Archi_failure_reporter* before = Archi_frame::set_failure_reporter(nullptr);
    const auto failing = []() -> std::uint32_t { throw std::runtime_error("lost"); };
    EXPECT_EQ(Archi_frame::run_host_callback(failing), 0u);

    Kept_reports reports;
    EXPECT_EQ(Archi_frame::set_failure_reporter(&reports), nullptr);
    reports.pending = std::make_exception_ptr(Archi_frame::Archi_except_geo("Palette"));
    EXPECT_EQ(Archi_frame::run_host_callback(failing), 0u);
    EXPECT_EQ(reports.shown,
              (std::vector<std::string>{"Error reported in standard template library:   lost",
                                        "Invalid geometry operation.  Error rasied by class "
                                        "Palette."}));
    EXPECT_EQ(Archi_frame::run_host_callback([] { return std::uint32_t(6); }), 6u);
    EXPECT_EQ(reports.shown.size(), 2u) << "a callback that goes well shows nothing";
    EXPECT_EQ(reports.pending_asked, 2);

    EXPECT_EQ(Archi_frame::set_failure_reporter(before), &reports);
}

TEST(DescribeFailure, NamesWhatItCanAndSaysSoWhenItCannot)
{
    EXPECT_EQ(Archi_frame::describe_failure(nullptr),
              "No internal error information is available.");
    EXPECT_EQ(Archi_frame::describe_failure(
                  std::make_exception_ptr(Archi_frame::Archi_exception("source", "message", 5))),
              "message");
    EXPECT_EQ(Archi_frame::describe_failure(std::make_exception_ptr(std::bad_alloc())),
              "Error reported in standard template library:   std::bad_alloc");
}

} // namespace
