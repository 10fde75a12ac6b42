/*
 * Keeps a length-prefixed text in a fixed 256-byte record, where character i sits at byte i + 1.
 * Assigning and appending cut at 255 characters, so the length always fits byte 0, and both concat
 * forms copy the text and append to the copy. Bytes beyond the length may hold old characters, and
 * comparisons and conversion never read them.
 */
#include "framework/base/pascal_string.h"

#include "framework/base/exception.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

namespace
{

const char* const class_name = "Archi_pascal_string";

} // namespace

void Archi_pascal_string::assign(const std::string& text)
{
    // A text of 300 characters gives n = 255, and the last 45 are dropped.
    const std::size_t n = std::min<std::size_t>(text.size(), max_length);
    bytes[0] = static_cast<unsigned char>(n);
    std::memcpy(bytes + 1, text.data(), n);
}

void Archi_pascal_string::assign(const Archi_pascal_string& other)
{
    // Copies just the length byte and the used characters. Self-assignment is skipped because
    // memcpy must not get overlapping ranges.
    if (&other != this)
        std::memcpy(bytes, other.bytes, std::size_t(other.length()) + 1);
}

// Raising the length exposes whatever bytes are already there: "hello" cut to 3 and set back to 5
// reads "hello" again.
void Archi_pascal_string::set_length(std::int32_t n)
{
    if (n < 0 || n > max_length)
        throw Archi_except_badindex(class_name);
    bytes[0] = static_cast<unsigned char>(n);
}

char Archi_pascal_string::char_at(std::int32_t index) const
{
    if (index < 0 || index >= length())
        throw Archi_except_badindex(class_name);
    return static_cast<char>(bytes[index + 1]);
}

char& Archi_pascal_string::char_ref(std::int32_t index)
{
    if (index < 0 || index >= length())
        throw Archi_except_badindex(class_name);
    return reinterpret_cast<char&>(bytes[index + 1]);
}

bool Archi_pascal_string::equals(const std::string& text) const
{
    // The sizes are compared first, which keeps memcmp inside the record and makes a text longer
    // than 255 unequal.
    return text.size() == std::size_t(length()) &&
           std::memcmp(bytes + 1, text.data(), text.size()) == 0;
}

bool Archi_pascal_string::equals(const Archi_pascal_string& other) const
{
    // Byte 0 takes part, so texts of different length already differ at the first byte.
    return std::memcmp(bytes, other.bytes, std::size_t(length()) + 1) == 0;
}

Archi_pascal_string Archi_pascal_string::concat(const Archi_pascal_string& other) const
{
    Archi_pascal_string result(*this);
    result.append(other);
    return result;
}

Archi_pascal_string Archi_pascal_string::concat(const std::string& text) const
{
    Archi_pascal_string result(*this);
    result.append(text);
    return result;
}

void Archi_pascal_string::append(const Archi_pascal_string& other)
{
    // Appending the text to itself reads only characters below the old length, which the
    // copy does not overwrite.
    append_bytes(reinterpret_cast<const char*>(other.bytes + 1), std::size_t(other.length()));
}

void Archi_pascal_string::append(const std::string& text)
{
    append_bytes(text.data(), text.size());
}

void Archi_pascal_string::append_bytes(const char* text, std::size_t count)
{
    const std::size_t own = std::size_t(length());
    // own is at most 255, so the subtraction cannot wrap. With own = 250 and count = 10, fit is 5
    // and the new length 255.
    const std::size_t fit = std::min(count, std::size_t(max_length) - own);
    std::memmove(bytes + 1 + own, text, fit);
    bytes[0] = static_cast<unsigned char>(own + fit);
}

std::string Archi_pascal_string::to_string() const
{
    return std::string(reinterpret_cast<const char*>(bytes + 1), std::size_t(length()));
}

} // namespace Archi_frame
