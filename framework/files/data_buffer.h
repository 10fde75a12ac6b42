#pragma once

// The byte buffer in which the project data tree is written and through which it is read: one
// block from the host's general allocator, 10000 bytes when made and grown 5000 bytes at a time,
// with a write position (the size written), a read position, the free space and the capacity.
//
// Numbers are written in this platform's order (sign 0x5757). A buffer loaded from the project
// carries the sign of the stored record, and every read converts from that sign.
//
// Reads never leave the content (what was written or loaded): a read that would answers false
// and leaves the read position and its output as they were. A write that cannot get room (the
// allocator refused, or the block would pass 2 GB) writes nothing and marks the buffer failed.

#include <cstdint>
#include <string>

#include "platform/gsroot/memory.h"

namespace Archi_frame
{

class Archi_point;
class Archi_polygon;

class Archi_data_buffer
{
  public:
    static constexpr std::int32_t initial_capacity = 10000;
    static constexpr std::int32_t growth_step = 5000;
    static constexpr std::uint32_t native_sign = 0x5757;
    // The deepest nesting of holes that read_polygon follows.
    static constexpr std::int32_t max_polygon_depth = 256;

    Archi_data_buffer();
    Archi_data_buffer(const Archi_data_buffer&) = delete;
    Archi_data_buffer& operator=(const Archi_data_buffer&) = delete;
    ~Archi_data_buffer();

    // The write position: the number of bytes written.
    std::int32_t size() const { return write_position; }
    std::int32_t get_capacity() const { return capacity; }
    std::int32_t get_free_space() const { return free_space; }
    std::int32_t get_read_position() const { return read_position; }
    std::uint32_t get_platform_sign() const { return platform_sign; }
    // The bytes from the read position to the end of the content.
    std::int32_t bytes_left() const { return content_end() - read_position; }
    // False once a write found no room.
    bool good() const { return !failed; }
    const char* data() const { return block; }

    // ---- Writes: each appends at the write position.
    Archi_data_buffer& write_text(const std::string& text); // the bytes up to a zero, then 0
    Archi_data_buffer& write_wide_text(const std::u16string& text);
    Archi_data_buffer& write_double(double value);
    Archi_data_buffer& write_short(std::int16_t value);
    Archi_data_buffer& write_ushort(std::uint16_t value);
    Archi_data_buffer& write_int(std::int32_t value);
    Archi_data_buffer& write_uint(std::uint32_t value);
    Archi_data_buffer& write_bool(bool value);
    Archi_data_buffer& write_char(char value);
    Archi_data_buffer& write_point(const Archi_point& point);
    // Outer vertex count, each vertex as a point and its arc angle, hole count, each hole in
    // this same layout.
    Archi_data_buffer& write_polygon(const Archi_polygon& polygon);

    // ---- Reads: each copies from the read position and advances it.
    bool read_text(std::string& out);
    bool read_wide_text(std::u16string& out);
    bool read_double(double& out);
    bool read_short(std::int16_t& out);
    bool read_ushort(std::uint16_t& out);
    bool read_int(std::int32_t& out);
    bool read_uint(std::uint32_t& out);
    bool read_bool(bool& out);
    bool read_char(char& out);
    bool read_point(Archi_point& out);
    // The target is cleared first; on a failure it is left cleared.
    bool read_polygon(Archi_polygon& out);

    // Copies the whole content of the handle to the start of the block, growing the block first,
    // and takes the sign; the content is then what reads see. Nothing is copied (false) for a
    // null handle, for a handle larger than a limit above 0, or when the block cannot grow. The
    // positions are not changed.
    bool load_handle(GSConstHandle handle, std::uint32_t sign, std::int32_t limit);
    // Capacity and free space each grow by steps × 5000 bytes; false, nothing changed, when the
    // block cannot grow.
    bool grow(std::int32_t steps = 1);

  private:
    std::int32_t content_end() const
    {
        return loaded_length > write_position ? loaded_length : write_position;
    }
    bool make_room(std::size_t count);
    Archi_data_buffer& write_bytes(const void* bytes, std::size_t count);
    bool read_bytes(void* out, std::size_t count);
    // Reads a number and converts it from the buffer's sign.
    template <class Value> bool read_converted(Value& out, void (*convert)(std::uint16_t, Value*));
    bool read_polygon_at(Archi_polygon& out, std::int32_t depth);

    std::uint32_t platform_sign = native_sign;
    char* block = nullptr;
    std::int32_t write_position = 0;
    std::int32_t read_position = 0;
    std::int32_t free_space = 0;
    std::int32_t capacity = 0;
    // The bytes allocated: at least the capacity, reserved in doubling steps beneath the
    // 5000-byte steps of the capacity, so that a large tree is not copied every 5000 bytes.
    std::size_t reserved = 0;
    std::int32_t loaded_length = 0;
    bool failed = false;
};

} // namespace Archi_frame
