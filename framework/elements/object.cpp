// The library-part object: construction, factories and its writes into the project.

#include "framework/elements/object.h"

#include "framework/base/host_api.h"
#include "framework/database/drawing.h"
#include "framework/libpart/libpart_definition.h"

#include "platform/api/fourcc.h"
#include "platform/api/records.h"

#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;

Archi_object::Archi_object(const Libpart_record& part) : Archi_object(element_type, part) {}

// The header lives twice, in the element and in the record copy. Both constructors start them
// equal; afterwards the element's own header is the one that counts when the record is written.
Archi_object::Archi_object(std::uint32_t type, const Libpart_record& part)
    : Parent(type, std::uint32_t(part.index))
{
    record.header = get_header();
    record.libpart_index = std::uint32_t(part.index);
}

// The part index is read from the source through a cast because the base is built before the
// member `record`, which holds nothing yet at that point.
Archi_object::Archi_object(const Element_record& source, Archi_drawing* drawing,
                           const Part_reference* part)
    : Parent(source.header, reinterpret_cast<const Object_record*>(&source)->libpart_index, drawing,
             part)
{
    take_part(record, source);
}

// An unreadable memo still gives an object, only with the loaded flag false. The memo is not
// disposed here, so that stays with the caller.
Archi_object::Archi_object(const Element_record& source, const Memo_record& memo,
                           Archi_drawing* drawing)
    : Archi_object(source, drawing, nullptr)
{
    set_loaded(Archi_parameter_memo::read_memo(memo));
}

// Archi_memo is a virtual base, so this class has to copy it itself; left out of the list, it
// would be default-constructed and the copy would lose the loaded state.
Archi_object::Archi_object(const Archi_object& other)
    : Archi_memo(other), Parent(other), record(other.record)
{
}

Archi_object& Archi_object::operator=(const Archi_object& other)
{
    if (&other == this)
        return *this;
    Archi_lib_part::operator=(other);
    record = other.record;
    return *this;
}

Archi_object::~Archi_object() = default;

// ---- Factories.

std::unique_ptr<Archi_element>
Archi_object::make(const Element_record& record, Archi_drawing* drawing, const Part_reference* part)
{
    return std::make_unique<Archi_object>(record, drawing, part);
}

// The type and variation in the header tell the host which defaults to give, so they are set after
// the reset and before the call. On success the memo is the caller's to dispose; on failure it is
// disposed here and must not be used.
bool Archi_object::read_defaults(std::uint32_t type, std::uint32_t variation, Element_record& out,
                                 Memo_record& memo)
{
    out = Element_record{};
    memo = Memo_record{};
    out.header.type = type;
    out.header.variation = variation;
    if (host_element_default_settings(out, memo) == api::err_ok)
        return true;
    host_dispose_memo(memo);
    return false;
}

// Has to run before an object is built from the defaults, since the constructor copies both the
// header and the index out of this record.
void Archi_object::mark_part(Element_record& defaults, const Libpart_record& part)
{
    defaults.header.has_memo = 1;
    reinterpret_cast<Object_record*>(&defaults)->libpart_index = std::uint32_t(part.index);
}

std::unique_ptr<Archi_object> Archi_object::make_from_part(const Libpart_record& part,
                                                           std::uint32_t variation)
{
    Element_record defaults;
    Memo_record memo;
    if (!read_defaults(element_type, variation, defaults, memo))
        return nullptr;
    // The defaults may name another part; its index is replaced here, while pens, fill and the
    // other settings are kept.
    mark_part(defaults, part);
    auto object = std::make_unique<Archi_object>(defaults, nullptr, nullptr);
    object->set_angle(0.0);
    object->set_mirrored(false);
    // The defaults' parameters are not the part's: the first use loads the part's own.
    host_dispose_memo(memo);
    return object;
}

std::unique_ptr<Archi_object> Archi_object::make_default(std::uint32_t variation)
{
    Element_record defaults;
    Memo_record memo;
    if (!read_defaults(element_type, variation, defaults, memo))
        return nullptr;
    auto object = std::make_unique<Archi_object>(defaults, nullptr, nullptr);
    // Not marked loaded: an unplaced object with parameters keeps them on first use.
    object->set_from_handle(memo.parameters);
    // The parameters must be taken from the memo before this call, which ends the life of its
    // handles.
    host_dispose_memo(memo);
    return object;
}

// A null element gives null too, and an object of a class derived from this one passes the cast.
Archi_object* Archi_object::cast(Archi_element* element)
{
    return dynamic_cast<Archi_object*>(element);
}

const Archi_object* Archi_object::cast(const Archi_element* element)
{
    return dynamic_cast<const Archi_object*>(element);
}

// ---- Records.

void Archi_object::record_out(Element_record& out) const
{
    // The order matters: put_part brings the record's own header copy along, and the element's
    // current header then replaces it.
    put_part(out, record);
    out.header = get_header();
}

void Archi_object::record_in(const Element_record& in)
{
    // The incoming header is dropped in favour of the element's, so a header changed by the host
    // has to reach the element by another way, as set_record does with set_header.
    take_part(record, in);
    record.header = get_header();
}

void Archi_object::set_record(const Object_record& value)
{
    record = value;
    set_header(value.header);
}

void Archi_object::get_memo_record(Memo_record& memo)
{
    // A failed export may leave the record partly filled, so the caller gets a zeroed one instead.
    if (!memo_for_write(memo))
        memo = Memo_record{};
}

bool Archi_object::set_parameters(GSConstHandle parameters)
{
    // When the present parameters cannot be loaded, the call fails and the list stays as it was.
    if (!ensure_loaded())
        return false;
    return Archi_lib_part::set_parameters(parameters);
}

// ---- Writes.

bool Archi_object::store_once()
{
    return write_pass(nullptr, nullptr);
}

bool Archi_object::store()
{
    return store_in_two_passes();
}

bool Archi_object::create_once(Archi_drawing* drawing)
{
    return create_pass(drawing);
}

bool Archi_object::create(Archi_drawing* drawing)
{
    return create_in_two_passes(drawing);
}

bool Archi_object::create()
{
    // Null leaves the choice of the object's own drawing to the create pass; the project plan is
    // handed over only when the object has none.
    return create(get_drawing() != nullptr ? nullptr : project_plan());
}

bool Archi_object::read()
{
    return read_record();
}

bool Archi_object::change_all()
{
    Memo_record memo;
    if (!memo_for_write(memo))
        return false;
    Element_record out;
    record_out(out);
    const bool changed = Archi_element::change_with_memo(out, &memo, nullptr);
    // The record is taken back and the memo disposed whether or not the change succeeded.
    record_in(out);
    host_dispose_memo(memo);
    return changed;
}

bool Archi_object::store_as_default(Archi_drawing* drawing)
{
    Memo_record memo;
    if (!memo_for_write(memo))
        return false;
    // The host works on a temporary copy that is not read back, so the object's own record does
    // not change.
    Element_record out;
    record_out(out);
    const bool stored = Archi_element::store_as_default(out, &memo, drawing);
    host_dispose_memo(memo);
    return stored;
}

bool Archi_object::store_parameters_as_part_defaults(bool as_default_settings)
{
    // get_definition gives a const pointer, but both writes below change the definition, hence the
    // cast.
    auto* definition = const_cast<Archi_libpart_definition*>(get_definition());
    if (definition == nullptr)
        return false;
    Memo_record memo;
    if (!memo_for_write(memo))
        return false;
    bool written = definition->write_parameter_section(memo);
    // The default settings are tried only once the section is written. If this second step fails
    // the result is false, though the section has already been written.
    if (written && as_default_settings)
        written = definition->set_default_parameters(memo);
    host_dispose_memo(memo);
    return written;
}

bool Archi_object::move_to(const Archi_point& target)
{
    // The drag is given as two points, from the record's position to the target: an object at (1,
    // 2, 0) sent to (4, 2, 0) is dragged by 3 along x. The record must therefore hold the position
    // the project has, not one set but not yet stored.
    api::Element_edit_record edit;
    edit.operation = api::fourcc("DRAG");
    edit.flag = 1;
    edit.begin_x = record.x;
    edit.begin_y = record.y;
    edit.begin_z = record.level;
    edit.end_x = target.get_x();
    edit.end_y = target.get_y();
    edit.end_z = target.get_z();

    // One neighbour record naming the object.
    GSHandle neighbours = BMAllocateHandle(32, 2, 0);
    if (neighbours == nullptr)
        return false;
    BMModifyHandleState(neighbours, 1);
    // The kind fills bytes 0 to 3 and the GUID starts at byte 8; the gap between them and any
    // bytes left over reach the host as zeros.
    std::memset(*neighbours, 0, 32);
    const std::uint32_t kind = 13;
    const Host_guid guid = get_guid();
    std::memcpy(*neighbours, &kind, sizeof kind);
    std::memcpy(*neighbours + 8, &guid, sizeof guid);
    BMModifyHandleState(neighbours, 3);
    const bool moved =
        host_call<api::slot_ACAPI_Element_Edit>(neighbours, std::uint32_t(1), &edit) == api::err_ok;
    // Freed before the result is looked at, so neither outcome leaks the handle.
    BMKillHandle(&neighbours);
    if (moved)
        set_position(target);
    return moved;
}

} // namespace Archi_frame
