// The polyline memo a placed polyline brings from the host. Input: the count block's
// coordinates, parts and arcs (each an i32), a byte saying which optional handles are there (1
// the part ends, 2 the arcs, 4 the z values), then the coordinates' handle and each optional
// handle as a 16-bit length and that many bytes. A read that fails keeps the parts held
// before; one that succeeds over plain coordinates, written back with ids and z, reads again
// into as many parts. No handle outlives the input.

#include "framework/elements/polyline.h"
#include "fuzz/support/detached_memo.h"
#include "fuzz/support/fuzz_support.h"
#include "host/element_store.h"

#include <cmath>
#include <cstring>

namespace
{

using Archi_frame::Memo_record;

class Fuzz_polyline : public fuzz::Detached_memo<Archi_frame::Archi_polyline_memo>
{
  public:
    const std::vector<Archi_frame::Archi_path>& held() const { return parts; }
};

bool plain(const std::vector<Archi_frame::Archi_path>& parts)
{
    for (const Archi_frame::Archi_path& path : parts)
        for (std::int32_t v = 0; v < path.vertex_count(); ++v)
        {
            const auto& vertex = path.get_vertex(v);
            for (double c : {vertex.get_x(), vertex.get_y(), vertex.get_z(), vertex.get_angle()})
                if (!(std::fabs(c) < 1e9))
                    return false;
        }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    Archi_frame::Archi_polyline_memo::Counts counts;
    counts.coordinates = bytes.take<std::int32_t>();
    counts.parts = bytes.take<std::int32_t>();
    counts.arcs = bytes.take<std::int32_t>();
    const std::uint8_t present = bytes.take<std::uint8_t>();
    Memo_record memo;
    memo.coordinates = fuzz::take_handle(bytes);
    if (present & 1)
        memo.contour_ends = fuzz::take_handle(bytes);
    if (present & 2)
        memo.arcs = fuzz::take_handle(bytes);
    if (present & 4)
        memo.heights = fuzz::take_handle(bytes);

    Fuzz_polyline polyline;
    Archi_frame::Archi_path before(5, false);
    before.add_point(Archi_frame::Archi_point(7, 7, 7));
    polyline.set_path(before);
    const std::int32_t counted = counts.coordinates;
    if (!polyline.read_polyline(counts, memo))
    {
        FUZZ_CHECK(polyline.held().size() == 1 && polyline.held().front().vertex_count() == 1);
    }
    else
    {
        FUZZ_CHECK(counts.coordinates >= 1 && counts.coordinates <= counted);
        if (plain(polyline.held()))
        {
            Archi_frame::Archi_polyline_memo::Counts written_counts;
            Memo_record written;
            FUZZ_CHECK(polyline.write_polyline(written_counts, written, true, true));
            Fuzz_polyline again;
            FUZZ_CHECK(again.read_polyline(written_counts, written));
            FUZZ_CHECK(again.held().size() == polyline.held().size());
            host::dispose_memo_record(written);
        }
    }
    host::dispose_memo_record(memo);
    return 0;
}
