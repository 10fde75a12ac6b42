/*
 * Turns a polyline's paths into the host's flat memo tables and back, and carries the element's
 * record, centre and line type around them. The tables count from 1: slot 0 of the coordinates
 * belongs to no vertex, and slot 0 of the contour ends is 0, so part k covers the coordinates from
 * ends[k - 1] + 1 to ends[k]. Getters load the memo on first use through ensure_loaded, which
 * hands the tables to read_polyline; store and create put fresh counts in the record, then
 * export_memo builds new tables with write_polyline. The parts vector is the shared state, and the
 * loaded flag tells whether it already stands for the project's memo.
 */
#include "framework/elements/polyline.h"

#include "framework/base/project_services.h"
#include "framework/database/attribute_classes.h"
#include "framework/database/spec_cache.h"
#include "framework/elements/memo_steps.h"
#include "framework/elements/spline.h"
#include "framework/geometry/box.h"
#include "framework/geometry/rounding.h"

#include "platform/gsroot/memory.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

namespace el = platform::api::element;

namespace
{

struct Coordinate
{
    double x = 0.0;
    double y = 0.0;
};
// Coordinates are copied as raw bytes to and from the host's list, so padding or another member
// here would shift each one after the first.
static_assert(sizeof(Coordinate) == 16);

// How many whole entries of the size the handle holds; 0 for none.
std::int64_t entries(GSConstHandle handle, std::size_t size)
{
    return handle == nullptr ? 0 : static_cast<std::int64_t>(BMGetHandleSize(handle)) / size;
}

// Copies bytes instead of casting the pointer, so alignment does not matter. The index is not
// checked: callers bound it with entries first.
template <class T> T entry(GSConstHandle handle, std::int64_t index)
{
    T value{};
    std::memcpy(&value, *handle + index * sizeof(T), sizeof(T));
    return value;
}

template <class T> void put(GSHandle handle, std::int64_t index, const T& value)
{
    std::memcpy(*handle + index * sizeof(T), &value, sizeof(T));
}

// Locks a handle for the length of a read or write, unlocking it after.
class Handle_lock
{
  public:
    explicit Handle_lock(GSHandle handle) : handle(handle)
    {
        // A handle points to a pointer, so its block can move while it is unlocked. Null is
        // skipped, which lets optional tables such as arcs and heights be locked without a test.
        if (handle != nullptr)
            BMModifyHandleState(handle, 1);
    }
    Handle_lock(const Handle_lock&) = delete;
    Handle_lock& operator=(const Handle_lock&) = delete;
    ~Handle_lock()
    {
        if (handle != nullptr)
            BMModifyHandleState(handle, 3);
    }

  private:
    GSHandle handle;
};

// Compares the plan position only; two coordinates with different heights still count as equal.
bool same_at_6(const Coordinate& a, const Coordinate& b)
{
    return equal_to_places(a.x, b.x, 6) && equal_to_places(a.y, b.y, 6);
}

} // namespace

// ---- The memo.

Archi_polyline_memo::Archi_polyline_memo() : parts{Archi_path(5)} {}

// Takes the parts but not the loaded flag, unlike the assignment below.
Archi_polyline_memo::Archi_polyline_memo(const Archi_polyline_memo& other) : parts(other.parts) {}

Archi_polyline_memo& Archi_polyline_memo::operator=(const Archi_polyline_memo& other)
{
    if (this != &other)
    {
        parts = other.parts;
        set_loaded(other.is_loaded());
    }
    return *this;
}

// The pointer leads into the parts vector, so it must not be kept across set_path, set_parts or a
// reload.
const Archi_path* Archi_polyline_memo::get_path()
{
    if (!ensure_loaded())
        return nullptr;
    return &parts.front();
}

const std::vector<Archi_path>* Archi_polyline_memo::get_parts()
{
    if (!ensure_loaded())
        return nullptr;
    return &parts;
}

bool Archi_polyline_memo::set_path(const Archi_path& path)
{
    return set_parts({path});
}

bool Archi_polyline_memo::set_parts(const std::vector<Archi_path>& paths)
{
    // Checked before loading, so a refused list changes nothing. An empty part must not get in:
    // write_polyline refuses it, and get_centre takes vertex 0 of each part.
    if (paths.empty())
        return false;
    for (const Archi_path& path : paths)
        if (path.vertex_count() == 0)
            return false;
    // Loaded first, so that a later load does not put the project's parts over these.
    ensure_loaded();
    parts = paths;
    return true;
}

// Looks at the first part alone; set_parts and read_polyline see to it that later parts have
// vertices too.
bool Archi_polyline_memo::is_valid() const
{
    return !parts.empty() && parts.front().vertex_count() > 0;
}

// Works in locals and commits at the end, so a refusal leaves the counts as they were, like the
// parts.
bool Archi_polyline_memo::read_polyline(Counts& counts, const Memo_record& memo)
{
    if (counts.coordinates < 1 || counts.parts < 1)
        return false;
    // Every count is bounded by the handle that goes with it: a count beyond it reads what the
    // handle holds, never past it.
    const std::int64_t held = entries(memo.coordinates, sizeof(Coordinate)) - 1;
    if (held < 1)
        return false;
    // With a count of 12 and a handle of 9 entries, held is 8 once slot 0 is taken off, and n
    // becomes 8.
    std::int64_t n = std::min<std::int64_t>(counts.coordinates, held);

    // Every part holds a coordinate at least: more parts than coordinates cannot be.
    if (counts.parts > n)
        return false;
    // Where each part ends; one part may come without its table.
    std::vector<std::int64_t> ends(static_cast<std::size_t>(counts.parts) + 1, 0);
    // The table has one entry more than there are parts: {0, 4, 7} means coordinates 1 to 4 and 5
    // to 7.
    if (entries(memo.contour_ends, sizeof(std::int32_t)) >= counts.parts + 1)
    {
        for (std::int64_t k = 0; k <= counts.parts; ++k)
            ends[k] = entry<std::int32_t>(memo.contour_ends, k);
        // Only the last end is clipped to what the handle holds; an earlier end beyond n is
        // refused by the loop below.
        ends.back() = std::min(ends.back(), n);
    }
    else if (counts.parts == 1)
        ends.back() = n;
    else
        return false;
    if (ends.front() != 0)
        return false;
    // Ends must rise strictly, which gives each part at least one coordinate and keeps every later
    // coordinate index within the handle.
    for (std::size_t k = 1; k < ends.size(); ++k)
        if (ends[k] <= ends[k - 1] || ends[k] > n)
            return false;
    // Coordinates past the last end belong to no part, so arcs may not start there either.
    n = ends.back();

    const std::int64_t arc_total = std::min<std::int64_t>(
        std::max(counts.arcs, 0), entries(memo.arcs, sizeof(el::Polyline_arc)));
    // Only begin is bounded by n, because the loop that builds the paths places an arc by its
    // begin and never indexes with its end.
    for (std::int64_t a = 0; a < arc_total; ++a)
    {
        const el::Polyline_arc arc = entry<el::Polyline_arc>(memo.arcs, a);
        if (arc.begin < 1 || arc.begin > n || arc.end < arc.begin)
            return false;
    }
    const std::int64_t z_held = entries(memo.heights, sizeof(double));

    Handle_lock coordinates_lock(memo.coordinates);
    Handle_lock arcs_lock(memo.arcs);
    Handle_lock z_lock(memo.heights);
    auto coordinate = [&](std::int64_t i) { return entry<Coordinate>(memo.coordinates, i); };

    // Equal trailing coordinates of the last part are one.
    std::int64_t& last = ends.back();
    // `last` refers into ends, so the building loop sees the lowered value; the first test keeps
    // one coordinate in the part. A closed square stored as six coordinates, the fifth and sixth
    // both equal to the first, drops to 5. Left at 6, it would meet its start at coordinate 5 and
    // be refused.
    while (last - 1 > ends[ends.size() - 2] && same_at_6(coordinate(last), coordinate(last - 1)))
        --last;

    std::vector<Archi_path> read;
    std::int64_t cursor = 0;
    for (std::size_t k = 1; k < ends.size(); ++k)
    {
        const std::int64_t first = ends[k - 1] + 1;
        const std::int64_t end = ends[k];
        const Coordinate a = coordinate(first);
        const Coordinate b = coordinate(end);
        // Closure is judged by exact equality, not at six places, and a part of one coordinate is
        // never closed.
        const bool closed = end > first && a.x == b.x && a.y == b.y;
        // The repeated start is not a vertex: coordinates 1 to 5 of a closed part give 4,
        // coordinates 1 to 3 of an open one give 3.
        Archi_path path(static_cast<std::uint32_t>(closed ? end - first : end - first + 1), closed);
        std::int64_t i = first;
        for (; i <= end; ++i)
        {
            double angle = 0.0;
            // One cursor runs through the arcs for all parts and moves on only at a match, so the
            // arcs have to be in ascending order of begin, as write_polyline lays them out.
            if (cursor < arc_total && entry<el::Polyline_arc>(memo.arcs, cursor).begin == i)
                angle = entry<el::Polyline_arc>(memo.arcs, cursor++).angle;
            // Heights share the numbering of the coordinates; a missing or short table gives 0 for
            // the rest.
            const double z = i < z_held ? entry<double>(memo.heights, i) : 0.0;
            const Coordinate c = coordinate(i);
            const Archi_point point(c.x, c.y, z);
            // The vertex count test lets the first coordinate in. Stepping i past the closing one
            // tells the check after the loop whether the part ended where it should.
            if (closed && path.vertex_count() > 0 && point == path.get_vertex(0))
            {
                ++i;
                break;
            }
            path.add_vertex(Archi_path_point(point, angle, 0));
        }
        // A closed part that meets its first point before its last coordinate does not read.
        if (i <= end)
            return false;
        read.push_back(std::move(path));
    }
    parts = std::move(read);
    counts.coordinates = static_cast<std::int32_t>(last);
    return is_valid();
}

bool Archi_polyline_memo::write_polyline(Counts& counts, Memo_record& memo, bool write_ids,
                                         bool write_z) const
{
    if (parts.empty())
        return false;
    std::int64_t n = 0;
    std::int64_t arcs = 0;
    for (const Archi_path& path : parts)
    {
        if (path.vertex_count() == 0)
            return false;
        // A closed path takes one more coordinate to repeat its start. A closed square and an open
        // path of three vertices need 5 + 3 = 8, with ends {0, 5, 8}.
        n += path.vertex_count() + (path.is_closed() ? 1 : 0);
        // Sizes the arc list, so arc_count has to agree with the six-place angle test in the fill
        // loop; more arcs there would write past the handle.
        arcs += path.arc_count();
    }

    const auto allocate = [](std::int64_t size)
    { return BMAllocateHandle(static_cast<GSSize>(size), 2, 0); };
    // All handles are allocated before anything is filled, so a failure has only these locals to
    // release and memo is still untouched.
    GSHandle ends = allocate((static_cast<std::int64_t>(parts.size()) + 1) * 4);
    GSHandle arc_list = allocate(arcs * static_cast<std::int64_t>(sizeof(el::Polyline_arc)));
    GSHandle coordinates = allocate((n + 1) * static_cast<std::int64_t>(sizeof(Coordinate)));
    GSHandle ids = write_ids ? allocate((n + 1) * 4) : nullptr;
    GSHandle heights = write_z ? allocate((n + 1) * 8) : nullptr;
    if (ends == nullptr || arc_list == nullptr || coordinates == nullptr ||
        (write_ids && ids == nullptr) || (write_z && heights == nullptr))
    {
        for (GSHandle* handle : {&ends, &arc_list, &coordinates, &ids, &heights})
            BMKillHandle(handle);
        return false;
    }
    {
        // The locks are built in place, as the class cannot be copied. The block closes before the
        // handles go into memo, so they are handed over unlocked.
        Handle_lock locks[] = {Handle_lock(ends), Handle_lock(arc_list), Handle_lock(coordinates),
                               Handle_lock(ids), Handle_lock(heights)};
        (void)locks;
        if (ids != nullptr)
            put<std::uint32_t>(ids, 0, static_cast<std::uint32_t>(n - 1));
        put<std::int32_t>(ends, 0, 0);
        std::int64_t i = 0;
        std::int64_t arc = 0;
        for (std::size_t k = 0; k < parts.size(); ++k)
        {
            const Archi_path& path = parts[k];
            const std::int64_t first = i + 1;
            for (std::int32_t v = 0; v < path.vertex_count(); ++v)
            {
                const Archi_path_point& vertex = path.get_vertex(v);
                ++i;
                put(coordinates, i, Coordinate{vertex.get_x(), vertex.get_y()});
                if (ids != nullptr)
                    put<std::uint32_t>(ids, i, static_cast<std::uint32_t>(i));
                if (heights != nullptr)
                    put<double>(heights, i, vertex.get_z());
                // An angle that rounds to zero at six places is a straight edge and gets no entry.
                // For the last vertex of a closed path, i + 1 is the closing coordinate.
                if (round_to_places(vertex.get_angle(), 6) != 0.0)
                    put(arc_list, arc++,
                        el::Polyline_arc{static_cast<std::int32_t>(i),
                                         static_cast<std::int32_t>(i + 1), vertex.get_angle()});
            }
            // The closing coordinate takes the id of the part's first vertex instead of a new one:
            // a closed square in first place gets ids 1, 2, 3, 4, 1.
            if (path.is_closed())
            {
                const Archi_path_point& start = path.get_vertex(0);
                ++i;
                put(coordinates, i, Coordinate{start.get_x(), start.get_y()});
                if (ids != nullptr)
                    put<std::uint32_t>(ids, i, static_cast<std::uint32_t>(first));
                if (heights != nullptr)
                    put<double>(heights, i, start.get_z());
            }
            put<std::int32_t>(ends, static_cast<std::int64_t>(k) + 1, static_cast<std::int32_t>(i));
        }
    }
    counts = counts_of();
    // From here the caller owns the handles. Pointers already in memo are overwritten, not
    // released.
    memo.coordinates = coordinates;
    memo.contour_ends = ends;
    memo.arcs = arc_list;
    memo.vertex_ids = ids;
    memo.heights = heights;
    return true;
}

// Has to count as write_polyline does, closing coordinates included, because the record is sent
// with these numbers beside that function's tables.
Archi_polyline_memo::Counts Archi_polyline_memo::counts_of() const
{
    Counts counts;
    for (const Archi_path& path : parts)
    {
        counts.coordinates += path.vertex_count() + (path.is_closed() ? 1 : 0);
        counts.arcs += path.arc_count();
    }
    counts.parts = static_cast<std::int32_t>(parts.size());
    return counts;
}

// ---- The element.

bool Archi_polyline::store(const Element_record* mask, const Memo_record* memo)
{
    // The count block travels in the record, which is made before the memo is exported.
    if (memo == nullptr && ensure_loaded())
        record.counts = counts_of();
    // A memo given by the caller goes out with the counts already in the record, so those must
    // describe it.
    return write(this, false, mask, memo, nullptr);
}

bool Archi_polyline::create(Archi_drawing* drawing)
{
    // `write` copies the record before it calls export_memo, so counts set any later would miss
    // the copy that is sent.
    if (ensure_loaded())
        record.counts = counts_of();
    return write(this, true, nullptr, nullptr, drawing);
}

Archi_polyline::Archi_polyline() : Archi_record_element(true) {}

bool Archi_polyline::read()
{
    if (!read_record())
        return false;
    // Cleared only after a successful read. The old parts stay in place until the next load, and
    // is_valid still answers from them.
    set_loaded(false);
    return true;
}

// The virtual base Archi_memo is constructed by the most derived class, so it is named here and
// starts fresh instead of being copied.
Archi_polyline::Archi_polyline(const Archi_polyline& other)
    : Archi_memo(), Archi_record_element(other), Archi_polyline_memo(other)
{
    set_loaded(false);
}

Archi_polyline* Archi_polyline::cast(Archi_element* element)
{
    return dynamic_cast<Archi_polyline*>(element);
}

bool Archi_polyline::get_centre(Archi_point& centre)
{
    const std::vector<Archi_path>* all = get_parts();
    if (all == nullptr)
        return false;
    Archi_box box;
    bool first = true;
    for (const Archi_path& path : *all)
    {
        Archi_box bounds = path.get_bounds();
        // A single vertex has no edge to bound, so its box is made from the point itself.
        if (path.vertex_count() < 2)
            bounds = Archi_box(path.get_vertex(0), path.get_vertex(0));
        // The first box replaces the default one, which would otherwise take part in the union.
        // Parts spanning x 0 to 4 and 6 to 10 give a middle at x = 5, however many vertices each
        // has.
        if (first)
        {
            box = bounds;
            box.normalise();
            first = false;
        }
        else
            box += bounds;
    }
    const Archi_point middle = box.get_centre();
    centre = Archi_point(middle.get_x(), middle.get_y(), middle.get_z());
    return true;
}

std::string Archi_polyline::get_id_string()
{
    return get_record_id_string(&record);
}

void Archi_polyline::set_id_string(const std::string& text)
{
    set_record_id_string(&record, text);
    set_modified();
}

Archi_line_type* Archi_polyline::get_line_type()
{
    Archi_project_services* context = Archi_project_services::current();
    Archi_spec_cache* cache = context == nullptr ? nullptr : context->get_spec_cache();
    if (cache == nullptr)
        return nullptr;
    const auto index = static_cast<std::uint16_t>(record.line_type);
    // The cache takes a signed index, and a value such as 40000 would turn negative in the cast.
    if (index > static_cast<std::uint16_t>(INT16_MAX))
        return nullptr;
    return dynamic_cast<Archi_line_type*>(
        cache->get_cached(static_cast<std::int16_t>(index), Archi_line_type::attribute_type));
}

std::string Archi_polyline::get_line_type_name()
{
    const Archi_line_type* line_type = get_line_type();
    return line_type == nullptr ? std::string() : line_type->get_name();
}

bool Archi_polyline::ensure_loaded()
{
    // The lambda passes the record's own counts, so a load that drops trailing duplicates lowers
    // them there as well. is_valid() is evaluated before the call and speaks for the parts held
    // until then.
    return memo_ensure_loaded(*this, *this, is_valid(),
                              [this](const Memo_record& memo)
                              { return read_polyline(record.counts, memo); });
}

bool Archi_polyline::reload()
{
    return memo_reload(*this, *this, is_valid(),
                       [this](const Memo_record& memo)
                       { return read_polyline(record.counts, memo); });
}

bool Archi_polyline::load_from_host()
{
    return memo_load_from_host(*this, *this, is_valid(),
                               [this](const Memo_record& memo)
                               { return read_polyline(record.counts, memo); });
}

bool Archi_polyline::export_memo(Memo_record& memo)
{
    // On false, write_element_record can still fall back on the memo the project holds.
    if (!ensure_loaded())
        return false;
    memo = Memo_record{};
    // Neither vertex ids nor heights are exported, so z values in the parts do not reach the host
    // this way.
    return write_polyline(record.counts, memo, false, false);
}

} // namespace Archi_frame
