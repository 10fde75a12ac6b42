// The wall's plan geometry: its reference line and normals, box, centre line and edge, the
// plan outline the host works out and the band test.

#include "framework/elements/wall.h"

#include "framework/base/exception.h"
#include "framework/database/attribute.h"
#include "framework/database/attribute_comp_wall.h"
#include "framework/elements/host_element_calls.h"
#include "framework/geometry/line_equation.h"
#include "framework/geometry/plane.h"
#include "framework/geometry/polar.h"
#include "platform/api/fourcc.h"

#include <cmath>

namespace Archi_frame
{

namespace api = platform::api;

namespace
{

// Height is dropped so that lengths, directions and normals worked out from the point are those of
// the plan.
Archi_point flat(const Archi_point& p)
{
    return Archi_point(p.x, p.y, 0.0);
}

Archi_point negated_2d(const Archi_point& p)
{
    return Archi_point(-p.x, -p.y, 0.0);
}

// For these two codes the reference line runs through the middle of the thickness, so callers use
// half the thickness and ignore record.offset. The codes still differ in get_oriented_normal,
// which turns the normal round for 3 but not for 1.
bool centred_code(std::int32_t code)
{
    return code == 1 || code == 3;
}

// The size is in bytes, so callers divide by the size of an entry; a null handle counts as empty.
std::size_t handle_size(GSConstHandle handle)
{
    return handle == nullptr ? 0 : static_cast<std::size_t>(BMGetHandleSize(handle));
}

} // namespace

// ---- The reference line and its vectors.

Archi_segment Archi_wall::get_reference_line() const
{
    return Archi_segment(flat(get_begin()), flat(get_end()));
}

Archi_arc_edge Archi_wall::get_arc_edge() const
{
    return Archi_arc_edge(flat(get_begin()), flat(get_end()), record.arc_angle);
}

double Archi_wall::get_radius(bool absolute) const
{
    return get_arc_edge().radius(absolute);
}

Archi_point Archi_wall::get_direction() const
{
    return get_reference_line().direction_2d();
}

double Archi_wall::get_angle() const
{
    return Archi_line_equation(get_begin(), get_end()).angle();
}

Archi_point Archi_wall::get_normal() const
{
    return get_reference_line().normal_vector();
}

// Distances from band() are measured along this vector. across_point repeats the same choice of
// codes for arcs, so the two have to change together.
Archi_point Archi_wall::get_oriented_normal() const
{
    const Archi_point normal = get_normal();
    const std::int32_t code = record.reference_code;
    return code == 0 || code == 3 ? normal * -1.0 : normal;
}

// Compares the offset with half the thickness. With thickness 0.3 and offset 0.1, code 2 gives the
// normal itself and the other codes its negation; with offset 0.2 it is the reverse. An offset of
// exactly half counts with the larger ones.
Archi_point Archi_wall::get_side_normal() const
{
    const double half = record.thickness / 2.0;
    const bool code2 = record.reference_code == 2;
    const bool same = (!code2 && record.offset >= half) || (code2 && half > record.offset);
    return same ? get_normal() : negated_2d(get_normal());
}

// The tests are those of get_side_normal with the comparisons exchanged, the tie included, so for
// the same record the two vectors point opposite ways.
Archi_point Archi_wall::get_other_side_normal() const
{
    const double half = record.thickness / 2.0;
    const bool code2 = record.reference_code == 2;
    const bool same = (!code2 && half > record.offset) || (code2 && record.offset >= half);
    return same ? get_normal() : negated_2d(get_normal());
}

bool Archi_wall::get_box(Archi_box& box)
{
    const Archi_point begin = get_begin();
    const Archi_point end = get_end();
    // Ends that coincide in plan give no direction to build the faces from; box is then left as it
    // was.
    if (begin.equal_2d(end, 8))
        return false;
    // The band's long faces at both ends (the end's own offset and thickness on a trapezoid
    // wall), with an arc's bulge, from the base up by the height.
    const double o = centred_code(record.reference_code) ? record.thickness / 2.0 : record.offset;
    // With thickness 0.3 and offset 0.1 the faces lie at -0.1 and 0.2 along the oriented normal;
    // with a centred code they lie at -0.15 and 0.15.
    const double lo = -o;
    const double hi = lo + record.thickness;
    const double end_thickness = get_end_thickness();
    const double end_o =
        centred_code(record.reference_code) ? end_thickness / 2.0 : get_end_offset();
    const double lo_end = -end_o;
    const double hi_end = lo_end + end_thickness;
    const Archi_arc_edge edge = get_arc_edge();
    // This first box already spans the full height at the begin point, so the faces below only
    // have to widen it in plan, at the base height.
    box = Archi_box(Archi_point(begin.x, begin.y, begin.z),
                    Archi_point(begin.x, begin.y, begin.z + record.height));
    for (const auto& [at_begin, at_end] : {std::pair{lo, lo_end}, std::pair{hi, hi_end}})
    {
        const Archi_arc_edge face(across_point(edge, edge.get_start(), at_begin),
                                  across_point(edge, edge.get_end(), at_end), edge.get_angle());
        Archi_box bounds = face.get_bounds();
        bounds.normalise();
        box.extend(Archi_point(bounds.get_min(0), bounds.get_min(1), begin.z));
        box.extend(Archi_point(bounds.get_max(0), bounds.get_max(1), begin.z));
    }
    return true;
}

// Moves a point of the reference edge across the wall by a signed distance. On an arc the move is
// along the radius, so points moved by the same distance stay on one concentric arc, which lets
// get_centre_edge reuse the arc's angle.
Archi_point Archi_wall::across_point(const Archi_arc_edge& edge, const Archi_point& point,
                                     double distance) const
{
    if (edge.is_straight())
        return flat(point + get_oriented_normal() * distance);
    // The oriented normal points away from the centre on an arc turning left when it is the
    // normal itself, towards it when it is negated; on an arc turning right the other way.
    const bool along_normal = record.reference_code != 0 && record.reference_code != 3;
    // With code 2 on a positive arc of radius 5, a distance of 0.2 gives radius 5.2; with code 0
    // it gives 4.8. An arc turning the other way swaps the two.
    const double outward = (along_normal ? 1.0 : -1.0) * (edge.is_positive() ? 1.0 : -1.0);
    const Archi_point centre = edge.get_centre();
    Archi_polar polar(point - centre);
    polar.distance += outward * distance;
    return flat(centre + Archi_point(polar));
}

// ---- The band and the centre.

bool Archi_wall::band(bool use_core, double& lo, double& hi)
{
    const double o = centred_code(record.reference_code) ? record.thickness / 2.0 : record.offset;
    // A core is looked up only when the fill is negative; otherwise the whole thickness is used
    // even if the core was asked for. On failure lo and hi are not set.
    if (use_core && record.fill < 0)
    {
        std::unique_ptr<Archi_attribute> attribute = composite_of_fill();
        auto* composite = dynamic_cast<Archi_comp_wall*>(attribute.get());
        if (composite == nullptr)
            return false;
        // With offset 0, 0.05 of layers before the core and a core of 0.2, the limits are 0.05 and
        // 0.25.
        lo = -o + composite->thickness_before_core();
        hi = lo + composite->core_thickness();
        return true;
    }
    lo = -o;
    hi = lo + record.thickness;
    return true;
}

// The vector is returned by value, so a missing composite is thrown here, where the other callers
// of band() return false. For thickness 0.3 and offset 0.1 the limits -0.1 and 0.2 give a shift of
// 0.05.
Archi_point Archi_wall::centre_vector(bool use_core)
{
    double lo = 0.0;
    double hi = 0.0;
    if (!band(use_core, lo, hi))
        throw Archi_missing_attribute("Archi_wall::centre_vector");
    return get_oriented_normal() * (lo + (hi - lo) / 2.0);
}

bool Archi_wall::get_centre_line(Archi_segment& line, bool use_core)
{
    // The core's middle is computed from the layers, because the plan outline used further down
    // shows only the whole wall.
    if (use_core && record.fill < 0)
    {
        double lo = 0.0;
        double hi = 0.0;
        if (!band(use_core, lo, hi))
            return false;
        line = get_reference_line() + get_oriented_normal() * (lo + (hi - lo) / 2.0);
        return true;
    }
    if (record.reference_code != 0 && record.reference_code != 2)
    {
        line = get_reference_line();
        return true;
    }
    // With codes 0 and 2 the line joins the middles of the wall's two ends, found on the outline
    // the host returns, so this path fails when that query does.
    std::unique_ptr<Archi_polygon> outline = get_plan_polygon();
    if (!outline)
        return false;
    // Extra points along a straight face would otherwise be taken for the neighbours of a corner
    // in the search below.
    outline->remove_collinear_vertices();
    const Archi_point begin = flat(get_begin());
    const Archi_point end = flat(get_end());
    if (outline->vertex_count(0) < 3)
        return false;
    const std::int32_t i = outline->nearest_vertex_2d(begin);
    const std::int32_t j = outline->nearest_vertex_2d(end);
    // The vertex across the wall's end from the nearest one: of its two neighbours the one
    // that is not the other end's, and where neither is (a curved wall's chords) the one
    // nearer to the end point.
    auto across = [&](std::int32_t at, std::int32_t other, const Archi_point& near)
    {
        const Archi_path_point& next = outline->get_vertex(at + 1);
        const Archi_path_point& previous = outline->get_vertex(at - 1);
        if (next == outline->get_vertex(other))
            return Archi_point(previous);
        if (previous == outline->get_vertex(other))
            return Archi_point(next);
        if (previous.distance_2d(near) < next.distance_2d(near))
            return Archi_point(previous);
        return Archi_point(next);
    };
    Archi_point m1 = flat(Archi_point::mid_point(outline->get_vertex(i), across(i, j, begin)));
    Archi_point m2 = flat(Archi_point::mid_point(outline->get_vertex(j), across(j, i, end)));
    // Keeps the line running from the wall's begin to its end, whichever middle was found first.
    if (m1.distance_2d(begin) > m2.distance_2d(begin))
        std::swap(m1, m2);
    line = Archi_segment(m1, m2);
    return true;
}

// Unlike get_centre_line, this keeps the curve of an arc and needs no outline from the host, only
// the record and, for a core, the composite.
bool Archi_wall::get_centre_edge(Archi_arc_edge& edge, bool use_core)
{
    double lo = 0.0;
    double hi = 0.0;
    if (!band(use_core, lo, hi))
        return false;
    const double mid = lo + (hi - lo) / 2.0;
    const Archi_arc_edge reference = get_arc_edge();
    edge = Archi_arc_edge(across_point(reference, reference.get_start(), mid),
                          across_point(reference, reference.get_end(), mid), reference.get_angle());
    return true;
}

bool Archi_wall::get_opposite_line(Archi_segment& line)
{
    std::unique_ptr<Archi_polygon> outline = get_plan_polygon();
    if (!outline)
        return false;
    const Archi_point begin = flat(get_begin());
    const Archi_point end = flat(get_end());
    std::vector<Archi_point> others;
    // Dropping the corners that lie on the reference line's ends leaves the opposite face. A
    // four-cornered outline leaves two points; any other number left over, as when the reference
    // line runs through the middle, makes the call fail.
    for (std::int32_t k = 0; k < outline->vertex_count(0); ++k)
    {
        const Archi_point p = flat(outline->get_vertex(k));
        if (!p.equal_2d(begin, 6) && !p.equal_2d(end, 6))
            others.push_back(p);
    }
    if (others.size() != 2)
        return false;
    line = Archi_segment(others.front(), others.back());
    if (line.direction_2d() != get_reference_line().direction_2d())
        line = Archi_segment(others.back(), others.front());
    return true;
}

// ---- The plan outline.

std::unique_ptr<Archi_polygon> Archi_wall::plan_polygon_of(std::int32_t contours,
                                                           const Memo_record& memo)
{
    if (contours < 1 || memo.coordinates == nullptr || memo.contour_ends == nullptr)
        return nullptr;
    // The division drops a partial entry at the end of a handle, so the counts cover whole entries
    // only.
    const std::size_t points = handle_size(memo.coordinates) / sizeof(api::Coord_2d);
    const std::size_t ends = handle_size(memo.contour_ends) / sizeof(std::uint32_t);
    // Entries 0 to the count of the ends, and every end naming a point the handle holds.
    if (ends == 0 || static_cast<std::size_t>(contours) > ends - 1)
        return nullptr;
    std::vector<std::uint32_t> end_of(static_cast<std::size_t>(contours) + 1);
    std::memcpy(end_of.data(), *memo.contour_ends, end_of.size() * sizeof(std::uint32_t));
    auto polygon = std::make_unique<Archi_polygon>(false, 5);
    for (std::size_t k = 1; k < end_of.size(); ++k)
    {
        // Ends of 0 and 5 give first 1 and last 5: points 1 to 4 become vertices, while point 0
        // and the contour's final point are left out. The sum is made in 64 bits so that the
        // largest 32-bit end cannot wrap to 0.
        const std::uint64_t first = static_cast<std::uint64_t>(end_of[k - 1]) + 1;
        const std::uint64_t last = end_of[k];
        // Checking last against the number of points keeps each read in the loop inside the
        // handle.
        if (last >= points || last < end_of[k - 1])
            return nullptr;
        for (std::uint64_t at = first; at < last; ++at)
        {
            api::Coord_2d coord;
            std::memcpy(&coord, *memo.coordinates + at * sizeof coord, sizeof coord);
            if (!std::isfinite(coord.x) || !std::isfinite(coord.y))
                return nullptr;
            polygon->add_vertex(Archi_point(coord.x, coord.y, 0.0), -1, true);
        }
    }
    if (!polygon->is_valid())
        return nullptr;
    return polygon;
}

std::unique_ptr<Archi_polygon> Archi_wall::get_plan_polygon()
{
    // The header is refreshed before the query, which is handed a block of this same record. The
    // memo is disposed of whether or not the query succeeds; the polygon holds its own vertices by
    // then.
    record.header = get_header();
    Memo_record memo;
    std::unique_ptr<Archi_polygon> polygon;
    if (host_database_call(api::fourcc("POLY"), &record.poly, &memo) == api::err_ok)
        polygon = plan_polygon_of(record.outline_contours, memo);
    host_dispose_memo(memo);
    return polygon;
}

// Tests a band around the straight line between the ends: a curved wall is tested by its chord,
// and the wall's thickness plays no part.
bool Archi_wall::contains_point(const Archi_point& point, double dx, double dy)
{
    const Archi_point begin = flat(get_begin());
    const Archi_point end = flat(get_end());
    if (begin.equal_2d(end, 8))
        return false;
    const Archi_matrix turn = Archi_plane(begin, end, 2).to_local_rotation();
    const Archi_point p = (flat(point) - begin) * turn;
    const Archi_point e = (end - begin) * turn;
    // For a wall 5 long with dx 0.1 and dy 0.2, the point may lie from -0.1 to 5.1 along the wall
    // and up to 0.2 to either side.
    const Archi_box band(Archi_point(-dx, -dy, 0.0), Archi_point(e.x + dx, dy, 0.0));
    return band.contains_2d(p);
}

} // namespace Archi_frame
