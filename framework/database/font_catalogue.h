#pragma once

// The project's font names grouped for font pickers: each base name with the set of texts that
// follow it in the names of its family ("Alpha", "Alpha Bold" and "Alpha Narrow" give the base
// Alpha with the suffixes "", "Bold" and "Narrow"), and a walk over them. The attribute cache
// builds it on the first font request and keeps it.

#include "framework/database/spec_cache.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Archi_frame
{

class Archi_spec_cache::font_catalogue
{
  public:
    font_catalogue() { rewind(); }
    // Builds the catalogue from the font names as the host lists them; names beginning with
    // "@" (the vertical variants) and empty names are left out, duplicates count once. The
    // walk is rewound.
    explicit font_catalogue(const std::vector<std::string>& names);
    // The walk points into the catalogue's own entries.
    font_catalogue(const font_catalogue&) = delete;
    font_catalogue& operator=(const font_catalogue&) = delete;

    void rewind();
    // Without suffixes: the next base name in ascending order. With suffixes: for each base
    // name, one text per suffix in ascending order: the base name, a space and the suffix
    // trimmed of spaces. False after the last.
    bool next(std::string& name, bool with_suffixes);
    // The suffixes recorded for a base name; empty for any other text.
    const std::set<std::string>& suffixes_of(const std::string& base) const;
    std::size_t base_count() const { return entries.size(); }

    // The name without the script name it ends with (a last word or words such as "Cyrillic"
    // or "Traditional Chinese", compared without regard to case), and that script name as the
    // catalogue spells it; the whole name and "Other" when it ends with none.
    static std::pair<std::string, std::string> split_script(const std::string& name);
    // Adds the name's script as a suffix of the name without it. The walk is rewound.
    void add_name(const std::string& name);

  private:
    void add_suffix(const std::string& base, const std::string& suffix);
    void advance_entry();

    std::map<std::string, std::set<std::string>> entries;
    std::map<std::string, std::set<std::string>>::const_iterator entry;
    std::set<std::string>::const_iterator suffix;
};

} // namespace Archi_frame
