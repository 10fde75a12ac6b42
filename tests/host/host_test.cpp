/*
 * Drives host::Host the way a client of its function table would: a test makes a Host, fetches a
 * function by slot number, calls it, then checks the result code and the records the Host kept.
 * The slot functions take no Host argument; they act on the current Host, so one must be alive
 * while they are called. What a Host keeps falls into two groups: the call log, which also holds
 * refused calls, and lists of what was accepted. Handlers and dispatcher codes run the other way,
 * from the Host back into functions supplied by the test.
 */
#include "host/host.h"
#include "platform/api/fourcc.h"
#include "platform/dg/alert.h"

#include <gtest/gtest.h>

#include <cstring>

namespace api = platform::api;
using api::fourcc;

namespace
{

// The slot number is a run-time argument, so nothing here ties Fn to it: each caller has to name
// the function type that belongs to that slot. An emptied slot comes back null and must not be
// called.
template <class Fn> Fn slot_of(const host::Host& h, std::size_t slot)
{
    return api::slot_cast<Fn>(h.slot(slot));
}

// Adding the item to 1000 makes the result prove two things at once: this handler ran, and the
// record reached it. Item 3 gives 1003.
api::Host_result menu_handler(const api::Menu_record* record)
{
    return 1000u + static_cast<api::Host_result>(record->item);
}

// The fixed 7 cannot be mistaken for a result of menu_handler, so a replaced handler that still
// ran would show.
api::Host_result other_menu_handler(const api::Menu_record*)
{
    return 7;
}

// Gives 55 only if the code field arrives as 5, so the result shows that the record came through
// intact.
api::Host_result import_handler(const api::Import_record* record)
{
    return record->code == 5 ? 55u : 0u;
}

// Starts as a non-null address that is never dereferenced. A later nullptr here can then only come
// from notify_handler having run with a null record.
const api::Notification_record* last_notification =
    reinterpret_cast<const api::Notification_record*>(1);
// Stores the pointer without reading through it, which is what lets the test pass a null record.
api::Host_result notify_handler(const api::Notification_record* record)
{
    last_notification = record;
    return 3;
}

} // namespace

// Each Host takes the current place when made and hands it back to the one before when destroyed.
// Nested scopes destroy inner before outer, so the places are given back in the right order.
TEST(Host, TheCurrentHostIsTheLastOneMadeAndIsRestored)
{
    // Holds only if no earlier test in the process left a Host alive.
    EXPECT_EQ(host::Host::current(), nullptr);
    {
        host::Host outer;
        EXPECT_EQ(host::Host::current(), &outer);
        {
            host::Host inner;
            EXPECT_EQ(host::Host::current(), &inner);
        }
        EXPECT_EQ(host::Host::current(), &outer);
    }
    EXPECT_EQ(host::Host::current(), nullptr);
}

TEST(Host, RegistrationSlotsKeepTheRecordsAndLogTheCalls)
{
    host::Host h;
    EXPECT_EQ(slot_of<api::host_register_start_fn>(h, api::slot_host_register_start)(0), 0u);
    api::Menu_registration menu;
    menu.menu_list_id = 32500;
    EXPECT_EQ(slot_of<api::host_register_menu_fn>(h, api::slot_host_register_menu)(&menu), 0u);
    api::Subtype_registration subtype;
    subtype.signature = fourcc("BDRY");
    subtype.template_resource = 138;
    EXPECT_EQ(slot_of<api::host_register_subtype_fn>(h, api::slot_host_register_subtype)(&subtype),
              0u);
    api::File_type_registration file_type;
    file_type.reference = 1;
    std::strcpy(file_type.extension, "xyz");
    auto register_file_type =
        slot_of<api::host_register_file_type_fn>(h, api::slot_host_register_file_type);
    EXPECT_EQ(register_file_type(&file_type), 0u);
    EXPECT_EQ(register_file_type(&file_type), api::err_bad_argument)
        << "a reference number names one file type";
    // Overwrites the terminating 0 as well, so the text has no end inside the array. The log entry
    // must stop at the array's size, which is why eight x are expected below.
    std::memset(file_type.extension, 'x', sizeof file_type.extension);
    // A fresh reference number, so the refusal can only be due to the extension and not to the
    // duplicate check.
    file_type.reference = 2;
    EXPECT_EQ(register_file_type(&file_type), api::err_bad_argument)
        << "an extension without its terminating 0";
    EXPECT_EQ(register_file_type(nullptr), api::err_bad_argument);

    EXPECT_EQ(h.register_start_count(), 1u);
    ASSERT_EQ(h.menu_registrations().size(), 1u);
    EXPECT_EQ(h.menu_registrations()[0].menu_list_id, 32500);
    ASSERT_EQ(h.subtype_registrations().size(), 1u);
    EXPECT_EQ(h.subtype_registrations()[0].signature, fourcc("BDRY"));
    ASSERT_EQ(h.file_type_registrations().size(), 1u);
    EXPECT_STREQ(h.file_type_registrations()[0].extension, "xyz");

    // One start, one menu, one subtype and four file type calls make 7. Index 3 is the accepted
    // file type and index 5 the one without a terminator; refused calls are logged like the
    // others.
    ASSERT_EQ(h.calls().size(), 7u);
    EXPECT_EQ(h.calls()[0].wrapper, "host_register_start");
    EXPECT_EQ(h.calls()[1].slot, api::slot_host_register_menu);
    EXPECT_EQ(h.calls()[3].texts, std::vector<std::string>{"xyz"});
    EXPECT_EQ(h.calls()[5].texts, std::vector<std::string>{"xxxxxxxx"});
    EXPECT_EQ(h.count_calls(api::slot_host_register_file_type), 4u);
    h.clear_calls();
    EXPECT_TRUE(h.calls().empty());
}

// Without the full log the host keeps only counts and the last few calls, so a long run costs
// no memory per call; the counts and the recent calls match what the full log would say.
TEST(Host, WithoutTheFullLogCallsAreCountedAndTheLastFewKept)
{
    host::Host h;
    h.keep_full_call_log(false);
    auto database = slot_of<api::host_dispatcher_fn>(h, api::slot_host_database_call);
    auto start = slot_of<api::host_register_start_fn>(h, api::slot_host_register_start);
    // Even i sends TST1 and odd i TST2, 500 of each. The last pass, i = 999, sends TST2, so with
    // the start call after it the recent calls end in TST1, TST2, start.
    for (int i = 0; i < 1000; ++i)
        database(1, fourcc(i % 2 == 0 ? "TST1" : "TST2"), nullptr, nullptr, nullptr);
    start(0);
    EXPECT_TRUE(h.calls().empty());
    // Without a code the count sums over the codes of the slot: 500 + 500.
    EXPECT_EQ(h.count_calls(api::slot_host_database_call), 1000u);
    EXPECT_EQ(h.count_calls(api::slot_host_database_call, fourcc("TST2")), 500u);
    EXPECT_EQ(h.count_calls(api::slot_host_register_start), 1u);
    // Counts are kept per pair of slot and code: two pairs for the database dispatcher and one for
    // the start slot.
    ASSERT_EQ(h.call_counts().size(), 3u);
    EXPECT_EQ(h.call_counts()[0].wrapper, "host_database_call");
    EXPECT_EQ(h.call_counts()[0].code, fourcc("TST1"));
    EXPECT_EQ(h.call_counts()[0].count, 500u);

    const std::vector<host::Slot_call> recent = h.recent_calls();
    // 1001 calls were made, so the short list is full and older calls have dropped out.
    ASSERT_EQ(recent.size(), host::Host::recent_call_limit);
    EXPECT_EQ(recent.back().wrapper, "host_register_start");
    EXPECT_EQ(recent[recent.size() - 2].code, fourcc("TST2"));
    EXPECT_EQ(recent[recent.size() - 3].code, fourcc("TST1"));

    h.clear_calls();
    EXPECT_EQ(h.count_calls(api::slot_host_database_call), 0u);
    EXPECT_TRUE(h.recent_calls().empty());
    EXPECT_TRUE(h.call_counts().empty());
}

TEST(Host, InstalledHandlersCanBeCalledWithTheirContext)
{
    host::Host h;
    EXPECT_EQ(h.run_menu_command(32500, 1), api::err_not_found) << "nothing installed yet";
    auto install_menu =
        slot_of<api::host_install_menu_handler_fn>(h, api::slot_host_install_menu_handler);
    EXPECT_EQ(install_menu(77, 32500, other_menu_handler), 0u);
    // Same context and menu id as the install before, so the entry is overwritten and the list
    // stays at one.
    EXPECT_EQ(install_menu(77, 32500, menu_handler), 0u) << "a second install replaces";
    ASSERT_EQ(h.menu_handlers().size(), 1u);
    EXPECT_EQ(h.menu_handlers()[0].context, 77u);
    EXPECT_EQ(h.run_menu_command(32500, 3), 1003u);
    EXPECT_EQ(h.run_menu_command(32501, 3), api::err_not_found);

    slot_of<api::host_install_file_type_handler_fn>(h, api::slot_host_install_file_type_handler)(
        77, 1, import_handler);
    api::Import_record import;
    import.file_type_reference = 1;
    import.code = 5;
    // The handler is looked up by the record's file type reference: 1 was installed above, 2 was
    // not.
    EXPECT_EQ(h.run_import(import), 55u);
    import.file_type_reference = 2;
    EXPECT_EQ(h.run_import(import), api::err_not_found);

    slot_of<api::host_install_notify_handler_fn>(h, api::slot_host_install_notify_handler)(
        77, notify_handler);
    ASSERT_TRUE(h.notify_handler().has_value());
    EXPECT_EQ(h.notify_handler()->context, 77u);
    EXPECT_EQ(h.run_notification(nullptr), 3u) << "a notification without a record";
    EXPECT_EQ(last_notification, nullptr);

    // Removal goes through the same slot as installation, with the same context and menu id.
    install_menu(77, 32500, nullptr);
    EXPECT_TRUE(h.menu_handlers().empty()) << "a null handler removes";
    // The menu id is logged as text. Entry 0 is the first install: run_menu_command, called before
    // it, does not pass through a slot and leaves no entry.
    EXPECT_EQ(h.calls()[0].texts, std::vector<std::string>{"32500"});
}

TEST(Host, UndoStepsDoNotNest)
{
    host::Host h;
    auto open = slot_of<api::host_open_undo_step_fn>(h, api::slot_host_open_undo_step);
    auto close = slot_of<api::host_close_undo_step_fn>(h, api::slot_host_close_undo_step);
    EXPECT_EQ(close(1), api::err_undo_step_not_open);
    EXPECT_EQ(open(1, "Create Mesh"), 0u);
    EXPECT_TRUE(h.undo_step_open());
    EXPECT_EQ(open(1, "Inner"), api::err_undo_step_open);
    EXPECT_EQ(close(1), 0u);
    EXPECT_FALSE(h.undo_step_open());
    // Arms a refusal with a chosen code for one open only. The call named "Refused" uses it up, so
    // "Again" succeeds.
    h.refuse_next_undo_step(0x81060099);
    EXPECT_EQ(open(1, "Refused"), 0x81060099u);
    EXPECT_EQ(open(1, nullptr), api::err_bad_argument);
    EXPECT_EQ(open(1, "Again"), 0u);

    // Only accepted opens make a step: "Create Mesh" and "Again". The second is still open when
    // the test ends.
    ASSERT_EQ(h.undo_steps().size(), 2u);
    EXPECT_EQ(h.undo_steps()[0].name, "Create Mesh");
    EXPECT_TRUE(h.undo_steps()[0].closed);
    EXPECT_FALSE(h.undo_steps()[1].closed);
    using Kind = host::Undo_event::Kind;
    // One event per call, in order: close with nothing open, "Create Mesh", the nested "Inner",
    // its close, the armed refusal, the null name, "Again".
    const Kind kinds[] = {Kind::close_refused, Kind::opened,       Kind::open_refused, Kind::closed,
                          Kind::open_refused,  Kind::open_refused, Kind::opened};
    ASSERT_EQ(h.undo_log().size(), std::size(kinds));
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(h.undo_log()[i].kind, kinds[i]) << i;
    EXPECT_EQ(h.undo_log()[2].name, "Inner");
    // The close call passes no name, so the event takes it from the step that was open.
    EXPECT_EQ(h.undo_log()[3].name, "Create Mesh");
    EXPECT_EQ(h.calls()[1].texts, std::vector<std::string>{"Create Mesh"});
    EXPECT_EQ(h.calls()[5].texts, std::vector<std::string>{"(null)"});
}

TEST(Host, ReportLinesAndActiveCallsAreKept)
{
    host::Host h;
    auto report = slot_of<api::host_write_report_fn>(h, api::slot_host_write_report);
    EXPECT_EQ(report("Error in ACAPI_Element_Edit", 1), 0u);
    // A null text is refused and adds no line, hence the size of 1 below.
    EXPECT_EQ(report(nullptr, 0), api::err_bad_argument);
    ASSERT_EQ(h.report_lines().size(), 1u);
    EXPECT_EQ(h.report_lines()[0].text, "Error in ACAPI_Element_Edit");
    EXPECT_EQ(h.report_lines()[0].flag, 1u);

    slot_of<api::host_set_active_fn>(h, api::slot_host_set_active)(9, 1);
    ASSERT_EQ(h.active_calls().size(), 1u);
    EXPECT_EQ(h.active_calls()[0].context, 9u);
    EXPECT_EQ(h.active_calls()[0].flag, 1);
}

TEST(Host, DispatchersAnswerRegisteredCodesAndRecordTheOthers)
{
    host::Host h;
    int seen = 0;
    // The answer keeps a reference to seen, so it may only be called while this test's locals
    // live. It returns 0 only if the last pointer arrives as p3 and is null.
    h.register_code(api::slot_host_database_call, fourcc("TST1"),
                    [&seen](void* p1, void*, void* p3)
                    {
                        seen = *static_cast<int*>(p1);
                        return p3 == nullptr ? 0u : 1u;
                    });
    auto database = slot_of<api::host_dispatcher_fn>(h, api::slot_host_database_call);
    auto automate = slot_of<api::host_dispatcher_fn>(h, api::slot_host_automate_call);
    int value = 42;
    EXPECT_EQ(database(1, fourcc("TST1"), &value, nullptr, nullptr), 0u);
    EXPECT_EQ(seen, 42);
    EXPECT_EQ(automate(1, fourcc("TST1"), nullptr, nullptr, nullptr), api::err_not_found)
        << "a code belongs to its dispatcher";
    EXPECT_EQ(database(1, fourcc("TST2"), nullptr, nullptr, nullptr), api::err_not_found);
    // Holds just the calls nobody answered, in call order: automate with TST1, then database with
    // TST2. The answered TST1 call is absent.
    ASSERT_EQ(h.unhandled_codes().size(), 2u);
    EXPECT_EQ(h.unhandled_codes()[0].slot, api::slot_host_automate_call);
    EXPECT_EQ(h.unhandled_codes()[1].code, fourcc("TST2"));
    EXPECT_EQ(h.count_calls(api::slot_host_database_call, fourcc("TST1")), 1u);
    EXPECT_EQ(h.calls()[1].wrapper, "host_automate_call");
    EXPECT_EQ(h.calls()[2].texts, std::vector<std::string>{"TST2"});

    h.unregister_code(api::slot_host_database_call, fourcc("TST1"));
    EXPECT_FALSE(h.has_code(api::slot_host_database_call, fourcc("TST1")));
    // A registration slot is not a dispatcher, so the code is dropped without an error and only
    // has_code shows it.
    h.register_code(api::slot_host_register_menu, fourcc("TST1"),
                    [](void*, void*, void*) { return 0u; });
    EXPECT_FALSE(h.has_code(api::slot_host_register_menu, fourcc("TST1")))
        << "only the five dispatchers take codes";
}

TEST(Host, EditOperationFillsTheFirst88BytesOnly)
{
    host::Host h;
    auto get = slot_of<api::host_notify_call_219_fn>(h, api::slot_host_notify_call_219);
    api::Notification_edit_record record;
    EXPECT_EQ(get(1, &record), api::err_not_found);
    EXPECT_EQ(record.operation, 0u) << "left zero without an operation";

    api::Notification_edit_record set;
    set.operation = fourcc("DRAG");
    set.dx = 1.5;
    set.ratio = 2.0;
    // A pattern in the tail of the source: if the slot copied the whole record, pad_88[0] of the
    // target would become 0xAB instead of staying 0.
    std::memset(set.pad_88, 0xAB, sizeof set.pad_88);
    h.set_edit_operation(set);
    EXPECT_EQ(get(1, &record), 0u);
    EXPECT_EQ(record.operation, fourcc("DRAG"));
    EXPECT_EQ(record.dx, 1.5);
    EXPECT_EQ(record.ratio, 2.0);
    EXPECT_EQ(record.pad_88[0], 0) << "bytes past 87 are not written";
    EXPECT_EQ(get(1, nullptr), api::err_bad_argument);
    h.clear_edit_operation();
    EXPECT_EQ(get(1, &record), api::err_not_found);
}

TEST(Host, TestsCanEmptyOrReplaceSlots)
{
    host::Host h;
    h.set_slot(api::slot_host_open_undo_step, nullptr);
    EXPECT_EQ(h.slot(api::slot_host_open_undo_step), nullptr);
    EXPECT_EQ(h.table().slots[api::slot_host_open_undo_step], nullptr);
    // The unary plus turns the lambda, which captures nothing, into a plain function pointer that
    // a slot can hold. The replacement maps 4 to 5.
    h.set_slot_typed<api::slot_host_register_start>(+[](std::uint32_t v) { return v + 1; });
    EXPECT_EQ(slot_of<api::host_register_start_fn>(h, api::slot_host_register_start)(4), 5u);
    h.set_slot(api::slot_count, nullptr); // past the table: ignored
    EXPECT_EQ(h.slot(api::slot_count), nullptr);
    EXPECT_EQ(h.slot(201), nullptr) << "a slot no group fills";
}

TEST(Host, TrampolinesWithoutAHostRefuse)
{
    // Copied by value because the Host's own table goes away with it. The copied pointers stay
    // callable and find no current Host.
    api::Host_function_table copy;
    {
        host::Host h;
        copy = h.table();
    }
    auto open =
        api::slot_cast<api::host_open_undo_step_fn>(copy.slots[api::slot_host_open_undo_step]);
    EXPECT_EQ(open(1, "x"), api::err_no_host);
    auto set_active =
        api::slot_cast<api::host_set_active_fn>(copy.slots[api::slot_host_set_active]);
    set_active(1, 1); // no host: nothing happens
}

TEST(Host, TheScriptedUserAnswersAlerts)
{
    DG_alert_user* before = DG_get_alert_user();
    {
        host::Host h;
        EXPECT_NE(DG_get_alert_user(), before) << "the host installs its user";
        // Answers are queued and each alert takes one. The first alert gets 2, its second button;
        // the next finds the queue empty and falls back to button 1.
        h.push_alert_answer(2);
        EXPECT_EQ(DGAlert(DG_warning, "Create Mesh", "Add a closing boundary?", "", "Continue",
                          "Cancel", ""),
                  2);
        EXPECT_EQ(DGAlert(DG_information, "Information", "Done", "", "OK", "", ""), 1);
        ASSERT_EQ(h.alerts().size(), 2u);
        EXPECT_TRUE(h.alerts()[0].scripted);
        EXPECT_EQ(h.alerts()[0].alert.title, "Create Mesh");
        EXPECT_EQ(h.alerts()[0].alert.answer, 2);
        EXPECT_FALSE(h.alerts()[1].scripted) << "no answer was pushed for the second alert";
        EXPECT_EQ(h.alerts()[1].alert.answer, 1);
        EXPECT_EQ(h.pending_alert_answers(), 0u);
    }
    EXPECT_EQ(DG_get_alert_user(), before) << "and puts the previous one back";
    // Clears the two alerts raised here so that they do not stay behind for later tests.
    DG_clear_alert_log();
}

TEST(Host, FourccText)
{
    EXPECT_EQ(host::fourcc_text(fourcc("RBDB")), "RBDB");
    // Bytes 0x41 and 0x42 print as A and B; 0x00 and 0x01 are not printable and each becomes a
    // question mark.
    EXPECT_EQ(host::fourcc_text(0x41000142), "A??B");
}
