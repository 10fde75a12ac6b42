#include "framework/database/font_catalogue.h"

#include "platform/gsroot/text.h"

#include <algorithm>

namespace Archi_frame
{

namespace
{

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

bool starts_with_ignoring_case(const std::string& text, const std::string& prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
    {
        if (CHtoLowerChar(static_cast<unsigned char>(text[i])) !=
            CHtoLowerChar(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// How many leading words of `name` the next name begins with, as whole words; at least 1.
std::size_t shared_words(const std::vector<std::string>& words, const std::string& next)
{
    for (std::size_t n = words.size(); n > 0; --n)
    {
        std::string prefix = words[0];
        for (std::size_t i = 1; i < n; ++i)
            prefix += " " + words[i];
        if (starts_with_ignoring_case(next, prefix) &&
            (next.size() == prefix.size() || next[prefix.size()] == ' '))
            return n;
    }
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
    static const std::set<std::string> none;
    return none;
}

} // namespace

Archi_font_catalogue::Archi_font_catalogue(const std::vector<std::string>& names)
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
        const std::size_t base_words = std::min(std::max(n, carried), words.size());
        std::string base = words[0];
        for (std::size_t i = 1; i < base_words; ++i)
            base += " " + words[i];
        const std::string rest = base.size() < it->size() ? it->substr(base.size() + 1) : "";
        entries[base].insert(rest);
        carried = n;
    }
    rewind();
}

void Archi_font_catalogue::rewind()
{
    entry = entries.begin();
    if (entry != entries.end())
        suffix = entry->second.begin();
}

void Archi_font_catalogue::advance_entry()
{
    ++entry;
    if (entry != entries.end())
        suffix = entry->second.begin();
}

bool Archi_font_catalogue::next(std::string& name, bool with_suffixes)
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

const std::set<std::string>& Archi_font_catalogue::suffixes_of(const std::string& base) const
{
    auto it = entries.find(base);
    return it == entries.end() ? no_suffixes() : it->second;
}

} // namespace Archi_frame
