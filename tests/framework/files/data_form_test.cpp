/*
 * Checks the stored form of a data list by writing lists to bytes and reading them back. A list
 * built through the tree goes through encode_data_list into a buffer, decode_data_list makes a new
 * list from those bytes, and expect_same walks both side by side. Refusals are checked on real
 * bytes that were cut or changed, and on bytes put together by hand with a fitting checksum, so
 * that the checks behind the checksum are reached. A refused decode answers null; where the reason
 * matters, the error text is searched for a telling word.
 */
#include "framework/files/data_form.h"
#include "framework/files/data_tree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{

using namespace Archi_frame;

std::string encoded(const Archi_data_list& list)
{
    Archi_data_buffer buffer;
    std::string error;
    EXPECT_TRUE(encode_data_list(list, buffer, error)) << error;
    // The length is passed because the bytes hold zeros. A failed encode is recorded above without
    // ending the test, so the caller still gets a string.
    return std::string(buffer.data(), buffer.length());
}

// A list with every kind and every field set, and a kind the tree only carries.
std::unique_ptr<Archi_data_list> full_list()
{
    Archi_data_tree tree(100, 0);
    tree.set_text("Project Settings\\Section Gridlines", "Yes", "Yes/No", "Answers", true, true,
                  Archi_data_node::kind_string, true);
    tree.set_number("Project Settings\\Count", -12, "", "", false, true, "pcs", "-100", "100");
    tree.set_decimal("Project Settings\\Height", 2.75, "Length", "", false, false, "m");
    tree.set_text("Products\\Door", "", "", "", false, false, Archi_data_node::kind_product);
    // A byte above 0x7F and two control characters show that a text is carried byte for byte. The
    // space ends the hex escape before it.
    tree.set_text("Complex", "c\xE9 \x01\x7F", "", "", false, false, Archi_data_node::kind_complex);
    tree.set_text("List", "", "", "", false, false, Archi_data_node::kind_list);
    // Takes a copy, since the tree is local and its own list ends with it.
    auto list = std::make_unique<Archi_data_list>(*tree.get_root());
    auto odd = std::make_unique<Archi_data_node>(Archi_data_node::of_kind("Odd", 99));
    // The ordinary setters ignore a kind like this, so both value fields are set directly and
    // compared later through raw_value and raw_number.
    odd->set_stored_value("kept", 1.25);
    list->append(std::move(odd));
    auto empty_vector =
        std::make_unique<Archi_data_node>("Empty", std::make_unique<Archi_data_list>());
    list->append(std::move(empty_vector));
    return list;
}

void expect_same(const Archi_data_list& a, const Archi_data_list& b)
{
    // Stops on unequal sizes, because the loop indexes b with the size of a. An ASSERT leaves just
    // this call, so after a failure in a nested list the outer call goes on with its next node.
    ASSERT_EQ(a.size(), b.size());
    for (std::int32_t i = 0; i < a.size(); ++i)
    {
        const Archi_data_node& x = *a.at(std::size_t(i));
        const Archi_data_node& y = *b.at(std::size_t(i));
        EXPECT_EQ(x.get_name(), y.get_name());
        EXPECT_EQ(x.get_kind(), y.get_kind());
        EXPECT_EQ(x.get_typename(), y.get_typename());
        EXPECT_EQ(x.get_listname(), y.get_listname());
        EXPECT_EQ(x.raw_value(), y.raw_value());
        EXPECT_EQ(x.get_unitofmeasure(), y.get_unitofmeasure());
        EXPECT_EQ(x.get_minimum(), y.get_minimum());
        EXPECT_EQ(x.get_maximum(), y.get_maximum());
        EXPECT_EQ(x.raw_number(), y.raw_number());
        EXPECT_EQ(x.get_limit2list(), y.get_limit2list());
        EXPECT_EQ(x.get_islocked(), y.get_islocked());
        EXPECT_EQ(x.get_isnull(), y.get_isnull());
        // Both nodes or neither must have a child list; otherwise the recursion would follow a
        // null pointer.
        ASSERT_EQ(x.child_list() != nullptr, y.child_list() != nullptr) << x.get_name();
        if (x.child_list() != nullptr)
            expect_same(*x.child_list(), *y.child_list());
    }
}

TEST(Data_form, ATreeComesBackWithEveryField)
{
    const auto list = full_list();
    const std::string bytes = encoded(*list);
    // Holds text beforehand to show that a successful decode empties it.
    std::string error = "not cleared";
    auto back = decode_data_list(bytes.data(), bytes.size(), error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(error, "");
    expect_same(*list, *back);
    // The form is the same however often it is written.
    EXPECT_EQ(encoded(*back), bytes);
    // An empty tree too.
    const std::string empty = encoded(Archi_data_list());
    auto none = decode_data_list(empty.data(), empty.size(), error);
    // An empty list comes back as a list of size 0, because null stands for a refusal.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->size(), 0);
}

TEST(Data_form, EveryTruncationAndEveryFlippedByteIsRefused)
{
    const std::string bytes = encoded(*full_list());
    std::string error;
    for (std::size_t length = 0; length < bytes.size(); ++length)
    {
        // The memory behind the pointer still holds the whole form, so the decoder has to go by
        // the length it is given.
        EXPECT_EQ(decode_data_list(bytes.data(), length, error), nullptr) << length;
        EXPECT_NE(error.find("project data"), std::string::npos) << length;
    }
    for (std::size_t at = 0; at < bytes.size(); ++at)
    {
        std::string damaged = bytes;
        // XOR with a non-zero value changes the byte whatever it was, so no round tests undamaged
        // data. The loop covers the header as well as the payload.
        damaged[at] = char(damaged[at] ^ 0x5A);
        EXPECT_EQ(decode_data_list(damaged.data(), damaged.size(), error), nullptr) << at;
    }
    std::string longer = bytes + '\0';
    EXPECT_EQ(decode_data_list(longer.data(), longer.size(), error), nullptr);
    EXPECT_NE(error.find("damaged"), std::string::npos);
}

// Header and payload of a hand-made stored form, the checksum made to fit.
std::string with_header(const std::string& payload, std::uint16_t version = data_form_version)
{
    std::string out = "ADTR";
    // Writes the n lowest bytes of v, lowest first: a payload of 4 bytes gives the size field 04
    // 00 00 00.
    auto put = [&](std::uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            out.push_back(char((v >> (8 * i)) & 0xFF));
    };
    put(version, 2);
    put(0, 2);
    put(payload.size(), 4);
    // The checksum covers the payload alone, so a test can change the version without upsetting
    // it.
    put(crc32_of(payload.data(), payload.size()), 4);
    return out + payload;
}

TEST(Data_form, PlausibleLookingDamageIsRefusedToo)
{
    std::string error;
    // A later form of the data.
    const std::string later = with_header(std::string(4, '\0'), data_form_version + 1);
    // The payload is a count of 0 and the checksum fits, which leaves the version as the reason to
    // refuse.
    EXPECT_EQ(decode_data_list(later.data(), later.size(), error), nullptr);
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    // A count far beyond what the bytes hold is not believed (nothing is made for it).
    const std::string huge = with_header(std::string("\xFF\xFF\xFF\x7F", 4));
    // The count reads as 0x7FFFFFFF, or 2147483647 nodes, with no byte of a node behind it.
    EXPECT_EQ(decode_data_list(huge.data(), huge.size(), error), nullptr);
    // A text length running past the end.
    std::string node(4, '\0');
    node += std::string("\x10\x00\x00\x00", 4) + "ab";
    const std::string text_past =
        with_header(std::string("\x01\x00\x00\x00", 4) + node + std::string(60, '\0'));
    EXPECT_EQ(decode_data_list(text_past.data(), text_past.size(), error), nullptr);
}

TEST(Data_form, NestingIsBoundedBothWays)
{
    // Deeper than the form allows: not written, so nothing is stored that could not be read.
    Archi_data_tree tree(100, 0);
    std::string path = "L0";
    // Gives data_form_max_depth + 1 names, so the leaf lies under data_form_max_depth Vectors, one
    // more than can be written.
    for (int i = 1; i <= data_form_max_depth; ++i)
        path += "\\L" + std::to_string(i);
    tree.set_text(path, "bottom");
    Archi_data_buffer buffer;
    std::string error;
    EXPECT_FALSE(encode_data_list(*tree.get_root(), buffer, error));
    EXPECT_NE(error.find("deeper"), std::string::npos);

    // Just within the bound it goes both ways.
    Archi_data_tree::remove_node(tree.get_root(), "L0");
    // The old chain had to go first, or the tree would still be too deep. This path has one name
    // fewer.
    path = "L0";
    for (int i = 1; i < data_form_max_depth; ++i)
        path += "\\L" + std::to_string(i);
    tree.set_text(path, "bottom");
    const std::string bytes = encoded(*tree.get_root());
    auto back = decode_data_list(bytes.data(), bytes.size(), error);
    ASSERT_NE(back, nullptr) << error;

    // Hand-made data nested beyond the bound is refused before it can exhaust the stack.
    std::string payload;
    // A node of kind 6 in 4 + 28 + 8 + 1 = 41 bytes. With the count of 1 before it each level
    // takes 45 bytes, so 5000 levels make 225000. The lengths are given because a literal would
    // otherwise end at its first zero.
    const std::string vector_node =
        std::string("\x06\x00\x00\x00", 4) + std::string(28, '\0') + std::string(8, '\0') + "\x08";
    for (int i = 0; i < 5000; ++i)
        payload += std::string("\x01\x00\x00\x00", 4) + vector_node;
    // A count of 0 closes the innermost list, so the data is complete and its depth is what gets
    // it refused.
    payload += std::string(4, '\0');
    const std::string deep = with_header(payload);
    EXPECT_EQ(decode_data_list(deep.data(), deep.size(), error), nullptr);
    EXPECT_NE(error.find("nesting"), std::string::npos);
}

} // namespace
