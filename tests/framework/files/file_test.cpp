/*
 * Checks, inside the sandbox drive, how a file object takes its names from a path, tells what lies
 * there, and creates, opens, reads and writes it. The posix helpers prepare or inspect the real
 * file from outside, so an effect is judged without relying on the object under test. Order
 * matters: content is inspected after close, and opening the same object again changes its mode.
 */
#include "framework/files/file.h"

#include "platform/io/io_codes.h"
#include "support/io_sandbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using Archi_frame::Archi_file;

using FileObject = Io_sandbox;

TEST_F(FileObject, NamesAndPathsOfItsOwnCopyOfTheLocation)
{
    auto location = std::make_unique<IO::Location>("C:\\User\\Plans\\site.plan.xyz");
    Archi_file file(location.get());
    location.reset(); // the object keeps its own copy
    EXPECT_EQ(file.get_path(), "C:\\User\\Plans\\site.plan.xyz");
    // The name ends at the first dot, so site.plan.xyz gives site and not site.plan; the local
    // name keeps the extensions.
    EXPECT_EQ(file.get_name(), "site");
    EXPECT_EQ(file.get_local_name(), "site.plan.xyz");
    EXPECT_EQ(Archi_file(IO::Location("C:\\User\\README")).get_name(), "README");

    Archi_file none(static_cast<const IO::Location*>(nullptr));
    EXPECT_FALSE(none.has_location());
    EXPECT_EQ(none.get_path(), "");
    EXPECT_EQ(none.get_name(), "");
    EXPECT_EQ(Archi_file().entry_type(), -1);
    Archi_file copy = file;
    EXPECT_EQ(copy.get_path(), file.get_path());
}

TEST_F(FileObject, ExistsAnswersForFilesAndEntryTypeTellsFoldersApart)
{
    write_posix("User/present.txt", "x");
    EXPECT_TRUE(Archi_file::exists("C:\\User\\present.txt"));
    EXPECT_FALSE(Archi_file::exists("C:\\User\\absent.txt"));
    // Two steps up from User would leave the drive's root; such a path answers false, like an
    // absent file.
    EXPECT_FALSE(Archi_file::exists("C:\\User\\..\\..\\etc\\passwd"));
    EXPECT_FALSE(Archi_file::exists(""));
    EXPECT_EQ(Archi_file(std::string("C:\\User\\present.txt")).entry_type(), 0);
    EXPECT_EQ(Archi_file(std::string("C:\\User")).entry_type(), 1);
    EXPECT_EQ(Archi_file(std::string("C:\\User\\absent.txt")).entry_type(), -1);
}

TEST_F(FileObject, CreatesOnlyInAnExistingFolderAndOpensOnlyExistingFiles)
{
    Archi_file file(std::string("C:\\User\\new.xml"));
    EXPECT_FALSE(file.open(Archi_file::mode_read_write));
    EXPECT_FALSE(posix_exists("User/new.xml"));
    ASSERT_TRUE(file.create(0, ".xml", Archi_file::mode_read_write));
    EXPECT_TRUE(file.is_open());
    EXPECT_TRUE(posix_exists("User/new.xml"));
    EXPECT_FALSE(Archi_file(std::string("C:\\User\\Missing\\new.xml")).create(0, ".xml", 3));
    // The code packs the characters after the first dot, eight bits apiece: x, m and l give 0x78,
    // 0x6D and 0x6C.
    EXPECT_EQ(Archi_file::type_code_of(".xml"), 0x786D6Cu);
    // Five characters at most: the fifth pushes the first out.
    EXPECT_EQ(Archi_file::type_code_of("name.toolong"), 0x6F6F6C6Fu);
    // Later dots count as ordinary characters: b, dot and c give 0x62, 0x2E and 0x63.
    EXPECT_EQ(Archi_file::type_code_of("a.b.c"), 0x622E63u);
    EXPECT_EQ(Archi_file::type_code_of("none"), 0u);
    // Each character is added as a signed byte, as the host's codes were always made.
    EXPECT_EQ(Archi_file::type_code_of(".\xE9t"), 0xFFFFE974u);
    EXPECT_EQ(Archi_file::type_code_of("xml"), 0u);
}

TEST_F(FileObject, WritesAreWholeContentAndReadsStayInsideTheirHandle)
{
    write_posix("User/data.txt", "a longer old content");
    Archi_file file(std::string("C:\\User\\data.txt"));
    ASSERT_TRUE(file.write_text("new"));
    EXPECT_TRUE(file.write_text("")); // nothing to write: the file stays
    file.close();
    EXPECT_EQ(read_posix("User/data.txt"), "new");

    ASSERT_TRUE(file.open(Archi_file::mode_read));
    std::uint32_t length = 0;
    ASSERT_TRUE(file.get_size(length));
    EXPECT_EQ(length, 3u);
    GSHandle small = BMAllocateHandle(2, 2, 0);
    // The refused read leaves the position at the start, so the next one still gets the whole of
    // new.
    EXPECT_FALSE(file.read(small, 3)); // more than the handle holds
    GSHandle fits = BMAllocateHandle(3, 2, 0);
    ASSERT_TRUE(file.read(fits, 3));
    EXPECT_EQ(std::string(*fits, 3), "new");
    EXPECT_FALSE(file.read(fits, 3));   // past the end
    EXPECT_FALSE(file.write_text("x")); // opened for reading only
    BMKillHandle(&small);
    BMKillHandle(&fits);

    ASSERT_TRUE(file.open(1));
    EXPECT_FALSE(file.read(small, 0));
    // Two bytes replace the three of new; without a cut to the new length the file would read 12w.
    ASSERT_TRUE(file.write_bytes("12", 2));
    file.close();
    EXPECT_EQ(read_posix("User/data.txt"), "12");
    EXPECT_FALSE(file.write_bytes("x", 0));
}

} // namespace
