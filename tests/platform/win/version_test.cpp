// The version resource reader: the block found in a file, its fixed record, and files without
// a usable block.

#include "platform/win/version.h"
#include "support/io_sandbox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Gives the block exactly as it lies in memory, zeros included, so that tests can surround it with
// other bytes or cut it short.
std::string bytes_of(const Win_version_resource& block)
{
    return std::string(reinterpret_cast<const char*>(&block), sizeof block);
}

class VersionReader : public Io_sandbox
{
  protected:
    // This path and the one write() uses must name the same file, as drive C is the sandbox
    // folder.
    const char* const path = "C:\\App\\module.apx";
    void write(const std::string& content) { write_posix("App/module.apx", content); }
};

TEST_F(VersionReader, FindsTheBlockAmongOtherBytes)
{
    // The literal is split because a hex escape would swallow the E as another digit. Length 11
    // covers ten characters, two of them zeros, and the terminator.
    write(std::string("\x7f"
                      "ELF\0\0code",
                      11) +
          bytes_of(win_version_resource(14, 0, 104, 0)) + "tail");
    // Starts at 99 so that the 0 has to come from the call.
    DWORD handle = 99;
    const DWORD size = GetFileVersionInfoSizeA(path, &handle);
    EXPECT_EQ(handle, 0u);
    ASSERT_EQ(size, sizeof(Win_version_resource));
    std::vector<char> buffer(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, buffer.data()));
    void* fixed = nullptr;
    UINT length = 0;
    // The root query points fixed into buffer, so the buffer must outlive info.
    ASSERT_TRUE(VerQueryValueA(buffer.data(), "\\", &fixed, &length));
    EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    EXPECT_EQ(info->dwSignature, VS_FFI_SIGNATURE);
    // The first number of each pair sits in the high 16 bits: 14 and 0 give 0x000E0000.
    EXPECT_EQ(info->dwFileVersionMS, (14u << 16) | 0u);
    EXPECT_EQ(info->dwFileVersionLS, (104u << 16) | 0u);

    EXPECT_FALSE(
        VerQueryValueA(buffer.data(), "\\StringFileInfo\\040904b0\\FileVersion", &fixed, &length));
    EXPECT_FALSE(GetFileVersionInfoA(path, 0, size - 1, buffer.data())) << "too small a buffer";
}

TEST_F(VersionReader, AKeyWithoutItsFixedRecordIsPassedOver)
{
    Win_version_resource broken = win_version_resource(1, 2, 3, 4);
    // The key stays intact and only the record's signature is spoiled. The reader must go on to
    // the second block, so the version read is 5.6 and not 1.2.
    broken.value.dwSignature = 0;
    write(bytes_of(broken) + bytes_of(win_version_resource(5, 6, 7, 8)));
    const DWORD size = GetFileVersionInfoSizeA(path, nullptr);
    ASSERT_EQ(size, sizeof(Win_version_resource));
    std::vector<char> buffer(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, buffer.data()));
    void* fixed = nullptr;
    // The length may be left out by passing null.
    ASSERT_TRUE(VerQueryValueA(buffer.data(), "\\", &fixed, nullptr));
    EXPECT_EQ(static_cast<const VS_FIXEDFILEINFO*>(fixed)->dwFileVersionMS, (5u << 16) | 6u);
}

TEST_F(VersionReader, FilesWithoutABlock)
{
    EXPECT_EQ(GetFileVersionInfoSizeA(path, nullptr), 0u) << "no file";
    write("");
    EXPECT_EQ(GetFileVersionInfoSizeA(path, nullptr), 0u) << "an empty file";
    const std::string block = bytes_of(win_version_resource(1, 2, 3, 4));
    // One byte less than a whole block counts as no block.
    write(block.substr(0, block.size() - 1));
    EXPECT_EQ(GetFileVersionInfoSizeA(path, nullptr), 0u) << "cut short";
    EXPECT_EQ(GetFileVersionInfoSizeA(nullptr, nullptr), 0u);
    EXPECT_EQ(GetFileVersionInfoSizeA("relative\\module.apx", nullptr), 0u);
    // Four zero bytes are too few for a block, and the query must fail without outputs to write
    // to.
    char buffer[4] = {};
    EXPECT_FALSE(VerQueryValueA(buffer, "\\", nullptr, nullptr));
}

} // namespace
