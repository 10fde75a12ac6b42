/*
 * Keeps dimension records and the list of measured points that a linear dimension has in its memo.
 * Points are loaded on first use by read_points, changed in a vector, and packed into a new handle
 * by write_points. The record's point_count has to agree with that list, so store and create
 * refresh it before writing. Points added through the linear dimension are rebuilt by made_point,
 * which gives them this dimension's own values. The radial, level and angle kinds only read and
 * write pens in their records here.
 */
#include "framework/elements/dimension.h"

#include "framework/base/host_api.h"
#include "framework/database/attribute.h"
#include "framework/elements/memo_steps.h"

#include "platform/gsroot/memory.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

namespace el = platform::api::element;

namespace
{

using Linear = el::Dimension_record;
using Radial = el::Radial_dimension_record;
using Level = el::Level_dimension_record;
using Angle = el::Angle_dimension_record;
// The stride of the packed point records, used both for reading and for writing the handle.
constexpr std::size_t point_size = Archi_dimension_point::record_size;

} // namespace

// ---- The memo.

Archi_dimension_memo::Archi_dimension_memo(const Archi_dimension_memo& other)
    : Archi_memo(), points(other.points)
{
}

// Only the points are copied; the target keeps its own loaded flag, unlike the cut line's
// assignment.
Archi_dimension_memo& Archi_dimension_memo::operator=(const Archi_dimension_memo& other)
{
    if (this != &other)
        points = other.points;
    return *this;
}

// The host's points are loaded first so that the new one goes behind them. Setting the flag
// afterwards makes the list count as loaded even if that load failed, so a later use does not read
// over the added point. The result is always true.
bool Archi_dimension_memo::add_point(const Archi_dimension_point& point)
{
    if (!is_loaded())
        ensure_loaded();
    points.push_back(point);
    set_loaded(true);
    return true;
}

// With 3 points, indices 0 to 2 are accepted. The points behind the removed one move down by one,
// so remove several from the highest index down.
bool Archi_dimension_memo::remove_point(std::int32_t index)
{
    if (!ensure_loaded() || index < 0 || static_cast<std::size_t>(index) >= points.size())
        return false;
    points.erase(points.begin() + index);
    return true;
}

// Gives a shared empty point for a bad index or a failed load, so the result alone does not tell
// an error. A reference into the list holds only until the points are next changed or read again.
const Archi_dimension_point& Archi_dimension_memo::get_point(std::int32_t index)
{
    static const Archi_dimension_point empty;
    if (!ensure_loaded() || index < 0 || static_cast<std::size_t>(index) >= points.size())
        return empty;
    return points[static_cast<std::size_t>(index)];
}

// A memo without a handle counts as a successful read of no points, and the old list is gone in
// that case too.
bool Archi_dimension_memo::read_points(const Memo_record& memo, std::int32_t count)
{
    points.clear();
    GSHandle handle = memo.dimension_points;
    if (handle == nullptr)
        return true;
    BMModifyHandleState(handle, 1);
    // A count beyond the handle reads only the records it holds whole.
    const std::size_t held = static_cast<std::size_t>(BMGetHandleSize(handle)) / point_size;
    // A count of 0 or less means everything in the handle. With 4 whole records held, a count of 0
    // gives 4, a count of 3 gives 3 and a count of 9 gives 4.
    const std::size_t n = count <= 0 ? held : std::min(held, static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < n; ++i)
    {
        Archi_dimension_point::Record record;
        std::memcpy(record.data(), *handle + i * point_size, point_size);
        points.emplace_back(record);
    }
    BMModifyHandleState(handle, 3);
    return true;
}

// `count` is set before the allocation, so it has the list's size even when no memory is found and
// false is returned. The new handle goes to the memo, whose owner must dispose of it.
bool Archi_dimension_memo::write_points(Memo_record& memo, std::int32_t& count)
{
    if (!ensure_loaded())
        return false;
    count = static_cast<std::int32_t>(points.size());
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(points.size() * point_size), 2, 0);
    if (handle == nullptr)
        return false;
    memo.dimension_points = handle;
    BMModifyHandleState(handle, 1);
    for (std::size_t i = 0; i < points.size(); ++i)
        std::memcpy(*handle + i * point_size, points[i].record().data(), point_size);
    BMModifyHandleState(handle, 3);
    return true;
}

// ---- The linear dimension.

Archi_dimension::Archi_dimension(const Archi_dimension& other)
    : Archi_memo(), Archi_record_element(other), Archi_dimension_memo(other)
{
}

// The record's type is not tested here; the caller picks the factory that suits it.
std::unique_ptr<Archi_element> Archi_dimension::make(const Element_record& record,
                                                     Archi_drawing* drawing,
                                                     const Part_reference* part)
{
    return std::make_unique<Archi_dimension>(record, drawing, part);
}

// If the points cannot be loaded, the record keeps the count it has.
void Archi_dimension::count_points()
{
    // The count travels in the record, which is made before the memo is exported.
    if (ensure_loaded())
        record.point_count = static_cast<std::int32_t>(points.size());
}

// With a memo from the caller the record's count is left alone, as the points written are then
// that memo's and not this list's.
bool Archi_dimension::store(const Element_record* mask, const Memo_record* memo)
{
    if (memo == nullptr)
        count_points();
    return write(this, false, mask, memo, nullptr);
}

bool Archi_dimension::create(Archi_drawing* drawing)
{
    count_points();
    return write(this, true, nullptr, nullptr, drawing);
}

// A failed read leaves the flag as it was. After a good one only the flag is cleared; the old
// points stay in the vector until read_points empties it.
bool Archi_dimension::read()
{
    if (!read_record())
        return false;
    set_loaded(false);
    return true;
}

// True when at least one of the three pens has the attribute's index.
bool Archi_dimension::uses_pen(const Archi_attribute& attribute)
{
    return any_field_holds(record, {&Linear::pen, &Linear::pen2, &Linear::pen3},
                           attribute.signed_index());
}

// Gives all three pens the same index; the setters for the first, second and third pen change one
// each.
void Archi_dimension::set_pen(const Archi_attribute& attribute)
{
    put_fields(record, {&Linear::pen, &Linear::pen2, &Linear::pen3}, attribute.signed_index());
    set_modified();
}

bool Archi_dimension::uses_font(const Archi_attribute& attribute)
{
    return record.font == attribute.signed_index();
}

void Archi_dimension::set_font(const Archi_attribute& attribute)
{
    record.font = attribute.signed_index();
    set_modified();
}

// Passes on to set_font, so both names change the same field.
void Archi_dimension::set_dimension_font(const Archi_attribute& attribute)
{
    set_font(attribute);
}

void Archi_dimension::set_first_pen(const Archi_attribute& attribute)
{
    put_fields(record, {&Linear::pen}, attribute.signed_index());
    set_modified();
}

void Archi_dimension::set_third_pen(const Archi_attribute& attribute)
{
    put_fields(record, {&Linear::pen3}, attribute.signed_index());
    set_modified();
}

void Archi_dimension::set_second_pen(const Archi_attribute& attribute)
{
    put_fields(record, {&Linear::pen2}, attribute.signed_index());
    set_modified();
}

// Builds the bytes from zero: the leading part of a given point if there is one, then both
// positions, a cleared flag and the two values from this dimension's record. Whatever else the
// given point held is not taken over and stays zero.
Archi_dimension_point Archi_dimension::made_point(const double position[2], const double second[2],
                                                  const Archi_dimension_point* leading) const
{
    Archi_dimension_point::Record bytes{};
    if (leading != nullptr)
        std::memcpy(bytes.data(), leading->record().data(), Archi_dimension_point::leading_size);
    std::memcpy(bytes.data() + Archi_dimension_point::position_at, position, 2 * sizeof(double));
    std::memcpy(bytes.data() + Archi_dimension_point::second_at, second, 2 * sizeof(double));
    bytes[Archi_dimension_point::flag_at] = 0;
    std::memcpy(bytes.data() + Archi_dimension_point::value_264_at, &record.point_value_264,
                sizeof record.point_value_264);
    std::memcpy(bytes.data() + Archi_dimension_point::value_256_at, &record.point_value_256,
                sizeof record.point_value_256);
    return Archi_dimension_point(bytes);
}

// The plan position serves as both first and second position and the height is dropped: (2, 3, 5)
// gives (2, 3) twice.
bool Archi_dimension::add_point(const Archi_point& position)
{
    const double xy[2] = {position.get_x(), position.get_y()};
    // The base class must be named here: a plain add_point would pick this class's own overload
    // for dimension points, which ends in the same call again without end.
    return Archi_dimension_memo::add_point(made_point(xy, xy, nullptr));
}

// Keeps the given point's two positions and leading bytes, but its other values are replaced by
// this dimension's, so a point taken from another dimension fits in here.
bool Archi_dimension::add_point(const Archi_dimension_point& point)
{
    const Archi_dimension_point::Position position = point.get_position();
    const Archi_dimension_point::Position second = point.get_second_position();
    return Archi_dimension_memo::add_point(made_point(position.data(), second.data(), &point));
}

// Would stop at the first point refused and keep those added before it. An empty list gives true.
bool Archi_dimension::add_points(const std::vector<Archi_point>& positions)
{
    return std::all_of(positions.begin(), positions.end(),
                       [this](const Archi_point& p) { return add_point(p); });
}

bool Archi_dimension::add_points(const std::vector<Archi_dimension_point>& given)
{
    return std::all_of(given.begin(), given.end(),
                       [this](const Archi_dimension_point& p) { return add_point(p); });
}

// The load must come before the clearing: done the other way round, it would bring the host's
// points back in front of the new ones. An empty list leaves the dimension without points and
// gives true.
bool Archi_dimension::set_points(const std::vector<Archi_point>& positions)
{
    ensure_loaded();
    clear_points();
    return add_points(positions);
}

bool Archi_dimension::set_points(const std::vector<Archi_dimension_point>& given)
{
    ensure_loaded();
    clear_points();
    return add_points(given);
}

// Takes the memo from the own points, or from the host if that fails. Every way out disposes of
// the memo.
bool Archi_dimension::store_as_default(const Element_mask* mask)
{
    Memo_record memo;
    if (!export_memo(memo))
    {
        host_dispose_memo(memo);
        if (!get_memo(memo))
        {
            host_dispose_memo(memo);
            return false;
        }
    }
    // The record is taken after export_memo because that call updates point_count; taken earlier,
    // it could carry a count that does not match the memo.
    Element_record whole;
    to_record(whole);
    whole.header.has_memo = 1;
    // The host keeps one set of defaults whatever drawing the dimension is in (a new one is in
    // none), and changes only the fields the mask selects.
    Element_mask all;
    // All bits set select every field, which is what a null mask asks for.
    std::memset(all.bytes, 0xFF, sizeof all.bytes);
    const bool stored = host_call<platform::api::slot_host_element_change_defaults>(
                            &whole, &memo, mask != nullptr ? mask : &all) == platform::api::err_ok;
    // Comes after the host call, which still needs the memo's handles.
    host_dispose_memo(memo);
    return stored;
}

// The count is read from the record when the points are parsed, not when the function is handed
// over. A record count of 0 therefore loads all points the handle holds.
bool Archi_dimension::ensure_loaded()
{
    return memo_ensure_loaded(*this, *this, has_points(),
                              [this](const Memo_record& memo)
                              { return read_points(memo, record.point_count); });
}

bool Archi_dimension::reload()
{
    return memo_reload(*this, *this, has_points(),
                       [this](const Memo_record& memo)
                       { return read_points(memo, record.point_count); });
}

bool Archi_dimension::load_from_host()
{
    return memo_load_from_host(*this, *this, has_points(),
                               [this](const Memo_record& memo)
                               { return read_points(memo, record.point_count); });
}

// Resets the memo only after a successful load, so one that owns handles must not be passed in.
// write_points puts the number of points straight into the record.
bool Archi_dimension::export_memo(Memo_record& memo)
{
    if (!ensure_loaded())
        return false;
    memo = Memo_record{};
    return write_points(memo, record.point_count);
}

// ---- Radial, level and angle dimensions.

bool Archi_dimension_radial::uses_pen(const Archi_attribute& attribute)
{
    // Each dimension kind has a record layout of its own, so the pens are named through that
    // kind's record type, here and in the setters.
    return any_field_holds(record, {&Radial::pen, &Radial::pen2, &Radial::pen3},
                           attribute.signed_index());
}

void Archi_dimension_radial::set_pen(const Archi_attribute& attribute)
{
    put_fields(record, {&Radial::pen, &Radial::pen2, &Radial::pen3}, attribute.signed_index());
    set_modified();
}

void Archi_dimension_radial::set_first_pen(const Archi_attribute& attribute)
{
    set_field<std::int16_t>(offsetof(Radial, pen), attribute.signed_index());
}

void Archi_dimension_radial::set_second_pen(const Archi_attribute& attribute)
{
    set_field<std::int16_t>(offsetof(Radial, pen2), attribute.signed_index());
}

void Archi_dimension_radial::set_third_pen(const Archi_attribute& attribute)
{
    set_field<std::int16_t>(offsetof(Radial, pen3), attribute.signed_index());
}

// The level record is handled with two pens, not three.
bool Archi_dimension_level::uses_pen(const Archi_attribute& attribute)
{
    return any_field_holds(record, {&Level::pen, &Level::pen2}, attribute.signed_index());
}

void Archi_dimension_level::set_pen(const Archi_attribute& attribute)
{
    // Both pens get the same index; the two setters below change one each.
    put_fields(record, {&Level::pen, &Level::pen2}, attribute.signed_index());
    set_modified();
}

void Archi_dimension_level::set_first_pen(const Archi_attribute& attribute)
{
    set_field<std::int16_t>(offsetof(Level, pen), attribute.signed_index());
}

void Archi_dimension_level::set_second_pen(const Archi_attribute& attribute)
{
    set_field<std::int16_t>(offsetof(Level, pen2), attribute.signed_index());
}

bool Archi_dimension_angle::uses_pen(const Archi_attribute& attribute)
{
    return any_field_holds(record, {&Angle::pen, &Angle::pen2, &Angle::pen3},
                           attribute.signed_index());
}

// Overwrites all three pens, so separate pens have to be set after this call, not before it.
void Archi_dimension_angle::set_pen(const Archi_attribute& attribute)
{
    put_fields(record, {&Angle::pen, &Angle::pen2, &Angle::pen3}, attribute.signed_index());
    set_modified();
}

void Archi_dimension_angle::set_first_pen(const Archi_attribute& attribute)
{
    set_field<std::int16_t>(offsetof(Angle, pen), attribute.signed_index());
}

void Archi_dimension_angle::set_second_pen(const Archi_attribute& attribute)
{
    set_field<std::int16_t>(offsetof(Angle, pen2), attribute.signed_index());
}

void Archi_dimension_angle::set_third_pen(const Archi_attribute& attribute)
{
    set_field<std::int16_t>(offsetof(Angle, pen3), attribute.signed_index());
}

} // namespace Archi_frame
