// The built add-on file carries its version resource where the host's version reader finds it.

#include "platform/io/sandbox.h"
#include "platform/win/version.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef LANDOVAR_MODULE_PATH
#error "the module's path comes from the build"
#endif

// Reads the version resource of the built add-on file with the Windows version calls and expects
// 14.0.104.0. The sandbox must map drive M to the module's folder first, because the path given to
// the calls lies on that drive.
TEST(ModuleVersion, TheAddOnFileIsVersion1401040)
{
    const std::filesystem::path module(LANDOVAR_MODULE_PATH);
    IO::Sandbox::SetDrive(u'M', module.parent_path().string());
    const std::string path = "M:\\" + module.filename().string();

    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
    ASSERT_NE(size, 0u) << path;
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));
    void* fixed = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &fixed, nullptr));
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    // Each half packs two 16-bit numbers, the higher first: (14 << 16) | 0 stands for 14.0.
    EXPECT_EQ(info->dwFileVersionMS, (14u << 16) | 0u);
    EXPECT_EQ(info->dwFileVersionLS, (104u << 16) | 0u);
    IO::Sandbox::RemoveDrive(u'M');
}
