#pragma once

// Walks a folder tree, depth first, and hands every file the filter accepts to the inspector:
// a folder's own files first, then its sub-folders, each in the order the host lists them.
// Each folder is entered once however the tree's links lead back to it, so a link to an
// ancestor or two links to one folder neither loop nor give a file twice. A folder that cannot
// be listed, an entry whose name the host cannot hold and a file that is gone by the time it
// is reached contribute nothing; the walk goes on.

#include "platform/io/folder_identity.h"

#include <set>

namespace Archi_frame
{

class Archi_file;
class Archi_file_filter;
class Archi_file_inspector;

class Archi_file_search
{
  public:
    // Walks the start, or the folder holding it when it is a file (which the walk then finds
    // again only when it matches). True when the walk ran to its end; false once the inspector
    // ended it, or when a start file's folder cannot be had. Neither pointer is owned; both
    // are kept until the next search.
    bool search(const Archi_file& start, Archi_file_inspector* inspector,
                Archi_file_filter* filter);
    // Walks the folder with the inspector and filter of the last search; false once the
    // inspector has ended the search.
    bool walk(const Archi_file& folder);

  protected:
    Archi_file_inspector* inspector = nullptr;
    Archi_file_filter* filter = nullptr;

  private:
    bool walk(const Archi_file& folder, std::set<IO::FolderIdentity>& entered);
};

} // namespace Archi_frame
