#pragma once

// Which folder a location reaches, and what a symbolic link in the sandbox leads to. Links are
// followed only while they stay on their drive: a link whose target lies outside the drive's
// directory, or leads nowhere, names nothing, so no location climbs out of the sandbox through
// one.

#include "platform/gsroot/memory.h"
#include "platform/io/location.h"

#include <compare>
#include <cstdint>
#include <string>

namespace IO
{

// Two locations reach the same folder exactly when their identities are equal (the device and
// the inode here), however many links lie on the way.
struct FolderIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    auto operator<=>(const FolderIdentity&) const = default;
};

// FileNotFound when no folder is there (a file, nothing, or a link that leaves the drive).
GSErrCode GetFolderIdentity(const Location& location, FolderIdentity* identity);

} // namespace IO

namespace IO::Sandbox
{

enum class EntryKind : std::int32_t
{
    Hidden, // nothing there, or a link that leads nowhere or off its drive
    File,
    Folder
};

// What the entry at the POSIX path (on the drive of the letter) is, links followed.
EntryKind KindOf(const std::string& posix_path, char16_t drive);

} // namespace IO::Sandbox
