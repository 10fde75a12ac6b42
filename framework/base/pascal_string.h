#pragma once

// A text of at most 255 characters in a 256-byte record: byte 0 holds the length, bytes 1 to
// the length the characters, with no terminator. Every character access tests its index;
// assigning and joining never fail for length reasons but cut the text at 255 characters.

#include <cstdint>
#include <string>

namespace Archi_frame
{

class Archi_pascal_string
{
  public:
    static constexpr std::int32_t max_length = 255;

    // The empty text.
    Archi_pascal_string() = default;
    explicit Archi_pascal_string(const std::string& text) { assign(text); }

    // The first min(255, length) characters of the text.
    void assign(const std::string& text);
    void assign(const Archi_pascal_string& other);

    // Sets the length byte; the characters are not touched. Archi_except_badindex outside
    // 0..255.
    void set_length(std::int32_t n);
    std::int32_t length() const { return bytes[0]; }

    // Archi_except_badindex for an index outside 0..length-1.
    char char_at(std::int32_t index) const;
    char& char_ref(std::int32_t index);

    bool equals(const std::string& text) const;
    bool equals(const Archi_pascal_string& other) const;

    // The own characters followed by as many of the other's as fit into 255.
    Archi_pascal_string concat(const Archi_pascal_string& other) const;
    Archi_pascal_string concat(const std::string& text) const;
    void append(const Archi_pascal_string& other);
    void append(const std::string& text);

    std::string to_string() const;

  private:
    void append_bytes(const char* text, std::size_t count);

    unsigned char bytes[256] = {};
};

static_assert(sizeof(Archi_pascal_string) == 256);

} // namespace Archi_frame
