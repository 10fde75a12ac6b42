#pragma once

// Joins boundary objects end to end into one plan path. A boundary object stands for one
// straight edge, from its placement point to its A end; the chainer joins the ends of the
// objects in the order in which they meet, whatever direction each was placed in. Two ends join
// when their x and their y are equal after rounding to 3 decimals (the millimetre grid); z is
// ignored. The chainer works on copies and never changes an element of the project.

#include "framework/elements/object.h"
#include "framework/geometry/path.h"
#include "framework/geometry/polygon.h"

#include <memory>
#include <string>
#include <vector>

namespace Archi_frame
{
class Archi_select;
}

class boundary_chain
{
  public:
    // The grid of the join test, in decimals.
    static constexpr std::int32_t join_places = 3;

    // The two ends meet by the join test.
    static bool joins(const Archi_frame::Archi_point& a, const Archi_frame::Archi_point& b);

    // Copies of the selection's library-part objects, in selection order.
    static std::vector<Archi_frame::Archi_object>
    collect_objects(const Archi_frame::Archi_select& selection);

    // Appends the far end of the first object in list order with an end joining the path's last
    // vertex (its placement point tested first) and removes that object; false when none joins.
    bool extend_path(Archi_frame::Archi_path& path, std::vector<Archi_frame::Archi_object>& work);

    // Chains the selection's objects into the path, grown from the first object's A end and
    // then from its placement point. False when there is no object or any is left over.
    bool chain_selection(const Archi_frame::Archi_select& selection, Archi_frame::Archi_path& path);
    // The same over a work list, which loses the objects joined.
    bool chain_list(std::vector<Archi_frame::Archi_object>& work, Archi_frame::Archi_path& path);

    // A closed, simple polygon of all the objects (three or more), without its repeated closing
    // corner. False, with the list untouched for fewer than three objects, when any object is
    // left over, the ends do not join or the ring crosses itself.
    bool chain_objects(std::vector<Archi_frame::Archi_object>& work,
                       Archi_frame::Archi_polygon& polygon);

    // When the path's ends join, its last vertex is moved onto the first so that the closing
    // repeat is exactly the first corner (and a short-edge removal drops it); true then.
    static bool snap_closed(Archi_frame::Archi_path& path);
};

// A new object of the named part from the loaded libraries with its default settings, into the
// holder; false (the holder untouched) when the part is missing or is no object part.
bool load_part_object(const std::string& name, std::unique_ptr<Archi_frame::Archi_object>& holder);
