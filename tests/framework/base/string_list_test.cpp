/*
 * Pins down how a string list adds, inserts, finds, replaces and joins its entries, and that
 * copies share nothing. The tests build their lists through list_of, which uses plain add and so
 * keeps duplicates, then read them back by index, by search or as one joined text. Positions count
 * from 0.
 */
#include "framework/base/string_list.h"

#include <gtest/gtest.h>

namespace
{

using Archi_frame::Archi_string_list;

Archi_string_list list_of(std::initializer_list<const char*> texts)
{
    Archi_string_list list;
    for (const char* text : texts)
        list.add(text);
    return list;
}

TEST(StringList, AddKeepsOrderAndDuplicatesUnlessAskedForUniqueEntries)
{
    Archi_string_list list = list_of({"abc", "abc"});
    EXPECT_EQ(list.count(), 2);
    list.add("abc", true);
    EXPECT_EQ(list.count(), 2);
    list.add("abd", true);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.at(2), "abd");
    EXPECT_EQ(list.find("abd"), 2);
    EXPECT_EQ(list.find("abc"), 0);
    EXPECT_EQ(list.find("ABC"), -1); // exact comparison
}

TEST(StringList, InsertClampsItsIndex)
{
    Archi_string_list list = list_of({"b", "c"});
    // The index -3 counts as 0 and gives a, b, c; 99 counts as the end and gives a, b, c, z; x
    // then goes in before b.
    list.insert("a", -3);
    list.insert("z", 99);
    list.insert("x", 1);
    EXPECT_EQ(list.join(), "a\r\nx\r\nb\r\nc\r\nz\r\n");
}

TEST(StringList, BadIndicesAreAnsweredQuietly)
{
    Archi_string_list list = list_of({"a"});
    // With one entry, 1 is the first index past the end. Setting there must not append, so the
    // count stays 1.
    for (const std::int32_t index : {-1, 1, 1000})
    {
        list.set("changed", index);
        EXPECT_EQ(list.at(index), "");
        EXPECT_EQ(list.get(index), "");
    }
    EXPECT_EQ(list.count(), 1);
    list.set("b", 0);
    EXPECT_EQ(list.get(0), "b");
}

TEST(StringList, JoinEndsEveryEntryWithCrLf)
{
    EXPECT_EQ(list_of({}).join(), "");
    EXPECT_EQ(list_of({"a", "b"}).join(), "a\r\nb\r\n");
    EXPECT_EQ(list_of({""}).join(), "\r\n");
}

TEST(StringList, CopiesAreIndependent)
{
    Archi_string_list list = list_of({"a"});
    Archi_string_list copy = list;
    copy.add("b");
    copy.set("c", 0);
    EXPECT_EQ(list.join(), "a\r\n");
    EXPECT_EQ(copy.join(), "c\r\nb\r\n");
}

} // namespace
