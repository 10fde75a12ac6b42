// The joinery base: construction, the cast, and the outlines an opening cuts into a wall face.

#include "framework/elements/joinery.h"

#include "framework/base/project_services.h"
#include "framework/base/story_list.h"
#include "framework/database/plan.h"
#include "framework/elements/door.h"
#include "framework/elements/wall_guard.h"
#include "framework/elements/window.h"
#include "framework/geometry/polygon.h"

namespace Archi_frame
{

namespace
{

// The base wall and the copy in it both end up on this layer through the wall; the opening itself
// stays where it is.
constexpr std::int16_t layer_of_temporary_walls = 1;

} // namespace

Archi_joinery::Archi_joinery() : Archi_lib_part(0) {}

Archi_joinery::Archi_joinery(std::uint32_t type) : Archi_lib_part(type) {}

Archi_joinery::Archi_joinery(const Element_header& header, std::uint32_t index,
                             Archi_drawing* drawing, const Part_reference* part)
    : Archi_lib_part(header, index, drawing, part)
{
}

Archi_joinery::Archi_joinery(const Archi_joinery& other) : Archi_memo(other), Archi_lib_part(other)
{
}

Archi_joinery::~Archi_joinery() = default;

Archi_joinery* Archi_joinery::cast(Archi_element* element)
{
    // The concrete classes are tested first, so another class derived from Archi_joinery still
    // answers null. A null element fails both casts and leaves here too.
    if (dynamic_cast<Archi_door*>(element) == nullptr &&
        dynamic_cast<Archi_window*>(element) == nullptr)
        return nullptr;
    return dynamic_cast<Archi_joinery*>(element);
}

Archi_poly_collection Archi_joinery::elevation_outlines()
{
    Archi_poly_collection result;
    Archi_project_services* context = Archi_project_services::current();
    Archi_drawing* plan = context != nullptr ? context->get_plan() : nullptr;
    if (plan == nullptr)
        return result;

    // A wall from the defaults reaching past the opening, 2.0 higher than it, on layer 1.
    auto made = std::make_unique<Archi_wall>();
    made->set_begin(Archi_point(100.0, 100.0, 0.0));
    // The length comes to position + width + 2.0: with position 3.0 and width 1.0 the wall runs
    // from x 100.0 to 106.0.
    made->set_end(Archi_point(102.0 + position() + width(), 100.0, 0.0));
    made->set_height(height() + 2.0);
    made->set_layer(layer_of_temporary_walls);
    if (!made->create(plan))
        return result;
    // The guard takes the wall only once it exists in the project; before that there is nothing to
    // remove.
    Temporary_wall wall(std::move(made));

    {
        std::unique_ptr<Archi_joinery> copy = place_copy(wall->get_guid());
        Archi_joinery* opening = cast(copy.get());
        if (opening == nullptr)
            return result;
        // Setting the level changes the object alone, so store must follow before the wall is cut.
        opening->set_bottom_level(1.0);
        opening->store();
    }

    Archi_poly_collection sections;
    // Only the first polygon of the section is used; its index is 0, while holes count from 1.
    if (!wall->cut_at_reference_line(sections) || sections.size() == 0)
        return result;
    Archi_polygon face(*sections.get_polygon(0));
    double story_level = 0.0;
    if (Archi_story_list* stories = context->get_stories())
        story_level = stories->get_current().get_level();
    // From the copy's bottom level (1.0 above the temporary wall's base) to the opening's own.
    const double dy = bottom_level_ref() - (wall->get_begin().z + story_level + 1.0);
    // With an own level of 0.9, a wall base of 0.0 and a story level of 3.0, dy is 0.9 - 4.0 =
    // -3.1. Moving the face first moves its holes along, so each hole is read already in place.
    face += Archi_point(0.0, dy, 0.0);
    for (std::int32_t k = 1; k <= face.hole_count(); ++k)
    {
        Archi_polygon hole(face.get_hole(k));
        hole.set_orientation(2);
        result.add_polygon(hole);
    }
    return result;
}

} // namespace Archi_frame
