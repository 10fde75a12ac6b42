/*
 * Appends numbers, texts, points and polygons to one growing block and reads them back from it.
 * Writes end in write_bytes, which asks make_room for space; make_room turns the missing bytes
 * into growth steps, and grow reallocates the block when its reserve is used up. The first write
 * without room sets failed and later writes then do nothing, so a chain of writes can be checked
 * once at its end. Numbers read are converted from platform_sign, which load_handle sets along
 * with the content. The bytes carry no type marks, so reads must follow the order of the writes.
 */
#include "framework/files/data_buffer.h"

#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"
#include "platform/gsroot/byte_order.h"

#include <cstring>
#include <memory>

namespace Archi_frame
{

namespace
{

// Positions and sizes are kept as 32-bit signed integers, so a block within this bound lets them
// be cast without loss.
constexpr std::size_t max_block = std::size_t(INT32_MAX);

// The least bytes of a stored polygon (vertex count and hole count) and of one vertex.
constexpr std::int32_t least_polygon = 8;
// Three coordinates and the angle, each a double of 8 bytes: 4 × 8 = 32.
constexpr std::int32_t vertex_bytes = 32;

} // namespace

Archi_data_buffer::Archi_data_buffer()
{
    block = static_cast<char*>(GS_malloc(std::size_t(initial_capacity)));
    // When the allocation fails the sizes all stay 0, so the first write of at least one byte has
    // to go through grow.
    if (block != nullptr)
    {
        capacity = initial_capacity;
        free_space = initial_capacity;
        reserved = std::size_t(initial_capacity);
    }
}

Archi_data_buffer::~Archi_data_buffer()
{
    GS_free(block);
}

bool Archi_data_buffer::grow(std::int32_t steps)
{
    if (steps < 1)
        return true;
    const std::size_t wanted = std::size_t(capacity) + std::size_t(steps) * growth_step;
    if (wanted > max_block)
        return false;
    if (wanted > reserved)
    {
        // From 10000 bytes, one step wants 15000 and reserves 20000; the next step, to 20000, then
        // changes only the capacity and the free space.
        std::size_t next = reserved * 2 > wanted ? reserved * 2 : wanted;
        if (next > max_block)
            next = max_block;
        // The result goes into its own variable first, so a refusal does not overwrite the pointer
        // to the bytes already held.
        char* grown = static_cast<char*>(GS_realloc(block, next));
        if (grown == nullptr)
            return false;
        block = grown;
        reserved = next;
    }
    capacity = std::int32_t(wanted);
    free_space = capacity - write_position;
    return true;
}

bool Archi_data_buffer::make_room(std::size_t count)
{
    if (count <= std::size_t(free_space))
        return true;
    const std::size_t missing = count - std::size_t(free_space);
    // Rounds up to whole steps: 5000 missing bytes give 1 step, 5001 give 2.
    const std::size_t steps = (missing + growth_step - 1) / growth_step;
    // The bound is tested before the cast, since a very large step count would not fit the 32-bit
    // parameter of grow.
    return steps <= max_block / growth_step && grow(std::int32_t(steps));
}

Archi_data_buffer& Archi_data_buffer::write_bytes(const void* bytes, std::size_t count)
{
    if (failed)
        return *this;
    if (!make_room(count))
    {
        failed = true;
        return *this;
    }
    if (count > 0)
        std::memcpy(block + write_position, bytes, count);
    write_position += std::int32_t(count);
    free_space -= std::int32_t(count);
    return *this;
}

Archi_data_buffer& Archi_data_buffer::write_text(const std::string& text)
{
    // A text ends at its first zero byte, so that is where the stored one ends too.
    const std::size_t length = std::strlen(text.c_str());
    // Room for the text and its zero is secured together, so a text is stored whole or not at all;
    // the two writes below then find their space.
    if (failed || !make_room(length + 1))
    {
        failed = true;
        return *this;
    }
    write_bytes(text.data(), length);
    return write_char(0);
}

Archi_data_buffer& Archi_data_buffer::write_wide_text(const std::u16string& text)
{
    std::size_t length = 0;
    while (length < text.size() && text[length] != 0)
        ++length;
    // The length is tested before it is doubled, so the byte count cannot wrap. Two units need (2
    // + 1) × 2 = 6 bytes.
    if (failed || length > max_block / 2 || !make_room((length + 1) * 2))
    {
        failed = true;
        return *this;
    }
    write_bytes(text.data(), length * 2);
    return write_ushort(0);
}

Archi_data_buffer& Archi_data_buffer::write_double(double value)
{
    return write_bytes(&value, sizeof value);
}

Archi_data_buffer& Archi_data_buffer::write_short(std::int16_t value)
{
    return write_bytes(&value, sizeof value);
}

Archi_data_buffer& Archi_data_buffer::write_ushort(std::uint16_t value)
{
    return write_bytes(&value, sizeof value);
}

Archi_data_buffer& Archi_data_buffer::write_int(std::int32_t value)
{
    return write_bytes(&value, sizeof value);
}

Archi_data_buffer& Archi_data_buffer::write_uint(std::uint32_t value)
{
    return write_bytes(&value, sizeof value);
}

Archi_data_buffer& Archi_data_buffer::write_bool(bool value)
{
    const std::uint8_t byte = value ? 1 : 0;
    return write_bytes(&byte, 1);
}

Archi_data_buffer& Archi_data_buffer::write_char(char value)
{
    return write_bytes(&value, 1);
}

Archi_data_buffer& Archi_data_buffer::write_point(const Archi_point& point)
{
    return write_double(point.get_x()).write_double(point.get_y()).write_double(point.get_z());
}

Archi_data_buffer& Archi_data_buffer::write_polygon(const Archi_polygon& polygon)
{
    // Index 0 asks for the outer contour's count, while holes are numbered from 1. A triangle
    // without holes takes 4 + 3 × 32 + 4 = 104 bytes.
    const std::int32_t vertices = polygon.vertex_count(0);
    write_int(vertices);
    for (std::int32_t i = 0; i < vertices; ++i)
    {
        const Archi_path_point& vertex = polygon.get_vertex(i);
        write_point(vertex).write_double(vertex.get_angle());
    }
    write_int(polygon.hole_count());
    for (std::int32_t hole = 1; hole <= polygon.hole_count(); ++hole)
        write_polygon(polygon.get_hole(hole));
    return *this;
}

bool Archi_data_buffer::read_bytes(void* out, std::size_t count)
{
    if (count > std::size_t(bytes_left()))
        return false;
    std::memcpy(out, block + read_position, count);
    read_position += std::int32_t(count);
    return true;
}

bool Archi_data_buffer::read_text(std::string& out)
{
    const char* start = block + read_position;
    // The search stops at the end of the content, so a text whose zero is missing is refused
    // rather than read on into unused bytes.
    const void* end = bytes_left() > 0 ? std::memchr(start, 0, std::size_t(bytes_left())) : nullptr;
    if (end == nullptr)
        return false;
    const std::size_t length = std::size_t(static_cast<const char*>(end) - start);
    out.assign(start, length);
    read_position += std::int32_t(length + 1);
    return true;
}

bool Archi_data_buffer::read_wide_text(std::u16string& out)
{
    // Units are read one at a time so that each is converted from the stored sign. The start is
    // kept because the position has already moved when the end comes before a zero unit.
    const std::int32_t start = read_position;
    std::u16string text;
    for (;;)
    {
        std::uint16_t unit = 0;
        if (!read_ushort(unit))
        {
            read_position = start;
            return false;
        }
        if (unit == 0)
            break;
        text.push_back(char16_t(unit));
    }
    out = std::move(text);
    return true;
}

template <class Value>
bool Archi_data_buffer::read_converted(Value& out, void (*convert)(std::uint16_t, Value*))
{
    // Reading into a local keeps the caller's value unchanged when too few bytes are left.
    Value value{};
    if (!read_bytes(&value, sizeof value))
        return false;
    convert(GSPlatformSign(platform_sign), &value);
    out = value;
    return true;
}

bool Archi_data_buffer::read_double(double& out)
{
    return read_converted(out, IVDouble);
}

bool Archi_data_buffer::read_short(std::int16_t& out)
{
    return read_converted(out, IVShort);
}

bool Archi_data_buffer::read_ushort(std::uint16_t& out)
{
    return read_converted(out, IVUShort);
}

bool Archi_data_buffer::read_int(std::int32_t& out)
{
    return read_converted(out, IVLong);
}

bool Archi_data_buffer::read_uint(std::uint32_t& out)
{
    return read_converted(out, IVULong);
}

bool Archi_data_buffer::read_bool(bool& out)
{
    // Read as a byte: a stored value other than 0 and 1 is not a valid bool object.
    std::uint8_t byte = 0;
    if (!read_bytes(&byte, 1))
        return false;
    bool value = false;
    std::memcpy(&value, &byte, 1);
    IVBool(GSPlatformSign(platform_sign), &value);
    out = value;
    return true;
}

bool Archi_data_buffer::read_char(char& out)
{
    return read_bytes(&out, 1);
}

bool Archi_data_buffer::read_point(Archi_point& out)
{
    const std::int32_t start = read_position;
    double x = 0.0, y = 0.0, z = 0.0;
    // With 20 bytes left, x and y succeed and z fails; the position then goes back to where x
    // began.
    if (!read_double(x) || !read_double(y) || !read_double(z))
    {
        read_position = start;
        return false;
    }
    out = Archi_point(x, y, z);
    return true;
}

bool Archi_data_buffer::read_polygon(Archi_polygon& out)
{
    const std::int32_t start = read_position;
    if (read_polygon_at(out, 1))
        return true;
    // read_polygon_at can stop halfway with vertices added and the position moved, so both are
    // undone here, once for the whole nesting.
    out.clear();
    read_position = start;
    return false;
}

bool Archi_data_buffer::read_polygon_at(Archi_polygon& out, std::int32_t depth)
{
    out.clear();
    std::int32_t vertices = 0;
    // The count is held against the bytes left before any vertex is added: 100 bytes allow at most
    // 3 vertices. The depth test stops damaged data from driving the recursion without limit.
    if (depth > max_polygon_depth || !read_int(vertices) || vertices < 0 ||
        vertices > bytes_left() / vertex_bytes)
        return false;
    for (std::int32_t i = 0; i < vertices; ++i)
    {
        Archi_point point;
        double angle = 0.0;
        if (!read_point(point) || !read_double(angle))
            return false;
        out.add_path_point(Archi_path_point(point, angle, 0));
    }
    std::int32_t holes = 0;
    if (!read_int(holes) || holes < 0 || holes > bytes_left() / least_polygon)
        return false;
    for (std::int32_t i = 0; i < holes; ++i)
    {
        Archi_polygon scratch;
        if (!read_polygon_at(scratch, depth + 1))
            return false;
        auto hole = std::make_unique<Archi_polygon>(scratch);
        // The pointer gives up the hole when add_hole accepts it; a refused hole is destroyed at
        // the end of this pass.
        if (out.add_hole(hole.get()))
            hole.release();
    }
    return true;
}

bool Archi_data_buffer::load_handle(GSConstHandle handle, std::uint32_t sign, std::int32_t limit)
{
    if (handle == nullptr)
        return false;
    const GSSize length = BMGetHandleSize(handle);
    if (length < 0 || std::uint64_t(length) > max_block || (limit > 0 && length > limit))
        return false;
    // The copy starts at byte 0, so the capacity must reach the length, whatever was written
    // before. With 4000 bytes written, 6000 free and a length of 12000, 8000 are asked for and one
    // step raises the capacity to 15000.
    if (!make_room(std::size_t(length) > std::size_t(write_position)
                       ? std::size_t(length) - std::size_t(write_position)
                       : 0))
        return false;
    if (length > 0)
        std::memcpy(block, *handle, std::size_t(length));
    loaded_length = std::int32_t(length);
    platform_sign = sign;
    return true;
}

} // namespace Archi_frame
