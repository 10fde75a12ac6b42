// The tests every row of the shared table runs (rows: drawing_element_rows.cpp,
// outline_element_rows.cpp): a placed element read, changed and stored in place with its whole
// record part and its memo as the project held it; a new element from its defaults, written
// only once it has what it needs; a write the host refuses; the memo's state after a copy and a
// read, and where a change of it made in memory goes; the attribute tests and setters over
// exactly the class's fields; the line-type index; the identifier text.

#include "shared_behaviour.h"

#include "platform/api/result_codes.h"
#include "platform/api/slots.h"

#include <algorithm>

namespace shared_behaviour
{
namespace
{

// Meant for the top of a TEST_P body: GetParam needs the parameterised fixture, and GTEST_SKIP
// returns from the function, so nothing is placed in the host for a skipped row. The string must
// equal the key given to known_fault, letter for letter; a mismatch finds no fault and the test
// runs.
#define SKIP_KNOWN_FAULT(test)                                                                     \
    if (const char* why = GetParam().fault_in(test))                                               \
    GTEST_SKIP() << why

// Twenty characters, five more than an identifier keeps, so setting it shows the cut:
// "ABCDEFGHIJKLMNO" stays and "PQRST" goes.
constexpr const char* long_id = "ABCDEFGHIJKLMNOPQRST";

// True for an empty range too, which is what a class gets when its record part fills the whole
// Element_record and nothing lies past it.
bool all_zero(const Bytes& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// The two record parts agree from the offset on (both start at the record's byte 0); the
// first byte where they do not is named.
testing::AssertionResult same_from(std::size_t from, const Bytes& actual, const Bytes& expected)
{
    // Checked first because the loop indexes both vectors by the size of one; a shorter expected
    // would be read past its end.
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << actual.size() << " bytes, not " << expected.size();
    for (std::size_t k = from; k < actual.size(); ++k)
        if (actual[k] != expected[k])
            return testing::AssertionFailure()
                   << "byte " << k << " is " << int(actual[k]) << ", not " << int(expected[k]);
    return testing::AssertionSuccess();
}

// Null when the row lists no pen fields, and callers then leave set_pen out. The pointer goes into
// row.fields, so it holds only as long as the row does.
const Fields* pens_of(const Row& row)
{
    for (const Fields& fields : row.fields)
        if (fields.attribute_type == 1)
            return &fields;
    return nullptr;
}

// The expected bytes come from the placed record and not from the element, so a setter that
// touches a field it should not, or a store that drops one, shows up as a differing byte.
TEST_P(SharedBehaviour, APlacedElementIsChangedInPlaceWithItsWholeRecordPartAndItsMemo)
{
    SKIP_KNOWN_FAULT("APlacedElementIsChangedInPlaceWithItsWholeRecordPartAndItsMemo");
    const Row& row = GetParam();
    // The store's create puts the element's guid into the record it is given, and place returns
    // that record; every later lookup here goes by this guid.
    const el::Element_record placed_record = place(row);
    const platform::api::Host_guid guid = placed_record.header.guid;
    // A copy taken before anything changes, so the later comparison is with the memo as placed and
    // not with whatever the host holds by then.
    const host::Stored_memo memo_before = held_memo(guid);

    std::unique_ptr<Archi_element> element = plan->element_by_guid(guid, row.type);
    // Has to stop the test: typeid of a dereferenced null pointer throws, and everything below
    // uses the element.
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(typeid(*element), *row.class_type) << "the factory's class";
    EXPECT_EQ(element->get_type(), row.type);
    EXPECT_TRUE(element->is_placed());
    EXPECT_FALSE(element->is_modified());
    const Bytes read = row.bytes(*element);
    // Stops the test on a wrong size, since the offsets of the row are written into a buffer of
    // row.size bytes further down.
    ASSERT_EQ(read.size(), row.size);
    // The comparison starts at byte 104 and leaves out what lies before it; the header fields that
    // matter are checked by name after the store.
    EXPECT_TRUE(same_from(104, read, bytes_of(placed_record, 0, row.size)))
        << "the record part as the host holds it";

    // A change of the header and through the class's setters, then a store.
    Bytes expected = bytes_of(placed_record, 0, row.size);
    // The fixture is placed on layer 1, so 2 is a real change. It alone must raise the modified
    // flag for rows with neither pens nor an identifier. The expected bytes are not adjusted for
    // it, as the layer is checked through the header.
    element->set_layer(2);
    if (const Fields* pens = pens_of(row))
    {
        // One call has to reach every pen field of the class, so 9 is expected as a 16-bit value
        // at each listed offset.
        element->set_pen(*attribute_of(1, 9));
        for (const std::size_t offset : pens->offsets)
            write_at<std::int16_t>(expected, offset, 9);
    }
    if (row.id_offset != 0)
    {
        element->set_id_string(long_id);
        // Sixteen bytes are copied from a literal of fifteen characters, so its terminating zero
        // goes along and fills the last byte of the field.
        std::memcpy(expected.data() + row.id_offset, "ABCDEFGHIJKLMNO", 16);
    }
    EXPECT_TRUE(element->is_modified());
    EXPECT_TRUE(row.copy(*element)->is_modified()) << "a copy keeps the flag";
    ASSERT_TRUE(element->store());
    EXPECT_FALSE(element->is_modified());
    EXPECT_EQ(element->get_guid(), guid) << "the same element";
    EXPECT_EQ(store().guids_of_type(row.type).size(), 1u) << "changed in place, none added";

    // Fetched from the host again, so the checks that follow see what the store really wrote and
    // not what the element believes it holds.
    const el::Element_record now = stored(guid);
    EXPECT_EQ(now.header.index, placed_record.header.index);
    EXPECT_EQ(now.header.has_memo, placed_record.header.has_memo);
    EXPECT_EQ(now.header.layer, 2) << "the header's change reaches the host";
    EXPECT_TRUE(same_from(104, bytes_of(now, 0, row.size), expected))
        << "the record part as read, with the change";
    EXPECT_TRUE(same_from(104, row.bytes(*element), bytes_of(now, 0, row.size)));
    // The host's record is as large as the largest part, the class's may be shorter. For the tail
    // either outcome is accepted: zeros, or the placed bytes left as they were.
    const Bytes past = bytes_of(now, row.size, sizeof now);
    EXPECT_TRUE(all_zero(past) || past == bytes_of(placed_record, row.size, sizeof now))
        << "nothing of the class's past its record part";
    EXPECT_EQ(held_memo(guid).fields, memo_before.fields) << "the memo as the project held it";

    // read takes the project's record back; a failed one changes nothing.
    std::unique_ptr<Archi_element> other = row.copy(*element);
    // Makes the copy differ from the project, so that read has something to undo: layer 3 in
    // memory must become 2 again, the layer stored above.
    other->set_layer(3);
    ASSERT_TRUE(other->read());
    EXPECT_FALSE(other->is_modified());
    EXPECT_EQ(other->get_layer(), now.header.layer);
    const Bytes again = row.bytes(*other);
    EXPECT_TRUE(same_from(104, again, bytes_of(now, 0, row.size)));
    ASSERT_EQ(store().remove(element->get_header()), 0u);
    EXPECT_FALSE(other->read()) << "gone from the project";
    // Compared from byte 0, header included: a read that fails must not leave a half-filled
    // record, and the element still counts as placed because its identity is untouched.
    EXPECT_TRUE(same_from(0, row.bytes(*other), again));
    EXPECT_TRUE(other->is_placed());
}

// Runs in stages: the fresh record, a create without a drawing, a create as made, and if that
// fails one more after fill_new. The flags of the row say which stage is to succeed.
TEST_P(SharedBehaviour, ANewElementStartsFromItsDefaultsAndIsWrittenOnceItHasWhatItNeeds)
{
    SKIP_KNOWN_FAULT("ANewElementStartsFromItsDefaultsAndIsWrittenOnceItHasWhatItNeeds");
    const Row& row = GetParam();
    // Zeros are what a class with Defaults::none must start from; for Defaults::host they are
    // replaced by the host's own answer.
    Bytes expected(row.size, 0);
    if (row.defaults == Defaults::host)
    {
        el::Element_record defaults;
        defaults.header.type = row.type;
        el::Memo_record memo;
        ASSERT_EQ(store().read_defaults(defaults, memo), 0u);
        // The memo that came with the defaults belongs to the caller and is not needed, so its
        // handles are freed here; otherwise they would upset the fixture's handle count.
        host_dispose_memo(memo);
        expected = bytes_of(defaults, 0, row.size);
        if (row.reset)
            row.reset(expected);
    }
    else
    {
        // Defaults of the type's own, which a new element of the type alone never asks for.
        store().set_default(row.type, 0, pattern_record(row));
    }

    // Must come after the defaults are set up. For a class that starts from its type alone the
    // host now offers patterned defaults, so a constructor that fetched them would yield the
    // pattern instead of zeros.
    std::unique_ptr<Archi_element> made = row.make_new();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(typeid(*made), *row.class_type);
    EXPECT_EQ(made->get_type(), row.type);
    EXPECT_FALSE(made->is_placed());
    EXPECT_TRUE(made->is_modified());
    const Bytes mine = row.bytes(*made);
    ASSERT_EQ(mine.size(), row.size);
    EXPECT_TRUE(same_from(104, mine, expected))
        << (row.defaults == Defaults::host ? "the host's defaults" : "nothing fetched");

    // row.create passes the drawing on only when the class's create takes one; otherwise the
    // argument is dropped and the class must refuse for reasons of its own.
    EXPECT_FALSE(row.create(*made, nullptr)) << "no drawing to write into";
    EXPECT_TRUE(store().guids_of_type(row.type).empty());
    bool written = row.create(*made, plan.get());
    EXPECT_EQ(written, row.bare_new_writable) << "a new element as made";
    // fill_new is a second try only. A row whose bare element is writable never gets here, so its
    // filled_new_writable is not looked at.
    if (!written && row.fill_new)
    {
        EXPECT_TRUE(store().guids_of_type(row.type).empty());
        row.fill_new(*made);
        written = row.create(*made, plan.get());
        EXPECT_EQ(written, row.filled_new_writable) << "a new element with its content";
    }
    // Rows whose new element cannot be written even with its content end here, after the check
    // that the failed tries left neither a placement nor an element in the host.
    if (!written)
    {
        EXPECT_FALSE(made->is_placed());
        EXPECT_TRUE(store().guids_of_type(row.type).empty()) << "nothing written";
        return;
    }
    EXPECT_TRUE(made->is_placed());
    EXPECT_FALSE(made->is_modified());
    EXPECT_EQ(store().guids_of_type(row.type).size(), 1u);
    const el::Element_record held = stored(made->get_guid());
    // Taken after the write and not reused from before, since fill_new and create may both have
    // changed the record.
    const Bytes now = row.bytes(*made);
    EXPECT_TRUE(same_from(104, bytes_of(held, 0, row.size), now))
        << "the host holds the record part";
    // Stricter than for an element changed in place: a new one has no earlier tail to keep, so
    // only zeros will do.
    EXPECT_TRUE(all_zero(bytes_of(held, row.size, sizeof held))) << "nothing past it is sent";
    EXPECT_EQ(held.header.has_memo != 0, row.new_sends_memo);
    std::unique_ptr<Archi_element> back = plan->element_by_guid(made->get_guid(), row.type);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(typeid(*back), *row.class_type);

    // A second create without clearing the placement replaces the element written first.
    EXPECT_TRUE(row.create(*made, plan.get()));
    EXPECT_EQ(store().guids_of_type(row.type).size(), 1u);
    EXPECT_NE(store().find(made->get_guid()), nullptr);
}

// Failure is tried on both routes, first a change of a placed element and then the creation of a
// new one, with the host made to answer an error each time.
TEST_P(SharedBehaviour, AWriteTheHostRefusesAnswersFalseAndLeavesTheProjectAsItWas)
{
    SKIP_KNOWN_FAULT("AWriteTheHostRefusesAnswersFalseAndLeavesTheProjectAsItWas");
    const Row& row = GetParam();
    const el::Element_record placed_record = place(row);
    const platform::api::Host_guid guid = placed_record.header.guid;
    const host::Stored_memo memo_before = held_memo(guid);
    // Without a drawing there is nowhere to write.
    std::unique_ptr<Archi_element> adrift = row.from_record(placed_record, nullptr);
    adrift->set_layer(2);
    EXPECT_FALSE(adrift->store());

    std::unique_ptr<Archi_element> element = plan->element_by_guid(guid, row.type);
    ASSERT_NE(element, nullptr);
    element->set_layer(2);
    if (pens_of(row) != nullptr)
        element->set_pen(*attribute_of(1, 9));
    // Injected only once the element has been found and changed, so that the call which meets the
    // error is the one store makes.
    store().inject(platform::api::slot_host_element_change, platform::api::err_memory);
    EXPECT_FALSE(element->store());
    const el::Element_record now = stored(guid);
    // The whole record is compared, from byte 0 to its end, so neither the new layer nor the new
    // pen may have reached the host.
    EXPECT_TRUE(same_from(0, bytes_of(now, 0, sizeof now), bytes_of(placed_record, 0, sizeof now)))
        << "the record as it was";
    EXPECT_EQ(held_memo(guid).fields, memo_before.fields) << "the memo as it was";
    EXPECT_EQ(store().guids_of_type(row.type).size(), 1u);
    // The memo built for the write is freed all the same: the fixture's handle count says so.

    std::unique_ptr<Archi_element> made = row.make_new();
    // Filled without a first bare try, so that a class needing content gets as far as the host's
    // create and fails there, not earlier for want of content.
    if (row.fill_new)
        row.fill_new(*made);
    store().inject(platform::api::slot_host_element_create, platform::api::err_memory);
    EXPECT_FALSE(row.create(*made, plan.get()));
    EXPECT_FALSE(made->is_placed());
    // The one element counted is the fixture placed at the start.
    EXPECT_EQ(store().guids_of_type(row.type).size(), 1u) << "nothing added";
}

// Follows one element through load, copy and read. The row says what each step leaves: memo_state
// whether loading works at all, cleared_copy_loads what a detached copy holds, read_keeps_loaded
// what read does to a loaded memo.
TEST_P(SharedBehaviour, TheMemoLoadsOnFirstUseAndAfterACopyAndAReadAsTheClassKeepsIt)
{
    SKIP_KNOWN_FAULT("TheMemoLoadsOnFirstUseAndAfterACopyAndAReadAsTheClassKeepsIt");
    const Row& row = GetParam();
    const el::Element_record placed_record = place(row);
    std::unique_ptr<Archi_element> placed =
        plan->element_by_guid(placed_record.header.guid, row.type);
    ASSERT_NE(placed, nullptr);
    // A second view of the same object, reached by a cast across to its memo part; it is null when
    // the class has none. It owns nothing and is valid only while placed is.
    auto* memo = dynamic_cast<Archi_memo*>(placed.get());
    if (row.memo_state == Memo_state::none)
    {
        EXPECT_EQ(memo, nullptr) << "no memo part";
        return;
    }
    ASSERT_NE(memo, nullptr);
    const bool loads = row.memo_state == Memo_state::loads;
    EXPECT_FALSE(memo->is_loaded()) << "read from the project, loaded on first use";
    EXPECT_EQ(memo->ensure_loaded(), loads);
    EXPECT_EQ(memo->is_loaded(), loads);

    // Copied after the original has loaded, so the next check shows that the loaded state does not
    // travel with the copy.
    std::unique_ptr<Archi_element> copy = row.copy(*placed);
    auto* copy_memo = dynamic_cast<Archi_memo*>(copy.get());
    ASSERT_NE(copy_memo, nullptr);
    EXPECT_FALSE(copy_memo->is_loaded()) << "a copy's memo starts not loaded";
    // Without its guid the copy can no longer be matched to the project's element, so whatever
    // loads now must have come with the copy itself.
    copy->clear_guid();
    EXPECT_EQ(copy_memo->ensure_loaded(), row.cleared_copy_loads)
        << "a copy that is no longer placed holds the content or has none";
    EXPECT_EQ(copy->store(), row.cleared_copy_loads) << "and so is written as a new element";
    // Two when the copy was written as a new element beside the original, one when it was refused.
    EXPECT_EQ(store().guids_of_type(row.type).size(), row.cleared_copy_loads ? 2u : 1u);

    placed->set_layer(4);
    ASSERT_TRUE(placed->read());
    EXPECT_FALSE(placed->is_modified());
    // Loaded only if it could load in the first place and the class keeps it through a read.
    // Either way the next ensure_loaded gives the same answer as the first.
    EXPECT_EQ(memo->is_loaded(), loads && row.read_keeps_loaded);
    EXPECT_EQ(memo->ensure_loaded(), loads);
}

// Uses three separately placed elements, one for each route: store, read then store, and copy then
// store. Each is looked up by its own guid, so the outcome of one does not colour the next.
TEST_P(SharedBehaviour, AMemoChangedInMemoryReachesTheProjectOnlyThroughAStoreOfItsOwn)
{
    SKIP_KNOWN_FAULT("AMemoChangedInMemoryReachesTheProjectOnlyThroughAStoreOfItsOwn");
    const Row& row = GetParam();
    if (!row.change_memo)
        return; // the class's memo holds nothing to change
    // A store sends the changed memo when the class sends its own.
    const platform::api::Host_guid stored_one = place(row).header.guid;
    // Serves all three parts, since each element is placed with what row.memo builds; that
    // function must therefore give the same content on every call.
    const host::Stored_memo before = held_memo(stored_one);
    std::unique_ptr<Archi_element> element = plan->element_by_guid(stored_one, row.type);
    ASSERT_NE(element, nullptr);
    // The memo has not been loaded at this point, so a row's change_memo has to cope with an
    // element whose memo is still in the project.
    row.change_memo(*element);
    ASSERT_TRUE(element->store());
    EXPECT_EQ(held_memo(stored_one).fields != before.fields, row.store_sends_memo);

    // read after the change: a class that keeps a loaded memo still holds the change.
    const platform::api::Host_guid read_one = place(row).header.guid;
    element = plan->element_by_guid(read_one, row.type);
    ASSERT_NE(element, nullptr);
    row.change_memo(*element);
    ASSERT_TRUE(element->read());
    ASSERT_TRUE(element->store());
    // Only a class that does both shows the change. If store sends the memo but read drops the
    // loaded one, the change is gone before the store; if store does not send it, the project's
    // goes back whatever is in memory.
    EXPECT_EQ(held_memo(read_one).fields != before.fields,
              row.store_sends_memo && row.read_keeps_loaded);

    // A copy of a placed element loads the project's memo, not the change made on the original.
    const platform::api::Host_guid copied = place(row).header.guid;
    element = plan->element_by_guid(copied, row.type);
    ASSERT_NE(element, nullptr);
    // Loaded before the change so that the copy is made from an element that surely holds a loaded
    // memo.
    ASSERT_TRUE(dynamic_cast<Archi_memo&>(*element).ensure_loaded());
    row.change_memo(*element);
    std::unique_ptr<Archi_element> copy = row.copy(*element);
    copy->set_layer(2);
    ASSERT_TRUE(copy->store());
    EXPECT_EQ(held_memo(copied).fields, before.fields) << "the memo the project holds";
}

// Each attribute kind is tried on the row. A kind that is not listed must be neither found nor
// set; a listed one must be found in each of its fields alone and set in all of them.
TEST_P(SharedBehaviour, AttributeTestsAndSettersCoverExactlyTheClassFields)
{
    SKIP_KNOWN_FAULT("AttributeTestsAndSettersCoverExactlyTheClassFields");
    const Row& row = GetParam();
    const std::uint16_t index = 7;
    el::Element_record empty;
    empty.header.type = row.type;
    for (const std::uint32_t kind : attribute_kinds())
    {
        SCOPED_TRACE(testing::Message() << "attribute type " << kind);
        const std::unique_ptr<Archi_attribute> attribute = attribute_of(kind, index);
        // What the record stores for the attribute, taken from the attribute itself because it
        // need not equal the plain index 7.
        const std::int16_t value = attribute->signed_index();
        // Stops at the first entry of the kind, so a row must gather all the offsets of one kind
        // in a single Fields; those in a second entry would count as wrongly written.
        const auto listed = std::find_if(row.fields.begin(), row.fields.end(),
                                         [&](const Fields& f) { return f.attribute_type == kind; });
        if (listed == row.fields.end())
        {
            // Every field holding the value: still not the kind's, and the setter writes none.
            el::Element_record full = empty;
            // Steps over the part in 16-bit fields and stops before one that would not fit: with a
            // size of 110 it writes at 104, 106 and 108.
            for (std::size_t offset = 104; offset + 2 <= row.size; offset += 2)
                write_at<std::int16_t>(full, offset, value);
            std::unique_ptr<Archi_element> element = row.from_record(full, nullptr);
            EXPECT_FALSE(element->uses_attribute(attribute.get()));
            const Bytes before = row.bytes(*element);
            element->set_attribute(attribute.get());
            EXPECT_TRUE(same_from(0, row.bytes(*element), before));
            EXPECT_FALSE(element->is_modified());
            continue;
        }
        std::unique_ptr<Archi_element> none = row.from_record(empty, nullptr);
        EXPECT_FALSE(none->uses_attribute(attribute.get()));
        for (const std::size_t offset : listed->offsets)
        {
            // A fresh record for each offset, so a hit can come only from this field and not from
            // one filled in an earlier turn.
            el::Element_record one = empty;
            write_at<std::int16_t>(one, offset, value);
            EXPECT_TRUE(row.from_record(one, nullptr)->uses_attribute(attribute.get()))
                << "@" << offset;
        }
        // The setter writes every field of the kind and nothing else.
        const Bytes before = row.bytes(*none);
        none->set_attribute(attribute.get());
        EXPECT_TRUE(none->is_modified());
        const Bytes after = row.bytes(*none);
        for (std::size_t offset = 104; offset + 2 <= row.size; offset += 2)
        {
            // Only even offsets from 104 on are visited, so an attribute field listed at an odd
            // offset would never match here.
            const bool field = std::find(listed->offsets.begin(), listed->offsets.end(), offset) !=
                               listed->offsets.end();
            EXPECT_EQ(at16(after, offset), field ? value : at16(before, offset)) << "@" << offset;
        }
    }
}

TEST_P(SharedBehaviour, TheLineTypeIndexIsTheClassLineTypeFieldReadUnsigned)
{
    SKIP_KNOWN_FAULT("TheLineTypeIndexIsTheClassLineTypeFieldReadUnsigned");
    const Row& row = GetParam();
    el::Element_record record;
    record.header.type = row.type;
    if (row.line_type_index_at == 0)
    {
        // The value is put into every 16-bit field, so a class that answered from some field after
        // all would give 7 and not 0.
        for (std::size_t offset = 104; offset + 2 <= row.size; offset += 2)
            write_at<std::int16_t>(record, offset, 7);
        EXPECT_EQ(row.from_record(record, nullptr)->get_line_type_index(), 0u)
            << "no line-type field to answer";
        return;
    }
    write_at<std::int16_t>(record, row.line_type_index_at, 7);
    EXPECT_EQ(row.from_record(record, nullptr)->get_line_type_index(), 7u);
    // The bits of -2 are 0xFFFE, which read unsigned are 65534; widening the signed value instead
    // would give a far larger number.
    write_at<std::int16_t>(record, row.line_type_index_at, -2);
    EXPECT_EQ(row.from_record(record, nullptr)->get_line_type_index(), 65534u);
}

TEST_P(SharedBehaviour, TheIdentifierKeepsFifteenCharactersInItsField)
{
    SKIP_KNOWN_FAULT("TheIdentifierKeepsFifteenCharactersInItsField");
    const Row& row = GetParam();
    el::Element_record record;
    record.header.type = row.type;
    // Neighbouring bytes differ (1, 8, 15 and so on from byte 104), so an identifier written at
    // the wrong place or too long changes bytes that can be told apart. The row's size must be at
    // least 104, or the unsigned subtraction wraps.
    const std::vector<std::uint8_t> numbered = numbered_bytes(row.size - 104);
    std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + 104, numbered.data(), numbered.size());
    if (row.id_offset == 0)
    {
        std::unique_ptr<Archi_element> element = row.from_record(record, nullptr);
        const Bytes before = row.bytes(*element);
        element->set_id_string(long_id);
        EXPECT_TRUE(same_from(0, row.bytes(*element), before)) << "no identifier to set";
        EXPECT_EQ(element->get_id_string(), "");
        EXPECT_FALSE(element->is_modified());
        return;
    }
    // A field without a terminating zero reads within its 16 bytes.
    std::memset(reinterpret_cast<std::uint8_t*>(&record) + row.id_offset, 'x', 16);
    std::unique_ptr<Archi_element> element = row.from_record(record, nullptr);
    const std::string unterminated = element->get_id_string();
    // The exact length is left to the class, which may return all 16 characters or fewer, but a
    // longer string would mean reading beyond the field.
    EXPECT_LE(unterminated.size(), 16u);
    EXPECT_EQ(unterminated, std::string(unterminated.size(), 'x'));

    // Taken after the identifier was read and before it is set, so only the setter can account for
    // a difference.
    const Bytes before = row.bytes(*element);
    element->set_id_string(long_id);
    EXPECT_TRUE(element->is_modified());
    EXPECT_EQ(element->get_id_string(), "ABCDEFGHIJKLMNO");
    Bytes expected = before;
    std::memcpy(expected.data() + row.id_offset, "ABCDEFGHIJKLMNO", 16);
    EXPECT_TRUE(same_from(0, row.bytes(*element), expected))
        << "the first fifteen and a zero, nothing else";

    element->set_id_string("abc");
    EXPECT_EQ(element->get_id_string(), "abc");
    // The last byte of the field must be zero after a short identifier as well; what lies between
    // the text's end and that byte is not checked.
    EXPECT_EQ(row.bytes(*element)[row.id_offset + 15], 0);
}

} // namespace
} // namespace shared_behaviour
