/*
 * Groups font names into base names with sets of suffixes, and walks them in sorted order. The
 * constructor compares each name with its neighbours in the sorted list and records what follows
 * the shared leading words as a suffix, while names added singly are split at a trailing script
 * name. Both paths fill the same map and then reset the walk, whose two iterators stand on a base
 * name and on one of its suffixes. The comparisons ignore case but the map's keys do not, so bases
 * that differ only in case stay separate.
 */
#include "framework/database/font_catalogue.h"

#include "platform/gsroot/text.h"

#include <algorithm>

namespace Archi_frame
{

namespace
{

// Cuts at every single space, so doubled spaces give empty words. Joining the words with single
// spaces therefore restores the exact text, which the constructor relies on when it cuts off the
// base by length.
std::vector<std::string> split_words(const std::string& name)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t space = name.find(' ', start);
        words.push_back(name.substr(start, space == std::string::npos ? space : space - start));
        if (space == std::string::npos)
            return words;
        start = space + 1;
    }
}

// Both pointers need count readable bytes, so the callers compare the sizes first.
bool same_ignoring_case(const char* first, const char* second, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        if (CHtoLowerChar(static_cast<unsigned char>(first[i])) !=
            CHtoLowerChar(static_cast<unsigned char>(second[i])))
            return false;
    }
    return true;
}

bool starts_with_ignoring_case(const std::string& text, const std::string& prefix)
{
    return prefix.size() <= text.size() &&
           same_ignoring_case(text.data(), prefix.data(), prefix.size());
}

std::string joined(const std::vector<std::string>& words, std::size_t count)
{
    std::string text = words[0];
    for (std::size_t i = 1; i < count; ++i)
        text += " " + words[i];
    return text;
}

// How many leading words of a name the next name begins with, joined by single spaces and
// compared without regard to case (the next name may go on within the last word); at least 1.
std::size_t shared_words(const std::vector<std::string>& words, const std::string& next)
{
    for (std::size_t n = words.size(); n > 0; --n)
    {
        if (starts_with_ignoring_case(next, joined(words, n)))
            return n;
    }
    // Even a name without relatives is split after its first word: "Alpha Bold" followed by "Beta"
    // gives the base Alpha with the suffix Bold.
    return 1;
}

std::string trim_spaces(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

const std::set<std::string>& no_suffixes()
{
    // Static, because suffixes_of hands out a reference that must outlast the call.
    static const std::set<std::string> none;
    return none;
}

// Tested in this order, so that "Traditional Chinese" wins over "Chinese".
const char* const script_names[] = {
    "Western",
    "Hebrew",
    "Arabic",
    "Greek",
    "Turkish",
    "Baltic",
    "Central European",
    "Cyrillic",
    "Thai",
    "Japanese",
    "Traditional Chinese",
    "Chinese",
    "Korean",
};

} // namespace

Archi_spec_cache::font_catalogue::font_catalogue(const std::vector<std::string>& names)
{
    std::set<std::string> sorted;
    for (const std::string& name : names)
    {
        if (!name.empty() && name[0] != '@')
            sorted.insert(name);
    }
    std::size_t carried = 0;
    for (auto it = sorted.begin(); it != sorted.end(); ++it)
    {
        const std::vector<std::string> words = split_words(*it);
        const auto following = std::next(it);
        const std::string next = following == sorted.end() ? std::string() : *following;
        const std::size_t n = shared_words(words, next);
        // The name shares n words with the next name and carried words with the one before; the
        // larger count wins, so the last of a family keeps its base. With "Alpha Beta Bold" and
        // then "Alpha Beta Narrow" at the end of the list, the first has n = 2, the second n = 1
        // but carried = 2, and both get the base "Alpha Beta".
        const std::size_t base_words = std::min(std::max(n, carried), words.size());
        const std::string base = joined(words, base_words);
        // The + 1 skips the space after the base; a name that is all base gets the empty suffix.
        add_suffix(base, base.size() < it->size() ? it->substr(base.size() + 1) : "");
        carried = n;
    }
    rewind();
}

void Archi_spec_cache::font_catalogue::add_suffix(const std::string& base, const std::string& text)
{
    entries[base].insert(text);
}

std::pair<std::string, std::string>
Archi_spec_cache::font_catalogue::split_script(const std::string& name)
{
    for (const char* script : script_names)
    {
        // The leading space keeps a name that is only a script name whole. "Alpha cyrillic" has 14
        // bytes and the ending 9, so the first 5 remain, and the script comes back in the table's
        // spelling.
        const std::string ending = std::string(" ") + script;
        if (ending.size() <= name.size() &&
            same_ignoring_case(name.data() + name.size() - ending.size(), ending.data(),
                               ending.size()))
            return {name.substr(0, name.size() - ending.size()), script};
    }
    return {name, "Other"};
}

void Archi_spec_cache::font_catalogue::add_name(const std::string& name)
{
    const auto [base, script] = split_script(name);
    add_suffix(base, script);
    // An insertion does not move an iterator that stands at the end, so a finished walk would
    // otherwise miss the new name.
    rewind();
}

void Archi_spec_cache::font_catalogue::rewind()
{
    entry = entries.begin();
    // In an empty catalogue the suffix iterator stays unset, which is why next() tests the entry
    // first.
    if (entry != entries.end())
        suffix = entry->second.begin();
}

void Archi_spec_cache::font_catalogue::advance_entry()
{
    ++entry;
    if (entry != entries.end())
        suffix = entry->second.begin();
}

// Both modes share one position, so a call without suffixes skips those left of the current base.
// With suffixes, an empty one still leaves the joining space: "Alpha ".
bool Archi_spec_cache::font_catalogue::next(std::string& name, bool with_suffixes)
{
    if (entry == entries.end())
        return false;
    if (!with_suffixes)
    {
        name = entry->first;
        advance_entry();
        return true;
    }
    // Every entry holds at least the suffix it was made for.
    name = entry->first + " " + trim_spaces(*suffix);
    if (++suffix == entry->second.end())
        advance_entry();
    return true;
}

const std::set<std::string>&
Archi_spec_cache::font_catalogue::suffixes_of(const std::string& base) const
{
    auto it = entries.find(base);
    return it == entries.end() ? no_suffixes() : it->second;
}

} // namespace Archi_frame
