#pragma once

// What one story makes of the masses, worked out apart from the host: which outlines take a
// floor slab, which walls run through the story and how high, and which walls stop at the tops
// of masses that end inside it. Tops, bottoms and levels are compared exactly, as the numbers
// stand; the outlines of each product are united (the geometry library's union), so overlapping
// or nested footprints give one outline and an element's own holes stay holes.

#include "tools/mass/convert_model.h"

#include <vector>

class mass_story
{
  public:
    // Walls of one height along the outlines.
    struct walls_run
    {
        double height = 0.0;
        Archi_frame::Archi_poly_collection outlines;
    };

    // The story at `level`, the next one at `next_level`.
    mass_story(double level, double next_level) : level(level), next_level(next_level) {}

    // The masses the level cuts: top above it, bottom at or below it (a mass whose top is at
    // the level is not cut). Their outlines, united, into `outlines`; masses without an outline
    // add none. False when no mass qualifies.
    bool floor(const convert_model::mass_items& items,
               Archi_frame::Archi_poly_collection& outlines) const;

    // The masses that run through the whole story: top at or above the next level, bottom at or
    // below this one; their outlines, united. The walls stop below the next floor slab by its
    // thickness, unless any mass at all, of these or not, ends exactly at the next level: then
    // they run the full height. False when no mass qualifies.
    bool story_walls(const convert_model::mass_items& items, double slab_thickness,
                     Archi_frame::Archi_poly_collection& outlines, double& height) const;

    // The tops of the masses that end inside the story (at or above its level, below the next)
    // and start at or below its level, each once, in the order they first appear.
    std::vector<double> tops(const convert_model::mass_items& items) const;

    // One run per top, in that order, up to the top above the level, along the union of the
    // outlines of every mass ending at that top (whatever its bottom) with those of every
    // earlier top: the outlines gathered are never let go. Gathering stops at the first top
    // before which no outline has come. True when every top gave its run, false when one did
    // not or there is no top.
    bool top_walls(const convert_model::mass_items& items, std::vector<walls_run>& runs) const;

  private:
    double level;
    double next_level;
};
