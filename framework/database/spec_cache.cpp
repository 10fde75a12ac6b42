#include "framework/database/spec_cache.h"

#include <vector>

namespace Archi_frame
{

namespace api = platform::api;

Archi_spec_cache::Archi_spec_cache(Archi_project_context* owner) : Archi_specification(owner) {}

Archi_spec_cache::~Archi_spec_cache() = default;

Archi_font_catalogue& Archi_spec_cache::catalogue()
{
    if (!fonts)
    {
        std::vector<std::string> names;
        const std::int32_t count = type_count(api::project::attribute_type_font);
        api::project::Attribute_record record;
        for (std::int32_t index = 1; index <= count && index <= INT16_MAX; ++index)
        {
            if (read_attribute(api::project::attribute_type_font, std::int16_t(index), record))
                names.emplace_back(record.name);
        }
        fonts = std::make_unique<Archi_font_catalogue>(names);
    }
    return *fonts;
}

bool Archi_spec_cache::get_first_font(std::string& name, bool with_suffixes)
{
    Archi_font_catalogue& walk = catalogue();
    walk.rewind();
    return walk.next(name, with_suffixes);
}

bool Archi_spec_cache::get_next_font(std::string& name, bool with_suffixes)
{
    return catalogue().next(name, with_suffixes);
}

std::set<std::string>& Archi_spec_cache::get_font_scripts(std::set<std::string>& scripts,
                                                          const std::string& font)
{
    scripts = catalogue().suffixes_of(font);
    return scripts;
}

} // namespace Archi_frame
