/*
 * Exercises IO::Folder, which acts on the entries of one folder by single names, and
 * IO::fileSystem, which takes whole locations and holds the special folder settings. Each test
 * seeds the sandbox through the fixture's POSIX helpers, makes its calls through C: locations and
 * compares answer codes. Where an operation is refused, the disk is often checked too, because a
 * refusal must leave the entries as they were. The tests count on the fixture having made
 * App/Add-Ons and User before they start.
 */
#include "platform/io/file.h"
#include "platform/io/file_system.h"
#include "platform/io/folder.h"
#include "platform/io/io_codes.h"

#include "support/io_sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using FolderTest = Io_sandbox;

const IO::Location addons("C:\\App\\Add-Ons");

// Collects name and is-folder pairs in the order of the walk. The answer of Enumerate is dropped,
// so an empty result does not tell an empty folder from a failed walk.
std::vector<std::pair<std::string, bool>> entries(const IO::Folder& folder)
{
    std::vector<std::pair<std::string, bool>> seen;
    folder.Enumerate(
        [&](const IO::Name& name, bool is_folder)
        {
            seen.emplace_back(*name.ToCString(), is_folder);
            // Returning true keeps the walk going; false would end it after this entry.
            return true;
        });
    return seen;
}

TEST_F(FolderTest, StatusTypeAndCreatedFiles)
{
    IO::Folder folder(addons);
    EXPECT_EQ(folder.GetStatus(), IO::NoError);
    EXPECT_EQ(IO::Folder(IO::Location("C:\\None")).GetStatus(), IO::FileNotFound);
    // Create on a folder that exists is no error, so it can be used to make sure of a folder.
    // fileSystem.CreateFolder answers FolderExists in that case.
    EXPECT_EQ(IO::Folder(IO::Location("C:\\App\\Add-Ons"), IO::Folder::Create).GetStatus(),
              IO::NoError);
    EXPECT_EQ(IO::Folder(IO::Location("C:\\Made"), IO::Folder::Create).GetStatus(), IO::NoError);
    EXPECT_TRUE(posix_exists("Made"));

    make_posix_folder("App/Add-Ons/VellacorTools");
    ASSERT_EQ(folder.CreateFile(IO::Name("VelsoraTools.ini")), IO::NoError);
    // Names that differ only in case are the same entry. The answer is FolderExists although the
    // entry in the way is a file.
    EXPECT_EQ(folder.CreateFile(IO::Name("velsoratools.INI")), IO::FolderExists);
    EXPECT_EQ(folder.CreateFile(IO::Name("..")), IO::BadName);
    // Starts as the opposite of the expected kind, so a call that wrote nothing would show.
    IO::Folder::EntryType type = IO::Folder::FolderEntry;
    ASSERT_EQ(folder.GetType(IO::Name("VelsoraTools.ini"), &type), IO::NoError);
    EXPECT_EQ(type, IO::Folder::FileEntry);
    ASSERT_EQ(folder.GetType(IO::Name("VellacorTools"), &type), IO::NoError);
    EXPECT_EQ(type, IO::Folder::FolderEntry);
    EXPECT_EQ(folder.GetType(IO::Name("absent"), &type), IO::FileNotFound);
}

TEST_F(FolderTest, EnumerateWalksInNameOrderAndStopsWhenAsked)
{
    write_posix("App/Add-Ons/b.xml", "");
    write_posix("App/Add-Ons/A.XML", "");
    make_posix_folder("App/Add-Ons/sub");
    // A name the host's file system could not hold is not shown.
    write_posix("App/Add-Ons/bad\xFF.txt", "");
    IO::Folder folder(addons);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"A.XML", false}, {"b.xml", false}, {"sub", true}};
    EXPECT_EQ(entries(folder), expected);
    int visited = 0;
    // The callback gives true for the first entry (1 < 2) and false for the second, so the third
    // is not visited.
    folder.Enumerate([&](const IO::Name&, bool) { return ++visited < 2; });
    EXPECT_EQ(visited, 2);
    EXPECT_EQ(
        IO::Folder(IO::Location("C:\\None")).Enumerate([](const IO::Name&, bool) { return true; }),
        IO::FileNotFound);
}

TEST_F(FolderTest, DeleteTakesFilesAndFoldersButOnlyEmptyOnesUnlessAsked)
{
    write_posix("App/Add-Ons/f.txt", "");
    make_posix_folder("App/Add-Ons/full/deeper");
    write_posix("App/Add-Ons/full/deeper/x", "x");
    IO::Folder folder(addons);
    EXPECT_EQ(folder.Delete(IO::Name("f.txt")), IO::NoError);
    EXPECT_FALSE(posix_exists("App/Add-Ons/f.txt"));
    EXPECT_EQ(folder.Delete(IO::Name("f.txt")), IO::FileNotFound);
    // The second argument allows deleting a folder with its content. MissingIsFine turns the
    // FileNotFound of the line above into NoError.
    EXPECT_EQ(folder.Delete(IO::Name("f.txt"), false, IO::Folder::MissingIsFine), IO::NoError);
    // Just the refusal is required, not a certain code; what counts is that the file two levels
    // down survives.
    EXPECT_NE(folder.Delete(IO::Name("full")), IO::NoError);
    EXPECT_TRUE(posix_exists("App/Add-Ons/full/deeper/x"));
    EXPECT_EQ(folder.Delete(IO::Name("full"), true), IO::NoError);
    EXPECT_FALSE(posix_exists("App/Add-Ons/full"));
    // The folder's own parent is out of reach.
    EXPECT_EQ(folder.Delete(IO::Name(".."), true), IO::BadName);
    EXPECT_TRUE(posix_exists("App/Add-Ons"));
}

TEST_F(FolderTest, CopyMakesANewEntryAndNeverOverwrites)
{
    write_posix("App/Add-Ons/source.txt", "payload");
    make_posix_folder("App/Add-Ons/tree/inner");
    write_posix("App/Add-Ons/tree/inner/leaf", "leaf");
    IO::Folder folder(addons);
    IO::Folder target(IO::Location("C:\\User"));
    ASSERT_EQ(folder.Copy(IO::Name("source.txt"), target, IO::Name("copy.txt")), IO::NoError);
    EXPECT_EQ(read_posix("User/copy.txt"), "payload");
    write_posix("User/busy.txt", "mine");
    // An existing entry is refused, not replaced, and its content stays "mine".
    EXPECT_EQ(folder.Copy(IO::Name("source.txt"), target, IO::Name("busy.txt")), IO::FolderExists);
    EXPECT_EQ(read_posix("User/busy.txt"), "mine");
    // A folder is copied with all that lies below it, here under a new name.
    ASSERT_EQ(folder.Copy(IO::Name("tree"), target, IO::Name("tree2")), IO::NoError);
    EXPECT_EQ(read_posix("User/tree2/inner/leaf"), "leaf");
    EXPECT_EQ(folder.Copy(IO::Name("missing"), target, IO::Name("m")), IO::FileNotFound);
    IO::Folder inside(IO::Location("C:\\App\\Add-Ons\\tree"));
    // The target lies inside the source, where a copy would have to include itself. It is refused
    // before the new entry is made.
    EXPECT_EQ(folder.Copy(IO::Name("tree"), inside, IO::Name("again")), IO::BadName);
    EXPECT_FALSE(posix_exists("App/Add-Ons/tree/again"));
}

using FileSystemTest = Io_sandbox;

TEST_F(FileSystemTest, SpecialFoldersAreTheHostsSettings)
{
    IO::Location location;
    ASSERT_EQ(IO::fileSystem.GetSpecialLocation(IO::FileSystem::ApplicationFolder, &location),
              IO::NoError);
    location.AppendToLocal(IO::Name("Add-Ons"));
    EXPECT_EQ(IO::Folder(location).GetStatus(), IO::NoError);
    ASSERT_EQ(IO::fileSystem.GetSpecialLocation(IO::FileSystem::UserSettingsFolder, &location),
              IO::NoError);
    std::string path;
    location.ToPath(&path);
    EXPECT_EQ(path, "C:\\User");

    // The location is filled beforehand, so finding it empty proves that a failed lookup clears
    // the output instead of leaving an old path for the caller to use.
    location = IO::Location("C:\\App");
    EXPECT_EQ(IO::fileSystem.GetSpecialLocation(7, &location), IO::NotFound);
    EXPECT_TRUE(location.IsEmpty());
    // Storing the empty location amounts to removing the setting: the next lookup answers
    // NotFound.
    IO::fileSystem.SetSpecialLocation(IO::FileSystem::UserSettingsFolder, IO::Location());
    EXPECT_EQ(IO::fileSystem.GetSpecialLocation(IO::FileSystem::UserSettingsFolder, &location),
              IO::NotFound);
}

TEST_F(FileSystemTest, CreateFolderAnswersExistsAndTreeMakesTheChain)
{
    EXPECT_EQ(IO::fileSystem.CreateFolder(IO::Location("C:\\User\\Graphisoft")), IO::NoError);
    EXPECT_EQ(IO::fileSystem.CreateFolder(IO::Location("C:\\User\\Graphisoft")), IO::FolderExists);
    // CreateFolder makes the last level only, so a missing parent is an error.
    EXPECT_EQ(IO::fileSystem.CreateFolder(IO::Location("C:\\User\\No\\Parent")), IO::FileNotFound);
    const IO::Location chain("C:\\User\\Graphisoft\\VellacorTools\\ArchiCAD 14");
    // The first folders of the chain exist and the last two are made. Repeating the call is no
    // error, unlike CreateFolder on an existing folder.
    EXPECT_EQ(IO::fileSystem.CreateFolderTree(chain), IO::NoError);
    EXPECT_TRUE(posix_exists("User/Graphisoft/VellacorTools/ArchiCAD 14"));
    EXPECT_EQ(IO::fileSystem.CreateFolderTree(chain), IO::NoError);
    // A file in the middle of the chain cannot hold a folder. The test asks for a failure without
    // fixing its code.
    write_posix("User/blocker", "");
    EXPECT_NE(IO::fileSystem.CreateFolderTree(IO::Location("C:\\User\\blocker\\x")), IO::NoError);
    // An unmapped drive counts as not found, while a relative location is refused as a bad name.
    EXPECT_EQ(IO::fileSystem.CreateFolderTree(IO::Location("Q:\\x")), IO::FileNotFound);
    EXPECT_EQ(IO::fileSystem.CreateFolder(IO::Location("relative")), IO::BadName);
}

} // namespace

namespace
{

TEST_F(FolderTest, ReplaceRenamesOverAFileInOneStep)
{
    write_posix("App/Add-Ons/new.tmp", "new");
    write_posix("App/Add-Ons/target.xml", "old");
    IO::Folder folder(addons);
    // The target is found without regard to case and keeps the spelling it has on disk: the new
    // content is read back from target.xml.
    ASSERT_EQ(folder.Replace(IO::Name("new.tmp"), IO::Name("TARGET.xml")), IO::NoError);
    EXPECT_EQ(read_posix("App/Add-Ons/target.xml"), "new");
    EXPECT_FALSE(posix_exists("App/Add-Ons/new.tmp"));
    write_posix("App/Add-Ons/new.tmp", "newer");
    // The target need not exist; then Replace is a plain rename.
    ASSERT_EQ(folder.Replace(IO::Name("new.tmp"), IO::Name("fresh.xml")), IO::NoError);
    EXPECT_EQ(read_posix("App/Add-Ons/fresh.xml"), "newer");

    // One refused Replace per row; the text in what names the row when its check fails.
    struct Case
    {
        const char* what;
        const char* from;
        const char* to;
        GSErrCode answer;
    };
    write_posix("App/Add-Ons/source.tmp", "source");
    write_posix("App/Add-Ons/locked.xml", "locked");
    make_posix_folder("App/Add-Ons/Folder");
    ASSERT_EQ(IO::File(IO::Location("C:\\App\\Add-Ons\\locked.xml")).SetWriteProtection(),
              IO::NoError);
    // The rows share one folder and run in order. None may change anything, which the content
    // checks after the loop confirm for the files they name.
    const Case cases[] = {
        {"a missing file", "none.tmp", "target.xml", IO::FileNotFound},
        {"a write-protected target", "source.tmp", "locked.xml", IO::AccessDenied},
        {"a folder as target", "source.tmp", "Folder", IO::AccessDenied},
        {"a folder as source", "Folder", "target.xml", IO::AccessDenied},
        {"a bad name", "source.tmp", "a\\b", IO::BadName},
    };
    for (const Case& c : cases)
        EXPECT_EQ(folder.Replace(IO::Name(c.from), IO::Name(c.to)), c.answer) << c.what;
    // Set after the table has run, so that none of its rows can meet the fault. It is tied to the
    // source's location.
    IO::Faults::Inject(IO::Faults::RenameOperation, IO::OutOfResources,
                       IO::Location("C:\\App\\Add-Ons\\source.tmp"));
    EXPECT_EQ(folder.Replace(IO::Name("source.tmp"), IO::Name("target.xml")), IO::OutOfResources);
    // After the failed rename the target still has the content of the first Replace and the source
    // is still there, so a caller can try again.
    EXPECT_EQ(read_posix("App/Add-Ons/target.xml"), "new");
    EXPECT_EQ(read_posix("App/Add-Ons/locked.xml"), "locked");
    EXPECT_EQ(read_posix("App/Add-Ons/source.tmp"), "source");
    EXPECT_EQ(IO::Folder(IO::Location("C:\\None")).Replace(IO::Name("a"), IO::Name("b")),
              IO::FileNotFound);
}

} // namespace
