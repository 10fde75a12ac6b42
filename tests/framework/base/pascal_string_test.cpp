/*
 * Pins down the limits of Archi_pascal_string, which holds at most 255 characters and keeps its
 * length as a number instead of ending at a NUL. Text that is too long is cut silently when
 * assigned or appended, while an index or a length out of range throws Archi_except_badindex and
 * changes nothing.
 */
#include "framework/base/pascal_string.h"

#include "framework/base/exception.h"

#include <gtest/gtest.h>

namespace
{

using Archi_frame::Archi_except_badindex;
using Archi_frame::Archi_pascal_string;

TEST(PascalString, AssigningCutsAt255Characters)
{
    Archi_pascal_string text;
    text.assign(std::string(300, 'x'));
    EXPECT_EQ(text.length(), 255);
    EXPECT_EQ(text.to_string(), std::string(255, 'x'));
    // The count of 4 is needed, because a std::string built from the bare literal would stop at
    // "ab".
    text.assign(std::string("ab\0c", 4)); // a NUL is a character like any other
    EXPECT_EQ(text.length(), 4);
    EXPECT_TRUE(text.equals(std::string("ab\0c", 4)));
    Archi_pascal_string copy;
    copy.assign(text);
    EXPECT_TRUE(copy.equals(text));
}

TEST(PascalString, AppendingKeepsWhatFits)
{
    Archi_pascal_string text(std::string(200, 'a'));
    std::string other;
    // The repeating digits make a wrong starting point visible. With 200 characters in place, the
    // first 55 of these 100 fit.
    for (int i = 0; i < 100; ++i)
        other += char('0' + i % 10);
    const Archi_pascal_string joined = text.concat(other);
    EXPECT_EQ(joined.length(), 255);
    EXPECT_EQ(joined.to_string(), std::string(200, 'a') + other.substr(0, 55));
    EXPECT_EQ(text.length(), 200); // concat leaves the original alone

    text.append(Archi_pascal_string(other));
    EXPECT_TRUE(text.equals(joined));

    Archi_pascal_string self(std::string("abc"));
    // Source and target are the same object, so the number of characters to copy must not follow
    // the length as it grows: "abc" becomes six characters, and 200 become 255.
    self.append(self);
    EXPECT_EQ(self.to_string(), "abcabc");
    Archi_pascal_string long_self(std::string(200, 'q'));
    long_self.append(long_self);
    EXPECT_EQ(long_self.to_string(), std::string(255, 'q'));
}

TEST(PascalString, EveryCharacterAccessTestsItsIndex)
{
    Archi_pascal_string empty;
    EXPECT_EQ(empty.length(), 0);
    EXPECT_THROW(empty.char_at(0), Archi_except_badindex);

    Archi_pascal_string text(std::string("abc"));
    EXPECT_EQ(text.char_at(2), 'c');
    text.char_ref(1) = 'X';
    EXPECT_EQ(text.to_string(), "aXc");
    // The index is tested against the current length of 3, not against the capacity, so 3 and 255
    // are both refused.
    for (const std::int32_t index : {-1, 3, 255, 1000})
    {
        SCOPED_TRACE(index);
        EXPECT_THROW(text.char_at(index), Archi_except_badindex);
        EXPECT_THROW(text.char_ref(index), Archi_except_badindex);
    }
    try
    {
        text.char_at(3);
    }
    catch (const Archi_except_badindex& error)
    {
        EXPECT_NE(error.get_message().find("Archi_pascal_string"), std::string::npos);
    }
}

TEST(PascalString, SetLengthAcceptsOnly0To255)
{
    Archi_pascal_string text(std::string("abcdef"));
    text.set_length(3);
    EXPECT_EQ(text.to_string(), "abc");
    // Only the length changes, so "def" comes back when it grows again.
    text.set_length(6); // the characters were not touched
    EXPECT_EQ(text.to_string(), "abcdef");
    EXPECT_THROW(text.set_length(-1), Archi_except_badindex);
    // Cut to one byte, 256 would become 0, so the range has to be tested on the full value.
    EXPECT_THROW(text.set_length(256), Archi_except_badindex);
    EXPECT_EQ(text.length(), 6);
    text.set_length(255);
    EXPECT_EQ(text.length(), 255);
}

TEST(PascalString, EqualityNeedsTheSameLengthAndCharacters)
{
    const Archi_pascal_string text(std::string("abc"));
    EXPECT_TRUE(text.equals(std::string("abc")));
    EXPECT_FALSE(text.equals(std::string("abcd")));
    EXPECT_FALSE(text.equals(std::string("abd")));
    EXPECT_FALSE(text.equals(Archi_pascal_string(std::string("ab"))));
    // The longer argument is not cut before comparing. If it were, both sides would be 255 equal
    // characters.
    EXPECT_FALSE(Archi_pascal_string(std::string(255, 'x')).equals(std::string(300, 'x')));
}

} // namespace
