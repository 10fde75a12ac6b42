// The library browser: the type tables, the scan of the library folders and the look-up of an
// entry.

#include "framework/libpart/library_browser.h"

#include "framework/base/exception.h"
#include "framework/base/host_api.h"
#include "framework/base/host_api_project.h"
#include "framework/base/text_convert.h"
#include "framework/files/file.h"
#include "framework/files/file_filter.h"
#include "platform/api/environment_records.h"
#include "platform/api/fourcc.h"
#include "platform/gsroot/memory.h"
#include "platform/io/location.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;
namespace env = platform::api::environment;

namespace
{

// A static inside a function is built at the first call, so the table is ready however early a
// browser is made. All browsers share it.
std::map<std::uint32_t, std::string>& extension_table()
{
    static std::map<std::uint32_t, std::string> table;
    return table;
}

std::map<std::uint32_t, std::string>& file_type_table()
{
    static std::map<std::uint32_t, std::string> table;
    return table;
}

// The locations of the host's list that its handle holds: none for a null handle or a count
// that is not positive.
std::size_t locations_held(const env::Library_list& answer)
{
    if (answer.locations == nullptr || answer.count <= 0)
        return 0;
    // The count is limited by what the handle's bytes can hold: a count of 5 with room for 3
    // locations gives 3, which keeps the loops in scan inside the memory.
    const GSSize size = BMGetHandleSize(answer.locations);
    const std::size_t room = size > 0 ? std::size_t(size) / env::location_object_size : 0;
    return std::min(std::size_t(answer.count), room);
}

} // namespace

Archi_library_browser::Archi_library_browser()
{
    // Testing one table is enough because fill_tables fills both together.
    if (extension_table().empty())
        fill_tables();
}

Archi_library_browser::~Archi_library_browser() = default;

void Archi_library_browser::fill_tables()
{
    struct Entry
    {
        std::uint32_t type;
        const char* extension;
        const char* file_type;
    };
    static const Entry entries[] = {{2, "WIN", "WSYM"}, {3, "DOR", "DSYM"}, {4, "GSM", "GSYM"},
                                    {5, "LMP", "LSYM"}, {6, "RSM", "RSYM"}, {7, "GPS", ".GPS"},
                                    {8, "GSM", "GSYM"}, {9, "LSM", ".LSM"}, {10, "GDL", "TEXT"}};
    for (const Entry& entry : entries)
    {
        extension_table()[entry.type] = entry.extension;
        file_type_table()[entry.type] = entry.file_type;
    }
}

const std::map<std::uint32_t, std::string>& Archi_library_browser::extensions()
{
    return extension_table();
}

const std::map<std::uint32_t, std::string>& Archi_library_browser::file_types()
{
    return file_type_table();
}

// The type is stored before the host is asked, so a refusal leaves an empty list under the new
// type. Calling again with the same code returns at once; a fresh scan has to go through another
// type, as set_name_pattern does.
void Archi_library_browser::scan(std::uint32_t code)
{
    if (code == type)
        return;
    type = code;
    list.clear();
    const auto extension = extension_table().find(code);
    if (code == 0 || extension == extension_table().end())
        return;
    // The subscript adds no entry here, because the code was found in the extension table and both
    // tables have the same keys.
    const std::string file_type = file_type_table()[code];

    env::Library_list answer;
    if (host_environment_call(api::fourcc("GLIB"), &answer) != api::err_ok)
    {
        // The handle is released on this way out as well as at the end.
        BMKillHandle(&answer.locations);
        return;
    }
    const std::size_t held = locations_held(answer);
    if (answer.locations != nullptr)
        BMModifyHandleState(answer.locations, 1);
    // This pointer into the handle is good only between the two state calls, so every search and
    // destructor call has to stay between them.
    auto* locations =
        answer.locations != nullptr ? reinterpret_cast<IO::Location*>(*answer.locations) : nullptr;
    // Zero means the whole list is searched; otherwise only the one location is. The locations
    // held in the handle are destroyed in both cases.
    if (answer.single == 0)
    {
        for (std::size_t i = 0; i < held; ++i)
            search_folder(locations[i], extension->second, file_type);
    }
    else if (answer.location != nullptr)
        search_folder(*answer.location, extension->second, file_type);
    // The host's locations are the caller's to destroy, with their handle.
    for (std::size_t i = 0; i < held; ++i)
        locations[i].~Location();
    if (answer.locations != nullptr)
        BMModifyHandleState(answer.locations, 3);
    BMKillHandle(&answer.locations);
}

// Recorder and filter live only for this call. The recorder writes straight into the browser's
// list, so each folder's names are added after those of the folders before it.
void Archi_library_browser::search_folder(const IO::Location& folder, const std::string& extension,
                                          const std::string& file_type)
{
    Library::Record_libparts recorder(&list);
    Archi_file_filter filter(to_string(name_pattern), extension, creator, file_type);
    const Archi_file start(folder);
    search(start, &recorder, &filter);
}

bool Archi_library_browser::set_name_pattern(const std::u16string& name)
{
    const std::uint32_t current = type;
    // Going through type 0 is what forces the new scan. With type 3, scan(0) clears the list, the
    // pattern changes, and scan(3) then sees a different type and asks the host; scan(3) alone
    // would return at once.
    scan(0);
    name_pattern = name;
    scan(current);
    return !list.empty();
}

std::u16string Archi_library_browser::name_at(std::int32_t index) const
{
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (index < 0 || std::size_t(index) >= list.size())
        throw Archi_except_badindex("Archi_library_browser");
    return list[std::size_t(index)];
}

bool Archi_library_browser::part_record(platform::api::project::Libpart_record& record,
                                        std::int32_t index) const
{
    try
    {
        // Fetched before the record is reset, so a bad index, whose exception is caught below,
        // leaves the caller's record untouched. A failed search does not: the record has been
        // overwritten by then.
        const std::u16string entry = name_at(index);
        record = platform::api::project::Libpart_record{};
        // At most 255 units are copied, so a longer file name is searched by its first 255.
        const std::size_t units = std::min<std::size_t>(entry.size(), 255);
        std::copy_n(entry.begin(), units, record.name);
        record.type = type;
        // The host answers 0 with no part (index 0) for a name it does not know.
        return host_libpart_search(&record, 0) == api::err_ok && record.index != 0;
    }
    catch (...)
    {
        return false;
    }
}

} // namespace Archi_frame

namespace Library
{

Record_libparts::~Record_libparts() = default;

bool Record_libparts::inspect(const Archi_frame::Archi_file& file)
{
    std::u16string name;
    // Without a list the name is not even asked for.
    if (list != nullptr && file.get_full_name(name))
        list->push_back(name);
    return true;
}

} // namespace Library
