// The story loop of a run and the three products of each story: floor slabs where the level
// cuts the mass, walls through the story, and walls up to the tops of masses ending inside it.

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/story_list.h"
#include "framework/database/plan.h"
#include "framework/database/slab.h"
#include "tools/mass/convert_model.h"
#include "tools/mass/mass_story.h"

#include <vector>

namespace
{

using Archi_frame::Archi_story;

// Makes the story current again when it goes, however the run leaves: the user is never left
// on the story that happened to be processed when something failed. A story the host could
// not name (an empty story list) is not gone to, since then no story was changed either.
class current_story_guard
{
  public:
    explicit current_story_guard(const Archi_story& story) : story(story, true) {}
    current_story_guard(const current_story_guard&) = delete;
    current_story_guard& operator=(const current_story_guard&) = delete;
    ~current_story_guard()
    {
        if (story.is_null())
            return;
        try
        {
            story.go_to();
        }
        catch (...)
        {
            // The failure that is leaving already is the one to report.
        }
    }

  private:
    Archi_story story;
};

Archi_frame::Archi_plan* project_plan()
{
    return Archi_frame::Archi_application::instance().get_context()->get_plan();
}

} // namespace

void convert_model::convert_stories(mass_items& items)
{
    Archi_frame::Archi_story_list list;
    // Detached copies: going to a story reloads the list it belongs to, and a reload the host
    // refuses would empty it under the loop.
    std::vector<Archi_story> stories;
    for (std::int32_t i = 0; i < list.get_count(); ++i)
        stories.emplace_back(list.get_at(i), true);
    for (mass_item& item : items)
        item.story_level = list.find_by_index(item.story).get_level();
    const current_story_guard restore(list.get_current());

    for (std::size_t i = 0; i < stories.size(); ++i)
    {
        stories[i].go_to();
        const double level = stories[i].get_level();
        make_floor_slabs(level, items);
        if (i + 1 < stories.size())
        {
            const double next_level = stories[i + 1].get_level();
            make_story_walls(level, items, next_level);
            make_top_walls(level, items, next_level);
        }
        else
        {
            // Above the last story the storey height below it repeats (from 0 for a single
            // story).
            const double previous_level = i > 0 ? stories[i - 1].get_level() : 0.0;
            make_top_walls(level, items, 2.0 * level - previous_level);
        }
    }
    items.clear();
}

bool convert_model::make_floor_slabs(double level, const mass_items& items)
{
    Archi_frame::Archi_poly_collection outlines;
    const bool found = mass_story(level, level).floor(items, outlines);
    if (outlines.size() == 0)
        return found;
    Archi_frame::Archi_plan* plan = project_plan();
    // One slab of the host's defaults (on the story being made) for every outline; its
    // placement is cleared after each creation so that the next makes a further slab. A slab
    // the host refuses is simply missing.
    Archi_frame::Archi_slab slab;
    for (std::int32_t i = 0; i < outlines.size(); ++i)
    {
        slab.set_polygon(*outlines.get_polygon(i));
        slab.create(plan);
        slab.clear_guid();
    }
    return found;
}

bool convert_model::make_story_walls(double level, const mass_items& items, double next_level)
{
    const double slab_thickness = Archi_frame::Archi_slab().get_thickness();
    Archi_frame::Archi_poly_collection outlines;
    double height = 0.0;
    const bool found =
        mass_story(level, next_level).story_walls(items, slab_thickness, outlines, height);
    if (outlines.size() > 0)
        make_walls(std::move(outlines), height);
    return found;
}

bool convert_model::make_top_walls(double level, const mass_items& items, double next_level)
{
    std::vector<mass_story::walls_run> runs;
    const bool complete = mass_story(level, next_level).top_walls(items, runs);
    for (mass_story::walls_run& run : runs)
        make_walls(std::move(run.outlines), run.height);
    return complete;
}
