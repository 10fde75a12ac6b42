// The stand-in user-control library: the entries of its function table, the per-item arrays and
// callbacks, and the host's side of a material picker reading the list a callback writes.

#include "platform/uc/uc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// What the test callback writes: a header and `entries` entries, in a buffer of the size it
// answers plus `overrun` bytes written past it.
struct Script
{
    // Goes into the header's count word unchanged, even when the buffer has room for fewer, so the
    // header can promise more entries than were written.
    std::uint32_t entries = 0;
    // The answer to the size request only. A fill goes by the size the host puts in the record,
    // which may differ from this one.
    std::uint32_t answered_size = 0;
    std::size_t overrun = 0;
    // Request codes in order of arrival. An empty vector shows that the callback was not reached.
    std::vector<std::uint8_t> requests;
    const void* arrays_seen = nullptr;
};
// The callback is a plain function and captures nothing, so it takes its orders from here and
// leaves what it saw here.
Script script;

// Copies bytes instead of storing through a cast pointer, since a position in the byte buffer need
// not be aligned for the value.
void put_u32(std::uint8_t* at, std::uint32_t value)
{
    std::memcpy(at, &value, sizeof value);
}

void put_u16(std::uint8_t* at, std::uint16_t value)
{
    std::memcpy(at, &value, sizeof value);
}

// Serves both steps of a read: the size request only fills in buffer_size, and any other request
// counts as a fill and writes through the buffer.
void list_callback(UC_callback_record* record)
{
    script.requests.push_back(record->request);
    script.arrays_seen = record->id_array;
    if (record->request == UC_request_size)
    {
        record->buffer_size = script.answered_size;
        return;
    }
    auto* bytes = static_cast<std::uint8_t*>(record->buffer);
    const std::size_t size = record->buffer_size;
    // The header is written whole or not at all. In a buffer one byte shorter than it, the magic
    // and the count stay as the host left them.
    if (size >= UC_list_header_size)
    {
        put_u32(bytes + UC_list_header_magic_offset, 128);
        put_u32(bytes + 4, 7);
        put_u32(bytes + UC_list_header_count_offset, script.entries);
        // Eight bytes are the seven letters and the closing zero.
        std::memcpy(bytes + UC_list_header_text_offset, "MISSING", 8);
    }
    for (std::uint32_t i = 0; i < script.entries; ++i)
    {
        const std::size_t base = UC_list_header_size + i * UC_list_entry_size;
        // With two entries wanted and room for one, entry 0 ends exactly at size and is written.
        // Entry 1 would end past it and stops the loop, while the header still counts 2.
        if (base + UC_list_entry_size > size)
            break;
        std::uint8_t* entry = bytes + base;
        // Three zero-terminated texts back to back. The zeros are added as characters, because
        // appending the literal "\0" would add nothing.
        const std::string texts =
            "Brick " + std::to_string(i) + '\0' + "Hatch" + '\0' + "brick.jpg";
        // size() includes the zeros inside, and the extra byte is the terminator of the last text.
        std::memcpy(entry, texts.c_str(), texts.size() + 1);
        entry[UC_entry_colour_offset] = 200;
        entry[UC_entry_colour_offset + 1] = 100;
        // Blue and the two index words follow i, so an entry read from the wrong place shows in
        // the comparison.
        entry[UC_entry_colour_offset + 2] = static_cast<std::uint8_t>(i);
        for (int k = 0; k < 8; ++k)
            entry[UC_entry_pattern_offset + k] = static_cast<std::uint8_t>(0x10 + k);
        put_u32(entry + UC_entry_flags_offset, 0x30001);
        put_u16(entry + UC_entry_index_offset, static_cast<std::uint16_t>(i + 3));
        put_u16(entry + UC_entry_index_offset + 2, static_cast<std::uint16_t>(i + 3));
    }
    // An overrun of 1 sets bytes[size], the first byte outside the buffer; 0 touches nothing.
    std::memset(bytes + size, 0, script.overrun);
}

class Uc : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Registrations and script are both global and would otherwise carry over from the test
        // before.
        UC_reset();
        script = Script();
    }
    void TearDown() override { UC_reset(); }

    // A picker of dialog 5, item 3, holding the id array and the test callback.
    void install()
    {
        // The entry is called through the type named here, so type and entry number must belong
        // together.
        uc_entry<UC_set_material_list_fn>(UC_entry_set_material_list)(5, 3, ids);
        uc_entry<UC_set_list_callback_fn>(UC_entry_set_list_callback)(5, 3, &list_callback);
    }

    // The tests compare the address of this array. As a member it lives until TearDown has reset
    // the library, so no registration outlasts it.
    std::uint32_t ids[3] = {2, 4, 9};
};

TEST_F(Uc, TheTableEntriesKeepAndGiveBackEachItemsArrayAndCallback)
{
    install();
    EXPECT_EQ(UC_material_array(5, 3), ids);
    EXPECT_EQ(UC_list_callback(5, 3), &list_callback);
    EXPECT_EQ(UC_material_array(5, 4), nullptr) << "another item holds nothing";
    EXPECT_EQ(UC_material_array_count(), 1u);

    uc_entry<UC_set_list_callback_fn>(UC_entry_set_list_callback)(6, 1, &list_callback);
    EXPECT_EQ(UC_material_array_count(), 1u) << "a callback alone is no array";

    // Taking the array drops the item's callback too, and a second take answers null.
    void* taken = uc_entry<UC_take_material_list_fn>(UC_entry_take_material_list)(5, 3);
    EXPECT_EQ(taken, ids) << "the array goes back to its owner";
    EXPECT_EQ(UC_material_array(5, 3), nullptr);
    EXPECT_EQ(UC_list_callback(5, 3), nullptr);
    EXPECT_EQ(uc_entry<UC_take_material_list_fn>(UC_entry_take_material_list)(5, 3), nullptr);
}

TEST_F(Uc, EntriesTheLibraryDoesNotOfferAreEmpty)
{
    // 1 and 15 are numbers inside the table with no function behind them; 16 is the first number
    // beyond its end.
    EXPECT_EQ(uc_entry<UC_function>(1), nullptr);
    EXPECT_EQ(uc_entry<UC_function>(15), nullptr);
    EXPECT_EQ(uc_entry<UC_function>(16), nullptr) << "past the table";
    EXPECT_EQ(uc_entry<UC_function>(1000), nullptr);
}

TEST_F(Uc, APickerReadsTheHeaderAndEveryEntryTheCallbackWrites)
{
    install();
    script.entries = 2;
    script.answered_size = UC_list_header_size + 2 * UC_list_entry_size;
    UC_material_list list;
    ASSERT_TRUE(UC_read_material_list(5, 3, list));
    // Comparing the whole vector also fails on a repeated request, not just on a wrong order.
    EXPECT_EQ(script.requests, (std::vector<std::uint8_t>{UC_request_size, UC_request_fill}));
    EXPECT_EQ(script.arrays_seen, ids);
    EXPECT_EQ(list.size_asked, script.answered_size);
    EXPECT_EQ(list.magic, 128u);
    EXPECT_EQ(list.word_4, 7u);
    EXPECT_EQ(list.header_text, "MISSING");
    ASSERT_EQ(list.entries.size(), 2u);
    for (std::uint16_t i = 0; i < 2; ++i)
    {
        const UC_material_entry& entry = list.entries[i];
        EXPECT_EQ(entry.name, "Brick " + std::to_string(i));
        EXPECT_EQ(entry.fill_name, "Hatch");
        EXPECT_EQ(entry.texture_name, "brick.jpg");
        EXPECT_EQ(entry.red, 200);
        EXPECT_EQ(entry.green, 100);
        EXPECT_EQ(entry.blue, i);
        EXPECT_EQ(entry.pattern[0], 0x10);
        EXPECT_EQ(entry.pattern[7], 0x17);
        EXPECT_EQ(entry.flags, 0x30001u);
        EXPECT_EQ(entry.index, i + 3);
        EXPECT_EQ(entry.index_again, i + 3);
    }
}

TEST_F(Uc, AReadFailsWithoutACallbackOrAnArray)
{
    UC_material_list list;
    // Nothing set, only a callback, only an array: each state must fail before the callback is
    // called, which the empty request list at the end confirms.
    EXPECT_FALSE(UC_read_material_list(5, 3, list));
    uc_entry<UC_set_list_callback_fn>(UC_entry_set_list_callback)(5, 3, &list_callback);
    EXPECT_FALSE(UC_read_material_list(5, 3, list)) << "a callback without an array";
    uc_entry<UC_set_material_list_fn>(UC_entry_set_material_list)(6, 3, ids);
    uc_entry<UC_set_list_callback_fn>(UC_entry_set_list_callback)(6, 3, nullptr);
    EXPECT_FALSE(UC_read_material_list(6, 3, list)) << "an array without a callback";
    EXPECT_TRUE(script.requests.empty());
}

// The buffer the host hands over is only as large as the callback asked for: a callback that
// writes past it, or counts more entries than fit, fails the read instead of being believed.
TEST_F(Uc, ACallbackThatWritesPastItsBufferOrCountsMoreThanFitsFailsTheRead)
{
    install();
    script.entries = 2;
    // The size is right for two entries, so the overrun alone makes the first read fail.
    script.answered_size = UC_list_header_size + 2 * UC_list_entry_size;
    script.overrun = 1;
    UC_material_list list;
    EXPECT_FALSE(UC_read_material_list(5, 3, list)) << "one byte past the buffer";

    script.overrun = 0;
    // The last argument is added to the answered size. Taking off one entry leaves the header and
    // entry 0, but the count stays 2.
    EXPECT_FALSE(UC_read_material_list(5, 3, list, -static_cast<std::int32_t>(UC_list_entry_size)))
        << "the buffer holds one entry of the two counted";
    // The answered size plus its negative minus one gives -1, the nearest size below zero.
    EXPECT_FALSE(
        UC_read_material_list(5, 3, list, -static_cast<std::int32_t>(script.answered_size) - 1))
        << "a size below zero";
}

TEST_F(Uc, ABufferShorterThanTheHeaderReadsAsAnEmptyList)
{
    install();
    // The callback writes nothing into a buffer this short, so the zero magic and the empty list
    // come from the reading side. The read still succeeds and keeps the size asked.
    script.answered_size = UC_list_header_size - 1;
    UC_material_list list;
    EXPECT_TRUE(UC_read_material_list(5, 3, list));
    EXPECT_EQ(list.size_asked, UC_list_header_size - 1);
    EXPECT_EQ(list.magic, 0u);
    EXPECT_TRUE(list.entries.empty());
}

} // namespace
