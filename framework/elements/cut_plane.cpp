/*
 * Keeps a marker's record and the cut line in its memo in step. The line is fetched on first use:
 * ensure_loaded hands a memo to parse, which reads as many points as the record's point_count
 * tells. On the way out, store and create first put the line's length into that count, and
 * export_memo packs the points into a new handle. Pens, names and the linked database are read and
 * written in the record alone, without loading the memo. Marker objects are looked up in the plan
 * by indices kept in the record.
 */
#include "framework/elements/cut_plane.h"

#include "framework/base/project_services.h"
#include "framework/database/attribute.h"
#include "framework/database/plan.h"
#include "framework/database/spec_cache.h"
#include "framework/elements/memo_steps.h"
#include "framework/elements/object.h"

#include "platform/gsroot/memory.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

namespace el = platform::api::element;

namespace
{

using Record = el::Cut_plane_record;
constexpr std::uint32_t object_type = 6;
constexpr std::uint32_t fill_type = 4;
constexpr std::size_t point_size = sizeof(el::Coord_2d);

// Zeroes the whole field before copying, so nothing of a longer earlier name stays behind a
// shorter new one.
void put_name(char16_t (&field)[el::marker_name_units], std::u16string name)
{
    // One unit is kept back for the closing zero: with a field of 256 units, a name of 300 is cut
    // to 255 and the last unit stays zero.
    if (name.size() > el::marker_name_units - 1)
        name.resize(el::marker_name_units - 1);
    std::fill(std::begin(field), std::end(field), u'\0');
    std::copy(name.begin(), name.end(), field);
}

// A field without any zero gives all its units, since the search then stops at the field's end.
std::u16string name_of(const char16_t (&field)[el::marker_name_units])
{
    const char16_t* end = std::find(std::begin(field), std::end(field), u'\0');
    return std::u16string(std::begin(field), end);
}

std::unique_ptr<Archi_object> object_at(std::uint32_t index)
{
    // Index 0 stands for no marker. Values above INT32_MAX would turn negative in the cast below,
    // so they are refused as well.
    if (index == 0 || index > static_cast<std::uint32_t>(INT32_MAX))
        return nullptr;
    Archi_project_services* context = Archi_project_services::current();
    Archi_drawing* plan = context != nullptr ? context->get_plan() : nullptr;
    if (plan == nullptr)
        return nullptr;
    std::unique_ptr<Archi_element> element =
        plan->element_at(static_cast<std::int32_t>(index), object_type);
    // The type is tested before release(): on a mismatch, or when nothing was found, `element`
    // still owns whatever there is and frees it on return.
    if (dynamic_cast<Archi_object*>(element.get()) == nullptr)
        return nullptr; // whatever else was made goes with `element`
    return std::unique_ptr<Archi_object>(static_cast<Archi_object*>(element.release()));
}

} // namespace

// ---- The cut line.

Archi_cutplane_memo::Archi_cutplane_memo(const Archi_cutplane_memo& other)
    : Archi_memo(other), cut_line(other.cut_line)
{
}

// The loaded flag goes over together with the line, so the target does not take a copied line for
// one still to be read.
Archi_cutplane_memo& Archi_cutplane_memo::operator=(const Archi_cutplane_memo& other)
{
    if (this != &other)
    {
        cut_line = other.cut_line;
        set_loaded(other.is_loaded());
    }
    return *this;
}

Archi_path* Archi_cutplane_memo::get_path()
{
    return ensure_loaded() ? &cut_line : nullptr;
}

// The load comes before the assignment, because a load after it would put the host's line over the
// new one. Its result is not looked at: the given path replaces the line whether or not the load
// worked.
bool Archi_cutplane_memo::set_path(const Archi_path& path)
{
    if (path.vertex_count() == 0)
        return false;
    ensure_loaded();
    cut_line = path;
    return true;
}

// A count below 1 returns before the old line is cleared, while a missing handle or pointer
// returns after it and so leaves the line empty.
bool Archi_cutplane_memo::read_cut_line(std::int32_t count, const Memo_record& memo)
{
    if (count < 1)
        return false;
    GSHandle handle = memo.coordinates;
    cut_line.clear();
    if (handle == nullptr || memo.cut_line == nullptr)
        return false;
    BMModifyHandleState(handle, 1);
    // The plain array lies in the handle: a count beyond it reads only the points it holds.
    const std::size_t held = static_cast<std::size_t>(BMGetHandleSize(handle)) / point_size;
    // With 5 points in the handle and a count of 8, n is 5; with a count of 3 it is 3.
    const std::size_t n = std::min(held, static_cast<std::size_t>(count));
    const auto* points = static_cast<const char*>(memo.cut_line);
    for (std::size_t i = 0; i < n; ++i)
    {
        el::Coord_2d point;
        // Each point is copied out bytewise, so the source needs no particular alignment. The plan
        // point gets a height of 0.
        std::memcpy(&point, points + i * point_size, point_size);
        cut_line.add_point(Archi_point(point.x, point.y, 0.0));
    }
    BMModifyHandleState(handle, 3);
    return is_valid();
}

bool Archi_cutplane_memo::write_cut_line(std::int16_t& count, Memo_record& memo)
{
    const std::int32_t n = cut_line.vertex_count();
    // The upper limit is what makes the cast to 16 bits below lossless. Both this test and the
    // allocation come before the first write to `count` and `memo`, so a failure leaves them as
    // they were.
    if (n == 0 || n > most_points)
        return false;
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(n) * point_size, 2, 0);
    if (handle == nullptr)
        return false;
    count = static_cast<std::int16_t>(n);
    // From here the handle belongs to the memo, and whoever disposes of the memo frees it. Only
    // the handle is set, not the plain pointer that read_cut_line also asks for.
    memo.coordinates = handle;
    BMModifyHandleState(handle, 1);
    for (std::int32_t i = 0; i < n; ++i)
    {
        const el::Coord_2d point = cut_line.get_point(i).to_coord_2d();
        std::memcpy(*handle + static_cast<std::size_t>(i) * point_size, &point, point_size);
    }
    BMModifyHandleState(handle, 3);
    return true;
}

void Archi_cutplane_memo::unload()
{
    cut_line.clear();
    set_loaded(false);
}

// ---- The markers.

Archi_cut_plane::Archi_cut_plane(const Archi_cut_plane& other)
    : Archi_memo(), Archi_record_element(other), Archi_cutplane_memo()
{
}

// The base class is fixed to type 25, so a derived marker such as the elevation (33) must put its
// own type into both the element's header and the record's. The base is built without defaults, as
// those of the right type are fetched here instead.
Archi_cut_plane::Archi_cut_plane(std::uint32_t type, bool defaults) : Archi_record_element(false)
{
    Element_header header = get_header();
    header.type = type;
    set_header(header);
    record.header.type = type;
    if (defaults)
    {
        Element_record settings;
        get_defaults(settings, type);
        take_record(settings);
    }
}

// An elevation passes too, being derived from this class; use Archi_elevation::cast to tell the
// two apart. Null gives null.
Archi_cut_plane* Archi_cut_plane::cast(Archi_element* element)
{
    return dynamic_cast<Archi_cut_plane*>(element);
}

Archi_elevation* Archi_elevation::cast(Archi_element* element)
{
    return dynamic_cast<Archi_elevation*>(element);
}

// When the line cannot be loaded or has more than 32767 points, the old count stays;
// write_cut_line refuses the overlong line later.
void Archi_cut_plane::count_points()
{
    if (ensure_loaded() && cut_line.vertex_count() <= most_points)
        record.point_count = static_cast<std::int16_t>(cut_line.vertex_count());
}

// A memo given by the caller brings its own points, so the record's count is then left alone and
// must already match that memo.
bool Archi_cut_plane::store(const Element_record* mask, const Memo_record* memo)
{
    if (memo == nullptr)
        count_points();
    return write(this, false, mask, memo, nullptr);
}

bool Archi_cut_plane::create(Archi_drawing* drawing)
{
    count_points();
    return write(this, true, nullptr, nullptr, drawing);
}

// The line is dropped only after the record was read, so a failed read keeps the old record's
// line.
bool Archi_cut_plane::read()
{
    if (!read_record())
        return false;
    unload();
    return true;
}

Archi_attribute* Archi_cut_plane::get_attribute(std::uint32_t)
{
    Archi_project_services* context = Archi_project_services::current();
    Archi_spec_cache* cache = context != nullptr ? context->get_spec_cache() : nullptr;
    return cache == nullptr ? nullptr : cache->get_cached(record.fill, fill_type);
}

std::int16_t Archi_cut_plane::get_attribute_index(std::uint32_t)
{
    return record.fill;
}

// An upper value of 3.0 and a lower one of -0.5 give a height of 3.5.
bool Archi_cut_plane::get_height(double& height)
{
    if (record.height_flag == 0)
        return false;
    height = record.upper - record.lower;
    return true;
}

// True when at least one of the four pens has the attribute's index.
bool Archi_cut_plane::uses_pen(const Archi_attribute& attribute)
{
    return any_field_holds(record, {&Record::pen, &Record::pen2, &Record::pen3, &Record::pen4},
                           attribute.signed_index());
}

// Overwrites all four pens with the same index; the setters for single pens below change one each.
// put_fields sees only the record, so the element is marked modified separately.
void Archi_cut_plane::set_pen(const Archi_attribute& attribute)
{
    put_fields(record, {&Record::pen, &Record::pen2, &Record::pen3, &Record::pen4},
               attribute.signed_index());
    set_modified();
}

bool Archi_cut_plane::uses_line_type(const Archi_attribute& attribute)
{
    return record.line_type == attribute.signed_index();
}

void Archi_cut_plane::set_line_type(const Archi_attribute& attribute)
{
    set_field<std::int16_t>(offsetof(Record, line_type), attribute.signed_index());
}

void Archi_cut_plane::set_third_pen(const Archi_attribute& attribute)
{
    set_field<std::int16_t>(offsetof(Record, pen3), attribute.signed_index());
}

void Archi_cut_plane::set_fourth_pen(const Archi_attribute& attribute)
{
    set_field<std::int16_t>(offsetof(Record, pen4), attribute.signed_index());
}

// Writes the same field as set_line_type.
void Archi_cut_plane::set_plane_line_type(const Archi_attribute& attribute)
{
    set_field<std::int16_t>(offsetof(Record, line_type), attribute.signed_index());
}

void Archi_cut_plane::set_first_pen(const Archi_attribute& attribute)
{
    set_field<std::int16_t>(offsetof(Record, pen), attribute.signed_index());
}

void Archi_cut_plane::set_second_pen(const Archi_attribute& attribute)
{
    set_field<std::int16_t>(offsetof(Record, pen2), attribute.signed_index());
}

// The caller owns the object returned.
std::unique_ptr<Archi_object> Archi_cut_plane::get_first_marker() const
{
    return object_at(record.first_marker);
}

std::unique_ptr<Archi_object> Archi_cut_plane::get_second_marker() const
{
    return object_at(record.second_marker);
}

std::unique_ptr<Archi_object> Archi_cut_plane::get_third_marker() const
{
    return object_at(record.third_marker);
}

void Archi_cut_plane::set_first_name(std::u16string name)
{
    put_name(record.first_name, std::move(name));
}

void Archi_cut_plane::set_second_name(std::u16string name)
{
    put_name(record.second_name, std::move(name));
}

std::u16string Archi_cut_plane::get_first_name() const
{
    return name_of(record.first_name);
}

std::u16string Archi_cut_plane::get_second_name() const
{
    return name_of(record.second_name);
}

Archi_cut_plane::Database_info Archi_cut_plane::get_database_info() const
{
    Database_info info;
    info.type = get_type() == Archi_elevation::element_type ? 10u : 2u;
    // The link's 8 bytes land at bytes 8 to 15 of the info, so its byte 2 comes to lie at 10 and
    // its byte 4 at 12, the two fields that is_linked_to compares.
    std::memcpy(reinterpret_cast<std::uint8_t*>(&info) + 8, record.linked_database,
                sizeof record.linked_database);
    return info;
}

bool Archi_cut_plane::is_linked_to(const Database_info& info) const
{
    return info.id_10 == get_linked_kind() &&
           static_cast<std::uint32_t>(info.index) == get_linked_id();
}

// All 8 bytes as one number, including the first two, which is_linked_to leaves out.
std::uint64_t Archi_cut_plane::get_linked_database() const
{
    return field<std::uint64_t>(el::cut_plane_link_offset);
}

// Tells the helper whether a line is already there and gives it parse as the reader. parse takes
// point_count from the record when it runs, so the record must be current by then.
bool Archi_cut_plane::ensure_loaded()
{
    return memo_ensure_loaded(*this, *this, is_valid(),
                              [this](const Memo_record& memo) { return parse(memo); });
}

bool Archi_cut_plane::reload()
{
    return memo_reload(*this, *this, is_valid(),
                       [this](const Memo_record& memo) { return parse(memo); });
}

bool Archi_cut_plane::load_from_host()
{
    return memo_load_from_host(*this, *this, is_valid(),
                               [this](const Memo_record& memo) { return parse(memo); });
}

// The memo is reset only once the line is there, and what it held before is overwritten, so pass
// one that owns no handles. The count goes straight into the record.
bool Archi_cut_plane::export_memo(Memo_record& memo)
{
    if (!ensure_loaded())
        return false;
    memo = Memo_record{};
    return write_cut_line(record.point_count, memo);
}

} // namespace Archi_frame
