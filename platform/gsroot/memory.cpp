// The stand-in memory manager. A handle is the address of a master pointer inside a block record
// the manager owns; the master pointer points at the data. Every live handle and pointer block
// is kept in a table, so sizes can be answered, unknown or dead handles are refused instead of
// freed twice, and tests can count what is still alive.

#include "platform/gsroot/memory.h"

#include "platform/api/result_codes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

namespace
{

// Hands out zero-filled memory and looks a handle or pointer block up in its table before resizing
// or freeing it. Functions that use the tables hold the manager's lock for the whole lookup and
// change, and the `_locked` helpers rely on that lock being held already. Handle and pointer
// allocations share one failure counter, so a test can make a chosen later allocation return null.
// When a handle's data moves, only the master pointer inside its block changes, so the handle
// itself stays valid while an earlier copy of the data pointer does not.
struct Handle_block
{
    char* master = nullptr; // must stay the first member: the handle is its address
    GSSize size = 0;
    bool locked = false;
};

struct Manager
{
    // Guards every other field here. It is not recursive, so a function that holds it must not
    // call another one that takes it.
    std::mutex lock;
    std::unordered_map<const void*, Handle_block*> handles; // key: the handle
    std::unordered_map<const void*, GSSize> pointers;       // key: the block
    std::int64_t fail_skip = 0;
    std::int64_t fail_count = 0;
};

Manager& manager()
{
    // Never destroyed: static destructors of other libraries may still free blocks at exit.
    static Manager* m = new Manager;
    return *m;
}

// Decides whether the next allocation fails. Called with the lock held.
bool allocation_fails(Manager& m)
{
    // With skip 2 and count 1, two allocations pass and use up the skip, the third fails and
    // brings the count to 0, and later ones pass again.
    if (m.fail_count <= 0)
        return false;
    if (m.fail_skip > 0)
    {
        --m.fail_skip;
        return false;
    }
    --m.fail_count;
    return true;
}

// Room for at least one byte, so every block has its own address.
char* raw_alloc(GSSize size)
{
    // calloc supplies the zero fill that new blocks and grown blocks rely on.
    return static_cast<char*>(std::calloc(static_cast<std::size_t>(size > 0 ? size : 1), 1));
}

// Compares addresses only and never reads through the handle, so a dead or foreign handle gives
// null instead of an access to freed memory. The lock must be held.
Handle_block* find_handle(Manager& m, GSConstHandle handle)
{
    if (handle == nullptr)
        return nullptr;
    auto it = m.handles.find(handle);
    return it == m.handles.end() ? nullptr : it->second;
}

GSHandle allocate_handle_locked(Manager& m, GSSize size)
{
    // A negative size is refused first, so it does not use up a step of the injected failure
    // counter.
    if (size < 0 || allocation_fails(m))
        return nullptr;
    char* data = raw_alloc(size);
    if (data == nullptr)
        return nullptr;
    // The nothrow form gives null instead of an exception, so the data block just taken can be
    // released before leaving.
    auto* block = new (std::nothrow) Handle_block;
    if (block == nullptr)
    {
        std::free(data);
        return nullptr;
    }
    block->master = data;
    block->size = size;
    GSHandle handle = &block->master;
    m.handles.emplace(handle, block);
    return handle;
}

// Pointer blocks have no record of their own: the table entry holds the requested size, which is 0
// for an empty block even though one byte was taken.
void* allocate_pointer_locked(Manager& m, GSSize size)
{
    if (size < 0 || allocation_fails(m))
        return nullptr;
    char* data = raw_alloc(size);
    if (data == nullptr)
        return nullptr;
    m.pointers.emplace(data, size);
    return data;
}

} // namespace

GSErrCode BMInit(void* /*callback*/, std::int32_t /*reserve*/)
{
    return platform::api::err_ok;
}

void BMExit() {}

GSHandle BMAllocateHandle(GSSize size, std::int32_t /*flags*/, std::int32_t /*reserved*/)
{
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    return allocate_handle_locked(m, size);
}

// Moves the contents to a fresh block even when shrinking. The old data is released only after the
// new block exists, so each failure exit leaves the handle and its contents as they were.
GSHandle BMReallocHandle(GSHandle handle, GSSize new_size, std::int32_t /*flags*/,
                         std::int32_t /*reserved*/)
{
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    Handle_block* block = find_handle(m, handle);
    if (block == nullptr || new_size < 0 || allocation_fails(m))
        return nullptr;
    char* data = raw_alloc(new_size);
    if (data == nullptr)
        return nullptr;
    // Growing from 10 to 16 copies 10 bytes and leaves the last 6 zero; shrinking from 10 to 4
    // copies 4.
    std::memcpy(data, block->master, static_cast<std::size_t>(std::min(block->size, new_size)));
    std::free(block->master);
    block->master = data;
    block->size = new_size;
    return handle;
}

// A null argument or null handle counts as success, while an unknown handle gives err_bad_argument
// and is left unchanged in the caller's variable.
GSErrCode BMKillHandle(GSHandle* handle)
{
    if (handle == nullptr || *handle == nullptr)
        return platform::api::err_ok;
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    Handle_block* block = find_handle(m, *handle);
    if (block == nullptr)
        return platform::api::err_bad_argument;
    // The entry goes before the record is deleted, because its key is an address inside that
    // record.
    m.handles.erase(*handle);
    std::free(block->master);
    delete block;
    *handle = nullptr;
    return platform::api::err_ok;
}

// An unknown handle and an empty one both give 0; BMIsValidHandle tells them apart.
GSSize BMGetHandleSize(GSConstHandle handle)
{
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    Handle_block* block = find_handle(m, handle);
    return block == nullptr ? 0 : block->size;
}

// Any state other than 1 or 3 changes nothing and just reports the current one. An unknown handle
// gives -1.
std::int32_t BMModifyHandleState(GSHandle handle, std::int32_t state)
{
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    Handle_block* block = find_handle(m, handle);
    if (block == nullptr)
        return -1;
    const std::int32_t previous = block->locked ? 1 : 0;
    if (state == 1)
        block->locked = true;
    else if (state == 3)
        block->locked = false;
    return previous;
}

bool BMIsHandleLocked(GSConstHandle handle)
{
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    Handle_block* block = find_handle(m, handle);
    return block != nullptr && block->locked;
}

// Once `copy` itself is known to be non-null, it is cleared before anything else can fail, so an
// error never leaves an old handle in it. The new handle starts unlocked, whatever the state of
// the source.
GSErrCode BMHandleToHandle(GSConstHandle source, GSHandle* copy)
{
    if (copy == nullptr)
        return platform::api::err_bad_argument;
    *copy = nullptr;
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    Handle_block* block = find_handle(m, source);
    if (block == nullptr)
        return platform::api::err_bad_argument;
    // Adding an entry may rehash the table, but `block` points at a separately allocated record
    // and stays valid for the copy below.
    GSHandle result = allocate_handle_locked(m, block->size);
    if (result == nullptr)
        return platform::api::err_memory;
    std::memcpy(*result, block->master, static_cast<std::size_t>(block->size));
    *copy = result;
    return platform::api::err_ok;
}

// memmove allows the two ranges to overlap. The size is not compared with the tables, so both
// ranges must really hold that many bytes.
void BNCopyMemory(void* target, const void* source, GSSize size)
{
    if (size > 0 && target != nullptr && source != nullptr)
        std::memmove(target, source, static_cast<std::size_t>(size));
}

GSPtr BMAllocatePtr(GSSize size, std::int32_t /*flags*/, std::int32_t /*reserved*/)
{
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    return static_cast<GSPtr>(allocate_pointer_locked(m, size));
}

// Erasing the entry is also the ownership test: nothing erased means the block is not a live one,
// and it is not freed.
GSErrCode BMKillPtr(GSPtr* ptr)
{
    if (ptr == nullptr || *ptr == nullptr)
        return platform::api::err_ok;
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    if (m.pointers.erase(*ptr) == 0)
        return platform::api::err_bad_argument;
    std::free(*ptr);
    *ptr = nullptr;
    return platform::api::err_ok;
}

GSSize BMGetPtrSize(const char* ptr)
{
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    auto it = m.pointers.find(ptr);
    return it == m.pointers.end() ? 0 : it->second;
}

// Shares the pointer table with BMAllocatePtr, so these blocks are included in BMLivePtrCount and
// BMGetPtrSize can answer for them.
void* GS_malloc(std::size_t size)
{
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    return allocate_pointer_locked(m, static_cast<GSSize>(size));
}

void* GS_realloc(void* block, std::size_t size)
{
    // GS_malloc takes the lock itself, so this call has to come before the lock is taken here.
    if (block == nullptr)
        return GS_malloc(size);
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    auto it = m.pointers.find(block);
    if (it == m.pointers.end() || allocation_fails(m))
        return nullptr;
    char* data = raw_alloc(static_cast<GSSize>(size));
    if (data == nullptr)
        return nullptr;
    // The old size is read from the entry before the erase below makes `it` invalid.
    std::memcpy(data, block, std::min(static_cast<std::size_t>(it->second), size));
    m.pointers.erase(it);
    std::free(block);
    m.pointers.emplace(data, static_cast<GSSize>(size));
    return data;
}

void GS_free(void* block)
{
    if (block == nullptr)
        return;
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    // A block the manager does not know is left alone rather than handed to free().
    if (m.pointers.erase(block) != 0)
        std::free(block);
}

std::int64_t BMLiveHandleCount()
{
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    return static_cast<std::int64_t>(m.handles.size());
}

std::int64_t BMLivePtrCount()
{
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    return static_cast<std::int64_t>(m.pointers.size());
}

// Replaces any earlier setting rather than adding to it; negative values count as 0.
void BMInjectAllocationFailure(std::int64_t skip, std::int64_t count)
{
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    m.fail_skip = skip < 0 ? 0 : skip;
    m.fail_count = count < 0 ? 0 : count;
}

void BMClearAllocationFailure()
{
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    m.fail_skip = 0;
    m.fail_count = 0;
}

bool BMIsValidHandle(GSConstHandle handle)
{
    Manager& m = manager();
    std::lock_guard guard(m.lock);
    return find_handle(m, handle) != nullptr;
}
