/*
 * Gathers the project's stamps and zones, works out the figures once, and writes the same figures
 * into every stamp. The run goes from collecting to records, floor area and role totals, and only
 * then to the stamps, so an outline that fails in the role totals leaves them all as they were.
 * Stamps and zones are held as copies in vectors, which stay valid after the selection they came
 * from is cleared. Without a stamp the run ends before any zone is read.
 */
#include "tools/mass/update_area_stamps.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/alert.h"
#include "framework/base/exception.h"
#include "framework/database/layer_state.h"
#include "framework/database/plan.h"
#include "framework/database/select.h"
#include "framework/geometry/poly_collection.h"
#include "tools/tool_menu.h"

#include <algorithm>
#include <memory>
#include <string>

const char* const update_area_stamps::stamp_part = "Vellacor Area Stamp";
const char* const update_area_stamps::car_park_part = "Vellacor Car Parking";

namespace
{

// The host's element filter of the stamp walk: elements on visible, unlocked layers.
constexpr std::uint32_t usable_layers = 6;

// Needs a current project context; a null plan is passed on, and both collecting methods test for
// it.
Archi_frame::Archi_plan* project_plan()
{
    return Archi_frame::Archi_application::instance().get_context()->get_plan();
}

} // namespace

bool update_area_stamps::filter::test(Archi_frame::Archi_element* element)
{
    // The cast answers null for an element that is no object, so that test has to come before the
    // part name is read.
    Archi_frame::Archi_object* object = Archi_frame::Archi_object::cast(element);
    return object != nullptr && object->get_part_name() == stamp_part;
}

update_area_stamps::stamp_obj::stamp_obj(const Archi_frame::Archi_object& object)
    : Archi_object(object)
{
}

update_area_stamps::stamp_obj::~stamp_obj() = default;

update_area_stamps::update_area_stamps() = default;

update_area_stamps::~update_area_stamps() = default;

std::string update_area_stamps::name() const
{
    return "Update Area Stamps";
}

bool update_area_stamps::menu_command(Archi_frame::Archi_menu_event& event)
{
    return run_menu_command(event, tool_menu_id, tool_item::update_area_stamps, [] { run(); });
}

namespace
{

// Tells the user which zone's outline the polygon operations could not use (the first one that
// cannot even be united with a copy of itself), instead of the internal-error dialog.
void report_unusable_outline(std::vector<Archi_frame::Archi_zone>& zones)
{
    // This wording stays when every zone passes the test alone, for example when the failure
    // arises only between two different zones.
    std::string which = "One of the zones";
    for (Archi_frame::Archi_zone& zone : zones)
    {
        try
        {
            Archi_frame::Archi_poly_collection outline;
            zone.get_polygons(outline);
            // The second call adds the same outline to the same collection, giving unify two
            // shapes to combine even for a zone with a single polygon.
            zone.get_polygons(outline);
            outline.unify();
        }
        catch (const Archi_frame::Archi_except_geo&)
        {
            which = "The zone \"" + zone.get_name() + "\" (" + zone.get_number() + ")";
            break;
        }
    }
    Archi_frame::Archi_notify::alert(
        Archi_frame::alert_error, "Update Area Stamps",
        which + " has an outline that could not be used for the area totals.  Please correct "
                "its outline and run Update Area Stamps again.",
        "OK", "", "");
}

} // namespace

void update_area_stamps::run()
{
    Stamp_list stamps;
    if (!collect_stamps(stamps))
        return;
    Zone_list zones;
    collect_zones(zones);
    Record_list records;
    make_zone_records(zones, records);
    // write_zone_arrays opens a new column whenever the category key differs from the record
    // before, so equal keys must be neighbours. Keys in the order a, b, a would give three
    // columns; sorted to a, a, b they give two.
    std::sort(records.begin(), records.end());
    // What the floor area reports is not looked at: it holds whatever it summed.
    double floor = 0.0;
    floor_area(zones, floor);

    // The layers as they are now come back when the run ends, by either road.
    const Archi_frame::Archi_layer_snapshot layers(true);
    area_totals totals;
    // Stays false when role_totals cannot read the configuration file; the stamps then still get
    // their zone arrays and floor area, but their area totals and parking count are not written.
    bool with_totals = false;
    try
    {
        with_totals = role_totals(totals, zones);
    }
    catch (const Archi_frame::Archi_except_geo&)
    {
        // No stamp is touched: they would carry totals that miss the zone.
        report_unusable_outline(zones);
        return;
    }
    // Each stamp is stored before the next one is begun, so an exception here leaves the earlier
    // stamps updated and the later ones untouched.
    for (stamp_obj& stamp : stamps)
        update_stamp(stamp, records, floor, with_totals ? &totals : nullptr);
}

bool update_area_stamps::collect_stamps(Stamp_list& stamps)
{
    Archi_frame::Archi_plan* plan = project_plan();
    if (plan == nullptr)
        return false;
    plan->leave_list();
    Archi_frame::Archi_select selection(nullptr, 20);
    // When reset answers false the selection stays empty, the loop adds nothing and the method
    // returns false.
    if (plan->reset(usable_layers, Archi_frame::Archi_object::element_type,
                    std::make_unique<filter>(), 0))
        plan->select_all(selection);
    for (std::int32_t i = 0; i < selection.size(); ++i)
        if (const Archi_frame::Archi_object* object =
                Archi_frame::Archi_object::cast(selection.at(i)->get_element()))
            stamps.emplace_back(*object);
    selection.clear(false);
    return !stamps.empty();
}

bool update_area_stamps::collect_zones(Zone_list& zones)
{
    Archi_frame::Archi_plan* plan = project_plan();
    if (plan == nullptr)
        return true;
    plan->leave_list();
    Archi_frame::Archi_select selection(nullptr, 20);
    // Unlike the stamp walk, this one passes neither the layer condition nor a filter object, so
    // zones on hidden or locked layers count too.
    if (plan->reset(0, Archi_frame::Archi_zone::element_type, nullptr, 0))
        plan->select_all(selection);
    for (std::int32_t i = 0; i < selection.size(); ++i)
        if (Archi_frame::Archi_zone* zone =
                Archi_frame::Archi_zone::cast(selection.at(i)->get_element()))
            zones.push_back(*zone);
    selection.clear(false);
    return true;
}
