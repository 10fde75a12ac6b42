// Case, trimming, substrings and path cutting of narrow text.

#include "framework/base/text_convert.h"

#include <cstring>
#include <vector>

#include "platform/gsroot/text.h"

namespace Archi_frame
{

namespace
{

enum class Case_change
{
    lower,
    upper,
    first_upper
};

// Works on a zeroed copy with one byte more than the text for the terminator. The result is read
// back as a C string, so it ends at the first NUL inside the text.
std::string change_case(const std::string& text, Case_change change)
{
    std::vector<char> buffer(text.size() + 1, '\0');
    CHCopyC(text.c_str(), buffer.data());
    switch (change)
    {
    case Case_change::lower:
        CHtoLower(buffer.data(), -1, 0);
        break;
    case Case_change::upper:
        CHtoUpper(buffer.data(), -1, 0);
        break;
    case Case_change::first_upper:
        // The count of 1 limits the change to the start of the text; the rest keeps its case.
        CHtoUpper(buffer.data(), 1, 0);
        break;
    }
    return std::string(buffer.data());
}

bool is_trim_space(char ch, bool remove_line_feed)
{
    // A line feed that is not to be removed also shields what lies before it: trim_right leaves
    // "a\r\n" whole by default, and gives "a" with remove_line_feed.
    return ch == ' ' || ch == '\t' || ch == '\0' || ch == '\r' || (remove_line_feed && ch == '\n');
}

} // namespace

std::string to_lower(const std::string& text)
{
    return change_case(text, Case_change::lower);
}

std::string to_upper(const std::string& text)
{
    return change_case(text, Case_change::upper);
}

std::string capitalise(const std::string& text)
{
    return change_case(text, Case_change::first_upper);
}

std::string trim_left(const std::string& text, bool remove_line_feed)
{
    std::size_t first = 0;
    while (first < text.size() && is_trim_space(text[first], remove_line_feed))
    {
        ++first;
    }
    // When everything was trimmed, first equals the size, which substr accepts and answers with
    // the empty text.
    return text.substr(first);
}

std::string trim_right(const std::string& text, bool remove_line_feed)
{
    std::size_t end = text.size();
    while (end > 0 && is_trim_space(text[end - 1], remove_line_feed))
    {
        --end;
    }
    return text.substr(0, end);
}

std::string trim(const std::string& text, bool remove_line_feed)
{
    return trim_right(trim_left(text, remove_line_feed), remove_line_feed);
}

std::string safe_substr(const std::string& text, std::size_t start, std::size_t count)
{
    // Without this test substr would throw std::out_of_range for a start past the end.
    if (start >= text.size())
    {
        return std::string();
    }
    return text.substr(start, count);
}

std::u16string safe_wsubstr(const std::u16string& text, std::size_t start, std::size_t count)
{
    if (start >= text.size())
    {
        return std::u16string();
    }
    return text.substr(start, count);
}

std::string string_prefix(const char* text, std::size_t n)
{
    if (text == nullptr)
    {
        return std::string();
    }
    // Never read past the end of a text shorter than n.
    return std::string(text, strnlen(text, n));
}

std::string& parent_path(std::string& path, std::int32_t levels)
{
    // Outside the callers' limits (an empty path, no level to remove) the path stays as it is;
    // asking for more levels than the path holds leaves nothing.
    if (path.empty() || levels < 1)
    {
        return path;
    }
    // p walks back from the last character to the backslash before the component being removed.
    // For "C:\a\b\" and one level it goes from 6 to 5, then to the backslash at 4, and the result
    // is "C:\a\"; a second level would stop at 2 and give "C:\".
    std::int32_t p = text_length(path) - 1;
    for (std::int32_t level = 0; level < levels; ++level)
    {
        // This step comes before the search so that a trailing backslash, or the one found for the
        // previous level, is not found again.
        --p;
        while (p > 0 && path[static_cast<std::size_t>(p)] != '\\')
        {
            --p;
        }
        // Reached when levels remain although p already stood at the start of the path.
        if (p < 0)
        {
            path.clear();
            return path;
        }
    }
    // The backslash itself is kept, so a shortened path is ready for a name to be appended. If p
    // stopped at 0 on another character, nothing is kept.
    if (path[static_cast<std::size_t>(p)] == '\\')
    {
        ++p;
    }
    path = safe_substr(path, 0, static_cast<std::size_t>(p));
    return path;
}

} // namespace Archi_frame
