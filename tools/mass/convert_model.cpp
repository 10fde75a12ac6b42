/*
 * Settles which slabs or zones a conversion works on and starts it. The menu command leads to
 * run(), which takes the selected masses and opens the dialog only when there are none; the
 * dialog's choice then steers a search of the plan. Both ways fill the same selection, which is
 * checked for usable outlines, reduced to mass items and handed to convert_stories. The plan's
 * current walk is shared state, so a walk restricted to the user's selection has to be ended
 * before the whole project is searched.
 */
#include "tools/mass/convert_model.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/alert.h"
#include "framework/base/story_list.h"
#include "framework/database/pick.h"
#include "framework/database/plan.h"
#include "framework/database/select.h"
#include "framework/database/slab.h"
#include "framework/elements/zone.h"
#include "tools/mass/tool_dialog_items.h"
#include "tools/tool_menu.h"

#include <memory>

namespace
{

using Archi_frame::Archi_plan;
using Archi_frame::Archi_slab;
using Archi_frame::Archi_zone;

Archi_plan* project_plan()
{
    return Archi_frame::Archi_application::instance().get_context()->get_plan();
}

std::int32_t current_story_index()
{
    return Archi_frame::Archi_story_list().get_current().get_index();
}

// The plan walks the whole project again when it goes, also when a walk throws.
class selection_restriction
{
  public:
    // Keeps only a reference, so the plan has to outlive the guard.
    explicit selection_restriction(Archi_plan& plan) : plan(plan) {}
    selection_restriction(const selection_restriction&) = delete;
    selection_restriction& operator=(const selection_restriction&) = delete;
    ~selection_restriction() { plan.leave_list(); }

  private:
    Archi_plan& plan;
};

// Adds the elements of the type that pass the filter, from the plan's current walk.
void collect_type(Archi_plan& plan, std::uint32_t type, bool all_stories, std::int32_t story,
                  Archi_frame::Archi_select& selection)
{
    // A failed reset adds nothing. Elements from earlier calls stay in the selection, which lets
    // take_selection collect two types one after the other.
    if (plan.reset(0, type, std::make_unique<convert_model::mass_filter>(all_stories, story), 0))
        plan.select_all(selection);
}

} // namespace

convert_model::convert_model() = default;

convert_model::~convert_model() = default;

std::string convert_model::name() const
{
    return "Zuzi vo Vedev";
}

bool convert_model::menu_command(Archi_frame::Archi_menu_event& event)
{
    return run_menu_command(event, tool_menu_id, tool_item::convert_model, [this] { run(); });
}

void convert_model::run()
{
    Archi_frame::Archi_select selection(nullptr, 20);
    if (!take_selection(selection))
    {
        // Any answer but the confirming one ends the run before the plan is searched.
        if (dlg.run_modal() != tool_dialog_items::confirmed)
            return;
        // Nothing of the chosen kind on the chosen stories: nothing to do, and nothing said.
        if (!collect_from_plan(selection))
            return;
    }
    else
    {
        // Only a user's selection can mix the kinds, since the dialog search collects a single
        // type. The loop stops as soon as both have been seen.
        bool slabs = false;
        bool zones = false;
        for (std::int32_t i = 0; i < selection.size() && !(slabs && zones); ++i)
        {
            const Archi_frame::Archi_element* element = selection.at(i)->get_element();
            const std::uint32_t type = element != nullptr ? element->get_type() : 0;
            slabs = slabs || type == Archi_slab::element_type;
            zones = zones || type == Archi_zone::element_type;
        }
        if (slabs && zones)
        {
            report_mixed_selection();
            return;
        }
    }
    // Has to stay ahead of convert_stories: one unusable outline ends the run while the model is
    // still unchanged.
    if (!outlines_usable(selection))
        return;
    mass_items items;
    gather_mass_items(selection, items);
    convert_stories(items);
}

bool convert_model::take_selection(Archi_frame::Archi_select& selection)
{
    Archi_plan* plan = project_plan();
    if (plan == nullptr)
        return false;
    // Declared before the selection is loaded, so each return below ends the restricted walk.
    const selection_restriction restriction(*plan);
    if (plan->load_selection())
    {
        const std::int32_t story = current_story_index();
        // Slabs are collected before zones. The filter is told to accept all stories, so the
        // current story passed along does not narrow the result.
        collect_type(*plan, Archi_slab::element_type, true, story, selection);
        collect_type(*plan, Archi_zone::element_type, true, story, selection);
    }
    // False also covers a selection that holds neither slabs nor zones; run() then turns to the
    // dialog.
    return selection.size() > 0;
}

bool convert_model::collect_from_plan(Archi_frame::Archi_select& selection)
{
    Archi_plan* plan = project_plan();
    if (plan == nullptr)
        return false;
    // The whole plan is searched, not the host's selection.
    plan->leave_list();
    const std::uint32_t type =
        dlg.get_use_zones() != 0 ? Archi_zone::element_type : Archi_slab::element_type;
    // The dialog's flag is the reverse of the filter's: a current-story-only value of 0 becomes
    // true for all stories.
    collect_type(*plan, type, dlg.get_current_story_only() == 0, current_story_index(), selection);
    return selection.size() > 0;
}

void convert_model::report_mixed_selection()
{
    Archi_frame::Archi_notify::alert(
        Archi_frame::alert_warning, "Zuzi Vo Vedev",
        "This tool only works on a selection of slabs or zones.  It does not work on a "
        "combination of slabs and zones at the same time.",
        "OK", "", "");
}
