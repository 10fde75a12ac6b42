// The host's 1-based record array.

#include "platform/gsroot/vaarray.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

// Passes only when the access throws IllegalIndexException with exactly this text. A normal return
// is recorded as a failure, and an exception of another type leaves the helper and fails the
// calling test.
void expect_wrong_index(const std::function<void()>& access)
{
    try
    {
        access();
        ADD_FAILURE() << "no exception";
    }
    catch (const GS::IllegalIndexException& e)
    {
        EXPECT_STREQ(e.what(), "VA::operator[]: wrong index");
    }
}

TEST(VAArray, IsIndexedFromOne)
{
    // The constructor argument is room, not size: the array is still empty, so the first Push
    // lands at index 1.
    GS::VAArray<int> array(50);
    EXPECT_TRUE(array.IsEmpty());
    EXPECT_GE(array.GetCapacity(), 50);
    EXPECT_EQ(array.Push(10), 1);
    EXPECT_EQ(array.Push(20), 2);
    EXPECT_EQ(array.GetSize(), 2);
    EXPECT_EQ(array[1], 10);
    EXPECT_EQ(array[2], 20);
    array[2] = 21;
    const GS::VAArray<int>& constant = array;
    EXPECT_EQ(constant[2], 21);
}

TEST(VAArray, OutsideOneToSizeThrowsTheWrongIndexException)
{
    GS::VAArray<int> array;
    // With no elements there is no valid index, so even 1 throws.
    expect_wrong_index([&] { (void)array[1]; });
    array.Push(1);
    array.Push(2);
    for (std::int64_t index : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{3}})
    {
        SCOPED_TRACE(index);
        expect_wrong_index([&] { (void)array[index]; });
        const GS::VAArray<int>& constant = array;
        expect_wrong_index([&] { (void)constant[index]; });
    }
    // It is a standard exception too, so a catch-all for those sees the message.
    try
    {
        (void)array[7];
    }
    catch (const std::exception& e)
    {
        EXPECT_EQ(std::string(e.what()), "VA::operator[]: wrong index");
    }
}

TEST(VAArray, InsertAndDeleteKeepTheOrder)
{
    GS::VAArray<int> array;
    array.Push(1);
    array.Push(3);
    // Insert puts the value before the element now at that index: 1,3 becomes 1,2,3. Index size +
    // 1 appends the 4, and index 1 puts 0 in front, so element i holds i - 1.
    array.Insert(2, 2);
    array.Insert(4, 4);
    array.Insert(1, 0);
    ASSERT_EQ(array.GetSize(), 5);
    for (std::int64_t i = 1; i <= 5; ++i)
        EXPECT_EQ(array[i], i - 1);
    array.Delete(1);
    // The first Delete moved everything down by one, so index 4 is now the last element, the 4,
    // and 1,2,3 remain.
    array.Delete(4);
    ASSERT_EQ(array.GetSize(), 3);
    EXPECT_EQ(array[1], 1);
    EXPECT_EQ(array[3], 3);
    // At size 3 Insert takes 1 to 4 and Delete takes 1 to 3. A refused call leaves the size alone.
    EXPECT_THROW(array.Insert(5, 9), GS::IllegalIndexException);
    EXPECT_THROW(array.Delete(0), GS::IllegalIndexException);
    EXPECT_THROW(array.Delete(4), GS::IllegalIndexException);
    EXPECT_EQ(array.GetSize(), 3);
    int sum = 0;
    for (int value : array)
        sum += value;
    EXPECT_EQ(sum, 6);
    array.Clear();
    EXPECT_TRUE(array.IsEmpty());
}

} // namespace
