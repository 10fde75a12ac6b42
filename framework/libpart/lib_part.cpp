// The library-part element: its memo rules over parameters and gables, and the questions about
// its part answered through the part's definition.

#include "framework/libpart/lib_part.h"

#include "framework/base/host_api.h"
#include "framework/base/project_services.h"
#include "framework/base/text_convert.h"
#include "framework/database/drawing.h"
#include "framework/database/plan.h"
#include "framework/libpart/lib_cache.h"
#include "framework/libpart/libpart_definition.h"

#include "platform/api/environment_records.h"

#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;
namespace env = platform::api::environment;

namespace
{

// Nulls the caller's handle after the release, so a second call on the same variable does nothing.
void dispose_parameters(GSHandle& handle)
{
    if (handle != nullptr)
        host_call_void<api::slot_host_dispose_param_handle>(&handle);
    handle = nullptr;
}

} // namespace

Archi_lib_part::Archi_lib_part(std::uint32_t type, std::uint32_t part_index)
    : Archi_element(type), index(part_index)
{
}

Archi_lib_part::Archi_lib_part(const Element_header& header, std::uint32_t part_index,
                               Archi_drawing* drawing, const Part_reference* part)
    : Archi_element(header, drawing, part), index(part_index)
{
}

Archi_lib_part::Archi_lib_part(const Archi_lib_part& other)
    : Archi_memo(other), Archi_element(other), Archi_parameter_memo(other), Archi_gable_memo(),
      index(other.index)
{
}

Archi_lib_part& Archi_lib_part::operator=(const Archi_lib_part& other)
{
    if (&other == this)
        return *this;
    Archi_element::operator=(other);
    Archi_parameter_memo::operator=(other);
    Archi_gable_memo::operator=(other);
    index = other.index;
    return *this;
}

Archi_lib_part::~Archi_lib_part() = default;

// Keeps the member, which get_definition looks up, in step with the element's own field where
// there is one. The parameters already held stay as they are; loading those of the new part is a
// separate step.
void Archi_lib_part::set_libpart_index(std::uint32_t value)
{
    index = value;
    if (std::uint32_t* field = get_libpart_index_field())
        *field = value;
}

// ---- The memo.

bool Archi_lib_part::ensure_loaded()
{
    if (is_loaded())
        return true;
    if (!is_placed())
    {
        // Parameters a tool set before the element is placed stay.
        set_loaded(has_parameters() ? true : load_defaults());
        return is_loaded();
    }
    // Reached for placed elements only, which keeps the call back from load_from_host to this
    // method from going round in circles.
    return load_from_host();
}

// Ignores the loaded state and, for an element not yet placed, replaces the parameters a tool set
// with the part's defaults, which ensure_loaded would have kept.
bool Archi_lib_part::reload()
{
    if (!is_placed())
    {
        set_loaded(load_defaults());
        return is_loaded();
    }
    return load_from_host();
}

bool Archi_lib_part::load_from_host()
{
    if (!is_placed())
        return ensure_loaded();
    // Cleared before the read, so the lists count as loaded only when both the parameters and the
    // gables were taken over.
    set_loaded(false);
    Memo_record memo;
    bool read = get_memo(memo);
    if (read)
        read = Archi_parameter_memo::read_memo(memo);
    if (read)
        read = Archi_gable_memo::read_memo(memo);
    // A list the memo cannot be read into still leaves its handles with us.
    host_dispose_memo(memo);
    set_loaded(read);
    return read;
}

// On success the caller owns the handles in the memo and must dispose them. Whatever the memo held
// before is overwritten without being released, so it should come in empty.
bool Archi_lib_part::export_memo(Memo_record& memo)
{
    if (!ensure_loaded())
        return false;
    memo = Memo_record{};
    if (Archi_parameter_memo::write_memo(memo) && Archi_gable_memo::write_memo(memo))
        return true;
    // Half a memo is of no use to the caller, who only disposes what it was given.
    host_dispose_memo(memo);
    return false;
}

// The loaded state follows the outcome: after a failed copy the next ensure_loaded fetches the
// lists afresh instead of relying on a partial one.
bool Archi_lib_part::set_parameters(GSConstHandle parameters)
{
    set_loaded(set_from_handle(parameters));
    return is_loaded();
}

bool Archi_lib_part::read_default_parameters()
{
    // The call fills in both sizes along with the list; only the count and the handle are used
    // here.
    double a = 0.0;
    double b = 0.0;
    std::int32_t count = 0;
    GSHandle handle = nullptr;
    const Host_result answer =
        host_call<api::slot_host_libpart_get_params>(index, &a, &b, &count, &handle);
    bool read = answer == api::err_ok;
    if (read)
    {
        if (count == 0)
            clear();
        else
        {
            // The count goes through the memo's bound: one beyond the handle fails the read.
            Memo_record memo;
            // The memo merely borrows the handle. It is released once, by dispose_parameters
            // below, so the memo itself must not be disposed as well.
            memo.parameters = handle;
            read = Archi_parameter_memo::read_memo(memo, count);
        }
    }
    dispose_parameters(handle);
    return read;
}

// Clears first, so when the host gives no defaults the element ends with an empty list marked as
// not loaded, not with stale values.
bool Archi_lib_part::load_defaults()
{
    clear();
    set_loaded(false);
    set_loaded(read_default_parameters());
    return is_loaded();
}

// ---- The part.

Archi_drawing* Archi_lib_part::project_plan()
{
    Archi_project_services* context = Archi_project_services::current();
    return context == nullptr ? nullptr : context->get_plan();
}

// Index 0 stands for no part. The pointer is also null without a project context or a cache, or
// when the host has no such definition. It belongs to the cache, so callers must not delete it or
// keep it past drop_part.
const Archi_libpart_definition* Archi_lib_part::get_definition()
{
    if (index == 0)
        return nullptr;
    Archi_project_services* context = Archi_project_services::current();
    Archi_lib_cache* cache = context == nullptr ? nullptr : context->get_lib_cache();
    return cache == nullptr ? nullptr : cache->get_part(std::int32_t(index));
}

double Archi_lib_part::get_default_a()
{
    const Archi_libpart_definition* definition = get_definition();
    // The cache's definition loads its sizes on first use.
    return definition == nullptr
               ? 1.0
               : const_cast<Archi_libpart_definition*>(definition)->get_default_a();
}

// Casts const away as get_default_a does, so the call may alter the cached definition shared by
// everything that uses this index.
double Archi_lib_part::get_default_b()
{
    const Archi_libpart_definition* definition = get_definition();
    return definition == nullptr
               ? 0.0
               : const_cast<Archi_libpart_definition*>(definition)->get_default_b();
}

std::string Archi_lib_part::get_part_name()
{
    const Archi_libpart_definition* definition = get_definition();
    return definition == nullptr ? std::string() : to_string(definition->get_name());
}

std::string Archi_lib_part::get_own_id()
{
    const Archi_libpart_definition* definition = get_definition();
    return definition == nullptr ? std::string() : definition->get_own_id();
}

std::string Archi_lib_part::get_parent_id()
{
    const Archi_libpart_definition* definition = get_definition();
    return definition == nullptr ? std::string() : definition->get_parent_id();
}

std::string Archi_lib_part::part_name() const
{
    // The lookup methods are not const, hence the cast; the element's own members are not changed
    // by it.
    return const_cast<Archi_lib_part*>(this)->get_part_name();
}

// ---- Writes.

bool Archi_lib_part::memo_for_write(Memo_record& memo)
{
    // The element's own lists come first. When they cannot be loaded or written, the host's
    // current memo is used in their place. After true the caller must dispose the memo; after
    // false nothing is left to release.
    if (export_memo(memo))
        return true;
    if (get_memo(memo))
        return true;
    host_dispose_memo(memo);
    return false;
}

bool Archi_lib_part::write_pass(const Element_record* mask, const Memo_record* memo)
{
    // Stays empty when the caller passes a memo, so the disposal at the end releases only what
    // this method obtained and the caller's memo remains the caller's.
    Memo_record local;
    if (memo == nullptr)
    {
        if (!memo_for_write(local))
            return false;
        memo = &local;
    }
    Element_record record;
    record_out(record);
    const bool stored = Archi_element::store(record, mask, memo);
    // The fields are taken back from the record whether or not the store succeeded, and before the
    // result is returned.
    record_in(record);
    host_dispose_memo(local);
    return stored;
}

// Follows the same steps as write_pass, but always builds its own memo and adds a new element to
// the drawing.
bool Archi_lib_part::create_pass(Archi_drawing* drawing)
{
    Memo_record memo;
    if (!memo_for_write(memo))
        return false;
    Element_record record;
    record_out(record);
    const bool created = Archi_element::create(record, &memo, drawing);
    record_in(record);
    host_dispose_memo(memo);
    return created;
}

bool Archi_lib_part::store_in_two_passes()
{
    if (!write_pass(nullptr, nullptr))
        return false;
    // The parameter query below needs a placed element, so one that still does not count as placed
    // after the write is refreshed first.
    if (!is_placed() && !refresh())
        return false;
    // The host's list for the placed element, which its part's script may have changed. When
    // the host cannot answer, the first write stands: the part's defaults written over it
    // would lose the parameters the tool set.
    bool answered = false;
    // A false from here on does not mean that nothing was written, as the first pass has already
    // been stored.
    if (!fetch_placed_parameters(answered))
        return false;
    // The fetch has replaced the parameter list and marked it loaded, so this pass exports the
    // host's values.
    return write_pass(nullptr, nullptr);
}

bool Archi_lib_part::create_in_two_passes(Archi_drawing* drawing)
{
    bool answered = false;
    // The order matters: the host can be asked for the parameters only once the element exists. If
    // the fetch or the second pass fails, the result is false although the element has been
    // created.
    if (!create_pass(drawing) || !fetch_placed_parameters(answered))
        return false;
    return write_pass(nullptr, nullptr);
}

bool Archi_lib_part::read_record()
{
    Element_record record;
    // Reads into a local record, so a failed read returns before the header or the fields are
    // assigned.
    if (!Archi_element::read(record))
        return false;
    set_header(record.header);
    record_in(record);
    return true;
}

// Two results are kept apart: answered tells whether the host gave a list, the return value
// whether that list was taken over. Without an answer the present parameters and the loaded state
// stay untouched.
bool Archi_lib_part::fetch_placed_parameters(bool& answered)
{
    answered = false;
    Archi_drawing* drawing = get_drawing();
    if (!is_placed() || drawing == nullptr)
        return false;
    env::Parameter_list answer;
    answered = drawing->get_element_parameters(get_header(), &answer);
    bool read = false;
    if (answered)
    {
        // The count is taken from the handle itself.
        read = set_from_handle(answer.parameters);
        set_loaded(read);
    }
    // Runs after a failed copy too. The list was copied from the handle, so releasing it here does
    // not affect the element.
    dispose_parameters(answer.parameters);
    return read;
}

bool Archi_lib_part::reload_parameters()
{
    bool answered = false;
    const bool read = fetch_placed_parameters(answered);
    // Defaults step in only when there was no answer, which includes an element that is not placed
    // or has no drawing. A list that came but could not be taken over is reported as a failure.
    return answered ? read : load_defaults();
}

} // namespace Archi_frame
