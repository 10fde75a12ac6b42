// The cut line a placed section or elevation marker brings from the host. Input: the record's
// point count (i16), then the coordinates' handle as a 16-bit length and that many bytes; the
// memo's plain pointer points into it, as the host's does. A read never takes more points than
// the count or the handle holds; one that succeeds is written back with its count and reads
// again into as many points. No handle outlives the input.

#include "framework/elements/cut_plane.h"
#include "fuzz/support/detached_memo.h"
#include "fuzz/support/fuzz_support.h"

#include <algorithm>
#include <cstring>

namespace
{

using Archi_frame::Memo_record;

class Fuzz_cut_line : public fuzz::Detached_memo<Archi_frame::Archi_cutplane_memo>
{
  public:
    std::int32_t points() const { return cut_line.vertex_count(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    const auto count = bytes.take<std::int16_t>();
    const std::string_view points = bytes.take_bytes(bytes.take<std::uint16_t>());
    Memo_record memo;
    memo.coordinates = fuzz::handle_of(points);
    memo.cut_line = *memo.coordinates;

    Fuzz_cut_line line;
    const bool read = line.read_cut_line(count, memo);
    FUZZ_CHECK(line.points() <= std::max<std::int32_t>(count, 0));
    FUZZ_CHECK(static_cast<std::size_t>(line.points()) <= points.size() / 16);
    FUZZ_CHECK(read == (line.points() > 0));
    if (read)
    {
        Memo_record written;
        std::int16_t written_count = 0;
        FUZZ_CHECK(line.write_cut_line(written_count, written));
        FUZZ_CHECK(written_count == line.points());
        written.cut_line = *written.coordinates;
        Fuzz_cut_line again;
        FUZZ_CHECK(again.read_cut_line(written_count, written));
        FUZZ_CHECK(again.points() == line.points());
        BMKillHandle(&written.coordinates);
    }
    BMKillHandle(&memo.coordinates);
    return 0;
}
