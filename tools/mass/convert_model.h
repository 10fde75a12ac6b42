#pragma once

// Zuzi vo Vedev (menu item 8): mass-model slabs or zones turned into floor slabs and walls,
// story by story. On every story the tool places floor slabs where the story's level cuts the
// mass, and walls along the outline of the mass: as high as the story (less the default slab
// thickness that the next floor takes) where the mass runs through it, and up to the top of the
// mass where the mass ends inside it. The masses are the selected slabs or zones; with nothing
// of the kind selected the dialog asks which kind, on every story or on the current one. The
// new elements take the host's default slab and wall settings; the masses stay as they are.
// A run is one undoable step named by the title, and the user is left on the story current at
// its start on every way out.
//
// The pieces of a run live in their own files: the selection and the dialog here
// (convert_model.cpp), the masses (mass_gather.cpp), the story loop and its three products
// (mass_stories.cpp, worked out by mass_story.h) and the walls along an outline
// (mass_walls.cpp).

#include "framework/base/task.h"
#include "framework/database/mass_filter.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"
#include "tools/mass/convert_model_dlg.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Archi_frame
{
class Archi_select;
} // namespace Archi_frame

class convert_model : public Archi_frame::Archi_task
{
  public:
    // The plan's filter of the masses: every story, or one story's elements.
    using mass_filter = Archi_frame::Archi_mass_filter;

    // One mass element reduced to what the conversion needs. Copies copy the polygon.
    struct mass_item
    {
        mass_item() = default;
        mass_item(std::int16_t story, double height, double top,
                  const Archi_frame::Archi_polygon* outline);
        mass_item(const mass_item& other);
        mass_item& operator=(const mass_item& other);
        mass_item(mass_item&&) noexcept = default;
        mass_item& operator=(mass_item&&) noexcept = default;
        ~mass_item() = default;

        // The top and bottom of the mass above the project's zero: the level of the home story
        // (0 when the project has no story of that index) plus `top`, and that less `height`.
        double absolute_top() const { return story_level + top; }
        double absolute_bottom() const { return absolute_top() - height; }

        std::int16_t story = 0; // the home story's index
        double height = 0.0;    // the vertical extent of the mass
        double top = 0.0;       // the top above the home story's level
        // A copy of the element's outline; null when it has none.
        std::unique_ptr<Archi_frame::Archi_polygon> polygon;
        // The home story's level, filled in from the story list before the stories are walked.
        double story_level = 0.0;
    };
    using mass_items = std::vector<mass_item>;

    convert_model();
    // Destroys the dialog, then the task.
    ~convert_model() override;

    // "Zuzi vo Vedev": the name of its undoable step.
    std::string name() const override;
    // Only menu 32500, item 8: the run inside one undoable step.
    bool menu_command(Archi_frame::Archi_menu_event& event) override;

    const convert_model_dlg& get_dialog() const { return dlg; }

    // ---- The steps of a run.

    // The whole conversion: the selected masses, else the dialog's choice; the mixed-selection
    // alert for slabs and zones together.
    void run();
    // The selected slabs, then the selected zones, on any story; true when there is one.
    bool take_selection(Archi_frame::Archi_select& selection);
    // The slabs or zones the dialog asked for, on every story or on the current one; true when
    // there is one.
    bool collect_from_plan(Archi_frame::Archi_select& selection);
    // "Zuzi Vo Vedev": a selection of both slabs and zones.
    void report_mixed_selection();
    // One mass item per slab or zone of the selection, in order; other elements are skipped.
    static void gather_mass_items(Archi_frame::Archi_select& selection, mass_items& items);
    // Whether the polygon operations can use the outline of every slab or zone of the
    // selection; else the user is told which element's outline cannot be used, before anything
    // is built.
    static bool outlines_usable(Archi_frame::Archi_select& selection);
    // Every story in turn made current and given its products; the story current at the start
    // is made current again on every way out, also when an exception leaves. Empties the items.
    void convert_stories(mass_items& items);
    // The three products of the story at `level` (the next story's at `next_level`); each
    // answers whether it found a mass to build from.
    bool make_floor_slabs(double level, const mass_items& items);
    bool make_story_walls(double level, const mass_items& items, double next_level);
    bool make_top_walls(double level, const mass_items& items, double next_level);
    // Walls of the height along the outer contour of every polygon, one per edge; holes get none.
    void make_walls(Archi_frame::Archi_poly_collection collection, double height);

  private:
    convert_model_dlg dlg;
};
