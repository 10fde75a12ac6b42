#pragma once

// The project's font names grouped for font pickers: each base name with the set of texts that
// follow it in the names of its family ("Alpha", "Alpha Bold" and "Alpha Narrow" give the base
// Alpha with the suffixes "", "Bold" and "Narrow"), and a walk over them.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_font_catalogue
{
  public:
    Archi_font_catalogue() { rewind(); }
    // Builds the catalogue from the font names as the host lists them; names beginning with
    // "@" (the vertical variants) are left out, duplicates count once. The walk is rewound.
    explicit Archi_font_catalogue(const std::vector<std::string>& names);
    // The walk points into the catalogue's own entries.
    Archi_font_catalogue(const Archi_font_catalogue&) = delete;
    Archi_font_catalogue& operator=(const Archi_font_catalogue&) = delete;

    void rewind();
    // Without suffixes: the next base name in ascending order. With suffixes: for each base
    // name, one text per suffix in ascending order: the base name, a space and the suffix
    // trimmed of spaces. False after the last.
    bool next(std::string& name, bool with_suffixes);
    // The suffixes recorded for a base name; empty for any other text.
    const std::set<std::string>& suffixes_of(const std::string& base) const;

    std::size_t base_count() const { return entries.size(); }

  private:
    void advance_entry();

    std::map<std::string, std::set<std::string>> entries;
    std::map<std::string, std::set<std::string>>::const_iterator entry;
    std::set<std::string>::const_iterator suffix;
};

} // namespace Archi_frame
