#pragma once

// Text services of the host's base library. The default code page is Windows-1252: one byte per
// character, exact both ways for every character the page holds.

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
                            std::int32_t code_page = 0, bool terminate = true, void* cache = nullptr);
// Negative, 0 or positive as a sorts before, with or after b (case type 1: case-insensitive).
std::int32_t CHCompareTexts(const char* a, const char* b, std::int32_t case_type = 1, std::int32_t code_page = 0);
void CHCopyC(const char* src, char* dst);
// count -1: the whole text, 1: only the first character.
void CHtoUpper(char* text, std::int32_t count = -1, std::int32_t code_page = 0);
void CHtoLower(char* text, std::int32_t count = -1, std::int32_t code_page = 0);
