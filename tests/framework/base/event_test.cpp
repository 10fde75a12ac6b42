// Events: their kinds, payloads and record accessors, the edit operation, the host calls they
// make, and their dispatch to the listeners of the add-on's application object.

#include "framework/app/application.h"
#include "framework/base/event.h"
#include "framework/base/host_api.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"
#include "support/host_fixture.h"
#include "support/shell_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Archi_frame;
using platform::api::fourcc;
using shell_test::Probe_log;
using shell_test::Probe_task;

namespace
{

// ---------------------------------------------------------------------------------------------
// Kinds and payloads.

TEST(EventKinds, EveryConstructorSetsItsKindAndAZeroResult)
{
    // The event is held by value as the base type, so each derived event is cut down to its
    // Archi_event part. The checks therefore show that the kind and the result are stored in the
    // base and survive without the derived class.
    struct Case
    {
        std::uint32_t kind;
        Archi_event event;
    };
    // Gives the record constructors a non-null address to hold; the test reads nothing back from
    // it.
    const int record = 0;
    const Case cases[] = {
        {0, Archi_event()},
        {1, Archi_event_1()},
        {1, Archi_event_1(&record)},
        {2, Archi_import_event()},
        {3, Archi_menu_event()},
        {4, Archi_event_4()},
        {4, Archi_event_4(1, 2, 3, 4, 5)},
        {5, Archi_event_5(&record)},
        {6, Archi_project_event()},
        {6, Archi_project_event(7, 8)},
        {7, Archi_event_7()},
        {8, Archi_notification_event()},
        {9, Archi_event_9()},
        {10, Archi_event_10()},
        {10, Archi_event_10(&record)},
        {11, Archi_dialog_event()},
        {11, Archi_dialog_event(1, 2, 3, 4, 5)},
        {12, Archi_event_12()},
        {12, Archi_event_12(1, 2, 3, 4, 5)},
        {13, Archi_event_13(&record)},
        {14, Archi_event_14()},
        {14, Archi_event_14(1, 2)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.event.get_kind(), c.kind);
        EXPECT_EQ(c.event.get_result(), 0u) << "kind " << c.kind;
    }
}

TEST(EventKinds, DefaultPayloads)
{
    // A project event is the exception among these defaults: its code starts at 64, not at zero.
    EXPECT_EQ(Archi_project_event().get_code(), 64u);
    EXPECT_EQ(Archi_project_event().get_parameter(), 0u);
    EXPECT_EQ(Archi_event_1().get_record(), nullptr);
    EXPECT_EQ(Archi_event_13().get_record(), nullptr);

    // Adding the fields checks them together: one nonzero field is enough to make the sum nonzero.
    // The same shortcut serves kinds 12, 14 and the dialog event below.
    const Archi_event_4 four;
    EXPECT_EQ(four.get_word_1() + four.get_word_2() + four.get_data_1() + four.get_data_2() +
                  four.get_flag(),
              0u);
    const Archi_event_12 twelve;
    EXPECT_EQ(twelve.get_word_1() + twelve.get_word_2() + twelve.get_data_1() + twelve.get_flag() +
                  twelve.get_data_2(),
              0u);
    const Archi_event_14 fourteen;
    EXPECT_EQ(fourteen.get_word_1() + fourteen.get_word_2(), 0u);
    const Archi_dialog_event dialog;
    EXPECT_EQ(dialog.get_dialog_message() + dialog.get_dialog_id() + dialog.get_dialog_item() +
                  dialog.get_message_data() + dialog.get_extra_value(),
              0u);
}

TEST(EventKinds, PayloadValuesAreKeptInOrder)
{
    // Different values in each position expose two swapped arguments, which equal values would
    // hide.
    const Archi_event_4 four(1, 2, 3, 4, 5);
    EXPECT_EQ(four.get_word_1(), 1u);
    EXPECT_EQ(four.get_word_2(), 2u);
    EXPECT_EQ(four.get_data_1(), 3u);
    EXPECT_EQ(four.get_data_2(), 4u);
    EXPECT_EQ(four.get_flag(), 5u);

    // Kind 12 takes its flag fourth and its second data value last, while kind 4 takes both data
    // values first and the flag last. The argument 4 is therefore get_data_2 for kind 4 but
    // get_flag for kind 12.
    const Archi_event_12 twelve(1, 2, 3, 4, 5);
    EXPECT_EQ(twelve.get_word_1(), 1u);
    EXPECT_EQ(twelve.get_word_2(), 2u);
    EXPECT_EQ(twelve.get_data_1(), 3u);
    EXPECT_EQ(twelve.get_flag(), 4u);
    EXPECT_EQ(twelve.get_data_2(), 5u);

    const Archi_event_14 fourteen(7, 9);
    EXPECT_EQ(fourteen.get_word_1(), 7u);
    EXPECT_EQ(fourteen.get_word_2(), 9u);

    // All 64 bits are set in the message data, so a field or accessor narrower than that would
    // lose the upper half and fail.
    const Archi_dialog_event dialog(4, 32503, 12, 0xFFFFFFFFFFFFFFFFull, 77);
    EXPECT_EQ(dialog.get_dialog_message(), 4);
    EXPECT_EQ(dialog.get_dialog_id(), 32503);
    EXPECT_EQ(dialog.get_dialog_item(), 12);
    EXPECT_EQ(dialog.get_message_data(), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(dialog.get_extra_value(), 77u);

    const Archi_project_event project(3, 11);
    EXPECT_EQ(project.get_code(), 3u);
    EXPECT_EQ(project.get_parameter(), 11u);
}

TEST(EventKinds, CopiesKeepKindResultAndPayload)
{
    platform::api::Menu_record record;
    record.menu_list_id = 32500;
    record.item = 5;
    Archi_menu_event menu(&record);
    // The result is changed before the copy is made; a copy that went through the ordinary
    // constructor would fall back to zero.
    menu.set_result(42);
    const Archi_menu_event menu_copy(menu);
    EXPECT_EQ(menu_copy.get_kind(), 3u);
    EXPECT_EQ(menu_copy.get_result(), 42u);
    // The copy points at the same record, not at a duplicate, so the record has to outlive the
    // original event and its copies.
    EXPECT_EQ(menu_copy.get_record(), &record);

    Archi_event_10 ten;
    ten.set_result(9);
    const Archi_event_10 ten_copy(ten);
    EXPECT_EQ(ten_copy.get_kind(), 10u);
    EXPECT_EQ(ten_copy.get_result(), 9u);

    Archi_event_12 twelve(1, 2, 3, 4, 5);
    twelve.set_result(6);
    const Archi_event_12 twelve_copy(twelve);
    EXPECT_EQ(twelve_copy.get_kind(), 12u);
    EXPECT_EQ(twelve_copy.get_result(), 6u);
    EXPECT_EQ(twelve_copy.get_data_2(), 5u);
}

// ---------------------------------------------------------------------------------------------
// Record accessors.

TEST(EventRecords, ImportRecord)
{
    const char16_t name[] = u"survey.xyz";
    platform::api::Import_record record;
    record.file_type_reference = 1;
    record.code = -3;
    record.file_name = name;
    const Archi_import_event event(&record);
    EXPECT_EQ(event.get_file_type(), 1);
    EXPECT_EQ(event.get_file_code(), -3);
    EXPECT_EQ(event.get_file_name(), u"survey.xyz");

    // The event was built before this change, yet it now answers an empty name. The accessors look
    // into the record at each call, and a null name pointer is turned into an empty string.
    record.file_name = nullptr;
    EXPECT_EQ(event.get_file_name(), u"");

    // Without a record the import accessors answer -1 for type and code, so absence can be told
    // from a value of 0. The menu accessors below answer 0 instead.
    const Archi_import_event none;
    EXPECT_EQ(none.get_file_type(), -1);
    EXPECT_EQ(none.get_file_code(), -1);
    EXPECT_EQ(none.get_file_name(), u"");
}

TEST(EventRecords, MenuRecord)
{
    platform::api::Menu_record record;
    record.menu_list_id = 32500;
    record.item = 12;
    const Archi_menu_event event(&record);
    EXPECT_EQ(event.get_menu_id(), 32500);
    EXPECT_EQ(event.get_menu_item(), 12);

    const Archi_menu_event none;
    EXPECT_EQ(none.get_menu_id(), 0);
    EXPECT_EQ(none.get_menu_item(), 0);
}

TEST(EventRecords, NotificationRecord)
{
    // The fields get different values, so an accessor that reads the wrong one fails.
    platform::api::Notification_record record;
    record.code = 4;
    record.header.type = 10;
    record.header.index = 17;
    record.header.guid = {0x1122334455667788ull, 0x99AABBCCDDEEFF00ull};
    record.header.layer = 3;
    record.parameter = 0x0102030405060708ull;
    const Archi_notification_event event(&record);
    EXPECT_EQ(event.get_notify_code(), 4);
    EXPECT_EQ(event.get_element_type(), 10);
    EXPECT_EQ(event.get_element_guid(), record.header.guid);
    const platform::api::Element_header header = event.get_element_header();
    // Comparing bytes covers the whole header, including fields this test never sets, so a copy
    // made field by field that skipped one could be caught.
    EXPECT_EQ(std::memcmp(&header, &record.header, sizeof header), 0);
    EXPECT_EQ(event.get_notify_param(), 0x0102030405060708ull);
}

TEST(EventRecords, NotificationWithoutARecord)
{
    // The notify code falls back to -1 while the type, GUID, header and parameter fall back to
    // zero; callers that test for a missing record can rely on the code.
    const Archi_notification_event none;
    EXPECT_EQ(none.get_notify_code(), -1);
    EXPECT_EQ(none.get_element_type(), 0);
    EXPECT_TRUE(none.get_element_guid().is_null());
    const platform::api::Element_header header = none.get_element_header();
    const platform::api::Element_header zero{};
    EXPECT_EQ(std::memcmp(&header, &zero, sizeof header), 0);
    EXPECT_EQ(none.get_notify_param(), 0u);
}

TEST(EventRecords, CodeAndValueRecordsOfKinds7And10)
{
    // The record is laid out by hand: a four-byte code at byte 0 and a signed four-byte value at
    // byte 4. Copying with memcpy avoids any alignment demand on the byte array.
    unsigned char record[16] = {};
    const std::uint32_t code = fourcc("ABCD");
    const std::int32_t value = -5;
    std::memcpy(record, &code, 4);
    std::memcpy(record + 4, &value, 4);
    // The list holds an event built from the record directly and one built from a kind 10 event.
    // Both must read the same code and value, since the two kinds share this layout.
    for (const Archi_event_7& event :
         {Archi_event_7(record), Archi_event_7(Archi_event_10(record))})
    {
        EXPECT_EQ(event.get_code(), code);
        EXPECT_EQ(event.get_value(), -5);
    }
    EXPECT_EQ(Archi_event_10(record).get_kind(), 10u);
}

TEST(EventRecords, GuidRecordOfKind9)
{
    // The GUID starts at byte 8, after bytes that stay zero here. Reading from the start of the
    // record would give a different GUID and fail.
    unsigned char record[24] = {};
    const platform::api::Host_guid guid{5, 6};
    std::memcpy(record + 8, &guid, sizeof guid);
    EXPECT_EQ(Archi_event_9(record).get_guid(), guid);
}

TEST(EventRecords, GenericAccessorsAnswerZeroWithoutARecord)
{
    EXPECT_EQ(Archi_event_7().get_code(), 0u);
    EXPECT_EQ(Archi_event_7().get_value(), 0);
    EXPECT_EQ(Archi_event_10().get_code(), 0u);
    EXPECT_TRUE(Archi_event_9().get_guid().is_null());
}

// ---------------------------------------------------------------------------------------------
// The edit operation.

// The host's report with every field distinct, so that each output names its source.
platform::api::Notification_edit_record host_edit(const char (&code)[5])
{
    // The values are multiples of 8, which keeps derived results recognisable: a rotation's end x
    // of 96 is origin_x 40 plus rotation_cos 56.
    platform::api::Notification_edit_record host;
    host.operation = fourcc(code);
    host.dx = 8;
    host.dy = 16;
    host.axis_x = 24;
    host.axis_y = 32;
    host.origin_x = 40;
    host.origin_y = 48;
    host.rotation_cos = 56;
    host.rotation_sin = 64;
    host.height = 72;
    host.ratio = 80;
    return host;
}

// One host code with the request expected from it. Fields that have no column, such as begin_z,
// third_x and third_y, are expected to be the same for all codes and are checked as constants in
// the test.
struct Edit_case
{
    const char* code;
    std::uint32_t operation; // expected at byte 0
    // Bytes 8, 16, 24, 32, 48, 56, 64.
    double origin_x, origin_y, begin_x, begin_y, end_x, end_y, end_z;
};

// Carries the table row to the test body, so each code runs and fails as a separate test.
class EditMapping : public ::testing::TestWithParam<Edit_case>
{
};

TEST_P(EditMapping, MapsTheHostsReportToAnEditRequest)
{
    const Edit_case& c = GetParam();
    // Exactly four bytes are copied, and the zeroed array supplies the terminator. A string copy
    // would stop at the first NUL, which the row made of NULs relies on not mattering.
    char code[5] = {};
    std::memcpy(code, c.code, 4);
    const Archi_edit_record edit = edit_record_from_host(host_edit(code));
    EXPECT_EQ(edit.operation, c.operation);
    // The flag is 1 even for codes that map to operation 0, so it does not tell a recognised
    // operation from an unknown one.
    EXPECT_EQ(edit.flag, 1);
    EXPECT_EQ(edit.origin_x, c.origin_x);
    EXPECT_EQ(edit.origin_y, c.origin_y);
    EXPECT_EQ(edit.begin_x, c.begin_x);
    EXPECT_EQ(edit.begin_y, c.begin_y);
    EXPECT_EQ(edit.begin_z, 0.0);
    EXPECT_EQ(edit.end_x, c.end_x);
    EXPECT_EQ(edit.end_y, c.end_y);
    EXPECT_EQ(edit.end_z, c.end_z);
    EXPECT_EQ(edit.third_x, 0.0);
    EXPECT_EQ(edit.third_y, 0.0);
    // The named fields end at byte 88, after the operation, the flag and ten doubles from byte 8
    // on. The remainder must be zero whatever the code is.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&edit);
    EXPECT_TRUE(
        std::all_of(bytes + 88, bytes + sizeof edit, [](unsigned char b) { return b == 0; }));
    // The flag is one byte at offset 4 and the first double starts at 8; the three bytes between
    // them must be zero as well, not leftover memory.
    EXPECT_TRUE(std::all_of(bytes + 5, bytes + 8, [](unsigned char b) { return b == 0; }));
}

// ROTZ turns the angle into two points around the origin (40, 48): it begins one unit along x at
// (41, 48) and ends at (40 + 56, 48 + 64) = (96, 112). MIRR begins at the origin and ends at (64,
// 80), which is (40 + 24, 48 + 32). The other rows pass on the offset 8, 16, the height 72, both
// or neither. SPLT and the zero code give operation 0 and no coordinates.
INSTANTIATE_TEST_SUITE_P(
    Codes, EditMapping,
    ::testing::Values(Edit_case{"DRAG", fourcc("DRAG"), 0, 0, 0, 0, 8, 16, 72},
                      Edit_case{"ROTZ", fourcc("ROTZ"), 40, 48, 41, 48, 96, 112, 0},
                      Edit_case{"MIRR", fourcc("MIRR"), 0, 0, 40, 48, 64, 80, 0},
                      Edit_case{"ELEV", fourcc("ELEV"), 0, 0, 0, 0, 0, 0, 72},
                      Edit_case{"STRE", fourcc("STRE"), 0, 0, 0, 0, 8, 16, 0},
                      Edit_case{"RSIZ", fourcc("RSIZ"), 0, 0, 0, 0, 8, 16, 0},
                      Edit_case{"PDST", fourcc("PDST"), 0, 0, 0, 0, 8, 16, 0},
                      Edit_case{"VSTR", fourcc("VSTR"), 0, 0, 0, 0, 0, 0, 72},
                      Edit_case{"PHST", fourcc("PHST"), 0, 0, 0, 0, 0, 0, 72},
                      Edit_case{"GENE", fourcc("GENE"), 0, 0, 0, 0, 0, 0, 0},
                      Edit_case{"SPLT", 0, 0, 0, 0, 0, 0, 0, 0},
                      Edit_case{"\0\0\0\0", 0, 0, 0, 0, 0, 0, 0, 0}));

// Used for event calls that reach the host; the plain tests above need no host fixture.
class EventHostTest : public Host_fixture
{
};

TEST_F(EventHostTest, EditOperationRotationAboutAnOrigin)
{
    // With cosine 1 and sine 0 the rotation is zero, so both points fall on (2 + 1, 3) = (3, 3).
    platform::api::Notification_edit_record host_record;
    host_record.operation = fourcc("ROTZ");
    host_record.origin_x = 2;
    host_record.origin_y = 3;
    host_record.rotation_cos = 1;
    host_record.rotation_sin = 0;
    host().set_edit_operation(host_record);

    Archi_edit_record edit;
    // The event has no record, and still the operation is found: it is asked of the host, not read
    // from the event.
    ASSERT_TRUE(Archi_notification_event().get_edit_operation(edit));
    EXPECT_EQ(host().count_calls(platform::api::slot_host_notify_call_219), 1u);
    EXPECT_EQ(edit.operation, fourcc("ROTZ"));
    EXPECT_EQ(edit.flag, 1);
    EXPECT_EQ(edit.origin_x, 2.0);
    EXPECT_EQ(edit.origin_y, 3.0);
    EXPECT_EQ(edit.begin_x, 3.0);
    EXPECT_EQ(edit.begin_y, 3.0);
    EXPECT_EQ(edit.end_x, 3.0);
    EXPECT_EQ(edit.end_y, 3.0);
}

TEST_F(EventHostTest, EditOperationRefusedLeavesTheRecordZero)
{
    host().clear_edit_operation();
    Archi_edit_record edit;
    // Filling the record first makes the test meaningful, because a refused call that left its
    // argument untouched would otherwise look the same as one that cleared it.
    edit.operation = fourcc("DRAG");
    edit.flag = 1;
    edit.end_x = 5;
    EXPECT_FALSE(Archi_notification_event().get_edit_operation(edit));
    const Archi_edit_record zero;
    // The whole record is compared, so a stale field or padding byte would show up too.
    EXPECT_EQ(std::memcmp(&edit, &zero, sizeof edit), 0);
}

TEST_F(EventHostTest, MenuItemFlagsAreReadChangedAndWrittenBack)
{
    // Plays the host's stored flag word. The two handlers capture it by reference, so assigning to
    // it between calls sets what the next read returns.
    std::uint32_t host_flags = 0;
    platform::api::Menu_item_ref seen_read;
    platform::api::Menu_item_ref seen_write;
    // Serves the read: the first pointer is the item reference and the second the word to fill in.
    host().register_code(platform::api::slot_host_interface_call, fourcc("GMIF"),
                         [&](void* p1, void* p2, void*) -> Host_result
                         {
                             std::memcpy(&seen_read, p1, sizeof seen_read);
                             // The caller must clear its word before asking, so that a host that
                             // writes nothing leaves 0 and not stack contents.
                             EXPECT_EQ(*static_cast<std::uint32_t*>(p2), 0u) << "starts at 0";
                             *static_cast<std::uint32_t*>(p2) = host_flags;
                             return 0;
                         });
    // Serves the write: it stores the new word and keeps the item reference, so the test can see
    // that reading and writing name the same item.
    host().register_code(platform::api::slot_host_interface_call, fourcc("SMIF"),
                         [&](void* p1, void* p2, void*) -> Host_result
                         {
                             std::memcpy(&seen_write, p1, sizeof seen_write);
                             host_flags = *static_cast<std::uint32_t*>(p2);
                             return 0;
                         });

    // Starting from 2, setting the lowest bit gives 3 and clearing it gives 2 again. The other bit
    // survives because the word is read first and changed, not replaced.
    host_flags = 2;
    Archi_event::set_menu_item_bit1(32500, 7, true);
    EXPECT_EQ(host_flags, 3u);
    EXPECT_EQ(seen_read.menu_id, 32500);
    EXPECT_EQ(seen_read.item, 7);
    EXPECT_EQ(seen_write.menu_id, 32500);
    EXPECT_EQ(seen_write.item, 7);
    Archi_event::set_menu_item_bit1(32500, 7, false);
    EXPECT_EQ(host_flags, 2u);

    platform::api::Menu_record record;
    record.menu_list_id = 32500;
    record.item = 9;
    record.pad_8[0] = 0xAB; // beyond the item reference: not passed on
    host_flags = 1;
    // Here the item comes from the event's record, and the bit has the value 2: 1 becomes 3, then
    // returns to 1 when the bit is cleared.
    Archi_menu_event(&record).set_item_bit2(true);
    EXPECT_EQ(host_flags, 3u);
    EXPECT_EQ(seen_write.menu_id, 32500);
    EXPECT_EQ(seen_write.item, 9);
    // The record's byte was 0xAB, so a zero here proves that the reference is filled from the menu
    // id and item, not copied over the whole record.
    EXPECT_EQ(seen_write.pad_8[0], 0);
    Archi_menu_event(&record).set_item_bit2(false);
    EXPECT_EQ(host_flags, 1u);
    // Each of the four changes above writes once: two through the static call and two through the
    // event.
    EXPECT_EQ(host().count_calls(platform::api::slot_host_interface_call, fourcc("SMIF")), 4u);
}

TEST_F(EventHostTest, MenuItemFlagsRefusedReadWritesOnlyTheBit)
{
    // A value that the test never expects to be written, so a write that did not happen cannot
    // pass for a correct one.
    std::uint32_t written = 99;
    // Fills in the flags and then reports an error, which shows whether the caller goes by the
    // returned code or by the word.
    host().register_code(platform::api::slot_host_interface_call, fourcc("GMIF"),
                         [](void*, void* p2, void*) -> Host_result
                         {
                             *static_cast<std::uint32_t*>(p2) = 0xFF;
                             return platform::api::err_not_found;
                         });
    host().register_code(platform::api::slot_host_interface_call, fourcc("SMIF"),
                         [&](void*, void* p2, void*) -> Host_result
                         {
                             written = *static_cast<std::uint32_t*>(p2);
                             return 0;
                         });
    // The word read is 0xFF and already holds the lowest bit, so 0xFF is written back unchanged
    // despite the error.
    Archi_event::set_menu_item_bit1(32500, 1, true);
    // The host's answer is not checked, as the host leaves the flags alone when it refuses.
    EXPECT_EQ(written, 0xFFu);

    // Without a menu record there is no item to change.
    host().clear_calls();
    // Counting from an emptied call list, a total of 0 means that neither the read nor the write
    // was attempted.
    Archi_menu_event().set_item_bit2(true);
    EXPECT_EQ(host().count_calls(platform::api::slot_host_interface_call), 0u);
}

TEST_F(EventHostTest, PartReferenceElementType)
{
    // Reads a four-byte kind from the start of the first argument and answers kind plus 100, an
    // offset that makes the host's answer differ from the input. Kind 0 is refused.
    host().register_code(platform::api::slot_host_goodies_call, fourcc("NTOE"),
                         [](void* p1, void* p2, void*) -> Host_result
                         {
                             std::uint32_t kind = 0;
                             std::memcpy(&kind, p1, 4);
                             if (kind == 0)
                             {
                                 return platform::api::err_bad_argument;
                             }
                             *static_cast<std::uint32_t*>(p2) = kind + 100;
                             return 0;
                         });
    // The first element is what the handler reads, so 6 comes back as 106.
    std::uint32_t reference[8] = {6};
    EXPECT_EQ(Archi_event_9(reference).query_ntoe(), 106u);
    reference[0] = 0;
    // The refused request yields 0, so the caller sees a refusal as zero, without an error code.
    EXPECT_EQ(Archi_event_9(reference).query_ntoe(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Dispatch through the add-on's application object.

class DispatchTest : public Host_fixture
{
  protected:
    // The application is one instance shared by all tests in the process. Whatever a test
    // registers or renames must be undone, or later tests would see it.
    Archi_application& application = Archi_application::instance();
    // Declared before the probes, which are given this log, so it is destroyed after them.
    Probe_log log;
    // Owns the probes through pointers, so their addresses stay fixed when the vector grows. The
    // application is handed those raw addresses as listeners.
    std::vector<std::unique_ptr<Probe_task>> probes;
    std::vector<Archi_task*> listeners_before;
    Archi_task* active_before = nullptr;
    std::string title_before;

    void SetUp() override
    {
        Host_fixture::SetUp();
        // The state is recorded after the base set-up and before any probe exists, which gives
        // TearDown a baseline to compare with.
        listeners_before = application.get_listeners();
        active_before = application.get_active_listener();
        title_before = application.get_tool_title();
    }

    void TearDown() override
    {
        // Probes are unregistered here, while they still exist; the vector destroys them later,
        // and the application would otherwise keep dangling pointers.
        for (const auto& probe : probes)
        {
            forget(probe.get());
        }
        // Catches a listener that a test registered outside the probes vector and did not remove.
        EXPECT_EQ(application.get_listeners(), listeners_before);
        EXPECT_EQ(application.get_active_listener(), active_before);
        application.set_tool_title(title_before);
        Host_fixture::TearDown();
    }

    // Removes a task however often it was registered. The active position is cleared first, then
    // the remaining entries in the list, and a task that is not registered passes through both
    // loops untouched.
    void forget(Archi_task* task)
    {
        while (application.get_active_listener() == task)
        {
            application.remove_listener(task);
        }
        // The loop searches this same reference after each removal, so it ends only if
        // get_listeners refers to the live list and not to a copy.
        const auto& listed = application.get_listeners();
        while (std::find(listed.begin(), listed.end(), task) != listed.end())
        {
            application.remove_listener(task);
        }
    }

    // Creates a probe without registering it, for tests in which the listener joins in the middle
    // of a dispatch.
    Probe_task& make(const std::string& title)
    {
        probes.push_back(std::make_unique<Probe_task>(title, log, &application));
        return *probes.back();
    }

    // Registers the probe at once. With modal set it also becomes the active listener.
    Probe_task& add(const std::string& title, bool modal = false)
    {
        Probe_task& probe = make(title);
        application.add_listener(&probe, modal);
        return probe;
    }

    // Registration order is the order in which events are offered, so an index into the returned
    // vector is also the position in the walk; tools[3] is "Create Mesh".
    std::vector<Probe_task*> add_tools()
    {
        std::vector<Probe_task*> tools;
        for (const char* title :
             {"Boundary Dialog", "Daylight Indicator", "Create Boundary from Mesh", "Create Mesh",
              "Floor Space Ratio", "Zuzi vo Vedev", "Preference Dialog", "North Update",
              "Mesh Import Dialog", "Update Area Stamps"})
        {
            tools.push_back(&add(title));
        }
        return tools;
    }

    // The record lives just for this call, so a listener must not keep its address. The item
    // number does not appear in the log: the 3 in entries such as "Create Mesh:3" is the event
    // kind, whichever item is posted.
    std::uint32_t post_menu(std::int16_t item)
    {
        platform::api::Menu_record record;
        record.menu_list_id = 32500;
        record.item = item;
        return application.post_menu_command(&record);
    }
};

TEST_F(DispatchTest, ListenersAreOfferedTheEventInOrderUntilOneTakesIt)
{
    std::vector<Probe_task*> tools = add_tools();
    // Takes events of kind 3, so the walk stops at the fourth tool and its result becomes the
    // answer. The six tools after it must leave no log entry.
    tools[3]->takes = {3};
    tools[3]->result = 77;

    EXPECT_EQ(post_menu(3), 77u);

    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"Boundary Dialog:3", "Daylight Indicator:3",
                                        "Create Boundary from Mesh:3", "Create Mesh:3"}));
    // Each listener is named in the title before its handler runs.
    EXPECT_EQ(log.titles, (std::vector<std::string>{"Boundary Dialog", "Daylight Indicator",
                                                    "Create Boundary from Mesh", "Create Mesh"}));
    EXPECT_EQ(application.get_tool_title(), "Create Mesh");
}

TEST_F(DispatchTest, AnEventNobodyTakesIsSeenByEveryListenerOnce)
{
    std::vector<Probe_task*> tools = add_tools();

    // Nobody takes the event, so the result keeps its initial 0.
    EXPECT_EQ(post_menu(7), 0u);

    ASSERT_EQ(log.calls.size(), tools.size());
    for (std::size_t i = 0; i < tools.size(); ++i)
    {
        EXPECT_EQ(log.calls[i], tools[i]->name() + ":3");
        EXPECT_EQ(log.titles[i], tools[i]->name());
    }
    // The title is not restored after the walk; it stays with the last listener that was offered
    // the event.
    EXPECT_EQ(application.get_tool_title(), "Update Area Stamps");
}

TEST_F(DispatchTest, TheActiveListenerReceivesEventsAlone)
{
    add_tools();
    // Set before the modal listener joins, to show below that dispatching to an active listener
    // leaves the title alone.
    application.set_tool_title("Create Mesh");
    Probe_task& dialog = add("Mesh Import Dialog", true);
    ASSERT_EQ(application.get_active_listener(), &dialog);
    dialog.result = 5;
    // Drops what registering the listeners logged, so the comparison below covers the two posted
    // events alone.
    log.calls.clear();

    // Its answer (false here) does not pass the event on.
    EXPECT_EQ(post_menu(3), 5u);
    EXPECT_EQ(application.post_dialog_message(4, 32500, 2, 0, 0), 5u);

    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"Mesh Import Dialog:3", "Mesh Import Dialog:11"}));
    EXPECT_EQ(log.titles, (std::vector<std::string>{"Create Mesh", "Create Mesh"}));
    EXPECT_EQ(application.get_tool_title(), "Create Mesh");
}

TEST_F(DispatchTest, DialogMessagesInsideARunningToolKeepTheToolsTitle)
{
    Probe_task& first = add("Boundary Dialog");
    Probe_task& tool = add("North Update");
    Probe_task& after = add("Update Area Stamps");
    Probe_task& dialog = make("Modal");
    // Taking kind 3 ends the outer walk here, so the third listener sees no menu event and is
    // logged only when it is switched off and on.
    tool.takes = {3};
    std::vector<std::string> titles_in_dialog;
    // Runs inside the tool's handler, which nests a second dispatch in the first. The titles are
    // collected there because a check after the outer call could not see them.
    tool.action = [&](int)
    {
        // The tool runs a modal dialog: it registers, receives its messages, and leaves.
        application.add_listener(&dialog, true);
        application.post_dialog_message(1, 32503, 0, 0, 0);
        titles_in_dialog.push_back(application.get_tool_title());
        application.post_dialog_message(4, 32503, 1, -1, 0);
        titles_in_dialog.push_back(application.get_tool_title());
        application.remove_listener(&dialog);
    };

    EXPECT_EQ(post_menu(6), 0u);

    // Registering the modal dialog switches all three listeners off in order, and removing it
    // switches them on again in the same order. In between, both messages go to the dialog alone.
    EXPECT_EQ(log.calls, (std::vector<std::string>{
                             "Boundary Dialog:3", "North Update:3", "Boundary Dialog:off",
                             "North Update:off", "Update Area Stamps:off", "Modal:11", "Modal:11",
                             "Boundary Dialog:on", "North Update:on", "Update Area Stamps:on"}));
    // The dialog is called "Modal", yet the title still names the tool that opened it, during the
    // nested messages and afterwards.
    EXPECT_EQ(titles_in_dialog, (std::vector<std::string>{"North Update", "North Update"}));
    EXPECT_EQ(application.get_tool_title(), "North Update");
    (void)first;
    (void)after;
}

TEST_F(DispatchTest, DialogMessageValuesAreWidenedWithTheirSign)
{
    // Keeps a copy of the event, since the handler receives a reference and the values are checked
    // after the dispatch has ended.
    struct Dialog : Probe_task
    {
        using Probe_task::Probe_task;
        Archi_dialog_event seen;
        bool on_dialog_message(Archi_dialog_event& event) override
        {
            seen = event;
            return true;
        }
    };
    Dialog dialog("Dialog", log, &application);
    // This dialog is a local object outside the probes vector, so TearDown would not remove it. It
    // has to be removed below, before it goes out of scope.
    application.add_listener(&dialog, true);
    application.post_dialog_message(16383, 32510, 7, -2, 0x7FFFFFFF);
    application.remove_listener(&dialog);

    EXPECT_EQ(dialog.seen.get_dialog_message(), 16383);
    EXPECT_EQ(dialog.seen.get_dialog_id(), 32510);
    EXPECT_EQ(dialog.seen.get_dialog_item(), 7);
    // The posted -2 is widened to 64 bits with its sign, giving 0xFFFFFFFFFFFFFFFE. Widening it as
    // an unsigned 32-bit number would give 0x00000000FFFFFFFE.
    EXPECT_EQ(dialog.seen.get_message_data(), 0xFFFFFFFFFFFFFFFEull);
    EXPECT_EQ(dialog.seen.get_extra_value(), 0x7FFFFFFFull);
}

TEST_F(DispatchTest, EveryEntryPointReachesItsHandlerAndAnswersTheResult)
{
    // The three probes show the walk for each kind: the first declines, the second takes the
    // event, and the third must not be reached.
    Probe_task& passer = add("Passer");
    Probe_task& taker = add("Taker");
    Probe_task& never = add("Never");
    for (int kind = 1; kind <= 14; ++kind)
    {
        taker.takes.insert(kind);
    }
    // The top bit is set, so an entry point that passed the result through a narrower type would
    // change it.
    taker.result = 0x81060003;
    const int record = 0;
    platform::api::Menu_record menu;
    platform::api::Import_record import;
    platform::api::Notification_record notification;

    // Pairs an entry point with the kind its handler logs and says whether posting must also add a
    // call to the host's active list.
    struct Entry
    {
        int kind;
        std::function<std::uint32_t()> post;
        bool sets_active;
    };
    // Dialog messages, kind 11, are the one row that must not make an active call. The others must
    // each make one before they return.
    const Entry entries[] = {
        {1, [&] { return application.post_event_1(&record); }, true},
        {2, [&] { return application.post_import(&import); }, true},
        {3, [&] { return application.post_menu_command(&menu); }, true},
        {4, [&] { return application.post_event_4(1, 2, 3, 4, 5); }, true},
        {12, [&] { return application.post_event_12(1, 2, 3, 4, 5); }, true},
        {5, [&] { return application.post_event_5(&record); }, true},
        {6, [&] { return application.post_project_event(1, 2); }, true},
        {7, [&] { return application.post_event_7(&record); }, true},
        {8, [&] { return application.post_notification(&notification); }, true},
        {9, [&] { return application.post_event_9(&record); }, true},
        {10, [&] { return application.post_event_10(&record); }, true},
        {11, [&] { return application.post_dialog_message(1, 2, 3, 4, 5); }, false},
        {13, [&] { return application.post_event_13(&record); }, true},
    };
    for (const Entry& entry : entries)
    {
        log.calls.clear();
        host().clear_calls();
        // The count is taken for each entry and compared as a difference, so calls from earlier
        // rows do not matter. This local hides the fixture member of the same name.
        const std::size_t active_before = host().active_calls().size();

        EXPECT_EQ(entry.post(), 0x81060003u) << "kind " << entry.kind;

        const std::string kind = std::to_string(entry.kind);
        EXPECT_EQ(log.calls, (std::vector<std::string>{"Passer:" + kind, "Taker:" + kind}));
        const auto& active = host().active_calls();
        if (entry.sets_active)
        {
            // The fatal check comes first, so the last element is inspected only when exactly one
            // call was added. That call must carry flag 1 and the fixture's context.
            ASSERT_EQ(active.size(), active_before + 1) << "kind " << entry.kind;
            EXPECT_EQ(active.back().flag, 1);
            EXPECT_EQ(active.back().context, fixture_context);
        }
        else
        {
            EXPECT_EQ(active.size(), active_before) << "kind " << entry.kind;
        }
    }
    (void)passer;
    (void)never;
}

TEST_F(DispatchTest, NoListenerLeavesTheResultZero)
{
    platform::api::Notification_record notification;
    EXPECT_EQ(application.post_notification(&notification), 0u);
    // A null record is accepted as well and gives the same zero answer.
    EXPECT_EQ(application.post_notification(nullptr), 0u);
    EXPECT_EQ(application.post_project_event(64, 0), 0u);
}

TEST_F(DispatchTest, AThrowingHandlerEndsTheDispatch)
{
    Probe_task& first = add("First");
    Probe_task& thrower = add("Thrower");
    add("Later");
    // Throws from within the handler, after the probe has logged the call and the title has been
    // set.
    thrower.action = [](int) { throw std::runtime_error("tool failed"); };

    // The exception must leave the posting call itself; if the dispatch swallowed it, the walk
    // could go on to "Later".
    EXPECT_THROW(post_menu(3), std::runtime_error);

    EXPECT_EQ(log.calls, (std::vector<std::string>{"First:3", "Thrower:3"}));
    // The fault can name the tool that was running.
    EXPECT_EQ(application.get_tool_title(), "Thrower");
    (void)first;
}

TEST_F(DispatchTest, AListenerMayLeaveOrJoinWhileAnEventIsOffered)
{
    Probe_task& leaver = add("Leaver");
    Probe_task& joiner = make("Joiner");
    add("Stayer");
    // Changes the listener list while it is being walked: the current listener removes itself and
    // another joins at the end.
    leaver.action = [&](int)
    {
        application.remove_listener(&leaver);
        application.add_listener(&joiner, false);
    };

    post_menu(3);

    // The walk goes on with the listener after the one that left, and reaches the newcomer.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Leaver:3", "Stayer:3", "Joiner:3"}));
    // The second event starts from the changed list. The leaver is gone, so its action does not
    // run again and the joiner is not added twice.
    log.calls.clear();
    post_menu(3);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Stayer:3", "Joiner:3"}));
}

} // namespace
