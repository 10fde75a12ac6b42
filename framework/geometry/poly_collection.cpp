// Polygon collections: construction, list handling, bounds and transformations. The passes that
// reshape the list are in poly_collection_passes.cpp.

#include "framework/geometry/poly_collection.h"

#include <utility>

#include "framework/base/exception.h"
#include "framework/geometry/matrix.h"

namespace Archi_frame
{

Archi_poly_collection::Archi_poly_collection(const Archi_polygon& polygon)
{
    add_polygon(polygon);
}

Archi_poly_collection::Archi_poly_collection(const std::vector<Archi_polygon>& list)
{
    add_polygons(list);
}

Archi_poly_collection::Archi_poly_collection(const Archi_poly_collection& other)
{
    copy_from(other);
}

Archi_poly_collection::~Archi_poly_collection()
{
    clear();
}

Archi_poly_collection& Archi_poly_collection::operator=(const Archi_poly_collection& other)
{
    copy_from(other);
    return *this;
}

void Archi_poly_collection::copy_from(const Archi_poly_collection& other)
{
    // Without this return, assigning a collection to itself would replace every polygon by a new
    // copy and leave pointers obtained from get_polygon dangling.
    if (this == &other)
    {
        return;
    }
    // The copies are made first, so that a failing copy leaves this collection as it was.
    owned_list copies;
    copies.reserve(other.polygons.size());
    for (const auto& p : other.polygons)
    {
        copies.push_back(std::make_unique<Archi_polygon>(*p));
    }
    // The former polygons are deleted here, so pointers to them from get_polygon end with this
    // line.
    polygons = std::move(copies);
}

void Archi_poly_collection::clear()
{
    polygons.clear();
}

// With three polygons, 0 to 3 and -1 are accepted, 3 and -1 both meaning the end; 4 and -2 throw.
// The exception carries the name add_polygon for add_polygons as well.
std::size_t Archi_poly_collection::insertion_place(std::int32_t index, std::size_t count) const
{
    if (index == -1)
    {
        return count;
    }
    if (index < 0 || static_cast<std::size_t>(index) > count)
    {
        throw Archi_except_badindex("Archi_poly_collection::add_polygon");
    }
    return static_cast<std::size_t>(index);
}

void Archi_poly_collection::add_polygon(const Archi_polygon& polygon, std::int32_t index)
{
    const std::size_t place = insertion_place(index, polygons.size());
    polygons.insert(polygons.begin() + static_cast<std::ptrdiff_t>(place),
                    std::make_unique<Archi_polygon>(polygon));
}

void Archi_poly_collection::add_polygon(Archi_polygon&& polygon, std::int32_t index)
{
    // The index is checked before the polygon is moved from, so a rejected index leaves the
    // caller's polygon untouched.
    const std::size_t place = insertion_place(index, polygons.size());
    polygons.insert(polygons.begin() + static_cast<std::ptrdiff_t>(place),
                    std::make_unique<Archi_polygon>(std::move(polygon)));
}

void Archi_poly_collection::add_polygons(const std::vector<Archi_polygon>& list, std::int32_t index)
{
    // One place is worked out for the whole list, which then goes in as a block and keeps its
    // order. Two polygons inserted at index 1 take positions 1 and 2, and the former polygon 1
    // moves to 3. The copies are finished before the insertion, so a failing copy leaves the
    // collection unchanged.
    const std::size_t place = insertion_place(index, polygons.size());
    owned_list copies;
    copies.reserve(list.size());
    for (const Archi_polygon& p : list)
    {
        copies.push_back(std::make_unique<Archi_polygon>(p));
    }
    polygons.insert(polygons.begin() + static_cast<std::ptrdiff_t>(place),
                    std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
}

void Archi_poly_collection::remove_polygons(std::int32_t index, std::int32_t count)
{
    for (std::int32_t k = 0; k < count; ++k)
    {
        // The size is read again in each round because it shrinks with each deletion. With four
        // polygons, index 2 and count 5, two polygons go and the other three rounds do nothing. A
        // negative index deletes nothing.
        if (index >= 0 && index < size())
        {
            polygons.erase(polygons.begin() + index);
        }
    }
}

Archi_polygon* Archi_poly_collection::get_polygon(std::int32_t index)
{
    // The lookup is written once, in the const overload. Casting const away is allowed because the
    // collection owns its polygons as non-const objects.
    const auto* self = this;
    return const_cast<Archi_polygon*>(self->get_polygon(index));
}

const Archi_polygon* Archi_poly_collection::get_polygon(std::int32_t index) const
{
    const std::int32_t count = size();
    // An empty collection must be turned away first, since the remainder below would divide by
    // zero.
    if (count == 0)
    {
        throw Archi_except_badindex("Archi_poly_collection::get_polygon");
    }
    // The remainder keeps the sign of the index, hence the correction below. With four polygons,
    // -1 stays -1 and becomes 3, -5 also ends at 3, and 5 gives 1.
    std::int32_t wrapped = index % count;
    if (wrapped < 0)
    {
        wrapped += count;
    }
    return polygons[static_cast<std::size_t>(wrapped)].get();
}

Archi_box Archi_poly_collection::get_bounds() const
{
    // A polygon below two vertices has no extent (its bounds are the zero box), so it would
    // only drag the origin in.
    Archi_box box;
    bool first = true;
    for (const auto& p : polygons)
    {
        if (p->vertex_count(0) < 2)
        {
            continue;
        }
        // The first usable box replaces the initial zero box; extending that one instead would
        // stretch the result to the origin.
        if (first)
        {
            box = p->get_bounds();
            first = false;
        }
        else
        {
            box.extend(p->get_bounds());
        }
    }
    return box;
}

Archi_point Archi_poly_collection::top_point() const
{
    Archi_point top;
    bool found = false;
    for (const auto& p : polygons)
    {
        if (!p->is_valid())
        {
            continue;
        }
        const Archi_point candidate = p->get_vertex(p->top_vertex());
        // The found flag lets the first candidate win even when its y is negative, where a
        // comparison with the initial (0, 0, 0) would reject it. The strict comparison keeps the
        // earlier of equally high vertices.
        if (!found || candidate.get_y() > top.get_y())
        {
            top = candidate;
            found = true;
        }
    }
    return top;
}

void Archi_poly_collection::round(std::int32_t places)
{
    for (auto& p : polygons)
    {
        p->round(places);
    }
}

void Archi_poly_collection::set_orientation(std::uint32_t code)
{
    for (auto& p : polygons)
    {
        p->set_orientation(code);
    }
}

void Archi_poly_collection::remove_holes()
{
    for (auto& p : polygons)
    {
        // Holes go from the last one down, with the count read again each time. The loop relies on
        // remove_hole lowering the count; otherwise it would not end.
        while (p->hole_count() > 0)
        {
            p->remove_hole(p->hole_count());
        }
    }
}

void Archi_poly_collection::crossing_points(const Archi_segment& segment, bool with_holes,
                                            std::vector<Archi_point>& points) const
{
    // The list is not emptied first, so points the caller already holds stay in front. A point
    // where two polygons meet the segment is not filtered out here.
    for (const auto& p : polygons)
    {
        p->crossing_points(segment, with_holes, points);
    }
}

Archi_poly_collection& Archi_poly_collection::operator+=(const Archi_point& offset)
{
    // The polygons are changed in place, so pointers from get_polygon stay valid, unlike after
    // copy_from.
    for (auto& p : polygons)
    {
        *p += offset;
    }
    return *this;
}

Archi_poly_collection& Archi_poly_collection::operator-=(const Archi_point& offset)
{
    for (auto& p : polygons)
    {
        *p -= offset;
    }
    return *this;
}

Archi_poly_collection& Archi_poly_collection::operator*=(const Archi_matrix& matrix)
{
    for (auto& p : polygons)
    {
        *p *= matrix;
    }
    return *this;
}

Archi_poly_collection Archi_poly_collection::operator+(const Archi_point& offset) const
{
    // The work is done on a deep copy, so this collection and its polygons stay as they are.
    Archi_poly_collection result(*this);
    result += offset;
    return result;
}

Archi_poly_collection Archi_poly_collection::operator-(const Archi_point& offset) const
{
    Archi_poly_collection result(*this);
    result -= offset;
    return result;
}

Archi_poly_collection Archi_poly_collection::operator*(const Archi_matrix& matrix) const
{
    Archi_poly_collection result(*this);
    result *= matrix;
    return result;
}

Archi_poly_collection& Archi_poly_collection::operator+=(const Archi_poly_collection& other)
{
    // Copies first: adding a collection to itself copies each polygon once.
    owned_list copies;
    // Inserting straight into the list while looping over it would invalidate the loop's iterators
    // when both operands are the same collection. A failing copy also leaves the list unchanged.
    copies.reserve(other.polygons.size());
    for (const auto& p : other.polygons)
    {
        copies.push_back(std::make_unique<Archi_polygon>(*p));
    }
    polygons.insert(polygons.end(), std::make_move_iterator(copies.begin()),
                    std::make_move_iterator(copies.end()));
    return *this;
}

Archi_poly_collection Archi_poly_collection::operator+(const Archi_poly_collection& other) const
{
    // The result holds this collection's polygons first, then the other's, each group in its own
    // order. Overlapping polygons are not united by this; that is left to unify.
    Archi_poly_collection result(*this);
    result += other;
    return result;
}

} // namespace Archi_frame
