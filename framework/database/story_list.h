#pragma once

// The project's stories as the host lists them, and the current one.

#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_story_list;

class Archi_story
{
  public:
    // The empty story: not valid, index 0, level 0, no name, no list.
    Archi_story() = default;
    Archi_story(std::int16_t index, double level, std::string name,
                Archi_story_list* owner = nullptr);

    std::int16_t get_index() const { return index; }
    double get_level() const { return level; }
    std::string get_name() const { return name; }
    bool is_null() const { return !valid; }
    Archi_story_list* get_owner() const { return owner; }

  private:
    bool valid = false;
    std::int16_t index = 0;
    double level = 0.0;
    std::string name;
    Archi_story_list* owner = nullptr;
};

class Archi_story_list
{
  public:
    // Reads the stories at once; a failing read leaves the list empty.
    Archi_story_list();
    Archi_story_list(const Archi_story_list&) = delete;
    Archi_story_list& operator=(const Archi_story_list&) = delete;
    ~Archi_story_list();

    // (Re)reads the stories ('GSTO'). False, and an empty list, when the host refuses or
    // answers fewer story records than its first and last story call for.
    bool load();

    std::int32_t get_count() const { return std::int32_t(stories.size()); }
    // The story at a position; the empty story outside 0 to count - 1.
    const Archi_story& get_at(std::int32_t position) const;
    // The story the host names current; the empty story when there is none.
    const Archi_story& get_current() const;
    // The first story of that host index; the empty story when there is none.
    const Archi_story& find_by_index(std::int32_t index) const;

  private:
    std::int32_t current = -1;
    std::vector<Archi_story> stories;
};

} // namespace Archi_frame
