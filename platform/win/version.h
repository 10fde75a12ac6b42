#pragma once

// The Windows version resource of a file and its reader (GetFileVersionInfoSizeA,
// GetFileVersionInfoA, VerQueryValueA). A file carries its version as the resource block
// "VS_VERSION_INFO" holding the fixed file-information record; the reader finds the block in
// the file named by a path in the host's form and answers the fixed record for the sub-block
// "\". A module carries its block as data (see win_version_resource), so the block is found in
// the module file as it would be in a Windows binary.

#include <cstddef>
#include <cstdint>

using DWORD = std::uint32_t;
using BOOL = std::int32_t;
using UINT = std::uint32_t;

inline constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;
inline constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000;

struct VS_FIXEDFILEINFO
{
    DWORD dwSignature = VS_FFI_SIGNATURE;
    DWORD dwStrucVersion = VS_FFI_STRUCVERSION;
    DWORD dwFileVersionMS = 0; // high half: the first number, low half: the second
    DWORD dwFileVersionLS = 0; // the third and the fourth
    DWORD dwProductVersionMS = 0;
    DWORD dwProductVersionLS = 0;
    DWORD dwFileFlagsMask = 0;
    DWORD dwFileFlags = 0;
    DWORD dwFileOS = 0x00040004; // VOS_NT_WINDOWS32
    DWORD dwFileType = 2;        // VFT_DLL
    DWORD dwFileSubtype = 0;
    DWORD dwFileDateMS = 0;
    DWORD dwFileDateLS = 0;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);
static_assert(offsetof(VS_FIXEDFILEINFO, dwFileVersionMS) == 8);
static_assert(offsetof(VS_FIXEDFILEINFO, dwFileVersionLS) == 12);

// The version block with only its fixed record, in the layout of a Windows binary.
struct Win_version_resource
{
    std::uint16_t wLength = sizeof(Win_version_resource);
    std::uint16_t wValueLength = sizeof(VS_FIXEDFILEINFO);
    std::uint16_t wType = 0;
    char16_t szKey[16] = u"VS_VERSION_INFO";
    std::uint16_t padding = 0;
    VS_FIXEDFILEINFO value;
};
static_assert(sizeof(Win_version_resource) == 92);
static_assert(offsetof(Win_version_resource, szKey) == 6);
static_assert(offsetof(Win_version_resource, value) == 40);

// The block of a file whose file and product version is a.b.c.d.
constexpr Win_version_resource win_version_resource(std::uint16_t a, std::uint16_t b,
                                                    std::uint16_t c, std::uint16_t d)
{
    Win_version_resource block;
    block.value.dwFileVersionMS = (DWORD(a) << 16) | b;
    block.value.dwFileVersionLS = (DWORD(c) << 16) | d;
    block.value.dwProductVersionMS = block.value.dwFileVersionMS;
    block.value.dwProductVersionLS = block.value.dwFileVersionLS;
    return block;
}

// The size of the file's version block; 0 when the file cannot be read or holds no block.
// The handle is set to 0.
DWORD GetFileVersionInfoSizeA(const char* path, DWORD* handle);
// Copies the block into data; FALSE when there is none or it does not fit in size bytes.
BOOL GetFileVersionInfoA(const char* path, DWORD handle, DWORD size, void* data);
// For the sub-block "\": a pointer into the block at its fixed record and the record's
// length. FALSE for any other sub-block and for a block that is not a version block.
BOOL VerQueryValueA(const void* block, const char* sub_block, void** buffer, UINT* length);
