// The started module driven through its installed callbacks: menu commands reach the tool of
// their item through the event dispatch, every failure ends in the internal-error dialog, and
// the host never sees an exception.

#include "module_fixture.h"

#include "platform/api/result_codes.h"
#include "platform/io/location.h"
#include "platform/win/fault.h"

#include <map>

namespace addon_test
{

namespace api = platform::api;

namespace
{

// Does nothing; only its address matters, as a value the restore test can recognise.
void sentinel_translator(std::uint32_t, _EXCEPTION_POINTERS*) {}

// The internal-error dialog's items, in the order it appends them.
constexpr std::int16_t close_item = 2;
// A toggle: its text changes from "Details >>" to "Details <<" when the dialog is unfolded.
constexpr std::int16_t details_button_item = 3;
constexpr std::int16_t message_item = 4;
// Holds its text even while the dialog is folded, so tests can read it without clicking the
// details button.
constexpr std::int16_t details_field_item = 5;

} // namespace

using ModuleCallbacks = Module_fixture;

// Walks one item past each end of the menu. Items 0, 7, 11 and 13 are missing from the table and
// must leave no trace; an empty name marks a command that has a tool but opens no undo step.
TEST_F(ModuleCallbacks, EveryCommandItemReachesItsToolWhichRunsInsideAStepNamedByItsTitle)
{
    start();
    // A fatal assertion inside start() returns only from start(), so each test has to stop itself
    // before using a module that did not load.
    if (HasFatalFailure())
        return;
    const std::map<std::int16_t, std::string> tool_of_item = {
        {1, ""},                   {2, ""},
        {3, "Create Mesh"},        {4, "Create Boundary from Mesh"},
        {5, "Daylight Indicator"}, {6, "Place North Arrow"},
        {8, "Zuzi vo Vedev"},      {9, "Update Area Stamps"},
        {10, "Floor Space Ratio"}, {12, "Preference Dialog"},
    };
    for (std::int16_t item = 0; item <= 13; ++item)
    {
        SCOPED_TRACE(item);
        const std::size_t steps_before = host().undo_steps().size();
        // The answer is 0 whether or not a listener takes the item, so only the undo steps tell
        // the two apart.
        EXPECT_EQ(loader().menu_command(32500, item), 0u) << "the event's result word";
        const auto tool = tool_of_item.find(item);
        if (tool == tool_of_item.end())
        {
            EXPECT_EQ(host().undo_steps().size(), steps_before) << "nobody takes the item";
            continue;
        }
        if (item == 12 || tool->second.empty())
        {
            // The preferences open no step around their dialog; cancelled, they open none.
            // Survey Boundary makes a step of each palette press only, never of its command.
            EXPECT_EQ(host().undo_steps().size(), steps_before);
            continue;
        }
        // Fatal, because back() on an empty list would be undefined.
        ASSERT_EQ(host().undo_steps().size(), steps_before + 1);
        EXPECT_EQ(host().undo_steps().back().name, tool->second);
        EXPECT_TRUE(host().undo_steps().back().closed);
    }
    EXPECT_TRUE(internal_error_dialogs().empty());
}

// The dispatcher names each listener in the tool title before offering it the event and stops
// at the one that takes it; a fault at the start of the next callback shows the name left.
TEST_F(ModuleCallbacks, TheToolTitleNamesTheLastListenerOfferedTheEvent)
{
    start();
    if (HasFatalFailure())
        return;
    struct Case
    {
        std::int16_t item;
        std::string last_offered;
    };
    // Items nobody takes end on the last listener's name; items that are taken end on the taker's.
    // The title is therefore the last one offered, not necessarily that of a tool that ran.
    const Case cases[] = {
        {7, "Update Area Stamps"}, // a separator: offered to all ten, the last one last
        {3, "Create Mesh"},        // the fourth listener takes it; the rest never see it
        {1, "Boundary Dialog"},    // the first
        {11, "Update Area Stamps"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        loader().menu_command(32500, c.item);
        // The second set-active call of a callback is made with the translator installed.
        fail_call(Failing_slot::set_active, {Host_failure::Kind::fault, 0xC0000005u, ""}, 1);
        // Drops the dialogs of the menu command and of earlier cases, so exactly one
        // internal-error dialog can be expected below.
        DG_clear_logs();
        EXPECT_EQ(loader().notify(nullptr), 0u);
        const std::vector<DG_dialog_record> dialogs = internal_error_dialogs();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(final_text(dialogs[0], details_field_item),
                  "An access violation error has occurred in the " + c.last_offered + " tool.");
    }
}

struct Failure_case
{
    // Also the source of the test's name, so two cases must not differ only in spaces and hyphens.
    const char* what;
    Host_failure failure;
    // The full expected text of the details field, including the tool's name where the add-on adds
    // it.
    std::string details;
};

class ModuleFailures : public Module_fixture, public ::testing::WithParamInterface<Failure_case>
{
};

// The Zuzi vo Vedev tool's host call fails inside its menu handler.
TEST_P(ModuleFailures, AFailureInAToolEndsInTheInternalErrorDialogAndTheCallbackAnswers0)
{
    const Failure_case& c = GetParam();
    // Armed before the module starts, yet it first strikes in the menu command. It strikes once:
    // the second command below succeeds.
    fail_call(Failing_slot::open_undo_step, c.failure);
    start();
    if (HasFatalFailure())
        return;

    // Starts at 1 so that the 0 checked below must come from the callback.
    api::Host_result answer = 1;
    EXPECT_NO_THROW(answer = loader().menu_command(32500, 8));
    EXPECT_EQ(answer, 0u);

    const std::vector<DG_dialog_record> dialogs = internal_error_dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    const DG_dialog_record& dialog = dialogs[0];
    EXPECT_TRUE(dialog.closed);
    EXPECT_EQ(dialog.final_title, "Vellacor Landovar - Internal Error");
    EXPECT_EQ(final_text(dialog, details_field_item), c.details);
    EXPECT_EQ(final_text(dialog, close_item), "Close");
    EXPECT_EQ(final_text(dialog, details_button_item), "Details >>");
    EXPECT_EQ(final_text(dialog, message_item),
              "An internal error has occurred in the current tool.  Please record this error "
              "including information shown by the details button, and forward this fault to "
              "Vellacor Solutions Ltd.");
    EXPECT_EQ(dialog.final_width, 500);
    // The folded height; unfolding the details raises it to 210.
    EXPECT_EQ(dialog.final_height, 70);
    EXPECT_FALSE(host().undo_step_open());

    // The add-on goes on working afterwards.
    EXPECT_EQ(loader().menu_command(32500, 8), 0u);
    // Only the second command appears, since the first failed while opening its step.
    EXPECT_EQ(undo_step_names(), std::vector<std::string>{"Zuzi vo Vedev"});
    EXPECT_EQ(internal_error_dialogs().size(), 1u);
}

// The cases cover the ways a failure can arrive: structured exceptions, the library's own
// exception, a standard one and a thrown int. A fault the translator does not know and an int
// carry nothing to describe, so both end in the same general text.
INSTANTIATE_TEST_SUITE_P(
    Failures, ModuleFailures,
    ::testing::Values(
        Failure_case{"an access violation",
                     {Host_failure::Kind::fault, 0xC0000005u, ""},
                     "An access violation error has occurred in the Zuzi vo Vedev tool."},
        Failure_case{"an integer division by zero",
                     {Host_failure::Kind::fault, 0xC0000094u, ""},
                     "An integer divide by zero error has occurred in the Zuzi vo Vedev tool."},
        Failure_case{"a fault the translator does not know",
                     {Host_failure::Kind::fault, 0xC0000006u, ""},
                     "No internal error information is available."},
        Failure_case{"a bad index",
                     {Host_failure::Kind::throw_badindex, 0, "Polygon"},
                     "Attempt to use invalid array index.  Error rasied by class Polygon."},
        Failure_case{"a standard-library failure",
                     {Host_failure::Kind::throw_std, 0, "vector::at"},
                     "Error reported in standard template library:   vector::at"},
        Failure_case{"an int",
                     {Host_failure::Kind::throw_int, 0, ""},
                     "No internal error information is available."}),
    [](const ::testing::TestParamInfo<Failure_case>& info)
    {
        // GoogleTest accepts only letters, digits and underscores in a name, so "a
        // standard-library failure" becomes "a_standard_library_failure".
        std::string name;
        for (const char* c = info.param.what; *c != 0; ++c)
            name += (*c == ' ' || *c == '-') ? '_' : *c;
        return name;
    });

TEST_F(ModuleCallbacks, TheStepOfAFailingRunIsClosedOnceBeforeTheUserSeesTheDialog)
{
    // The failure hits the close itself, the point where cleaning up after the exception could
    // easily close the step a second time.
    fail_call(Failing_slot::close_undo_step, {Host_failure::Kind::throw_int, 0, ""});
    start();
    if (HasFatalFailure())
        return;
    // Starts as true, so the test also fails if the dialog is never shown and the look action
    // never runs.
    bool step_open_while_shown = true;
    user().expect(0, {DG_user_action::look([&](std::int16_t)
                                           { step_open_while_shown = host().undo_step_open(); }),
                      DG_user_action::click_on(close_item)});

    EXPECT_EQ(loader().menu_command(32500, 9), 0u);
    EXPECT_FALSE(step_open_while_shown);
    std::size_t closes = 0;
    for (const host::Undo_event& event : host().undo_log())
    {
        // A second attempt to close would appear in the log as refused, even though the number of
        // closed steps stayed at one.
        EXPECT_NE(event.kind, host::Undo_event::Kind::close_refused);
        if (event.kind == host::Undo_event::Kind::closed)
            ++closes;
    }
    EXPECT_EQ(closes, 1u);
    const std::vector<DG_dialog_record> dialogs = internal_error_dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].result, close_item) << "Close ends the dialog";
}

TEST_F(ModuleCallbacks, TheUserCanUnfoldTheDetailsOfTheInternalErrorDialog)
{
    fail_call(Failing_slot::open_undo_step, {Host_failure::Kind::throw_int, 0, ""});
    start();
    if (HasFatalFailure())
        return;
    // The script has no Close click, so the dialog is ended by the host once the actions are used
    // up.
    user().expect(0, {DG_user_action::click_on(details_button_item)});
    EXPECT_EQ(loader().menu_command(32500, 10), 0u);
    const std::vector<DG_dialog_record> dialogs = internal_error_dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].final_height, 210);
    EXPECT_EQ(final_text(dialogs[0], details_button_item), "Details <<");
    EXPECT_TRUE(dialogs[0].cancelled) << "the script ran out, so the user closed it";
}

// Each callback installs the framework's translator for its call and puts back the thread's
// previous one when it returns, failing or not.
TEST_F(ModuleCallbacks, TheCallbackRestoresTheThreadsPreviousFaultTranslator)
{
    // Collects the translator in force at each attempt to open an undo step, which is a moment
    // well inside the callback.
    std::vector<_se_translator_function> seen;
    watch_calls(Failing_slot::open_undo_step,
                [&seen] { seen.push_back(win_current_se_translator()); });
    start();
    if (HasFatalFailure())
        return;
    // Installed after start(), so it is the thread's previous translator for the callbacks that
    // follow. The old one is kept to be put back at the end, as the setting belongs to the thread
    // and would outlast this test.
    const _se_translator_function before = _set_se_translator(&sentinel_translator);

    EXPECT_EQ(loader().menu_command(32500, 8), 0u);
    EXPECT_EQ(win_current_se_translator(), &sentinel_translator);

    // The harder case: the fault leaves the tool by an exception, and the restoring must happen on
    // that path as well.
    fail_call(Failing_slot::open_undo_step, {Host_failure::Kind::fault, 0xC0000005u, ""});
    EXPECT_EQ(loader().menu_command(32500, 9), 0u);
    EXPECT_EQ(win_current_se_translator(), &sentinel_translator);
    EXPECT_EQ(internal_error_dialogs().size(), 1u);

    EXPECT_EQ(loader().notify(nullptr), 0u);
    EXPECT_EQ(win_current_se_translator(), &sentinel_translator);

    // One entry from item 8 and one from item 9: the watcher also sees the call that fails, while
    // the notification opens no step.
    ASSERT_EQ(seen.size(), 2u);
    for (_se_translator_function during : seen)
    {
        EXPECT_NE(during, nullptr);
        EXPECT_NE(during, &sentinel_translator) << "the add-on's translator was installed";
    }
    _set_se_translator(before);
}

TEST_F(ModuleCallbacks, AnImportOfTheXyzTypeReachesTheWizard)
{
    start();
    if (HasFatalFailure())
        return;
    // The record only points to the location and the name, so both must outlive the import calls.
    const IO::Location location("C:\\Survey\\site.xyz");
    const std::u16string file_name = u"site.xyz";

    api::Import_record import;
    import.file_type_reference = 1;
    import.location = &location;
    import.file_name = file_name.c_str();
    EXPECT_EQ(loader().import_file(import), 0u);
    EXPECT_EQ(undo_step_names(), std::vector<std::string>{"Mesh Import Dialog"});

    // Without a file there is nothing to import.
    import.location = nullptr;
    // A known type without a location is answered with 0 and no undo step, unlike the unknown type
    // below, which returns an error code.
    EXPECT_EQ(loader().import_file(import), 0u);
    EXPECT_EQ(undo_step_names().size(), 1u);

    // A type the add-on did not register has no handler.
    import.file_type_reference = 2;
    EXPECT_EQ(loader().import_file(import), api::err_not_found);
    EXPECT_TRUE(internal_error_dialogs().empty());
}

TEST_F(ModuleCallbacks, NotificationsWithAndWithoutARecordPassQuietly)
{
    start();
    if (HasFatalFailure())
        return;
    // A filled record and a null one are both sent; neither may open a step or raise the
    // internal-error dialog.
    api::Notification_record notification;
    notification.code = 4;
    notification.header.type = 10;
    EXPECT_EQ(loader().notify(&notification), 0u);
    EXPECT_EQ(loader().notify(nullptr), 0u);
    EXPECT_TRUE(undo_step_names().empty());
    EXPECT_TRUE(internal_error_dialogs().empty());
    // That is 1 + 2 x 2 = 5 calls: one at start and two for each of the two notifications. Another
    // set-active call anywhere in the callback changes this number.
    EXPECT_EQ(host().active_calls().size(), 1u + 2u * 2u)
        << "the initialisation once, then each callback and its application entry";
    // Each call must hand back the same context word, whichever callback it comes from.
    for (const host::Active_call& call : host().active_calls())
        EXPECT_EQ(call.context, context_word);
}

} // namespace addon_test
