#pragma once

// Which files a file search hands on: a name pattern and an extension pattern, both matched in
// lower case against the file's name split at its extension, and two four-character Macintosh
// codes (creator, then file type) that are kept with the filter but take no part in matching.

#include "framework/base/wildcard.h"

#include <cstddef>
#include <optional>
#include <string>

namespace Archi_frame
{

class Archi_file;

class Archi_file_filter
{
  public:
    // "????" as a code stands for any code (the empty pattern); any other code text is kept as
    // it is, case included.
    Archi_file_filter(const std::string& name_pattern, const std::string& extension_pattern,
                      const std::string& first_code, const std::string& second_code);

    // name_matches and then extension_matches.
    bool matches(const Archi_file& file) const;
    // False when the file's last name cannot be had.
    bool name_matches(const Archi_file& file) const;
    bool extension_matches(const Archi_file& file) const;
    // The same tests on a last name with its extension.
    bool name_matches(const std::string& local_name) const;
    bool extension_matches(const std::string& local_name) const;

    // The position of the last "."; none without a point or when more than three characters
    // follow it (so "archive.jpeg" has no extension).
    static std::optional<std::size_t> extension_position(const std::string& name);
    // The name pattern, "." and the extension pattern.
    std::string to_text() const;

    const Archi_wildcard& get_name_pattern() const { return name_pattern; }
    const Archi_wildcard& get_extension_pattern() const { return extension_pattern; }
    const Archi_wildcard& get_first_code() const { return first_code; }
    const Archi_wildcard& get_second_code() const { return second_code; }

  private:
    Archi_wildcard name_pattern;
    Archi_wildcard extension_pattern;
    Archi_wildcard first_code;
    Archi_wildcard second_code;
};

} // namespace Archi_frame
