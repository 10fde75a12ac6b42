#pragma once

// The user-data record a group of elements may carry: the host's 24-byte header of a block of
// data (a version, the platform sign 0x5757, two further values and a memory handle).
//
// Two kinds of record share that header. Archi_user_data is made by the add-on for its own
// data: a copy shares the handle of its source and frees nothing, while a record frees every
// handle it made itself. Archi_user_data_copy copies: it makes its own handle with the bytes
// of its source (locking the source's handle while it reads) and frees it when it goes, which
// is how a group keeps what the host answered.

#include "platform/api/group_records.h"
#include "platform/gsroot/memory.h"

#include <cstdint>

namespace Archi_frame
{

class Archi_data_buffer;

class Archi_user_data
{
  public:
    using Record = platform::api::group::User_data;
    static constexpr std::uint16_t native_sign = platform::api::group::user_data_sign;

    // The version, the sign 0x5757, the further values 0 and no handle.
    explicit Archi_user_data(std::uint16_t version = 0);
    // The fields and the handle pointer as they are: the copy owns no handle.
    Archi_user_data(const Archi_user_data& other);
    Archi_user_data& operator=(const Archi_user_data& other);
    virtual ~Archi_user_data();

    // The data becomes a copy of the bytes: an own handle is re-sized, a record without one
    // (or sharing another's) gets a new handle. False, the record as it was, for null bytes
    // with a count or when no memory is had.
    bool set_data(const void* bytes, std::uint32_t count);
    // The buffer's used length of its data.
    bool set_data(const Archi_data_buffer& buffer);
    // A new handle of the handle's size with its bytes; nothing (false) for a null or empty
    // handle.
    bool set_data(GSConstHandle handle);

    std::uint16_t get_version() const { return record.version; }
    void set_version(std::uint16_t version) { record.version = version; }
    std::uint16_t get_platform_sign() const { return record.platform_sign; }
    void set_value_4(std::uint32_t value) { record.value_4 = value; }
    std::uint32_t get_value_4() const { return record.value_4; }
    std::uint32_t get_value_8() const { return record.value_8; }
    GSHandle get_handle() const { return record.data; }
    // Whether this record frees its handle when it goes.
    bool owns_handle() const { return owns; }
    // The record as the host reads it.
    const Record& host_record() const { return record; }

    // A new handle with a copy of the handle's bytes, by its own size, the source locked while
    // they are read; null for a null or empty handle or when no memory is had.
    static GSHandle copy_handle(GSConstHandle handle);

  protected:
    // Frees the own handle and takes the new one as own.
    void adopt(GSHandle handle);

    Record record;
    bool owns = false;
};

class Archi_user_data_copy : public Archi_user_data
{
  public:
    explicit Archi_user_data_copy(std::uint16_t version = 0);
    // The fields, and a handle of its own with the source's bytes when the source's handle
    // holds at least one byte.
    explicit Archi_user_data_copy(const Record& record);
    explicit Archi_user_data_copy(const Archi_user_data& other);
    Archi_user_data_copy(const Archi_user_data_copy& other);
    Archi_user_data_copy& operator=(const Archi_user_data& other);
    Archi_user_data_copy& operator=(const Archi_user_data_copy& other);
    ~Archi_user_data_copy() override;

  private:
    void copy_from(const Record& source);
};

} // namespace Archi_frame
