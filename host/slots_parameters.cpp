// The parameter lists of library parts: opening the default list of a loaded part or the list
// of a placed library-part element ('OPAR'), reading it ('GPAR'), changing one parameter ('CHGP'),
// closing it ('CPAR'), a part's default sizes and list (slot 89), and slot 309, which disposes of a
// list the host handed out (or the add-on built).

#include "host/element_store.h"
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

// Answers the add-on's calls on library-part parameters around one piece of shared state: the
// environment store's open list, which is either a loaded part's own defaults or a private copy of
// a placed element's list. 'OPAR' picks one and drops the other, 'GPAR' and 'CHGP' reach it
// through open_list, and 'CPAR' drops both, so reading or changing before a successful 'OPAR' is a
// bad argument. Changes to a part's list stay in the store after closing, while changes to an
// element's copy go with the copy. Slot 89 reads a part's list directly and needs nothing opened.
constexpr std::size_t goodies = api::slot_host_goodies_call;
constexpr std::uint32_t string_type = 12;
constexpr std::uint32_t object_type = 6;

// Compares without regard to case: "Width" equals "WIDTH" but not "Widths". The sizes must be
// compared first, because std::equal takes only the start of b and would read past a shorter one.
// The casts keep negative char values away from std::tolower, where they are undefined.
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

// The element types whose placed elements carry a library part's parameters in their memo:
// windows, doors, objects, lamps, labels and zones (their stamps).
bool takes_parameters(std::uint32_t type)
{
    switch (type)
    {
    case 4:
    case 5:
    case 6:
    case 7:
    case 16:
    case 17:
        return true;
    default:
        return false;
    }
}

// A copy of a placed element's parameters: its memo's list, read the way the host reads the
// lists the add-on sends (an element whose memo holds no list has an empty one).
Host_result open_element_parameters(Host& host, Environment_store& store,
                                    const env::Parameter_owner& owner)
{
    if (!takes_parameters(owner.type))
        return api::err_bad_argument;
    const Stored_element* element = element_store(host).find(owner.type, owner.element_index);
    if (element == nullptr)
        return api::err_not_found;
    el::Memo_record memo;
    // The memo is filled as a separate record that this function has to dispose of; the element's
    // stored memo is only read.
    if (!element->memo.to(memo))
        return api::err_memory;
    Environment_store::Open_element_parameters open;
    open.type = owner.type;
    open.index = owner.element_index;
    std::string why;
    // The null test comes first, so an element without a list succeeds with open.list left empty.
    const bool read =
        memo.parameters == nullptr || read_parameter_handle(memo.parameters, &open.list, &why);
    // Disposed of before the result is looked at, so that a list that cannot be read does not leak
    // the memo.
    dispose_memo_record(memo);
    if (!read)
        return api::err_bad_argument;
    // The store changes only after every check has passed, so a failed 'OPAR' leaves the list
    // opened earlier in place.
    store.open_parameters.reset();
    store.open_element_parameters = std::move(open);
    return api::err_ok;
}

Host_result open_parameters(Host& host, Environment_store& store, void* p1)
{
    if (p1 == nullptr)
        return api::err_bad_argument;
    env::Parameter_owner owner;
    std::memcpy(&owner, p1, sizeof owner);
    // A non-zero element index decides the case; the part index is then ignored.
    if (owner.element_index != 0)
        return open_element_parameters(host, store, owner);
    // Otherwise the defaults of a loaded part.
    if (owner.type != object_type)
        return api::err_not_found;
    // Starting at 0 means that a count left unfilled makes the range check below refuse every
    // part.
    std::int32_t parts = 0;
    project_store(host).libpart_count(&parts);
    if (owner.part_index == 0 || std::int64_t(owner.part_index) > parts)
        return api::err_not_found;
    store.open_element_parameters.reset();
    // Only the part's number is kept, not a copy of its list, so a later 'CHGP' edits the defaults
    // in the store itself.
    store.open_parameters = std::int32_t(owner.part_index);
    return api::err_ok;
}

// The list 'OPAR' opened: a part's defaults or a placed element's copy; null when none is.
std::vector<Host_parameter>* open_list(Environment_store& store)
{
    if (store.open_element_parameters)
        return &store.open_element_parameters->list;
    // The lookup creates an empty list for a part that has none yet, so 'GPAR' on such a part
    // answers a count of 0 rather than an error.
    if (store.open_parameters)
        return &store.part_parameters[*store.open_parameters];
    return nullptr;
}

// Builds a new handle on each call and writes p1 only once that has worked; on err_memory the
// caller's record is unchanged.
Host_result get_parameters(Environment_store& store, void* p1)
{
    const std::vector<Host_parameter>* open = open_list(store);
    if (p1 == nullptr || open == nullptr)
        return api::err_bad_argument;
    const std::vector<Host_parameter>& list = *open;
    env::Parameter_list answer;
    answer.count = std::int32_t(list.size());
    answer.parameters = make_parameter_handle(list);
    if (answer.parameters == nullptr)
        return api::err_memory;
    std::memcpy(p1, &answer, sizeof answer);
    return api::err_ok;
}

// Copies the request into a record of what was asked, tries it on the open list, and keeps that
// record together with the answer.
Host_result change_parameter(Environment_store& store, void* p1)
{
    std::vector<Host_parameter>* open = open_list(store);
    if (p1 == nullptr || open == nullptr)
        return api::err_bad_argument;
    env::Parameter_change change;
    std::memcpy(&change, p1, sizeof change);
    Parameter_change_seen seen;
    if (store.open_element_parameters)
    {
        seen.element_type = store.open_element_parameters->type;
        seen.element_index = store.open_element_parameters->index;
    }
    else
        seen.part = *store.open_parameters;
    // The name may fill its whole array without a closing zero, so its length is bounded by the
    // array's size.
    seen.name = std::string(change.name, ::strnlen(change.name, sizeof change.name));
    seen.has_text = change.text != nullptr;
    if (change.text != nullptr)
    {
        // The scan stops at parameter_text_size even when no zero was found. The text then has
        // exactly that length, which the size test below refuses as too long.
        std::size_t n = 0;
        while (n < env::parameter_text_size && change.text[n] != 0)
            ++n;
        seen.text.assign(change.text, n);
    }
    seen.number = change.value;

    std::vector<Host_parameter>& list = *open;
    const auto found =
        std::find_if(list.begin(), list.end(),
                     [&](const Host_parameter& p) { return same_name(p.name, seen.name); });
    // Single values only: a non-zero index or an array parameter is refused. The kinds must agree
    // as well, so a text sent to a number parameter fails because has_text is true while the type
    // is not string_type.
    if (found == list.end())
        seen.answer = api::err_not_found;
    else if (change.index != 0 || found->array || seen.has_text != (found->type == string_type) ||
             seen.text.size() >= env::parameter_text_size)
        seen.answer = api::err_bad_argument; // a text for a number, or a number for a text
    else if (seen.has_text)
        found->text = seen.text;
    else
        found->number = seen.number;
    // Refused changes are logged too, with their error; calls turned away earlier for a null p1 or
    // no open list are not.
    store.parameter_changes.push_back(seen);
    return seen.answer;
}

// The four outputs are written only after the handle exists, so any failure leaves all of them as
// they were.
Host_result get_part_parameters(Host& host, std::uint32_t index, double* a, double* b,
                                std::int32_t* count, GSHandle* parameters)
{
    if (a == nullptr || b == nullptr || count == nullptr || parameters == nullptr)
        return api::err_bad_argument;
    std::int32_t parts = 0;
    project_store(host).libpart_count(&parts);
    // Part numbers start at 1. Widening to 64 bits matters for large values: 0xFFFFFFFF as a
    // signed 32-bit number would be -1 and pass the comparison, but here it is 4294967295 and is
    // refused.
    if (index == 0 || std::int64_t(index) > parts)
        return api::err_not_found;
    Environment_store& store = environment_store(host);
    const std::int32_t part = std::int32_t(index);
    // Uses find rather than the subscript, so that asking about a part does not add an entry for
    // it.
    const auto list = store.part_parameters.find(part);
    static const std::vector<Host_parameter> none;
    const std::vector<Host_parameter>& parameters_of =
        list == store.part_parameters.end() ? none : list->second;
    GSHandle handle = make_parameter_handle(parameters_of);
    if (handle == nullptr)
        return api::err_memory;
    // A part without recorded sizes answers 1.0 by 1.0.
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

// The result of recording the call is not used, so the list is disposed of whether or not there is
// a host.
void dispose_param_handle(GSHandle* parameters)
{
    record_slot_call(api::slot_host_dispose_param_handle, "host_dispose_param_handle");
    dispose_parameter_handle(parameters);
}

} // namespace

// The 'OPAR' handler keeps a plain pointer to the host, so the host must outlive its
// registrations. The other three work on the environment store alone.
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
                   // Closing when nothing is open is an error, so a second 'CPAR' in a row fails.
                   if (!s.open_parameters && !s.open_element_parameters)
                       return api::err_bad_argument;
                   s.open_parameters.reset();
                   s.open_element_parameters.reset();
                   return api::err_ok;
               });
    host.set_slot_typed<api::slot_host_dispose_param_handle>(&dispose_param_handle);
    host.set_slot_typed<api::slot_host_libpart_get_params>(&libpart_get_params);
}

} // namespace host
