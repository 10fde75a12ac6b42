// The stand-in's reading of a wall record: its refusals and the band it occupies in plan.

#include "host/wall_outline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace host
{

namespace el = platform::api::element;
using platform::api::Coord_2d;

namespace
{

constexpr double pi = std::numbers::pi;
constexpr double full_turn = 2.0 * pi;
constexpr double chord_step = pi / 18.0; // ten degrees
constexpr double straight_below = 1e-9;

struct Band_frame
{
    Coord_2d begin, end;
    double length = 0.0;
    double dx = 0.0, dy = 0.0; // the reference line's unit direction
    double nx = 0.0, ny = 0.0; // the oriented normal
    double lo = 0.0, hi = 0.0, lo_end = 0.0, hi_end = 0.0;
};

bool all_finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool is_trapezoid(const el::Wall_record& wall)
{
    return wall.kind == 1;
}

// lo and hi of the band for a thickness and an offset.
void band_range(const el::Wall_record& wall, double thickness, double offset, double& lo,
                double& hi)
{
    const bool centred = wall.reference_code == 1 || wall.reference_code == 3;
    lo = centred ? -thickness / 2.0 : -offset;
    hi = lo + thickness;
}

Band_frame frame_of(const el::Wall_record& wall)
{
    Band_frame f;
    f.begin = Coord_2d{wall.begin_x, wall.begin_y};
    f.end = Coord_2d{wall.end_x, wall.end_y};
    f.length = std::hypot(f.end.x - f.begin.x, f.end.y - f.begin.y);
    f.dx = (f.end.x - f.begin.x) / f.length;
    f.dy = (f.end.y - f.begin.y) / f.length;
    // The direction turned a quarter turn clockwise, negated for codes 0 and 3.
    const double sign = wall.reference_code == 0 || wall.reference_code == 3 ? -1.0 : 1.0;
    f.nx = sign * f.dy;
    f.ny = sign * -f.dx;
    band_range(wall, wall.thickness, wall.offset, f.lo, f.hi);
    if (is_trapezoid(wall))
        band_range(wall, wall.end_thickness, wall.end_offset, f.lo_end, f.hi_end);
    else
    {
        f.lo_end = f.lo;
        f.hi_end = f.hi;
    }
    return f;
}

bool is_curved(const el::Wall_record& wall)
{
    return std::fabs(wall.arc_angle) >= straight_below;
}

// The arc's centre and radius (the arc turns left from begin to end for a positive angle).
void arc_of(const el::Wall_record& wall, const Band_frame& f, Coord_2d& centre, double& radius)
{
    const double half = wall.arc_angle / 2.0;
    const double reach = (f.length / 2.0) / std::tan(half);
    centre = Coord_2d{(f.begin.x + f.end.x) / 2.0 - f.dy * reach,
                      (f.begin.y + f.end.y) / 2.0 + f.dx * reach};
    radius = std::fabs((f.length / 2.0) / std::sin(half));
}

// How far a point at normal distance t lies from the arc's centre: the normal points away from
// the centre on an arc turning left, towards it on one turning right.
double radius_at(const el::Wall_record& wall, const Band_frame& f, double radius, double t)
{
    const double outward = (wall.arc_angle > 0.0 ? 1.0 : -1.0) * (f.nx * f.dy - f.ny * f.dx);
    // nx * dy - ny * dx is +1 when the oriented normal is the clockwise turn of the direction.
    return radius + outward * t;
}

bool all_finite_points(const std::vector<Coord_2d>& points)
{
    return std::all_of(points.begin(), points.end(),
                       [](const Coord_2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// The band's corners once round must be distinct and enclose an area: coordinates so far from
// the origin that the thickness is lost in their precision collapse the band onto its line.
bool band_encloses(const Wall_band& band)
{
    std::vector<Coord_2d> loop = band.lo_side;
    loop.insert(loop.end(), band.hi_side.rbegin(), band.hi_side.rend());
    double twice_area = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i)
    {
        const Coord_2d& a = loop[i];
        const Coord_2d& b = loop[(i + 1) % loop.size()];
        if (a.x == b.x && a.y == b.y)
            return false;
        // Taken from the first corner, so that far-off coordinates do not overflow.
        twice_area += (a.x - loop[0].x) * (b.y - loop[0].y) - (b.x - loop[0].x) * (a.y - loop[0].y);
    }
    return std::isfinite(twice_area) && twice_area != 0.0;
}

Wall_band make_band(const el::Wall_record& wall)
{
    Wall_band band;
    const Band_frame f = frame_of(wall);
    if (!is_curved(wall))
    {
        auto at = [&](const Coord_2d& p, double t) {
            return Coord_2d{p.x + f.nx * t, p.y + f.ny * t};
        };
        band.lo_side = {at(f.begin, f.lo), at(f.end, f.lo_end)};
        band.hi_side = {at(f.begin, f.hi), at(f.end, f.hi_end)};
        return band;
    }
    Coord_2d centre;
    double radius = 0.0;
    arc_of(wall, f, centre, radius);
    const double start = std::atan2(f.begin.y - centre.y, f.begin.x - centre.x);
    const int chords =
        std::max(1, static_cast<int>(std::ceil(std::fabs(wall.arc_angle) / chord_step - 1e-9)));
    for (int i = 0; i <= chords; ++i)
    {
        const double share = static_cast<double>(i) / chords;
        const double angle = start + wall.arc_angle * share;
        const double lo = f.lo + (f.lo_end - f.lo) * share;
        const double hi = f.hi + (f.hi_end - f.hi) * share;
        const double r_lo = radius_at(wall, f, radius, lo);
        const double r_hi = radius_at(wall, f, radius, hi);
        band.lo_side.push_back(
            Coord_2d{centre.x + r_lo * std::cos(angle), centre.y + r_lo * std::sin(angle)});
        band.hi_side.push_back(
            Coord_2d{centre.x + r_hi * std::cos(angle), centre.y + r_hi * std::sin(angle)});
    }
    return band;
}

// A length the body's arithmetic can still tell apart from the wall's other numbers: a length,
// height or thickness below a millionth of a millionth of the wall's extent (the largest of its
// coordinates, lengths and offsets) gives faces whose size and orientation are lost in rounding.
constexpr double smallest_share = 1e-12;

double extent_of(const el::Wall_record& wall, bool with_plan)
{
    double extent = std::max(std::fabs(wall.base), std::fabs(wall.height));
    if (with_plan)
        extent = std::max({extent, std::fabs(wall.begin_x), std::fabs(wall.begin_y),
                           std::fabs(wall.end_x), std::fabs(wall.end_y),
                           std::hypot(wall.end_x - wall.begin_x, wall.end_y - wall.begin_y),
                           std::fabs(wall.thickness), std::fabs(wall.offset)});
    if (with_plan && is_trapezoid(wall))
        extent = std::max({extent, std::fabs(wall.end_thickness), std::fabs(wall.end_offset)});
    return extent;
}

// The wall's top stands apart from its base: a height far below the base's precision (or a top
// beyond the largest number) would give a body with no sides.
bool height_shows(const el::Wall_record& wall)
{
    const double top = wall.base + wall.height;
    return std::isfinite(top) && top > wall.base &&
           wall.height >= smallest_share * extent_of(wall, wall.kind != 2);
}

} // namespace

const char* wall_refusal(const el::Wall_record& wall)
{
    // A polygonal wall's plan is its memo's polygon (checked against its counts by the store);
    // of its fields only the height and base make its body.
    if (wall.kind == 2)
    {
        if (!all_finite({wall.base, wall.height}))
            return "a coordinate or length that is not finite";
        if (!(wall.height > 0.0))
            return "a height that is not positive";
        if (!height_shows(wall))
            return "a height lost in the precision of its base";
        return nullptr;
    }
    if (!all_finite({wall.begin_x, wall.begin_y, wall.end_x, wall.end_y, wall.base, wall.height,
                     wall.thickness, wall.offset, wall.arc_angle}) ||
        (is_trapezoid(wall) && !all_finite({wall.end_thickness, wall.end_offset})))
        return "a coordinate or length that is not finite";
    if (!(wall.height > 0.0))
        return "a height that is not positive";
    if (!height_shows(wall))
        return "a height lost in the precision of its base";
    if (!(wall.thickness > 0.0) || (is_trapezoid(wall) && !(wall.end_thickness > 0.0)))
        return "a thickness that is not positive";
    const double length = std::hypot(wall.end_x - wall.begin_x, wall.end_y - wall.begin_y);
    if (length < 1e-6)
        return "a begin and an end that coincide";
    if (length < smallest_share * extent_of(wall, true))
        return "a length lost in the precision of its band";
    if (std::fabs(wall.arc_angle) >= full_turn)
        return "an arc of a full turn or more";
    if (is_curved(wall))
    {
        const Band_frame f = frame_of(wall);
        Coord_2d centre;
        double radius = 0.0;
        arc_of(wall, f, centre, radius);
        for (const double t : {f.lo, f.hi, f.lo_end, f.hi_end})
            if (!(radius_at(wall, f, radius, t) > 0.0))
                return "a band wider than its arc's radius";
    }
    // Lengths so large that the band's points overflow.
    const Wall_band band = make_band(wall);
    if (!all_finite_points(band.lo_side) || !all_finite_points(band.hi_side))
        return "a band too large to work out";
    if (!band_encloses(band) || wall.thickness < smallest_share * extent_of(wall, true) ||
        (is_trapezoid(wall) && wall.end_thickness < smallest_share * extent_of(wall, true)))
        return "a band too thin for its coordinates";
    return nullptr;
}

Wall_band wall_band(const el::Wall_record& wall)
{
    if (wall.kind == 2 || wall_refusal(wall) != nullptr)
        return Wall_band{};
    return make_band(wall);
}

std::vector<Coord_2d> wall_outline(const el::Wall_record& wall)
{
    const Wall_band band = wall_band(wall);
    std::vector<Coord_2d> outline;
    if (band.lo_side.empty())
        return outline;
    outline = band.lo_side;
    outline.insert(outline.end(), band.hi_side.rbegin(), band.hi_side.rend());
    outline.push_back(outline.front());
    return outline;
}

void set_wall_outline_counts(el::Wall_record& wall)
{
    const std::size_t points = wall_outline(wall).size();
    wall.outline_points = static_cast<std::int32_t>(points);
    wall.outline_contours = points == 0 ? 0 : 1;
    wall.outline_arcs = 0;
}

el::Wall_record wall_of(const el::Element_record& record)
{
    el::Wall_record wall;
    std::memcpy(static_cast<void*>(&wall), &record, sizeof wall);
    return wall;
}

void put_wall(el::Element_record& record, const el::Wall_record& wall)
{
    std::memcpy(static_cast<void*>(&record), &wall, sizeof wall);
}

} // namespace host
