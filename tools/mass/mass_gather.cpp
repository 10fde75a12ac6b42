// The masses of a run: one item per selected slab or zone, with its home story, its vertical
// extent, its top above the home story's level and a copy of its outline.

#include "framework/base/alert.h"
#include "framework/base/exception.h"
#include "framework/database/pick.h"
#include "framework/database/select.h"
#include "framework/database/slab.h"
#include "framework/elements/zone.h"
#include "framework/geometry/poly_collection.h"
#include "tools/mass/convert_model.h"

#include <string>

namespace
{

// A copy of the outline when the element has one with a vertex.
const Archi_frame::Archi_polygon* outline_of(Archi_frame::Archi_polygon_memo& memo)
{
    const Archi_frame::Archi_polygon* polygon = memo.get_polygon();
    return polygon != nullptr && polygon->is_valid() ? polygon : nullptr;
}

// Whether the outline can be united with a copy of itself, the least the story loop asks of it.
bool usable(const Archi_frame::Archi_polygon* outline)
{
    if (outline == nullptr)
        return true;
    try
    {
        Archi_frame::Archi_poly_collection twice;
        twice.add_polygon(*outline);
        twice.add_polygon(*outline);
        twice.unify();
        return true;
    }
    catch (const Archi_frame::Archi_except_geo&)
    {
        return false;
    }
}

void report_unusable(const std::string& which)
{
    Archi_frame::Archi_notify::alert(Archi_frame::alert_error, "Zuzi Vo Vedev",
                                     "The outline of " + which +
                                         " could not be used.  Please correct its outline and "
                                         "run this tool again.",
                                     "OK", "", "");
}

} // namespace

convert_model::mass_item::mass_item(std::int16_t story, double height, double top,
                                    const Archi_frame::Archi_polygon* outline)
    : story(story), height(height), top(top),
      polygon(outline != nullptr ? std::make_unique<Archi_frame::Archi_polygon>(*outline) : nullptr)
{
}

convert_model::mass_item::mass_item(const mass_item& other)
    : story(other.story), height(other.height), top(other.top),
      polygon(other.polygon != nullptr
                  ? std::make_unique<Archi_frame::Archi_polygon>(*other.polygon)
                  : nullptr),
      story_level(other.story_level)
{
}

convert_model::mass_item& convert_model::mass_item::operator=(const mass_item& other)
{
    if (this != &other)
    {
        mass_item copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void convert_model::gather_mass_items(Archi_frame::Archi_select& selection, mass_items& items)
{
    using namespace Archi_frame;
    for (std::int32_t i = 0; i < selection.size(); ++i)
    {
        Archi_pick* pick = selection.at(i);
        Archi_element* element = pick != nullptr ? pick->get_element() : nullptr;
        if (element == nullptr)
            continue;
        if (element->get_type() == Archi_slab::element_type)
        {
            if (Archi_slab* slab = Archi_slab::cast(element))
            {
                // A slab's mass is its thickness, its top the slab's level.
                items.emplace_back(slab->get_story(), slab->get_thickness(),
                                   slab->get_record().level, outline_of(*slab));
            }
        }
        else if (element->get_type() == Archi_zone::element_type)
        {
            if (Archi_zone* zone = Archi_zone::cast(element))
            {
                // A zone's base is its bottom above its story; its top lies the height above.
                const Zone_record& record = zone->get_record();
                items.emplace_back(zone->get_story(), record.height, record.base + record.height,
                                   outline_of(*zone));
            }
        }
    }
}

bool convert_model::outlines_usable(Archi_frame::Archi_select& selection)
{
    using namespace Archi_frame;
    for (std::int32_t i = 0; i < selection.size(); ++i)
    {
        Archi_pick* pick = selection.at(i);
        Archi_element* element = pick != nullptr ? pick->get_element() : nullptr;
        if (element == nullptr)
            continue;
        if (element->get_type() == Archi_slab::element_type)
        {
            Archi_slab* slab = Archi_slab::cast(element);
            if (slab != nullptr && !usable(outline_of(*slab)))
            {
                report_unusable("a slab on story " + std::to_string(slab->get_story()));
                return false;
            }
        }
        else if (element->get_type() == Archi_zone::element_type)
        {
            Archi_zone* zone = Archi_zone::cast(element);
            if (zone != nullptr && !usable(outline_of(*zone)))
            {
                report_unusable("the zone \"" + zone->get_name() + "\" (" + zone->get_number() +
                                ")");
                return false;
            }
        }
    }
    return true;
}
