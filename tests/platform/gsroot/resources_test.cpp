/*
 * Loads resource modules from text and reads back their string lists and raw blocks. Lookups go
 * through a module named directly or through the active one, and the last argument of
 * RSGetIndString picks the localised (0) or the fixed (1) list. Modules and the active choice are
 * shared state that outlives a test, so the fixture removes what it added and puts the active
 * module back.
 */
#include "platform/gsroot/resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// In the raw parts of this literal \xe9, \" and \t are plain characters that the resource parser
// has to decode. The ordinary literal in the middle puts in two real bytes, the UTF-8 form of the
// same accented letter. The blank lines matter as well: one is skipped in the string list, the
// other is kept in the dialog block.
const char* const sample = R"(# a comment
strings 100 localised
"First"
"Caf\xe9 \"quoted\" caf)"
                           "\xc3\xa9"
                           R"("

"Tab\there"
end

strings 100 fixed
"Fixed one"
end

dialog 32505 "Place Building Envelope" 230 115
  text 1 "Rolling Height:" 35 22 100 17

end
)";

// Removes every module it added, so the manager is left as it was found.
class Resources : public ::testing::Test
{
  protected:
    void SetUp() override { active = RSGetActiveModule(); }
    void TearDown() override
    {
        // Removal comes before the restore, because removing the active module leaves none active
        // and would undo a choice restored earlier.
        for (GSResModule m : added)
            RSRemoveModule(m);
        RSSetActiveModule(active);
    }
    GSResModule add(const std::string& text)
    {
        const GSResModule m = RSAddModule(text);
        // A refused text has no module to remove, so it is not put on the clean-up list.
        if (m != rs_no_module)
            added.push_back(m);
        return m;
    }
    GSResModule active = rs_no_module;
    std::vector<GSResModule> added;
};

} // namespace

TEST_F(Resources, AddingAModuleLeavesTheActiveOneAlone)
{
    const GSResModule first = add(sample);
    ASSERT_NE(first, rs_no_module);
    EXPECT_EQ(RSGetActiveModule(), active);
    // The same list number as in the first module, so the answer shows which module was searched.
    const GSResModule second = add("strings 100 localised\n\"Other\"\nend\n");
    ASSERT_NE(second, rs_no_module);
    EXPECT_NE(first, second);

    // RSSetActiveModule answers the module that was active before, here the one the fixture saved.
    EXPECT_EQ(RSSetActiveModule(first), active);
    char buffer[256];
    ASSERT_TRUE(RSGetIndString(buffer, 100, 1, rs_active_module, 0));
    EXPECT_STREQ(buffer, "First");
    EXPECT_EQ(RSSetActiveModule(second), first);
    ASSERT_TRUE(RSGetIndString(buffer, 100, 1, rs_active_module, 0));
    EXPECT_STREQ(buffer, "Other");
    ASSERT_TRUE(RSGetIndString(buffer, 100, 1, first, 0)) << "a module can be named directly";
    EXPECT_STREQ(buffer, "First");
}

TEST_F(Resources, LocalisedAndFixedListsAreApart)
{
    const GSResModule m = add(sample);
    ASSERT_NE(m, rs_no_module);
    char buffer[256];
    // Items count from 1. Both spellings in the sample, the escape and the UTF-8 pair, end as the
    // single byte 0xE9.
    ASSERT_TRUE(RSGetIndString(buffer, 100, 2, m, 0));
    EXPECT_STREQ(buffer, "Caf\xe9 \"quoted\" caf\xe9") << "escapes and UTF-8 in the code page";
    ASSERT_TRUE(RSGetIndString(buffer, 100, 3, m, 0)) << "an empty line is no item";
    EXPECT_STREQ(buffer, "Tab\there");
    ASSERT_TRUE(RSGetIndString(buffer, 100, 1, m, 1));
    EXPECT_STREQ(buffer, "Fixed one");
    EXPECT_FALSE(RSGetIndString(buffer, 100, 2, m, 1));
}

TEST_F(Resources, MissingTextsAnswerNotFoundAndAnEmptyBuffer)
{
    const GSResModule m = add(sample);
    struct Case
    {
        std::int32_t list;
        std::int32_t index;
        GSResModule module;
    };
    // The sample's localised list has three items, so 4 is just past the end while 0 and -1 lie
    // before the start. The last two cases name a list and a module that do not exist.
    const Case cases[] = {{100, 4, m}, {100, 0, m}, {100, -1, m}, {101, 1, m}, {100, 1, 9999}};
    for (const Case& c : cases)
    {
        char buffer[256];
        // Filled so that the empty text has to be written by the failing call.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_FALSE(RSGetIndString(buffer, c.list, c.index, c.module, 0))
            << c.list << "/" << c.index;
        EXPECT_EQ(buffer[0], 0);
    }
    EXPECT_FALSE(RSGetIndString(nullptr, 100, 1, m, 0));
    // The module stays on the fixture's list, so TearDown asks for its removal a second time.
    RSRemoveModule(m);
    char buffer[256];
    EXPECT_FALSE(RSGetIndString(buffer, 100, 1, m, 0)) << "a removed module is gone";
}

TEST_F(Resources, LongTextsAreBoundedTo256Bytes)
{
    const std::string long_text(400, 'L');
    const GSResModule m = add("strings 7 localised\n\"" + long_text + "\"\nend\n");
    ASSERT_NE(m, rs_no_module);
    // The buffer is longer than the limit, so its tail can show an overrun. Of the 400 letters 255
    // are kept, the closing 0 goes to index 255, and index 256 must still hold the filling.
    char buffer[300];
    std::memset(buffer, 'x', sizeof buffer);
    ASSERT_TRUE(RSGetIndString(buffer, 7, 1, m, 0));
    EXPECT_EQ(std::strlen(buffer), 255u);
    EXPECT_EQ(buffer[256], 'x') << "nothing is written past 256 bytes";
}

TEST_F(Resources, RemovingTheActiveModuleLeavesNoneActive)
{
    const GSResModule m = add(sample);
    RSSetActiveModule(m);
    RSRemoveModule(m);
    EXPECT_EQ(RSGetActiveModule(), rs_no_module);
}

TEST_F(Resources, BlocksOfOtherKindsKeepTheirRawLines)
{
    const GSResModule m = add(sample);
    std::vector<std::string> lines;
    std::string header;
    ASSERT_TRUE(RSGetResourceBlock(m, "dialog", 32505, lines, &header));
    // The header is the rest of the opening line after the number, with its quotes still on.
    EXPECT_EQ(header, "\"Place Building Envelope\" 230 115");
    ASSERT_EQ(lines.size(), 2u);
    // Indentation and the blank line survive, since blocks of this kind are not interpreted here.
    EXPECT_EQ(lines[0], "  text 1 \"Rolling Height:\" 35 22 100 17");
    EXPECT_EQ(lines[1], "");
    // Kind and number must both match: first the number is wrong, then the kind.
    EXPECT_FALSE(RSGetResourceBlock(m, "dialog", 1, lines));
    EXPECT_FALSE(RSGetResourceBlock(m, "icon", 32505, lines));
}

TEST_F(Resources, MalformedTextIsRefused)
{
    const char* const bad[] = {
        "strings 1 localised\n\"open\n",                  // block without end
        "strings 1 localised\n\"unterminated\nend\n",     // no closing quote
        "strings 1 localised\n\"bad \\q escape\"\nend\n", // unknown escape
        "strings 1 localised\n\"\\xZZ\"\nend\n",          // bad hex escape
        "strings 1 localised\n\"a\" \"b\"\nend\n",        // two texts on a line
        "strings 1\n\"a\"\nend\n",                        // no kind of list
        "strings x localised\nend\n",                     // no id
        "stray text\n",                                   // outside any block
        "dialog 5\nend\ndialog 5\nend\n",                 // the same block twice
        "strings 1 fixed\nend\nstrings 1 fixed\nend\n",   // the same list twice
    };
    for (const char* text : bad)
        EXPECT_EQ(add(text), rs_no_module) << text;
    // The kind of list is part of its identity, so number 1 may occur once as fixed and once as
    // localised.
    EXPECT_NE(add("strings 1 fixed\n\"a\"\nend\nstrings 1 localised\n\"b\"\nend\n"), rs_no_module)
        << "one list of each kind";
    // Windows line ends must not leave a carriage return that spoils a keyword or the closing
    // quote.
    EXPECT_NE(add("\r\n# only comments\r\nstrings 2 fixed\r\n\"crlf\"\r\nend\r\n"), rs_no_module);
}
