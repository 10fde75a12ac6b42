/*
 * Checks how IO::Location turns path text into a drive and names, how names are appended and
 * removed, and what text comes back. The first tests work on text alone; the ones on the sandbox
 * fixture tie locations to POSIX paths on a mapped drive. Results are mostly compared by turning
 * the location back into text. Failed calls have a defined outcome: malformed text gives the empty
 * location, a refused name leaves the location as it was, and a path that cannot be given leaves
 * an empty string.
 */
#include "platform/io/io_codes.h"
#include "platform/io/location.h"
#include "platform/io/sandbox.h"

#include "support/io_sandbox.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The answer of ToPath is dropped. An empty result can mean an empty location or a path that could
// not be converted, so tests of that difference call ToPath themselves.
std::string path_of(const IO::Location& location)
{
    std::string path;
    location.ToPath(&path);
    return path;
}

struct Round_trip
{
    const char* text;
    const char* path; // the host form it comes back as
    // True when the path starts at a drive. The loop below also expects GetStatus to be NoError in
    // exactly these cases.
    bool complete;
};

TEST(Location, PathTextsComeBackInTheHostForm)
{
    // Slashes of both kinds separate names, repeated and trailing ones vanish, and the drive
    // letter becomes upper case. Dots are resolved while parsing: in C:\a\.\b\..\c the single dot
    // is dropped and the double dot removes b, which leaves C:\a\c. A relative path keeps its
    // names but is not complete.
    const Round_trip cases[] = {
        {"C:\\App\\Add-Ons\\VellacorTools\\Vellacor Landovar.apx",
         "C:\\App\\Add-Ons\\VellacorTools\\Vellacor Landovar.apx", true},
        {"c:/App//Add-Ons/", "C:\\App\\Add-Ons", true},
        {"C:\\a\\.\\b\\..\\c", "C:\\a\\c", true},
        {"C:", "C:\\", true},
        {"C:\\", "C:\\", true},
        {"D:\\Data\\caf\xE9.xyz", "D:\\Data\\caf\xE9.xyz", true},
        {"folder\\file.txt", "folder\\file.txt", false},
        {"", "", false},
    };
    for (const Round_trip& c : cases)
    {
        const IO::Location location(c.text);
        EXPECT_EQ(path_of(location), c.path) << c.text;
        EXPECT_EQ(location.IsComplete(), c.complete) << c.text;
        EXPECT_EQ(location.GetStatus() == IO::NoError, c.complete) << c.text;
        // The text a location gives builds the same location again.
        EXPECT_TRUE(IO::Location(path_of(location)) == location) << c.text;
    }
}

TEST(Location, MalformedPathsGiveTheEmptyLocation)
{
    // In C:\a\..\..\b the first double dot removes a and the second has nothing left to remove, so
    // the path would climb above the drive. The others lack a separator after the drive, start
    // without a drive letter, or hold a name with a forbidden character or a dot at its end.
    const char* const cases[] = {"C:\\..",        "C:\\a\\..\\..\\b", "C:foo",
                                 "\\\\server\\x", "\\rooted",         "C:\\a*b",
                                 "C:\\a\\b:c",    "C:\\name.",        "C:\\tab\there"};
    for (const char* text : cases)
    {
        const IO::Location location(text);
        EXPECT_TRUE(location.IsEmpty()) << text;
        EXPECT_EQ(location.GetStatus(), IO::BadName) << text;
        EXPECT_EQ(path_of(location), "") << text;
    }
}

TEST(Location, NamesAppendedCannotClimbOutOrSplit)
{
    // One location is used for the whole loop, so a refused name that still changed it would show
    // in the next check as well.
    IO::Location base("C:\\App\\Add-Ons");
    const char* const refused[] = {"..",          ".",  "",    "a\\b",  "a/b",
                                   "..\\..\\etc", "C:", "x:y", "what?", "end "};
    for (const char* name : refused)
    {
        EXPECT_EQ(base.AppendToLocal(IO::Name(name)), IO::BadName) << name;
        EXPECT_EQ(path_of(base), "C:\\App\\Add-Ons") << name;
    }
    // Leading dots are allowed in a longer name; it is the name made of just two dots that is
    // refused.
    EXPECT_EQ(base.AppendToLocal(IO::Name("..hidden")), IO::NoError);
    EXPECT_EQ(path_of(base), "C:\\App\\Add-Ons\\..hidden");
}

TEST(Location, LastNamesAreReadAndRemovedDownToTheDrive)
{
    IO::Location location("C:\\App\\Add-Ons\\VellacorTools\\Vellacor Landovar.apx");
    IO::Name last;
    ASSERT_EQ(location.GetLastLocalName(&last), IO::NoError);
    EXPECT_EQ(last.ToUniString(), u"Vellacor Landovar.apx");
    // The first call removes the file name and the second its folder, leaving two names below the
    // drive.
    EXPECT_EQ(location.DeleteLastLocalName(), IO::NoError);
    EXPECT_EQ(location.DeleteLastLocalName(), IO::NoError);
    EXPECT_EQ(path_of(location), "C:\\App\\Add-Ons");
    ASSERT_EQ(location.AppendToLocal(IO::Name("VellacorTools")), IO::NoError);
    ASSERT_EQ(location.AppendToLocal(IO::Name("VelsoraTools.xml")), IO::NoError);
    EXPECT_EQ(path_of(location), "C:\\App\\Add-Ons\\VellacorTools\\VelsoraTools.xml");

    IO::Location root("C:\\");
    // The drive is not a name, so there is nothing to read or remove. The name read earlier is
    // cleared from the output.
    EXPECT_EQ(root.GetLastLocalName(&last), IO::NotFound);
    EXPECT_TRUE(last.IsEmpty());
    EXPECT_EQ(root.DeleteLastLocalName(), IO::NotFound);
    EXPECT_EQ(path_of(root), "C:\\");
}

TEST(Location, PathIntoTheHostBufferIsNeverCut)
{
    IO::Location location("C:\\");
    // "C:\" and 252 more characters: 255 with the terminator's byte still free.
    location.AppendToLocal(IO::Name(std::string(200, 'a')));
    // 3 characters for the drive, 200, a separator and 51 make 255, which fills the buffer
    // together with the terminator.
    location.AppendToLocal(IO::Name(std::string(51, 'b')));
    char buffer[256];
    ASSERT_EQ(location.ToPath(buffer), IO::NoError);
    EXPECT_EQ(std::string(buffer).size(), 255u);

    location.DeleteLastLocalName();
    // One character more makes 256 and leaves no room for the terminator. The call fails and gives
    // an empty string, since a cut path could name another file.
    location.AppendToLocal(IO::Name(std::string(52, 'b')));
    EXPECT_EQ(location.ToPath(buffer), IO::BadName);
    EXPECT_STREQ(buffer, "");
    char small[8];
    // The path has 14 characters and the buffer holds 8. A buffer of another size than the default
    // must be passed with its size.
    EXPECT_EQ(IO::Location("C:\\App\\Add-Ons").ToPath(small, sizeof small), IO::BadName);
    EXPECT_STREQ(small, "");
}

TEST(Location, UnicodeNamesKeepTheirCharactersAndRefuseALossyPath)
{
    const IO::Location location(std::u16string_view(u"C:\\Projekt\\\u0416ilo.pln"));
    ASSERT_TRUE(location.IsComplete());
    EXPECT_EQ(location.ToUniPath(), u"C:\\Projekt\\\u0416ilo.pln");
    // U+0416 cannot be put into the narrow path text, so ToPath fails and clears the old value
    // instead of putting in a substitute. ToUniPath keeps the character.
    std::string path = "unchanged";
    EXPECT_EQ(location.ToPath(&path), IO::BadName);
    EXPECT_EQ(path, "");
}

TEST(Location, ComparesWithoutRegardToCaseAndCopiesIndependently)
{
    const IO::Location a("C:\\App\\Add-Ons");
    EXPECT_TRUE(a == IO::Location("c:\\APP\\add-ons"));
    EXPECT_FALSE(a == IO::Location("C:\\App"));
    IO::Location b = a;
    b.AppendToLocal(IO::Name("x"));
    EXPECT_EQ(path_of(a), "C:\\App\\Add-Ons");
    EXPECT_EQ(path_of(b), "C:\\App\\Add-Ons\\x");
}

using ModuleLocation = Io_sandbox;

TEST_F(ModuleLocation, TakesTheHostFormOrAPosixPathBelowAMappedDrive)
{
    EXPECT_EQ(path_of(IO::Location::FromModulePath(
                  "C:\\App\\Add-Ons\\VellacorTools\\Vellacor Landovar.apx")),
              "C:\\App\\Add-Ons\\VellacorTools\\Vellacor Landovar.apx");
    // The part up to the sandbox root is replaced by the drive that maps it.
    const std::string posix = root() + "/App/Add-Ons/VellacorTools/Vellacor Landovar.apx";
    EXPECT_EQ(path_of(IO::Location::FromModulePath(posix.c_str())),
              "C:\\App\\Add-Ons\\VellacorTools\\Vellacor Landovar.apx");
    EXPECT_TRUE(IO::Location::FromModulePath("/nowhere/mapped/module.apx").IsEmpty());
    EXPECT_TRUE(IO::Location::FromModulePath(nullptr).IsEmpty());
    // At most 260 bytes of a module path are read.
    std::string long_path = "C:";
    // The path has 2 + 30 * 9 = 272 characters. The first 260 hold the drive, 28 whole names and
    // "\abcde", so the location ends in a shortened name.
    for (int i = 0; i < 30; ++i)
        long_path += "\\abcdefgh";
    EXPECT_EQ(path_of(IO::Location::FromModulePath(long_path.c_str())), long_path.substr(0, 260));
}

TEST_F(ModuleLocation, SandboxPathsMatchNamesWithoutRegardToCase)
{
    write_posix("App/Add-Ons/VelsoraTools.ini", "x");
    // Each name is matched against the entries on disk, and the result takes their spelling, not
    // that of the location.
    auto posix = IO::Sandbox::ToPosix(IO::Location("C:\\app\\ADD-ONS\\velsoratools.INI"));
    ASSERT_TRUE(posix.has_value());
    EXPECT_EQ(*posix, root() + "/App/Add-Ons/VelsoraTools.ini");
    // A name that matches nothing keeps its own spelling, so it can be created.
    EXPECT_EQ(*IO::Sandbox::ToPosix(IO::Location("C:\\App\\New.txt")), root() + "/App/New.txt");
    // Without a mapped drive there is no POSIX path to give, so the result is empty rather than a
    // guess.
    EXPECT_FALSE(IO::Sandbox::ToPosix(IO::Location("Q:\\App")).has_value());
    EXPECT_FALSE(IO::Sandbox::ToPosix(IO::Location("relative\\x")).has_value());
}

} // namespace
