/*
 * Runs a recursive walk that takes a folder's complete listing before the inspector sees any of
 * it, so what the inspector does to the folder cannot disturb the enumeration. The inspector and
 * filter stay in members for the whole walk, while the set of entered folders is passed down by
 * reference. A false from the inspector travels back up through each level's result and stops the
 * loops there.
 */
#include "framework/files/file_search.h"

#include "framework/files/file.h"
#include "framework/files/file_filter.h"
#include "framework/files/file_inspector.h"
#include "platform/io/folder_reader.h"
#include "platform/io/io_codes.h"

#include <string>
#include <vector>

namespace Archi_frame
{

namespace
{

// A folder's entries from one listing: its files by their full names, then its sub-folders.
struct Listing
{
    std::vector<IO::Name> files;
    std::vector<IO::Name> folders;
};

bool list(const IO::FolderReader& folder, Listing& listing)
{
    return folder.Enumerate(
               [&](const IO::Name& name, bool is_folder)
               {
                   // A name without an 8-bit form could not be named to the inspector.
                   if (name.ToCString())
                       (is_folder ? listing.folders : listing.files).push_back(name);
                   return true;
               }) == IO::NoError;
}

IO::Location inside(const IO::Location& folder, const IO::Name& name)
{
    IO::Location entry = folder;
    // A failed append may not return the folder's own location, which would pass for an entry.
    if (entry.AppendToLocal(name) != IO::NoError)
        return IO::Location();
    return entry;
}

} // namespace

bool Archi_file_search::search(const Archi_file& start, Archi_file_inspector* the_inspector,
                               Archi_file_filter* the_filter)
{
    inspector = the_inspector;
    filter = the_filter;
    if (!start.is_file())
        return walk(start);
    std::string path;
    if (!start.get_folder_path(path))
        return false;
    const std::size_t separator = path.rfind('\\');
    if (separator == std::string::npos)
        return false;
    // The separator stays in the text: "C:\a.gsm" gives "C:\", the root, whereas "C:" would mean
    // the drive's current folder.
    return walk(Archi_file(path.substr(0, separator + 1)));
}

bool Archi_file_search::walk(const Archi_file& folder)
{
    // Each outside call starts with an empty set, so a later walk can enter the same folders
    // again.
    std::set<IO::FolderIdentity> entered;
    return walk(folder, entered);
}

bool Archi_file_search::walk(const Archi_file& folder, std::set<IO::FolderIdentity>& entered)
{
    if (inspector == nullptr || filter == nullptr || !folder.has_location())
        return true;
    const IO::Location& location = *folder.get_location();
    const IO::FolderReader reader(location);
    // The identity is recorded before the sub-folders are walked; recorded afterwards, a link to
    // an ancestor would recurse without end.
    if (reader.GetStatus() != IO::NoError || !entered.insert(reader.GetIdentity()).second)
        return true;
    Listing listing;
    if (!list(reader, listing))
        return true;
    bool go_on = true;
    for (std::size_t i = 0; go_on && i < listing.files.size(); ++i)
    {
        const Archi_file file(inside(location, listing.files[i]));
        // A file removed since the listing is passed over.
        if (file.has_location() && filter->matches(file) && reader.HasFile(listing.files[i]))
            go_on = inspector->inspect(file);
    }
    for (std::size_t i = 0; go_on && i < listing.folders.size(); ++i)
    {
        // A refusal from enter_folder leaves go_on true, so the next sub-folder still gets its
        // turn.
        const Archi_file sub_folder(inside(location, listing.folders[i]));
        if (sub_folder.has_location() && inspector->enter_folder(sub_folder))
            go_on = walk(sub_folder, entered);
    }
    return go_on;
}

} // namespace Archi_frame
