/*
 * Converts between a polygon with holes and the flat, parallel handles of an element memo. Entry 0
 * of the per-point handles is no point: points are numbered from 1, contour after contour, each
 * ended by a repeat of its first point, and arcs refer to these numbers. read_memo checks the
 * handle sizes, builds a separate polygon and replaces the held one only on success. write_memo
 * counts, allocates, fills, and only then touches the caller's records. Both keep the handles
 * locked while they copy.
 */
#include "framework/database/polygon_memo.h"

#include "framework/geometry/point_key.h"
#include "framework/geometry/rounding.h"
#include "platform/gsroot/memory.h"

#include <cstring>
#include <memory>
#include <vector>

namespace Archi_frame
{

namespace api = platform::api;

namespace
{

// The handles of one conversion, locked while it runs.
class Lock_scope
{
  public:
    explicit Lock_scope(std::initializer_list<GSHandle> list)
    {
        for (GSHandle handle : list)
        {
            // Null handles are passed over, so callers can list optional ones without testing
            // them.
            if (handle != nullptr)
            {
                BMModifyHandleState(handle, 1);
                handles.push_back(handle);
            }
        }
    }
    Lock_scope(const Lock_scope&) = delete;
    Lock_scope& operator=(const Lock_scope&) = delete;
    ~Lock_scope()
    {
        for (GSHandle handle : handles)
            BMModifyHandleState(handle, 3);
    }

  private:
    std::vector<GSHandle> handles;
};

// The handle holds `entries` entries of `size` bytes (a null handle holds none).
bool holds(GSConstHandle handle, std::int64_t entries, std::size_t size)
{
    if (handle == nullptr)
        return entries <= 0;
    const GSSize bytes = BMGetHandleSize(handle);
    // Dividing the byte size instead of multiplying the entries cannot overflow, and the sign
    // tests come before the unsigned casts. 100 bytes hold 6 entries of 16 bytes, not 7.
    return entries >= 0 && bytes >= 0 &&
           static_cast<std::uint64_t>(bytes) / size >= static_cast<std::uint64_t>(entries);
}

// Copies the bytes out, so the handle's data needs no particular alignment. The index is not
// checked; holds must have vouched for it.
template <class T> T entry(GSConstHandle handle, std::int64_t index)
{
    T value{};
    std::memcpy(&value, *handle + index * static_cast<std::int64_t>(sizeof(T)), sizeof(T));
    return value;
}

template <class T> void put(GSHandle handle, std::int64_t index, const T& value)
{
    std::memcpy(*handle + index * static_cast<std::int64_t>(sizeof(T)), &value, sizeof(T));
}

// The points of one contour, for the rule that a repeat is skipped: a flat table with open
// addressing that doubles when half full, so it holds as many points as the contour takes.
class Point_set
{
  public:
    explicit Point_set(std::size_t expected)
    {
        // The size stays a power of two, which the mask in place relies on. 20 expected points
        // give 64 slots, the first power of two not below 40.
        std::size_t size = 16;
        while (size < 2 * expected)
            size *= 2;
        slots.resize(size);
    }

    // False when an equal point is in the set already.
    bool insert(const Archi_point_key& key)
    {
        // Growing before the insertion keeps at least half the slots free: with 16 slots, the
        // ninth point makes 18 > 16 and doubles the table.
        if (2 * (count + 1) > slots.size())
            grow();
        if (!place(key))
            return false;
        ++count;
        return true;
    }

  private:
    struct Slot
    {
        Archi_point_key key;
        bool used = false;
    };

    bool place(const Archi_point_key& key)
    {
        const std::size_t mask = slots.size() - 1;
        // Probes slot by slot, wrapping at the end. The loop ends only at an equal key or a free
        // slot, so the table must never be full.
        for (std::size_t at = Archi_point_key_hash()(key) & mask;; at = (at + 1) & mask)
        {
            if (!slots[at].used)
            {
                slots[at] = {key, true};
                return true;
            }
            if (slots[at].key == key)
                return false;
        }
    }

    void grow()
    {
        // After the swap the member is the larger, empty table and the local one holds the
        // entries. They are placed again because the mask, and so their positions, changed; the
        // count stays as it was.
        std::vector<Slot> old(slots.size() * 2);
        old.swap(slots);
        for (const Slot& slot : old)
        {
            if (slot.used)
                place(slot.key);
        }
    }

    std::vector<Slot> slots;
    std::size_t count = 0;
};

bool curved(const Archi_path_point& vertex)
{
    // An angle that rounds to zero at six places, such as 0.0000004, counts as straight.
    // write_memo uses this test both to size the arc handle and to fill it, so the two passes must
    // agree.
    return round_to_places(vertex.get_angle(), 6) != 0.0;
}

} // namespace

Archi_polygon_memo::Archi_polygon_memo() = default;

// Archi_memo is a virtual base, so this initializer for it takes effect only when no further class
// derives; a derived class's copy constructor has to name Archi_memo itself.
Archi_polygon_memo::Archi_polygon_memo(const Archi_polygon_memo& other)
    : Archi_memo(other), polygon(other.polygon)
{
}

Archi_polygon_memo& Archi_polygon_memo::operator=(const Archi_polygon_memo& other)
{
    if (this != &other)
    {
        Archi_memo::operator=(other);
        polygon = other.polygon;
    }
    return *this;
}

Archi_polygon_memo::~Archi_polygon_memo() = default;

Archi_polygon* Archi_polygon_memo::get_polygon()
{
    return ensure_loaded() ? &polygon : nullptr;
}

void Archi_polygon_memo::set_polygon(const Archi_polygon& replacement)
{
    if (!replacement.is_valid())
        return;
    ensure_loaded();
    polygon = replacement;
}

bool Archi_polygon_memo::read_memo(const Polygon_counts& counts, const Memo_record& memo)
{
    const std::int64_t points = counts.points;
    // Without an arc handle the declared arc count is ignored and every edge is straight.
    const std::int64_t arcs = memo.arcs == nullptr ? 0 : counts.arcs;
    if (points < 1 || counts.contours < 1)
        return false;
    // Every count must fit its handle: entries 0 ... points of the per-point handles.
    if (memo.coordinates == nullptr ||
        !holds(memo.coordinates, points + 1, sizeof(api::Coord_2d)) ||
        !holds(memo.vertex_ids, memo.vertex_ids ? points + 1 : 0, sizeof(std::uint32_t)) ||
        !holds(memo.heights, memo.heights ? points + 1 : 0, sizeof(double)) ||
        !holds(memo.arcs, arcs, sizeof(api::element::Memo_arc)))
        return false;

    std::unique_ptr<Archi_polygon> result;
    bool succeeded = false;
    {
        const Lock_scope locks({memo.coordinates, memo.arcs, memo.vertex_ids, memo.heights});
        std::int64_t i = 1;
        std::int64_t arc = 0;
        std::int64_t contours_left = counts.contours;
        for (;;)
        {
            if (contours_left == 0)
            {
                succeeded = true;
                break;
            }
            // A contour needs at least three entries, two points and the closing repeat. With 5
            // points it can start at 3 at the latest.
            if (i > points - 2)
                break;
            // An even share of the remaining points, used only as a size hint. For a square and a
            // triangular hole (9 points), the first share is (9 - 1) / 2 = 4 and the second,
            // starting at point 6, is 3.
            const auto room = static_cast<std::uint32_t>((points - i) / contours_left);
            auto contour = std::make_unique<Archi_polygon>(i != 1, room);
            // The contour's points so far; a contour may take more than its share.
            Point_set seen(room);
            bool closed = false;
            while (!closed && i <= points)
            {
                double angle = 0.0;
                if (arc < arcs)
                {
                    const auto record = entry<api::element::Memo_arc>(memo.arcs, arc);
                    // Only the next unused record is compared, so records must ascend by begin
                    // point; one whose point has already gone by would hold up all those after it.
                    if (record.begin == i)
                    {
                        angle = record.angle;
                        ++arc;
                    }
                }
                const std::uint32_t id =
                    memo.vertex_ids ? entry<std::uint32_t>(memo.vertex_ids, i) : 0;
                const double z = memo.heights ? entry<double>(memo.heights, i) : 0.0;
                const auto xy = entry<api::Coord_2d>(memo.coordinates, i);
                const Archi_point point(xy.x, xy.y, z);
                // The validity test keeps the first point from being compared with a vertex that
                // does not exist yet.
                if (contour->is_valid() && point == contour->get_vertex(0))
                {
                    closed = true;
                }
                else
                {
                    Archi_point_key key;
                    const bool comparable = Archi_point_key::make(point, key);
                    // A point that cannot be turned into a key is added without the repeat test. A
                    // skipped repeat loses its angle and id too, since its arc record is already
                    // used up.
                    if (!comparable || seen.insert(key))
                        contour->add_path_point(Archi_path_point(point, angle, id));
                }
                ++i;
            }
            --contours_left;
            // The last declared contour must also use up the points. For a lone square, point 5
            // closes it, i becomes 6 and passes the count of 5, so it is accepted.
            if (closed && (contours_left > 0 || i > points))
            {
                if (!result)
                    result = std::move(contour);
                else
                    result->add_hole(contour.release());
                continue;
            }
            // A contour that ran out of points, or a last one with points left over, is dropped;
            // the contours accepted before it are still enough for success.
            succeeded = result != nullptr;
            break;
        }
    }
    if (!succeeded)
        return false;
    polygon = *result;
    return has_polygon();
}

bool Archi_polygon_memo::write_memo(Polygon_counts& counts, Memo_record& memo, bool with_ids,
                                    bool with_heights) const
{
    if (!polygon.is_valid())
        return false;
    // Index 0 is the outer contour; holes are numbered from 1.
    std::vector<const Archi_polygon*> contours = {&polygon};
    for (std::int32_t k = 1; k <= polygon.hole_count(); ++k)
        contours.push_back(&polygon.get_hole(k));
    std::int64_t vertices = 0;
    std::int64_t arcs = 0;
    for (const Archi_polygon* contour : contours)
    {
        vertices += contour->vertex_count(0);
        for (std::int32_t v = 0; v < contour->vertex_count(0); ++v)
            arcs += curved(contour->get_vertex(v)) ? 1 : 0;
    }
    const auto contour_count = static_cast<std::int64_t>(contours.size());
    // One closing repeat per contour: a square with a triangular hole has 7 vertices and 2
    // contours, so 9 points and, with entry 0, 10 coordinate entries.
    const std::int64_t points = vertices + contour_count;

    GSHandle ends = BMAllocateHandle((contour_count + 1) * 4, 2, 0);
    GSHandle arc_records = BMAllocateHandle(arcs * 16, 2, 0);
    GSHandle coordinates = BMAllocateHandle((points + 1) * 16, 2, 0);
    GSHandle ids = with_ids ? BMAllocateHandle((points + 1) * 4, 2, 0) : nullptr;
    GSHandle heights = with_heights ? BMAllocateHandle((points + 1) * 8, 2, 0) : nullptr;
    if (ends == nullptr || arc_records == nullptr || coordinates == nullptr ||
        (with_ids && ids == nullptr) || (with_heights && heights == nullptr))
    {
        // All or nothing: one failed allocation frees the others, and the caller's counts and memo
        // are still untouched.
        for (GSHandle* handle : {&ends, &arc_records, &coordinates, &ids, &heights})
        {
            if (*handle != nullptr)
                BMKillHandle(handle);
        }
        return false;
    }
    {
        const Lock_scope locks({ends, arc_records, coordinates, ids, heights});
        put<api::Coord_2d>(coordinates, 0, {});
        // Entry 0 holds the highest id given out. The last point only repeats an id, so that is
        // points - 1: 8 in the example of 9 points.
        if (ids != nullptr)
            put<std::uint32_t>(ids, 0, static_cast<std::uint32_t>(points - 1));
        if (heights != nullptr)
            put<double>(heights, 0, 0.0);
        put<std::int32_t>(ends, 0, 0);
        std::int64_t k = 0;
        std::int64_t a = 0;
        std::int32_t end = 0;
        for (std::size_t c = 0; c < contours.size(); ++c)
        {
            const Archi_polygon& contour = *contours[c];
            // An id is the point's own number, and the closing point takes the id of the first.
            // The square gets 1, 2, 3, 4, 1 and the triangle 6, 7, 8, 6.
            const std::int64_t first_id = k + 1;
            auto put_point = [&](const Archi_path_point& vertex, std::int64_t id)
            {
                ++k;
                put<api::Coord_2d>(coordinates, k, {vertex.get_x(), vertex.get_y()});
                if (ids != nullptr)
                    put<std::uint32_t>(ids, k, static_cast<std::uint32_t>(id));
                if (heights != nullptr)
                    put<double>(heights, k, vertex.get_z());
            };
            for (std::int32_t v = 0; v < contour.vertex_count(0); ++v)
            {
                const Archi_path_point& vertex = contour.get_vertex(v);
                put_point(vertex, k + 1);
                if (curved(vertex))
                {
                    // Here k is the number of the vertex just written. The end k + 1 stays within
                    // the contour even for its last vertex, because the closing point follows it.
                    put<api::element::Memo_arc>(arc_records, a++,
                                                {static_cast<std::int32_t>(k),
                                                 static_cast<std::int32_t>(k + 1),
                                                 vertex.get_angle()});
                }
            }
            put_point(contour.get_vertex(0), first_id);
            // Entry c + 1 is the number of contour c's closing point: 0, 5, 9 in the example.
            end += contour.vertex_count(0) + 1;
            put<std::int32_t>(ends, static_cast<std::int64_t>(c) + 1, end);
        }
    }
    counts = Polygon_counts();
    counts.points = static_cast<std::int32_t>(points);
    counts.contours = static_cast<std::int32_t>(contour_count);
    counts.arcs = static_cast<std::int32_t>(arcs);
    // The fields are overwritten without disposing of what they held, so the memo should come in
    // without handles there. Ids and heights are left as they were when not asked for.
    memo.coordinates = coordinates;
    memo.contour_ends = ends;
    memo.arcs = arc_records;
    if (ids != nullptr)
        memo.vertex_ids = ids;
    if (heights != nullptr)
        memo.heights = heights;
    return true;
}

} // namespace Archi_frame
