// Pop-ups of the project's fonts and of a font's scripts, from the attribute specification
// cache of the project context.

#include "framework/base/project_services.h"
#include "framework/base/text_convert.h"
#include "framework/database/spec_cache.h"
#include "framework/ui/dialog.h"

#include <set>

namespace Archi_frame
{

// Fills pop-ups from the specification cache of the current project context and then selects an
// entry by its text. Without a context or cache nothing is added, yet the selection is still made.
void Archi_dialog::fill_font_popup(std::int16_t item, const std::string& name, bool with_suffixes)
{
    Archi_project_services* context = Archi_project_services::current();
    Archi_spec_cache* cache = context == nullptr ? nullptr : context->get_spec_cache();
    if (cache != nullptr)
    {
        std::string font;
        // Fonts are appended to the entries the pop-up already has.
        for (bool more = cache->get_first_font(font, with_suffixes); more;
             more = cache->get_next_font(font, with_suffixes))
            add_popup_item(item, trim(font, false), -1, 0);
    }
    select_popup_text(item, name, 1);
}

void Archi_dialog::fill_script_popup(std::int16_t item, const std::string& font)
{
    // Read before the entries are deleted, so that the same script can be selected again after the
    // refill.
    const std::string selected = get_popup_text(item, -1);
    delete_popup_items(item, 0);
    Archi_project_services* context = Archi_project_services::current();
    Archi_spec_cache* cache = context == nullptr ? nullptr : context->get_spec_cache();
    if (cache != nullptr)
    {
        // Declared outside the loop so that the set handed to the cache outlives the iteration.
        std::set<std::string> scripts;
        for (const std::string& script : cache->get_font_scripts(scripts, font))
            add_popup_item(item, script, -1, 0);
    }
    select_popup_text(item, selected, 1);
}

} // namespace Archi_frame
