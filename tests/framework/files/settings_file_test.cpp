#include "framework/files/settings_file.h"

#include "platform/io/io_codes.h"
#include "support/io_sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Settings_file = Io_sandbox;

TEST_F(Settings_file, EntriesSkipCommentsAndBlankLinesAndSplitAtTheFirstEquals)
{
    write_posix("App/Add-Ons/VelsoraTools.ini",
                "; a comment\r\n\r\n  Name = Wall A  \r\nWidth=2.5=x\r\n   ;indented comment\r\n"
                "Flag\r\n \t \r\n");
    Archi_frame::Archi_settings_file file("VelsoraTools.ini");
    ASSERT_EQ(file.count_entries(), 3);
    struct Expected
    {
        const char* key;
        const char* value;
    };
    const Expected expected[] = {{"Name", "Wall A"}, {"Width", "2.5=x"}, {"Flag", ""}};
    for (std::int32_t i = 0; i < 3; ++i)
    {
        std::string key, value;
        ASSERT_TRUE(file.get_entry(i, key, value)) << i;
        EXPECT_EQ(key, expected[i].key);
        EXPECT_EQ(value, expected[i].value);
    }
    for (std::int32_t index : {3, -1, 1000})
    {
        std::string key = "untouched", value = "untouched";
        EXPECT_FALSE(file.get_entry(index, key, value)) << index;
        EXPECT_EQ(key, "untouched");
        EXPECT_EQ(value, "untouched");
    }
    EXPECT_EQ(file.get_path(), "C:\\App\\Add-Ons\\VelsoraTools.ini");
}

TEST_F(Settings_file, LinesBreakAtCrLfAndSingleBreaks)
{
    struct Case
    {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a\n\rb", {"a", "", "b"}},
        {"x\r\ny\r\n", {"x", "y"}},
        {"last line without break", {"last line without break"}},
        {"\r\n\r\n", {"", ""}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        write_posix("App/Add-Ons/lines.ini", c.bytes);
        Archi_frame::Archi_settings_file file("lines.ini");
        EXPECT_EQ(file.get_lines(), c.lines) << c.bytes;
    }
}

TEST_F(Settings_file, AFileThatCannotBeReadGivesNoEntriesAndNoPath)
{
    Archi_frame::Archi_settings_file missing("none.ini");
    EXPECT_EQ(missing.count_entries(), 0);
    EXPECT_EQ(missing.get_path(), "");

    write_posix("App/Add-Ons/locked.ini", "a=1\r\n");
    IO::Faults::InjectReadError(IO::OutOfResources);
    Archi_frame::Archi_settings_file unreadable("locked.ini");
    EXPECT_EQ(unreadable.count_entries(), 0);
    EXPECT_EQ(unreadable.get_path(), "");

    // A name that would leave the Add-Ons folder is not read.
    write_posix("App/secret.ini", "a=1\r\n");
    Archi_frame::Archi_settings_file climbing("..\\secret.ini");
    EXPECT_EQ(climbing.count_entries(), 0);

    IO::fileSystem.ClearSpecialLocations();
    write_posix("App/Add-Ons/here.ini", "a=1\r\n");
    Archi_frame::Archi_settings_file no_host_folder("here.ini");
    EXPECT_EQ(no_host_folder.count_entries(), 0);
}

} // namespace
