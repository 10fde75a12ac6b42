/*
 * Exercises single-file and single-folder operations of `Archi_file` against a sandbox whose drive
 * `C:` maps to a POSIX folder below `root()`. The tests lay out files with `write_posix` and
 * `make_posix_folder`, act through host paths such as `C:\User\...`, and check the outcome through
 * `read_posix` or `posix_exists`, so the class is not judged by its own reads alone. `IO::Faults`
 * is state shared by the host layer: a fault or read mode has to be set before the call it is
 * meant to affect. Many checks also pin down what an output argument holds after a refused call.
 */
#include "framework/files/file.h"

#include "platform/io/io_codes.h"
#include "platform/io/sandbox.h"
#include "support/io_sandbox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

using Archi_frame::Archi_file;

using FileOperations = Io_sandbox;

TEST_F(FileOperations, NamesAndPathsOfFilesAndFolders)
{
    // Writing the file also gives the folder `Plans`, and both must exist because the folder path
    // checks below treat files and folders differently.
    write_posix("User/Plans/site.plan.xyz", "x");
    // The last argument tells whether a folder is meant. For a file the extension is added after
    // the name, so `site.plan` and `.xyz` give `site.plan.xyz`; for a folder the extension is
    // dropped.
    EXPECT_EQ(Archi_file("C:\\User\\Plans", "site.plan", ".xyz", false).get_path(),
              "C:\\User\\Plans\\site.plan.xyz");
    EXPECT_EQ(Archi_file("C:\\User\\Plans", "site", ".xyz", true).get_path(),
              "C:\\User\\Plans\\site");
    const Archi_file file(std::string("C:\\User\\Plans\\site.plan.xyz"));
    const Archi_file folder(std::string("C:\\User\\Plans"));

    // The wide form must carry characters outside ASCII unchanged, and only the last point belongs
    // to the extension, so `.b` stays in the name.
    std::u16string full;
    ASSERT_TRUE(Archi_file(std::u16string(u"C:\\User\\\u00E9t\u00E9.b.txt")).get_full_name(full));
    EXPECT_EQ(full, u"\u00E9t\u00E9.b.txt");
    EXPECT_FALSE(Archi_file().get_full_name(full));

    std::string path;
    // A folder's path gains a closing separator so that a name can be appended directly; a file's
    // path comes back as it is.
    ASSERT_TRUE(folder.get_folder_path(path));
    EXPECT_EQ(path, "C:\\User\\Plans\\");
    ASSERT_TRUE(file.get_folder_path(path));
    EXPECT_EQ(path, "C:\\User\\Plans\\site.plan.xyz");
    EXPECT_FALSE(Archi_file().get_folder_path(path));
    EXPECT_TRUE(folder.ends_with_separator("C:\\User\\Plans\\"));
    // A separator alone is not enough: the text has to be more than a lone separator, and the
    // object itself has to be a folder, as the check on `file` shows.
    EXPECT_FALSE(folder.ends_with_separator("\\"));
    EXPECT_FALSE(folder.ends_with_separator("C:\\User\\Plans"));
    EXPECT_FALSE(file.ends_with_separator("C:\\User\\Plans\\"));

    EXPECT_EQ(file.get_parent().get_path(), "C:\\User\\Plans");
    EXPECT_EQ(file.get_parent_path(), "C:\\User\\Plans");
    // Three steps up lead from the file to `Plans`, to `User` and to the drive, whose root keeps
    // its separator.
    EXPECT_EQ(file.get_parent().get_parent().get_parent().get_path(), "C:\\");
    EXPECT_FALSE(Archi_file().get_parent().has_location());
    EXPECT_EQ(Archi_file(IO::Location()).get_parent_path(), "");
}

TEST_F(FileOperations, ReadLineStopsAtTheEndOfTheFileWhateverTheHostAnswers)
{
    struct Case
    {
        std::string content;
        std::vector<std::string> lines;
    };
    // CR and LF each end a line by themselves, so CR LF yields an extra empty line: `ab\r\nc`
    // gives `ab`, an empty line and `c`. An end of line at the end of the file starts no further
    // line, and a zero byte is dropped from the text. The explicit length 4 keeps the bytes after
    // that zero in the test string.
    const Case cases[] = {
        {"ab\r\nc", {"ab", "", "c"}},
        {"one\ntwo\n", {"one", "two"}},
        {"\r\r", {"", ""}},
        {std::string("a\0b\n", 4), {"ab"}},
        {"", {}},
    };
    // The host may report a short read as success or with a partial status; the lines must be the
    // same either way.
    for (bool partial : {false, true})
    {
        for (const Case& c : cases)
        {
            write_posix("User/lines.txt", c.content);
            IO::Faults::SetShortReadsPartial(partial);
            Archi_file file(std::string("C:\\User\\lines.txt"));
            std::vector<std::string> lines;
            std::string line;
            // The guard bounds the loop if `read_line` never answers false. It must stay above the
            // longest expected list, which is three lines, or a correct result would be cut off.
            for (int guard = 0; guard < 10 && file.read_line(line); ++guard)
                lines.push_back(line);
            EXPECT_EQ(lines, c.lines) << c.content << (partial ? " answering 256" : "");
            // The call that finds no further line also empties its argument, so the last line read
            // does not linger there.
            EXPECT_EQ(line, "");
            // The next round rewrites the same path, so the file is closed before that.
            file.close();
        }
    }
    // A failed read ends the line with what came before it.
    IO::Faults::Clear();
    write_posix("User/lines.txt", "abcd\n");
    Archi_file file(std::string("C:\\User\\lines.txt"));
    // The fault strikes after two characters: `ab` arrives, `cd` does not, and the call still
    // answers true because it has text to hand over.
    IO::Faults::InjectReadError(IO::OutOfResources, 2);
    std::string line;
    EXPECT_TRUE(file.read_line(line));
    EXPECT_EQ(line, "ab");
    EXPECT_FALSE(Archi_file(std::string("C:\\User\\none.txt")).read_line(line));
}

TEST_F(FileOperations, ReadStillAcceptsTheHostsPartialStatus)
{
    write_posix("User/short.txt", "abc");
    IO::Faults::SetShortReadsPartial(true);
    Archi_file file(std::string("C:\\User\\short.txt"));
    GSHandle handle = BMAllocateHandle(8, 2, 0);
    // Eight bytes are asked of a three-byte file. The partial status that results counts as
    // success, and only the first three bytes of the handle are then defined by the file.
    EXPECT_TRUE(file.read(handle, 8));
    EXPECT_EQ(std::string(*handle, 3), "abc");
    BMKillHandle(&handle);
}

TEST_F(FileOperations, ALengthBeyond32BitsIsNoLength)
{
    write_posix("User/huge.bin", "");
    // The size is 2^32 + 10, which would look like a believable 10 if it were cut to 32 bits.
    // `truncate` extends the file without writing that much data.
    ASSERT_EQ(truncate((root() + "/User/huge.bin").c_str(), (off_t(1) << 32) + 10), 0);
    Archi_file file(std::string("C:\\User\\huge.bin"));
    ASSERT_TRUE(file.open(Archi_file::mode_read));
    // A starting value of 99 shows that a refused call leaves the argument untouched.
    std::uint32_t length = 99;
    EXPECT_FALSE(file.get_size(length));
    EXPECT_EQ(length, 99u);
}

TEST_F(FileOperations, WriteBytesOfAHostPointerAndAppendText)
{
    write_posix("User/data.txt", "old");
    Archi_file file(std::string("C:\\User\\data.txt"));
    GSPtr pointer = BMAllocatePtr(4, 0, 0);
    // Four characters without a terminating zero: the length comes from the pointer's allocated
    // size, not from the text.
    std::copy_n("wxyz", 4, pointer);
    ASSERT_TRUE(file.write_bytes(pointer, 0)); // the count is the pointer's size
    BMKillPtr(&pointer);
    const char plain[] = "ab";
    EXPECT_FALSE(file.write_bytes(plain, 0)); // no host pointer: no size
    EXPECT_TRUE(file.append_text("++"));
    // `append_text` closes the file when it is done, so a caller that wants to go on must open it
    // again.
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(read_posix("User/data.txt"), "wxyz++");

    // Appending needs an existing file and does not create one.
    EXPECT_FALSE(Archi_file(std::string("C:\\User\\none.txt")).append_text("x"));
    EXPECT_FALSE(posix_exists("User/none.txt"));
    ASSERT_EQ(chmod((root() + "/User/data.txt").c_str(), 0444), 0);
    EXPECT_FALSE(Archi_file(std::string("C:\\User\\data.txt")).append_text("x"));
    EXPECT_EQ(read_posix("User/data.txt"), "wxyz++");
}

TEST_F(FileOperations, QueryCodesAnswersTheCodesOfTheOpenFile)
{
    Archi_file file(std::string("C:\\User\\lang.xml"));
    std::uint32_t type = 0;
    std::uint32_t creator = 0;
    // Codes are answered only while the file is open; here it does not even exist yet.
    EXPECT_FALSE(file.query_codes(type, creator));
    ASSERT_TRUE(file.create(0x20584D4C, ".xml", Archi_file::mode_read_write));
    ASSERT_TRUE(file.query_codes(type, creator));
    // The type is built from the letters after the point of `.xml`, one byte each: 0x78, 0x6D,
    // 0x6C. The creator comes back as it was passed.
    EXPECT_EQ(type, 0x786D6Cu);
    EXPECT_EQ(creator, 0x20584D4Cu);
}

TEST_F(FileOperations, EnumerateTakesTheExtensionAsPlainTextAndIgnoresCase)
{
    for (const char* name : {"A.XML", "b.xml", "c.txt", "d.xml.bak", "x.y.xml"})
        write_posix(std::string("User/List/") + name, "");
    // A folder with a matching extension must stay out of the file lists, and must keep its full
    // name in the folder lists.
    make_posix_folder("User/List/Sub.xml");
    make_posix_folder("User/List/Other");
    const Archi_file folder(std::string("C:\\User\\List"));
    struct Case
    {
        bool folders;
        const char* extension;
        std::vector<std::string> names;
    };
    // Files are listed without their last extension, so `x.y.xml` becomes `x.y`, while `d.xml.bak`
    // counts as `bak`. The whole extension must match, which is why `ml` finds nothing. For
    // folders the extension plays no part.
    const Case cases[] = {
        {false, "xml", {"A", "b", "x.y"}},
        {false, ".xml", {"A", "b", "x.y"}},
        {false, ".XmL", {"A", "b", "x.y"}},
        {false, "*", {}}, // no wildcard
        {false, "ml", {}},
        {true, "", {"Other", "Sub.xml"}},
        {true, "xml", {"Other", "Sub.xml"}},
    };
    for (const Case& c : cases)
    {
        // The leftover entry proves that `enumerate` replaces the list instead of adding to it,
        // even when nothing matches.
        std::vector<std::string> names{"stale"};
        folder.enumerate(names, c.folders, c.extension);
        EXPECT_EQ(names, c.names) << c.extension << c.folders;
    }
    std::vector<std::string> names{"stale"};
    Archi_file(std::string("C:\\User\\List\\b.xml")).enumerate(names, false, "xml");
    EXPECT_TRUE(names.empty());
    Archi_file().enumerate(names, true, "");
    EXPECT_TRUE(names.empty());

    // `found` starts with a valid location, so a failed search must actively clear it; callers
    // test `has_location` for the result.
    Archi_file found(std::string("C:\\User"));
    folder.find_sub_folder(found, "Other");
    EXPECT_EQ(found.get_path(), "C:\\User\\List\\Other");
    folder.find_sub_folder(found, "other"); // exact names only
    EXPECT_FALSE(found.has_location());
    Archi_file(std::string("C:\\User\\List\\b.xml")).find_sub_folder(found, "Other");
    EXPECT_FALSE(found.has_location());
}

// The names in a folder of the sandbox, sorted.
std::vector<std::string> entries(const std::string& folder)
{
    std::vector<std::string> names;
    // An empty extension takes files of every extension. Files come before folders, each group in
    // its own order, and file names appear without extensions.
    Archi_file(folder).enumerate(names, false, "");
    std::vector<std::string> folders;
    Archi_file(folder).enumerate(folders, true, "");
    names.insert(names.end(), folders.begin(), folders.end());
    return names;
}

TEST_F(FileOperations, CopyToReplacesTheDestinationAsOneStep)
{
    write_posix("User/from.txt", "new content");
    write_posix("User/To/to.txt", "old");
    const Archi_file source(std::string("C:\\User\\from.txt"));
    ASSERT_TRUE(source.copy_to(Archi_file(std::string("C:\\User\\To\\to.txt"))));
    EXPECT_EQ(read_posix("User/To/to.txt"), "new content");
    ASSERT_TRUE(source.copy_to(Archi_file(std::string("C:\\User\\To\\fresh.txt"))));
    EXPECT_EQ(read_posix("User/To/fresh.txt"), "new content");

    struct Refusal
    {
        const char* what;
        Archi_file from;
        Archi_file to;
    };
    make_posix_folder("User/To/folder");
    write_posix("User/To/locked.txt", "locked");
    ASSERT_EQ(chmod((root() + "/User/To/locked.txt").c_str(), 0444), 0);
    // Each row breaks one precondition of `copy_to`: an existing file as source, a destination
    // that is no folder and is writable, and an existing folder to hold it.
    const Refusal refusals[] = {
        {"a folder as destination", source, Archi_file(std::string("C:\\User\\To\\folder"))},
        {"a missing destination folder", source, Archi_file(std::string("C:\\User\\None\\to.txt"))},
        {"a write-protected destination", source,
         Archi_file(std::string("C:\\User\\To\\locked.txt"))},
        {"a missing source", Archi_file(std::string("C:\\User\\none.txt")),
         Archi_file(std::string("C:\\User\\To\\to.txt"))},
        {"a folder as source", Archi_file(std::string("C:\\User\\To")),
         Archi_file(std::string("C:\\User\\To\\to.txt"))},
        {"no destination", source, Archi_file()},
    };
    // The successful copy above changed this file, so it is reset before the refusals are checked
    // against it.
    write_posix("User/To/to.txt", "old");
    for (const Refusal& r : refusals)
        EXPECT_FALSE(r.from.copy_to(r.to)) << r.what;
    EXPECT_EQ(read_posix("User/To/to.txt"), "old");
    EXPECT_EQ(read_posix("User/To/locked.txt"), "locked");
    EXPECT_FALSE(posix_exists("User/None"));

    // A copy that fails on its way leaves the old destination and nothing else.
    const Archi_file destination(std::string("C:\\User\\To\\to.txt"));
    // Syncing and renaming come late in a copy, when the new content is already written. A failure
    // there must leave `old` in place and remove the unfinished file, which the listing below
    // would otherwise show.
    IO::Faults::Inject(IO::Faults::SyncOperation, IO::OutOfResources);
    EXPECT_FALSE(source.copy_to(destination));
    IO::Faults::Inject(IO::Faults::RenameOperation, IO::AccessDenied);
    EXPECT_FALSE(source.copy_to(destination));
    EXPECT_EQ(read_posix("User/To/to.txt"), "old");
    EXPECT_EQ(entries("C:\\User\\To"),
              (std::vector<std::string>{"fresh", "locked", "to", "folder"}));
}

} // namespace
