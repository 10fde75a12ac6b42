/*
 * Mirrors one library part: it holds copies of the host's record and details, and fetches the
 * default sizes and parameter list later, when they are first asked for. load_by_index fills the
 * record and details; ensure_loaded, reload and load_from_host then read the list by the index
 * kept in the record. The same index addresses the section reads and writes, and 0 in it means
 * there is no host part to ask for a list. Writing runs the other way: export_memo turns the
 * loaded list into handles, and write_parameter_section builds a section from them and stores it
 * in the part.
 */
#include "framework/libpart/libpart_definition.h"

#include "framework/base/host_api_environment.h"
#include "framework/base/project_services.h"
#include "framework/base/text_convert.h"
#include "framework/libpart/library.h"
#include "platform/api/fourcc.h"

#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;

namespace
{

constexpr std::uint32_t parameter_section = api::fourcc("PARD");
constexpr std::uint32_t object_type = 6;

std::u16string text_of(const char16_t* units, std::size_t room)
{
    std::size_t n = 0;
    // The bound is tested before the unit is read, so a full field without a terminator is not
    // read past its end.
    while (n < room && units[n] != 0)
        ++n;
    return std::u16string(units, n);
}

std::string id_of(const char* text, std::size_t room)
{
    return std::string(text, ::strnlen(text, room));
}

// The index of the part of that name in the project's library; 0 without a project.
std::int32_t index_by_name(const std::string& name)
{
    Archi_project_services* context = Archi_project_services::current();
    Archi_library* library = context == nullptr ? nullptr : context->get_library();
    return library == nullptr ? 0 : library->find_index(to_wstring(name), 0);
}

} // namespace

Archi_libpart_definition::Archi_libpart_definition() = default;

Archi_libpart_definition::Archi_libpart_definition(std::uint32_t index)
{
    load_by_index(index);
}

Archi_libpart_definition::Archi_libpart_definition(const std::string& name)
{
    const std::int32_t index = index_by_name(name);
    if (index > 0)
        load_by_index(std::uint32_t(index));
    else
        record.missing = 1;
}

Archi_libpart_definition::Archi_libpart_definition(const Libpart_record& record,
                                                   const Libpart_details& details)
    : record(record), details(details)
{
    // The copied pointer refers to storage this object does not own. The this-> is needed because
    // the parameter hides the member.
    this->record.location = nullptr;
}

// Archi_memo is a virtual base, which the most derived class initialises itself; left out of the
// list, it would be default-constructed instead of copied.
Archi_libpart_definition::Archi_libpart_definition(const Archi_libpart_definition& other)
    : Archi_memo(other), Archi_parameter_memo(other), default_a(other.default_a),
      default_b(other.default_b), record(other.record), details(other.details),
      location(other.location)
{
    record.location = nullptr;
}

Archi_libpart_definition& Archi_libpart_definition::operator=(const Archi_libpart_definition& other)
{
    if (this == &other)
        return *this;
    Archi_parameter_memo::operator=(other);
    default_a = other.default_a;
    default_b = other.default_b;
    record = other.record;
    record.location = nullptr;
    details = other.details;
    location = other.location;
    return *this;
}

Archi_libpart_definition::~Archi_libpart_definition() = default;

std::unique_ptr<Archi_libpart_definition>
Archi_libpart_definition::read_existing(std::int32_t index)
{
    if (index < 1)
        return nullptr;
    // The part's subtype is not consulted here: the result is an Archi_object_definition for a
    // door or window too.
    auto definition = std::make_unique<Archi_object_definition>();
    definition->load_by_index(std::uint32_t(index));
    // The flag tells of a failed read; the index comparison refuses a record that came back for
    // another part.
    if (definition->is_missing() || definition->get_index() != index)
        return nullptr;
    return definition;
}

std::unique_ptr<Archi_libpart_definition> Archi_libpart_definition::clone() const
{
    return std::make_unique<Archi_libpart_definition>(*this);
}

double Archi_libpart_definition::get_default_a()
{
    return ensure_loaded() ? default_a : 0.0;
}

double Archi_libpart_definition::get_default_b()
{
    return ensure_loaded() ? default_b : 0.0;
}

bool Archi_libpart_definition::ensure_loaded()
{
    if (is_loaded())
        return true;
    if (!has_index())
    {
        set_loaded(has_parameters());
        return is_loaded();
    }
    return load_from_host();
}

bool Archi_libpart_definition::reload()
{
    // Unlike in ensure_loaded, a set flag does not stop the read. Without an index the held list
    // is kept, as there is no host copy to go back to.
    if (!has_index())
    {
        set_loaded(has_parameters());
        return is_loaded();
    }
    return load_from_host();
}

bool Archi_libpart_definition::load_from_host()
{
    // This cannot loop: ensure_loaded comes back here only when there is an index.
    if (!has_index())
        return ensure_loaded();
    // Cleared before the call, so a failed read also ends an earlier loaded state and the next
    // ensure_loaded asks the host again.
    set_loaded(false);
    std::int32_t count = 0;
    Memo_record memo;
    // The host writes the sizes straight into the members, so they can change even when the list
    // then fails to read; the getters answer 0.0 in that case.
    const Host_result answer = host_call<api::slot_host_libpart_get_params>(
        std::uint32_t(record.index), &default_a, &default_b, &count, &memo.parameters);
    if (answer == api::err_ok)
    {
        // The answered count goes through the memo's bound: a count beyond the handle fails.
        bool read = false;
        // A part without parameters is a valid answer: the old list is emptied and the definition
        // counts as loaded. A negative count fails below.
        if (count == 0)
        {
            clear();
            read = true;
        }
        else
            read = count > 0 && read_memo(memo, count);
        set_loaded(read);
    }
    // Runs after a failed call or a refused list too, since the handle is this method's to
    // release.
    host_dispose_param_handle(&memo.parameters);
    return is_loaded();
}

bool Archi_libpart_definition::export_memo(Memo_record& memo)
{
    if (!ensure_loaded())
        return false;
    // Handles already in the caller's memo are overwritten, not disposed, so it must come in
    // without any.
    memo = Memo_record{};
    return write_memo(memo);
}

void Archi_libpart_definition::load_by_index(std::uint32_t index)
{
    record = Libpart_record{};
    record.index = std::int32_t(index);
    // Lent for this one call, so that the host can fill the member. It is taken back below,
    // because a copied record would otherwise still point into this object.
    record.location = &location;
    if (host_libpart_get(&record) != api::err_ok)
    {
        // Drops whatever the failed call left in the record but keeps the index, so get_index
        // still tells which part was asked for.
        record = Libpart_record{};
        record.index = std::int32_t(index);
        record.missing = 1;
    }
    record.location = nullptr;
    // Zeroed first because the answer of the next call is not checked. The parameter list and its
    // loaded flag are not touched here.
    details = Libpart_details{};
    host_call<api::slot_host_libpart_call_104>(index, &details);
}

void Archi_libpart_definition::clear_records()
{
    // This sets the index to 0 as well; the sizes, the parameter list and the location stay.
    record = Libpart_record{};
    details = Libpart_details{};
}

bool Archi_libpart_definition::set_parameters(GSConstHandle parameters)
{
    set_loaded(set_from_handle(parameters));
    return is_loaded();
}

std::u16string Archi_libpart_definition::get_name() const
{
    return text_of(record.name, std::size(record.name));
}

std::u16string Archi_libpart_definition::get_file_name() const
{
    return text_of(record.file_name, std::size(record.file_name));
}

std::string Archi_libpart_definition::get_own_id() const
{
    return id_of(record.own_id, sizeof record.own_id);
}

std::string Archi_libpart_definition::get_parent_id() const
{
    return id_of(record.parent_id, sizeof record.parent_id);
}

std::string Archi_libpart_definition::part_name() const
{
    return unicode_to_ansi(get_name());
}

GSHandle Archi_libpart_definition::get_section(std::uint32_t section_type,
                                               std::uint32_t sub_id) const
{
    Section_record section;
    section.type = section_type;
    section.sub_id = sub_id;
    GSHandle data = nullptr;
    if (host_libpart_read_section(std::uint32_t(record.index), &section, &data, nullptr) !=
        api::err_ok)
    {
        BMKillHandle(&data);
        return nullptr;
    }
    return data;
}

std::uint32_t
Archi_libpart_definition::get_section_list(std::vector<Section_record>& sections) const
{
    std::int32_t count = 0;
    GSHandle list = nullptr;
    std::uint32_t answer = 0;
    // The count is checked against whole records in the handle: one with room for three records
    // and a few spare bytes divides to 3, so a count of 4 is refused. Dividing the size avoids a
    // product that could overflow.
    if (host_call<api::slot_host_libpart_call_103>(std::uint32_t(record.index), &count, &list) ==
            api::err_ok &&
        count >= 0 &&
        (count == 0 ||
         (list != nullptr &&
          std::size_t(BMGetHandleSize(list)) / sizeof(Section_record) >= std::size_t(count))))
    {
        if (count > 0)
        {
            BMModifyHandleState(list, 1);
            for (std::int32_t i = 0; i < count; ++i)
            {
                Section_record section;
                // The list is raw bytes, with record i at i times the record size; memcpy makes no
                // demand on their alignment.
                std::memcpy(&section, *list + std::size_t(i) * sizeof section, sizeof section);
                sections.push_back(section);
            }
            BMModifyHandleState(list, 3);
        }
        answer = std::uint32_t(count);
    }
    BMKillHandle(&list);
    return answer;
}

bool Archi_libpart_definition::rewrite_section(std::uint32_t section_type,
                                               std::uint16_t sub_id) const
{
    GSHandle data = get_section(section_type, sub_id);
    if (data == nullptr)
        return false;
    Section_record section;
    section.type = section_type;
    section.sub_id = sub_id;
    const bool written = host_call<api::slot_host_libpart_write_section>(
                             std::uint32_t(record.index), &section, data, nullptr) == api::err_ok;
    BMKillHandle(&data);
    return written;
}

bool Archi_libpart_definition::write_parameter_section(const Memo_record& memo)
{
    if (!ensure_loaded())
        return false;
    GSHandle built = nullptr;
    Host_result answer = host_call<api::slot_host_libpart_param_handle>(
        &record, memo.parameters, &default_a, &default_b, nullptr, &built);
    if (answer == api::err_ok)
    {
        Section_record section;
        section.type = parameter_section;
        section.sub_id = 0;
        GSHandle current = nullptr;
        // Only the answer of this read counts, and the contents are released at once: a part whose
        // section cannot be read is not given one.
        answer =
            host_libpart_read_section(std::uint32_t(record.index), &section, &current, nullptr);
        BMKillHandle(&current);
        if (answer == api::err_ok)
            answer = host_call<api::slot_host_libpart_write_section>(std::uint32_t(record.index),
                                                                     &section, built, nullptr);
    }
    BMKillHandle(&built);
    return answer == api::err_ok;
}

bool Archi_libpart_definition::write_parameters()
{
    // Does not load by itself: a list that was never read or set is not written back.
    if (!is_loaded())
        return false;
    Memo_record memo;
    bool written = export_memo(memo) && write_parameter_section(memo);
    // Runs after a failed export too, so handles made before the failure are released.
    host_dispose_memo(memo);
    return written;
}

bool Archi_libpart_definition::set_default_parameters(const Memo_record& memo) const
{
    api::element::Element_record defaults;
    // Clears the whole record, padding included, because the fields below are placed by byte
    // offset.
    std::memset(static_cast<void*>(&defaults), 0, sizeof defaults);
    const std::uint32_t type = object_type;
    const std::uint32_t index = std::uint32_t(record.index);
    auto* bytes = reinterpret_cast<std::uint8_t*>(&defaults);
    std::memcpy(bytes, &type, sizeof type);
    // The type occupies bytes 0 to 3 and the part's index bytes 264 to 267. The offsets are tied
    // to the layout of Element_record and must move with it.
    std::memcpy(bytes + 264, &index, sizeof index);
    api::element::Element_mask mask; // all zero: the memo alone changes
    return host_call<api::slot_host_element_change_defaults>(&defaults, &memo, &mask) ==
           api::err_ok;
}

// ---- The kinds of definition.

std::unique_ptr<Archi_libpart_definition> Archi_object_definition::clone() const
{
    // Each kind makes a copy of its own class; the inherited clone would cut the copy down to
    // Archi_libpart_definition and lose is_absolute_size.
    return std::make_unique<Archi_object_definition>(*this);
}

bool Archi_object_definition::is_absolute_size() const
{
    // Details that are all zero, as after clear_records, answer false.
    return get_details().bytes[0] != 0;
}

#define LANDOVAR_DEFINITION_CLONE(Class)                                                           \
    std::unique_ptr<Archi_libpart_definition> Class::clone() const                                 \
    {                                                                                              \
        return std::make_unique<Class>(*this);                                                     \
    }

// A class that declares clone in the header needs its line here, or the program does not link.
LANDOVAR_DEFINITION_CLONE(Archi_plan_sign_definition)
LANDOVAR_DEFINITION_CLONE(Archi_macro_definition)
LANDOVAR_DEFINITION_CLONE(Archi_property_definition)
LANDOVAR_DEFINITION_CLONE(Archi_light_definition)
LANDOVAR_DEFINITION_CLONE(Archi_label_definition)
LANDOVAR_DEFINITION_CLONE(Archi_room_definition)
LANDOVAR_DEFINITION_CLONE(Archi_joinery_definition)
LANDOVAR_DEFINITION_CLONE(Archi_door_definition)
LANDOVAR_DEFINITION_CLONE(Archi_window_definition)

#undef LANDOVAR_DEFINITION_CLONE

} // namespace Archi_frame
