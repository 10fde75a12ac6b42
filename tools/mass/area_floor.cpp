// The floor area: every zone cut by a horizontal plane at each story level it spans, the cuts'
// areas added up.
//
// A zone's body runs from the level of its story plus its base up by its height, in the
// project's absolute heights, so that is what the story levels are compared with. A level
// counts from the bottom up to, but not including, the top: a zone one story high is cut once,
// at its floor, and not again where its ceiling meets the next story.

#include "tools/mass/update_area_stamps.h"

#include "framework/base/story_list.h"
#include "framework/geometry/box.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/plane.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/rounding.h"
#include "framework/model3d/3d_description.h"

namespace
{

constexpr std::int32_t level_places = 6;

} // namespace

bool update_area_stamps::counts_level(double bottom, double top, double level)
{
    if (Archi_frame::equal_to_places(level, bottom, level_places))
        return !Archi_frame::equal_to_places(bottom, top, level_places) && bottom < top;
    return level > bottom && level < top && !Archi_frame::equal_to_places(level, top, level_places);
}

bool update_area_stamps::story_levels(const Archi_frame::Archi_story_list& stories,
                                      std::vector<double>& levels)
{
    for (std::int32_t i = 0; i < stories.get_count(); ++i)
        levels.push_back(stories.get_at(i).get_level());
    return !levels.empty();
}

bool update_area_stamps::floor_area(Zone_list zones, double& area)
{
    const Archi_frame::Archi_story_list stories;
    std::vector<double> levels;
    if (!story_levels(stories, levels))
        return false;
    for (Archi_frame::Archi_zone& zone : zones)
    {
        Archi_frame::Archi_3d_description& description = zone.get_3d_description();
        if (!description.is_loaded())
            return false;
        const Archi_frame::Archi_polygon* outline = zone.get_polygon();
        if (outline == nullptr || !outline->is_valid())
            return false;
        // The cut is made near the origin in plan, with the height along the second axis.
        const Archi_frame::Archi_box bounds = outline->get_bounds();
        description -= Archi_frame::Archi_point(bounds.get_min(0), bounds.get_min(1), 0.0);
        description *= Archi_frame::Archi_matrix(1, 0, 0, 0, 0, 1, 0, 1, 0);

        const double bottom =
            stories.find_by_index(zone.get_story()).get_level() + zone.get_record().base;
        const double top = bottom + zone.get_record().height;
        for (const double level : levels)
            if (counts_level(bottom, top, level))
                section_area(zone, level, area);
    }
    return true;
}

void update_area_stamps::section_area(Archi_frame::Archi_zone& zone, double level, double& area)
{
    // The plane through (0, L, 0) and (1, L, 0) holding the third axis: in the turned frame the
    // horizontal plane at height L.
    const Archi_frame::Archi_plane plane(Archi_frame::Archi_point(0.0, level, 0.0),
                                         Archi_frame::Archi_point(1.0, level, 0.0), 2);
    Archi_frame::Archi_poly_collection cut;
    if (!zone.get_3d_description().cut_by_plane(plane, cut, 0.0))
        return;
    for (std::int32_t i = 0; i < cut.size(); ++i)
        area += cut.get_polygon(i)->area(-1);
}
