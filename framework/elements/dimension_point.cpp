/*
 * Reads and writes the fields of a point record held as raw bytes, and builds such a record from a
 * node of an element. The by-value getters copy bytes out through one helper, while the _ref
 * methods hand out references into the record itself, so a write through them changes the point
 * and they are valid only as long as it lives. read_node fills a local record and assigns it to
 * the caller's point as its last step, after the host has answered.
 */
#include "framework/elements/dimension_point.h"

#include "framework/base/host_api.h"

#include "platform/api/environment_records.h"
#include "platform/api/fourcc.h"

#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;

namespace
{

// Copies sizeof(T) bytes with memcpy, so the offset needs no alignment. The offset is not checked:
// offset + sizeof(T) must stay within the record.
template <class T> T field(const Archi_dimension_point::Record& bytes, std::size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// T decides how many bytes are written, so it must have the width of the field at the offset.
template <class T> void put(Archi_dimension_point::Record& bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

} // namespace

Archi_dimension_point::Archi_dimension_point() = default;

Archi_dimension_point::Archi_dimension_point(const Record& record) : bytes(record) {}

Archi_dimension_point::Archi_dimension_point(const Archi_dimension_point& other) = default;

Archi_dimension_point& Archi_dimension_point::operator=(const Archi_dimension_point& other)
{
    if (&other != this)
        bytes = other.bytes;
    return *this;
}

Archi_dimension_point::~Archi_dimension_point() = default;

Archi_dimension_point::Position Archi_dimension_point::get_position() const
{
    return field<Position>(bytes, position_at);
}

Archi_dimension_point::Position Archi_dimension_point::get_second_position() const
{
    return field<Position>(bytes, second_at);
}

Archi_dimension_point::Leading_block Archi_dimension_point::get_leading_block() const
{
    return field<Leading_block>(bytes, 0);
}

// The record is aligned for doubles, and the fields lie at multiples of their size.
Archi_dimension_point::Position& Archi_dimension_point::second_position_ref()
{
    return *reinterpret_cast<Position*>(bytes.data() + second_at);
}

double& Archi_dimension_point::value_256_ref()
{
    return *reinterpret_cast<double*>(bytes.data() + value_256_at);
}

std::uint32_t& Archi_dimension_point::value_264_ref()
{
    return *reinterpret_cast<std::uint32_t*>(bytes.data() + value_264_at);
}

std::uint32_t Archi_dimension_point::element_type() const
{
    return field<std::uint32_t>(bytes, offsetof(Layout, element_type));
}

std::int32_t Archi_dimension_point::element_index() const
{
    return field<std::int32_t>(bytes, offsetof(Layout, element_index));
}

std::uint32_t Archi_dimension_point::node() const
{
    return field<std::uint32_t>(bytes, offsetof(Layout, node));
}

bool Archi_dimension_point::read_node(const Archi_element& element, std::uint32_t node_kind,
                                      std::uint32_t node, Archi_dimension_point& out)
{
    // The host's node reference holds 16 bits: a larger number would ask for another node.
    if (node > 0xFFFF)
        return false;
    // Starts zeroed, so the fields not set below, among them the values at 256 and 264 that the
    // owning dimension gives, are 0.
    Record record{};
    put<std::uint32_t>(record, offsetof(Layout, element_type), element.get_type());
    put<std::int32_t>(record, offsetof(Layout, element_index), element.get_index());
    put<std::uint32_t>(record, offsetof(Layout, node), node);

    platform::api::environment::Neighbour_record reference;
    reference.kind = node_kind;
    reference.guid = element.get_guid();
    reference.node = static_cast<std::uint16_t>(node);
    double position[2] = {0.0, 0.0};
    if (host_goodies_call(api::fourcc("NTOC"), &reference, position) != api::err_ok)
        return false;
    // Both positions start out equal: a node at (3.0, 4.5) puts 3.0 at 40 and 272, and 4.5 at 48
    // and 280.
    put(record, position_at, position[0]);
    put(record, position_at + sizeof(double), position[1]);
    put(record, second_at, position[0]);
    put(record, second_at + sizeof(double), position[1]);
    record[flag_at] = 0;
    out = Archi_dimension_point(record);
    return true;
}

} // namespace Archi_frame
