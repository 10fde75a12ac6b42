/*
 * Takes the library text an add-on carries in its resources and adds its parts to the project's
 * library, all or none. The resource lines are joined, read into parts and checked together with
 * the parts already loaded. The project is changed only after that check has passed; a refusal
 * while reading or checking returns false before any part is added.
 */
#include "host/module_library.h"

#include "host/library_file.h"
#include "host/library_parts.h"
#include "host/project_store.h"

#include <utility>
#include <vector>

namespace host
{

bool load_module_library(Host& host, GSResModule module, std::string& error, std::size_t* added)
{
    if (added != nullptr)
        *added = 0;
    std::vector<std::string> lines;
    if (module == rs_no_module ||
        !RSGetResourceBlock(module, "library", module_library_folder, lines))
        return true;

    std::string text;
    for (const std::string& line : lines)
        text.append(line).push_back('\n');
    const std::string place =
        "the add-on's library folder " + std::to_string(module_library_folder);
    std::vector<Project_part> parts;
    if (!read_library_text(text, place, parts, error))
        return false;

    // The folder's parts must fit beside the parts already loaded, checked all together before
    // any is added.
    Project_store& store = project_store(host);
    // `all` and `places` run in step: a part and its place stand at the same position in both.
    std::vector<Project_part> all;
    std::vector<std::string> places;
    std::int32_t loaded = 0;
    store.libpart_count(&loaded);
    for (std::int32_t index = 1; index <= loaded; ++index)
        if (const Project_part* part = store.part_at(index))
        {
            all.push_back(*part);
            places.push_back("library part " + std::to_string(index));
        }
    for (const Project_part& part : parts)
    {
        all.push_back(part);
        places.push_back(place);
    }
    if (!check_library(all, places, error))
        return false;

    for (Project_part& part : parts)
        add_library_part(host, std::move(part));
    // Moving from the parts leaves their number unchanged, so the size still counts what was
    // added.
    if (added != nullptr)
        *added = parts.size();
    return true;
}

} // namespace host
