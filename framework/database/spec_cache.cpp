/*
 * Puts a map of owned wrapper objects in front of the specification's look-ups and builds a font
 * catalogue on demand. Both public makers go through the cached object and clone it, so callers
 * own what they get while the map keeps its original. Clearing the cache does not touch the
 * catalogue, which stays as first built.
 */
#include "framework/database/spec_cache.h"

#include "framework/database/attribute.h"
#include "framework/database/font_catalogue.h"

#include <vector>

namespace Archi_frame
{

namespace pr = platform::api::project;

Archi_spec_cache::Archi_spec_cache(Archi_project_services* owner) : Archi_specification(owner) {}

// Defined here because the header only declares font_catalogue, and deleting it through the
// unique_ptr needs the complete type.
Archi_spec_cache::~Archi_spec_cache()
{
    fonts.reset();
    clear();
}

// ---- The cache.

Archi_attribute* Archi_spec_cache::get_cached(std::int16_t at, std::uint32_t of_type)
{
    const attr_key key(at, of_type);
    const auto found = cache.find(key);
    if (found != cache.end())
        return found->second.get();
    // The qualified call is essential: an unqualified one would reach this class's override, which
    // calls get_cached again and would never end.
    std::unique_ptr<Archi_attribute> made(Archi_specification::get_attribute(at, of_type));
    if (!made)
        return nullptr;
    // Map nodes do not move, so the pointer stays valid while other entries come and go, until
    // this entry is forgotten or the cache is cleared.
    return cache.emplace(key, std::move(made)).first->second.get();
}

Archi_attribute* Archi_spec_cache::current_cached()
{
    if (current_index() == 0 && !first())
        return nullptr;
    return get_cached(static_cast<std::int16_t>(current_index()), current_type());
}

Archi_attribute* Archi_spec_cache::get_attribute(std::int16_t at, std::uint32_t of_type)
{
    const Archi_attribute* cached = get_cached(at, of_type);
    return cached == nullptr ? nullptr : cached->clone();
}

Archi_attribute* Archi_spec_cache::make_attribute()
{
    const Archi_attribute* cached = current_cached();
    return cached == nullptr ? nullptr : cached->clone();
}

void Archi_spec_cache::clear()
{
    cache.clear();
}

void Archi_spec_cache::forget(std::int16_t at, std::uint32_t of_type)
{
    cache.erase(attr_key(at, of_type));
}

void Archi_spec_cache::forget_attribute(const Archi_attribute& attribute)
{
    forget(attribute.get_index(), attribute.get_type());
}

// ---- Fonts.

Archi_spec_cache::font_catalogue& Archi_spec_cache::catalogue()
{
    if (!fonts)
    {
        std::vector<std::string> names;
        const std::int32_t of_count = type_count(pr::attribute_type_font);
        pr::Attribute_record record;
        // Indices start at 1, and one that cannot be read is skipped, so the catalogue may hold
        // fewer names than the count. The wider counter can step past INT16_MAX without
        // overflowing.
        for (std::int32_t at = 1; at <= of_count && at <= INT16_MAX; ++at)
        {
            if (read_attribute(pr::attribute_type_font, std::int16_t(at), record))
                names.emplace_back(record.name);
        }
        fonts = std::make_unique<font_catalogue>(names);
    }
    return *fonts;
}

bool Archi_spec_cache::get_first_font(std::string& name, bool with_suffixes)
{
    font_catalogue& walk = catalogue();
    // The walk lives in the shared catalogue, so this restarts it for every caller of
    // get_next_font as well.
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
