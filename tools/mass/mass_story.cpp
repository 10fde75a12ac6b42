/*
 * Sorts the masses by how their vertical extent meets one story and unites the outlines of those
 * that match. floor and story_walls each filter all items in one pass, while top_walls first asks
 * tops for the distinct heights and then gathers outlines height by height. The methods change
 * neither the items nor the story, so they can be called in any order.
 */
#include "tools/mass/mass_story.h"

#include <algorithm>

namespace
{

using Archi_frame::Archi_poly_collection;

// Appends a copy of the item's outline; true when it has one.
bool add_outline(const convert_model::mass_item& item, Archi_poly_collection& outlines)
{
    if (item.polygon == nullptr)
        return false;
    outlines.add_polygon(*item.polygon);
    return true;
}

} // namespace

bool mass_story::floor(const convert_model::mass_items& items,
                       Archi_poly_collection& outlines) const
{
    bool qualified = false;
    for (const convert_model::mass_item& item : items)
    {
        // A mass from 0 to 6 with levels 0, 3 and 6 is cut at 0 and 3, but not at 6.
        if (!(item.absolute_top() > level && level >= item.absolute_bottom()))
            continue;
        // Set before the outline is looked at, so the result can be true while `outlines` stays
        // empty.
        qualified = true;
        add_outline(item, outlines);
    }
    if (outlines.size() > 0)
        outlines.unify();
    return qualified;
}

bool mass_story::story_walls(const convert_model::mass_items& items, double slab_thickness,
                             Archi_poly_collection& outlines, double& height) const
{
    bool qualified = false;
    double thickness = slab_thickness;
    for (const convert_model::mass_item& item : items)
    {
        const double top = item.absolute_top();
        // Tested before the filter below, so that a mass which does not run through the story can
        // also cancel the deduction.
        if (top == next_level)
            thickness = 0.0;
        if (!(top >= next_level && level >= item.absolute_bottom()))
            continue;
        qualified = true;
        add_outline(item, outlines);
    }
    if (outlines.size() > 0)
        outlines.unify();
    // With levels 0 and 3 and a 0.3 slab the walls are 2.7 high, or 3.0 when a mass ends at 3. The
    // height is set even if no mass qualifies.
    height = next_level - level - thickness;
    return qualified;
}

std::vector<double> mass_story::tops(const convert_model::mass_items& items) const
{
    std::vector<double> found;
    for (const convert_model::mass_item& item : items)
    {
        const double top = item.absolute_top();
        // A top equal to next_level is excluded here because story_walls takes it.
        if (level <= top && top < next_level && level >= item.absolute_bottom() &&
            std::find(found.begin(), found.end(), top) == found.end())
            found.push_back(top);
    }
    return found;
}

bool mass_story::top_walls(const convert_model::mass_items& items,
                           std::vector<walls_run>& runs) const
{
    const std::vector<double> listed = tops(items);
    Archi_poly_collection gathered;
    bool found = false;
    for (const double top : listed)
    {
        for (const convert_model::mass_item& item : items)
            if (item.absolute_top() == top && add_outline(item, gathered))
                found = true;
        // `found` is never reset, so this exit can only be taken at the first top, with no run
        // added yet.
        if (!found)
            return false;
        gathered.unify();
        // The run gets its own copy because `gathered` keeps growing. At level 3, tops 4 and 5
        // give heights 1 and 2, the second run including the first one's outlines.
        runs.push_back(walls_run{top - level, gathered});
    }
    return !listed.empty();
}
