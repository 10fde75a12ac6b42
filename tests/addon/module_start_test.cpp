// The module started by the host loader: its export record, its answers before the host's table
// is there, its description, its registrations and its initialisation.

#include "module_fixture.h"

#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"
#include "platform/api/slots.h"
#include "platform/gsroot/resources.h"
#include "platform/win/debug_output.h"

#include <array>
#include <cstring>
#include <set>

namespace addon_test
{

namespace api = platform::api;

namespace
{

// Copies instead of casting, so the offset need not be aligned. The bytes are taken in the
// machine's order: 01 00 0E 00 reads as 0x000E0001 on a little-endian machine.
std::uint32_t u32_at(const std::uint8_t* bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

// The eight-byte counterpart, used for the entry point addresses.
std::uint64_t u64_at(const std::uint8_t* bytes, std::size_t offset)
{
    std::uint64_t value = 0;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

// Takes the whole object, gaps between fields included, so comparing two results also notices
// writes that no field check would see. The record must be trivially copyable.
template <class Record> std::vector<std::uint8_t> bytes_of(const Record& record)
{
    std::vector<std::uint8_t> bytes(sizeof(Record));
    std::memcpy(bytes.data(), &record, sizeof(Record));
    return bytes;
}

// A record of the host's size holding the given little-endian fields at their offsets and 0
// everywhere else.
struct Expected_bytes
{
    // Starts with zeros throughout, so a test lists just the fields it expects to be set and the
    // rest is checked as 0.
    explicit Expected_bytes(std::size_t size) : bytes(size, 0) {}
    // The setters return the object so that calls can be chained. They copy a value as it lies in
    // memory: u16(0, 32500) stores F4 7E, because 32500 is 0x7EF4.
    Expected_bytes& u8(std::size_t offset, std::uint8_t v) { return put(offset, &v, 1); }
    Expected_bytes& u16(std::size_t offset, std::uint16_t v) { return put(offset, &v, 2); }
    Expected_bytes& u32(std::size_t offset, std::uint32_t v) { return put(offset, &v, 4); }
    Expected_bytes& text(std::size_t offset, const char* t)
    {
        // The added 1 takes in the terminating zero: "xyz" at offset 12 fills bytes 12 to 15.
        return put(offset, t, std::strlen(t) + 1);
    }
    // The caller keeps offset + n within the size given to the constructor. A later call
    // overwrites an earlier one where they overlap.
    Expected_bytes& put(std::size_t offset, const void* v, std::size_t n)
    {
        std::memcpy(bytes.data() + offset, v, n);
        return *this;
    }
    std::vector<std::uint8_t> bytes;
};

} // namespace

using ModuleStart = Module_fixture;

// Stops after get_exports, without handing over the table, so what is examined is the record
// exactly as the module filled it.
TEST_F(ModuleStart, TheExportRecordHoldsTheVersionTheFourEntryPointsAnd14000AndZeroElsewhere)
{
    ASSERT_TRUE(loader().load(LANDOVAR_MODULE_PATH)) << loader().error();
    ASSERT_EQ(loader().get_exports(), 0u);

    const std::uint8_t* bytes = loader().export_bytes().data();
    ASSERT_EQ(loader().export_bytes().size(), 120u);
    EXPECT_EQ(u32_at(bytes, 0), 0x000E0001u);
    // Checking the single bytes as well pins down their order in memory, which the word comparison
    // alone leaves to the machine.
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[1], 0x00);
    EXPECT_EQ(bytes[2], 0x0E);
    EXPECT_EQ(bytes[3], 0x00);
    EXPECT_EQ(u32_at(bytes, 40), 14000u);

    // A set drops duplicates, so two offsets holding the same address would bring the size below
    // 4.
    std::set<std::uint64_t> entry_points;
    for (std::size_t offset : {8u, 16u, 24u, 32u})
    {
        EXPECT_NE(u64_at(bytes, offset), 0u) << "entry point at " << offset;
        entry_points.insert(u64_at(bytes, offset));
    }
    EXPECT_EQ(entry_points.size(), 4u) << "four different entry points";

    // Every byte that is not listed is written with 0 over the host's fill.
    for (std::size_t i = 0; i < 120; ++i)
    {
        // Bytes 0 to 3 are the version, 8 to 39 the four addresses and 40 to 43 the number 14000.
        // That leaves 4 to 7 and 44 to 119 to be zero.
        const bool listed = i < 4 || (i >= 8 && i < 44);
        if (!listed)
        {
            EXPECT_EQ(bytes[i], 0) << "byte " << i;
        }
    }
    EXPECT_TRUE(host().calls().empty()) << "the export record needs no host call";
}

// Calls the entry points in the state between get_exports and hand_over_table, then repeats two of
// them with the table in place. The second half shows that the early calls left the module usable.
TEST_F(ModuleStart, BeforeTheTableTheEntryPointsAnswerWithoutDoingAnything)
{
    ASSERT_TRUE(loader().load(LANDOVAR_MODULE_PATH)) << loader().error();
    ASSERT_EQ(loader().get_exports(), 0u);

    api::Description_record description;
    // Snapshot of the untouched record; comparing bytes afterwards covers fields that the test
    // does not name.
    const std::vector<std::uint8_t> before = bytes_of(description);
    EXPECT_EQ(loader().describe(description), 0u);
    EXPECT_EQ(bytes_of(description), before) << "the description record is left untouched";
    EXPECT_EQ(loader().register_addon(), 0x81060001u);
    EXPECT_EQ(loader().initialise(context_word), 0x81060001u);
    EXPECT_EQ(loader().release(), 0x81060001u);
    EXPECT_TRUE(host().calls().empty()) << "nothing reached the host";
    EXPECT_EQ(host().register_start_count(), 0u);

    // Once the table is there the same entry points work.
    ASSERT_EQ(loader().hand_over_table(), 0u);
    // The same record can be used again because the first call left it unchanged. The answer is
    // now 2 instead of 0.
    EXPECT_EQ(loader().describe(description), 2u);
    EXPECT_EQ(loader().register_addon(), 0u);
}

TEST_F(ModuleStart, TheDescriptionGivesTheNameAndDescriptionFromStringList32000)
{
    ASSERT_TRUE(loader().load(LANDOVAR_MODULE_PATH)) << loader().error();
    ASSERT_EQ(loader().get_exports(), 0u);
    ASSERT_EQ(loader().hand_over_table(), 0u);
    // Remembered before the call, so that a resource module left switched by describe shows up in
    // the comparison below.
    const GSResModule active = RSGetActiveModule();

    api::Description_record description;
    ASSERT_EQ(loader().describe(description), 2u);
    const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(&description);
    EXPECT_EQ(u32_at(bytes, 0), 0u);
    EXPECT_EQ(description.value_4, 6);
    EXPECT_EQ(description.value_6, 0xFFFF);
    EXPECT_STREQ(description.name, "Vellacor Landovar");
    // Compared with the resource itself, so the wording may change without breaking the test. The
    // length check below rules out two empty strings passing as equal.
    EXPECT_STREQ(description.description, loader().module_string(32000, 2).c_str());
    EXPECT_GT(std::strlen(description.description), 0u);
    EXPECT_EQ(RSGetActiveModule(), active) << "the previous resource module is made active again";

    // A record whose first word is not 0 is not the host's to be described: left untouched.
    api::Description_record other;
    other.must_be_zero = 1;
    // Gives the name recognisable content, so that clearing or overwriting it would change the
    // bytes.
    std::memset(other.name, 'x', 10);
    const std::vector<std::uint8_t> before = bytes_of(other);
    EXPECT_EQ(loader().describe(other), 0u);
    EXPECT_EQ(bytes_of(other), before);
}

TEST_F(ModuleStart, TheRegistrationHandsOverTheMenuTheSubtypeAndTheFileTypeInThatOrder)
{
    ASSERT_TRUE(loader().load(LANDOVAR_MODULE_PATH)) << loader().error();
    ASSERT_EQ(loader().get_exports(), 0u);
    ASSERT_EQ(loader().hand_over_table(), 0u);
    ASSERT_EQ(loader().register_addon(), 0u);

    std::vector<std::size_t> slots;
    for (const host::Slot_call& call : host().calls())
        slots.push_back(call.slot);
    // Compares the full list, so a missing, additional or reordered host call fails the test, not
    // just a wrong one.
    EXPECT_EQ(slots, (std::vector<std::size_t>{
                         api::slot_host_register_start, api::slot_host_register_menu,
                         api::slot_host_register_subtype, api::slot_host_register_file_type}));

    const host::Module_registrations r = loader().registrations();
    EXPECT_EQ(r.register_starts, 1u);

    ASSERT_EQ(r.menus.size(), 1u);
    EXPECT_EQ(r.menus[0].menu_list_id, 32500);
    EXPECT_EQ(r.menus[0].value_2, 0);
    EXPECT_EQ(r.menus[0].value_4, 0u);
    EXPECT_EQ(r.menus[0].value_8, 0u);
    // The field checks above give readable messages; this one covers the remaining bytes of the
    // 32, which have to be 0.
    EXPECT_EQ(bytes_of(r.menus[0]), Expected_bytes(32).u16(0, 32500).bytes);

    ASSERT_EQ(r.subtypes.size(), 1u);
    const api::Subtype_registration& subtype = r.subtypes[0];
    // The characters stand in the number from the high byte down: 42 is B, 44 is D, 52 is R and 59
    // is Y.
    EXPECT_EQ(subtype.signature, 0x42445259u) << "BDRY";
    EXPECT_EQ(subtype.template_resource, 138);
    EXPECT_EQ(subtype.flag_6, 1);
    EXPECT_EQ(subtype.name_list_id, 32612);
    EXPECT_EQ(subtype.value_10, 0);
    EXPECT_EQ(subtype.value_12, 1);
    EXPECT_EQ(subtype.value_14, 138);
    EXPECT_EQ(subtype.value_16, 0);
    EXPECT_EQ(subtype.value_20, 1u);
    // Unlisted here, and so expected to be 0, are bytes 7, 10 to 11, 16 to 19 and 24 to 79.
    EXPECT_EQ(bytes_of(subtype), Expected_bytes(80)
                                     .u32(0, 0x42445259)
                                     .u16(4, 138)
                                     .u8(6, 1)
                                     .u16(8, 32612)
                                     .u16(12, 1)
                                     .u16(14, 138)
                                     .u32(20, 1)
                                     .bytes);

    ASSERT_EQ(r.file_types.size(), 1u);
    const api::File_type_registration& file_type = r.file_types[0];
    EXPECT_EQ(file_type.reference, 1u);
    EXPECT_EQ(file_type.file_type, api::fourcc("TEXT"));
    EXPECT_EQ(file_type.creator, api::fourcc("TXT "));
    EXPECT_STREQ(file_type.extension, "xyz");
    EXPECT_EQ(file_type.value_20, 0);
    EXPECT_EQ(file_type.description_list_id, 32501);
    EXPECT_EQ(file_type.description_item, 1);
    EXPECT_EQ(file_type.value_28, 2);
    // The codes are the same as above, written as numbers: 0x54455854 is "TEXT" and 0x54585420 is
    // "TXT" with a space. Bytes 16 to 21, 26 to 27 and 30 to 47 have to be 0.
    EXPECT_EQ(bytes_of(file_type), Expected_bytes(48)
                                       .u32(0, 1)
                                       .u32(4, 0x54455854)
                                       .u32(8, 0x54585420)
                                       .text(12, "xyz")
                                       .u16(22, 32501)
                                       .u16(24, 1)
                                       .u16(28, 2)
                                       .bytes);
    // What the registrations name is in the module's resources.
    EXPECT_EQ(loader().module_string(32501, 1), "XYZ to Mesh");
    // List 32612 is the name_list_id of the subtype, just as list 32501 with item 1 is what the
    // file type refers to.
    EXPECT_EQ(loader().module_string(32612, 1), "Boundary Element");
}

// Empties one registration slot per case and compares the answer. With the menu or subtype slot
// empty the answer stays 0, since the file type registration still succeeds.
TEST_F(ModuleStart, TheRegistrationAnswersOnlyTheLastRegistrationsResult)
{
    struct Case
    {
        std::size_t refused_slot;
        api::Host_result answer;
    };
    // A refused menu or subtype is not reported; the file type, registered last, decides.
    const Case cases[] = {
        {api::slot_host_register_menu, 0u},
        {api::slot_host_register_subtype, 0u},
        {api::slot_host_register_file_type, api::err_empty_slot},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.refused_slot);
        // The framework calls SetUp once per test, so a case gets its fresh host and loader by
        // hand. Tearing down first keeps the calls paired: the framework's own TearDown ends the
        // last case.
        TearDown();
        SetUp();
        // Has to follow SetUp, which creates a new host, and precede hand_over_table, since the
        // module works from its own copy of the table.
        host().set_slot(c.refused_slot, nullptr);
        ASSERT_TRUE(loader().load(LANDOVAR_MODULE_PATH)) << loader().error();
        ASSERT_EQ(loader().get_exports(), 0u);
        ASSERT_EQ(loader().hand_over_table(), 0u);
        EXPECT_EQ(loader().register_addon(), c.answer);
        EXPECT_EQ(host().register_start_count(), 1u) << "every registration is still made";
    }
}

TEST_F(ModuleStart, AFailureDuringTheRegistrationIsAnsweredWithACodeNotThrown)
{
    // The plus turns the lambda into a plain function pointer, which is what the slot takes. It
    // throws an int, so a handler for std::exception alone would not catch it.
    host().set_slot_typed<api::slot_host_register_subtype>(
        +[](const api::Subtype_registration*) -> api::Host_result { throw 3; });
    ASSERT_TRUE(loader().load(LANDOVAR_MODULE_PATH)) << loader().error();
    ASSERT_EQ(loader().get_exports(), 0u);
    ASSERT_EQ(loader().hand_over_table(), 0u);
    api::Host_result answer = 0;
    EXPECT_NO_THROW(answer = loader().register_addon());
    // The same code that the entry points answer while they have no table.
    EXPECT_EQ(answer, 0x81060001u);
}

// Runs the complete start, then separates the calls of the initialisation from those of the
// registration by their position in the host's call log.
TEST_F(ModuleStart, TheInitialisationSetsTheAddOnActiveAndInstallsTheThreeHandlersWithTheContext)
{
    start();
    if (HasFatalFailure())
        return;

    std::vector<std::size_t> slots;
    bool after_registration = false;
    for (const host::Slot_call& call : host().calls())
    {
        // The file type is registered last, so what follows it in the log belongs to the
        // initialisation. The marker call itself is not collected.
        if (call.slot == api::slot_host_register_file_type)
            after_registration = true;
        else if (after_registration)
            slots.push_back(call.slot);
    }
    EXPECT_EQ(slots, (std::vector<std::size_t>{api::slot_host_set_active,
                                               api::slot_host_install_menu_handler,
                                               api::slot_host_install_notify_handler,
                                               api::slot_host_install_file_type_handler}));
    ASSERT_EQ(host().active_calls().size(), 1u);
    // The host should get back the very word it passed to initialise; an unusual value makes a
    // mix-up with 0 or a pointer stand out.
    EXPECT_EQ(host().active_calls()[0].context, context_word);
    EXPECT_EQ(host().active_calls()[0].flag, 1);

    const host::Module_registrations r = loader().registrations();
    ASSERT_EQ(r.menu_handlers.size(), 1u);
    EXPECT_EQ(r.menu_handlers[0].menu_list_id, 32500);
    EXPECT_EQ(r.menu_handlers[0].context, context_word);
    EXPECT_NE(r.menu_handlers[0].handler, nullptr);
    ASSERT_EQ(r.file_type_handlers.size(), 1u);
    // Matches the reference that the file type was registered with, which links the handler to
    // that registration.
    EXPECT_EQ(r.file_type_handlers[0].reference, 1u);
    EXPECT_EQ(r.file_type_handlers[0].context, context_word);
    // Asserted rather than expected, because the next line dereferences the optional.
    ASSERT_TRUE(r.notify_handler.has_value());
    EXPECT_EQ(r.notify_handler->context, context_word);
    EXPECT_TRUE(undo_step_names().empty());
}

// Empties the slot of the last handler to be installed. The steps are made one by one instead of
// through start(), which would fail the test on the refused initialisation.
TEST_F(ModuleStart, TheInitialisationAnswersTheFileTypeHandlersResult)
{
    host().set_slot(api::slot_host_install_file_type_handler, nullptr);
    ASSERT_TRUE(loader().load(LANDOVAR_MODULE_PATH)) << loader().error();
    ASSERT_EQ(loader().get_exports(), 0u);
    ASSERT_EQ(loader().hand_over_table(), 0u);
    ASSERT_EQ(loader().register_addon(), 0u);
    EXPECT_EQ(loader().initialise(context_word), api::err_empty_slot);
    // The menu handler was installed before the refusal and stays installed: the module does not
    // take back earlier steps.
    EXPECT_EQ(loader().registrations().menu_handlers.size(), 1u);
}

// The initialisation answers an error code instead of letting a failure reach the host; the
// callbacks of an add-on that did not start are not installed.
TEST_F(ModuleStart, AFailureDuringTheInitialisationIsAnsweredWithACodeNotThrown)
{
    struct Case
    {
        Host_failure failure;
        api::Host_result answer;
    };
    // Running out of memory has its own code, ending in 2. The other two throw different types, an
    // int and a std::runtime_error, and share the general code ending in 1.
    const Case cases[] = {
        {{Host_failure::Kind::throw_bad_alloc, 0, ""}, 0x81060002u},
        {{Host_failure::Kind::throw_int, 0, ""}, 0x81060001u},
        {{Host_failure::Kind::throw_std, 0, "no room"}, 0x81060001u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.failure.kind));
        TearDown();
        SetUp();
        // Planned after SetUp, which clears the plans. Setting the add-on active is the first host
        // call of the initialisation, so a failure there comes before a handler is installed.
        fail_call(Failing_slot::set_active, c.failure);
        ASSERT_TRUE(loader().load(LANDOVAR_MODULE_PATH)) << loader().error();
        ASSERT_EQ(loader().get_exports(), 0u);
        ASSERT_EQ(loader().hand_over_table(), 0u);
        ASSERT_EQ(loader().register_addon(), 0u);
        api::Host_result answer = 0;
        EXPECT_NO_THROW(answer = loader().initialise(context_word));
        EXPECT_EQ(answer, c.answer);
        EXPECT_TRUE(loader().registrations().menu_handlers.empty());
        EXPECT_FALSE(loader().registrations().notify_handler.has_value());
        // With no menu handler installed, the loader has nobody to pass the command to and answers
        // for itself.
        EXPECT_EQ(loader().menu_command(32500, 8), api::err_not_found);
    }
}

TEST_F(ModuleStart, TheReleaseClearsTheContextSoUnloadingIsQuiet)
{
    start();
    if (HasFatalFailure())
        return;
    // Counted while the module is still loaded, so that its departure shows as exactly one less.
    const std::size_t modules = RSGetModuleCount();
    EXPECT_EQ(loader().release(), 0u);
    EXPECT_TRUE(loader().unload()) << "the module leaves the process";
    EXPECT_EQ(RSGetModuleCount(), modules - 1) << "its resources went with it";
    // SetUp empties the debug output, so a message found here would come from this test's own run.
    // Without the release there would be one, as the next test shows.
    EXPECT_TRUE(win_debug_output().empty());
    EXPECT_EQ(loader().menu_command(32500, 8), api::err_not_found)
        << "an unloaded module's callbacks are not called";
}

// The counterpart of the test above: the same start, but the context is still set when the module
// is unloaded.
TEST_F(ModuleStart, UnloadingWithoutTheReleaseReportsAnAbnormalTermination)
{
    start();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(loader().unload());
    // Asserted so that the element read next exists; it also rules out a second message.
    ASSERT_EQ(win_debug_output().size(), 1u);
    // The whole line is compared, with the path in quotes as it was given to the loader and a line
    // break at the end.
    EXPECT_EQ(win_debug_output()[0],
              std::string("Abnormal add-on termination (\"") + LANDOVAR_MODULE_PATH + "\")\n");
}

} // namespace addon_test
