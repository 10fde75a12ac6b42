#pragma once

// The host's memory manager: relocatable handles (a pointer to a master pointer) and plain
// pointer blocks. Every handle is a real allocation with a size and a lock state; the manager
// counts live handles and pointers so tests can check that every path disposes what it took,
// and an allocation failure can be injected.

#include <cstddef>
#include <cstdint>

using GSErrCode = std::uint32_t;
using GSSize = std::int64_t;
using GSHandle = char**;
using GSConstHandle = const char* const*;
using GSPtr = char*;

extern "C++"
{

    // BMInit(nullptr, 64) at start, BMExit at the end; the manager works without them too.
    GSErrCode BMInit(void* callback, std::int32_t reserve);
    void BMExit();

    // Zero-filled; size 0 is accepted. Null when the allocation fails.
    GSHandle BMAllocateHandle(GSSize size, std::int32_t flags, std::int32_t reserved);
    // Keeps the contents up to the smaller size and zero-fills growth. Null on failure, the
    // handle then being left as it was.
    GSHandle BMReallocHandle(GSHandle handle, GSSize new_size, std::int32_t flags,
                             std::int32_t reserved);
    // Frees the handle and sets *handle to null; a null handle is ignored.
    GSErrCode BMKillHandle(GSHandle* handle);
    GSSize BMGetHandleSize(GSConstHandle handle);
    // state 1 locks, 3 unlocks; answers the previous state (1 locked, 0 not)
    std::int32_t BMModifyHandleState(GSHandle handle, std::int32_t state);
    bool BMIsHandleLocked(GSConstHandle handle);
    // A new handle with the same size and contents; null on failure.
    GSErrCode BMHandleToHandle(GSConstHandle source, GSHandle* copy);
    void BNCopyMemory(void* target, const void* source, GSSize size);

    GSPtr BMAllocatePtr(GSSize size, std::int32_t flags, std::int32_t reserved);
    GSErrCode BMKillPtr(GSPtr* ptr);
    GSSize BMGetPtrSize(const char* ptr);

    void* GS_malloc(std::size_t size);
    void* GS_realloc(void* block, std::size_t size);
    void GS_free(void* block);

    // Accounting of the stand-in.
    std::int64_t BMLiveHandleCount();
    std::int64_t BMLivePtrCount();
    // The next `count` allocations after `skip` successful ones fail (handles, pointers,
    // GS_malloc).
    void BMInjectAllocationFailure(std::int64_t skip, std::int64_t count = 1);
    void BMClearAllocationFailure();
    bool BMIsValidHandle(GSConstHandle handle);
}
