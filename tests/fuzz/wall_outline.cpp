// The wall's plan outline from both sides: the add-on reading a host answer, and the stand-in
// reading a wall record. Input: a byte choosing the side. The add-on's side: the contour count
// (i32), then the coordinate and contour-end handles, each a 16-bit length and that many bytes;
// the outline read never has more vertices than the coordinates hold and holds no repeat. The
// stand-in's side: the 408 bytes of a wall record; a wall it takes has a closed outline of
// finite points whose counts it keeps, and a body (a polygonal wall has neither without its
// memo); one it refuses has neither. No handle outlives the input.

#include "host/wall_outline.h"
#include "framework/elements/wall.h"
#include "fuzz/support/fuzz_support.h"
#include "host/element_store.h"
#include "host/wall_model3d.h"

#include <cmath>
#include <cstring>

namespace
{

namespace el = platform::api::element;

void read_answer(fuzz::Byte_reader& bytes)
{
    const auto contours = bytes.take<std::int32_t>();
    el::Memo_record memo;
    memo.coordinates = fuzz::take_handle(bytes);
    memo.contour_ends = fuzz::take_handle(bytes);
    const std::size_t points = std::size_t(BMGetHandleSize(memo.coordinates)) / 16;
    if (auto polygon = Archi_frame::Archi_wall::plan_polygon_of(contours, memo))
    {
        FUZZ_CHECK(polygon->is_valid());
        FUZZ_CHECK(std::size_t(polygon->vertex_count(0)) < points);
        FUZZ_CHECK(polygon->hole_count() == 0);
        for (std::int32_t i = 0; i < polygon->vertex_count(0); ++i)
            FUZZ_CHECK(polygon->find_point(polygon->get_vertex(i)) == i);
    }
    host::dispose_memo_record(memo);
}

void read_record(fuzz::Byte_reader& bytes, host::Host& host)
{
    el::Element_record record;
    const std::string_view data = bytes.take_bytes(el::wall_record_size);
    std::memcpy(static_cast<void*>(&record), data.data(), data.size());
    el::Wall_record wall = host::wall_of(record);
    const bool taken = host::wall_refusal(wall) == nullptr;
    const auto outline = host::wall_outline(wall);
    // A polygonal wall's outline is its memo's, which a bare record does not have.
    FUZZ_CHECK(outline.empty() == (!taken || wall.kind == 2));
    if (!outline.empty())
    {
        FUZZ_CHECK(outline.front().x == outline.back().x && outline.front().y == outline.back().y);
        for (const auto& p : outline)
            FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
    }
    host::set_wall_outline_counts(wall);
    FUZZ_CHECK(std::size_t(wall.outline_points) == outline.size());
    host::Stored_element element;
    host::put_wall(element.record, wall);
    const auto model = host::wall_model(host, element, 0.0);
    FUZZ_CHECK(model.has_value() == (taken && (wall.kind == 0 || wall.kind == 1)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment;
    environment.fresh_host();
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    if (bytes.take<std::uint8_t>() % 2 == 0)
        read_answer(bytes);
    else
        read_record(bytes, environment.host());
    return 0;
}
