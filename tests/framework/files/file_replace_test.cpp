/*
 * Checks that `replace_content`, and the XML writer's `write_file`, put a whole new file in place
 * or leave the old one untouched. Each test prepares a settings folder, replaces content through a
 * host path, then compares both the bytes of the file and the complete folder listing, so a
 * leftover working file fails the test as surely as damaged content. Failures are provoked by
 * `IO::Faults`, armed just before the call, or by places that cannot be replaced, such as folders
 * and write-protected files.
 */
#include "framework/files/file.h"
#include "framework/files/xml_node.h"

#include "platform/io/io_codes.h"
#include "platform/io/sandbox.h"
#include "support/io_sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

using Archi_frame::Archi_file;

class WholeContent : public Io_sandbox
{
  protected:
    // Every entry of the POSIX folder below the sandbox, sorted.
    std::vector<std::string> entries(const std::string& relative)
    {
        // The listing goes straight to the disk and keeps extensions, so unexpected files of any
        // name show up. `directory_iterator` promises no order, hence the sort before comparing.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root() + "/" + relative))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const std::string settings = "C:\\User\\Settings\\VelsoraTools.xml";
    // Much longer than the replacement `short`, so a write over the old bytes that did not shorten
    // the file would leave a visible tail.
    const std::string old_content = "<?xml version=\"1.0\"?><Vellacor>settings</Vellacor>";
};

TEST_F(WholeContent, ReplacesTheFileAndKeepsNothingElse)
{
    write_posix("User/Settings/VelsoraTools.xml", old_content);
    Archi_file file(settings);
    // The file is deliberately open for reading: `replace_content` has to cope with that, and
    // leaves the object closed afterwards.
    ASSERT_TRUE(file.open(Archi_file::mode_read));
    ASSERT_TRUE(file.replace_content("short", 0, "xml"));
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(read_posix("User/Settings/VelsoraTools.xml"), "short");
    EXPECT_EQ(entries("User/Settings"), std::vector<std::string>{"VelsoraTools.xml"});
    // A new file is made in an existing folder, with the codes `create` gives.
    Archi_file fresh(std::string("C:\\User\\Settings\\new.xml"));
    // Empty content is valid and gives an empty file rather than a refusal.
    ASSERT_TRUE(fresh.replace_content("", 0x20584D4C, ".xml"));
    EXPECT_EQ(read_posix("User/Settings/new.xml"), "");
    // `replace_content` leaves the file closed, and `query_codes` needs it open.
    ASSERT_TRUE(fresh.open(Archi_file::mode_read));
    std::uint32_t type = 0;
    std::uint32_t creator = 0;
    ASSERT_TRUE(fresh.query_codes(type, creator));
    // The point in `.xml` matters here: with it the letters become the type code, while `xml`
    // alone gives 0, as the XML writer's test shows.
    EXPECT_EQ(type, 0x786D6Cu);
    EXPECT_EQ(creator, 0x20584D4Cu);
}

TEST_F(WholeContent, AnyFailureLeavesTheOldFileByteForByte)
{
    struct Fault
    {
        const char* what;
        std::function<void()> inject;
    };
    // The rows cover opening, writing, syncing and renaming, so the replacement is interrupted at
    // different stages of its work.
    const Fault faults[] = {
        {"a failed write",
         [] { IO::Faults::Inject(IO::Faults::WriteOperation, IO::OutOfResources); }},
        {"a failed sync", [] { IO::Faults::Inject(IO::Faults::SyncOperation, IO::SystemError); }},
        {"a failed rename",
         [] { IO::Faults::Inject(IO::Faults::RenameOperation, IO::AccessDenied); }},
        {"a failed open", [] { IO::Faults::InjectOpenError(IO::OutOfResources); }},
    };
    for (const Fault& fault : faults)
    {
        // Each round starts from fresh old content, so damage done by one fault cannot be blamed
        // on the next.
        write_posix("User/Settings/VelsoraTools.xml", old_content);
        fault.inject();
        Archi_file file(settings);
        // A thousand equal characters differ from the old content in length and in bytes, so even
        // a partly written result would be noticed.
        EXPECT_FALSE(file.replace_content(std::string(1000, 'n'), 0, "xml")) << fault.what;
        EXPECT_EQ(read_posix("User/Settings/VelsoraTools.xml"), old_content) << fault.what;
        EXPECT_EQ(entries("User/Settings"), std::vector<std::string>{"VelsoraTools.xml"})
            << fault.what;
        // A fault that the call did not use up must not reach into the next round.
        IO::Faults::Clear();
    }
}

TEST_F(WholeContent, RefusesPlacesItMayNotReplace)
{
    write_posix("User/Settings/VelsoraTools.xml", old_content);
    ASSERT_EQ(chmod((root() + "/User/Settings/VelsoraTools.xml").c_str(), 0444), 0);
    make_posix_folder("User/Settings/Folder.xml");
    struct Case
    {
        const char* what;
        Archi_file file;
    };
    // The fourth row names a path below a regular file: the parent exists but is no folder, which
    // must be refused like a missing one.
    const Case cases[] = {
        {"a write-protected file", Archi_file(settings)},
        {"a folder", Archi_file(std::string("C:\\User\\Settings\\Folder.xml"))},
        {"a missing folder", Archi_file(std::string("C:\\User\\Missing\\VelsoraTools.xml"))},
        {"a file in place of the folder",
         Archi_file(std::string("C:\\User\\Settings\\VelsoraTools.xml\\x.xml"))},
        {"no location", Archi_file()},
    };
    for (const Case& c : cases)
    {
        // The table is constant, so each refusal is tried on a copy.
        Archi_file file = c.file;
        EXPECT_FALSE(file.replace_content("new", 0, "xml")) << c.what;
    }
    EXPECT_EQ(read_posix("User/Settings/VelsoraTools.xml"), old_content);
    EXPECT_EQ(entries("User/Settings"),
              (std::vector<std::string>{"Folder.xml", "VelsoraTools.xml"}));
    // A missing folder is refused, not created along the way.
    EXPECT_FALSE(posix_exists("User/Missing"));
}

TEST_F(WholeContent, TheXmlWriterReplacesItsFileAsAWhole)
{
    write_posix("User/Settings/VelsoraTools.xml", old_content);
    Archi_frame::Archi_xml_node root("Vellacor");
    root.set_child_text("BaseHotspots", "2", 1);
    const std::u16string path = u"C:\\User\\Settings\\VelsoraTools.xml";
    // The fault serves one operation only: the first `write_file` fails on it, and the second
    // succeeds without a call to `Clear`.
    IO::Faults::Inject(IO::Faults::WriteOperation, IO::OutOfResources);
    EXPECT_FALSE(root.write_file(path));
    EXPECT_EQ(read_posix("User/Settings/VelsoraTools.xml"), old_content);
    ASSERT_TRUE(root.write_file(path));
    std::string expected;
    // `to_bytes` gives the same serialised form that `write_file` stores, so the file is compared
    // as a whole without spelling out the XML here.
    ASSERT_TRUE(root.to_bytes(expected));
    EXPECT_EQ(read_posix("User/Settings/VelsoraTools.xml"), expected);
    EXPECT_EQ(entries("User/Settings"), std::vector<std::string>{"VelsoraTools.xml"});
    // The type text is the extension without its point, which gives no type code.
    Archi_file written(std::string("C:\\User\\Settings\\VelsoraTools.xml"));
    ASSERT_TRUE(written.open(Archi_file::mode_read));
    // Both start at 1 so that the zeros expected below must have been written by `query_codes`.
    std::uint32_t type = 1;
    std::uint32_t creator = 1;
    ASSERT_TRUE(written.query_codes(type, creator));
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(creator, 0u);
}

} // namespace
