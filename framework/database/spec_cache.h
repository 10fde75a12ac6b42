#pragma once

// The attribute specification with its cache: one wrapper object per attribute once it has
// been made, kept by the cache and handed out as clones, and the catalogue of the project's
// font names, built on the first font request. Cached objects show the project as it was when
// they were read: changes made through clones or the layer operations reach the project, not
// the cache, until the entry is forgotten or the cache cleared.

#include "framework/database/specification.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace Archi_frame
{

class Archi_spec_cache : public Archi_specification
{
  public:
    class font_catalogue;

    // The key of a cached attribute: ordered by type (signed), then by index.
    class attr_key
    {
      public:
        attr_key(std::int16_t index, std::uint32_t type) : index(index), type(type) {}
        attr_key(const attr_key& other) = default;
        attr_key& operator=(const attr_key& other) = default;
        virtual ~attr_key() = default;

        std::int16_t get_index() const { return index; }
        std::uint32_t get_type() const { return type; }
        bool operator==(const attr_key& other) const
        {
            return type == other.type && index == other.index;
        }
        bool operator<(const attr_key& other) const
        {
            const auto mine = static_cast<std::int32_t>(type);
            const auto theirs = static_cast<std::int32_t>(other.type);
            return mine != theirs ? mine < theirs : index < other.index;
        }

      private:
        std::int16_t index;
        std::uint32_t type;
    };

    explicit Archi_spec_cache(Archi_project_services* owner);
    ~Archi_spec_cache() override;

    // The cached object of that key, made on a miss (a miss of the host is not remembered).
    // It stays the cache's: callers must not delete it.
    Archi_attribute* get_cached(std::int16_t index, std::uint32_t type);
    // The cached object of the current attribute, moving to the first one when the cursor
    // stands on nothing; null when there is none or its type has no class.
    Archi_attribute* current_cached();
    // A clone (the caller's) of get_cached; null when there is none.
    Archi_attribute* get_attribute(std::int16_t index, std::uint32_t type) override;
    // A clone (the caller's) of current_cached; null when there is none. Unlike the
    // specification's, it does not move on past types without a class.
    Archi_attribute* make_attribute() override;
    // Deletes every cached object.
    void clear();
    // Deletes the cached object of that key, if there is one.
    void forget(std::int16_t index, std::uint32_t type);
    void forget_attribute(const Archi_attribute& attribute);
    std::size_t cached_count() const { return cache.size(); }

    // Builds the catalogue when there is none, rewinds its walk and gives the first font;
    // false when the project has none. See font_catalogue::next for the flag.
    bool get_first_font(std::string& name, bool with_suffixes);
    bool get_next_font(std::string& name, bool with_suffixes);
    // The script names (suffixes) recorded for the font's base name, as an ordered set;
    // empty for a name that is no base name. Answers the set it filled.
    std::set<std::string>& get_font_scripts(std::set<std::string>& scripts,
                                            const std::string& font);

  private:
    font_catalogue& catalogue();

    std::map<attr_key, std::unique_ptr<Archi_attribute>> cache;
    std::unique_ptr<font_catalogue> fonts;
};

} // namespace Archi_frame
