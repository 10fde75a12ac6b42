// The parameter lists of library parts: opening the default list of a loaded part ('OPAR'),
// reading it ('GPAR'), changing one parameter ('CHGP'), closing it ('CPAR'), a part's default
// sizes and list (slot 89), and slot 309,
// which disposes of a list the host handed out (or the add-on built).

#include "host/environment_store.h"
#include "host/parameter_list.h"
#include "host/project_store.h"
#include "host/slot_groups.h"

#include "platform/api/fourcc.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace host
{

namespace api = platform::api;

namespace
{

constexpr std::size_t goodies = api::slot_host_goodies_call;
constexpr std::uint32_t string_type = 12;
constexpr std::uint32_t object_type = 6;

bool same_name(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y)
                      {
                          return std::tolower(static_cast<unsigned char>(x)) ==
                                 std::tolower(static_cast<unsigned char>(y));
                      });
}

Host_result open_parameters(Host& host, Environment_store& store, void* p1)
{
    if (p1 == nullptr)
        return api::err_bad_argument;
    env::Parameter_owner owner;
    std::memcpy(&owner, p1, sizeof owner);
    // Only the defaults of a loaded part: placed elements are not held by this project.
    if (owner.type != object_type || owner.element_index != 0)
        return api::err_not_found;
    std::int32_t parts = 0;
    project_store(host).libpart_count(&parts);
    if (owner.part_index == 0 || std::int64_t(owner.part_index) > parts)
        return api::err_not_found;
    store.open_parameters = std::int32_t(owner.part_index);
    return api::err_ok;
}

Host_result get_parameters(Environment_store& store, void* p1)
{
    if (p1 == nullptr || !store.open_parameters)
        return api::err_bad_argument;
    const std::vector<Host_parameter>& list = store.part_parameters[*store.open_parameters];
    env::Parameter_list answer;
    answer.count = std::int32_t(list.size());
    answer.parameters = make_parameter_handle(list);
    if (answer.parameters == nullptr)
        return api::err_memory;
    std::memcpy(p1, &answer, sizeof answer);
    return api::err_ok;
}

Host_result change_parameter(Environment_store& store, void* p1)
{
    if (p1 == nullptr || !store.open_parameters)
        return api::err_bad_argument;
    env::Parameter_change change;
    std::memcpy(&change, p1, sizeof change);
    Parameter_change_seen seen;
    seen.part = *store.open_parameters;
    seen.name = std::string(change.name, ::strnlen(change.name, sizeof change.name));
    seen.has_text = change.text != nullptr;
    if (change.text != nullptr)
    {
        std::size_t n = 0;
        while (n < env::parameter_text_size && change.text[n] != 0)
            ++n;
        seen.text.assign(change.text, n);
    }
    seen.number = change.value;

    std::vector<Host_parameter>& list = store.part_parameters[seen.part];
    const auto found =
        std::find_if(list.begin(), list.end(),
                     [&](const Host_parameter& p) { return same_name(p.name, seen.name); });
    if (found == list.end())
        seen.answer = api::err_not_found;
    else if (change.index != 0 || found->array || seen.has_text != (found->type == string_type) ||
             seen.text.size() >= env::parameter_text_size)
        seen.answer = api::err_bad_argument; // a text for a number, or a number for a text
    else if (seen.has_text)
        found->text = seen.text;
    else
        found->number = seen.number;
    store.parameter_changes.push_back(seen);
    return seen.answer;
}

Host_result get_part_parameters(Host& host, std::uint32_t index, double* a, double* b,
                                std::int32_t* count, GSHandle* parameters)
{
    if (a == nullptr || b == nullptr || count == nullptr || parameters == nullptr)
        return api::err_bad_argument;
    std::int32_t parts = 0;
    project_store(host).libpart_count(&parts);
    if (index == 0 || std::int64_t(index) > parts)
        return api::err_not_found;
    Environment_store& store = environment_store(host);
    const std::int32_t part = std::int32_t(index);
    const auto list = store.part_parameters.find(part);
    static const std::vector<Host_parameter> none;
    const std::vector<Host_parameter>& parameters_of =
        list == store.part_parameters.end() ? none : list->second;
    GSHandle handle = make_parameter_handle(parameters_of);
    if (handle == nullptr)
        return api::err_memory;
    const auto sizes = store.part_sizes.find(part);
    *a = sizes == store.part_sizes.end() ? 1.0 : sizes->second.first;
    *b = sizes == store.part_sizes.end() ? 1.0 : sizes->second.second;
    *count = std::int32_t(parameters_of.size());
    *parameters = handle;
    return api::err_ok;
}

Host_result libpart_get_params(std::uint32_t index, double* a, double* b, std::int32_t* count,
                               GSHandle* parameters)
{
    Host* host = record_slot_call(api::slot_host_libpart_get_params, "host_libpart_get_params");
    return host == nullptr ? api::err_no_host
                           : get_part_parameters(*host, index, a, b, count, parameters);
}

void dispose_param_handle(GSHandle* parameters)
{
    record_slot_call(api::slot_host_dispose_param_handle, "host_dispose_param_handle");
    dispose_parameter_handle(parameters);
}

} // namespace

void install_parameter_slots(Host& host)
{
    Host* self = &host;
    serve_code(host, goodies, "OPAR",
               [self](Environment_store& s, void* p1, void*, void*)
               { return open_parameters(*self, s, p1); });
    serve_code(host, goodies, "GPAR",
               [](Environment_store& s, void* p1, void*, void*) { return get_parameters(s, p1); });
    serve_code(host, goodies, "CHGP",
               [](Environment_store& s, void* p1, void*, void*)
               { return change_parameter(s, p1); });
    serve_code(host, goodies, "CPAR",
               [](Environment_store& s, void*, void*, void*) -> Host_result
               {
                   if (!s.open_parameters)
                       return api::err_bad_argument;
                   s.open_parameters.reset();
                   return api::err_ok;
               });
    host.set_slot_typed<api::slot_host_dispose_param_handle>(&dispose_param_handle);
    host.set_slot_typed<api::slot_host_libpart_get_params>(&libpart_get_params);
}

} // namespace host
