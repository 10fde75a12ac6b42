// Wrappers of the host slots for the project database, the library and the add-on data.

#include "framework/app/host_api_project.h"

namespace Archi_frame
{

namespace api = platform::api;
namespace pr = platform::api::project;

// In each wrapper the slot constant picks the host function and the _fn type gives its signature,
// so the two must stay a matching pair.
Host_result host_addon_data_get(pr::Addon_data_record* r, const char* n)
{
    return host_call<api::slot_host_addon_data_get, pr::host_addon_data_get_fn>(r, n);
}
// Takes the same argument types as host_addon_data_get, so the compiler would not notice if the
// two slots were exchanged.
Host_result host_addon_data_load(pr::Addon_data_record* r, const char* n)
{
    return host_call<api::slot_host_addon_data_load, pr::host_addon_data_load_fn>(r, n);
}
// The record is constant here, unlike in the get and load wrappers, which pass it writable.
Host_result host_addon_data_store(const pr::Addon_data_record* r, const char* n)
{
    return host_call<api::slot_host_addon_data_store, pr::host_addon_data_store_fn>(r, n);
}

// The count has 16 signed bits, so it cannot express more than 32767.
Host_result host_attribute_count(std::uint32_t t, std::int16_t* c)
{
    return host_call<api::slot_host_attribute_count, pr::host_attribute_count_fn>(t, c);
}
Host_result host_attribute_get(pr::Attribute_record* r)
{
    return host_call<api::slot_host_attribute_get, pr::host_attribute_get_fn>(r);
}

Host_result host_libpart_call_86(std::int32_t* c)
{
    return host_call<api::slot_host_libpart_call_86, pr::host_libpart_call_86_fn>(c);
}
Host_result host_libpart_search(pr::Libpart_record* r, std::uint8_t f)
{
    return host_call<api::slot_host_libpart_search, pr::host_libpart_search_fn>(r, f);
}
Host_result host_libpart_get(pr::Libpart_record* r)
{
    return host_call<api::slot_host_libpart_get, pr::host_libpart_get_fn>(r);
}
// The section record is input only, while both handles are passed by address, so the host function
// can set the caller's handle variables themselves.
Host_result host_libpart_read_section(std::uint32_t i, const pr::Section_record* s, GSHandle* d,
                                      GSHandle* t)
{
    return host_call<api::slot_host_libpart_read_section, pr::host_libpart_read_section_fn>(i, s, d,
                                                                                            t);
}

// The host's result goes back unchanged, as in the other wrappers here; checking it is up to the
// caller.
Host_result host_call_172(pr::Selection_record* r, GSHandle* h, std::uint32_t v)
{
    return host_call<api::slot_host_call_172, pr::host_call_172_fn>(r, h, v);
}

} // namespace Archi_frame
