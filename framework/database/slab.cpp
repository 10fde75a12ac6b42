/*
 * Keeps a slab in two pieces, the settings record taken from a full element record and the outline
 * held by the polygon memo base, and moves both to and from the host. What needs the outline goes
 * by the loaded flag, which the memo functions set; thickness, direction and identifier work on
 * the record alone. Changes to the record reach the project through store or create, which share
 * one writing routine.
 */
#include "framework/database/slab.h"

#include "framework/database/attribute.h"
#include "framework/database/outline_element.h"

#include <cmath>

namespace Archi_frame
{

namespace
{

// The identifier: 15 characters and a terminating zero from the record's offset 144.
constexpr std::size_t id_field_size = Archi_slab::id_text_length + 1;
// The identifier functions below rely on this place and this room in the host's record; a changed
// layout stops the build here instead of letting text run into neighbouring fields.
static_assert(offsetof(Slab_record, identifier) == 144 &&
              sizeof(Slab_record::identifier) >= id_field_size);

} // namespace

Archi_slab::Archi_slab() : Parent(element_type)
{
    Element_record defaults;
    get_defaults(defaults, element_type);
    take_part(record, defaults);
}

Archi_slab::Archi_slab(const Element_record& given, Archi_drawing* drawing,
                       const Part_reference* part)
    : Parent(given.header, drawing, part)
{
    take_part(record, given);
}

Archi_slab::Archi_slab(const Element_record& given, const Memo_record& memo, Archi_drawing* drawing)
    : Parent(given.header, drawing, nullptr)
{
    take_part(record, given);
    // Has to follow take_part, because read_memo works with record.counts, which must already
    // belong to the given record.
    set_loaded(read_memo(record.counts, memo));
}

// Archi_memo is a virtual base, so the slab's own constructor has to pass other to it; an
// initialiser in an intermediate class would be ignored for a slab.
Archi_slab::Archi_slab(const Archi_slab& other)
    : Archi_memo(other), Parent(other), Archi_polygon_memo(other), record(other.record)
{
}

Archi_slab& Archi_slab::operator=(const Archi_slab& other)
{
    if (this == &other)
        return *this;
    Archi_element::operator=(other);
    Archi_polygon_memo::operator=(other);
    record = other.record;
    return *this;
}

Archi_slab::~Archi_slab() = default;

std::unique_ptr<Archi_element> Archi_slab::make(const Element_record& given, Archi_drawing* drawing,
                                                const Part_reference* part)
{
    return std::make_unique<Archi_slab>(given, drawing, part);
}

Archi_slab* Archi_slab::cast(Archi_element* element)
{
    return dynamic_cast<Archi_slab*>(element);
}

// ---- The memo.

bool Archi_slab::ensure_loaded()
{
    if (is_loaded())
        return true;
    // A load that failed leaves the flag unset, so a placed slab asks the host again on the next
    // call. One that is not placed has no host memo to read and counts as loaded exactly when it
    // has a polygon.
    if (is_placed())
        load_from_host();
    else
        set_loaded(has_polygon());
    return is_loaded();
}

bool Archi_slab::reload()
{
    if (is_placed())
        return load_from_host();
    set_loaded(has_polygon());
    return is_loaded();
}

bool Archi_slab::load_from_host()
{
    // ensure_loaded comes back here only for a placed slab, so the two cannot call each other
    // without end.
    if (!is_placed())
        return ensure_loaded();
    // Cleared before the host is asked, so that a refused get_memo leaves the slab unloaded
    // instead of passing the former outline off as current.
    set_loaded(false);
    Memo_record memo;
    if (get_memo(memo))
        set_loaded(read_memo(record.counts, memo));
    // Runs after a failed get_memo or read_memo too: the memo is local, and nothing else would
    // release what the host put into it.
    host_dispose_memo(memo);
    return is_loaded();
}

bool Archi_slab::export_memo(Memo_record& memo)
{
    if (!ensure_loaded())
        return false;
    memo = Memo_record{};
    return write_memo(record.counts, memo, false, false);
}

// ---- The life cycle.

bool Archi_slab::create(Archi_drawing* drawing)
{
    return write_with_memo(*this, *this, &record, sizeof record, true, drawing, nullptr, nullptr);
}

bool Archi_slab::store(const Element_record* values, const Memo_record* memo)
{
    return write_with_memo(*this, *this, &record, sizeof record, false, nullptr, values, memo);
}

bool Archi_slab::read()
{
    Element_record full;
    if (!Archi_element::read(full))
        return false;
    // Taken over only after the whole read succeeded, so a refusal leaves the slab's settings
    // record as it was.
    take_part(record, full);
    set_header(full.header);
    return true;
}

// ---- Attributes.

Archi_attribute* Archi_slab::get_attribute(std::uint32_t)
{
    return fill_attribute(get_drawing(), record.fill);
}

std::int16_t Archi_slab::get_attribute_index(std::uint32_t)
{
    return record.fill;
}

std::string Archi_slab::get_fill_name()
{
    const Archi_attribute* attribute = get_attribute(0);
    return attribute != nullptr ? attribute->get_name() : std::string();
}

void Archi_slab::assign_fill(const Archi_attribute& attribute)
{
    put(&Slab_record::fill, attribute);
}

void Archi_slab::assign_composite(const Archi_attribute& attribute)
{
    // Writes the same field as assign_fill, so the later call wins: a slab given a fill and then a
    // composite keeps only the composite.
    put(&Slab_record::fill, attribute);
}

void Archi_slab::assign_line_type(const Archi_attribute& attribute)
{
    put(&Slab_record::line_type, attribute);
}

void Archi_slab::assign_material_1(const Archi_attribute& attribute)
{
    put(&Slab_record::material_top, attribute);
}

void Archi_slab::assign_material_2(const Archi_attribute& attribute)
{
    put(&Slab_record::material_bottom, attribute);
}

void Archi_slab::assign_material_3(const Archi_attribute& attribute)
{
    put(&Slab_record::material_side, attribute);
}

void Archi_slab::assign_pen_1(const Archi_attribute& attribute)
{
    put(&Slab_record::pen, attribute);
}

void Archi_slab::assign_pen_2(const Archi_attribute& attribute)
{
    put(&Slab_record::pen2, attribute);
}

void Archi_slab::assign_pen_3(const Archi_attribute& attribute)
{
    put(&Slab_record::pen3, attribute);
}

void Archi_slab::assign_pen_4(const Archi_attribute& attribute)
{
    put(&Slab_record::pen4, attribute);
}

// ---- Geometry.

bool Archi_slab::get_polygons(Archi_poly_collection& polygons)
{
    return append_outline(*this, polygons);
}

bool Archi_slab::get_width(double& width)
{
    return outline_width(*this, width);
}

bool Archi_slab::get_depth(double& depth)
{
    return outline_depth(*this, depth);
}

bool Archi_slab::get_centre(Archi_point& centre)
{
    return outline_centre(*this, centre);
}

bool Archi_slab::get_height(double& height)
{
    height = record.thickness;
    return true;
}

Archi_point Archi_slab::get_direction() const
{
    double x = 1.0;
    double y = 0.0;
    if (record.direction_flag != 0)
    {
        // Turns the pair (a, b) by a quarter turn: a = 3, b = 4 gives (-4, 3) with length 5, and
        // the result is (-0.8, 0.6, 0).
        x = -record.direction_b;
        y = record.direction_a;
    }
    const double length = std::sqrt(x * x + y * y);
    // The negated comparison also catches a NaN length, which a plain test for length <= 0 would
    // let through; an infinite one is caught by isfinite.
    if (!(length > 0.0) || !std::isfinite(length))
        return Archi_point(1.0, 0.0, 0.0);
    return Archi_point(x / length, y / length, 0.0);
}

// ---- The identifier and the thickness.

std::string Archi_slab::get_id_string()
{
    return read_id_text(record.identifier, id_field_size);
}

void Archi_slab::set_id_string(const std::string& text)
{
    write_id_text(record.identifier, id_field_size, text);
    set_modified();
}

void Archi_slab::set_thickness(double thickness)
{
    record.thickness = thickness;
    set_modified();
}

} // namespace Archi_frame
