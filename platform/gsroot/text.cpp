// The default code page, Windows-1252: conversion to and from UTF-16, case and comparison.

#include "platform/gsroot/text.h"

#include <array>
#include <cstring>

namespace
{

// 0x80-0x9F as Windows-1252 maps them; the five bytes the page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to their own code point, as Windows does.
constexpr char16_t block_80_9f[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Both tables are indexed by the byte value and hold the byte to put in its place. Bytes without a
// case partner map to themselves, so a lookup needs no test beforehand.
struct Case_tables
{
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
};

constexpr Case_tables make_case_tables()
{
    Case_tables t{};
    for (int c = 0; c < 256; ++c)
    {
        t.upper[c] = static_cast<unsigned char>(c);
        t.lower[c] = static_cast<unsigned char>(c);
    }
    // Fills both directions at once. For 0xC4 and 0xE4, `upper[0xE4]` becomes 0xC4 and
    // `lower[0xC4]` becomes 0xE4.
    auto pair = [&t](int upper, int lower)
    {
        t.upper[lower] = static_cast<unsigned char>(upper);
        t.lower[upper] = static_cast<unsigned char>(lower);
    };
    for (int c = 'A'; c <= 'Z'; ++c)
        pair(c, c + 32);
    // Ends at 0xDE because the sharp s at 0xDF has no capital in this page. Skipping 0xD7 also
    // leaves the division sign at 0xF7 alone.
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7) // the multiplication sign has no case
            pair(c, c + 32);
    pair(0x8A, 0x9A); // S caron
    pair(0x8C, 0x9C); // OE
    pair(0x8E, 0x9E); // Z caron
    pair(0x9F, 0xFF); // Y diaeresis
    return t;
}

constexpr Case_tables case_tables = make_case_tables();

// Works in place up to the terminating 0 or `count` bytes, whichever comes first; a negative count
// means the whole text.
void change_case(char* text, std::int32_t count, const std::array<unsigned char, 256>& table)
{
    if (text == nullptr)
        return;
    // The cast to unsigned char is needed because plain char may be signed, and a byte such as
    // 0xE4 would then be a negative index.
    for (std::int32_t i = 0; text[i] != 0 && (count < 0 || i < count); ++i)
        text[i] = static_cast<char>(table[static_cast<unsigned char>(text[i])]);
}

} // namespace

// Only 0x80 to 0x9F needs the table: 0x85 takes entry 5, 0x2026. The other bytes equal their code
// points.
GS::UniChar CHANSIToUniChar(unsigned char c)
{
    if (c >= 0x80 && c <= 0x9F)
        return block_80_9f[c - 0x80];
    return c;
}

// Searches the table backwards from code point to byte: 0x2122 is entry 25 and gives 0x99. When
// the page has no such character, `c` is left as it was.
bool CHUniCharToANSI(GS::UniChar u, unsigned char& c)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
    {
        c = static_cast<unsigned char>(u);
        return true;
    }
    for (int i = 0; i < 32; ++i)
    {
        if (block_80_9f[i] == u)
        {
            c = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

unsigned char CHtoUpperChar(unsigned char c)
{
    return case_tables.upper[c];
}

unsigned char CHtoLowerChar(unsigned char c)
{
    return case_tables.lower[c];
}

// `dst_len` counts UTF-16 units including the terminating 0, and the result does not count that 0.
// With room for 4 and 10 bytes of input, 3 units and the 0 are written and 3 is returned. A
// negative `n` means up to the terminating 0.
std::int32_t CHANSI2Unicode(const char* src, std::int32_t n, GS::UniChar* dst, std::int32_t dst_len,
                            std::int32_t /*code_page*/, void* /*cache*/)
{
    if (dst == nullptr || dst_len <= 0)
        return 0;
    if (src == nullptr)
        n = 0;
    else if (n < 0)
        n = static_cast<std::int32_t>(std::strlen(src));
    std::int32_t written = 0;
    for (; written < n && written < dst_len - 1; ++written)
        dst[written] = CHANSIToUniChar(static_cast<unsigned char>(src[written]));
    dst[written] = 0;
    return written;
}

std::int32_t CHUnicode2ANSI(const GS::UniChar* src, std::int32_t n, char* dst, std::int32_t dst_len,
                            std::int32_t /*code_page*/, bool terminate, void* /*cache*/)
{
    if (dst == nullptr || dst_len <= 0)
        return 0;
    if (src == nullptr)
        n = 0;
    else if (n < 0)
        n = static_cast<std::int32_t>(std::char_traits<char16_t>::length(src));
    // Without termination the whole buffer may be filled, and the caller has to rely on the
    // returned count.
    const std::int32_t room = terminate ? dst_len - 1 : dst_len;
    std::int32_t written = 0;
    for (; written < n && written < room; ++written)
    {
        unsigned char c = '?';
        // Each unit is converted by itself, so a character stored as a surrogate pair becomes two
        // question marks.
        if (!CHUniCharToANSI(src[written], c))
            c = '?';
        dst[written] = static_cast<char>(c);
    }
    if (terminate)
        dst[written] = 0;
    return written;
}

// Orders by byte value, not by alphabet, so 0xE4 sorts after `z`. A null text compares as an empty
// one.
std::int32_t CHCompareTexts(const char* a, const char* b, std::int32_t case_type,
                            std::int32_t /*code_page*/)
{
    // Unsigned bytes keep values from 0x80 up above ASCII even where plain char is signed.
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a != nullptr ? a : "");
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b != nullptr ? b : "");
    for (;; ++pa, ++pb)
    {
        unsigned char ca = *pa;
        unsigned char cb = *pb;
        if (case_type == ch_case_insensitive)
        {
            ca = CHtoLowerChar(ca);
            cb = CHtoLowerChar(cb);
        }
        // A text that is the start of the other ends here too: its 0 is lower than the other's
        // next byte, so the shorter one sorts first.
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

void CHCopyC(const char* src, char* dst)
{
    if (dst == nullptr)
        return;
    if (src == nullptr)
    {
        *dst = 0;
        return;
    }
    // Copies the terminating 0 as well and allows overlap. The target's size is not known here, so
    // it must have room for the whole text and the 0.
    std::memmove(dst, src, std::strlen(src) + 1);
}

void CHtoUpper(char* text, std::int32_t count, std::int32_t /*code_page*/)
{
    change_case(text, count, case_tables.upper);
}

void CHtoLower(char* text, std::int32_t count, std::int32_t /*code_page*/)
{
    change_case(text, count, case_tables.lower);
}
