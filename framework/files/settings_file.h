#pragma once

// A text file of key=value lines in the host's "Add-Ons" folder, held as its lines in file
// order (blank and comment lines included). An entry is a line that is not empty after
// trimming and does not begin with ";"; it splits at its first "=".

#include "platform/io/location.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_settings_file
{
  public:
    Archi_settings_file();
    // Reads the file of that name in the host's "Add-Ons" folder (special location 2).
    explicit Archi_settings_file(const std::string& file_name);
    explicit Archi_settings_file(const IO::Location& location);
    ~Archi_settings_file();

    bool open(const std::string& file_name);
    // Appends the file's lines and keeps its path; false, adding nothing, when the file is
    // missing or cannot be read whole.
    bool read(const IO::Location& location);

    std::int32_t count_entries() const;
    // The trimmed key and value of the entry at a 0-based index counted over entries only
    // (a line without "=" is all key); false, the outputs untouched, for any other index.
    bool get_entry(std::int32_t index, std::string& key, std::string& value) const;

    const std::vector<std::string>& get_lines() const { return lines; }
    const std::string& get_path() const { return path; }

  private:
    std::vector<std::string> lines;
    std::string path;
};

} // namespace Archi_frame
