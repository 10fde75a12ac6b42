// A roof's memo as the host hands it over: the outline and the 16-byte records the roof
// carries for the host. Input: the polygon counts (points, contours, arcs, each an i32), the
// coordinates and the contour ends (each a 16-bit length and that many bytes), then the extra
// records' bytes. A memo whose outline does not read leaves no extra records; one that reads
// holds one record per whole 16 bytes, and writes them back byte for byte with nothing of a
// trailing partial record. No handle outlives the input.

#include "framework/elements/roof.h"
#include "fuzz/support/detached_memo.h"
#include "fuzz/support/fuzz_support.h"
#include "host/element_store.h"

#include <cstring>

namespace
{

using Archi_frame::Memo_record;

using Fuzz_roof = fuzz::Detached_memo<Archi_frame::Archi_roof_memo>;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    Archi_frame::Polygon_counts counts;
    counts.points = bytes.take<std::int32_t>();
    counts.contours = bytes.take<std::int32_t>();
    counts.arcs = bytes.take<std::int32_t>();
    Memo_record memo;
    memo.coordinates = fuzz::take_handle(bytes);
    memo.contour_ends = fuzz::take_handle(bytes);
    const std::string_view extras = bytes.rest();
    memo.roof_extras = fuzz::handle_of(extras);

    Fuzz_roof roof;
    if (!roof.read_memo(counts, memo))
    {
        FUZZ_CHECK(roof.get_extra_records().empty());
        host::dispose_memo_record(memo);
        return 0;
    }
    const std::size_t whole = extras.size() / 16;
    FUZZ_CHECK(roof.get_extra_records().size() == whole);

    Archi_frame::Polygon_counts written_counts;
    Memo_record written;
    if (roof.write_memo(written_counts, written))
    {
        if (whole == 0)
            FUZZ_CHECK(written.roof_extras == nullptr);
        else
        {
            FUZZ_CHECK(BMGetHandleSize(written.roof_extras) == GSSize(whole * 16));
            FUZZ_CHECK(std::memcmp(*written.roof_extras, extras.data(), whole * 16) == 0);
        }
        Fuzz_roof again;
        if (again.read_memo(written_counts, written))
            FUZZ_CHECK(again.get_extra_records() == roof.get_extra_records());
    }
    host::dispose_memo_record(written);
    host::dispose_memo_record(memo);
    return 0;
}
