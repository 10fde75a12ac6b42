// Wrappers of the host slots for the project database, the library and the add-on data.

#include "framework/base/host_api_project.h"

namespace Archi_frame
{

namespace api = platform::api;
namespace pr = platform::api::project;

// The host's result is returned as it stands, so the caller must test it before using what the
// record holds.
Host_result host_addon_data_get(pr::Addon_data_record* r, const char* n)
{
    return host_call<api::slot_host_addon_data_get>(r, n);
}
Host_result host_addon_data_load(pr::Addon_data_record* r, const char* n)
{
    return host_call<api::slot_host_addon_data_load>(r, n);
}
// The record is only read here; its handle stays with the caller after the call, whether storing
// succeeded or not.
Host_result host_addon_data_store(const pr::Addon_data_record* r, const char* n)
{
    return host_call<api::slot_host_addon_data_store>(r, n);
}

// The count comes back through c, while the return value is only the host's result; the two must
// not be mixed up.
Host_result host_attribute_count(std::uint32_t t, std::int16_t* c)
{
    return host_call<api::slot_host_attribute_count>(t, c);
}
Host_result host_attribute_get(pr::Attribute_record* r)
{
    return host_call<api::slot_host_attribute_get>(r);
}

Host_result host_libpart_call_86(std::int32_t* c)
{
    return host_call<api::slot_host_libpart_call_86>(c);
}
Host_result host_libpart_search(pr::Libpart_record* r, std::uint8_t f)
{
    return host_call<api::slot_host_libpart_search>(r, f);
}
Host_result host_libpart_get(pr::Libpart_record* r)
{
    return host_call<api::slot_host_libpart_get>(r);
}
// Nothing is released here when the call fails, so the caller should start both handles at null
// and test them afterwards.
Host_result host_libpart_read_section(std::uint32_t i, const pr::Section_record* s, GSHandle* d,
                                      GSHandle* t)
{
    return host_call<api::slot_host_libpart_read_section>(i, s, d, t);
}

// A caller that compares the result with 0 alone would take ok_selection_read for a failure.
Host_result host_call_172(pr::Selection_record* record, GSHandle* references, std::uint32_t value)
{
    return host_call<api::slot_host_call_172>(record, references, value);
}

} // namespace Archi_frame
