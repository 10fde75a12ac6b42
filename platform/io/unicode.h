#pragma once

// Conversions between the host's UTF-16 names, the 8-bit code-page text of its interface and
// the UTF-8 that file names carry into the operating system.

#include "platform/gsroot/text.h"

#include <optional>
#include <string>
#include <string_view>

namespace IO::detail
{

// Empty optional for text with an unpaired surrogate.
std::optional<std::string> utf16_to_utf8(std::u16string_view text);
// Empty optional for bytes that are not well-formed UTF-8.
std::optional<std::u16string> utf8_to_utf16(std::string_view text);

std::u16string ansi_to_utf16(std::string_view text);
// Empty optional when a character has no place in the code page.
std::optional<std::string> utf16_to_ansi(std::u16string_view text);

// Case folding for name comparison as the host's file system does it: ASCII and the Latin-1
// letters.
char16_t fold_case(char16_t c);
bool equal_ignoring_case(std::u16string_view a, std::u16string_view b);

} // namespace IO::detail
