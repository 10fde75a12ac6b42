#pragma once

// The parser of the resource text form (resources/README.md): blocks `<kind> <id> <words...>`
// ... `end`, quoted texts with escapes, UTF-8 outside the escapes converted to the code page.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gsroot
{

struct Resource_block
{
    std::string kind;
    std::int32_t id = 0;
    std::string header;             // the words after the id
    std::vector<std::string> lines; // the raw lines between the header and `end`
    int first_line = 0;             // 1-based line number of the header
};

struct String_list
{
    std::vector<std::string> items; // code-page texts, item 1 first
};

struct Resource_text
{
    std::vector<Resource_block> blocks;
    std::map<std::pair<std::int32_t, bool>, String_list> strings; // (id, fixed)

    const Resource_block* find_block(std::string_view kind, std::int32_t id) const;
    const String_list* find_strings(std::int32_t id, bool fixed) const;
};

// Parses the text; false with a message naming the line for text that is not of the form (an
// unclosed block, a block of the same kind and id twice, a malformed text or escape).
bool parse_resource_text(std::string_view text, Resource_text& out, std::string* error);

// Reads one quoted text starting at `pos` (at the opening quote): the code-page text, and `pos`
// after the closing quote. False for a missing quote or a bad escape.
bool parse_quoted_text(std::string_view line, std::size_t& pos, std::string& out);

} // namespace gsroot
