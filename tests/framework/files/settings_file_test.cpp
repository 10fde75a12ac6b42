/*
 * Checks reading, lookup, change and writing of a line-based settings file from the host's Add-Ons
 * folder. The object loads its lines on construction and then works on them in memory: entries and
 * typed values are derived from the lines, set_value alters them, and the disk changes only with
 * write or write_to. A file that could not be read leaves the object without a path, so a later
 * write has no target and answers false.
 */
#include "framework/files/settings_file.h"

#include "platform/io/io_codes.h"
#include "support/io_sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

using SettingsFile = Io_sandbox;

std::vector<std::string> lines_of(const Archi_frame::Archi_settings_file& file)
{
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < file.get_lines().count(); ++i)
        lines.push_back(file.get_lines().at(i));
    return lines;
}

const char* const five_lines = "; a comment\r\n\r\n  Name = Wall A  \r\nWidth=2.5=x\r\nFlag";

TEST_F(SettingsFile, EntriesSkipCommentsAndBlankLinesAndSplitAtTheFirstEquals)
{
    // Seven lines give three entries: two comments, one of them indented, and two blank lines, one
    // made of spaces and a tab, drop out.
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
    // Valid indexes are 0 to 2. Outside them the outputs must stay untouched, so a caller's
    // presets survive a failed call.
    for (std::int32_t index : {3, -1, 1000})
    {
        std::string key = "untouched", value = "untouched";
        EXPECT_FALSE(file.get_entry(index, key, value)) << index;
        EXPECT_EQ(key, "untouched");
        EXPECT_EQ(value, "untouched");
    }
    EXPECT_EQ(file.get_path(), "C:\\App\\Add-Ons\\VelsoraTools.ini");
}

TEST_F(SettingsFile, LinesBreakAtCrLfAndSingleBreaks)
{
    struct Case
    {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A CR LF pair is one break, but LF CR is two, which gives the empty line between a and b. A
    // break ends a line and does not start another, so two pairs give two empty lines and not
    // three.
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
        EXPECT_EQ(lines_of(file), c.lines) << c.bytes;
    }
}

TEST_F(SettingsFile, AFileThatCannotBeReadGivesNoEntriesAndNoPath)
{
    Archi_frame::Archi_settings_file missing("none.ini");
    EXPECT_EQ(missing.count_entries(), 0);
    EXPECT_EQ(missing.get_path(), "");

    write_posix("App/Add-Ons/locked.ini", "a=1\r\n");
    // The file exists and holds an entry; only the injected error makes the load fail, with the
    // same result as for a missing file.
    IO::Faults::InjectReadError(IO::OutOfResources);
    Archi_frame::Archi_settings_file unreadable("locked.ini");
    EXPECT_EQ(unreadable.count_entries(), 0);
    EXPECT_EQ(unreadable.get_path(), "");

    // A name that would leave the Add-Ons folder is not read.
    write_posix("App/secret.ini", "a=1\r\n");
    Archi_frame::Archi_settings_file climbing("..\\secret.ini");
    EXPECT_EQ(climbing.count_entries(), 0);

    // Without the host's special folders there is no Add-Ons folder to look in, so here.ini gives
    // nothing although it exists.
    IO::fileSystem.ClearSpecialLocations();
    write_posix("App/Add-Ons/here.ini", "a=1\r\n");
    Archi_frame::Archi_settings_file no_host_folder("here.ini");
    EXPECT_EQ(no_host_folder.count_entries(), 0);
}

TEST_F(SettingsFile, KeysAreFoundInLowerCaseAndOnlyHasKeyTrimsTheGivenKey)
{
    write_posix("App/Add-Ons/a.ini", five_lines);
    const Archi_frame::Archi_settings_file file("a.ini");
    EXPECT_TRUE(file.has_key("NAME"));
    EXPECT_TRUE(file.has_key(" name"));
    EXPECT_FALSE(file.has_key("Depth"));
    EXPECT_EQ(file.get_value("name", "none"), "Wall A");
    EXPECT_EQ(file.get_value(" name", "none"), "none");
    EXPECT_EQ(file.get_value("flag", "none"), "");

    std::int32_t line = 3;
    EXPECT_EQ(file.get_value(line, "width", ""), "2.5=x");
    EXPECT_EQ(line, 3);
    line = 4;
    EXPECT_EQ(file.get_value(line, "name", "past it"), "past it");
    EXPECT_EQ(line, 5);
}

TEST_F(SettingsFile, TypedValuesPassTheNumericTestOrGiveTheDefault)
{
    struct Case
    {
        const char* value;
        double as_double;
        std::int32_t as_int;
    };
    // A refused value gives the default -1. 12.5 passes for double but is no whole number, so int
    // refuses it; 1.2.3 is read as a double up to its second point. 99999999999 does not fit 32
    // bits and is clamped to 2147483647.
    const Case cases[] = {
        {"2.5=x", -1.0, -1},
        {"1.2.3", 1.2, -1},
        {"12.5", 12.5, -1},
        {"-7", -7.0, -7},
        {"7-", -1.0, -1},
        {"", -1.0, -1},
        {"99999999999", 99999999999.0, 2147483647},
        {"-99999999999999999999999", -99999999999999999999999.0, -2147483647 - 1},
    };
    for (const Case& c : cases)
    {
        write_posix("App/Add-Ons/n.ini", std::string("; numbers\r\nv=") + c.value + "\r\n");
        const Archi_frame::Archi_settings_file file("n.ini");
        std::int32_t line = 0;
        EXPECT_DOUBLE_EQ(file.get_double(line, "V", -1.0), c.as_double) << c.value;
        EXPECT_EQ(line, 1) << c.value;
        line = 0;
        EXPECT_EQ(file.get_int(line, "v", -1), c.as_int) << c.value;
    }
}

TEST_F(SettingsFile, SetValueReplacesInPlaceOrAppendsAndWriteKeepsEveryLine)
{
    write_posix("App/Add-Ons/a.ini", five_lines);
    Archi_frame::Archi_settings_file file("a.ini");
    // The whole line is replaced, key spelling included, so Width=2.5=x becomes WIDTH=3 in the
    // same place; Depth is not there yet and goes to the end.
    file.set_value("WIDTH", "3");
    file.set_value("Depth", "4");
    EXPECT_EQ(lines_of(file), (std::vector<std::string>{"; a comment", "", "  Name = Wall A  ",
                                                        "WIDTH=3", "Flag", "Depth=4"}));
    ASSERT_TRUE(file.write());
    // Flag had no break after it when read; written back, it ends with CR LF like its neighbours.
    EXPECT_EQ(read_posix("App/Add-Ons/a.ini"),
              "; a comment\r\n\r\n  Name = Wall A  \r\nWIDTH=3\r\nFlag\r\nDepth=4\r\n");

    // Copies are independent of the original.
    Archi_frame::Archi_settings_file copy(file);
    copy.set_value("Flag", "on");
    Archi_frame::Archi_settings_file assigned;
    assigned = copy;
    EXPECT_EQ(assigned.get_path(), file.get_path());
    EXPECT_EQ(assigned.get_value("flag", "?"), "on");
    EXPECT_EQ(file.get_value("flag", "?"), "");
}

TEST_F(SettingsFile, WriteToMakesAMissingFileOnlyInAnExistingFolder)
{
    Archi_frame::Archi_settings_file file;
    // An object built without a name has no path of its own, so saving it takes write_to with a
    // location.
    EXPECT_FALSE(file.write());
    file.set_value("a", "1");
    EXPECT_TRUE(file.write_to(IO::Location("C:\\App\\Add-Ons\\new.ini")));
    EXPECT_EQ(read_posix("App/Add-Ons/new.ini"), "a=1\r\n");
    EXPECT_FALSE(file.write_to(IO::Location("C:\\App\\Missing\\new.ini")));
    EXPECT_FALSE(posix_exists("App/Missing"));
    EXPECT_FALSE(file.write_to(IO::Location()));

    Archi_frame::Archi_settings_file unopened("missing.ini");
    unopened.set_value("a", "1");
    EXPECT_FALSE(unopened.write());
    EXPECT_FALSE(posix_exists("App/Add-Ons/missing.ini"));
}

// A write that fails at any step, or meets a write-protected file, answers false and leaves the
// old file whole: the lines are never cut half-way and the protection is never cleared.
TEST_F(SettingsFile, AFailedWriteAnswersFalseAndLeavesTheOldFile)
{
    const std::string old_content = "old=1\r\n";
    const IO::Faults::Operation failures[] = {IO::Faults::OpenOperation, IO::Faults::WriteOperation,
                                              IO::Faults::SyncOperation,
                                              IO::Faults::RenameOperation};
    for (IO::Faults::Operation failure : failures)
    {
        write_posix("App/Add-Ons/s.ini", old_content);
        Archi_frame::Archi_settings_file file("s.ini");
        // Long enough that a failing write stops half-way through it.
        for (int i = 0; i < 20; ++i)
            file.set_value("key" + std::to_string(i), std::string(10000, 'v'));
        // The fault comes after the load, so it can only hit the write.
        IO::Faults::Inject(failure, IO::OutOfResources);
        EXPECT_FALSE(file.write()) << failure;
        IO::Faults::Clear();
        EXPECT_EQ(read_posix("App/Add-Ons/s.ini"), old_content) << failure;
    }

    write_posix("App/Add-Ons/s.ini", old_content);
    const std::string posix = root() + "/App/Add-Ons/s.ini";
    ASSERT_EQ(::chmod(posix.c_str(), 0444), 0);
    Archi_frame::Archi_settings_file file("s.ini");
    file.set_value("old", "2");
    EXPECT_FALSE(file.write());
    EXPECT_EQ(read_posix("App/Add-Ons/s.ini"), old_content);
    struct stat info;
    ASSERT_EQ(::stat(posix.c_str(), &info), 0);
    // Mode 0444 still lets the old line be loaded. A writer that made the file writable, or put a
    // new one with other permissions in its place, would show up in these bits.
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

} // namespace
