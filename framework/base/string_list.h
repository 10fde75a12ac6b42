#pragma once

// An ordered list of narrow texts, kept in insertion order. Bad indices are answered quietly:
// nothing is set and reads give the empty text.

#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_string_list
{
  public:
    Archi_string_list() = default;

    // Appends the text; with unique set only when no entry equals it.
    void add(const std::string& text, bool unique = false);
    // Inserts before the index, which is first brought into 0..count.
    void insert(const std::string& text, std::int32_t index);
    // Replaces the entry at the index; nothing happens outside 0..count-1.
    void set(const std::string& text, std::int32_t index);

    std::int32_t count() const { return static_cast<std::int32_t>(entries.size()); }
    // The index of the first entry equal to the text (exact, case-sensitive); -1 when none.
    std::int32_t find(const std::string& text) const;
    // A copy of the entry; the empty text for an index outside 0..count-1.
    std::string at(std::int32_t index) const;
    std::string get(std::int32_t index) const { return at(index); }
    // Every entry followed by CR LF, in list order (the last one too).
    std::string join() const;

  private:
    bool valid(std::int32_t index) const { return index >= 0 && index < count(); }

    std::vector<std::string> entries;
};

} // namespace Archi_frame
