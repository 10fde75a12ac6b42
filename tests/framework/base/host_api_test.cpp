/*
 * Exercises the wrappers through which the framework calls the host. A wrapper finds its function
 * in the framework's copy of the host table, answers err_empty_slot when there is none, and
 * otherwise hands back the host's own answer. One list of cases pairs the wrappers with their
 * slots and generated fakes, and three tests run through it with the slots empty, replaced, and
 * the table gone. The later tests cover the table copy, the context word and the resource module,
 * which are state that outlives a call, so they depend on the order of attach, set, clear and
 * detach.
 */
#include "framework/base/host_api.h"
#include "platform/api/fourcc.h"
#include "platform/gsroot/resources.h"
#include "platform/io/location.h"
#include "platform/win/debug_output.h"
#include "resources/embedded.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace api = platform::api;
using namespace Archi_frame;

namespace
{

// A stand-in for any slot: answers a code of its own and notes the context word it was given.
std::size_t fake_called_slot = 0;
// A fake whose first parameter is not a context word leaves this alone, so it is set to zero
// before each call that is checked.
Host_context fake_context = 0;

// Left undefined, so a slot type that is not a function pointer returning Host_result fails to
// compile instead of getting an unsuitable fake.
template <std::size_t Slot, class Fn> struct Fake;
template <std::size_t Slot, class... A> struct Fake<Slot, Host_result (*)(A...)>
{
    // A static member has an ordinary function address and exactly the parameters of the slot
    // type, so it can stand in the host table.
    static Host_result call(A... args)
    {
        fake_called_slot = Slot;
        // The two conditions must stay nested. Asking for the first element of an empty parameter
        // list does not compile, and joining them with && would still instantiate it for slots
        // without parameters.
        if constexpr (sizeof...(A) > 0)
            if constexpr (std::is_same_v<std::tuple_element_t<0, std::tuple<A...>>, Host_context>)
                fake_context = std::get<0>(std::tuple<A...>(args...));
        // The answer differs for each slot, for example 0x7005 for slot 5, so a wrapper that
        // reached a neighbouring slot would be noticed.
        return 0x7000u + static_cast<Host_result>(Slot);
    }
};

// Turns the typed fake into the general pointer type of the table. Fn has to be the type the
// wrapper calls through, because calling a function through a different type is undefined.
template <std::size_t Slot, class Fn> Host_function fake_for()
{
    return api::slot_from(&Fake<Slot, Fn>::call);
}

// This and the two handlers below only supply an address of the right type. The fakes answer
// without calling them.
api::Host_result dummy_menu_handler(const api::Menu_record*)
{
    return 0;
}
api::Host_result dummy_import_handler(const api::Import_record*)
{
    return 0;
}
api::Host_result dummy_notify_handler(const api::Notification_record*)
{
    return 0;
}

// The wrapper's arguments are bound inside call, so one loop can drive functions with different
// signatures. The context flag tells the loop whether the fake had a context word to note.
struct Wrapper_case
{
    const char* name;
    std::size_t slot;
    bool takes_context;
    Host_function fake;
    std::function<Host_result()> call;
};

// These records live at namespace scope, so the lambdas can name them without a capture and the
// pointers stay valid however long a case is kept.
api::Menu_registration menu_record;
api::Subtype_registration subtype_record;
// The extension is filled in because host_register_file_type refuses a record without one, and the
// call would then never reach the fake.
api::File_type_registration file_type_record = []
{
    api::File_type_registration r;
    std::strcpy(r.extension, "xyz");
    return r;
}();
api::Notification_edit_record edit_record;

// The slot number is given once and serves both the case and its fake, so the two cannot disagree.
// The name and the context flag are written by hand and must match the slot's type.
template <std::size_t Slot, class Fn>
Wrapper_case slot_case(const char* name, bool takes_context, std::function<Host_result()> call)
{
    return {name, Slot, takes_context, fake_for<Slot, Fn>(), std::move(call)};
}

// The five dispatcher wrappers share one function type and differ only in their slot, so the slot
// number in the answer is what tells them apart. A new wrapper that returns a Host_result gets its
// coverage in the three table tests by being added here.
std::vector<Wrapper_case> wrapper_cases()
{
    return {
        slot_case<api::slot_host_register_menu, api::host_register_menu_fn>(
            "host_register_menu", false, [] { return host_register_menu(&menu_record); }),
        slot_case<api::slot_host_register_file_type, api::host_register_file_type_fn>(
            "host_register_file_type", false,
            [] { return host_register_file_type(&file_type_record); }),
        slot_case<api::slot_host_register_subtype, api::host_register_subtype_fn>(
            "host_register_subtype", false, [] { return host_register_subtype(&subtype_record); }),
        slot_case<api::slot_host_register_start, api::host_register_start_fn>(
            "host_register_start", false, [] { return host_register_start(0); }),
        slot_case<api::slot_host_install_menu_handler, api::host_install_menu_handler_fn>(
            "host_install_menu_handler", true,
            [] { return host_install_menu_handler(32500, dummy_menu_handler); }),
        slot_case<api::slot_host_install_file_type_handler, api::host_install_file_type_handler_fn>(
            "host_install_file_type_handler", true,
            [] { return host_install_file_type_handler(1, dummy_import_handler); }),
        slot_case<api::slot_host_install_notify_handler, api::host_install_notify_handler_fn>(
            "host_install_notify_handler", true,
            [] { return host_install_notify_handler(dummy_notify_handler); }),
        slot_case<api::slot_host_open_undo_step, api::host_open_undo_step_fn>(
            "host_open_undo_step", true, [] { return host_open_undo_step("Create Mesh"); }),
        slot_case<api::slot_host_close_undo_step, api::host_close_undo_step_fn>(
            "host_close_undo_step", true, [] { return host_close_undo_step(); }),
        slot_case<api::slot_host_write_report, api::host_write_report_fn>(
            "host_write_report", false, [] { return host_write_report("line", 0); }),
        slot_case<api::slot_host_database_call, api::host_dispatcher_fn>(
            "host_database_call", true, [] { return host_database_call(api::fourcc("RBDB")); }),
        slot_case<api::slot_host_environment_call, api::host_dispatcher_fn>(
            "host_environment_call", true,
            [] { return host_environment_call(api::fourcc("GPLA")); }),
        slot_case<api::slot_host_interface_call, api::host_dispatcher_fn>(
            "host_interface_call", true, [] { return host_interface_call(api::fourcc("CANC")); }),
        slot_case<api::slot_host_goodies_call, api::host_dispatcher_fn>(
            "host_goodies_call", true, [] { return host_goodies_call(api::fourcc("NTOE")); }),
        slot_case<api::slot_host_automate_call, api::host_dispatcher_fn>(
            "host_automate_call", true, [] { return host_automate_call(api::fourcc("RBLD")); }),
        slot_case<api::slot_host_notify_call_219, api::host_notify_call_219_fn>(
            "host_notify_call_219", true, [] { return host_notify_call_219(&edit_record); }),
    };
}

class HostApi : public Host_fixture
{
};

} // namespace

TEST_F(HostApi, EveryWrapperAnswersEmptySlotWhileItsSlotIsNull)
{
    for (const Wrapper_case& c : wrapper_cases())
    {
        set_slot(c.slot, nullptr);
        // Clearing the log for each case ties the check below to this one wrapper.
        host().clear_calls();
        EXPECT_EQ(c.call(), api::err_empty_slot) << c.name;
        EXPECT_TRUE(host().calls().empty()) << c.name << " called something";
    }
}

TEST_F(HostApi, EveryWrapperPassesTheHostsAnswerThrough)
{
    for (const Wrapper_case& c : wrapper_cases())
    {
        set_slot(c.slot, c.fake);
        // Both notes are reset, so values left by the previous case cannot satisfy the checks.
        fake_called_slot = 0;
        fake_context = 0;
        EXPECT_EQ(c.call(), 0x7000u + c.slot) << c.name;
        EXPECT_EQ(fake_called_slot, c.slot) << c.name;
        if (c.takes_context)
        {
            EXPECT_EQ(fake_context, fixture_context) << c.name << " passes the context word";
        }
    }
}

TEST_F(HostApi, WithoutATableEveryWrapperAnswersEmptySlot)
{
    // Here the whole table is missing, not one entry, so a wrapper has to cope before it can look
    // at a slot.
    reset_function_table_for_tests();
    EXPECT_FALSE(host_table_present());
    for (const Wrapper_case& c : wrapper_cases())
        EXPECT_EQ(c.call(), api::err_empty_slot) << c.name;
    // There is no answer to compare for this call, so the host's empty log is the evidence.
    host_set_active(1);
    EXPECT_TRUE(host().calls().empty());
}

TEST_F(HostApi, SetActiveDoesNothingOnAnEmptySlot)
{
    host_set_active(1);
    // The first call shows that the slot works. Without it, the unchanged count at the end would
    // prove nothing.
    ASSERT_EQ(host().active_calls().size(), 1u);
    EXPECT_EQ(host().active_calls()[0].context, fixture_context);
    EXPECT_EQ(host().active_calls()[0].flag, 1);
    set_slot(api::slot_host_set_active, nullptr);
    host_set_active(1);
    EXPECT_EQ(host().active_calls().size(), 1u);
}

TEST_F(HostApi, FileTypeWithoutAnExtensionIsRefusedBeforeTheHost)
{
    api::File_type_registration record;
    record.reference = 1;
    EXPECT_EQ(host_register_file_type(&record), api::err_no_extension);
    // A null record gets the same answer as one with a blank extension, so the pointer is tested
    // before the field is read.
    EXPECT_EQ(host_register_file_type(nullptr), api::err_no_extension);
    EXPECT_TRUE(host().calls().empty());
    EXPECT_TRUE(host().file_type_registrations().empty());
    // The same record is accepted once it has an extension, which shows that nothing else in it
    // caused the refusal.
    std::strcpy(record.extension, "xyz");
    EXPECT_EQ(host_register_file_type(&record), 0u);
    ASSERT_EQ(host().file_type_registrations().size(), 1u);
}

TEST_F(HostApi, WrappersReachTheSimulatedHost)
{
    EXPECT_EQ(host_open_undo_step("Create Mesh"), 0u);
    // The simulated host holds one open step at a time. The refused one leaves no record, so a
    // single step named "Create Mesh" is found below.
    EXPECT_EQ(host_open_undo_step("Nested"), api::err_undo_step_open);
    EXPECT_EQ(host_close_undo_step(), 0u);
    EXPECT_EQ(host_write_report("Error in ACAPI_Element_Edit", 1), 0u);
    // An unknown code is not stopped by the wrapper. It reaches the host, which notes it as
    // unhandled and gives the answer.
    EXPECT_EQ(host_database_call(api::fourcc("ZZZZ")), api::err_not_found) << "no such code";
    ASSERT_EQ(host().undo_steps().size(), 1u);
    EXPECT_EQ(host().undo_steps()[0].name, "Create Mesh");
    ASSERT_EQ(host().report_lines().size(), 1u);
    ASSERT_EQ(host().unhandled_codes().size(), 1u);
    EXPECT_EQ(host().unhandled_codes()[0].code, api::fourcc("ZZZZ"));
    EXPECT_EQ(host().calls().back().wrapper, "host_database_call");
}

TEST_F(HostApi, TheTableIsCopiedOnce)
{
    EXPECT_TRUE(host_table_present());
    // The second table has an emptied slot that the first one has filled. The call answers success
    // but keeps the first copy, so the slot must still be found.
    host::Host other;
    other.set_slot(api::slot_host_open_undo_step, nullptr);
    EXPECT_EQ(set_imported_function_table(&other.table()), 0u);
    EXPECT_NE(host_slot(api::slot_host_open_undo_step), nullptr) << "the first copy stays";

    // The framework keeps its own copy: the host changing its table later changes nothing.
    host().set_slot(api::slot_host_close_undo_step, nullptr);
    EXPECT_NE(host_slot(api::slot_host_close_undo_step), nullptr);

    // The copy has to be dropped first, because a table already present would hide whether the
    // null one was refused.
    reset_function_table_for_tests();
    EXPECT_EQ(set_imported_function_table(nullptr), api::err_bad_argument);
    EXPECT_FALSE(host_table_present()) << "a null table is refused";
    // The slot numbers end one below slot_count, so this asks just past the end and must get null.
    EXPECT_EQ(host_slot(api::slot_count), nullptr);
}

TEST_F(HostApi, ContextWord)
{
    EXPECT_EQ(host_context(), fixture_context);
    host_set_context(5);
    EXPECT_EQ(host_context(), 5u);
    host_clear_context();
    // Zero means that no context is set. Detaching relies on this to tell whether the release took
    // place.
    EXPECT_EQ(host_context(), 0u);
}

TEST_F(HostApi, StringsAreReadFromTheAddOnsModuleAndTheActiveOneRestored)
{
    const GSResModule before = RSGetActiveModule();
    EXPECT_NE(before, addon_module()) << "attaching left the active module alone";
    char buffer[256];
    // Lookups go to whichever module is active, so the add-on's strings are out of reach until its
    // module is pushed.
    EXPECT_FALSE(host_localised_string(buffer, 32000, 1)) << "not the add-on's module yet";

    // The push returns the module that was active before. The caller has to keep it and hand it to
    // the pop, since that is what gets restored.
    const GSResModule previous = host_push_resource_module();
    EXPECT_EQ(previous, before);
    EXPECT_EQ(RSGetActiveModule(), addon_module());
    ASSERT_TRUE(host_localised_string(buffer, 32000, 1));
    EXPECT_STREQ(buffer, "Vellacor Landovar");
    ASSERT_TRUE(host_localised_string(buffer, 32000, 2));
    EXPECT_GT(std::strlen(buffer), 0u);
    ASSERT_TRUE(host_localised_string(buffer, 32501, 1));
    EXPECT_STREQ(buffer, "XYZ to Mesh");
    ASSERT_TRUE(host_localised_string(buffer, 32612, 1));
    EXPECT_STREQ(buffer, "Boundary Element");
    EXPECT_FALSE(host_fixed_string(buffer, 32000, 1)) << "the lists are localised ones";
    // A failed lookup also empties the buffer, so the text of the previous successful one is not
    // left behind.
    EXPECT_FALSE(host_localised_string(buffer, 32500, 40));
    EXPECT_STREQ(buffer, "");
    host_pop_resource_module(previous);
    EXPECT_EQ(RSGetActiveModule(), before);
}

TEST_F(HostApi, TheMenuListHoldsTheTitlesAndTwelveItems)
{
    // Fourteen strings: two titles, then twelve items with the two "-" entries counted in. The
    // caret and the number after it are part of the stored string.
    const char* const expected[] = {"Vellacor",
                                    "Landovar",
                                    "Survey Boundary (Objects)^32550",
                                    "Survey Boundary (Lines)^32551",
                                    "Create Mesh from Boundary^32552",
                                    "Create Boundary from Mesh^32553",
                                    "Place Building Envelope^32554",
                                    "Place North Arrow^32562",
                                    "-",
                                    "Zuzi vo Vedev^32555",
                                    "Update Area Stamps^32561",
                                    "Floor Space Ratio^32557",
                                    "-",
                                    "Preferences^32558"};
    const GSResModule previous = host_push_resource_module();
    char buffer[256];
    for (std::int16_t i = 0; i < 14; ++i)
    {
        // List positions start at 1, so expected[0] is read as string 1 and expected[13] as string
        // 14. Asking for 15 must fail, which fixes the length of the list.
        ASSERT_TRUE(host_localised_string(buffer, 32500, static_cast<std::int16_t>(i + 1))) << i;
        EXPECT_STREQ(buffer, expected[i]);
    }
    EXPECT_FALSE(host_localised_string(buffer, 32500, 15));
    host_pop_resource_module(previous);
}

TEST_F(HostApi, DetachAfterReleaseRemovesTheModuleQuietly)
{
    // The module number is saved first, because after the detach the framework answers
    // rs_no_module and the old one could not be looked up.
    const GSResModule module = host_resource_module();
    host_clear_context(); // the release entry point ran
    host_detach_module();
    EXPECT_TRUE(win_debug_output().empty());
    EXPECT_EQ(host_resource_module(), rs_no_module);
    char buffer[256];
    EXPECT_FALSE(RSGetIndString(buffer, 32000, 1, module, 0)) << "the module is gone";
}

TEST_F(HostApi, DetachWithoutReleaseWritesTheDebugLineAndClearsTheContext)
{
    const char* const path = "C:\\App\\Add-Ons\\VellacorTools\\Vellacor Landovar.apx";
    host_detach_module();
    // The fixture's module was just detached with its context still set, which can write a line of
    // its own. Clearing here leaves only the output of the detach under test.
    win_clear_debug_output();
    host_attach_module(nullptr, path, landovar_embedded_resources());
    // A context that is still set at detach time is what marks the missing release.
    host_set_context(0x1234);
    host_detach_module();
    ASSERT_EQ(win_debug_output().size(), 1u);
    EXPECT_EQ(win_debug_output()[0],
              std::string("Abnormal add-on termination (\"") + path + "\")\n");
    EXPECT_EQ(host_context(), 0u);
    // The first detach cleared the context and removed the module, so a second one finds nothing
    // to report.
    host_detach_module();
    EXPECT_EQ(win_debug_output().size(), 1u) << "only once";
}

TEST_F(HostApi, AttachKeepsHandleAndPathAndLeavesTheActiveModule)
{
    host_detach_module();
    const GSResModule active = RSGetActiveModule();
    // Only its address matters: it serves as a handle that can be recognised when it is read back.
    int anchor = 0;
    // Of the 400 characters, 259 are kept, and the closing NUL takes the last of the 260 bytes.
    const std::string long_path(400, 'p');
    host_attach_module(&anchor, long_path.c_str(), landovar_embedded_resources());
    EXPECT_EQ(host_module_handle(), &anchor);
    EXPECT_EQ(std::string(host_module_path()), long_path.substr(0, 259)) << "a 260-byte buffer";
    EXPECT_NE(host_resource_module(), rs_no_module);
    EXPECT_EQ(RSGetActiveModule(), active);
    host_detach_module();
    // A null path is stored as an empty string, so readers of the path still get a valid pointer.
    host_attach_module(nullptr, nullptr, landovar_embedded_resources());
    EXPECT_STREQ(host_module_path(), "");
}

TEST_F(HostApi, AddOnLocationComesFromTheModulePath)
{
    const char* const path = "C:\\App\\Add-Ons\\VellacorTools\\Vellacor Landovar.apx";
    host_detach_module();
    host_attach_module(nullptr, path, landovar_embedded_resources());
    IO::Location location;
    ASSERT_EQ(host_addon_location(location), 0u);
    EXPECT_EQ(location, IO::Location(path));
    IO::Location again;
    EXPECT_EQ(host_addon_location(again), 0u);
    EXPECT_EQ(again, location);

    host_detach_module();
    // A relative path does not name a complete location. The variable still holds the earlier
    // result, so finding it empty shows that the failure cleared it.
    host_attach_module(nullptr, "relative\\name.apx", landovar_embedded_resources());
    EXPECT_EQ(host_addon_location(location), api::err_location_incomplete);
    EXPECT_TRUE(location.IsEmpty()) << "the caller's location is cleared";
}
