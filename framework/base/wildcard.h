#pragma once

// A text pattern with a wildcard that stands for any run of characters (the empty run too), as
// the file-search filter matches names, extensions, file types and creators: "*.txt",
// "abc*def", "a*b*c". A pattern that is empty or the wildcard alone matches every text; a
// pattern without the wildcard matches only itself. All comparisons are exact and
// case-sensitive.

#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_wildcard
{
  public:
    Archi_wildcard(const std::string& pattern, const std::string& wildcard);

    bool match(const std::string& text) const;
    // The pattern rebuilt from its parts (runs of wildcards fold into one).
    std::string to_text() const;

    const std::string& get_prefix() const { return prefix; }
    // The text between the first and the second wildcard (see below).
    const std::string& get_middle() const { return middle; }
    const std::string& get_suffix() const { return suffix; }
    // Every text between the first and the last wildcard, in pattern order.
    const std::vector<std::string>& get_segments() const { return segments; }
    bool is_restricted() const { return restricted; }
    bool get_has_wildcard() const { return has_wildcard; }

  private:
    std::string wildcard;
    // Text before the first wildcard.
    std::string prefix;
    // The first of the segments; the whole pattern when it holds no wildcard; the wildcard
    // itself when the pattern is not restricted.
    std::string middle;
    // Text after the last wildcard.
    std::string suffix;
    // The pattern is neither empty nor the wildcard alone.
    bool restricted = false;
    // The pattern holds the wildcard (true when not restricted).
    bool has_wildcard = false;
    // Every segment has to be found, in order, between the prefix and the suffix: keeping only
    // the first would let "a*b*c*d" match "abd".
    std::vector<std::string> segments;
};

} // namespace Archi_frame
