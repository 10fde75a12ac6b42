// The wall's life cycle, memo, attributes and fields.

#include "framework/elements/wall.h"

#include "framework/base/project_services.h"
#include "framework/database/attribute.h"
#include "framework/database/attribute_comp_wall.h"
#include "framework/database/spec_cache.h"
#include "framework/database/specification.h"
#include "framework/elements/host_element_calls.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace Archi_frame
{

namespace el = platform::api::element;

// ---- Construction.

Archi_wall::Archi_wall() : Parent(element_type)
{
    Element_record defaults;
    get_defaults(defaults, element_type);
    take_record(defaults);
}

Archi_wall::Archi_wall(const Element_record& from, Archi_drawing* drawing,
                       const Part_reference* part)
    : Parent(from.header, drawing, part)
{
    take_record(from);
}

Archi_wall::Archi_wall(const Archi_wall& other)
    : Archi_memo(), Parent(other), Archi_gable_memo(), record(other.record)
{
}

Archi_wall::Archi_wall(std::uint32_t type) : Parent(type)
{
    record.header.type = type;
}

Archi_wall::~Archi_wall() = default;

std::unique_ptr<Archi_element> Archi_wall::make(const Element_record& from, Archi_drawing* drawing,
                                                const Part_reference* part)
{
    if (from.header.type != element_type)
        return nullptr;
    std::uint32_t kind = 0;
    // The kind lies at a byte offset in the general record; copying its bytes avoids reading
    // through a wrongly typed pointer.
    std::memcpy(&kind, reinterpret_cast<const std::uint8_t*>(&from) + el::wall_kind_offset,
                sizeof kind);
    // Kinds 1 and 2 get their own subclasses here as well; a kind of 3 or more gives null, so the
    // caller must expect no element.
    switch (kind)
    {
    case 0:
        return std::make_unique<Archi_wall>(from, drawing, part);
    case 1:
        return std::make_unique<Archi_trapezoid_wall>(from, drawing, part);
    case 2:
        return std::make_unique<Archi_polygon_wall>(from, drawing, part);
    default:
        return nullptr;
    }
}

Archi_wall* Archi_wall::cast(Archi_element* element)
{
    return dynamic_cast<Archi_wall*>(element);
}

void Archi_wall::to_record(Element_record& out) const
{
    // The bytes past the wall's part stay zero. The element's header goes in last, since the
    // copied record brings its own, possibly older one.
    out = Element_record{};
    std::memcpy(static_cast<void*>(&out), &record, sizeof record);
    out.header = get_header();
}

void Archi_wall::take_record(const Element_record& in)
{
    // Replaces the record's header but not the element's; read and write bring the two together
    // afterwards.
    std::memcpy(static_cast<void*>(&record), &in, sizeof record);
}

// ---- The life cycle.

bool Archi_wall::write(bool as_new, const Element_record* mask, const Memo_record* memo,
                       Archi_drawing* drawing)
{
    Memo_record built;
    const Archi_memo_disposer dispose_built(built);
    const Memo_record* sent = memo;
    if (sent == nullptr || as_new)
    {
        // export_memo is virtual, so a polygon wall sends its polygon this way too. An unplaced
        // wall loads its defaults during the export; the project's memo is the fallback when the
        // export fails.
        if (!export_memo(built))
        {
            host_dispose_memo(built);
            if (!get_memo(built))
            {
                host_dispose_memo(built);
                return false;
            }
        }
        if (sent == nullptr)
            sent = &built;
    }
    // The memo goes with the record, so the header says so.
    Element_header header = get_header();
    // Set on the element's header, because to_record copies that one over the record's.
    header.has_memo = 1;
    set_header(header);
    Element_record whole;
    to_record(whole);
    const bool written = as_new ? Archi_element::create(whole, sent, drawing)
                                : Archi_element::store(whole, mask, sent);
    // whole is taken back whatever the outcome; the element's header then replaces the record's,
    // so both agree.
    take_record(whole);
    record.header = get_header();
    return written;
}

bool Archi_wall::store(const Element_record* mask, const Memo_record* memo)
{
    if (get_drawing() == nullptr)
        return false;
    return write(false, mask, memo, nullptr);
}

bool Archi_wall::create(Archi_drawing* drawing)
{
    if (drawing == nullptr && get_drawing() == nullptr)
        return false;
    return write(true, nullptr, nullptr, drawing);
}

bool Archi_wall::read()
{
    Element_record whole;
    // On failure the wall's record and its loaded flag are left alone here.
    if (!Archi_element::read(whole))
        return false;
    take_record(whole);
    set_header(whole.header);
    set_loaded(false);
    return true;
}

// ---- The memo.

bool Archi_wall::ensure_loaded()
{
    if (is_loaded())
        return true;
    if (!is_placed())
    {
        // An unplaced wall has nothing in the project to read. The answer of load_defaults becomes
        // the flag, so a failed load is tried again at the next call.
        set_loaded(load_defaults());
        return is_loaded();
    }
    return load_from_host();
}

bool Archi_wall::reload()
{
    if (!is_placed())
    {
        // Unlike ensure_loaded, this drops the gables held in memory first, so the defaults start
        // from an empty list.
        clear_gables();
        set_loaded(load_defaults());
        return is_loaded();
    }
    return load_from_host();
}

bool Archi_wall::load_from_host()
{
    // ensure_loaded calls back here only for a placed wall, so the two do not loop.
    if (!is_placed())
        return ensure_loaded();
    // Cleared first, so that a failed fetch answers false even if the memo was loaded before. The
    // old gables then stay in the list, but the next use tries the project again.
    set_loaded(false);
    Memo_record memo;
    if (get_memo(memo))
    {
        // What the project holds replaces the list, also when it holds no gables.
        clear_gables();
        set_loaded(read_memo(memo));
    }
    host_dispose_memo(memo);
    return is_loaded();
}

bool Archi_wall::export_memo(Memo_record& memo)
{
    if (!ensure_loaded())
        return false;
    // Handles the caller left in memo would be lost here, so it must come in empty.
    memo = Memo_record{};
    return write_memo(memo);
}

// ---- Attributes.

Archi_attribute* Archi_wall::get_attribute(std::uint32_t)
{
    Archi_project_services* context = Archi_project_services::current();
    Archi_spec_cache* cache = context != nullptr ? context->get_spec_cache() : nullptr;
    if (cache == nullptr)
        return nullptr;
    // Widened so that the negation below cannot overflow. A field of -12 asks for composite 12
    // (type 5), a field of 7 for fill 7 (type 4).
    const std::int32_t field = record.fill;
    if (field < 0)
    {
        // -(-32768) names no composite a 16-bit index can hold.
        if (-field > INT16_MAX)
            return nullptr;
        return cache->get_cached(static_cast<std::int16_t>(-field), 5);
    }
    return cache->get_cached(static_cast<std::int16_t>(field), 4);
}

std::int16_t Archi_wall::get_attribute_index(std::uint32_t)
{
    return record.fill;
}

void Archi_wall::set_structure_attribute(const Archi_attribute& attribute)
{
    // The same field as in set_fill_attribute: a wall has either a fill or a composite, and the
    // later call wins.
    put(&Wall_record::fill, attribute);
}

void Archi_wall::set_fill_attribute(const Archi_attribute& attribute)
{
    put(&Wall_record::fill, attribute);
}

void Archi_wall::set_line_type_attribute(const Archi_attribute& attribute)
{
    put(&Wall_record::line_type, attribute);
}

void Archi_wall::set_material_attribute_1(const Archi_attribute& attribute)
{
    put(&Wall_record::material1, attribute);
}

void Archi_wall::set_material_attribute_2(const Archi_attribute& attribute)
{
    put(&Wall_record::material2, attribute);
}

void Archi_wall::set_material_attribute_3(const Archi_attribute& attribute)
{
    put(&Wall_record::material3, attribute);
}

void Archi_wall::set_pen_attribute_1(const Archi_attribute& attribute)
{
    put(&Wall_record::pen1, attribute);
}

void Archi_wall::set_pen_attribute_2(const Archi_attribute& attribute)
{
    put(&Wall_record::pen2, attribute);
}

void Archi_wall::set_pen_attribute_3(const Archi_attribute& attribute)
{
    put(&Wall_record::pen3, attribute);
}

void Archi_wall::set_pen_attribute_4(const Archi_attribute& attribute)
{
    put(&Wall_record::pen4, attribute);
}

double Archi_wall::get_core_thickness()
{
    // A missing attribute and a plain fill both fail the cast and fall through to the full
    // thickness.
    if (auto* composite = dynamic_cast<Archi_comp_wall*>(get_attribute(0)))
        return composite->core_thickness();
    return record.thickness;
}

std::string Archi_wall::get_fill_name()
{
    Archi_attribute* attribute = get_attribute(0);
    return attribute != nullptr ? attribute->get_name() : std::string();
}

std::unique_ptr<Archi_attribute> Archi_wall::composite_of_fill()
{
    // Negated in 32 bits: -12 gives 12, while 7 gives -7 and is refused below, as are 0 and 32768.
    const std::int32_t index = -static_cast<std::int32_t>(record.fill);
    Archi_project_services* context = Archi_project_services::current();
    Archi_specification* specification =
        context != nullptr ? context->get_specification() : nullptr;
    if (specification == nullptr || index <= 0 || index > INT16_MAX)
        return nullptr;
    // Unlike get_attribute, which answers the cache's object, this owns what the specification
    // returns, so an attribute of another class is freed on the way out.
    std::unique_ptr<Archi_attribute> attribute(
        specification->get_attribute(static_cast<std::int16_t>(index), 5));
    if (dynamic_cast<Archi_comp_wall*>(attribute.get()) == nullptr)
        return nullptr;
    return attribute;
}

// ---- Fields and simple queries.

Archi_point Archi_wall::get_begin() const
{
    return Archi_point(record.begin_x, record.begin_y, record.base);
}

Archi_point Archi_wall::get_end() const
{
    return Archi_point(record.end_x, record.end_y, record.base);
}

void Archi_wall::set_begin(const Archi_point& point)
{
    record.begin_x = point.x;
    record.begin_y = point.y;
    // The record has one base for both ends, so this moves the end point too: set_begin with z 0
    // and then set_end with z 3 leave both at 3.
    record.base = point.z;
}

void Archi_wall::set_end(const Archi_point& point)
{
    record.end_x = point.x;
    record.end_y = point.y;
    record.base = point.z;
}

bool Archi_wall::set_height(double height)
{
    record.height = height;
    return true;
}

void Archi_wall::set_reference_code(std::int32_t code)
{
    record.reference_code = code;
    set_modified();
}

void Archi_wall::set_kind(std::uint32_t kind)
{
    record.kind = kind;
    set_modified();
}

void Archi_wall::set_end_offset(double offset)
{
    record.end_offset = offset;
    set_modified();
}

void Archi_wall::set_arc_angle(double angle)
{
    record.arc_angle = angle;
    set_modified();
}

void Archi_wall::set_fill_index(std::int16_t index)
{
    record.fill = index;
    set_modified();
}

void Archi_wall::set_thickness(double thickness)
{
    record.thickness = thickness;
    set_modified();
}

void Archi_wall::set_end_thickness(double thickness)
{
    record.end_thickness = thickness;
    set_modified();
}

void Archi_wall::set_offset(double offset)
{
    record.offset = offset;
    set_modified();
}

void Archi_wall::set_material_index_1(std::int16_t index)
{
    record.material1 = index;
    set_modified();
}

void Archi_wall::set_material_index_2(std::int16_t index)
{
    record.material2 = index;
    set_modified();
}

void Archi_wall::set_material_index_3(std::int16_t index)
{
    record.material3 = index;
    set_modified();
}

bool Archi_wall::get_width(double& width)
{
    // The straight distance between the ends in plan, also for a curved wall: from (0, 0) to (3,
    // 4) it is 5, however deep the arc.
    width = get_begin().distance_2d(get_end());
    return true;
}

bool Archi_wall::get_depth(double& depth)
{
    depth = record.thickness;
    return true;
}

bool Archi_wall::get_height(double& height)
{
    height = record.height;
    return true;
}

bool Archi_wall::get_centre(Archi_point& centre)
{
    // The middle of the chord, which on a curved wall lies off the arc.
    centre.x = (record.begin_x + record.end_x) / 2.0;
    centre.y = (record.begin_y + record.end_y) / 2.0;
    return true;
}

std::string Archi_wall::get_id_string()
{
    // The length is limited to the field, so an identifier that fills it without a zero byte still
    // ends there.
    return std::string(record.identifier, strnlen(record.identifier, sizeof record.identifier));
}

void Archi_wall::set_id_string(const std::string& text)
{
    // Clearing the whole field removes the tail of a longer old identifier and leaves the last
    // byte zero, because the copy stops one short of the size.
    std::memset(record.identifier, 0, sizeof record.identifier);
    std::memcpy(record.identifier, text.data(),
                std::min(text.size(), sizeof record.identifier - 1));
    set_modified();
}

double Archi_wall::get_end_offset()
{
    // A plain wall has one offset along its whole length, so the begin value serves; what
    // set_end_offset writes is not read here.
    return record.offset;
}

} // namespace Archi_frame
