/*
 * Keeps texts in a vector and checks or clamps each index before it reaches the vector, so a bad
 * one never leads to an access out of range.
 */
#include "framework/base/string_list.h"

#include <algorithm>

namespace Archi_frame
{

void Archi_string_list::add(const std::string& text, bool unique)
{
    if (unique && find(text) >= 0)
        return;
    entries.push_back(text);
}

void Archi_string_list::insert(const std::string& text, std::int32_t index)
{
    // With three entries, index 9 becomes 3 and appends, while -2 becomes 0 and puts the text in
    // front.
    const std::int32_t at_index = std::clamp(index, std::int32_t(0), count());
    entries.insert(entries.begin() + at_index, text);
}

void Archi_string_list::set(const std::string& text, std::int32_t index)
{
    if (valid(index))
        entries[static_cast<std::size_t>(index)] = text;
}

std::int32_t Archi_string_list::find(const std::string& text) const
{
    // A linear search, which add also pays for when asked for unique entries.
    const auto found = std::find(entries.begin(), entries.end(), text);
    return found == entries.end() ? -1 : static_cast<std::int32_t>(found - entries.begin());
}

std::string Archi_string_list::at(std::int32_t index) const
{
    return valid(index) ? entries[static_cast<std::size_t>(index)] : std::string();
}

std::string Archi_string_list::join() const
{
    std::string text;
    for (const std::string& entry : entries)
    {
        text += entry;
        text += "\r\n";
    }
    return text;
}

} // namespace Archi_frame
