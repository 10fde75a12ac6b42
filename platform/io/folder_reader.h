#pragma once

// One folder read for a walk through a tree: where the folder lies is worked out once, so its
// listing and the checks of its entries cost one look each. Links are followed as long as they
// stay on their drive (see folder_identity.h).

#include "platform/gsroot/memory.h"
#include "platform/io/folder.h"
#include "platform/io/folder_identity.h"
#include "platform/io/location.h"

#include <string>

namespace IO
{

class FolderReader
{
  public:
    explicit FolderReader(const Location& location);
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;
    ~FolderReader();

    // NoError when a folder is there; FileNotFound otherwise.
    GSErrCode GetStatus() const { return status; }
    const FolderIdentity& GetIdentity() const { return identity; }
    // The entries in name order, as Folder::Enumerate gives them.
    GSErrCode Enumerate(const Folder::Visitor& visitor) const;
    // Whether a file of that name is there now (it may have gone since the listing).
    bool HasFile(const Name& name) const;

  private:
    Location location;
    std::string posix_path;
    FolderIdentity identity;
    GSErrCode status;
    // The open folder, so that a check of one entry looks up one name only; -1 when closed.
    int descriptor = -1;
};

namespace Sandbox
{

// The entries of the directory at the POSIX path in name order, each a valid host name shown
// as what it leads to; links that lead nowhere or off the drive are left out.
GSErrCode ListEntries(const std::string& posix_path, char16_t drive,
                      const Folder::Visitor& visitor);

} // namespace Sandbox

} // namespace IO
