/*
 * Copies gable records byte for byte between a memo's memory handle and the object's own list.
 * Reading replaces the list when the memo has a handle; writing builds a new handle and leaves the
 * list alone.
 */
#include "framework/database/gable_memo.h"

#include "platform/gsroot/memory.h"

#include <cstring>

namespace Archi_frame
{

Archi_gable_memo::Archi_gable_memo() = default;

// Archi_memo is a virtual base, so this initialiser takes effect only when the object itself is an
// Archi_gable_memo; a class derived from it must initialise that base itself.
Archi_gable_memo::Archi_gable_memo(const Archi_gable_memo& other)
    : Archi_memo(other), gables(other.gables)
{
}

Archi_gable_memo& Archi_gable_memo::operator=(const Archi_gable_memo& other)
{
    if (this != &other)
    {
        Archi_memo::operator=(other);
        gables = other.gables;
    }
    return *this;
}

Archi_gable_memo::~Archi_gable_memo() = default;

bool Archi_gable_memo::read_memo(const Memo_record& memo)
{
    if (memo.gables == nullptr)
        return true;
    const GSSize size = BMGetHandleSize(memo.gables);
    gables.clear();
    // The division drops an incomplete record: 200 bytes give 2 records and the last 24 bytes are
    // ignored.
    const std::size_t count = size > 0 ? static_cast<std::size_t>(size) / sizeof(Gable) : 0;
    gables.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(gables[i].data(), *memo.gables + i * sizeof(Gable), sizeof(Gable));
    return true;
}

bool Archi_gable_memo::write_memo(Memo_record& memo) const
{
    const auto size = static_cast<GSSize>(gables.size() * sizeof(Gable));
    GSHandle handle = BMAllocateHandle(size, 2, 0);
    if (handle == nullptr)
        return false;
    if (size > 0)
    {
        BMModifyHandleState(handle, 1);
        for (std::size_t i = 0; i < gables.size(); ++i)
            std::memcpy(*handle + i * sizeof(Gable), gables[i].data(), sizeof(Gable));
        BMModifyHandleState(handle, 3);
    }
    // Set last, so a failed allocation leaves the memo's field as it was.
    memo.gables = handle;
    return true;
}

} // namespace Archi_frame
