#pragma once

// The reader of an XYZ survey file: one point a line, its coordinates in delimited columns.
// The import wizard makes one parser per pass (delimiter guess, preview, offset, import); a pass
// opens the file, reads it from the start in growing blocks (xyz_text_source) and closes it.
// Lines are cut out of the text read in place and only the coordinate fields of a data line are
// looked at. The parser never owns the file object and knows nothing of dialogs: failures are
// alerts titled "Import XYZ File".

#include "framework/base/string_list.h"
#include "framework/files/file.h"
#include "framework/geometry/point.h"
#include "tools/boundary/xyz_text_source.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Status codes of a line read and of a data line parsed.
inline constexpr std::int32_t xyz_line_read = 0;
inline constexpr std::int32_t xyz_file_exhausted = 1;
inline constexpr std::int32_t xyz_point_added = 2;
inline constexpr std::int32_t xyz_error = 3;

// Delimiter guesses.
inline constexpr std::int32_t xyz_delimiter_tab = 0;
inline constexpr std::int32_t xyz_delimiter_comma = 1;
inline constexpr std::int32_t xyz_delimiter_semicolon = 2;
inline constexpr std::int32_t xyz_delimiter_none = 3;

// The numeric grammar of a coordinate field: an optionally signed integer part (which may be
// empty or a bare sign), then optionally "." and digits, then optionally "E" (either case) and
// optionally signed digits. So ".5", "-", "+" and "E5" pass, "5." and "1E" fail, and no space
// or other character is allowed anywhere. The empty text passes.
bool xyz_is_number(const std::string& text, bool integer_only, bool allow_exponent);
// Every character a digit, the first one also "+" or "-" when a sign is allowed; the empty text
// passes.
bool xyz_is_digits(const std::string& text, bool allow_sign);

class xyz_file_parser
{
  public:
    // The largest number of lines the preview stores and the delimiter guess counts.
    static constexpr std::int64_t preview_lines = 1001;
    // The preview keeps at most this many fields of a line: the table shows no more columns.
    static constexpr std::int32_t preview_fields = 300;
    // An alert quotes at most this many bytes of a line's data, then "...".
    static constexpr std::size_t quoted_bytes = 200;

    // Told how far a pass has read (bytes of the file, and its length) whenever it has gone
    // another hundredth of the file; answers false to stop the pass.
    using progress_call = std::function<bool(std::uint64_t position, std::uint64_t length)>;

    // What a pass reads the file by.
    struct settings
    {
        std::vector<std::int32_t> columns;
        char delimiter = ' ';
        bool merge_delimiters = false;
        std::int32_t start_row = 1;
        double multiplier = 1.0;
        bool operator==(const settings& other) const
        {
            return columns == other.columns && delimiter == other.delimiter &&
                   merge_delimiters == other.merge_delimiters && start_row == other.start_row &&
                   multiplier == other.multiplier;
        }
    };

    // Space delimiter, start row 1, no columns: for the delimiter guess.
    explicit xyz_file_parser(IO::File* file);
    // `columns` holds the 0-based field indexes of X, Y and Z (-1: not assigned).
    xyz_file_parser(IO::File* file, std::vector<std::int32_t> columns, char delimiter,
                    bool merge_delimiters, std::int32_t start_row, double multiplier);
    xyz_file_parser(const xyz_file_parser&) = delete;
    xyz_file_parser& operator=(const xyz_file_parser&) = delete;
    virtual ~xyz_file_parser();

    // Opens the file for reading and empties the results of an earlier pass; a failure shows
    // its alert and answers false.
    bool open();
    // The next line without its LF or CR LF (a lone CR is text): xyz_line_read, or
    // xyz_file_exhausted when nothing is left, or xyz_error after the read alert. NUL bytes
    // are kept as they are.
    std::int32_t read_line(std::string& line);
    // The fields between delimiters, untrimmed; empty ones dropped when merging, and no empty
    // field after a trailing delimiter. The alerts quote them joined by the delimiter, cut
    // after quoted_bytes and with a NUL shown as "<NUL>".
    Archi_frame::Archi_string_list split_fields(const std::string& line) const;
    // Three columns, all within the fields; else, when reporting, the "Insufficient columns"
    // alert naming the line.
    bool check_columns(const Archi_frame::Archi_string_list& fields, std::int64_t line_number,
                       bool report) const;
    // Each of X, Y, Z a number of the grammar, not blank, and finite once multiplied; else,
    // when reporting, the invalid-coordinate alert naming the line.
    bool check_numbers(const Archi_frame::Archi_string_list& fields, std::int64_t line_number,
                       bool report) const;
    // Both checks, then the point appended: xyz_point_added or xyz_error.
    std::int32_t parse_line(const Archi_frame::Archi_string_list& fields, std::int64_t line_number,
                            bool report);
    // One pass over the file. The preview stores the fields of the first 1,001 data lines (at
    // most preview_fields of each) and checks nothing; the import stores the points and no
    // fields. False when the file did not open, a read failed, a data line was bad (the points
    // before it stay) or the progress call stopped the pass.
    bool parse(bool preview_only, bool report);
    void set_progress(progress_call call) { progress = std::move(call); }
    // The last pass was stopped by its progress call.
    bool was_cancelled() const { return cancelled; }
    // The digest of the bytes the last pass read (kept by the passes after keep_digest only).
    void keep_digest() { digesting = true; }
    std::uint64_t digest() const { return source.digest(); }
    settings get_settings() const
    {
        return {columns, delimiter, merge_delimiters, start_row, multiplier};
    }
    // Reads the whole file for its digest only; false (after the alert) when it cannot.
    bool read_digest(std::uint64_t& digest);
    // Hands the points over, leaving none.
    std::vector<Archi_frame::Archi_point> take_points() { return std::move(points); }
    // Counts tabs, commas and semicolons in the first 1,001 lines (each trimmed) and answers
    // the most frequent (ties: semicolon, comma, tab), or none.
    std::int32_t detect_delimiter();

    const std::vector<Archi_frame::Archi_string_list>& get_rows() const { return rows; }
    const std::vector<Archi_frame::Archi_point>& get_points() const { return points; }
    std::int32_t get_max_column() const { return max_column; }

  private:
    // Delivers the line ending at the first LF at or after `scan` in `pending`, if any; the
    // view holds until the next read.
    bool take_line(std::string_view& line);
    std::int32_t next_line(std::string_view& line);
    std::string quote(const Archi_frame::Archi_string_list& fields) const;
    std::string quote(std::string_view line) const;
    // The field as a coordinate: a number of the grammar, not blank, finite once multiplied.
    bool coordinate(std::string_view field, double& value) const;
    // The fields of the line as split_fields cuts them, as views into the line, at most
    // `limit` of them.
    void split_views(std::string_view line, std::vector<std::string_view>& fields,
                     std::size_t limit = std::size_t(-1)) const;
    // The point of a good data line; false for any other line.
    bool read_point(std::string_view line, double (&xyz)[3]) const;
    // The alert of a data line read_point refused (when reporting).
    void report_line(std::string_view line, std::int64_t line_number, bool report) const;
    // Room for the points of the rest of the file, by the lines read so far.
    void reserve_points();
    // Whether the pass may go on: asks the progress call once another hundredth is read.
    bool moving_on();

    IO::File* file;
    std::vector<std::int32_t> columns;
    std::int32_t max_column = 0;
    char delimiter = ' ';
    bool merge_delimiters = false;
    std::int32_t start_row = 1;
    double multiplier = 1.0;
    // Text read and not yet delivered starts at `head`; no LF lies in [head, scan).
    xyz_text_source source;
    std::string pending;
    std::size_t head = 0;
    std::size_t scan = 0;
    bool exhausted = false;
    bool cancelled = false;
    bool digesting = false;
    std::uint64_t delivered_lines = 0;
    progress_call progress;
    std::uint64_t next_report = 0;
    std::vector<Archi_frame::Archi_string_list> rows;
    std::vector<Archi_frame::Archi_point> points;
};
