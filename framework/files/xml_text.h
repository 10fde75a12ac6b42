#pragma once

// The few UTF-16 text chores the XML readers and the writer share: trimming, the numeric and
// blank tests, indentation and the text after a character.

#include <cstdint>
#include <string>

namespace Archi_frame
{

// Space, tab, NUL and carriage return are removed from the start (end); line feeds too when
// trim_line_feeds is set, otherwise a line feed stops the trimming on that side.
std::u16string trim_left(const std::u16string& text, bool trim_line_feeds);
std::u16string trim_right(const std::u16string& text, bool trim_line_feeds);
std::u16string trim(const std::u16string& text, bool trim_line_feeds);

// The narrow test on the text's 8-bit form: digits, a "-" in the first place and, unless
// integer_only, any number of points. The empty text passes.
bool is_numeric(const std::u16string& text, bool integer_only);

// True when every unit is a space, a tab, a carriage return or a line feed (also when empty).
bool is_blank(const std::u16string& text);

// That many spaces; none for a count of 0 or less.
std::u16string spaces(std::int32_t count);

// The text from the last occurrence of c to the end (without c when drop); the whole text when
// c does not occur.
std::u16string text_after_last(const std::u16string& text, char16_t c, bool drop);

} // namespace Archi_frame
