/*
 * Fills gable lists from handles made of 88-byte records and writes them back, checking sizes,
 * contents and the failure path. The class under test is given loading methods that do nothing, so
 * read_memo and write_memo work on the list in memory alone. The test owns every handle on both
 * sides and frees it itself.
 */
#include "framework/database/gable_memo.h"

#include "platform/gsroot/memory.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using Archi_frame::Archi_gable_memo;
using Archi_frame::Memo_record;

// Claims to be loaded at all times, so the list is just what read_memo put there and no element
// has to be placed.
class Held_gables : public Archi_gable_memo
{
  public:
    bool ensure_loaded() override { return true; }
    bool reload() override { return true; }
    bool load_from_host() override { return true; }
    bool export_memo(Memo_record&) override { return false; }
};

// A handle of `size` bytes, byte i holding i.
GSHandle counting_handle(std::size_t size)
{
    GSHandle handle = BMAllocateHandle(GSSize(size), 2, 0);
    // The value wraps at 256, so byte 256 holds 0 again. The three records of a 264-byte handle
    // start with 0, 88 and 176, so a swap would show.
    for (std::size_t i = 0; i < size; ++i)
        (*handle)[i] = static_cast<char>(i);
    return handle;
}

class GableMemo : public Host_fixture
{
};

TEST_F(GableMemo, ReadsOneGablePerWhole88Bytes)
{
    // The count is the size divided by 88, remainder dropped: 200 gives 2 with 24 bytes left over,
    // and 87 gives 0. None of these sizes is an error.
    struct Case
    {
        const char* name;
        long size; // -1: no handle
        std::size_t gables;
    } cases[] = {
        {"no handle keeps the gables read before", -1, 1},
        {"an empty handle empties the list", 0, 0},
        {"200 bytes give two gables", 200, 2},
        {"264 bytes give three", 264, 3},
        {"87 bytes give none", 87, 0},
    };
    for (const Case& c : cases)
    {
        Held_gables memo;
        Memo_record earlier;
        // One gable is read first, so that a list kept and a list emptied can be told apart.
        earlier.gables = counting_handle(88);
        ASSERT_TRUE(memo.read_memo(earlier));
        BMKillHandle(&earlier.gables);

        Memo_record record;
        if (c.size >= 0)
            record.gables = counting_handle(std::size_t(c.size));
        EXPECT_TRUE(memo.read_memo(record)) << c.name;
        EXPECT_EQ(memo.get_gables().size(), c.gables) << c.name;
        if (record.gables != nullptr)
            BMKillHandle(&record.gables);
    }
}

TEST_F(GableMemo, WritesTheRecordsBackByteForByte)
{
    Held_gables memo;
    Memo_record read;
    read.gables = counting_handle(264);
    ASSERT_TRUE(memo.read_memo(read));
    Memo_record written;
    ASSERT_TRUE(memo.write_memo(written));
    ASSERT_EQ(BMGetHandleSize(written.gables), 264);
    EXPECT_EQ(std::memcmp(*written.gables, *read.gables, 264), 0);
    BMKillHandle(&read.gables);
    BMKillHandle(&written.gables);

    Held_gables copy;
    copy = memo;
    EXPECT_EQ(copy.get_gables(), memo.get_gables());
    copy.clear_gables();
    ASSERT_TRUE(copy.write_memo(written));
    // An empty list is written as a handle of size 0, not as null. On reading, null would keep the
    // earlier gables while size 0 empties the list.
    ASSERT_NE(written.gables, nullptr);
    EXPECT_EQ(BMGetHandleSize(written.gables), 0);
    BMKillHandle(&written.gables);
}

TEST_F(GableMemo, AFailedAllocationLeavesNoHandle)
{
    Held_gables memo;
    Memo_record written;
    BMInjectAllocationFailure(0);
    EXPECT_FALSE(memo.write_memo(written));
    // The injected failure is lifted before the check so that it cannot reach later allocations.
    BMClearAllocationFailure();
    EXPECT_EQ(written.gables, nullptr);
}

} // namespace
