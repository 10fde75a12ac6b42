// Folders inside the project's library folder, and new identifiers.

#include "framework/app/application.h"
#include "framework/base/host_api_environment.h"
#include "framework/base/string_util.h"
#include "platform/api/fourcc.h"
#include "platform/io/file_system.h"
#include "platform/io/io_codes.h"
#include "platform/io/location.h"
#include "platform/io/name.h"
#include "platform/win/rpc.h"

#include <cstring>
#include <memory>
#include <new>

namespace Archi_frame
{

namespace api = platform::api;
namespace env = platform::api::environment;

namespace
{

// A copy of the library location the list names, after destroying every location of the
// list and killing its handle; null when the list names none or the copy cannot be made.
std::unique_ptr<IO::Location> take_library_location(env::Library_list& list)
{
    std::unique_ptr<IO::Location> chosen;
    if (list.locations != nullptr && list.count > 0)
    {
        const std::size_t room = BMGetHandleSize(list.locations) / env::location_object_size;
        const std::size_t count = std::min(std::size_t(list.count), room);
        auto* locations = reinterpret_cast<IO::Location*>(*list.locations);
        if (list.index >= 0 && std::size_t(list.index) < count)
        {
            try
            {
                chosen = std::make_unique<IO::Location>(locations[list.index]);
            }
            catch (const std::bad_alloc&)
            {
                chosen.reset();
            }
        }
        for (std::size_t i = 0; i < count; ++i)
            locations[i].~Location();
    }
    BMKillHandle(&list.locations);
    return chosen;
}

} // namespace

IO::Location* Archi_application::create_library_folder(std::string path)
{
    env::Library_list list;
    if (host_environment_call(api::fourcc("GLIB"), &list) != api::err_ok)
    {
        take_library_location(list);
        return nullptr;
    }
    std::unique_ptr<IO::Location> current = take_library_location(list);
    if (!current)
        return nullptr;
    while (!path.empty())
    {
        const std::string name = text_before(path, ':', true);
        // An empty name (as in "A::B") names the folder itself, which exists.
        if (!name.empty())
        {
            // A name that is not one local name (a separator, "..") is refused before
            // anything is made, so no folder is made outside the library folder.
            IO::Location own_folder = *current;
            if (own_folder.AppendToLocal(IO::Name(name)) != IO::NoError)
                return nullptr;
            const GSErrCode made = IO::fileSystem.CreateFolder(own_folder);
            if (made != IO::NoError && made != api::err_folder_exists)
                return nullptr;
            *current = own_folder;
        }
        path = text_from(path, ':', true);
    }
    return new IO::Location(*current);
}

bool Archi_application::new_uuid_text(std::string& text)
{
    UUID uuid;
    const RPC_STATUS created = UuidCreate(&uuid);
    if (created != RPC_S_OK && created != RPC_S_UUID_LOCAL_ONLY)
        return false;
    RPC_CSTR string = nullptr;
    if (UuidToStringA(&uuid, &string) != RPC_S_OK || string == nullptr)
        return false;
    text = reinterpret_cast<const char*>(string);
    RpcStringFreeA(&string);
    return true;
}

} // namespace Archi_frame
