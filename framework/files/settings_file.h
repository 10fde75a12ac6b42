#pragma once

// A text file of key=value lines in the host's "Add-Ons" folder, held as its lines in file
// order (blank and comment lines included). An entry is a line that is not empty after
// trimming and does not begin with ";"; it splits at its first "=". Keys are compared in lower
// case. Writing replaces the whole file in one step: a write that fails at any point answers
// false and leaves the old file as it was.

#include "framework/base/string_list.h"
#include "platform/io/location.h"

#include <cstdint>
#include <string>

namespace Archi_frame
{

class Archi_settings_file
{
  public:
    Archi_settings_file();
    // Reads the file of that name in the host's "Add-Ons" folder (special location 2).
    explicit Archi_settings_file(const std::string& file_name);
    explicit Archi_settings_file(const IO::Location& location);
    Archi_settings_file(const Archi_settings_file& other);
    Archi_settings_file& operator=(const Archi_settings_file& other);
    ~Archi_settings_file();

    bool open(const std::string& file_name);
    // Appends the file's lines and keeps its path; false, adding nothing, when the file is
    // missing or cannot be read whole.
    bool read(const IO::Location& location);

    std::int32_t count_entries() const;
    // The trimmed key and value of the entry at a 0-based index counted over entries only
    // (a line without "=" is all key); false, the outputs untouched, for any other index.
    bool get_entry(std::int32_t index, std::string& key, std::string& value) const;

    // Whether an entry has the key, which is trimmed first.
    bool has_key(const std::string& key) const;
    // The value of the first entry with the key (taken as given, untrimmed), else the default.
    std::string get_value(const std::string& key, const std::string& default_value) const;
    // The same from the line index on; the index is left at the entry's line, or at the line
    // count when there is none.
    std::string get_value(std::int32_t& start_line, const std::string& key,
                          const std::string& default_value) const;
    // The value as a number when it is one by the numeric test (digits, points, a leading
    // "-"), read as the C library reads it ("1.2.3" gives 1.2); else the default.
    double get_double(std::int32_t& start_line, const std::string& key, double default_value) const;
    // The same for whole numbers (no point allowed); a value beyond 32 bits gives the nearest
    // 32-bit value.
    std::int32_t get_int(std::int32_t& start_line, const std::string& key,
                         std::int32_t default_value) const;
    // Replaces the line of the first entry with the key by "key=value", else appends that line.
    void set_value(const std::string& key, const std::string& value);

    // Writes the lines, each followed by CR LF, to the path the file was read from; false when
    // there is none.
    bool write() const;
    // Writes the lines to the location; a missing file in an existing folder is made. False, the
    // old file as it was, when the folder is missing, the file is write-protected or any step
    // of the write fails.
    bool write_to(const IO::Location& location) const;

    const Archi_string_list& get_lines() const { return lines; }
    const std::string& get_path() const { return path; }

  private:
    // The index of the first entry from the start line on whose key matches; -1 when none.
    std::int32_t find_entry(std::int32_t start_line, const std::string& key) const;

    Archi_string_list lines;
    std::string path;
};

} // namespace Archi_frame
