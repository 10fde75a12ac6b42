// The add-on's tool list: the ten listeners in the order events are offered to them, the data
// loader beside them, and allocation failures while they are made.
//
// This program counts and can fail the allocations of its own operator new, so that the tools'
// creation can be made to run out of memory at every allocation it makes.

#include "addon/tool_list.h"
#include "framework/app/application.h"
#include "platform/api/result_codes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace
{

// -1: no failure planned; n >= 0: the allocation after n more fails (once).
std::atomic<long> allocations_before_failure{-1};
std::atomic<long> live_allocations{0};

} // namespace

void* operator new(std::size_t size)
{
    long left = allocations_before_failure.load();
    while (left >= 0 && !allocations_before_failure.compare_exchange_weak(left, left - 1))
    {
    }
    if (left == 0)
        throw std::bad_alloc();
    void* block = std::malloc(size != 0 ? size : 1);
    if (block == nullptr)
        throw std::bad_alloc();
    ++live_allocations;
    return block;
}

// The replaced operator new allocates with malloc, so free is the matching release; GCC cannot
// see that once the two are inlined into one expression.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* block) noexcept
{
    if (block == nullptr)
        return;
    --live_allocations;
    std::free(block);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

// The nothrow forms (the stand-in's memory handles use them) go through the same pair, so that
// every block is freed by the allocator that made it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return operator new(size);
    }
    catch (...)
    {
        return nullptr;
    }
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    operator delete(block);
}

namespace
{

const std::vector<std::string> listener_order = {
    "Boundary Dialog",    "Daylight Indicator", "Create Boundary from Mesh", "Create Mesh",
    "Floor Space Ratio",  "Zuzi vo Vedev",      "Preference Dialog",         "North Update",
    "Mesh Import Dialog", "Update Area Stamps",
};

std::vector<std::string> listener_names(const Archi_frame::Archi_application& application)
{
    std::vector<std::string> names;
    for (const Archi_frame::Archi_task* listener : application.get_listeners())
        names.push_back(listener->name());
    return names;
}

TEST(ToolList, TheTenToolsAreListenersInTheirOrderAndTheDataLoaderIsNone)
{
    tool_list tools;
    Archi_frame::Archi_application application;
    ASSERT_EQ(tools.create(application), 0u);
    EXPECT_EQ(listener_names(application), listener_order);
    ASSERT_NE(tools.get_data_loader(), nullptr);
    EXPECT_EQ(application.get_data_loader(), tools.get_data_loader());
    EXPECT_EQ(application.get_active_listener(), nullptr);
    for (const Archi_frame::Archi_task* listener : application.get_listeners())
        EXPECT_NE(static_cast<const void*>(listener),
                  static_cast<const void*>(tools.get_data_loader()));
}

// Whichever allocation fails, the creation answers the host's out-of-memory code instead of
// throwing, keeps the tools registered before in their order, and loses nothing.
TEST(ToolList, RunningOutOfMemoryAnywhereIsAnsweredWithACodeAndLeaksNothing)
{
    long failures = 0;
    for (long n = 0;; ++n)
    {
        SCOPED_TRACE(n);
        const long live_before = live_allocations.load();
        platform::api::Host_result answer = 0;
        bool done = false;
        {
            tool_list tools;
            Archi_frame::Archi_application application;
            allocations_before_failure = n;
            EXPECT_NO_THROW(answer = tools.create(application));
            const bool failed = allocations_before_failure.load() < 0;
            allocations_before_failure = -1;
            const std::vector<std::string> names = listener_names(application);
            if (!failed)
            {
                EXPECT_EQ(answer, 0u);
                EXPECT_EQ(names, listener_order);
                done = true;
            }
            else
            {
                ++failures;
                EXPECT_EQ(answer, platform::api::err_memory);
                ASSERT_LT(names.size(), listener_order.size());
                EXPECT_TRUE(std::equal(names.begin(), names.end(), listener_order.begin()));
            }
        }
        EXPECT_EQ(live_allocations.load(), live_before) << "a tool or the loader was lost";
        if (done)
            break;
    }
    EXPECT_GE(failures, 11) << "every tool and the loader are allocated";
}

} // namespace
