/*
 * Ties a hatch's record to its outline, which lives in the memo and is loaded on demand. The load
 * methods hand shared steps a reader that needs the record's counts to split the memo, so record
 * and outline must belong together. Writes go through write_with_memo and then bring the record's
 * header in line with the element's. Fill, pens and direction come straight from the record, while
 * measures and polygons are worked out from the outline.
 */
#include "framework/elements/hatch.h"

#include "framework/base/project_services.h"
#include "framework/database/attribute.h"
#include "framework/database/drawing.h"
#include "framework/database/outline_element.h"
#include "framework/database/spec_cache.h"
#include "framework/elements/hatch_cutter.h"
#include "framework/elements/memo_steps.h"

#include <cmath>

namespace Archi_frame
{

using Hatch_record = platform::api::element::Hatch_record;

namespace
{

constexpr std::uint32_t fill_type = 4;

} // namespace

Archi_hatch::Archi_hatch() : Parent(true) {}

Archi_hatch::Archi_hatch(const Element_record& record, Archi_drawing* drawing,
                         const Part_reference* part)
    : Parent(record, drawing, part)
{
}

Archi_hatch::Archi_hatch(const Archi_hatch& other)
    : Archi_memo(), Parent(other), Archi_polygon_memo(other)
{
    set_loaded(false);
}

Archi_hatch::Archi_hatch(const Archi_hatch& other, const Archi_polygon& outline)
    : Archi_memo(), Parent(other), Archi_polygon_memo()
{
    // The copied record brings the other's GUID along; with it left in place, storing the piece
    // would address the hatch it was cut from.
    clear_guid();
    polygon = outline;
    // Not placed: the first use takes the held outline as the loaded one.
    set_loaded(false);
}

Archi_hatch::~Archi_hatch() = default;

std::unique_ptr<Archi_element> Archi_hatch::make(const Element_record& record,
                                                 Archi_drawing* drawing, const Part_reference* part)
{
    return std::make_unique<Archi_hatch>(record, drawing, part);
}

Archi_hatch* Archi_hatch::cast(Archi_element* element)
{
    return dynamic_cast<Archi_hatch*>(element);
}

bool Archi_hatch::store(const Element_record* values, const Memo_record* memo)
{
    const bool written =
        write_with_memo(*this, *this, &record, sizeof record, false, nullptr, values, memo);
    // The record holds its own header beside the element's, so it is refreshed after the write,
    // and also after one that failed.
    record.header = get_header();
    return written;
}

bool Archi_hatch::create(Archi_drawing* drawing)
{
    const bool written =
        write_with_memo(*this, *this, &record, sizeof record, true, drawing, nullptr, nullptr);
    record.header = get_header();
    return written;
}

bool Archi_hatch::read()
{
    if (!read_record())
        return false;
    // The outline was read with the counts of the earlier record, so it has to be loaded again to
    // match the new one. A failed read returns before this and keeps the loaded state.
    set_loaded(false);
    return true;
}

// ---- Attributes and measures.

Archi_attribute* Archi_hatch::get_attribute(std::uint32_t)
{
    // The drawing's own project services come first; the current ones serve a hatch without a
    // drawing or a drawing without an owner. With neither, or without a cache, the answer is null.
    Archi_drawing* drawing = get_drawing();
    Archi_project_services* context = drawing != nullptr ? drawing->get_owner() : nullptr;
    if (context == nullptr)
        context = Archi_project_services::current();
    Archi_spec_cache* cache = context != nullptr ? context->get_spec_cache() : nullptr;
    if (cache == nullptr)
        return nullptr;
    // The bits as they stand, looked up as a fill: -2 is fill 65534, not composite 2.
    return cache->get_cached(record.fill, fill_type);
}

std::int16_t Archi_hatch::get_attribute_index(std::uint32_t)
{
    // The same bits as in get_attribute but signed: fill 65534 comes back as -2.
    return record.fill;
}

std::string Archi_hatch::get_fill_name()
{
    const Archi_attribute* attribute = get_attribute(0);
    // A fill that is not found gives an empty string, so callers cannot tell it from a fill
    // without a name.
    return attribute != nullptr ? attribute->get_name() : std::string();
}

bool Archi_hatch::get_polygons(Archi_poly_collection& polygons)
{
    return append_outline(*this, polygons);
}

bool Archi_hatch::get_width(double& width)
{
    return outline_width(*this, width);
}

bool Archi_hatch::get_depth(double& depth)
{
    return outline_depth(*this, depth);
}

bool Archi_hatch::get_centre(Archi_point& centre)
{
    return outline_centre(*this, centre);
}

std::string Archi_hatch::get_id_string()
{
    return id_text_of(record.identifier);
}

void Archi_hatch::set_id_string(const std::string& text)
{
    put_id_text(record.identifier, text);
    set_modified();
}

Archi_elem_cutter* Archi_hatch::make_cutter()
{
    return new Archi_hatch_cutter();
}

void Archi_hatch::set_line_type_field(const Archi_attribute& a)
{
    put(&Hatch_record::line_type, a);
}
void Archi_hatch::set_pen_1(const Archi_attribute& a)
{
    put(&Hatch_record::pen1, a);
}
void Archi_hatch::set_pen_2(const Archi_attribute& a)
{
    put(&Hatch_record::pen2, a);
}
void Archi_hatch::set_fill_field(const Archi_attribute& a)
{
    put(&Hatch_record::fill, a);
}
void Archi_hatch::set_fill_field_2(const Archi_attribute& a)
{
    // The same field as set_fill_field, so of the two calls the later one wins.
    put(&Hatch_record::fill, a);
}
void Archi_hatch::set_pen_3(const Archi_attribute& a)
{
    put(&Hatch_record::pen3, a);
}
void Archi_hatch::set_pen_4(const Archi_attribute& a)
{
    put(&Hatch_record::pen4, a);
}

// ---- Direction and vertices.

Archi_point Archi_hatch::get_direction() const
{
    if (has_default_direction())
        return Archi_point(1.0, 0.0, 0.0);
    // The stored pair is turned a quarter counterclockwise and scaled: a = 3, b = 4 gives (-4, 3),
    // square 25, f 0.2 and so (-0.8, 0.6, 0). The test below is written as a negation so that NaN
    // also falls to the default, as does a square that overflows to infinity.
    const double x = -record.direction_b;
    const double y = record.direction_a;
    const double square = x * x + y * y;
    // Both values 0 give no direction to scale: the default stands for it.
    if (!(square > 0.0) || !std::isfinite(square))
        return Archi_point(1.0, 0.0, 0.0);
    const double f = std::sqrt(1.0 / square);
    return Archi_point(x * f, y * f, 0.0);
}

bool Archi_hatch::get_vertex_dimension_point(std::uint32_t vertex,
                                             Archi_dimension_point& point) const
{
    return Archi_dimension_point::read_node(*this, node_hatch_vertex, vertex, point);
}

// ---- The memo.

bool Archi_hatch::ensure_loaded()
{
    // The reader captures this, so the counts are those the record holds when the reader runs, not
    // when the load starts.
    return memo_ensure_loaded(*this, *this, has_polygon(),
                              [this](const Memo_record& memo)
                              { return read_memo(record.counts, memo); });
}

bool Archi_hatch::reload()
{
    return memo_reload(*this, *this, has_polygon(),
                       [this](const Memo_record& memo) { return read_memo(record.counts, memo); });
}

bool Archi_hatch::load_from_host()
{
    return memo_load_from_host(*this, *this, has_polygon(),
                               [this](const Memo_record& memo)
                               { return read_memo(record.counts, memo); });
}

bool Archi_hatch::export_memo(Memo_record& memo)
{
    if (!ensure_loaded())
        return false;
    // Starts from an empty memo so that no handle from earlier use is sent along. The assignment
    // does not dispose of such handles; a caller passing a filled memo has to do that first.
    memo = Memo_record{};
    return write_memo(record.counts, memo, false, false);
}

} // namespace Archi_frame
