// The project slots: attributes, library parts and sections, the selection, the add-on data,
// and the dispatcher codes for the stories and the rebuilds.

#include "host/library_parts.h"
#include "host/project_store.h"
#include "host/slot_groups.h"

#include "platform/api/fourcc.h"
#include "platform/api/project_records.h"

namespace host
{

namespace api = platform::api;
namespace pr = platform::api::project;

namespace
{

// Connects the add-on's project calls to the Project_store of the current host. Each slot function
// passes its slot number and name to record_slot_call, turns the host it gets back into a store
// through store_of, and forwards its arguments; a null host gives a null store and the answer
// err_no_host. install_project_slots resets the store, puts these functions in their slots and
// registers handlers for three dispatcher codes, which reach the same store through the host.
Project_store* store_of(Host* host)
{
    return host == nullptr ? nullptr : &project_store(*host);
}

Host_result attribute_count(std::uint32_t type, std::int16_t* count)
{
    // record_slot_call runs before the null test, so the call is passed to it even when there is
    // no host to answer. The other slot functions keep this order.
    Project_store* store =
        store_of(record_slot_call(api::slot_host_attribute_count, "host_attribute_count"));
    return store == nullptr ? api::err_no_host : store->attribute_count(type, count);
}

Host_result attribute_get(pr::Attribute_record* record)
{
    Project_store* store =
        store_of(record_slot_call(api::slot_host_attribute_get, "host_attribute_get"));
    return store == nullptr ? api::err_no_host : store->attribute_get(record);
}

Host_result libpart_count(std::int32_t* count)
{
    Project_store* store =
        store_of(record_slot_call(api::slot_host_libpart_call_86, "host_libpart_call_86"));
    return store == nullptr ? api::err_no_host : store->libpart_count(count);
}

// The flag is part of the slot's signature but has no effect: a search depends on the record
// alone.
Host_result libpart_search(pr::Libpart_record* record, std::uint8_t /*flag*/)
{
    Project_store* store =
        store_of(record_slot_call(api::slot_host_libpart_search, "host_libpart_search"));
    return store == nullptr ? api::err_no_host : store->libpart_search(record);
}

Host_result libpart_get(pr::Libpart_record* record)
{
    Project_store* store =
        store_of(record_slot_call(api::slot_host_libpart_get, "host_libpart_get"));
    return store == nullptr ? api::err_no_host : store->libpart_get(record);
}

// The third argument is accepted and ignored; the store gets just the record and the references.
Host_result read_selection(pr::Selection_record* record, GSHandle* references,
                           std::uint32_t /*value*/)
{
    Project_store* store = store_of(record_slot_call(api::slot_host_call_172, "host_call_172"));
    return store == nullptr ? api::err_no_host : store->read_selection(record, references);
}

Host_result addon_data_get(pr::Addon_data_record* record, const char* name)
{
    // The name goes to logged_text before the store is looked up, so it is read even on a call
    // that ends in err_no_host. The load and store functions below do the same.
    Project_store* store = store_of(record_slot_call(
        api::slot_host_addon_data_get, "host_addon_data_get", 0, {logged_text(name)}));
    return store == nullptr ? api::err_no_host : store->addon_data_get(record, name);
}

Host_result addon_data_load(pr::Addon_data_record* record, const char* name)
{
    Project_store* store = store_of(record_slot_call(
        api::slot_host_addon_data_load, "host_addon_data_load", 0, {logged_text(name)}));
    return store == nullptr ? api::err_no_host : store->addon_data_load(record, name);
}

Host_result addon_data_store(const pr::Addon_data_record* record, const char* name)
{
    Project_store* store = store_of(record_slot_call(
        api::slot_host_addon_data_store, "host_addon_data_store", 0, {logged_text(name)}));
    return store == nullptr ? api::err_no_host : store->addon_data_store(record, name);
}

} // namespace

void install_project_slots(Host& host)
{
    // Comes before any slot is set, so a host that is installed again starts from a reset store.
    reset_project_store(host);
    host.set_slot_typed<api::slot_host_attribute_count>(&attribute_count);
    host.set_slot_typed<api::slot_host_attribute_get>(&attribute_get);
    install_attribute_slots(host);
    host.set_slot_typed<api::slot_host_libpart_call_86>(&libpart_count);
    host.set_slot_typed<api::slot_host_libpart_search>(&libpart_search);
    host.set_slot_typed<api::slot_host_libpart_get>(&libpart_get);
    install_library_part_slots(host);
    host.set_slot_typed<api::slot_host_call_172>(&read_selection);
    host.set_slot_typed<api::slot_host_addon_data_get>(&addon_data_get);
    host.set_slot_typed<api::slot_host_addon_data_load>(&addon_data_load);
    host.set_slot_typed<api::slot_host_addon_data_store>(&addon_data_store);

    // The handlers below keep this pointer, so the host must stay at the same address for as long
    // as they can be called. They look the store up on each call instead of holding on to it.
    Host* self = &host;
    // p1 arrives untyped and is cast without a check of its type, so the caller must pass a
    // Story_info under this code.
    host.register_code(
        api::slot_host_environment_call, api::fourcc("GSTO"),
        [self](void* p1, void*, void*)
        { return project_store(*self).get_stories(static_cast<pr::Story_info*>(p1)); });
    // Rebuilds nothing here: the request is counted in the store and answered with err_ok,
    // whatever the three arguments are.
    host.register_code(api::slot_host_database_call, api::fourcc("RBDB"),
                       [self](void*, void*, void*)
                       {
                           ++project_store(*self).rebuild_database_count;
                           return api::err_ok;
                       });
    // Accepts a request only when p1 points to a 32-bit value of 1. A null p1 is tested first,
    // before the read through it, and a refused request leaves the count as it was.
    host.register_code(api::slot_host_automate_call, api::fourcc("RBLD"),
                       [self](void* p1, void*, void*)
                       {
                           if (p1 == nullptr || *static_cast<const std::uint32_t*>(p1) != 1)
                               return api::err_bad_argument;
                           ++project_store(*self).rebuild_model_count;
                           return api::err_ok;
                       });
}

} // namespace host
