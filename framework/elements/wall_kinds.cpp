// Trapezoid walls (kind 1) and polygon walls (kind 2).

#include "framework/elements/wall.h"

#include "framework/geometry/poly_collection.h"

#include <cstring>

namespace Archi_frame
{

// ---- Trapezoid walls.

Archi_trapezoid_wall::Archi_trapezoid_wall() : Archi_wall(element_type) {}

Archi_trapezoid_wall::Archi_trapezoid_wall(const Element_record& from, Archi_drawing* drawing,
                                           const Part_reference* part)
    : Archi_wall(from, drawing, part)
{
}

Archi_trapezoid_wall::Archi_trapezoid_wall(const Archi_trapezoid_wall& other)
    : Archi_memo(), Archi_wall(other)
{
}

Archi_trapezoid_wall::~Archi_trapezoid_wall() = default;

// Copying through the base class's version would yield a plain Archi_wall and lose the trapezoid
// behaviour.
std::unique_ptr<Archi_wall> Archi_trapezoid_wall::clone_wall() const
{
    return std::make_unique<Archi_trapezoid_wall>(*this);
}

// The depth is the thickness at the wall's end, read straight from the record, so nothing is
// loaded and the call cannot fail.
bool Archi_trapezoid_wall::get_depth(double& depth)
{
    depth = record.end_thickness;
    return true;
}

double Archi_trapezoid_wall::get_end_offset()
{
    return record.end_offset;
}

// ---- Polygon walls.

Archi_polygon_wall::Archi_polygon_wall() : Archi_wall(element_type) {}

Archi_polygon_wall::Archi_polygon_wall(const Element_record& from, Archi_drawing* drawing,
                                       const Part_reference* part)
    : Archi_wall(from, drawing, part)
{
}

// Neither the gables nor the polygon are copied: the copy loads both on first use.
Archi_polygon_wall::Archi_polygon_wall(const Archi_polygon_wall& other)
    : Archi_memo(), Archi_wall(other), Archi_polygon_memo()
{
}

Archi_polygon_wall::~Archi_polygon_wall() = default;

std::unique_ptr<Archi_wall> Archi_polygon_wall::clone_wall() const
{
    return std::make_unique<Archi_polygon_wall>(*this);
}

Polygon_counts Archi_polygon_wall::counts() const
{
    Polygon_counts counts;
    counts.points = record.outline_points;
    counts.contours = record.outline_contours;
    counts.arcs = record.outline_arcs;
    return counts;
}

// Used while the wall is not placed and the host has nothing to read. The wall counts as loaded
// only if the default gables load and a polygon is already there.
bool Archi_polygon_wall::defaults_loaded()
{
    set_loaded(Archi_gable_memo::load_defaults() && has_polygon());
    return is_loaded();
}

bool Archi_polygon_wall::ensure_loaded()
{
    if (is_loaded())
        return true;
    if (!is_placed())
        return defaults_loaded();
    return load_from_host();
}

bool Archi_polygon_wall::reload()
{
    if (!is_placed())
        return defaults_loaded();
    return load_from_host();
}

bool Archi_polygon_wall::load_from_host()
{
    // This cannot loop: ensure_loaded comes back here only for a placed wall.
    if (!is_placed())
        return ensure_loaded();
    // Cleared first, so that the wall does not pass for loaded while its parts are being replaced.
    set_loaded(false);
    Memo_record memo;
    bool read = get_memo(memo);
    if (read)
    {
        // Gables from an earlier load are dropped before the new ones are read. The polygon is
        // read only if the gables were, and the memo is disposed of on either outcome.
        clear_gables();
        read = Archi_gable_memo::read_memo(memo);
    }
    if (read)
        read = Archi_polygon_memo::read_memo(counts(), memo);
    host_dispose_memo(memo);
    set_loaded(read);
    return read;
}

bool Archi_polygon_wall::export_memo(Memo_record& memo)
{
    if (!ensure_loaded())
        return false;
    // Handles already in the caller's memo are overwritten without being disposed of, so it should
    // come in empty. The wall is loaded beforehand, so a failed load leaves the memo untouched.
    memo = Memo_record{};
    if (!Archi_gable_memo::write_memo(memo))
        return false;
    // The counts block's first three fields; the bytes after them belong to the outline
    // query's block.
    Polygon_counts written = counts();
    if (!Archi_polygon_memo::write_memo(written, memo, false, false))
        return false;
    // The counts go back into the record only once both parts are written, so that they match the
    // memo.
    record.outline_points = written.points;
    record.outline_contours = written.contours;
    record.outline_arcs = written.arcs;
    return true;
}

// Returns true even when loading fails, and then adds nothing; callers have to check the
// collection's size, as get_elevation_outline does.
bool Archi_polygon_wall::get_polygons(Archi_poly_collection& polygons)
{
    if (ensure_loaded())
        polygons.add_polygon(polygon);
    return true;
}

bool Archi_polygon_wall::polygon_bounds(Archi_box& box)
{
    if (!ensure_loaded())
        return false;
    box = polygon.get_bounds();
    return true;
}

// Width and depth follow the plan axes, not the wall's own direction: a polygon spanning x 2 to 6
// and y 1 to 4 gives width 4 and depth 3.
bool Archi_polygon_wall::get_width(double& width)
{
    Archi_box box;
    if (!polygon_bounds(box))
        return false;
    width = box.get_size(0);
    return true;
}

bool Archi_polygon_wall::get_depth(double& depth)
{
    Archi_box box;
    if (!polygon_bounds(box))
        return false;
    depth = box.get_size(1);
    return true;
}

// The middle of the bounding box, not the centroid, so for an L-shaped polygon it may lie outside
// the wall.
bool Archi_polygon_wall::get_centre(Archi_point& centre)
{
    Archi_box box;
    if (!polygon_bounds(box))
        return false;
    centre = Archi_point::mid_point(box.get_first(), box.get_second());
    return true;
}

// Setting the end points does not move the polygon, so copy_to calls this as well, after loading
// and before create. Nothing is loaded here.
void Archi_polygon_wall::move_plan(const Archi_point& offset)
{
    polygon += offset;
}

} // namespace Archi_frame
