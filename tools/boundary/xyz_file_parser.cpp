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

} // namespace

bool xyz_is_digits(const std::string& text, bool allow_sign)
{
    return digits_only(text, allow_sign);
}

bool xyz_is_number(const std::string& text, bool integer_only, bool allow_exponent)
{
    return is_number(text, integer_only, allow_exponent);
}

xyz_file_parser::xyz_file_parser(IO::File* file) : file(file) {}

xyz_file_parser::xyz_file_parser(IO::File* file, std::vector<std::int32_t> columns, char delimiter,
                                 bool merge_delimiters, std::int32_t start_row, double multiplier)
    : file(file), columns(std::move(columns)), delimiter(delimiter),
      merge_delimiters(merge_delimiters), start_row(start_row), multiplier(multiplier)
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
    return true;
}

bool xyz_file_parser::take_line(std::string& line)
{
    const std::size_t feed = pending.find('\n', scan);
    if (feed == std::string::npos)
    {
        scan = pending.size();
        return false;
    }
    std::size_t end = feed;
    if (end > head && pending[end - 1] == '\r')
        --end;
    line.assign(pending, head, end - head);
    head = feed + 1;
    scan = head;
    return true;
}

std::int32_t xyz_file_parser::read_line(std::string& line)
{
    line.clear();
    // Lines already read are delivered without asking the file anything.
    if (take_line(line))
        return xyz_line_read;
    std::uint64_t length = 0;
    std::uint64_t position = 0;
    if (file == nullptr || file->GetDataLength(&length) != 0 || file->GetPosition(&position) != 0)
    {
        show_read_error();
        return xyz_error;
    }
    while (!take_line(line))
    {
        if (position >= length)
        {
            // The last line needs no line end.
            line.assign(pending, head);
            pending.clear();
            head = 0;
            scan = 0;
            return line.empty() ? xyz_file_exhausted : xyz_line_read;
        }
        // Only the delivered text is dropped, so the search for the line end goes on where
        // it stopped and a long line is read in linear time.
        pending.erase(0, head);
        scan -= head;
        head = 0;
        const std::uint32_t count =
            std::uint32_t(std::min<std::uint64_t>(chunk_size, length - position));
        const std::size_t before = pending.size();
        pending.resize(before + count);
        std::uint32_t got = 0;
        // Appended by count: a NUL byte stays in its field rather than cutting off its chunk.
        if (file->ReadBin(pending.data() + before, count, &got) != 0 || got != count)
        {
            pending.resize(before);
            show_read_error();
            return xyz_error;
        }
        position += count;
    }
    return xyz_line_read;
}

void xyz_file_parser::split_views(std::string_view line,
                                  std::vector<std::string_view>& fields) const
{
    fields.clear();
    std::size_t start = 0;
    for (std::size_t cut = line.find(delimiter); cut != std::string_view::npos;
         cut = line.find(delimiter, start))
    {
        if (!(merge_delimiters && cut == start))
            fields.push_back(line.substr(start, cut - start));
        start = cut + 1;
    }
    if (start < line.size())
        fields.push_back(line.substr(start));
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

std::string xyz_file_parser::join(const Archi_frame::Archi_string_list& fields) const
{
    std::string joined;
    for (std::int32_t i = 0; i < fields.count(); ++i)
    {
        if (i > 0)
            joined += delimiter;
        joined += fields.at(i);
    }
    return joined;
}

bool xyz_file_parser::coordinate(std::string_view field, double& value) const
{
    if (is_blank(field) || !is_number(field, false, true))
        return false;
    value = read_number(field) * multiplier;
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
                   " of the import file.\r\n\r\nLine Data: \"" + join(fields) + "\"");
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
                       " contains invalid coordinate data.\r\n\r\nLine Data: \"" + join(fields) +
                       "\"");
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

bool xyz_file_parser::parse(bool preview_only, bool report)
{
    if (!open())
        return false;
    std::int64_t line_number = 0;
    std::int64_t stored = 0;
    std::int32_t status = xyz_line_read;
    std::string line;
    std::vector<std::string_view> views;
    while ((status = read_line(line)) == xyz_line_read)
    {
        ++line_number;
        if (line_number < start_row || is_blank(line))
            continue;
        // A good data line is read from views of its fields; any other takes the checks'
        // road with their alerts.
        if (!preview_only && columns.size() == 3 && columns[0] >= 0 && columns[1] >= 0 &&
            columns[2] >= 0)
        {
            split_views(line, views);
            double xyz[3] = {};
            if (std::size_t(max_column) < views.size() && coordinate(views[columns[0]], xyz[0]) &&
                coordinate(views[columns[1]], xyz[1]) && coordinate(views[columns[2]], xyz[2]))
            {
                points.emplace_back(xyz[0], xyz[1], xyz[2]);
                continue;
            }
        }
        const Archi_frame::Archi_string_list fields = split_fields(line);
        if (preview_only)
        {
            // The import keeps no fields, so its memory does not grow with the file's text.
            rows.push_back(fields);
            if (++stored >= preview_lines)
                break;
        }
        else if ((status = parse_line(fields, line_number, report)) == xyz_error)
            break;
    }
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
    std::string line;
    for (std::int64_t number = 1; number <= preview_lines && read_line(line) == xyz_line_read;
         ++number)
    {
        const std::string trimmed = Archi_frame::trim(line);
        tabs += std::count(trimmed.begin(), trimmed.end(), '\t');
        commas += std::count(trimmed.begin(), trimmed.end(), ',');
        semicolons += std::count(trimmed.begin(), trimmed.end(), ';');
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
