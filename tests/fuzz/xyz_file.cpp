// The XYZ survey file reader on a file of the fuzzer's bytes. The first bytes choose the
// settings (delimiter, merging, columns, start row, multiplier); the rest is the file. Every
// pass closes the file and shows at most one alert; the delimiter guess is one of its four
// codes; the preview keeps at most 1,001 rows of at most 300 fields and no points; the import
// keeps no rows, and every point it keeps is finite and comes from its own line; a refused text
// encoding alerts in every pass, and an alert's quoted line is cut short.

#include "framework/base/alert.h"
#include "fuzz/support/fuzz_support.h"
#include "host/host.h"
#include "platform/io/file.h"
#include "platform/io/location.h"
#include "tools/boundary/xyz_file_parser.h"

#include <algorithm>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment(true);
    environment.fresh_host();
    fuzz::No_leak no_leak;

    fuzz::Byte_reader reader(data, size);
    const char delimiters[] = {',', ' ', '\t', ';'};
    const double multipliers[] = {1.0, 0.001, 1e10, 0.0};
    const std::uint8_t settings = reader.take<std::uint8_t>();
    const char delimiter = delimiters[settings & 3];
    const bool merge = (settings & 4) != 0;
    const double multiplier = multipliers[(settings >> 3) & 3];
    const std::int32_t start_row = std::int32_t(settings >> 5) - 1;
    std::vector<std::int32_t> columns;
    const std::uint32_t column_count = 2 + reader.take_below(3);
    for (std::uint32_t i = 0; i < column_count; ++i)
        columns.push_back(std::int32_t(reader.take_below(6)) - 1);
    const std::string_view text = reader.rest();
    environment.write_posix("survey.xyz", text);
    const std::size_t line_ends = std::size_t(std::count(text.begin(), text.end(), '\n'));
    // A UTF-32 mark is refused, with its alert, by every pass.
    const bool refused = text.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4) ||
                         text.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4);
    const std::size_t refusals = refused ? 1 : 0;

    IO::File file(IO::Location("C:\\survey.xyz"));
    const auto alerts_after = [&](std::size_t before)
    { return environment.host().alerts().size() - before; };

    std::size_t before = environment.host().alerts().size();
    const std::int32_t guess = xyz_file_parser(&file).detect_delimiter();
    FUZZ_CHECK(guess >= 0 && guess <= 3);
    FUZZ_CHECK(!file.IsOpen());
    FUZZ_CHECK(alerts_after(before) == refusals);

    before = environment.host().alerts().size();
    xyz_file_parser preview(&file, columns, delimiter, merge, start_row, multiplier);
    FUZZ_CHECK(preview.parse(true, true) != refused);
    FUZZ_CHECK(!file.IsOpen());
    FUZZ_CHECK(alerts_after(before) == refusals);
    FUZZ_CHECK(preview.get_rows().size() <= 1001 && preview.get_rows().size() <= line_ends + 1);
    for (const auto& row : preview.get_rows())
        FUZZ_CHECK(row.count() <= xyz_file_parser::preview_fields);
    FUZZ_CHECK(preview.get_points().empty());

    before = environment.host().alerts().size();
    xyz_file_parser import(&file, columns, delimiter, merge, start_row, multiplier);
    const bool read = import.parse(false, true);
    FUZZ_CHECK(!file.IsOpen());
    FUZZ_CHECK(alerts_after(before) == (read ? 0u : 1u));
    // An alert quotes a cut line.
    for (std::size_t i = before; i < environment.host().alerts().size(); ++i)
        FUZZ_CHECK(environment.host().alerts()[i].alert.message.size() < 1200);
    FUZZ_CHECK(import.get_rows().empty());
    FUZZ_CHECK(import.get_points().size() <= line_ends + 1);
    FUZZ_CHECK(read || refused || import.get_points().size() < preview.get_rows().size() ||
               preview.get_rows().size() == 1001);
    for (const Archi_frame::Archi_point& point : import.get_points())
        FUZZ_CHECK(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z));
    return 0;
}
