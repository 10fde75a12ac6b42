/*
 * Exercises handle and pointer blocks through allocation, resizing, copying and release, with the
 * live-block counters as the leak check. The fixture notes both counters before a test and expects
 * the same numbers afterwards, so a test must free whatever it allocates. Allocation failures are
 * injected through state that outlasts a single call, which is why the fixture also resets it.
 */
#include "platform/api/result_codes.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace api = platform::api;

namespace
{

class Memory : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Tests compare against these starting counts instead of 0, so blocks that were already
        // live do not disturb them.
        handles = BMLiveHandleCount();
        pointers = BMLivePtrCount();
    }
    void TearDown() override
    {
        // An injected failure that a test did not use up would otherwise hit an allocation in the
        // next test.
        BMClearAllocationFailure();
        EXPECT_EQ(BMLiveHandleCount(), handles);
        EXPECT_EQ(BMLivePtrCount(), pointers);
    }
    std::int64_t handles = 0;
    std::int64_t pointers = 0;
};

} // namespace

TEST_F(Memory, HandleLifeCycleKeepsSizeContentsAndLockState)
{
    GSHandle h = BMAllocateHandle(16, 2, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(BMIsValidHandle(h));
    EXPECT_EQ(BMGetHandleSize(h), 16);
    EXPECT_EQ(BMLiveHandleCount(), handles + 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ((*h)[i], 0) << "allocation is zero-filled";

    std::memcpy(*h, "0123456789abcdef", 16);
    // The call answers the lock state from before the change: locking an unlocked handle gives 0,
    // and unlocking it again gives 1.
    EXPECT_EQ(BMModifyHandleState(h, 1), 0);
    EXPECT_TRUE(BMIsHandleLocked(h));
    EXPECT_EQ(BMModifyHandleState(h, 3), 1);
    EXPECT_FALSE(BMIsHandleLocked(h));

    // Resizing keeps the handle value, but the block behind it may move, so the contents are read
    // through *h again and no earlier *h is kept.
    ASSERT_EQ(BMReallocHandle(h, 24, 0, 0), h);
    EXPECT_EQ(BMGetHandleSize(h), 24);
    EXPECT_EQ(std::memcmp(*h, "0123456789abcdef", 16), 0);
    EXPECT_EQ((*h)[23], 0) << "growth is zero-filled";
    ASSERT_EQ(BMReallocHandle(h, 4, 0, 0), h);
    EXPECT_EQ(std::memcmp(*h, "0123", 4), 0);

    GSHandle copy = nullptr;
    ASSERT_EQ(BMHandleToHandle(h, &copy), api::err_ok);
    ASSERT_NE(copy, nullptr);
    // The copy has a block of its own, so killing h below does not touch it.
    EXPECT_NE(*copy, *h);
    EXPECT_EQ(BMGetHandleSize(copy), 4);
    EXPECT_EQ(std::memcmp(*copy, "0123", 4), 0);

    EXPECT_EQ(BMKillHandle(&h), api::err_ok);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(BMKillHandle(&copy), api::err_ok);
    EXPECT_EQ(BMKillHandle(&copy), api::err_ok) << "killing a null handle is harmless";
}

TEST_F(Memory, SizeZeroIsAcceptedAndKillable)
{
    GSHandle h = BMAllocateHandle(0, 2, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(BMGetHandleSize(h), 0);
    EXPECT_EQ(BMKillHandle(&h), api::err_ok);
}

TEST_F(Memory, DeadOrForeignHandlesAreRefusedNotFreed)
{
    GSHandle h = BMAllocateHandle(8, 0, 0);
    // BMKillHandle sets the variable it is given to null, so the old value has to be saved first
    // to try a dead handle.
    GSHandle stale = h;
    ASSERT_EQ(BMKillHandle(&h), api::err_ok);
    EXPECT_FALSE(BMIsValidHandle(stale));
    EXPECT_EQ(BMKillHandle(&stale), api::err_bad_argument) << "a second kill is refused";
    EXPECT_EQ(BMGetHandleSize(stale), 0);
    EXPECT_EQ(BMReallocHandle(stale, 10, 0, 0), nullptr);
    // -1 stands apart from 0 and 1, the two lock states a live handle can answer.
    EXPECT_EQ(BMModifyHandleState(stale, 1), -1);

    // This has the shape of a handle but points at a local variable that the memory manager never
    // allocated, so it must be recognised without being freed.
    char* master = nullptr;
    GSHandle foreign = &master;
    EXPECT_EQ(BMKillHandle(&foreign), api::err_bad_argument);
    // A non-null start shows that a failed copy clears its output.
    GSHandle copy = reinterpret_cast<GSHandle>(1);
    EXPECT_EQ(BMHandleToHandle(foreign, &copy), api::err_bad_argument);
    EXPECT_EQ(copy, nullptr);
}

TEST_F(Memory, InjectedFailuresHitTheChosenAllocations)
{
    // The first number is how many allocations to let through, the second how many to fail after
    // that. With 1 and 2 the first handle succeeds, the next handle and the pointer block fail,
    // and the fourth request succeeds. Handles and pointer blocks draw on the same countdown.
    BMInjectAllocationFailure(1, 2);
    GSHandle first = BMAllocateHandle(4, 0, 0);
    EXPECT_NE(first, nullptr) << "one allocation is skipped";
    EXPECT_EQ(BMAllocateHandle(4, 0, 0), nullptr);
    EXPECT_EQ(BMAllocatePtr(4, 0, 0), nullptr);
    GSHandle after = BMAllocateHandle(4, 0, 0);
    EXPECT_NE(after, nullptr) << "the failures are used up";
    // Only first and after are counted; the refused requests leave no trace in the counters.
    EXPECT_EQ(BMLiveHandleCount(), handles + 2);

    // A failed growth leaves the handle as it was.
    std::memcpy(*first, "abcd", 4);
    // Growing from 4 to 100 bytes needs an allocation, so the failure strikes there and the old
    // size and bytes must survive.
    BMInjectAllocationFailure(0, 1);
    EXPECT_EQ(BMReallocHandle(first, 100, 0, 0), nullptr);
    EXPECT_EQ(BMGetHandleSize(first), 4);
    EXPECT_EQ(std::memcmp(*first, "abcd", 4), 0);

    BMInjectAllocationFailure(0, 1);
    GSHandle copy = nullptr;
    EXPECT_EQ(BMHandleToHandle(first, &copy), api::err_memory);
    EXPECT_EQ(copy, nullptr);

    BMInjectAllocationFailure(0, 1);
    EXPECT_EQ(GS_malloc(8), nullptr);

    BMKillHandle(&first);
    BMKillHandle(&after);
}

TEST_F(Memory, PointerBlocksAndMallocBlocksAreCounted)
{
    GSPtr p = BMAllocatePtr(12, 0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(BMGetPtrSize(p), 12);
    void* m = GS_malloc(5);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(BMLivePtrCount(), pointers + 2);

    std::memcpy(m, "hello", 5);
    void* grown = GS_realloc(m, 50);
    // The block may have moved, so only grown is used from here on. The count stays at two, for p
    // and the resized block.
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::memcmp(grown, "hello", 5), 0);
    EXPECT_EQ(BMLivePtrCount(), pointers + 2);

    EXPECT_EQ(BMKillPtr(&p), api::err_ok);
    EXPECT_EQ(p, nullptr);
    // GS_free cannot clear the caller's variable, so the address is kept to show that BMKillPtr
    // refuses it once the block is gone.
    GSPtr stale = static_cast<GSPtr>(grown);
    GS_free(grown);
    EXPECT_EQ(BMKillPtr(&stale), api::err_bad_argument) << "a freed block is not freed again";
}
