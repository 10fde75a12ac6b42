// The totals the stamps show: the site, building and impermeable areas of the new and the
// existing zones, the overlap of building and impermeable zones, and the car-parking count.

#include "tools/mass/update_area_stamps.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/database/plan.h"
#include "framework/database/select.h"
#include "framework/files/config_file.h"
#include "framework/geometry/box.h"
#include "framework/geometry/poly_collection.h"
#include "framework/libpart/parameter_types.h"

#include <algorithm>
#include <limits>

namespace
{

// The zones of each role, new and existing.
struct Role_lists
{
    // Pointers to the zones role_totals walks, not copies; they serve only within that call.
    update_area_stamps::Zone_refs site, building, impermeable;
    update_area_stamps::Zone_refs exist_site, exist_building, exist_impermeable;
};

// Sums polygon by polygon without merging, so shared ground counts once for each polygon that
// covers it. An empty collection gives 0.
double polygons_area(const Archi_frame::Archi_poly_collection& polygons)
{
    double area = 0.0;
    for (std::int32_t i = 0; i < polygons.size(); ++i)
        area += polygons.get_polygon(i)->area(-1);
    return area;
}

// Boxes apart in plan: the polygons inside them cannot overlap.
bool boxes_apart(const Archi_frame::Archi_box& a, const Archi_frame::Archi_box& b)
{
    // The comparisons are strict: a box ending at x = 5 and one starting at x = 5 are not apart,
    // and the pair goes on to the exact test.
    return a.get_max(0) < b.get_min(0) || b.get_max(0) < a.get_min(0) ||
           a.get_max(1) < b.get_min(1) || b.get_max(1) < a.get_min(1);
}

} // namespace

// Sorts the zones into six lists by role and by existing or new, finds the site story, then
// measures the lists. False means the configuration could not be read, and the totals are then
// left as they were.
bool update_area_stamps::role_totals(area_totals& totals, Zone_list zones)
{
    Archi_frame::Archi_config_file config;
    if (!config.read(true))
        return false;
    Role_lists roles;
    for (Archi_frame::Archi_zone& zone : zones)
    {
        const bool existing = is_existing(zone);
        switch (role_of(config, zone))
        {
        case zone_role::site:
            (existing ? roles.exist_site : roles.site).push_back(&zone);
            break;
        case zone_role::building:
            (existing ? roles.exist_building : roles.building).push_back(&zone);
            break;
        case zone_role::impermeable:
            (existing ? roles.exist_impermeable : roles.impermeable).push_back(&zone);
            break;
        // A zone whose category matches no role adds to no total.
        case zone_role::none:
            break;
        }
    }

    // The site story: the lowest story of a site zone, new or existing; 0 without one.
    std::int32_t site_story = std::numeric_limits<std::int32_t>::max();
    // New and existing site zones share one site story: new ones on stories 1 and 2 with an
    // existing one on 0 give 0 for both groups.
    for (const Zone_refs* list : {&roles.site, &roles.exist_site})
        for (const Archi_frame::Archi_zone* zone : *list)
            site_story = std::min<std::int32_t>(site_story, zone->get_story());
    // Without this the story would stay at the largest integer, and building and impermeable zones
    // would find no story to match.
    if (roles.site.empty() && roles.exist_site.empty())
        site_story = 0;

    // Only zones on the site story count, except in the two "_all" totals, which take in every
    // story. With the site on story 0 and a building zone of 100 on each of stories 0, 1 and 2,
    // building is 100 and building_all is 300.
    totals.site = role_area(roles.site, true, site_story);
    totals.building = role_area(roles.building, true, site_story);
    totals.impermeable = role_area(roles.impermeable, true, site_story);
    totals.exist_site = role_area(roles.exist_site, true, site_story);
    totals.exist_building = role_area(roles.exist_building, true, site_story);
    totals.exist_impermeable = role_area(roles.exist_impermeable, true, site_story);
    totals.building_all = role_area(roles.building, false, site_story);
    totals.overlap = overlap_area(roles.building, roles.impermeable, site_story);
    totals.exist_building_all = role_area(roles.exist_building, false, site_story);
    totals.exist_overlap = overlap_area(roles.exist_building, roles.exist_impermeable, site_story);
    count_car_parks(totals);
    return true;
}

// The story is ignored when only_on_story is false.
double update_area_stamps::role_area(const Zone_refs& zones, bool only_on_story, std::int32_t story)
{
    // Zone by zone: zones of one role that overlap each other count twice.
    double area = 0.0;
    for (Archi_frame::Archi_zone* zone : zones)
    {
        if (only_on_story && zone->get_story() != story)
            continue;
        // A new collection for each zone, so that no polygon of an earlier zone is measured again.
        Archi_frame::Archi_poly_collection outline;
        zone->get_polygons(outline);
        area += polygons_area(outline);
    }
    return area;
}

std::unique_ptr<Archi_frame::Archi_poly_collection>
update_area_stamps::story_polygons(const Zone_refs& zones, std::int32_t story)
{
    auto polygons = std::make_unique<Archi_frame::Archi_poly_collection>();
    // One collection is handed to each zone on the story in turn, which relies on get_polygons
    // adding to what is already there.
    for (Archi_frame::Archi_zone* zone : zones)
        if (zone->get_story() == story)
            zone->get_polygons(*polygons);
    return polygons;
}

double update_area_stamps::overlap_area(const Zone_refs& first, const Zone_refs& second,
                                        std::int32_t story)
{
    const auto a = story_polygons(first, story);
    const auto b = story_polygons(second, story);
    // Nothing on one side means no overlap, and the merging below is skipped.
    if (a->size() == 0 || b->size() == 0)
        return 0.0;
    // Each side is merged before the two are compared. Otherwise two building zones covering the
    // same 10 of impermeable ground would report an overlap of 20.
    a->unify();
    b->unify();
    // Taken once, after the merge, because each polygon of the first side is tested against all of
    // them; entry j belongs to polygon j of b, so b must not change from here on.
    std::vector<Archi_frame::Archi_box> b_bounds;
    b_bounds.reserve(std::size_t(b->size()));
    for (std::int32_t j = 0; j < b->size(); ++j)
        b_bounds.push_back(b->get_polygon(j)->get_bounds());

    double area = 0.0;
    Archi_frame::Archi_poly_collection pieces;
    for (std::int32_t i = 0; i < a->size(); ++i)
    {
        const Archi_frame::Archi_polygon& pa = *a->get_polygon(i);
        const Archi_frame::Archi_box a_bounds = pa.get_bounds();
        for (std::int32_t j = 0; j < b->size(); ++j)
        {
            const Archi_frame::Archi_polygon& pb = *b->get_polygon(j);
            // The cheap box test comes first and spares most distant pairs the exact test; only
            // pairs that pass both are intersected.
            if (boxes_apart(a_bounds, b_bounds[std::size_t(j)]) || !pa.overlaps(pb))
                continue;
            if (pa.intersect(pb, pieces))
                area += polygons_area(pieces);
        }
    }
    return area;
}

// Does more than count: each car-park object with a boolean "updateAll" has it switched on and is
// stored again.
void update_area_stamps::count_car_parks(area_totals& totals)
{
    // Cleared first, so that leaving early without a plan reports 0 and not an earlier count.
    totals.car_parks = 0;
    Archi_frame::Archi_plan* plan =
        Archi_frame::Archi_application::instance().get_context()->get_plan();
    if (plan == nullptr)
        return;
    // Ends any restricted walk left on the plan, so that the objects of the whole project are
    // found.
    plan->leave_list();
    Archi_frame::Archi_select selection(nullptr, 20);
    if (plan->reset(0, Archi_frame::Archi_object::element_type, nullptr, 0))
        plan->select_all(selection);
    for (std::int32_t i = 0; i < selection.size(); ++i)
    {
        Archi_frame::Archi_object* object =
            Archi_frame::Archi_object::cast(selection.at(i)->get_element());
        if (object == nullptr || object->get_part_name() != car_park_part)
            continue;
        auto* update_all =
            dynamic_cast<Archi_frame::Archi_bool_parameter*>(object->find_parameter("updateAll"));
        // An object without the switch is neither stored nor counted, even when it holds a
        // "park_number".
        if (update_all == nullptr)
            continue;
        // The count is the one the object held as loaded for this run: its own script may give
        // it another once "updateAll" is stored, which the store reads back.
        const auto* spaces = dynamic_cast<const Archi_frame::Archi_int_parameter*>(
            object->find_parameter("park_number"));
        std::int32_t count = 0;
        const bool counted = spaces != nullptr && spaces->get_cell(count, 0, 0);
        update_all->set_cell(true, 0, 0, false);
        object->set_owner_modified();
        object->store();
        // An object whose number could not be read has still been updated and stored; it just adds
        // nothing.
        if (counted)
            totals.car_parks += count;
    }
    selection.clear(false);
}
