/*
 * Keeps a roof's record and its outline memo with extra records, and works out heights on the
 * sloping plane. The plane rises from a pivot line at the record's level; side and the sign of the
 * angle choose the direction of the rise. height_at measures a point's distance across that line,
 * elevation_at adds the story level, and top_elevation looks for the high edge of the outline.
 * Setters change only the record copy, which reaches the host with store or create; these also
 * bring the copy's header back in step with the element's.
 */
#include "framework/elements/roof.h"

#include "framework/base/story_list.h"
#include "framework/database/attribute.h"
#include "framework/database/outline_element.h"
#include "framework/elements/memo_steps.h"
#include "framework/geometry/box.h"
#include "framework/geometry/plane.h"
#include "framework/geometry/polygon.h"

#include "platform/gsroot/memory.h"

#include <cmath>
#include <cstring>

namespace Archi_frame
{

using Roof_record = platform::api::element::Roof_record;

namespace
{

// The plan reverse of a direction, z dropped.
Archi_point reversed(const Archi_point& n)
{
    // Heights are measured across the pivot line in plan, so the result must stay horizontal.
    return Archi_point(-n.get_x(), -n.get_y(), 0.0);
}

} // namespace

// ---- The memo.

Archi_roof_memo::Archi_roof_memo(const Archi_roof_memo& other)
    : Archi_memo(), Archi_polygon_memo(other), extras(other.extras)
{
}

Archi_roof_memo& Archi_roof_memo::operator=(const Archi_roof_memo& other)
{
    if (this != &other)
    {
        extras = other.extras;
        Archi_polygon_memo::operator=(other);
    }
    return *this;
}

Archi_roof_memo::~Archi_roof_memo() = default;

bool Archi_roof_memo::read_memo(const Polygon_counts& counts, const Memo_record& memo)
{
    // Emptied before the outline is read, so a failed read does not leave extras from an earlier
    // memo.
    extras.clear();
    if (!Archi_polygon_memo::read_memo(counts, memo))
        return false;
    GSConstHandle handle = memo.roof_extras;
    const std::size_t size =
        handle == nullptr ? 0 : static_cast<std::size_t>(BMGetHandleSize(handle));
    // Integer division drops an incomplete record at the end of the handle.
    const std::size_t whole = size / sizeof(Extra_record);
    extras.resize(whole);
    for (std::size_t k = 0; k < whole; ++k)
        std::memcpy(extras[k].data(), *handle + k * sizeof(Extra_record), sizeof(Extra_record));
    return true;
}

bool Archi_roof_memo::write_memo(Polygon_counts& counts, Memo_record& memo) const
{
    if (!Archi_polygon_memo::write_memo(counts, memo, false, false))
        return false;
    // Without extras no handle is made and memo.roof_extras stays as the caller left it;
    // export_memo clears it beforehand.
    if (extras.empty())
        return true;
    GSHandle handle =
        BMAllocateHandle(static_cast<GSSize>(extras.size() * sizeof(Extra_record)), 2, 0);
    if (handle == nullptr || *handle == nullptr)
    {
        BMKillHandle(&handle);
        return false;
    }
    // Ownership passes to memo here. Until then a failure has to release the handle in this
    // function.
    memo.roof_extras = handle;
    BMModifyHandleState(handle, 1);
    for (std::size_t k = 0; k < extras.size(); ++k)
        std::memcpy(*handle + k * sizeof(Extra_record), extras[k].data(), sizeof(Extra_record));
    BMModifyHandleState(handle, 3);
    return true;
}

// ---- The element.

Archi_roof::Archi_roof() : Parent(false) {}

Archi_roof::Archi_roof(const Element_record& record, Archi_drawing* drawing,
                       const Part_reference* part)
    : Parent(record, drawing, part)
{
}

Archi_roof::Archi_roof(const Element_record& from, const Memo_record& memo, Archi_drawing* drawing)
    : Parent(from, drawing, nullptr)
{
    // A memo that does not read leaves the roof marked as not loaded.
    set_loaded(read_memo(record.counts, memo));
}

Archi_roof::Archi_roof(const Archi_roof& other)
    : Archi_memo(), Parent(other), Archi_roof_memo(other)
{
    // The outline and extras are copied, but the copy does not count as loaded.
    set_loaded(false);
}

Archi_roof& Archi_roof::operator=(const Archi_roof& other)
{
    if (this == &other)
        return *this;
    // Record, element base and memo are assigned by hand, so a member added to the class has to be
    // added here too.
    record = other.record;
    Archi_element::operator=(other);
    Archi_roof_memo::operator=(other);
    return *this;
}

Archi_roof::~Archi_roof() = default;

std::unique_ptr<Archi_element> Archi_roof::make(const Element_record& record,
                                                Archi_drawing* drawing, const Part_reference* part)
{
    return std::make_unique<Archi_roof>(record, drawing, part);
}

Archi_roof* Archi_roof::cast(Archi_element* element)
{
    return dynamic_cast<Archi_roof*>(element);
}

bool Archi_roof::store(const Element_record* values, const Memo_record* memo)
{
    const bool written =
        write_with_memo(*this, *this, &record, sizeof record, false, nullptr, values, memo);
    // The call works on the element's header, so the record's copy is refreshed whether or not the
    // write succeeded.
    record.header = get_header();
    return written;
}

bool Archi_roof::create(Archi_drawing* drawing)
{
    const bool written =
        write_with_memo(*this, *this, &record, sizeof record, true, drawing, nullptr, nullptr);
    record.header = get_header();
    return written;
}

bool Archi_roof::read()
{
    return read_record();
}

// ---- Attributes and measures.

Archi_attribute* Archi_roof::get_attribute(std::uint32_t)
{
    // The kind asked for is ignored: the fill is the answer for any value, which is why
    // get_fill_name can pass 0.
    return fill_attribute(get_drawing(), record.fill);
}

std::int16_t Archi_roof::get_attribute_index(std::uint32_t)
{
    return record.fill;
}

std::string Archi_roof::get_fill_name()
{
    const Archi_attribute* attribute = get_attribute(0);
    return attribute != nullptr ? attribute->get_name() : std::string();
}

bool Archi_roof::get_polygons(Archi_poly_collection& polygons)
{
    return append_outline(*this, polygons);
}

// The angle keeps its sign, and height_normal gives that sign a meaning, so callers should not
// assume it is positive.
bool Archi_roof::slot15_query(double& angle) const
{
    angle = record.angle;
    return true;
}

bool Archi_roof::get_width(double& width)
{
    return outline_width(*this, width);
}

bool Archi_roof::get_depth(double& depth)
{
    return outline_depth(*this, depth);
}

bool Archi_roof::get_centre(Archi_point& centre)
{
    return outline_centre(*this, centre);
}

std::string Archi_roof::get_id_string()
{
    return id_text_of(record.identifier);
}

void Archi_roof::set_id_string(const std::string& text)
{
    put_id_text(record.identifier, text);
    set_modified();
}

void Archi_roof::set_fill_field(const Archi_attribute& a)
{
    put(&Roof_record::fill, a);
}
void Archi_roof::set_fill_field_2(const Archi_attribute& a)
{
    // Writes the same field as set_fill_field, so the later call of the two wins.
    put(&Roof_record::fill, a);
}
void Archi_roof::set_line_type_field(const Archi_attribute& a)
{
    put(&Roof_record::line_type, a);
}
void Archi_roof::set_material_1(const Archi_attribute& a)
{
    put(&Roof_record::material1, a);
}
void Archi_roof::set_material_2(const Archi_attribute& a)
{
    put(&Roof_record::material2, a);
}
void Archi_roof::set_material_3(const Archi_attribute& a)
{
    put(&Roof_record::material3, a);
}
void Archi_roof::set_pen_1(const Archi_attribute& a)
{
    put(&Roof_record::pen1, a);
}
void Archi_roof::set_pen_2(const Archi_attribute& a)
{
    put(&Roof_record::pen2, a);
}
void Archi_roof::set_pen_3(const Archi_attribute& a)
{
    put(&Roof_record::pen3, a);
}
void Archi_roof::set_pen_4(const Archi_attribute& a)
{
    put(&Roof_record::pen4, a);
}

// ---- The plane.

Archi_segment Archi_roof::get_pivot_line() const
{
    // Both ends take the one level of the record, so the line is always horizontal.
    return Archi_segment(Archi_point(record.pivot_start_x, record.pivot_start_y, record.level),
                         Archi_point(record.pivot_end_x, record.pivot_end_y, record.level));
}

void Archi_roof::set_pivot_line(const Archi_segment& line)
{
    const Archi_point start = line.get_start();
    const Archi_point end = line.get_end();
    record.pivot_start_x = start.get_x();
    record.pivot_start_y = start.get_y();
    record.pivot_end_x = end.get_x();
    record.pivot_end_y = end.get_y();
    // The record has room for one level, so a sloping line is flattened to its mean: ends at 2.0
    // and 3.0 give 2.5.
    record.level = (start.get_z() + end.get_z()) / 2.0;
}

Archi_point Archi_roof::pivot_normal() const
{
    // Both points are put at zero height so that the level plays no part in the direction. The
    // line needs a length; has_pivot_direction tells.
    return Archi_segment(Archi_point(record.pivot_start_x, record.pivot_start_y, 0.0),
                         Archi_point(record.pivot_end_x, record.pivot_end_y, 0.0))
        .normal_vector();
}

bool Archi_roof::has_pivot_direction() const
{
    // Exact comparison: any difference at all, however small, counts as a direction.
    return record.pivot_start_x != record.pivot_end_x || record.pivot_start_y != record.pivot_end_y;
}

Archi_point Archi_roof::height_normal() const
{
    const Archi_point n = pivot_normal();
    // Side 1 with a positive angle gives n, and so does side 0 with a negative one; the other two
    // pairs give the reverse. The sign is used up here, which is why height_at takes the absolute
    // angle.
    return (record.side == 1) != (record.angle < 0.0) ? n : reversed(n);
}

Archi_point Archi_roof::top_normal() const
{
    const Archi_point n = pivot_normal();
    // For sides 0 and 1 this is the opposite of height_normal. The two tests have to change
    // together, or top_elevation would pick the low edge.
    return (record.side == 0) != (record.angle < 0.0) ? n : reversed(n);
}

double Archi_roof::height_at(Archi_point point) const
{
    const double base = record.level + record.height_offset;
    // A pivot line without length has no direction across it: the plane is level there.
    if (!has_pivot_direction())
        return base;
    const Archi_plane plane(Archi_point(record.pivot_start_x, record.pivot_start_y, 0.0),
                            height_normal());
    const Archi_point local = (point + plane.origin_offset()) * plane.to_local_rotation();
    // Local y is the signed distance from the pivot line, positive on the rising side. With level
    // 3.0, offset 0.5, a slope of 45 degrees and y = 2, the height is 2 * 1 + 3.5 = 5.5; at y = -2
    // it is 1.5.
    return local.get_y() * std::tan(std::fabs(record.angle)) + base;
}

double Archi_roof::elevation_at(Archi_point point) const
{
    const Archi_story_list stories;
    // height_at is relative to the roof's story: 5.5 on a story at 3.0 gives 8.5.
    return height_at(point) + stories.find_by_index(get_story()).get_level();
}

double Archi_roof::top_elevation()
{
    const Archi_polygon* outline = get_polygon();
    // Without an outline the answer is the elevation at the pivot line, where the slope adds
    // nothing.
    if (outline == nullptr)
        return elevation_at(Archi_point(record.pivot_start_x, record.pivot_start_y, 0.0));
    if (!has_pivot_direction())
        return elevation_at(Archi_point(record.pivot_start_x, record.pivot_start_y, 0.0));
    // In this frame y runs against the rise, so the first corner of the outline's bounds stands
    // for the high edge.
    const Archi_plane plane(Archi_point(0.0, 0.0, 0.0), top_normal());
    const Archi_polygon turned = (*outline + plane.origin_offset()) * plane.to_local_rotation();
    // The steps are undone in reverse order, rotation first and then offset. The corner need not
    // lie on the outline, since only its distance across the pivot line affects the height.
    const Archi_point corner =
        turned.get_bounds().get_first() * plane.from_local_rotation() - plane.origin_offset();
    return elevation_at(corner);
}

// ---- Memo operations: a roof that is not placed holds nothing it could write.

bool Archi_roof::ensure_loaded()
{
    // The lambda reads with the counts in the record, so the record has to be current before the
    // memo is loaded.
    return memo_ensure_loaded(*this, *this, false,
                              [this](const Memo_record& memo)
                              { return read_memo(record.counts, memo); });
}

bool Archi_roof::reload()
{
    return memo_reload(*this, *this, false,
                       [this](const Memo_record& memo) { return read_memo(record.counts, memo); });
}

bool Archi_roof::load_from_host()
{
    return memo_load_from_host(*this, *this, false,
                               [this](const Memo_record& memo)
                               { return read_memo(record.counts, memo); });
}

bool Archi_roof::export_memo(Memo_record& memo)
{
    if (!ensure_loaded())
        return false;
    // The old pointers are cleared without being released, so the caller must pass a memo that
    // owns no handles.
    memo = Memo_record{};
    return write_memo(record.counts, memo);
}

} // namespace Archi_frame
