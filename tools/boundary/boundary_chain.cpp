/*
 * Turns loose straight objects into one plan path and, on request, into a closed polygon. Copies
 * are gathered from a selection into a work list; the first seeds the path, and each object found
 * to meet the path's open end moves from the list into the path. What remains in the list is
 * therefore what did not connect. The polygon route then snaps the two ends together and tests the
 * ring before handing it out.
 */
#include "tools/boundary/boundary_chain.h"

#include "framework/database/select.h"

using Archi_frame::Archi_object;
using Archi_frame::Archi_path;
using Archi_frame::Archi_point;

namespace
{

void append_plan_point(Archi_path& path, const Archi_point& point)
{
    path.add_point(Archi_point(point.x, point.y, 0.0));
}

// Needs a non-empty list, since front() of an empty vector is undefined; chain_list tests for that
// first.
void seed(Archi_path& path, std::vector<Archi_object>& work)
{
    Archi_object& first = work.front();
    append_plan_point(path, first.get_position());
    append_plan_point(path, first.get_a_end());
    work.erase(work.begin());
}

} // namespace

// For example, 1.2341 and 1.2344 both round to 1.234 and join, while 1.2344 and 1.2346 round to
// 1.234 and 1.235 and do not, although they lie closer together.
bool boundary_chain::joins(const Archi_point& a, const Archi_point& b)
{
    return a.equal_2d(b, join_places);
}

std::vector<Archi_object>
boundary_chain::collect_objects(const Archi_frame::Archi_select& selection)
{
    std::vector<Archi_object> objects;
    for (std::int32_t i = 0; i < selection.size(); ++i)
        if (const Archi_frame::Archi_pick* pick = selection.at(i))
            if (const Archi_object* object = Archi_object::cast(pick->get_element()))
                objects.push_back(*object);
    return objects;
}

bool boundary_chain::extend_path(Archi_path& path, std::vector<Archi_object>& work)
{
    if (path.vertex_count() == 0)
        return false;
    const Archi_point last = path.get_vertex(path.vertex_count() - 1);
    for (auto it = work.begin(); it != work.end(); ++it)
    {
        const Archi_point placement = it->get_position();
        const Archi_point a_end = it->get_a_end();
        if (joins(placement, last))
            append_plan_point(path, a_end);
        else if (joins(a_end, last))
            append_plan_point(path, placement);
        else
            continue;
        // Erasing invalidates the iterator, so the search stops here and the caller starts again
        // from the front of the list with the new last vertex.
        work.erase(it);
        return true;
    }
    return false;
}

bool boundary_chain::chain_list(std::vector<Archi_object>& work, Archi_path& path)
{
    if (work.empty())
        return false;
    seed(path, work);
    while (extend_path(path, work))
    {
    }
    // extend_path grows only the last vertex, so the path is turned round to grow from the first
    // object's placement point too. With (0,0)-(10,0) as seed, an object (10,5)-(10,0) adds (10,5)
    // in the first loop; one from (0,5) to (0,0) can join only after the reversal.
    path.reverse();
    while (extend_path(path, work))
    {
    }
    return work.empty();
}

bool boundary_chain::chain_selection(const Archi_frame::Archi_select& selection, Archi_path& path)
{
    std::vector<Archi_object> work = collect_objects(selection);
    return chain_list(work, path);
}

bool boundary_chain::snap_closed(Archi_path& path)
{
    const std::int32_t count = path.vertex_count();
    if (count < 2 || !joins(path.get_vertex(0), path.get_vertex(count - 1)))
        return false;
    Archi_frame::Archi_path_point& last = path.get_vertex(count - 1);
    const Archi_point& first = path.get_vertex(0);
    last.x = first.x;
    last.y = first.y;
    last.z = first.z;
    return true;
}

bool boundary_chain::chain_objects(std::vector<Archi_object>& work,
                                   Archi_frame::Archi_polygon& polygon)
{
    if (work.size() < 3)
        return false;
    // The seed gives two points and each further object one, so n objects make n + 1 points.
    Archi_path path(std::uint32_t(work.size() + 1));
    chain_list(work, path);
    path.flatten();
    if (!work.empty())
        return false;
    // Ends that meet on the grid but not exactly would otherwise leave a sliver edge behind.
    if (!snap_closed(path))
        return false;
    Archi_frame::Archi_polygon closed(path);
    if (!closed.is_simple(true))
        return false;
    closed.remove_short_edges(6);
    // The caller's polygon is written only here, so a failed ring leaves it as it was; the objects
    // already joined are gone from the work list all the same.
    polygon = closed;
    return true;
}

bool load_part_object(const std::string& name, std::unique_ptr<Archi_object>& holder)
{
    std::unique_ptr<Archi_frame::Archi_element> element =
        Archi_frame::Archi_lib_part::create_from_name(name, nullptr, 0);
    Archi_object* object = Archi_object::cast(element.get());
    if (object == nullptr)
        return false;
    // Ownership is given up before the holder takes the same object, so it never has two owners.
    element.release();
    holder.reset(object);
    return true;
}
