#pragma once

// A folder at a location and the entries it holds.

#include "platform/gsroot/memory.h"
#include "platform/io/location.h"

#include <cstdint>
#include <functional>

namespace IO
{

class Folder
{
  public:
    enum OnNotFound : std::int32_t
    {
        Fail = 0,
        Create = 1 // the folder is made when there is none (its parent must exist)
    };
    enum EntryType : std::int32_t
    {
        FileEntry = 0,
        FolderEntry = 1
    };
    // What Delete answers for a name that is not there.
    enum MissingEntry : std::int32_t
    {
        MissingIsFine = 0,
        MissingIsError = 2
    };
    // Called once per entry in name order; answering false ends the walk.
    using Visitor = std::function<bool(const Name& name, bool is_folder)>;

    Folder(const Location& location, OnNotFound not_found = Fail);

    const Location& GetLocation() const { return location; }
    // NoError when a folder is there; FileNotFound otherwise.
    GSErrCode GetStatus() const;

    GSErrCode GetType(const Name& name, EntryType* type) const;
    // Makes an empty file; FolderExists when an entry of that name is there already.
    GSErrCode CreateFile(const Name& name);
    // Entries whose names the host cannot hold (not valid UTF-8, not a valid name) are not
    // shown.
    GSErrCode Enumerate(const Visitor& visitor) const;
    // Deletes a file, or a folder: an empty one, or with everything in it when `recursive`.
    GSErrCode Delete(const Name& name, bool recursive = false,
                     MissingEntry missing = MissingIsError);
    // Copies the entry (a folder with everything in it) into `target` under `new_name`;
    // FolderExists when the target holds that name already.
    GSErrCode Copy(const Name& name, const Folder& target, const Name& new_name) const;
    // Renames the file `name` to `new_name` in one step, over a file of that name when there is
    // one (the file's old content is then gone at once, never half-way), and syncs the folder
    // so the change survives a crash. AccessDenied for a write-protected file at `new_name` or
    // a folder at either name.
    GSErrCode Replace(const Name& name, const Name& new_name);

  private:
    GSErrCode EntryPath(const Name& name, std::string* path) const;

    Location location;
};

} // namespace IO
