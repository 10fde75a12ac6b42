/*
 * Checks that a folder gives the same identity whichever path or link leads to it, and that links
 * leading off the mapped drive are treated as absent. The tests lay out folders and real symbolic
 * links on disk first, then look at them through host locations, by identity and by enumeration.
 */
#include "platform/io/folder_identity.h"

#include "platform/io/folder.h"
#include "platform/io/io_codes.h"

#include "support/io_sandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

class FolderIdentities : public Io_sandbox
{
  protected:
    // The target is stored as given, so a relative one is resolved from the folder that holds the
    // link, not from the sandbox root.
    void link(const std::string& target, const std::string& relative)
    {
        ASSERT_EQ(::symlink(target.c_str(), (root() + "/" + relative).c_str()), 0) << relative;
    }
    // The identity is returned whatever the answer was. Calls that expect a failure must ignore
    // it, as it then identifies no folder.
    static IO::FolderIdentity identity_of(const char* path, GSErrCode expected = IO::NoError)
    {
        IO::FolderIdentity identity;
        EXPECT_EQ(IO::GetFolderIdentity(IO::Location(path), &identity), expected) << path;
        return identity;
    }
};

TEST_F(FolderIdentities, LocationsThroughLinksReachTheSameFolder)
{
    write_posix("Tree/Sub/a.txt", "a");
    make_posix_folder("Tree/Other");
    link("..", "Tree/Sub/Up");
    link(root() + "/Tree/Sub", "Tree/Alias");
    EXPECT_EQ(identity_of("C:\\Tree\\Sub\\Up"), identity_of("C:\\Tree"));
    EXPECT_EQ(identity_of("C:\\Tree\\Alias"), identity_of("C:\\tree\\sub"));
    // The two links form a loop: Alias leads to Sub and Up leads back to Tree, so going round
    // twice ends at Tree again.
    EXPECT_EQ(identity_of("C:\\Tree\\Alias\\Up\\Alias\\Up"), identity_of("C:\\Tree"));
    EXPECT_NE(identity_of("C:\\Tree\\Other"), identity_of("C:\\Tree\\Sub"));

    // A file that exists is still no folder, and gets the same answer as a missing one.
    identity_of("C:\\Tree\\Sub\\a.txt", IO::FileNotFound);
    identity_of("C:\\Tree\\Missing", IO::FileNotFound);
    EXPECT_EQ(IO::GetFolderIdentity(IO::Location(), nullptr), IO::BadName);
}

TEST_F(FolderIdentities, LinksShowAsWhatTheyLeadToAndNotAtAllWhenThatIsOffTheDrive)
{
    write_posix("Tree/Sub/a.txt", "a");
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char outside_template[] = "/tmp/identity-outside-XXXXXX";
    ASSERT_NE(::mkdtemp(outside_template), nullptr);
    const std::string outside = outside_template;
    link("Sub", "Tree/FolderLink");
    link("Sub/a.txt", "Tree/FileLink");
    link("Sub/nothing", "Tree/Dangling");
    link(outside, "Tree/Out");
    // Counted from Tree/Sub, the three steps reach Tree, then the sandbox root, then its parent,
    // which is off the drive.
    link("../../..", "Tree/Sub/Above");

    std::vector<std::pair<std::string, bool>> seen;
    IO::Folder(IO::Location("C:\\Tree"))
        .Enumerate(
            [&](const IO::Name& name, bool is_folder)
            {
                seen.emplace_back(*name.ToCString(), is_folder);
                return true;
            });
    // Dangling and Out are left out of the list without an error, and the links that stay are
    // reported by the kind of their target.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{
                        {"FileLink", false}, {"FolderLink", true}, {"Sub", true}}));
    seen.clear();
    IO::Folder(IO::Location("C:\\Tree\\Sub"))
        .Enumerate(
            [&](const IO::Name& name, bool is_folder)
            {
                seen.emplace_back(*name.ToCString(), is_folder);
                return true;
            });
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"a.txt", false}}));

    IO::FolderIdentity identity;
    EXPECT_EQ(IO::GetFolderIdentity(IO::Location("C:\\Tree\\Out"), &identity), IO::FileNotFound);
    EXPECT_EQ(IO::GetFolderIdentity(IO::Location("C:\\Tree\\Sub\\Above"), &identity),
              IO::FileNotFound);
    ::rmdir(outside.c_str());
}

} // namespace
