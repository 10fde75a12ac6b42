// Where the add-on lives (its folders, file path, name and file version), the language file,
// and the chain of folders made inside a library folder.

#include "context_fixture.h"

#include "framework/base/host_api.h"
#include "framework/files/language_file.h"
#include "platform/gsroot/resources.h"
#include "platform/io/location.h"
#include "platform/win/version.h"
#include "resources/embedded.h"
#include "support/io_sandbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Archi_frame;
using context_test::ContextFixture;
namespace api = platform::api;

namespace
{

// The sandbox as drive C:, the module at C:\App\Add-Ons\VellacorTools\Vellacor Landovar.apx.
class FoldersTest : public ContextFixture
{
  protected:
    // The sandbox has to exist before its folders are made. The module attached by the base class
    // is detached so that the add-on's location is the path given here, and init then supplies the
    // file name that the path getters use.
    void SetUp() override
    {
        ContextFixture::SetUp();
        sandbox = std::make_unique<Temporary_sandbox>();
        sandbox->make_posix_folder("App/Add-Ons/VellacorTools");
        host_detach_module();
        host_attach_module(nullptr, "C:\\App\\Add-Ons\\VellacorTools\\Vellacor Landovar.apx",
                           landovar_embedded_resources());
        application->init("Landovar", "Vellacor Landovar", "Vellacor Landovar.apx", "14.0.104.0");
    }

    // Removes the sandbox before the base class takes down the application and the host.
    void TearDown() override
    {
        sandbox.reset();
        ContextFixture::TearDown();
    }

    // The add-on file with a version block among other bytes, as a module carries it.
    void write_module(const Win_version_resource& block)
    {
        // The literal is split after \x7f because a hex escape takes in every hex digit that
        // follows, and the E of "ELF" is one. The text before the block is 15 bytes long, so the
        // block starts at an odd offset and has to be searched for.
        std::string bytes = "\x7f"
                            "ELF some code ";
        bytes.append(reinterpret_cast<const char*>(&block), sizeof block);
        bytes += " more data";
        sandbox->write_posix(module_file, bytes);
    }

    static constexpr const char* module_file = "App/Add-Ons/VellacorTools/Vellacor Landovar.apx";
    std::unique_ptr<Temporary_sandbox> sandbox;
};

TEST_F(FoldersTest, TheAddonsFolderAndTheAddonFilePath)
{
    // The add-ons folder is the parent of the folder that holds the module, not the module's own
    // folder.
    EXPECT_EQ(application->get_addons_folder(), "C:\\App\\Add-Ons");
    EXPECT_EQ(application->get_addon_file_path(),
              "C:\\App\\Add-Ons\\VellacorTools\\Vellacor Landovar.apx");
}

TEST_F(FoldersTest, WithoutACompleteAddOnLocationTheFolderIsEmpty)
{
    // A bare file name has no folder to derive anything from, and without a folder there is no
    // file to read a version from either.
    host_detach_module();
    host_attach_module(nullptr, "Vellacor Landovar.apx", landovar_embedded_resources());
    EXPECT_EQ(application->get_addons_folder(), "");
    EXPECT_EQ(application->get_file_version(), "");
}

TEST_F(FoldersTest, AFileNameThatIsNotOneNameGivesNoPath)
{
    // The name given to init has to be a single file name. One with separators and ".." is refused
    // as a whole, not shortened to its last part, and the version getter then has no path to open.
    application->init("Landovar", "Vellacor Landovar", "..\\..\\User\\Evil.apx", "1");
    EXPECT_EQ(application->get_addon_file_path(), "");
    const Win_version_resource block = win_version_resource(1, 2, 3, 4);
    sandbox->write_posix("User/Evil.apx",
                         std::string(reinterpret_cast<const char*>(&block), sizeof block));
    EXPECT_EQ(application->get_file_version(), "");
}

TEST_F(FoldersTest, TheFileVersionOfTheAddOnFile)
{
    struct Case
    {
        std::uint16_t a, b, c, d;
        const char* text;
    };
    // 65535 and 32768 would turn negative if the parts were read as signed 16-bit numbers. A
    // version of four zeros is still a version and differs from the empty text for none.
    for (const Case& c : {Case{14, 0, 104, 0, "14.0.104.0"},
                          Case{65535, 1, 32768, 2, "65535.1.32768.2"}, Case{0, 0, 0, 0, "0.0.0.0"}})
    {
        SCOPED_TRACE(c.text);
        write_module(win_version_resource(c.a, c.b, c.c, c.d));
        EXPECT_EQ(application->get_file_version(), c.text);
    }
}

TEST_F(FoldersTest, NoVersionWithoutTheFileOrItsResource)
{
    EXPECT_EQ(application->get_file_version(), "") << "no file";
    sandbox->write_posix(module_file, "a file without a version block");
    EXPECT_EQ(application->get_file_version(), "");

    // A block cut short by the end of the file is no block.
    const Win_version_resource block = win_version_resource(1, 2, 3, 4);
    sandbox->write_posix(module_file,
                         std::string(reinterpret_cast<const char*>(&block), sizeof block - 8));
    EXPECT_EQ(application->get_file_version(), "");
}

TEST_F(FoldersTest, TheAddOnNameLeavesTheActiveModuleAlone)
{
    // The getter reads from the add-on's own resources, but the module active for the caller must
    // be the same afterwards. The expected name is read straight from that module, entry 1 of list
    // 32000.
    const GSResModule before = RSGetActiveModule();
    char expected[rs_string_size] = {};
    RSGetIndString(expected, 32000, 1, host_resource_module(), 0);
    ASSERT_NE(expected[0], 0) << "list 32000 names the add-on";
    EXPECT_EQ(application->get_addon_name(), expected);
    EXPECT_EQ(RSGetActiveModule(), before);
}

TEST_F(FoldersTest, TheLanguageFileIsMadeOnceAndLoaded)
{
    sandbox->write_posix("App/Add-Ons/VellacorTools/Vellacor_Language.xml",
                         "<?xml version=\"1.0\"?>\r\n<Language_File>\r\n"
                         "<Current_Language>Deutsch</Current_Language>\r\n</Language_File>\r\n");
    // The file has to be in place before this first call, which creates the object and loads it.
    // Later calls return the same pointer, so a caller must not delete it.
    Archi_language_file* file = application->get_language_file();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(application->get_language_file(), file);
    EXPECT_TRUE(file->is_loaded());
    EXPECT_EQ(file->get_current_language(), u"Deutsch");
}

// ---------------------------------------------------------------------------------------------
// Library folders.

class LibraryFolderTest : public FoldersTest
{
  protected:
    void SetUp() override
    {
        FoldersTest::SetUp();
        sandbox->make_posix_folder("Lib/Main");
        sandbox->make_posix_folder("Lib/Other");
        env().library_folders = {"C:\\Lib\\Other", "C:\\Lib\\Main"};
        // The index counts from 0, so 1 chooses Lib\Main. Lib\Other comes first in the list to
        // show that the index is used.
        env().library_index = 1;
    }

    // Takes ownership of the returned location and gives its path as text. A null result becomes
    // "(null)", which no real path can be mistaken for.
    std::string made(const std::string& path)
    {
        std::unique_ptr<IO::Location> location(application->create_library_folder(path));
        if (!location)
            return "(null)";
        std::string text;
        location->ToPath(&text);
        return text;
    }
};

TEST_F(LibraryFolderTest, AChainOfFoldersInTheChosenLibrary)
{
    // Colons separate the folder names, and each folder is made inside the one before it.
    EXPECT_EQ(made("A:B:C"), "C:\\Lib\\Main\\A\\B\\C");
    EXPECT_TRUE(sandbox->posix_exists("Lib/Main/A/B/C"));
    EXPECT_FALSE(sandbox->posix_exists("Lib/Other/A"));

    // Existing folders are gone through; an empty name names the folder itself.
    EXPECT_EQ(made("A:B:D"), "C:\\Lib\\Main\\A\\B\\D");
    EXPECT_EQ(made("A::E"), "C:\\Lib\\Main\\A\\E");
    EXPECT_TRUE(sandbox->posix_exists("Lib/Main/A/E"));
    EXPECT_EQ(made(""), "C:\\Lib\\Main");
}

TEST_F(LibraryFolderTest, NamesCannotLeaveTheLibraryFolder)
{
    // The paths try "..", as a name of its own or behind a slash or backslash, and a drive path,
    // which splits at its colon into "C" and "\Escaped". If followed, "..:..:Escaped" would end in
    // C:\Escaped, "A:..:..:Escaped" in C:\Lib\Escaped and "A/../Escaped" in C:\Lib\Main\Escaped,
    // the three places checked below.
    for (const char* path :
         {"..:..:Escaped", "A:..:..:Escaped", "A\\..\\..\\Escaped", "A/../Escaped", "C:\\Escaped"})
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(made(path), "(null)");
    }
    EXPECT_FALSE(sandbox->posix_exists("Escaped"));
    EXPECT_FALSE(sandbox->posix_exists("Lib/Escaped"));
    EXPECT_FALSE(sandbox->posix_exists("Lib/Main/Escaped"));
}

TEST_F(LibraryFolderTest, NoLibraryOrAFolderThatCannotBeMade)
{
    // A name under a file cannot be a folder.
    sandbox->write_posix("Lib/Main/File", "x");
    EXPECT_EQ(made("File:A"), "(null)");

    // Two libraries are listed, so 0 and 1 are the valid indexes and 2 is the first one past the
    // end.
    env().library_index = 2;
    EXPECT_EQ(made("A"), "(null)") << "the index names no library";
    env().library_folders.clear();
    EXPECT_EQ(made("A"), "(null)");
}

} // namespace
