// The data tree in the project's add-on data: loading the stored form and storing it.

#include "framework/files/data_form.h"
#include "framework/files/data_tree.h"

#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;
namespace pr = platform::api::project;

bool Archi_data_tree::load()
{
    pr::Addon_data_record stored;
    const Host_result asked = host_addon_data_get(&stored, "");
    BMKillHandle(&stored.data); // the description only; a host may hand a handle with it
    if (asked != api::err_ok || stored.version != record.version)
        return false;
    if (record.data == nullptr)
        record.data = BMAllocateHandle(0, 2, 0);
    if (record.data == nullptr || host_addon_data_load(&record, "") != api::err_ok ||
        record.data == nullptr)
        return false;
    std::string error;
    auto list = decode_data_list(*record.data, std::size_t(BMGetHandleSize(record.data)), error);
    if (!list)
    {
        load_error = error;
        blocked = true;
        return false;
    }
    load_error.clear();
    root = std::move(list);
    changed = false;
    return true;
}

bool Archi_data_tree::store()
{
    if (!stores_in_project())
    {
        store_error = "the project data is not kept in the project";
        return false;
    }
    Archi_data_buffer bytes;
    const Archi_data_list no_nodes;
    if (!encode_data_list(root ? *root : no_nodes, bytes, store_error))
        return false;
    bool sized = false;
    if (record.data == nullptr)
    {
        record.data = BMAllocateHandle(GSSize(bytes.length()), 2, 0);
        sized = record.data != nullptr;
    }
    else
    {
        sized = BMReallocHandle(record.data, GSSize(bytes.length()), 2, 0) != nullptr;
    }
    if (!sized)
    {
        store_error = "there is not enough memory for the project data";
        return false;
    }
    std::memcpy(*record.data, bytes.data(), bytes.length());
    record.platform_sign = pr::platform_sign_native;
    if (host_addon_data_store(&record, "") != api::err_ok)
    {
        store_error = "the host did not keep the project data";
        return false;
    }
    store_error.clear();
    changed = false;
    return true;
}

} // namespace Archi_frame
