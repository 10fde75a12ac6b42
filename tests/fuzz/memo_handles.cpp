// The memo handles an element brings from the host, as the polygon and gable memos read them.
// Input: the polygon counts (points, contours and arcs, each an i32), a byte saying which
// optional handles are there (1 vertex ids, 2 heights, 4 arcs), then for the coordinates and
// each optional handle a 16-bit length and that many bytes, then the gable handle's bytes. A
// read that fails keeps the polygon held before; one that succeeds, written back, reads again
// to the same contours; gables come one per whole 88 bytes and write back byte for byte. No
// handle outlives the input.

#include "framework/database/gable_memo.h"
#include "framework/database/polygon_memo.h"
#include "fuzz/support/detached_memo.h"
#include "fuzz/support/fuzz_support.h"
#include "host/element_store.h"

#include <cmath>
#include <cstring>

namespace
{

using Archi_frame::Memo_record;

class Fuzz_polygon : public fuzz::Detached_memo<Archi_frame::Archi_polygon_memo>
{
  public:
    const Archi_frame::Archi_polygon& held() const { return polygon; }
};

using Fuzz_gables = fuzz::Detached_memo<Archi_frame::Archi_gable_memo>;

// Every contour has two vertices or more and plain coordinates: such a polygon reads back as
// it was written.
bool round_trips(const Archi_frame::Archi_polygon& polygon)
{
    for (std::int32_t k = 0; k <= polygon.hole_count(); ++k)
    {
        const Archi_frame::Archi_polygon& contour = k == 0 ? polygon : polygon.get_hole(k);
        if (contour.vertex_count(0) < 2)
            return false;
        for (std::int32_t v = 0; v < contour.vertex_count(0); ++v)
        {
            const auto& vertex = contour.get_vertex(v);
            for (double c : {vertex.get_x(), vertex.get_y(), vertex.get_z(), vertex.get_angle()})
            {
                if (!(std::fabs(c) < 1e9))
                    return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    Archi_frame::Polygon_counts counts;
    counts.points = bytes.take<std::int32_t>();
    counts.contours = bytes.take<std::int32_t>();
    counts.arcs = bytes.take<std::int32_t>();
    const std::uint8_t present = bytes.take<std::uint8_t>();
    Memo_record memo;
    memo.coordinates = fuzz::take_handle(bytes);
    if (present & 1)
        memo.vertex_ids = fuzz::take_handle(bytes);
    if (present & 2)
        memo.heights = fuzz::take_handle(bytes);
    if (present & 4)
        memo.arcs = fuzz::take_handle(bytes);
    memo.gables = fuzz::handle_of(bytes.rest());

    Fuzz_polygon polygon;
    Archi_frame::Archi_polygon before;
    before.add_point(Archi_frame::Archi_point(7, 7, 7));
    polygon.set_polygon(before);
    if (!polygon.read_memo(counts, memo))
    {
        FUZZ_CHECK(polygon.held().vertex_count(0) == 1);
    }
    else if (round_trips(polygon.held()))
    {
        Archi_frame::Polygon_counts written_counts;
        Memo_record written;
        FUZZ_CHECK(polygon.write_memo(written_counts, written, true, true));
        Fuzz_polygon again;
        FUZZ_CHECK(again.read_memo(written_counts, written));
        FUZZ_CHECK(again.held().hole_count() == polygon.held().hole_count());
        FUZZ_CHECK(again.held().vertex_count(-1) == polygon.held().vertex_count(-1));
        host::dispose_memo_record(written);
    }

    Fuzz_gables gables;
    FUZZ_CHECK(gables.read_memo(memo));
    const GSSize gable_bytes = BMGetHandleSize(memo.gables);
    FUZZ_CHECK(gables.get_gables().size() == std::size_t(gable_bytes) / 88);
    Memo_record written;
    FUZZ_CHECK(gables.write_memo(written));
    FUZZ_CHECK(BMGetHandleSize(written.gables) == GSSize(gables.get_gables().size() * 88));
    if (!gables.get_gables().empty())
        FUZZ_CHECK(std::memcmp(*written.gables, *memo.gables, gables.get_gables().size() * 88) ==
                   0);
    host::dispose_memo_record(written);
    host::dispose_memo_record(memo);
    return 0;
}
