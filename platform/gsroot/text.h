#pragma once

// Text services of the host's base library. The default code page is Windows-1252: one byte per
// character, exact both ways for every character the page holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace GS
{
using UniChar = char16_t;
}

// src: n bytes of code-page text; dst room for dst_len units. Writes at most dst_len - 1 units
// and a terminating 0; answers the number of units written without the 0.
std::int32_t CHANSI2Unicode(const char* src, std::int32_t n, GS::UniChar* dst, std::int32_t dst_len,
                            std::int32_t code_page = 0, void* cache = nullptr);
// src: n units (-1: up to its 0); dst room for dst_len bytes. Characters the page lacks become
// '?'. Writes at most dst_len - 1 bytes and a 0; answers the bytes written without the 0.
std::int32_t CHUnicode2ANSI(const GS::UniChar* src, std::int32_t n, char* dst, std::int32_t dst_len,
                            std::int32_t code_page = 0, bool terminate = true,
                            void* cache = nullptr);
// Negative, 0 or positive as a sorts before, with or after b (case type 1: case-insensitive).
std::int32_t CHCompareTexts(const char* a, const char* b, std::int32_t case_type = 1,
                            std::int32_t code_page = 0);
void CHCopyC(const char* src, char* dst);
// count -1: the whole text, 1: only the first character.
void CHtoUpper(char* text, std::int32_t count = -1, std::int32_t code_page = 0);
void CHtoLower(char* text, std::int32_t count = -1, std::int32_t code_page = 0);

// Case-sensitive comparison (case type 0 in CHCompareTexts).
inline constexpr std::int32_t ch_case_sensitive = 0;
inline constexpr std::int32_t ch_case_insensitive = 1;

// One character of the page in the other case; characters without a counterpart in the page
// stay as they are.
unsigned char CHtoUpperChar(unsigned char c);
unsigned char CHtoLowerChar(unsigned char c);
// The Unicode character of a byte of the page, and the byte of a Unicode character (false when
// the page lacks it).
GS::UniChar CHANSIToUniChar(unsigned char c);
bool CHUniCharToANSI(GS::UniChar u, unsigned char& c);

// Conversions between UTF-8 (file names, resource files) and the other two forms. Characters
// the page lacks become '?'; malformed UTF-8 sequences become U+FFFD ('?' in the page).
std::string CHUTF8ToANSI(std::string_view utf8);
std::string CHANSIToUTF8(std::string_view ansi);
std::u16string CHUTF8ToUnicode(std::string_view utf8);
std::string CHUnicodeToUTF8(std::u16string_view text);
std::u16string CHANSIToUnicodeString(std::string_view ansi);
std::string CHUnicodeToANSIString(std::u16string_view text);

namespace GS
{

// The base library's UTF-16 C-text helpers, over 0-terminated unit strings.
std::size_t ucslen(const UniChar* s);
UniChar* ucscpy(UniChar* dst, const UniChar* src);
// As strncpy: copies at most n units; when src is shorter the rest of the n units is filled
// with 0, when it is not shorter no 0 is written.
UniChar* ucsncpy(UniChar* dst, const UniChar* src, std::size_t n);
std::int32_t ucscmp(const UniChar* a, const UniChar* b);
// As strtod / strtol over the units (leading white space skipped); end (when given) points
// after the last unit used, or at s when nothing was read. ucstol answers a 32-bit value,
// clamped as strtol clamps to its range.
double ucstod(const UniChar* s, UniChar** end);
std::int32_t ucstol(const UniChar* s, UniChar** end, std::int32_t base);
// printf into a unit buffer of `count` units: at most count - 1 units and a 0 (nothing when
// count is 0). The format is UTF-16; conversions are those of C printf; %s takes a code-page
// `const char*`, %ls and %S a `const UniChar*`. Answers the length the whole text has, as
// snprintf does, or -1 for a malformed format. Widths and precisions (digits or `*`) larger
// than count, or than 4096 when count is smaller, are cut to that, so a hostile format cannot
// make it take more memory than the buffer needs.
std::int32_t snuprintf(UniChar* buffer, std::size_t count, const UniChar* format, ...);
// Case of one unit: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters.
UniChar toulower(UniChar c);
UniChar touupper(UniChar c);

} // namespace GS
