/*
 * Drives IO::File against real files in a sandbox tree and checks both the answer codes and the
 * bytes left on disk. The fixture's POSIX helpers prepare and read the same files that the code
 * under test reaches through host locations such as C:\App. A typical test makes a File, opens it
 * in one mode, works at the current position, closes it and then reads the disk. The mode decides
 * which calls are allowed and whether old content survives. Injected faults must be set before the
 * call they are meant to hit.
 */
#include "platform/io/file.h"
#include "platform/io/io_codes.h"
#include "platform/io/sandbox.h"

#include "support/io_sandbox.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using FileTest = Io_sandbox;

// Drive C: is the sandbox root, so the POSIX helpers reach this file as App/Add-Ons/settings.txt.
const IO::Location settings("C:\\App\\Add-Ons\\settings.txt");

// Asks for the reported length in a single ReadBin, so the file must be open for reading and stand
// at its start; from further on the read would run short. It leaves the position at the end.
std::string read_all(IO::File& file)
{
    std::uint64_t length = 0;
    EXPECT_EQ(file.GetDataLength(&length), IO::NoError);
    std::string data(length, '\0');
    std::uint32_t got = 0;
    EXPECT_EQ(file.ReadBin(data.data(), std::uint32_t(length), &got), IO::NoError);
    EXPECT_EQ(got, length);
    return data;
}

TEST_F(FileTest, StatusTellsAMissingFileFromAPresentOne)
{
    // Status needs no Open. A fresh File is made for each check, once before the file exists and
    // once after.
    EXPECT_EQ(IO::File(settings).GetStatus(), IO::FileNotFound);
    write_posix("App/Add-Ons/settings.txt", "a=1");
    EXPECT_EQ(IO::File(settings).GetStatus(), IO::NoError);
    // A folder is no file; neither is a place on a drive that is not mapped.
    EXPECT_EQ(IO::File(IO::Location("C:\\App")).GetStatus(), IO::FileNotFound);
    EXPECT_EQ(IO::File(IO::Location("Q:\\settings.txt")).GetStatus(), IO::FileNotFound);
    EXPECT_EQ(IO::File(IO::Location()).GetStatus(), IO::FileNotFound);
}

TEST_F(FileTest, CreateMakesAnEmptyFileOnlyInAnExistingFolder)
{
    // Create acts in the constructor: the empty file is on disk although Open was never called.
    IO::File file(settings, IO::File::Create);
    EXPECT_EQ(file.GetStatus(), IO::NoError);
    EXPECT_EQ(read_posix("App/Add-Ons/settings.txt"), "");
    // A missing parent folder is not made along the way; the answer is FileNotFound and nothing
    // appears on disk.
    IO::File nowhere(IO::Location("C:\\Missing\\settings.txt"), IO::File::Create);
    EXPECT_EQ(nowhere.GetStatus(), IO::FileNotFound);
    EXPECT_FALSE(posix_exists("Missing"));
    EXPECT_EQ(IO::File(IO::Location("C:\\App\\none.txt")).Open(IO::File::ReadMode),
              IO::FileNotFound);
}

TEST_F(FileTest, WholeContentWriteLeavesNoTailOfLongerContent)
{
    write_posix("App/Add-Ons/settings.txt", "a much longer old content");
    IO::File file(settings);
    ASSERT_EQ(file.Open(IO::File::WriteMode), IO::NoError);
    // Opening in WriteMode keeps the old 25 bytes. It is SetPosition(0) that cuts them, so the
    // five bytes written next are the whole file.
    ASSERT_EQ(file.SetPosition(0), IO::NoError);
    ASSERT_EQ(file.WriteBin("short", 5), IO::NoError);
    ASSERT_EQ(file.Close(), IO::NoError);
    EXPECT_EQ(read_posix("App/Add-Ons/settings.txt"), "short");

    // WriteEmptyMode drops the content on opening, so no SetPosition is needed before the write.
    // The same File object can be opened again once closed.
    ASSERT_EQ(file.Open(IO::File::WriteEmptyMode), IO::NoError);
    ASSERT_EQ(file.WriteBin("new", 3), IO::NoError);
    file.Close();
    EXPECT_EQ(read_posix("App/Add-Ons/settings.txt"), "new");

    // Reading and writing: setting the position cuts too, so the whole-content write of a
    // document opened this way leaves no tail either.
    write_posix("App/Add-Ons/settings.txt", "<root>long old content</root>");
    ASSERT_EQ(file.Open(IO::File::ReadWriteMode), IO::NoError);
    ASSERT_EQ(file.SetPosition(0), IO::NoError);
    ASSERT_EQ(file.WriteBin("<r/>", 4), IO::NoError);
    file.Close();
    EXPECT_EQ(read_posix("App/Add-Ons/settings.txt"), "<r/>");
}

TEST_F(FileTest, MovingToTheEndAppendsWithoutCutting)
{
    write_posix("App/Add-Ons/settings.txt", "line1\r\n");
    IO::File file(settings);
    ASSERT_EQ(file.Open(IO::File::WriteMode), IO::NoError);
    // Move changes the position and cuts nothing, unlike SetPosition on a file open for writing.
    // Here it goes to byte 7, after line1 and its line end.
    ASSERT_EQ(file.Move(IO::File::FromEnd, 0), IO::NoError);
    ASSERT_EQ(file.WriteBin("line2\r\n", 7), IO::NoError);
    file.Close();
    // AppendMode writes at the end without a Move: 14 bytes are there already and 5 more follow.
    ASSERT_EQ(file.Open(IO::File::AppendMode), IO::NoError);
    ASSERT_EQ(file.WriteBin("line3", 5), IO::NoError);
    file.Close();
    EXPECT_EQ(read_posix("App/Add-Ons/settings.txt"), "line1\r\nline2\r\nline3");
}

TEST_F(FileTest, ReadsGiveTheBytesAndAShortReadFails)
{
    write_posix("App/Add-Ons/settings.txt", "0123456789");
    IO::File file(settings);
    ASSERT_EQ(file.Open(IO::File::ReadMode), IO::NoError);
    EXPECT_EQ(read_all(file), "0123456789");
    // The read above left the position at the end. In ReadMode SetPosition moves back without
    // cutting.
    ASSERT_EQ(file.SetPosition(6), IO::NoError);
    std::uint64_t position = 0;
    EXPECT_EQ(file.GetPosition(&position), IO::NoError);
    EXPECT_EQ(position, 6u);
    char buffer[8] = {};
    std::uint32_t got = 99;
    // From position 6 only 4 of the 10 bytes remain, so asking for 8 answers EndOfFile. The 4
    // bytes are delivered all the same, and a caller that wants them must go by the count.
    EXPECT_EQ(file.ReadBin(buffer, 8, &got), IO::EndOfFile);
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(std::string(buffer, got), "6789");
    // Reading was not asked for: the file does not pretend.
    EXPECT_EQ(file.WriteBin("x", 1), IO::NotOpen);
    // A second Open without a Close is refused, even in the same mode.
    EXPECT_EQ(file.Open(IO::File::ReadMode), IO::AlreadyOpen);
    file.Close();
    EXPECT_EQ(file.ReadBin(buffer, 1, &got), IO::NotOpen);
    // WriteMode gives no right to read; a caller that needs both must take ReadWriteMode.
    ASSERT_EQ(file.Open(IO::File::WriteMode), IO::NoError);
    EXPECT_EQ(file.ReadBin(buffer, 1, &got), IO::NotOpen);
}

TEST_F(FileTest, InjectedOpenAndReadErrorsAreAnsweredOnce)
{
    write_posix("App/Add-Ons/settings.txt", "abc");
    write_posix("App/Add-Ons/other.txt", "xyz");
    const IO::Location other("C:\\App\\Add-Ons\\other.txt");

    // The fault is tied to one location, so opening the other file neither meets it nor uses it
    // up.
    IO::Faults::InjectOpenError(IO::AccessDenied, settings);
    EXPECT_EQ(IO::File(other).Open(IO::File::ReadMode), IO::NoError);
    IO::File file(settings);
    EXPECT_EQ(file.Open(IO::File::ReadMode), IO::AccessDenied);
    EXPECT_FALSE(file.IsOpen());
    // The failed Open left the file closed and spent the fault, so the same object can simply try
    // again.
    ASSERT_EQ(file.Open(IO::File::ReadMode), IO::NoError);

    // With these arguments the first read passes, the second fails and the third passes again.
    IO::Faults::InjectReadError(IO::OutOfResources, 1, 1);
    char buffer[3];
    std::uint32_t got = 0;
    EXPECT_EQ(file.ReadBin(buffer, 1, &got), IO::NoError);
    EXPECT_EQ(file.ReadBin(buffer, 1, &got), IO::OutOfResources);
    EXPECT_EQ(got, 0u);
    // The failed read reported 0 bytes and did not move the position: after the 'a' of the first
    // read, "bc" is still next.
    EXPECT_EQ(file.ReadBin(buffer, 2, &got), IO::NoError);
    EXPECT_EQ(std::string(buffer, 2), "bc");

    // Without a location the fault meets the next open, whichever file that is.
    IO::Faults::InjectOpenError(IO::OutOfResources);
    EXPECT_EQ(IO::File(other).Open(IO::File::ReadMode), IO::OutOfResources);
}

TEST_F(FileTest, WriteProtectionDeniesWritingUntilCleared)
{
    write_posix("App/Add-Ons/settings.txt", "keep");
    IO::File file(settings);
    // Protection is set by location on a file that is not open, and later Opens answer to it.
    ASSERT_EQ(file.SetWriteProtection(), IO::NoError);
    bool is_protected = false;
    EXPECT_EQ(file.IsWriteProtected(&is_protected), IO::NoError);
    EXPECT_TRUE(is_protected);
    // WriteEmptyMode matters most here: it must be refused before it drops the content, which the
    // check for "keep" after the loop proves.
    for (auto mode : {IO::File::WriteMode, IO::File::WriteEmptyMode, IO::File::ReadWriteMode,
                      IO::File::AppendMode})
        EXPECT_EQ(file.Open(mode), IO::AccessDenied) << mode;
    EXPECT_EQ(read_posix("App/Add-Ons/settings.txt"), "keep");
    // Protection bars writing only; reading still opens.
    ASSERT_EQ(file.Open(IO::File::ReadMode), IO::NoError);
    file.Close();
    ASSERT_EQ(file.ClearWriteProtection(), IO::NoError);
    ASSERT_EQ(file.Open(IO::File::WriteEmptyMode), IO::NoError);
    EXPECT_EQ(file.WriteBin("new", 3), IO::NoError);
}

TEST_F(FileTest, TypeFollowsTheExtensionUntilCodesAreSet)
{
    write_posix("App/Add-Ons/VelsoraTools.xml", "<x/>");
    write_posix("App/Add-Ons/noextension", "");
    IO::File file(IO::Location("C:\\App\\Add-Ons\\VelsoraTools.xml"));
    // Both start at 1, so the zeros expected below must have been written by the call.
    std::uint32_t type = 1, creator = 1;
    ASSERT_EQ(file.GetTypeAndCreator(&type, &creator), IO::NoError);
    // The extension's characters are packed with the first one highest: x is 0x78, m is 0x6D and l
    // is 0x6C, giving 0x786D6C.
    EXPECT_EQ(type, 0x786D6Cu);
    EXPECT_EQ(creator, 0u);
    ASSERT_EQ(file.SetTypeAndCreator(0x786D6C, 0x20584D4C), IO::NoError);
    ASSERT_EQ(file.GetTypeAndCreator(&type, &creator), IO::NoError);
    EXPECT_EQ(type, 0x786D6Cu);
    EXPECT_EQ(creator, 0x20584D4Cu);
    IO::File plain(IO::Location("C:\\App\\Add-Ons\\noextension"));
    ASSERT_EQ(plain.GetTypeAndCreator(&type, &creator), IO::NoError);
    // A name without an extension gives type 0 and is no error, while a missing file is one even
    // when its name has an extension.
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(IO::File(IO::Location("C:\\App\\none.xml")).GetTypeAndCreator(&type, &creator),
              IO::FileNotFound);
}

TEST_F(FileTest, NamesCrossToTheSystemAsUtf8)
{
    IO::Location location("C:\\App");
    // The two non-ASCII characters take two bytes each on disk: U+00E9 becomes C3 A9 and U+0416
    // becomes D0 96.
    location.AppendToLocal(IO::Name(std::u16string_view(u"caf\u00E9 \u0416.txt")));
    IO::File file(location, IO::File::Create);
    ASSERT_EQ(file.GetStatus(), IO::NoError);
    EXPECT_TRUE(posix_exists("App/caf\xC3\xA9 \xD0\x96.txt"));
}

TEST_F(FileTest, InjectedWriteSyncAndShortReadAnswers)
{
    write_posix("App/Add-Ons/settings.txt", "");
    IO::File file(settings);
    EXPECT_EQ(file.Flush(), IO::NotOpen);
    ASSERT_EQ(file.Open(IO::File::ReadWriteMode), IO::NoError);
    // A write that fails stops half-way, as on a full disk.
    IO::Faults::Inject(IO::Faults::WriteOperation, IO::OutOfResources);
    // Half of 6 bytes is 3, so "abc" reaches the disk and the position stands after it. The next
    // write of "def" therefore completes "abcdef".
    EXPECT_EQ(file.WriteBin("abcdef", 6), IO::OutOfResources);
    EXPECT_EQ(read_posix("App/Add-Ons/settings.txt"), "abc");
    EXPECT_EQ(file.WriteBin("def", 3), IO::NoError);
    IO::Faults::Inject(IO::Faults::SyncOperation, IO::SystemError);
    EXPECT_EQ(file.Flush(), IO::SystemError);
    EXPECT_EQ(file.Flush(), IO::NoError);

    // Position 4 of 6 leaves 2 bytes for a read of 8. The same short read is done twice, before
    // and after the switch below.
    ASSERT_EQ(file.Move(IO::File::FromStart, 4), IO::NoError);
    char buffer[8];
    std::uint32_t got = 0;
    EXPECT_EQ(file.ReadBin(buffer, 8, &got), IO::EndOfFile);
    // Unlike the injected errors this is a lasting setting: short reads answer the partial status,
    // still with the count and the bytes, until Clear.
    IO::Faults::SetShortReadsPartial(true);
    ASSERT_EQ(file.Move(IO::File::FromStart, 4), IO::NoError);
    EXPECT_EQ(file.ReadBin(buffer, 8, &got), GSErrCode(platform::api::read_status_partial));
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(std::string(buffer, 2), "ef");
    // At the end of the file a read of 0 bytes gets all it asked for, so it does not count as
    // short.
    EXPECT_EQ(file.ReadBin(buffer, 0, &got), IO::NoError);
    IO::Faults::Clear();
    EXPECT_EQ(file.ReadBin(buffer, 8, &got), IO::EndOfFile);
}

} // namespace
