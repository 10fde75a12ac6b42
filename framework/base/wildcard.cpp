#include "framework/base/wildcard.h"

namespace Archi_frame
{

Archi_wildcard::Archi_wildcard(const std::string& pattern, const std::string& wildcard_text)
    : wildcard(wildcard_text)
{
    restricted = !pattern.empty() && pattern != wildcard;
    // An empty wildcard text would be "found" everywhere; such a pattern has no wildcard.
    has_wildcard =
        !restricted || (!wildcard.empty() && pattern.find(wildcard) != std::string::npos);
    if (!restricted)
    {
        middle = wildcard;
        return;
    }
    if (!has_wildcard)
    {
        middle = pattern;
        return;
    }
    const std::size_t first = pattern.find(wildcard);
    const std::size_t last = pattern.rfind(wildcard);
    prefix = pattern.substr(0, first);
    suffix = pattern.substr(last + wildcard.size());
    // The texts between consecutive wildcards; empty ones (wildcards side by side) ask for
    // nothing and are left out.
    std::size_t start = first + wildcard.size();
    while (start <= last)
    {
        const std::size_t next = pattern.find(wildcard, start);
        if (next > start)
            segments.push_back(pattern.substr(start, next - start));
        start = next + wildcard.size();
    }
    if (!segments.empty())
        middle = segments.front();
}

bool Archi_wildcard::match(const std::string& text) const
{
    if (!restricted)
        return true;
    if (!has_wildcard)
        return text == middle;
    if (text.size() < prefix.size() + suffix.size())
        return false;
    if (text.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::size_t rest = text.size() - suffix.size();
    if (text.compare(rest, suffix.size(), suffix) != 0)
        return false;
    // Each segment leftmost after the one before: if any placement fits, this one does.
    std::size_t from = prefix.size();
    for (const std::string& segment : segments)
    {
        const std::size_t found = text.find(segment, from);
        if (found == std::string::npos || found + segment.size() > rest)
            return false;
        from = found + segment.size();
    }
    return true;
}

std::string Archi_wildcard::to_text() const
{
    if (!restricted)
        return wildcard;
    if (!has_wildcard)
        return middle;
    std::string text = prefix + wildcard;
    for (const std::string& segment : segments)
        text += segment + wildcard;
    return text + suffix;
}

} // namespace Archi_frame
