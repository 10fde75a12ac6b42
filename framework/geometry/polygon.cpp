// Construction, holes, vertex access and transformations of polygons.

#include "framework/geometry/polygon.h"

#include <utility>

#include "framework/base/exception.h"
#include "framework/geometry/matrix.h"

namespace Archi_frame
{

// Builds and edits a closed outer contour together with the holes it owns, which callers number
// from 1 and the vector stores from 0. Flattening, rounding, setting heights and transforming go
// through the holes first, each hole handling itself by the same method, and then the contour.
// Vertex edits reach the outer contour alone; a hole's vertices are edited through get_hole.
// Changes that could turn the running direction reset the cached orientation to 0, and each hole
// keeps a cache of its own.
Archi_polygon::Archi_polygon(bool is_hole, std::uint32_t capacity)
    : hole(is_hole), contour(capacity, true)
{
}

Archi_polygon::Archi_polygon(const Archi_path& path, bool is_hole) : hole(is_hole), contour(path)
{
    contour.set_closed(true);
}

Archi_polygon::Archi_polygon(const Archi_box& box, bool is_hole) : hole(is_hole), contour(5, true)
{
    const Archi_point& first = box.get_first();
    const Archi_point& second = box.get_second();
    // For corners (0, 0) and (4, 3) the contour runs (0, 0), (4, 0), (4, 3), (0, 3). The box's own
    // corners are passed on with their z, while the two derived corners get z = 0.
    contour.add_point(first, -1, true);
    contour.add_point(Archi_point(second.get_x(), first.get_y(), 0.0), -1, true);
    contour.add_point(second, -1, true);
    contour.add_point(Archi_point(first.get_x(), second.get_y(), 0.0), -1, true);
    contour.set_closed(true);
}

// The copy is deep: each hole is cloned through this same constructor, so the two polygons share
// no hole. The cached orientation can be taken over because the contour is identical.
Archi_polygon::Archi_polygon(const Archi_polygon& other)
    : hole(other.hole), orientation(other.orientation), contour(other.contour)
{
    holes.reserve(other.holes.size());
    for (const auto& h : other.holes)
    {
        holes.push_back(std::make_unique<Archi_polygon>(*h));
    }
}

Archi_polygon::~Archi_polygon()
{
    clear();
}

Archi_polygon& Archi_polygon::operator=(const Archi_polygon& other)
{
    if (this == &other)
    {
        return *this;
    }
    // The copy is finished before anything here is released, so an exception while copying leaves
    // this polygon as it was, and other may even be one of its own holes.
    Archi_polygon copy(other);
    *this = std::move(copy);
    return *this;
}

Archi_polygon& Archi_polygon::operator=(const Archi_path& path)
{
    // Clearing first would empty the very path that is about to be copied.
    if (&path == &contour)
    {
        return *this;
    }
    clear();
    contour = path;
    contour.set_closed(true);
    return *this;
}

void Archi_polygon::clear()
{
    holes.clear();
    contour.clear();
    contour.set_closed(true);
    forget_orientation();
}

void Archi_polygon::copy_holes(const Archi_polygon& other)
{
    if (this == &other)
    {
        return;
    }
    // The clones are gathered apart and swapped in at the end: the old holes survive a failed
    // copy, and other may itself be one of them.
    std::vector<std::unique_ptr<Archi_polygon>> copies;
    copies.reserve(other.holes.size());
    for (const auto& h : other.holes)
    {
        copies.push_back(std::make_unique<Archi_polygon>(*h));
    }
    holes = std::move(copies);
}

Archi_polygon& Archi_polygon::get_hole(std::int32_t number)
{
    if (number < 1 || number > hole_count())
    {
        throw Archi_except_badindex("Polygon");
    }
    return *holes[static_cast<std::size_t>(number - 1)];
}

const Archi_polygon& Archi_polygon::get_hole(std::int32_t number) const
{
    if (number < 1 || number > hole_count())
    {
        throw Archi_except_badindex("Polygon");
    }
    return *holes[static_cast<std::size_t>(number - 1)];
}

// On true the polygon belongs to this one and is deleted with it, so it must come from new and
// have no other owner. On false, which null and the polygon itself also give, ownership does not
// move.
bool Archi_polygon::add_hole(Archi_polygon* polygon)
{
    if (hole || polygon == nullptr || polygon == this)
    {
        return false;
    }
    polygon->hole = true;
    polygon->orientation = 0;
    holes.emplace_back(polygon);
    return true;
}

// Later holes move down by one: after hole 1 is removed, the former hole 2 answers to number 1.
// Unlike get_hole, a bad number is ignored without an exception.
void Archi_polygon::remove_hole(std::int32_t number)
{
    if (number < 1 || number > hole_count())
    {
        return;
    }
    holes.erase(holes.begin() + (number - 1));
}

// With 4 outer vertices and holes of 3 and 5, number -1 gives 12, number 2 gives 5 and number 3
// gives 0.
std::int32_t Archi_polygon::vertex_count(std::int32_t contour_number) const
{
    if (hole || contour_number == 0)
    {
        return contour.vertex_count();
    }
    if (contour_number == -1)
    {
        std::int32_t total = contour.vertex_count();
        for (const auto& h : holes)
        {
            total += h->contour.vertex_count();
        }
        return total;
    }
    if (contour_number >= 1 && contour_number <= hole_count())
    {
        return holes[static_cast<std::size_t>(contour_number - 1)]->contour.vertex_count();
    }
    return 0;
}

std::int32_t Archi_polygon::edge_count(bool with_holes) const
{
    std::int32_t total = contour.edge_count();
    if (with_holes)
    {
        for (const auto& h : holes)
        {
            total += h->contour.edge_count();
        }
    }
    return total;
}

// Holes are always included here, whereas edge_count leaves that to its caller.
std::int32_t Archi_polygon::arc_count() const
{
    std::int32_t total = contour.arc_count();
    for (const auto& h : holes)
    {
        total += h->arc_count();
    }
    return total;
}

Archi_path_point& Archi_polygon::get_vertex(std::int32_t index)
{
    // The cache is cleared now, before the caller writes. A reference kept past a later
    // orientation query would change the vertex without clearing it again.
    forget_orientation();
    return contour.get_vertex(index);
}

const Archi_path_point& Archi_polygon::get_vertex(std::int32_t index) const
{
    return contour.get_vertex(index);
}

Archi_arc_edge Archi_polygon::get_edge(std::int32_t index, bool with_holes) const
{
    if (!with_holes || index < contour.edge_count())
    {
        return contour.get_edge(index);
    }
    // The index becomes relative to the holes and shrinks by each hole passed. With 4 outer edges
    // and one hole of 3, index 5 becomes 1, the hole's second edge; index 7 becomes 3, passes the
    // hole and ends at the zero edge.
    index -= contour.edge_count();
    for (const auto& h : holes)
    {
        const std::int32_t edges = h->contour.edge_count();
        if (index < edges)
        {
            return h->contour.get_edge(index);
        }
        index -= edges;
    }
    return Archi_arc_edge();
}

bool Archi_polygon::add_vertex(const Archi_point& point, std::int32_t index, bool unique)
{
    const bool added = contour.add_point(point, index, unique);
    // A refused point leaves the cached orientation valid.
    if (added)
    {
        forget_orientation();
    }
    return added;
}

void Archi_polygon::add_point(const Archi_point& point, std::int32_t index, bool unique)
{
    add_vertex(point, index, unique);
}

bool Archi_polygon::add_path_point(const Archi_path_point& vertex, std::int32_t index, bool unique)
{
    const bool added = contour.add_vertex(vertex, index, unique);
    if (added)
    {
        forget_orientation();
    }
    return added;
}

bool Archi_polygon::add_points(const std::vector<Archi_point>& points, std::int32_t index,
                               bool unique)
{
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        // Starting at 2, three points go to 2, 3 and 4, which keeps their order; -1 is passed on
        // unchanged so that each one is appended.
        const std::int32_t at = index == -1 ? -1 : index + static_cast<std::int32_t>(i);
        add_vertex(points[i], at, unique);
    }
    return true;
}

void Archi_polygon::remove_vertex(std::int32_t index)
{
    const std::int32_t before = contour.vertex_count();
    contour.remove_vertices(index, 1);
    // Comparing the counts shows whether a vertex really went; only then is the orientation
    // forgotten.
    if (contour.vertex_count() != before)
    {
        forget_orientation();
    }
}

void Archi_polygon::flatten()
{
    for (auto& h : holes)
    {
        h->flatten();
    }
    contour.flatten();
    forget_orientation();
}

void Archi_polygon::set_z(double z)
{
    for (auto& h : holes)
    {
        h->set_z(z);
    }
    const std::int32_t count = contour.vertex_count();
    for (std::int32_t i = 0; i < count; ++i)
    {
        // Going to the contour directly avoids clearing the cache for each vertex; once after the
        // loop is enough.
        contour.get_vertex(i).set_z(z);
    }
    forget_orientation();
}

void Archi_polygon::round(std::int32_t places)
{
    for (auto& h : holes)
    {
        h->round(places);
    }
    contour.round(places);
    forget_orientation();
}

Archi_polygon& Archi_polygon::operator+=(const Archi_point& offset)
{
    for (auto& h : holes)
    {
        *h += offset;
    }
    contour += offset;
    return *this;
}

Archi_polygon& Archi_polygon::operator-=(const Archi_point& offset)
{
    for (auto& h : holes)
    {
        *h -= offset;
    }
    contour -= offset;
    return *this;
}

Archi_polygon& Archi_polygon::operator*=(const Archi_matrix& matrix)
{
    for (auto& h : holes)
    {
        *h *= matrix;
    }
    contour *= matrix;
    // A matrix can mirror the contour and so reverse its direction. The holes have already cleared
    // their own caches in the loop above.
    forget_orientation();
    return *this;
}

Archi_polygon Archi_polygon::operator+(const Archi_point& offset) const
{
    Archi_polygon result(*this);
    result += offset;
    return result;
}

Archi_polygon Archi_polygon::operator-(const Archi_point& offset) const
{
    Archi_polygon result(*this);
    result -= offset;
    return result;
}

Archi_polygon Archi_polygon::operator*(const Archi_matrix& matrix) const
{
    Archi_polygon result(*this);
    result *= matrix;
    return result;
}

Archi_polygon Archi_polygon::rotated(const Archi_point& centre, double angle) const
{
    Archi_polygon result(*this);
    // The centre is moved to the origin, the turn is made there, and the move is undone; the order
    // matters because the matrix turns about the origin. For centre (2, 1) and a quarter turn, (3,
    // 1) becomes (1, 0), then (0, 1), then (2, 2).
    result -= centre;
    // The matrix counts its angle the opposite way to this method's counterclockwise angle, hence
    // the minus sign.
    result *= Archi_matrix::rotation(-angle);
    result += centre;
    return result;
}

} // namespace Archi_frame
