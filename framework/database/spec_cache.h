#pragma once

// The attribute specification with its caches: here the catalogue of the project's fonts,
// built on the first font request and kept until the cache is destroyed.

#include "framework/database/font_catalogue.h"
#include "framework/database/specification.h"

#include <memory>
#include <set>
#include <string>

namespace Archi_frame
{

class Archi_spec_cache : public Archi_specification
{
  public:
    explicit Archi_spec_cache(Archi_project_context* owner);
    ~Archi_spec_cache() override;

    // Builds the catalogue when there is none, rewinds its walk and gives the first font;
    // false when the project has none. See Archi_font_catalogue::next for the flag.
    bool get_first_font(std::string& name, bool with_suffixes);
    bool get_next_font(std::string& name, bool with_suffixes);
    // The script names (suffixes) recorded for the font's base name, as an ordered set;
    // empty for a name that is no base name. Answers the set it filled.
    std::set<std::string>& get_font_scripts(std::set<std::string>& scripts,
                                            const std::string& font);

  private:
    Archi_font_catalogue& catalogue();

    std::unique_ptr<Archi_font_catalogue> fonts;
};

} // namespace Archi_frame
