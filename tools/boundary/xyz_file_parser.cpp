#include "tools/boundary/xyz_file_parser.h"

#include "framework/base/alert.h"
#include "framework/base/host_api.h"
#include "framework/base/text_convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace
{

const char* const alert_title = "Import XYZ File";

void show_error(const std::string& message)
{
    Archi_frame::Archi_notify::alert(Archi_frame::alert_error, alert_title, message, "OK", "", "");
}

void show_read_error()
{
    show_error("Error reading from the import file.");
}

// Blank as the string trim sees it: spaces, tabs, NUL and carriage returns only. Runs of NUL
// or of spaces (sparse or padded files) are passed a word at a time.
bool is_blank(std::string_view line)
{
    std::size_t at = 0;
    for (; at + 8 <= line.size(); at += 8)
    {
        std::uint64_t word = 0;
        std::memcpy(&word, line.data() + at, 8);
        if (word != 0 && word != 0x2020202020202020ull)
            break;
    }
    for (; at < line.size(); ++at)
    {
        const char c = line[at];
        if (c != ' ' && c != '\t' && c != '\0' && c != '\r')
            return false;
    }
    return true;
}

bool digits_only(std::string_view text, bool allow_sign)
{
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            continue;
        if (i == 0 && allow_sign && (c == '+' || c == '-'))
            continue;
        return false;
    }
    return true;
}

// The numeric grammar (see xyz_is_number) on a view of the text.
bool is_number(std::string_view rest, bool integer_only, bool allow_exponent)
{
    // A NUL is no character of a number, wherever it stands.
    if (rest.find('\0') != std::string_view::npos)
        return false;
    // Only the exponent's letter has two cases; any other letter fails either way.
    const std::size_t exponent = rest.find_first_of("Ee");
    if (exponent != std::string_view::npos)
    {
        const std::string_view digits = rest.substr(exponent + 1);
        if (!allow_exponent || digits.empty() || !digits_only(digits, true))
            return false;
        rest = rest.substr(0, exponent);
    }
    const std::size_t point = rest.find('.');
    if (point != std::string_view::npos)
    {
        const std::string_view digits = rest.substr(point + 1);
        if (integer_only || digits.empty() || !digits_only(digits, false))
            return false;
        rest = rest.substr(0, point);
    }
    return digits_only(rest, true);
}

// What strtod reads of a field of the grammar, the common forms without the C library's
// locale and copying: a sign, digits, a point and an exponent. The rest ("-", "E5", a value
// out of range) goes to strtod itself.
double read_number(std::string_view field)
{
    const char* first = field.data();
    const char* last = first + field.size();
    if (first != last && *first == '+')
        ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end == first)
        value = std::strtod(std::string(field).c_str(), nullptr);
    return value;
}

// A field of the common forms read by from_chars alone, which also validates it: what it takes
// whole is of the grammar once its own extras are kept out (a second sign after "+", "inf" and
// "nan", a point without digits after it). False sends the field to the full grammar.
bool quick_number(std::string_view field, double& value)
{
    const char* first = field.data();
    const char* last = first + field.size();
    if (first != last && *first == '+')
        ++first;
    if (first != last && *first == '-' && first != field.data())
        return false;
    const char* lead = first != last && *first == '-' ? first + 1 : first;
    if (lead == last || !((*lead >= '0' && *lead <= '9') || *lead == '.'))
        return false;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        return false;
    const void* point = std::memchr(lead, '.', std::size_t(last - lead));
    if (point != nullptr)
    {
        const char* after = static_cast<const char*>(point) + 1;
        if (after == last || *after < '0' || *after > '9')
            return false;
    }
    return true;
}

// The quoted line data of an alert, a piece at a time: the text is cut after the byte limit (not
// inside a UTF-8 character) and a NUL, which no alert text can carry, is shown by name.
class quoted_data
{
  public:
    explicit quoted_data(std::size_t limit) : limit(limit) {}
    // False when the limit left some of the text out.
    bool add(std::string_view text)
    {
        for (const char c : text)
        {
            if (out.size() >= limit)
                return false;
            if (c == '\0')
                out += "<NUL>";
            else
                out += c;
        }
        return true;
    }
    // The quoted text, marked as cut when some was left out.
    std::string text(bool cut) const
    {
        if (!cut)
            return "\"" + out + "\"";
        std::size_t end = std::min(out.size(), limit);
        while (end > 0 && end < out.size() && (std::uint8_t(out[end]) & 0xC0) == 0x80)
            --end;
        return "\"" + out.substr(0, end) + "...\"";
    }

  private:
    std::size_t limit;
    std::string out;
};

void show_unread_encoding(const char* name)
{
    show_error(std::string("The import file is written in a text encoding (") + name +
               ") that the import does not read. Save it as UTF-8 or UTF-16 text and import it "
               "again.");
}

} // namespace

bool xyz_is_digits(const std::string& text, bool allow_sign)
{
    return digits_only(text, allow_sign);
}

bool xyz_is_number(const std::string& text, bool integer_only, bool allow_exponent)
{
    return is_number(text, integer_only, allow_exponent);
}

xyz_file_parser::xyz_file_parser(IO::File* file) : file(file), source(file) {}

xyz_file_parser::xyz_file_parser(IO::File* file, std::vector<std::int32_t> columns, char delimiter,
                                 bool merge_delimiters, std::int32_t start_row, double multiplier)
    : file(file), columns(std::move(columns)), delimiter(delimiter),
      merge_delimiters(merge_delimiters), start_row(start_row), multiplier(multiplier), source(file)
{
    for (const std::int32_t column : this->columns)
        max_column = std::max(max_column, column);
}

xyz_file_parser::~xyz_file_parser() = default;

bool xyz_file_parser::open()
{
    // Without a file object the open fails as a general error.
    const GSErrCode status = file == nullptr
                                 ? GSErrCode(-1)
                                 : file->Open(IO::File::ReadMode, IO::File::FailOnAccessDenied);
    if (status != 0)
    {
        if (std::uint32_t(status) == platform::api::err_access_denied)
            show_error("An 'Access Denied' error was encountered while attempting to open the "
                       "import file.  The file may be in use in another application.");
        else if (std::uint32_t(status) == platform::api::err_out_of_resources)
            show_error("There are insufficient system resources to open the import file.");
        else
            show_error("A general error occurred while attempting to open the import file.");
        return false;
    }
    points.clear();
    rows.clear();
    pending.clear();
    head = 0;
    scan = 0;
    exhausted = false;
    cancelled = false;
    delivered_lines = 0;
    next_report = 0;
    source.restart(digesting);
    return true;
}

bool xyz_file_parser::take_line(std::string_view& line)
{
    const void* found = scan < pending.size()
                            ? std::memchr(pending.data() + scan, '\n', pending.size() - scan)
                            : nullptr;
    if (found == nullptr)
    {
        scan = pending.size();
        return false;
    }
    const auto feed = std::size_t(static_cast<const char*>(found) - pending.data());
    std::size_t end = feed;
    if (end > head && pending[end - 1] == '\r')
        --end;
    line = std::string_view(pending.data() + head, end - head);
    head = feed + 1;
    scan = head;
    return true;
}

std::int32_t xyz_file_parser::next_line(std::string_view& line)
{
    line = std::string_view();
    // Lines already read are delivered without asking the file anything.
    if (take_line(line))
        return xyz_line_read;
    while (!exhausted)
    {
        // Only the delivered text is dropped, so the search for the line end goes on where
        // it stopped and a long line is read in linear time.
        pending.erase(0, head);
        scan -= head;
        head = 0;
        switch (source.fill(pending))
        {
        case xyz_text_source::fill_status::appended:
            if (take_line(line))
                return xyz_line_read;
            continue;
        case xyz_text_source::fill_status::exhausted:
            exhausted = true;
            break;
        case xyz_text_source::fill_status::refused:
            show_unread_encoding(source.refused_name());
            return xyz_error;
        case xyz_text_source::fill_status::failed:
            show_read_error();
            return xyz_error;
        }
    }
    // The last line needs no line end.
    line = std::string_view(pending.data() + head, pending.size() - head);
    head = pending.size();
    scan = head;
    return line.empty() ? xyz_file_exhausted : xyz_line_read;
}

std::int32_t xyz_file_parser::read_line(std::string& line)
{
    std::string_view view;
    const std::int32_t status = next_line(view);
    line.assign(view);
    return status;
}

void xyz_file_parser::split_views(std::string_view line, std::vector<std::string_view>& fields,
                                  std::size_t limit) const
{
    fields.clear();
    std::size_t start = 0;
    while (fields.size() < limit)
    {
        const std::size_t cut = line.find(delimiter, start);
        if (cut == std::string_view::npos)
        {
            if (start < line.size())
                fields.push_back(line.substr(start));
            return;
        }
        if (!(merge_delimiters && cut == start))
            fields.push_back(line.substr(start, cut - start));
        start = cut + 1;
    }
}

Archi_frame::Archi_string_list xyz_file_parser::split_fields(const std::string& line) const
{
    std::vector<std::string_view> views;
    split_views(line, views);
    Archi_frame::Archi_string_list fields;
    for (const std::string_view field : views)
        fields.add(std::string(field));
    return fields;
}

std::string xyz_file_parser::quote(const Archi_frame::Archi_string_list& fields) const
{
    quoted_data quoted(quoted_bytes);
    for (std::int32_t i = 0; i < fields.count(); ++i)
        if ((i > 0 && !quoted.add(std::string_view(&delimiter, 1))) || !quoted.add(fields.at(i)))
            return quoted.text(true);
    return quoted.text(false);
}

std::string xyz_file_parser::quote(std::string_view line) const
{
    // The fields as split_fields cuts them, joined again, taken only as far as they are shown.
    quoted_data quoted(quoted_bytes);
    std::size_t start = 0;
    bool first = true;
    while (true)
    {
        const std::size_t cut = line.find(delimiter, start);
        const bool last = cut == std::string_view::npos;
        const std::string_view field = last ? line.substr(start) : line.substr(start, cut - start);
        const bool kept = last ? !field.empty() : !(merge_delimiters && field.empty());
        if (kept)
        {
            if ((!first && !quoted.add(std::string_view(&delimiter, 1))) || !quoted.add(field))
                return quoted.text(true);
            first = false;
        }
        if (last)
            return quoted.text(false);
        start = cut + 1;
    }
}

bool xyz_file_parser::coordinate(std::string_view field, double& value) const
{
    if (!quick_number(field, value))
    {
        if (is_blank(field) || !is_number(field, false, true))
            return false;
        value = read_number(field);
    }
    value *= multiplier;
    // A coordinate that overflows, alone or multiplied, is no coordinate either.
    return std::isfinite(value);
}

bool xyz_file_parser::check_columns(const Archi_frame::Archi_string_list& fields,
                                    std::int64_t line_number, bool report) const
{
    if (columns.size() == 3 && max_column < fields.count())
        return true;
    if (report)
        show_error("Insufficient columns at line " + std::to_string(line_number) +
                   " of the import file.\r\n\r\nLine Data: " + quote(fields));
    return false;
}

bool xyz_file_parser::check_numbers(const Archi_frame::Archi_string_list& fields,
                                    std::int64_t line_number, bool report) const
{
    for (const std::int32_t column : columns)
    {
        double value = 0.0;
        if (coordinate(fields.at(column), value))
            continue;
        if (report)
            show_error("Line " + std::to_string(line_number) +
                       " contains invalid coordinate data.\r\n\r\nLine Data: " + quote(fields));
        return false;
    }
    return true;
}

std::int32_t xyz_file_parser::parse_line(const Archi_frame::Archi_string_list& fields,
                                         std::int64_t line_number, bool report)
{
    if (!check_columns(fields, line_number, report))
        return xyz_error;
    // Each coordinate read once; a bad one is reported by the number check.
    double xyz[3] = {};
    for (std::size_t k = 0; k < 3; ++k)
        if (!coordinate(fields.at(columns[k]), xyz[k]))
        {
            check_numbers(fields, line_number, report);
            return xyz_error;
        }
    points.emplace_back(xyz[0], xyz[1], xyz[2]);
    return xyz_point_added;
}

bool xyz_file_parser::read_point(std::string_view line, double (&xyz)[3]) const
{
    // Only the fields up to the last coordinate column are cut out.
    std::string_view fields[3];
    std::int32_t index = 0;
    std::size_t start = 0;
    while (index <= max_column)
    {
        const std::size_t cut = line.find(delimiter, start);
        std::string_view field;
        if (cut == std::string_view::npos)
        {
            if (start >= line.size())
                return false;
            field = line.substr(start);
            start = line.size();
        }
        else
        {
            field = line.substr(start, cut - start);
            start = cut + 1;
            if (merge_delimiters && field.empty())
                continue;
        }
        for (std::size_t k = 0; k < 3; ++k)
            if (columns[k] == index)
                fields[k] = field;
        ++index;
    }
    for (std::size_t k = 0; k < 3; ++k)
        if (!coordinate(fields[k], xyz[k]))
            return false;
    return true;
}

void xyz_file_parser::report_line(std::string_view line, std::int64_t line_number,
                                  bool report) const
{
    if (!report)
        return;
    std::vector<std::string_view> fields;
    split_views(line, fields, std::size_t(std::max(max_column, 0)) + 1);
    if (!(columns.size() == 3 && std::size_t(max_column) < fields.size()))
    {
        show_error("Insufficient columns at line " + std::to_string(line_number) +
                   " of the import file.\r\n\r\nLine Data: " + quote(line));
        return;
    }
    show_error("Line " + std::to_string(line_number) +
               " contains invalid coordinate data.\r\n\r\nLine Data: " + quote(line));
}

void xyz_file_parser::reserve_points()
{
    // The lines delivered so far over the bytes they took, scaled to the whole file, with a
    // little over for lines longer than the average: the points then grow in place.
    const std::uint64_t read = source.bytes_read() - (pending.size() - head);
    const std::uint64_t lines = delivered_lines;
    if (read == 0 || lines < 64)
    {
        points.reserve(std::max<std::size_t>(64, points.size() * 2));
        return;
    }
    const auto expected =
        std::uint64_t((long double)(lines) * (long double)(source.length()) / (long double)(read));
    const std::uint64_t wanted = std::max<std::uint64_t>(expected + expected / 64 + 64,
                                                         points.size() + points.size() / 2 + 16);
    points.reserve(std::size_t(std::min<std::uint64_t>(wanted, source.length() / 2 + 16)));
}

bool xyz_file_parser::moving_on()
{
    const std::uint64_t length = source.length();
    // The place in the file: exact for a file read byte for byte, by the blocks read else.
    const std::uint64_t position =
        source.verbatim() ? source.bytes_read() - (pending.size() - head) : source.bytes_read();
    if (position < next_report)
        return true;
    next_report = position + std::max<std::uint64_t>(length / 100, 1);
    if (progress(position, length))
        return true;
    cancelled = true;
    return false;
}

bool xyz_file_parser::parse(bool preview_only, bool report)
{
    if (!open())
        return false;
    const bool three_columns =
        columns.size() == 3 && columns[0] >= 0 && columns[1] >= 0 && columns[2] >= 0;
    std::int64_t line_number = 0;
    std::int64_t stored = 0;
    std::int32_t status = xyz_line_read;
    std::string_view line;
    std::vector<std::string_view> views;
    while ((status = next_line(line)) == xyz_line_read)
    {
        ++line_number;
        delivered_lines = std::uint64_t(line_number);
        if (progress && !moving_on())
        {
            status = xyz_error;
            break;
        }
        if (line_number < start_row)
            continue;
        if (!preview_only && three_columns)
        {
            double xyz[3];
            if (read_point(line, xyz))
            {
                if (points.size() == points.capacity())
                    reserve_points();
                points.emplace_back(xyz[0], xyz[1], xyz[2]);
                continue;
            }
        }
        if (is_blank(line))
            continue;
        if (preview_only)
        {
            // The table shows at most preview_fields columns; the rest of a line is not kept.
            split_views(line, views, std::size_t(preview_fields));
            Archi_frame::Archi_string_list fields;
            for (const std::string_view field : views)
                fields.add(std::string(field));
            rows.push_back(std::move(fields));
            if (++stored >= preview_lines)
                break;
        }
        else
        {
            report_line(line, line_number, report);
            status = xyz_error;
            break;
        }
    }
    if (status == xyz_file_exhausted && progress && !cancelled)
        progress(source.length(), source.length());
    file->Close();
    return status != xyz_error;
}

std::int32_t xyz_file_parser::detect_delimiter()
{
    if (!open())
        return xyz_delimiter_none;
    std::int64_t tabs = 0;
    std::int64_t commas = 0;
    std::int64_t semicolons = 0;
    std::string_view line;
    for (std::int64_t number = 1; number <= preview_lines && next_line(line) == xyz_line_read;
         ++number)
    {
        // Trimmed as Archi_frame::trim does, without a copy of the line.
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\0' || c == '\r'; };
        while (!line.empty() && blank(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && blank(line.back()))
            line.remove_suffix(1);
        tabs += std::count(line.begin(), line.end(), '\t');
        commas += std::count(line.begin(), line.end(), ',');
        semicolons += std::count(line.begin(), line.end(), ';');
    }
    file->Close();
    const std::int64_t most = std::max({tabs, commas, semicolons});
    if (most == 0)
        return xyz_delimiter_none;
    if (semicolons == most)
        return xyz_delimiter_semicolon;
    if (commas == most)
        return xyz_delimiter_comma;
    return xyz_delimiter_tab;
}

bool xyz_file_parser::read_digest(std::uint64_t& digest)
{
    digesting = true;
    if (!open())
        return false;
    xyz_text_source::fill_status status = xyz_text_source::fill_status::appended;
    while (status == xyz_text_source::fill_status::appended)
    {
        pending.clear();
        status = source.fill(pending);
    }
    pending.clear();
    file->Close();
    if (status == xyz_text_source::fill_status::failed)
        show_read_error();
    else if (status == xyz_text_source::fill_status::refused)
        show_unread_encoding(source.refused_name());
    digest = source.digest();
    return status == xyz_text_source::fill_status::exhausted;
}
