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
    Archi_story(const Archi_story&) = default;
    // A copy; with `detach` set it belongs to no list, so its commands reload none.
    Archi_story(const Archi_story& other, bool detach);
    Archi_story& operator=(const Archi_story&) = default;

    std::int16_t get_index() const { return index; }
    double get_level() const { return level; }
    std::string get_name() const { return name; }
    bool is_null() const { return !valid; }
    Archi_story_list* get_owner() const { return owner; }

    // The story changes ('CSTO'). Each answers true when the host took the command; the list
    // that holds the story then reloads, which replaces this very story object, so a caller
    // must not touch it (or a reference into the list) after the call.
    // Makes this story current; the empty story sends index 0.
    bool go_to();
    bool story_command_1();
    // Adds a story above this one at `other`'s level (over this one's) and with the first 31
    // characters of its name.
    bool insert_above(const Archi_story& other);
    bool story_command_3(const Archi_story& other);
    // Refused for a negative index; on success this story takes the level before the reload.
    bool set_level(double new_level);

  private:
    // Sends the command; on success reloads the owner list (nothing of the story is touched
    // after that).
    bool send(std::int32_t command, double value, const std::string& text,
              bool takes_level = false);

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
    // The look-ups answer stories of the list, valid until its next load; a failed one answers
    // the empty story, which is empty again at every hand-out.
    // The story at a position; the empty story outside 0 to count - 1.
    Archi_story& get_at(std::int32_t position);
    const Archi_story& get_at(std::int32_t position) const;
    // The story the host names current; the empty story when there is none.
    Archi_story& get_current() { return get_at(current); }
    const Archi_story& get_current() const { return get_at(current); }
    // The first story of that host index; the empty story when there is none.
    Archi_story& find_by_index(std::int32_t index);
    const Archi_story& find_by_index(std::int32_t index) const;
    // The first story of that name, case ignored; the empty story when there is none.
    Archi_story& find_by_name(const std::string& name);
    const Archi_story& find_by_name(const std::string& name) const;

  private:
    std::int32_t current = -1;
    std::vector<Archi_story> stories;
};

} // namespace Archi_frame
