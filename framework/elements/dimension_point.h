#pragma once

// A point of the plan that refers to a special point (node) of an element, as the host's
// dimensions keep it: a copy of the host's 344-byte dimension-point record. Elements hand out
// the positions of their nodes as dimension points (line ends, object hotspots, hatch
// vertices), and dimensions keep their measured points as a list of them.

#include "framework/database/element.h"

#include "platform/api/drawing_records.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Archi_frame
{

// The host's node kinds of the node read.
inline constexpr std::uint32_t node_object_hotspot = 13;
inline constexpr std::uint32_t node_hatch_vertex = 37;
inline constexpr std::uint32_t node_line_end = 39;

class Archi_dimension_point
{
  public:
    using Layout = platform::api::element::Dimension_point_record;
    static constexpr std::size_t record_size = sizeof(Layout);
    static constexpr std::size_t leading_size =
        platform::api::element::dimension_point_leading_size;
    // Where the fields lie in the record.
    static constexpr std::size_t position_at = offsetof(Layout, x);
    static constexpr std::size_t second_at = offsetof(Layout, second_x);
    static constexpr std::size_t value_256_at = offsetof(Layout, value_256);
    static constexpr std::size_t value_264_at = offsetof(Layout, value_264);
    static constexpr std::size_t flag_at = offsetof(Layout, flag_268);
    using Record = std::array<std::uint8_t, record_size>;
    using Position = std::array<double, 2>;
    using Leading_block = std::array<std::uint8_t, leading_size>;

    // Every byte zero.
    Archi_dimension_point();
    explicit Archi_dimension_point(const Record& record);
    Archi_dimension_point(const Archi_dimension_point& other);
    Archi_dimension_point& operator=(const Archi_dimension_point& other);
    virtual ~Archi_dimension_point();

    // The plan position (x at 40, y after it), read and written in place.
    double* get_coord() { return reinterpret_cast<double*>(bytes.data() + position_at); }
    const double* get_coord() const
    {
        return reinterpret_cast<const double*>(bytes.data() + position_at);
    }
    // The second copy of the position (272), the byte at 268, the u32 at 264 and the 8-byte
    // value at 256, which the owning dimension gives.
    double* get_second_coord() { return reinterpret_cast<double*>(bytes.data() + second_at); }
    std::uint8_t* get_flag_268() { return bytes.data() + flag_at; }
    std::uint32_t* get_value_264()
    {
        return reinterpret_cast<std::uint32_t*>(bytes.data() + value_264_at);
    }
    std::uint8_t* get_value_256() { return bytes.data() + value_256_at; }

    // By value: the position (x, y), the second position, the leading 40 bytes, the record.
    Position get_position() const;
    Position get_second_position() const;
    Leading_block get_leading_block() const;
    Record get_record() const { return bytes; }
    // The fields the owning dimension gives, in place: the second position, the 64-bit float
    // at 256, the u32 at 264 and the flag byte at 268.
    Position& second_position_ref();
    double& value_256_ref();
    std::uint32_t& value_264_ref();
    std::uint8_t& flag_268_ref() { return bytes[flag_at]; }

    double x() const { return get_coord()[0]; }
    double y() const { return get_coord()[1]; }
    std::uint32_t element_type() const;
    std::int32_t element_index() const;
    std::uint32_t node() const;
    const Record& record() const { return bytes; }

    // The dimension point of node `node` of the element, its position asked of the host
    // ('NTOC' with the node kind); on success it is assigned to `out` and the answer is true,
    // otherwise `out` is left alone. Node numbers beyond 16 bits are refused without asking.
    static bool read_node(const Archi_element& element, std::uint32_t node_kind, std::uint32_t node,
                          Archi_dimension_point& out);

  private:
    alignas(double) Record bytes{};
};

} // namespace Archi_frame
