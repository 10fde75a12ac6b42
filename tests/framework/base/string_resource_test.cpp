/*
 * Checks how texts are read from numbered string resources and how printf conversions in them are
 * filled in. Some tests read the module's own lists, others swap in a small module written for
 * them, and the last group calls format_resource_text directly with argument arrays. Entries count
 * from 1, and there are separate localised and fixed lists, so a read needs the list id, the index
 * and the kind. A text that cannot be found yields a message and not an empty string.
 */
#include "framework/base/string_resource.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "framework/base/host_api.h"
#include "platform/gsroot/resources.h"
#include "support/host_fixture.h"

namespace
{

using namespace Archi_frame;

// Reads from the resources the module carries.
class StringResource : public Host_fixture
{
};

TEST_F(StringResource, ReadsTheModuleStringLists)
{
    EXPECT_EQ(localised_string(32501, 1), "XYZ to Mesh");
    EXPECT_EQ(localised_string(32612, 1), "Boundary Element");
    EXPECT_EQ(localised_string(32500, 1), "Vellacor");
    EXPECT_EQ(localised_string(32500, 2), "Landovar");
    EXPECT_EQ(localised_string(32500, 5), "Create Mesh from Boundary^32552");
    EXPECT_EQ(localised_string(32500, 14), "Preferences^32558");
    EXPECT_EQ(resource_string(32612, 1, true), "Boundary Element");
}

TEST_F(StringResource, TheModuleIsCurrentOnlyForTheRead)
{
    const GSResModule before = RSGetActiveModule();
    // The active module has to differ from the one being read; if they were the same, the later
    // comparisons would pass even if nothing were restored.
    ASSERT_NE(before, host_resource_module());
    EXPECT_EQ(localised_string(32501, 1), "XYZ to Mesh");
    EXPECT_EQ(RSGetActiveModule(), before);
    // A failed read must put the active module back too, so the check is repeated after asking for
    // an entry that does not exist.
    EXPECT_EQ(fixed_string(32501, 99), "Failed to load fixed string resource (id = 32501, "
                                       "index = 99)");
    EXPECT_EQ(RSGetActiveModule(), before);
}

struct Missing_case
{
    std::int16_t list_id;
    std::int16_t index;
    bool localised;
    const char* message;
};

TEST_F(StringResource, MissingTextsNameTheListAndTheIndex)
{
    // The message shows the kind, the id and the index as signed numbers. Index 0 is missing even
    // in list 32501, whose first entry is 1, and the last row takes both 16-bit values to their
    // limits.
    const Missing_case cases[] = {
        {32500, 40, true, "Failed to load localised string resource (id = 32500, index = 40)"},
        {-1, 2, false, "Failed to load fixed string resource (id = -1, index = 2)"},
        {32501, 0, true, "Failed to load localised string resource (id = 32501, index = 0)"},
        {12345, -7, true, "Failed to load localised string resource (id = 12345, index = -7)"},
        {SHRT_MIN, SHRT_MAX, false,
         "Failed to load fixed string resource (id = -32768, index = 32767)"},
    };
    for (const Missing_case& c : cases)
    {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(resource_string(c.list_id, c.index, c.localised), c.message);
        if (c.localised)
        {
            // Arguments given for a text that turns out to be missing leave the message as it is.
            EXPECT_EQ(localised_string(c.list_id, c.index, 3, 7), c.message);
        }
        else
        {
            EXPECT_EQ(fixed_string(c.list_id, c.index, 3, 7), c.message);
        }
    }
}

// A module of our own in place of the add-on's, for texts with conversions and fixed lists.
class StringResourceFormats : public Host_fixture
{
  protected:
    void SetUp() override
    {
        Host_fixture::SetUp();
        // The previous module is saved before the new one is loaded. A fatal assertion in SetUp
        // skips the test body but TearDown still runs, so it needs this value by then.
        saved_module = host_resource_module();
        // Both lists have id 100 and differ only in kind. The fourth localised entry is
        // deliberately empty, to tell an empty text from a missing one.
        module = RSAddModule("strings 100 localised\n"
                             "\"Item %d of %d\"\n"
                             "\"100%% done\"\n"
                             "\"Reserved by %s\"\n"
                             "\"\"\n"
                             "\"Area %.2f m2, %5s|%-4d|%c\"\n"
                             "end\n"
                             "strings 100 fixed\n"
                             "\"fixed %i\"\n"
                             "end\n");
        ASSERT_NE(module, rs_no_module);
        host_set_resource_module(module);
    }
    void TearDown() override
    {
        // The earlier module goes back in before the test's own is removed, so the host resource
        // module never refers to a removed one.
        host_set_resource_module(saved_module);
        RSRemoveModule(module);
        Host_fixture::TearDown();
    }

    GSResModule module = rs_no_module;
    GSResModule saved_module = rs_no_module;
};

TEST_F(StringResourceFormats, TextsArePrintfFormats)
{
    EXPECT_EQ(localised_string(100, 1, 3, 7), "Item 3 of 7");
    EXPECT_EQ(localised_string(100, 2), "100% done");
    EXPECT_EQ(localised_string(100, 3, std::string("Anna")), "Reserved by Anna");
    EXPECT_EQ(localised_string(100, 3, "Bea"), "Reserved by Bea");
    // An entry that exists but is empty comes back empty, without the message for missing texts.
    EXPECT_EQ(localised_string(100, 4), "");
    // 12.3456 rounds to 12.35, %5s puts three spaces before ab, and %-4d puts three after 7.
    EXPECT_EQ(localised_string(100, 5, 12.3456, "ab", 7, 'z'), "Area 12.35 m2,    ab|7   |z");
    EXPECT_EQ(fixed_string(100, 1, -4), "fixed -4");
    // Without arguments the text is still formatted, so the doubled percent sign becomes a single
    // one.
    EXPECT_EQ(resource_string(100, 2, true), "100% done");
    // The kinds are separate lists.
    EXPECT_EQ(fixed_string(100, 2), "Failed to load fixed string resource (id = 100, index = 2)");
}

// A text whose conversions the arguments cannot serve is not formatted at all: nothing is read
// beyond the arguments given.
TEST_F(StringResourceFormats, ATextAskingForMissingArgumentsIsReturnedAsItStands)
{
    EXPECT_EQ(resource_string(100, 1, true), "Item %d of %d");
    // One argument cannot serve two conversions. The result is the whole raw text, not a
    // half-filled "Item 3 of %d".
    EXPECT_EQ(localised_string(100, 1, 3), "Item %d of %d");
    EXPECT_EQ(localised_string(100, 3), "Reserved by %s");
    EXPECT_EQ(localised_string(100, 3, 42), "Reserved by %s"); // a number for a text
    EXPECT_EQ(resource_string(100, 1, false), "fixed %i");
}

struct Format_case
{
    const char* format;
    const char* result;
};

TEST(ResourceFormat, ConversionsAgainstTheArgumentsGiven)
{
    // The same four arguments serve each row, taken in order from the first. A row may leave some
    // unused, but asking for one of the wrong type or beyond the fourth returns the text raw.
    const Archi_format_arg args[] = {Archi_format_arg(-1), Archi_format_arg(255u),
                                     Archi_format_arg(2.5), Archi_format_arg("txt")};
    // In "%*d" the -1 is used up as the width, so 255 is the number printed; a width of 1 adds no
    // padding. An unsupported conversion leaves the entire text untouched.
    const Format_case cases[] = {
        {"%d %u %g %s", "-1 255 2.5 txt"},
        {"%u", "4294967295"}, // a 32-bit unsigned conversion of -1
        {"%hhd %x %.1f", "-1 ff 2.5"},
        {"%5d|%-5d|", "   -1|255  |"},
        {"%*d", "255"}, // a negative width from an argument left-justifies
        {"%lld", "-1"},
        {"%I64d", "-1"},
        {"%n", "%n"},   // never written through
        {"%ls", "%ls"}, // no wide texts
        {"%Lf", "%Lf"},
        {"%q", "%q"},
        {"50%", "50%"}, // a lone percent sign at the end
        {"%%d %%", "%d %"},
        {"%99999d", "%99999d"}, // a field wider than any text buffer
        {"no conversions", "no conversions"},
        {"", ""},
    };
    for (const Format_case& c : cases)
    {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(format_resource_text(c.format, args, 4), c.result);
    }
}

TEST(ResourceFormat, WidthAndPrecisionFromArguments)
{
    const Archi_format_arg args[] = {Archi_format_arg(6), Archi_format_arg(2),
                                     Archi_format_arg(3.14159)};
    // The stars take 6 as the width and 2 as the precision, so 3.14159 prints as 3.14 with two
    // spaces in front.
    EXPECT_EQ(format_resource_text("[%*.*f]", args, 3), "[  3.14]");
    const Archi_format_arg negative[] = {Archi_format_arg(-6), Archi_format_arg(7)};
    EXPECT_EQ(format_resource_text("[%*d]", negative, 2), "[7     ]");
    EXPECT_EQ(format_resource_text("[%d %d %d]", negative, 2), "[%d %d %d]");
    EXPECT_EQ(format_resource_text("%d", nullptr, 0), "%d");
    EXPECT_EQ(format_resource_text("%s", nullptr, 0), "%s");
}

TEST(ResourceFormat, IntegerWidthsFollowTheHost)
{
    // 0x100000005 is 4294967296 + 5, so keeping only the low 32 bits leaves 5.
    const Archi_format_arg big[] = {Archi_format_arg(std::int64_t{0x100000005})};
    EXPECT_EQ(format_resource_text("%d", big, 1), "5");  // int is 32 bits
    EXPECT_EQ(format_resource_text("%ld", big, 1), "5"); // so is long on the host
    EXPECT_EQ(format_resource_text("%lld", big, 1), "4294967301");
    const Archi_format_arg big_unsigned[] = {Archi_format_arg(0x1FFFFu), Archi_format_arg(true)};
    // 0x1FFFF cut to 16 bits is 0xFFFF, or 65535; the bool is passed on as the integer 1.
    EXPECT_EQ(format_resource_text("%hu %d", big_unsigned, 2), "65535 1");
}

} // namespace
