// Parsing the resource text form.

#include "platform/gsroot/resource_text.h"

#include "platform/gsroot/text.h"

#include <charconv>

namespace gsroot
{

namespace
{

// Turns resource text into blocks and string lists in one pass over its lines. A header line opens
// a block, the lines after it are collected unchanged, and a line holding just `end` closes it. On
// closing, the lines of a `strings` block are also read as quoted texts and filed under id and
// fixed flag, so such a block can be found both raw and parsed. The first error stops the parse
// with a message naming the line.
bool is_space(char c)
{
    return c == ' ' || c == '\t';
}

// A carriage return is dropped at the end only. The result is a view into the caller's text and
// lives no longer than that text.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && is_space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (is_space(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The next word of `s` at `pos`, skipping leading blanks.
std::string_view next_word(std::string_view s, std::size_t& pos)
{
    while (pos < s.size() && is_space(s[pos]))
        ++pos;
    const std::size_t start = pos;
    while (pos < s.size() && !is_space(s[pos]))
        ++pos;
    return s.substr(start, pos - start);
}

// Gives 0 to 15, or -1 for a character that is not a hexadecimal digit.
int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Returns false in every case, so a caller can report and leave in one statement; a null `error`
// drops the message.
bool fail(std::string* error, int line, const std::string& what)
{
    if (error != nullptr)
        *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

} // namespace

// Localised and fixed string lists may share kind and id; this gives whichever came first in the
// text. The pointer leads into `blocks` and becomes invalid when that vector changes.
const Resource_block* Resource_text::find_block(std::string_view kind, std::int32_t id) const
{
    for (const Resource_block& block : blocks)
        if (block.kind == kind && block.id == id)
            return &block;
    return nullptr;
}

const String_list* Resource_text::find_strings(std::int32_t id, bool fixed) const
{
    auto it = strings.find({id, fixed});
    return it == strings.end() ? nullptr : &it->second;
}

// Literal characters gather in `utf8` and are converted as a run, because a character may span
// several bytes and cannot be converted byte by byte. On failure `out` may hold part of the text
// and `pos` may have moved.
bool parse_quoted_text(std::string_view line, std::size_t& pos, std::string& out)
{
    out.clear();
    if (pos >= line.size() || line[pos] != '"')
        return false;
    ++pos;
    std::string utf8; // the pending run of literal UTF-8
    auto flush = [&]()
    {
        out += CHUTF8ToANSI(utf8);
        utf8.clear();
    };
    while (pos < line.size())
    {
        const char c = line[pos++];
        if (c == '"')
        {
            flush();
            return true;
        }
        if (c != '\\')
        {
            utf8 += c;
            continue;
        }
        if (pos >= line.size())
            return false;
        // The escaped character is consumed here, so an escaped quote never reaches the test that
        // ends the text.
        const char e = line[pos++];
        switch (e)
        {
        case '"':
            utf8 += '"';
            break;
        case '\\':
            utf8 += '\\';
            break;
        case 'n':
            utf8 += '\n';
            break;
        case 't':
            utf8 += '\t';
            break;
        case 'x':
        {
            if (pos + 2 > line.size())
                return false;
            const int hi = hex_value(line[pos]);
            const int lo = hex_value(line[pos + 1]);
            if (hi < 0 || lo < 0)
                return false;
            pos += 2;
            // Flushing first keeps the order and keeps the raw byte out of the UTF-8 conversion.
            // For `a\xE4`, `a` is converted first, then 14 * 16 + 4 = 228 is appended as one byte.
            flush();
            out += static_cast<char>(hi * 16 + lo); // a code-page byte as it stands
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

// `out` is emptied at the start and filled as blocks close, so after a failure it holds the blocks
// completed before the error.
bool parse_resource_text(std::string_view text, Resource_text& out, std::string* error)
{
    out = Resource_text();
    Resource_block* open = nullptr;
    Resource_block current;
    int line_number = 0;
    std::size_t start = 0;
    // The `<=` gives a last line without a newline its turn and ends the loop once `start` is one
    // past the size. Empty text makes one pass with an empty line and succeeds.
    while (start <= text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++line_number;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        // The embedded text is NUL-terminated; a NUL ends it.
        if (const std::size_t nul = raw.find('\0'); nul != std::string_view::npos)
        {
            raw = raw.substr(0, nul);
            start = text.size() + 1;
        }
        const std::string_view line = trim(raw);
        if (open == nullptr)
        {
            // Blank lines and `#` lines are skipped only between blocks; inside a block they are
            // stored, so `first_line` plus the position still gives the line number.
            if (line.empty() || line.front() == '#')
                continue;
            std::size_t pos = 0;
            const std::string_view kind = next_word(line, pos);
            const std::string_view id_text = next_word(line, pos);
            std::int32_t id = 0;
            const auto [ptr, ec] =
                std::from_chars(id_text.data(), id_text.data() + id_text.size(), id);
            // The whole word must be a number that fits 32 bits: `12a` stops early at `a`, and an
            // oversized number sets `ec`. An `end` with no open block is refused here too.
            if (kind == "end" || id_text.empty() || ec != std::errc() ||
                ptr != id_text.data() + id_text.size())
                return fail(error, line_number, "expected `<kind> <id> ...`");
            current = Resource_block();
            current.kind = std::string(kind);
            current.id = id;
            current.header = std::string(trim(line.substr(pos)));
            current.first_line = line_number;
            // A string list may exist once per kind (localised, fixed); any other block once.
            for (const Resource_block& seen : out.blocks)
                if (seen.kind == current.kind && seen.id == id &&
                    (current.kind != "strings" || seen.header == current.header))
                    return fail(error, line_number,
                                "a second block " + current.kind + " " + std::to_string(id));
            // Serves as the "inside a block" flag; the block joins `out.blocks` only at its `end`.
            open = &current;
            continue;
        }
        if (line == "end")
        {
            if (current.kind == "strings")
            {
                const bool fixed = current.header == "fixed";
                if (!fixed && current.header != "localised")
                    return fail(error, current.first_line,
                                "a string list is `localised` or `fixed`");
                String_list list;
                int item_line = current.first_line;
                for (const std::string& item : current.lines)
                {
                    ++item_line;
                    const std::string_view t = trim(item);
                    if (t.empty() || t.front() == '#')
                        continue;
                    std::size_t pos = 0;
                    std::string value;
                    // Nothing but blanks may follow the closing quote, not even a `#` comment.
                    if (!parse_quoted_text(t, pos, value) || !trim(t.substr(pos)).empty())
                        return fail(error, item_line, "expected one quoted text");
                    list.items.push_back(std::move(value));
                }
                out.strings[{current.id, fixed}] = std::move(list);
            }
            out.blocks.push_back(std::move(current));
            open = nullptr;
            continue;
        }
        // Stored untrimmed, so readers of other kinds see the indentation.
        current.lines.emplace_back(raw);
    }
    if (open != nullptr)
        return fail(error, current.first_line, "block without `end`");
    return true;
}

} // namespace gsroot
