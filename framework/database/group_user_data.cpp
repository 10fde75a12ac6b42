// The user-data record of element groups: shared and copying records.

#include "framework/database/group_user_data.h"

#include "framework/files/data_buffer.h"

#include <cstring>

namespace Archi_frame
{

Archi_user_data::Archi_user_data(std::uint16_t version)
{
    record.version = version;
    record.platform_sign = native_sign;
    record.value_4 = 0;
    record.value_8 = 0;
    record.data = nullptr;
}

// The shared pointer is good only while its owner keeps the handle, since the owner may re-size or
// free it.
Archi_user_data::Archi_user_data(const Archi_user_data& other) : record(other.record), owns(false)
{
}

Archi_user_data& Archi_user_data::operator=(const Archi_user_data& other)
{
    // Without this test, a record assigned to itself would free its own handle and end up with
    // none.
    if (this == &other)
        return *this;
    // Must come before the fields are overwritten, which would lose the only pointer to an own
    // handle.
    adopt(nullptr);
    record = other.record;
    owns = false;
    return *this;
}

Archi_user_data::~Archi_user_data()
{
    adopt(nullptr);
}

void Archi_user_data::adopt(GSHandle handle)
{
    // A shared handle is let go without being freed, and adopting the handle already held does not
    // free it either.
    if (owns && record.data != nullptr && record.data != handle)
        BMKillHandle(&record.data);
    record.data = handle;
    owns = handle != nullptr;
}

bool Archi_user_data::set_data(const void* bytes, std::uint32_t count)
{
    if (bytes == nullptr && count != 0)
        return false;
    if (owns && record.data != nullptr)
    {
        // The result goes to a local first, so a failed re-size does not overwrite the record's
        // pointer with null.
        GSHandle grown = BMReallocHandle(record.data, GSSize(count), 0, 0);
        if (grown == nullptr)
            return false;
        record.data = grown;
        if (count != 0)
            std::memcpy(*grown, bytes, count);
        return true;
    }
    GSHandle made = BMAllocateHandle(GSSize(count), 2, 0);
    if (made == nullptr)
        return false;
    if (count != 0)
        std::memcpy(*made, bytes, count);
    // This point is reached only when the record owns no data, so adopt drops a shared handle here
    // and frees nothing.
    adopt(made);
    return true;
}

bool Archi_user_data::set_data(const Archi_data_buffer& buffer)
{
    const std::int32_t used = buffer.size();
    // Cast to unsigned, a size of -1 would become 4294967295.
    if (used < 0)
        return false;
    return set_data(buffer.data(), std::uint32_t(used));
}

bool Archi_user_data::set_data(GSConstHandle handle)
{
    // The copy is made before adopt frees the old handle, so the argument may be the record's own
    // handle.
    GSHandle copy = copy_handle(handle);
    if (copy == nullptr)
        return false;
    adopt(copy);
    return true;
}

GSHandle Archi_user_data::copy_handle(GSConstHandle handle)
{
    if (handle == nullptr)
        return nullptr;
    const GSSize size = BMGetHandleSize(handle);
    if (size <= 0)
        return nullptr;
    GSHandle copy = BMAllocateHandle(size, 2, 0);
    if (copy == nullptr)
        return nullptr;
    GSHandle source = const_cast<GSHandle>(handle);
    // The data address is read only after this lock, so the block stays in place during the copy.
    BMModifyHandleState(source, 1);
    std::memcpy(*copy, *source, std::size_t(size));
    BMModifyHandleState(source, 3);
    return copy;
}

// ---- Copying records.

Archi_user_data_copy::Archi_user_data_copy(std::uint16_t version) : Archi_user_data(version) {}

Archi_user_data_copy::Archi_user_data_copy(const Record& source) : Archi_user_data(0)
{
    copy_from(source);
}

Archi_user_data_copy::Archi_user_data_copy(const Archi_user_data& other) : Archi_user_data(0)
{
    copy_from(other.host_record());
}

// The base starts empty instead of being copied, because its copy constructor would share the
// handle.
Archi_user_data_copy::Archi_user_data_copy(const Archi_user_data_copy& other) : Archi_user_data(0)
{
    copy_from(other.host_record());
}

Archi_user_data_copy& Archi_user_data_copy::operator=(const Archi_user_data& other)
{
    if (this != &other)
        copy_from(other.host_record());
    return *this;
}

Archi_user_data_copy& Archi_user_data_copy::operator=(const Archi_user_data_copy& other)
{
    // The cast selects the overload for the base class; without it this operator would call itself
    // endlessly.
    return *this = static_cast<const Archi_user_data&>(other);
}

Archi_user_data_copy::~Archi_user_data_copy() = default;

void Archi_user_data_copy::copy_from(const Record& source)
{
    // The copy is made before the own handle goes, so a source sharing it stays readable.
    GSHandle copy = copy_handle(source.data);
    // Copied field by field, leaving out data, because adopt still needs the old pointer to free
    // it. If no copy could be made, the record takes these fields and ends without a handle.
    record.version = source.version;
    record.platform_sign = source.platform_sign;
    record.value_4 = source.value_4;
    record.value_8 = source.value_8;
    record.pad_12 = source.pad_12;
    adopt(copy);
}

} // namespace Archi_frame
