// The edge of a 3D body: its lists and the plane arithmetic of the cuts.

#include "framework/model3d/3d_edge.h"

#include "framework/geometry/matrix.h"
#include "framework/geometry/plane.h"
#include "framework/model3d/3d_vertex.h"

#include <algorithm>
#include <cmath>

namespace Archi_frame
{

namespace
{

// Sorts an edge by how its two ends lie against a plane and derives from that class the crossing
// point and the side. The local helpers work on two bare points: the plain methods pass the
// vertices as they stand, the in-plane ones pass copies moved into the plane's frame and turn a
// resulting point or side back. The remaining methods compare list pointers or measure between the
// first two vertices.
constexpr double contact = 1e-5;

// Keeps the order of the rest and deletes no object. Taking out vertex 0 of an edge therefore
// moves vertex 1 to entry 0.
template <class T> void remove_first(std::vector<T*>& list, const T* item)
{
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end())
        list.erase(found);
}

std::int32_t classify_points(const Archi_point& a, const Archi_point& b)
{
    const double ay = a.y;
    const double by = b.y;
    if (std::fabs(ay) <= contact && std::fabs(by) <= contact)
        return 1;
    if (std::fabs(ay) < contact)
        return 2;
    if (std::fabs(by) < contact)
        return 3;
    // Neither y is zero here, as the tests above took out values below the tolerance, so each
    // division gives 1 or -1; ends at 2 and -3 differ and fall to class 4.
    if (std::fabs(ay) / ay == std::fabs(by) / by)
        return 0;
    return 4;
}

Archi_point crossing_of(const Archi_point& a, const Archi_point& b, std::int32_t kind)
{
    switch (kind)
    {
    case 2:
        return a;
    case 3:
        return b;
    case 4:
    {
        const Archi_point d = b - a;
        // Opposite signs keep d.y, and so the sine, from zero; d.x = 0 gives a right angle. From
        // (0, -1, 0) to (2, 1, 4) the angle is 45 degrees, run 2.83 and d.z / run 1.41, so the
        // passage is (1, 0, 2).
        const double angle = std::atan(d.y / d.x);
        const double run = d.y / std::sin(angle);
        const double slope = std::atan(d.z / run);
        return Archi_point(a.x - a.y / std::tan(angle), 0.0,
                           a.z + (-a.y / std::sin(angle)) * std::tan(slope));
    }
    default:
        return Archi_point();
    }
}

Archi_point side_of(const Archi_point& a, const Archi_point& b, std::int32_t kind)
{
    if (kind != 0 && kind != 2 && kind != 3)
        return Archi_point();
    // The farther end decides because a touching end may lie a hair across the plane: y of
    // -0.000001 and 4 is class 2 with side +1.
    const double far_y = std::fabs(a.y) > std::fabs(b.y) ? a.y : b.y;
    return Archi_point(0.0, far_y > 0.0 ? 1.0 : -1.0, 0.0);
}

Archi_point to_plane_frame(const Archi_point& point, const Archi_plane& plane)
{
    // Shift first, then turn; get_crossing_in_plane undoes the two in reverse order.
    return (point + plane.origin_offset()) * plane.to_local_rotation();
}

} // namespace

Archi_3d_edge::Archi_3d_edge(const Archi_3d_edge& other, Without_links)
    : index(other.index), carried_16(other.carried_16), carried_22(other.carried_22)
{
}

void Archi_3d_edge::remove_polygon(const Archi_3d_polygon* polygon)
{
    remove_first(polygons, polygon);
}

void Archi_3d_edge::remove_vertex(const Archi_3d_vertex* vertex)
{
    remove_first(vertices, vertex);
}

std::int32_t Archi_3d_edge::classify() const
{
    if (!has_ends())
        return 0;
    return classify_points(vertices[0]->get_point(), vertices[1]->get_point());
}

Archi_point Archi_3d_edge::get_crossing() const
{
    if (!has_ends())
        return Archi_point();
    const Archi_point a = vertices[0]->get_point();
    const Archi_point b = vertices[1]->get_point();
    return crossing_of(a, b, classify_points(a, b));
}

Archi_point Archi_3d_edge::get_side() const
{
    if (!has_ends())
        return Archi_point();
    const Archi_point a = vertices[0]->get_point();
    const Archi_point b = vertices[1]->get_point();
    return side_of(a, b, classify_points(a, b));
}

std::int32_t Archi_3d_edge::classify_in_plane(const Archi_plane& plane) const
{
    if (!has_ends())
        return 0;
    return classify_points(to_plane_frame(vertices[0]->get_point(), plane),
                           to_plane_frame(vertices[1]->get_point(), plane));
}

Archi_point Archi_3d_edge::get_crossing_in_plane(const Archi_plane& plane) const
{
    if (!has_ends())
        return Archi_point();
    const Archi_point a = to_plane_frame(vertices[0]->get_point(), plane);
    const Archi_point b = to_plane_frame(vertices[1]->get_point(), plane);
    // For classes 0 and 1 the zero point comes back as the plane's own point, so the class is
    // needed to tell it from a real crossing.
    return crossing_of(a, b, classify_points(a, b)) * plane.from_local_rotation() +
           plane.get_point();
}

Archi_point Archi_3d_edge::get_side_in_plane(const Archi_plane& plane) const
{
    if (!has_ends())
        return Archi_point();
    const Archi_point a = to_plane_frame(vertices[0]->get_point(), plane);
    const Archi_point b = to_plane_frame(vertices[1]->get_point(), plane);
    return side_of(a, b, classify_points(a, b)) * plane.from_local_rotation();
}

bool Archi_3d_edge::shares_vertex(const Archi_3d_edge& other) const
{
    const std::size_t mine = std::min<std::size_t>(vertices.size(), 2);
    const std::size_t theirs = std::min<std::size_t>(other.vertices.size(), 2);
    for (std::size_t i = 0; i < mine; ++i)
        for (std::size_t j = 0; j < theirs; ++j)
            if (vertices[i] == other.vertices[j])
                return true;
    return false;
}

bool Archi_3d_edge::shares_polygon(const Archi_3d_edge& other) const
{
    const std::size_t mine = std::min<std::size_t>(polygons.size(), 2);
    const std::size_t theirs = std::min<std::size_t>(other.polygons.size(), 2);
    for (std::size_t i = 0; i < mine; ++i)
        for (std::size_t j = 0; j < theirs; ++j)
            if (polygons[i] == other.polygons[j])
                return true;
    return false;
}

bool Archi_3d_edge::connects(const Archi_3d_edge& a, const Archi_3d_edge& b) const
{
    // In a chain 1-2, 2-3, 3-4 the middle edge connects the outer two; in a triangle a and b
    // already meet, so the answer is false.
    if (a.shares_vertex(b))
        return false;
    return shares_vertex(a) && shares_vertex(b);
}

double Archi_3d_edge::get_length() const
{
    if (!has_ends())
        return 0.0;
    return vertices[0]->get_point().distance(vertices[1]->get_point());
}

double Archi_3d_edge::slope_ratio(std::uint32_t i, std::uint32_t j) const
{
    if (!has_ends())
        return 1e99;
    const Archi_point a = vertices[0]->get_point();
    const Archi_point b = vertices[1]->get_point();
    const double di = b.get_axis(i) - a.get_axis(i);
    const double dj = b.get_axis(j) - a.get_axis(j);
    if (std::fabs(dj) <= contact)
        return 1e99;
    const double ratio = std::fabs(di) / std::fabs(dj);
    // Axis j alone sets the sign: from (0, 0, 0) to (4, 0, 3) z over x is 0.75, with the ends
    // swapped -0.75, and with z at -3 still 0.75.
    return a.get_axis(j) > b.get_axis(j) ? -ratio : ratio;
}

} // namespace Archi_frame
