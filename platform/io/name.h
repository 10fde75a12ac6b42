#pragma once

// One local name of a location: a file or folder name without any separator.

#include "platform/gsroot/memory.h"
#include "platform/gsroot/text.h"

#include <optional>
#include <string>
#include <string_view>

namespace IO
{

class Name
{
  public:
    Name() = default;
    // From 8-bit text in the host's code page.
    Name(const char* text);
    Name(const std::string& text);
    explicit Name(std::u16string_view text);

    bool IsEmpty() const { return text.empty(); }
    // One name that a folder can hold: not empty, no separator or drive colon, not "." or
    // "..", no wildcard or control character, not ending in a dot or a space (the host's file
    // system would drop those), at most 255 characters.
    bool IsValid() const;

    const std::u16string& ToUniString() const { return text; }
    // 8-bit text; empty optional when a character has no place in the code page.
    std::optional<std::string> ToCString() const;
    // The part after the last "."; empty when there is none.
    std::u16string GetExtension() const;

    // Names compare as the host's file system does: without regard to case.
    bool IsEqual(const Name& other) const;
    bool operator==(const Name& other) const { return IsEqual(other); }

  private:
    std::u16string text;
};

} // namespace IO
