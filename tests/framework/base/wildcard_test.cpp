/*
 * Exercises Archi_wildcard from four sides: matching texts, splitting a pattern into prefix, inner
 * segments and suffix, rebuilding the pattern from those parts, and using a wildcard text other
 * than "*". The split explains the matches: the prefix has to open the text, the suffix has to
 * close it, and the segments have to follow one another in between. The tests build their own
 * objects, so they share no state and can run in any order.
 */
#include "framework/base/wildcard.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Archi_frame::Archi_wildcard;

struct Match_case
{
    const char* pattern;
    const char* text;
    bool matches;
};

TEST(Wildcard, MatchesTextsAgainstPatterns)
{
    // Rows with repeated letters show that a match uses up its characters. For "*bc*bc*" on "bcb"
    // the first "bc" takes two characters and the "b" left over cannot hold the second, while
    // "bcbc" has room for both.
    const Match_case cases[] = {
        {"*.txt", "a.txt", true},
        {"*.txt", ".txt", true},
        {"*.txt", "a.txt2", false},
        {"*.txt", "txt", false},
        {"abc*", "abc", true},
        {"abc*", "abcd", true},
        {"abc*", "ab", false},
        {"a*b*c", "abc", true},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "abbc", true},
        {"a*b*c", "ac", false},
        {"a*b*c", "aXc", false},
        {"a*a", "a", false}, // prefix and suffix may not share a character
        {"a*a", "aa", true},
        {"", "", true},
        {"", "anything", true},
        {"*", "", true},
        {"*", "anything", true},
        {"**", "x", true},
        {"plain", "plain", true},
        {"plain", "Plain", false},
        {"plain", "plainer", false},
        {"*.TXT", "a.txt", false},
        // Every segment counts, in order, without overlapping.
        {"a*b*c*d", "abd", false},
        {"a*b*c*d", "abcd", true},
        {"a*b*c*d", "aXbYcZd", true},
        {"a*b*c*d", "acbd", false},
        {"*b*c*", "cb", false},
        {"*b*c*", "xbxcx", true},
        {"*bc*bc*", "bcbc", true},
        {"*bc*bc*", "bcb", false},
        {"a*bc*d", "abcd", true},
        {"a*bc*d", "abd", false},
        {"a*b**c", "abc", true},
    };
    for (const Match_case& c : cases)
    {
        // The trace names the failing row, such as "a*b*c ~ ac"; the comparison below would print
        // just two booleans.
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
        EXPECT_EQ(Archi_wildcard(c.pattern, "*").match(c.text), c.matches);
    }
}

TEST(Wildcard, SplitsThePatternIntoPrefixSegmentsAndSuffix)
{
    // One wildcard leaves nothing between prefix and suffix, so the middle is empty here, unlike
    // the lone "*" and the plain pattern further down.
    const Archi_wildcard txt("*.txt", "*");
    EXPECT_EQ(txt.get_prefix(), "");
    EXPECT_EQ(txt.get_middle(), "");
    EXPECT_EQ(txt.get_suffix(), ".txt");
    EXPECT_TRUE(txt.is_restricted());
    EXPECT_TRUE(txt.get_has_wildcard());

    const Archi_wildcard three("a*b*c", "*");
    EXPECT_EQ(three.get_prefix(), "a");
    EXPECT_EQ(three.get_middle(), "b");
    EXPECT_EQ(three.get_suffix(), "c");

    const Archi_wildcard four("a*b*c*d", "*");
    // With more than one inner segment get_middle gives the first, so code that needs them all has
    // to use get_segments.
    EXPECT_EQ(four.get_middle(), "b");
    EXPECT_EQ(four.get_segments(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(four.get_suffix(), "d");

    const Archi_wildcard all("*", "*");
    EXPECT_FALSE(all.is_restricted());
    EXPECT_TRUE(all.get_has_wildcard());
    // A lone wildcard restricts nothing, and its middle is the wildcard text itself, not an empty
    // string.
    EXPECT_EQ(all.get_middle(), "*");

    // Without a wildcard the whole pattern is the middle, and it does restrict: the text must
    // equal it.
    const Archi_wildcard plain("abc", "*");
    EXPECT_TRUE(plain.is_restricted());
    EXPECT_FALSE(plain.get_has_wildcard());
    EXPECT_EQ(plain.get_middle(), "abc");
}

TEST(Wildcard, RebuildsItsTextWithEverySegment)
{
    // Two rows change on the way. "a**b" loses its empty segment and becomes "a*b", and the empty
    // pattern comes back as "*", since both match any text.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"*.txt", "*.txt"}, {"abc*def", "abc*def"},
        {"a*b*c", "a*b*c"}, {"a*b*c*d", "a*b*c*d"},
        {"a**b", "a*b"},    {"", "*"},
        {"*", "*"},         {"plain", "plain"},
        {"abc*", "abc*"},
    };
    for (const auto& [pattern, text] : cases)
    {
        SCOPED_TRACE(pattern);
        const Archi_wildcard wildcard(pattern, "*");
        EXPECT_EQ(wildcard.to_text(), text);
        // The rebuilt pattern says the same as the original.
        EXPECT_EQ(Archi_wildcard(wildcard.to_text(), "*").to_text(), text);
    }
}

TEST(Wildcard, TakesOtherWildcardTexts)
{
    const Archi_wildcard question("?x?", "?");
    EXPECT_TRUE(question.match("axb"));
    EXPECT_FALSE(question.match("ab"));
    // A wildcard text may be longer than one character. "ab%%cd" has the prefix "ab" and the
    // suffix "cd", so "abcx" fails at its end.
    const Archi_wildcard multi("ab%%cd", "%%");
    EXPECT_TRUE(multi.match("ab--cd"));
    EXPECT_FALSE(multi.match("abcx"));
    // An empty wildcard text finds no wildcard in a pattern.
    const Archi_wildcard none("abc", "");
    EXPECT_FALSE(none.get_has_wildcard());
    EXPECT_TRUE(none.match("abc"));
    EXPECT_FALSE(none.match("abcd"));
}

} // namespace
