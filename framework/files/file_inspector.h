#pragma once

// What a file search does with what it finds: the caller's inspector is handed every matching
// file and asked before each sub-folder is entered.

namespace Archi_frame
{

class Archi_file;

class Archi_file_inspector
{
  public:
    virtual ~Archi_file_inspector();

    // One file the filter accepted; false ends the whole search.
    virtual bool inspect(const Archi_file& file) = 0;
    // Asked before the walk goes into the sub-folder; false skips that folder only.
    virtual bool enter_folder(const Archi_file& folder);
};

} // namespace Archi_frame
