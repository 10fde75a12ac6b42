// The level handles of a mesh memo, as the mesh reads its level lines and its outline heights.
// Input: the level counts (points, lines, each an i32), the polygon counts (points, contours,
// arcs), then the level-point, level-end, coordinate and height handles, each a 16-bit length
// and that many bytes. A read that fails keeps what was held; level lines that read, written
// back, read again to the same counts. No handle outlives the input.

#include "framework/database/mesh_memo.h"
#include "fuzz/support/detached_memo.h"
#include "fuzz/support/fuzz_support.h"
#include "host/element_store.h"

#include <cstring>

namespace
{

using Archi_frame::Memo_record;

using Fuzz_levels = fuzz::Detached_memo<Archi_frame::Archi_mesh_memo>;

using Fuzz_outline = fuzz::Detached_memo<Archi_frame::Archi_polygon_memo>;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    Archi_frame::Mesh_level_counts counts;
    counts.points = bytes.take<std::int32_t>();
    counts.lines = bytes.take<std::int32_t>();
    Archi_frame::Polygon_counts outline_counts;
    outline_counts.points = bytes.take<std::int32_t>();
    outline_counts.contours = bytes.take<std::int32_t>();
    outline_counts.arcs = bytes.take<std::int32_t>();
    Memo_record memo;
    memo.mesh_levels = fuzz::take_handle(bytes);
    memo.mesh_level_ends = fuzz::take_handle(bytes);
    memo.coordinates = fuzz::take_handle(bytes);
    memo.heights = fuzz::take_handle(bytes);

    Fuzz_levels levels;
    levels.add_level_point(Archi_frame::Archi_point(7, 7, 7));
    if (levels.read_level_lines(counts, memo) && counts.points > 0 && counts.lines > 0)
    {
        Archi_frame::Mesh_level_counts written_counts;
        Memo_record written;
        FUZZ_CHECK(levels.write_level_lines(written_counts, written));
        Fuzz_levels again;
        FUZZ_CHECK(again.read_level_lines(written_counts, written));
        FUZZ_CHECK(again.get_level_line_count() == levels.get_level_line_count());
        host::dispose_memo_record(written);
    }
    else
    {
        FUZZ_CHECK(levels.get_level_line_count() >= 1);
    }

    Fuzz_outline outline;
    Archi_frame::Archi_polygon before;
    before.add_point(Archi_frame::Archi_point(7, 7, 7));
    outline.set_polygon(before);
    if (!Archi_frame::Archi_mesh_memo::read_outline(outline, counts, outline_counts, memo))
        FUZZ_CHECK(outline.get_polygon()->vertex_count(0) == 1);
    host::dispose_memo_record(memo);
    return 0;
}
