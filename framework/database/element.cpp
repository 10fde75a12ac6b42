/*
 * Keeps the common state of a placed or new element (header, drawing, modified flag and optional
 * part reference) and carries it to and from the host. The writing operations share one path: the
 * element's header is copied into the caller's record, the drawing does the work, and for all but
 * the defaults the header is copied back. Reading and the teamwork questions go to the host
 * directly by GUID. The virtual operations answer "no" or do nothing by default, except for the
 * layer, which lives in the header and is handled here.
 */
#include "framework/database/element.h"

#include "framework/base/host_api.h"
#include "framework/base/text_convert.h"
#include "framework/database/attribute.h"
#include "framework/database/drawing.h"
#include "framework/database/memo.h"
#include "framework/model3d/3d_description.h"
#include "platform/api/fourcc.h"

namespace Archi_frame
{

namespace api = platform::api;
namespace el = platform::api::element;

namespace
{

// One row of the type table. The row with id 0 carries no type, and both lookups pass over it.
struct Type_name
{
    std::uint32_t id;
    const char* name;
};

// Read column by column from the host's own table, so 20 comes after 29; the order is kept.
constexpr Type_name type_names[] = {
    {1, "Wall"},
    {2, "Column"},
    {4, "Window"},
    {5, "Door"},
    {6, "Object"},
    {7, "Lamp"},
    {8, "Slab"},
    {9, "Roof"},
    {10, "Mesh"},
    {11, "Dimension"},
    {12, "RadialDimension"},
    {13, "LevelDimension"},
    {14, "AngleDimension"},
    {15, "Text"},
    {16, "Label"},
    {17, "Zone"},
    {18, "Hatch"},
    {19, "Line"},
    {21, "Arc"},
    {22, "Circle"},
    {23, "Spline"},
    {24, "Hotspot"},
    {25, "CutPlane"},
    {26, "Camera"},
    {28, "Group"},
    {30, "PlacedDrawing"},
    {29, "Section"},
    {20, "PolyLine"},
    {32, "Detail"},
    {35, "Worksheet"},
    {0, ""},
};

// A list of one GUID for the teamwork questions; its handle is the caller's to kill.
el::Guid_list one_guid(const Host_guid& guid)
{
    // If the allocation fails the list goes out with no handle and its default count, so the
    // callers ask about nothing instead of reading through null.
    el::Guid_list list;
    list.guids = BMAllocateHandle(sizeof(Host_guid), 2, 0);
    if (list.guids != nullptr)
    {
        std::memcpy(*list.guids, &guid, sizeof guid);
        list.count = 1;
    }
    return list;
}

// Keeps the header's flag in step with the memo passed along. Call it after the header has been
// copied into the record, since that copy would overwrite the flag.
void mark_memo(Element_record& record, const Memo_record* memo)
{
    record.header.has_memo = memo != nullptr ? 1 : 0;
}

} // namespace

Archi_element::Archi_element() = default;

// For an element that already has a header, hence not modified. The part reference is copied, so
// the caller keeps its own; the drawing is only pointed to.
Archi_element::Archi_element(const Element_header& given, Archi_drawing* owner,
                             const Part_reference* reference)
    : header(given), drawing(owner), modified(false)
{
    if (reference != nullptr)
        part = std::make_unique<Part_reference>(*reference);
}

// Makes an element with a type but no drawing: one must be given to the first create call, which
// then keeps it.
Archi_element::Archi_element(std::uint32_t type)
{
    header.type = type;
}

// The part reference is duplicated, so the two elements never share one. The 3D description is not
// copied; the copy loads its own when asked.
Archi_element::Archi_element(const Archi_element& other)
    : header(other.header), drawing(other.drawing), modified(other.modified)
{
    if (other.part)
        part = std::make_unique<Part_reference>(*other.part);
}

Archi_element& Archi_element::operator=(const Archi_element& other)
{
    if (this == &other)
        return *this;
    header = other.header;
    drawing = other.drawing;
    modified = other.modified;
    part = other.part ? std::make_unique<Part_reference>(*other.part) : nullptr;
    // The bodies read for the element this one was belong to that element.
    description.reset();
    return *this;
}

Archi_element::~Archi_element() = default;

// Loads on first use and again on each call for as long as the description does not report itself
// loaded. The load goes by index, so the header's index must be current; refresh() updates it.
Archi_3d_description& Archi_element::get_3d_description()
{
    if (!description)
        description = std::make_unique<Archi_3d_description>();
    if (!description->is_loaded())
        description->load(get_index(), get_type());
    return *description;
}

// ---- Virtual operations with a base behaviour.

bool Archi_element::refresh()
{
    // Looks the element up by type and GUID and takes over only the index. Layer and other header
    // fields, and the modified flag, keep their values, so unsaved changes survive.
    Element_record record;
    record.header.type = header.type;
    record.header.guid = header.guid;
    if (host_call<api::slot_host_element_get>(&record) != api::err_ok)
        return false;
    header.index = record.header.index;
    return true;
}

// An element that is not placed counts as removed already.
bool Archi_element::remove()
{
    if (!is_placed())
        return true;
    if (drawing == nullptr || !drawing->delete_element(header))
        return false;
    // Cleared only after the deletion succeeded. Type and layer remain, so the object can be
    // stored again as a new element.
    header.index = 0;
    header.guid = Host_guid{};
    return true;
}

// Asks by GUID through the teamwork call, and any answer but success counts as no. The element's
// own state is not changed.
bool Archi_element::exists()
{
    el::Guid_list list = one_guid(header.guid);
    const bool yes = host_call<api::slot_host_teamwork_290>(&list) == api::err_ok;
    BMKillHandle(&list.guids);
    return yes;
}

bool Archi_element::slot7_query(std::uint32_t value)
{
    el::Guid_list list = one_guid(header.guid);
    const bool yes = host_call<api::slot_host_teamwork_289>(&list, value) == api::err_ok;
    BMKillHandle(&list.guids);
    return yes;
}

// Passes the question to the handler for the attribute's type; unknown types and null answer
// false. The numbers must stay the same as in set_attribute: type 2, for example, compares the
// layer here and sets it there.
bool Archi_element::uses_attribute(const Archi_attribute* attribute)
{
    if (attribute == nullptr)
        return false;
    switch (attribute->get_type())
    {
    case 1:
        return uses_pen(*attribute);
    case 2:
        return uses_layer(*attribute);
    case 3:
        return uses_line_type(*attribute);
    case 4:
        return uses_fill(*attribute);
    case 5:
        return uses_comp_wall(*attribute);
    case 6:
        return uses_material(*attribute);
    case 7:
        return uses_city(*attribute);
    case 8:
        return uses_layer_combo(*attribute);
    case 9:
        return uses_zone_cat(*attribute);
    case 10:
        return uses_font(*attribute);
    default:
        return false;
    }
}

// The counterpart of uses_attribute. Null or an unknown type leaves the element unchanged and
// unmodified.
void Archi_element::set_attribute(const Archi_attribute* attribute)
{
    if (attribute == nullptr)
        return;
    switch (attribute->get_type())
    {
    case 1:
        set_pen(*attribute);
        break;
    case 2:
        set_layer_attribute(*attribute);
        break;
    case 3:
        set_line_type(*attribute);
        break;
    case 4:
        set_fill(*attribute);
        break;
    case 5:
        set_comp_wall(*attribute);
        break;
    case 6:
        set_material(*attribute);
        break;
    case 7:
        set_city(*attribute);
        break;
    case 8:
        set_layer_combo(*attribute);
        break;
    case 9:
        set_zone_cat(*attribute);
        break;
    case 10:
        set_font(*attribute);
        break;
    default:
        break;
    }
}

void Archi_element::set_modified()
{
    modified = true;
}

// From here on come the answers of an element without the property asked for. The functions that
// return a bool leave their output argument untouched, so callers must check the answer before
// using it.
Archi_attribute* Archi_element::get_attribute(std::uint32_t)
{
    return nullptr;
}

std::int16_t Archi_element::get_attribute_index(std::uint32_t)
{
    return 0;
}

std::uint16_t Archi_element::get_line_type_index()
{
    return 0;
}

bool Archi_element::get_polygons(Archi_poly_collection&)
{
    return false;
}

bool Archi_element::slot15_query()
{
    return false;
}

bool Archi_element::get_width(double&)
{
    return false;
}

bool Archi_element::get_depth(double&)
{
    return false;
}

bool Archi_element::get_height(double&)
{
    return false;
}

bool Archi_element::get_box(Archi_box&)
{
    return false;
}

bool Archi_element::get_centre(Archi_point&)
{
    return false;
}

std::string Archi_element::get_id_string()
{
    return std::string();
}

void Archi_element::set_id_string(const std::string&) {}

void* Archi_element::slot23_query()
{
    return nullptr;
}

Archi_elem_cutter* Archi_element::make_cutter()
{
    return nullptr;
}

// Changes the layer in the header only; the project sees it when the element is next written.
void Archi_element::apply_layer(const Archi_attribute& layer)
{
    header.layer = layer.signed_index();
    set_modified();
}

// The base element knows no attribute but its layer, so this answer and those that follow are
// false until a derived class overrides them.
bool Archi_element::uses_zone_cat(const Archi_attribute&)
{
    return false;
}

bool Archi_element::uses_pen(const Archi_attribute&)
{
    return false;
}

bool Archi_element::uses_material(const Archi_attribute&)
{
    return false;
}

bool Archi_element::uses_line_type(const Archi_attribute&)
{
    return false;
}

bool Archi_element::uses_layer_combo(const Archi_attribute&)
{
    return false;
}

bool Archi_element::uses_font(const Archi_attribute&)
{
    return false;
}

bool Archi_element::uses_fill(const Archi_attribute&)
{
    return false;
}

bool Archi_element::uses_comp_wall(const Archi_attribute&)
{
    return false;
}

bool Archi_element::uses_city(const Archi_attribute&)
{
    return false;
}

bool Archi_element::uses_layer(const Archi_attribute& attribute)
{
    return header.layer == attribute.signed_index();
}

// Nothing is stored by these setters, so the modified flag is not raised either.
void Archi_element::set_zone_cat(const Archi_attribute&) {}
void Archi_element::set_pen(const Archi_attribute&) {}
void Archi_element::set_material(const Archi_attribute&) {}
void Archi_element::set_line_type(const Archi_attribute&) {}
void Archi_element::set_layer_combo(const Archi_attribute&) {}
void Archi_element::set_font(const Archi_attribute&) {}
void Archi_element::set_fill(const Archi_attribute&) {}
void Archi_element::set_comp_wall(const Archi_attribute&) {}
void Archi_element::set_city(const Archi_attribute&) {}

void Archi_element::set_layer_attribute(const Archi_attribute& attribute)
{
    apply_layer(attribute);
}

// ---- The header.

void Archi_element::set_layer(std::int16_t layer)
{
    header.layer = layer;
    set_modified();
}

// Forgets which placed element this object stood for without touching that element in the project,
// unlike remove(), which deletes it first.
void Archi_element::clear_guid()
{
    header.index = 0;
    header.guid = Host_guid{};
}

bool Archi_element::is_type_named(const std::string& name) const
{
    return type_id_by_name(name) == header.type;
}

std::string Archi_element::type_name() const
{
    return type_name_of(header.type);
}

// ---- The tables.

std::uint32_t Archi_element::type_id_by_name(const std::string& name)
{
    // Both sides are put in upper case, so "wall" and "WALL" both give 1. A name that is not in
    // the table gives 0.
    const std::string wanted = upper_copy(name);
    for (const Type_name& entry : type_names)
        if (entry.id != 0 && upper_copy(entry.name) == wanted)
            return entry.id;
    return 0;
}

// The inverse of type_id_by_name. A number without a row, such as 27, gives an empty string.
std::string Archi_element::type_name_of(std::uint32_t type)
{
    for (const Type_name& entry : type_names)
        if (entry.id == type && entry.id != 0)
            return entry.name;
    return std::string();
}

std::uint32_t Archi_element::part_reference_kind(std::uint32_t type)
{
    return el::part_reference_kind_of(type);
}

// This direction is asked of the host and not taken from a local mapping; 0 stands for a refusal.
std::uint32_t Archi_element::type_of_part_reference(std::uint32_t kind)
{
    std::uint32_t type = 0;
    if (host_goodies_call(api::fourcc("NTOE"), &kind, &type) != api::err_ok)
        return 0;
    return type;
}

// ---- Project operations.

Archi_drawing* Archi_element::resolve_drawing(Archi_drawing* given)
{
    // An element without a drawing adopts the given one. One that has a drawing keeps it, yet the
    // given drawing still serves this call: an element of drawing A with B given works on B and
    // stays with A.
    if (given != nullptr && drawing == nullptr)
        drawing = given;
    return given != nullptr ? given : drawing;
}

// The record is output only; what it held is replaced. On success the element also takes over the
// header of the defaults, while on a refusal its header stays as it was and the record is empty
// but for the type.
Element_record& Archi_element::get_defaults(Element_record& record, std::uint32_t type)
{
    Element_record defaults;
    defaults.header.type = type;
    Memo_record memo;
    if (host_element_default_settings(defaults, memo) == api::err_ok)
    {
        // Only the record is handed out, so the memo's handles have to be released here.
        host_dispose_memo(memo);
        set_header(defaults.header);
    }
    else
    {
        // A refusal may have left handles behind all the same.
        host_dispose_memo(memo);
        // Starts again from an empty record, as the host may have written part of it before
        // refusing.
        defaults = Element_record{};
        defaults.header.type = type;
    }
    record = defaults;
    return record;
}

// Fetches the host's current data by type and GUID into the record. The element's own header is
// not updated from it.
bool Archi_element::read(Element_record& record)
{
    record = Element_record{};
    record.header.type = header.type;
    record.header.guid = header.guid;
    if (host_call<api::slot_host_element_get>(&record) != api::err_ok)
        return false;
    modified = false;
    return true;
}

// The memo is emptied when there is no drawing, so the caller never sees old handles in it.
bool Archi_element::get_memo(Memo_record& memo)
{
    if (drawing == nullptr)
    {
        memo = Memo_record{};
        return false;
    }
    return drawing->get_placed_memo(header, memo, el::memo_all_parts);
}

bool Archi_element::create(Element_record& record, const Memo_record* memo, Archi_drawing* given)
{
    Archi_drawing* target = resolve_drawing(given);
    if (target == nullptr)
        return false;
    // The element's header wins over whatever header the caller's record had, so type, layer and
    // GUID must be set on the element.
    record.header = header;
    mark_memo(record, memo);
    const bool created = target->create_element(record, memo);
    // Brings back what the drawing wrote into the header, so that the element can be found again
    // after it was created.
    header = record.header;
    modified = false;
    return created;
}

bool Archi_element::store(Element_record& record, const Element_record* values,
                          const Memo_record* memo)
{
    if (drawing == nullptr)
        return false;
    record.header = header;
    // Here the memo flag is taken as it stands instead of being derived from the argument: an
    // element said to have a memo is not written without one.
    if (record.header.has_memo != 0 && memo == nullptr)
        return false;
    bool stored = false;
    // A placed element is changed, another one is created. Without separate values the record
    // serves both as the element and as the values to write.
    if (is_placed())
        stored =
            drawing->change_element(record, values != nullptr ? values : &record, memo, nullptr);
    else
        stored = drawing->create_element(record, memo);
    header = record.header;
    modified = false;
    return stored;
}

bool Archi_element::change_with_memo(Element_record& record, const Memo_record* memo,
                                     Archi_drawing* given)
{
    Archi_drawing* target = resolve_drawing(given);
    if (target == nullptr)
        return false;
    record.header = header;
    // A null memo sets the flag to 0 here, whereas store() would turn down an element flagged as
    // having a memo.
    mark_memo(record, memo);
    const bool changed = target->change_with_memo(record, memo);
    header = record.header;
    modified = false;
    return changed;
}

bool Archi_element::create_with_marker(Element_record& record, const Memo_record* memo,
                                       Archi_drawing* given, const Element_record* marker_record,
                                       const Memo_record* marker_memo,
                                       const Element_record* second_record,
                                       const Memo_record* second_memo)
{
    Archi_drawing* target = resolve_drawing(given);
    if (target == nullptr)
        return false;
    record.header = header;
    mark_memo(record, memo);
    // The marker's and the second element's records go through as given; only the main record gets
    // the element's header and memo flag.
    const bool created = target->create_with_marker(record, memo, marker_record, marker_memo,
                                                    second_record, second_memo);
    header = record.header;
    modified = false;
    return created;
}

bool Archi_element::store_as_default(Element_record& record, const Memo_record* memo,
                                     Archi_drawing* given)
{
    Archi_drawing* target = resolve_drawing(given);
    if (target == nullptr)
        return false;
    record.header = header;
    mark_memo(record, memo);
    // Defaults are not this element, so neither the header is copied back nor the modified flag
    // cleared.
    return target->store_defaults(record, memo);
}

Part_reference& Archi_element::make_part_reference(Part_reference& out) const
{
    if (part)
    {
        out = *part;
        // The stored reference may date from before the GUID was set or cleared, so the element's
        // present GUID replaces the one in it.
        out.guid = header.guid;
        return out;
    }
    out = Part_reference{};
    // Without a stored part the reference is derived from the type, and from_type records that. An
    // element of type 0 gives an empty reference.
    if (header.type != 0)
    {
        out.kind = part_reference_kind(header.type);
        out.guid = header.guid;
        out.from_type = 1;
    }
    return out;
}

} // namespace Archi_frame
