#include "framework/elements/cut_plane.h"

#include "framework/base/host_api.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;
namespace el = platform::api::element;

bool Archi_cutplane_memo::parse(const Memo_record& memo)
{
    path.clear();
    const std::int16_t wanted =
        memo_element().field<std::int16_t>(el::cut_plane_point_count_offset);
    if (wanted < 0)
        return false;
    const std::size_t room =
        memo.coordinates == nullptr
            ? 0
            : static_cast<std::size_t>(BMGetHandleSize(memo.coordinates)) / sizeof(el::Coord_2d);
    // A handle shorter than the count holds only the points it has room for.
    const std::size_t n = std::min(static_cast<std::size_t>(wanted), room);
    for (std::size_t i = 0; i < n; ++i)
    {
        el::Coord_2d point;
        std::memcpy(&point, *memo.coordinates + i * sizeof point, sizeof point);
        path.add_point(Archi_point(point.x, point.y, 0.0));
    }
    return n == static_cast<std::size_t>(wanted);
}

bool Archi_cutplane_memo::ensure_loaded()
{
    if (is_loaded())
        return true;
    return reload();
}

bool Archi_cutplane_memo::reload()
{
    Archi_plain_element& element = memo_element();
    if (element.is_placed())
        return load_from_host();
    Element_record record;
    record.header.type = element.get_type();
    record.header.variation = element.get_variation();
    Memo_record memo;
    const bool read = host_element_default_settings(record, memo) == api::err_ok && parse(memo);
    host_dispose_memo(memo);
    set_loaded(read);
    return read;
}

bool Archi_cutplane_memo::load_from_host()
{
    Archi_plain_element& element = memo_element();
    if (!element.is_placed())
        return ensure_loaded();
    Memo_record memo;
    const bool read = element.get_memo(memo) && parse(memo);
    host_dispose_memo(memo);
    set_loaded(read);
    return read;
}

bool Archi_cutplane_memo::export_memo(Memo_record& memo)
{
    if (!is_loaded())
        return false;
    const std::int32_t n = path.vertex_count();
    memo.coordinates = BMAllocateHandle(static_cast<GSSize>(n) * sizeof(el::Coord_2d), 2, 0);
    if (memo.coordinates == nullptr)
        return false;
    for (std::int32_t i = 0; i < n; ++i)
    {
        const Archi_point& p = path.get_point(i);
        const el::Coord_2d point{p.x, p.y};
        std::memcpy(*memo.coordinates + static_cast<std::size_t>(i) * sizeof point, &point,
                    sizeof point);
    }
    memo.cut_line = *memo.coordinates;
    return true;
}

Archi_path* Archi_cutplane_memo::get_path()
{
    return ensure_loaded() ? &path : nullptr;
}

std::int16_t Archi_cut_plane::get_linked_kind() const
{
    return field<std::int16_t>(el::cut_plane_link_offset + 2);
}

std::uint32_t Archi_cut_plane::get_linked_id() const
{
    return field<std::uint32_t>(el::cut_plane_link_offset + 4);
}

std::uint8_t Archi_cut_plane::get_direction_flag() const
{
    return field<std::uint8_t>(el::cut_plane_direction_offset);
}

} // namespace Archi_frame
