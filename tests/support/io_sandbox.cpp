/*
 * Gives a test a temporary folder that serves as drive C and deletes it afterwards. The
 * constructor maps the drive before it registers the application and user folders on it, and the
 * destructor clears these settings before it removes the files. Drives, special locations and
 * faults are shared by the whole process, so a second sandbox would replace the settings of the
 * first. The posix helpers bypass the drive and work on the folder directly.
 */
#include "support/io_sandbox.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>

Temporary_sandbox::Temporary_sandbox()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "io-sandbox-XXXXXX").string();
    // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "no temporary folder for the sandbox";
    root_path = pattern;
    IO::Sandbox::ClearDrives();
    IO::Sandbox::SetDrive(u'C', root_path);
    make_posix_folder("App/Add-Ons");
    make_posix_folder("User");
    IO::fileSystem.ClearSpecialLocations();
    IO::fileSystem.SetSpecialLocation(IO::FileSystem::ApplicationFolder, IO::Location("C:\\App"));
    IO::fileSystem.SetSpecialLocation(IO::FileSystem::UserSettingsFolder, IO::Location("C:\\User"));
    IO::Faults::Clear();
}

Temporary_sandbox::~Temporary_sandbox()
{
    IO::Faults::Clear();
    IO::fileSystem.ClearSpecialLocations();
    IO::Sandbox::ClearDrives();
    // Errors are collected here and not looked at, so a failed clean-up does not throw from the
    // destructor.
    std::error_code ignored;
    // Write-protected entries inside must not stop the clean-up.
    for (auto& entry : std::filesystem::recursive_directory_iterator(root_path, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_path, ignored);
}

void Temporary_sandbox::write_posix(const std::string& relative, const std::string& content) const
{
    // Creates the missing folders above the file, since opening a stream does not.
    std::filesystem::create_directories(
        std::filesystem::path(root_path + "/" + relative).parent_path());
    std::ofstream out(root_path + "/" + relative, std::ios::binary);
    out << content;
}

// A file that cannot be opened reads as empty text; posix_exists tells the two apart.
std::string Temporary_sandbox::read_posix(const std::string& relative) const
{
    std::ifstream in(root_path + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Temporary_sandbox::posix_exists(const std::string& relative) const
{
    return std::filesystem::exists(root_path + "/" + relative);
}

void Temporary_sandbox::make_posix_folder(const std::string& relative) const
{
    std::filesystem::create_directories(root_path + "/" + relative);
}
