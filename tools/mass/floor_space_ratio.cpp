/*
 * Stacks equal rectangular floors, as slabs or as zones, on a site zone, with sizes taken from a
 * dialog. A run starts from the menu with one selected zone, or from the notice that a zone of the
 * configured category was placed; both lead to process_zone. There the dialog gets the site area,
 * missing stories are added, and one element is placed per story from the zone's own story
 * upwards. The running flag is set throughout process_zone, and on_new_zone tests it to ignore
 * zones the run itself places.
 */
#include "tools/mass/floor_space_ratio.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/alert.h"
#include "framework/base/event.h"
#include "framework/base/story_list.h"
#include "framework/base/text_convert.h"
#include "framework/database/plan.h"
#include "framework/database/select.h"
#include "framework/database/slab.h"
#include "framework/elements/zone.h"
#include "framework/files/config_file.h"
#include "framework/geometry/polygon.h"
#include "tools/mass/preference_dlg.h"
#include "tools/mass/tool_dialog_items.h"
#include "tools/tool_menu.h"

#include <cmath>

using Archi_frame::Archi_box;
using Archi_frame::Archi_point;
using Archi_frame::Archi_zone;

const char* const floor_space_ratio::zone_stamp_part = "Basic Zone Stamp";

namespace
{

const char* const title = "Floor Space Ratio";
constexpr std::int32_t zone_placed = 1;

Archi_frame::Archi_plan* plan()
{
    Archi_frame::Archi_project_context* context =
        Archi_frame::Archi_application::instance().get_context();
    return context == nullptr ? nullptr : context->get_plan();
}

// Set for the length of one run, also when the run ends in an exception.
class Running_scope
{
  public:
    // Scopes on one flag must not be nested: the inner one would clear the flag while the outer
    // run is still going.
    explicit Running_scope(bool& flag) : flag(flag) { flag = true; }
    Running_scope(const Running_scope&) = delete;
    Running_scope& operator=(const Running_scope&) = delete;
    ~Running_scope() { flag = false; }

  private:
    bool& flag;
};

} // namespace

floor_space_ratio::floor_space_ratio() = default;

floor_space_ratio::~floor_space_ratio() = default;

std::string floor_space_ratio::name() const
{
    return title;
}

bool floor_space_ratio::menu_command(Archi_frame::Archi_menu_event& event)
{
    return run_menu_command(event, tool_menu_id, tool_item::floor_space_ratio, [this] { run(); });
}

bool floor_space_ratio::notification(Archi_frame::Archi_notification_event& event)
{
    // Both the code and the element type must match; other events pass without effect. The answer
    // is false even after a run has taken place.
    if (event.get_notify_code() == zone_placed &&
        event.get_element_type() == std::int32_t(Archi_zone::element_type))
        on_new_zone(event.get_element_guid());
    return false;
}

void floor_space_ratio::run()
{
    std::vector<Archi_zone> zones;
    collect_selected_zones(zones);
    // No zone and several zones get the same message, because the floors are placed around a
    // single site.
    if (zones.size() != 1)
    {
        Archi_frame::Archi_message message(title);
        message.show("Please select a single zone before running this tool.");
        return;
    }
    process_zone(zones.front());
}

bool floor_space_ratio::collect_selected_zones(std::vector<Archi_zone>& zones)
{
    Archi_frame::Archi_plan* drawing = plan();
    if (drawing == nullptr)
        return true;
    Archi_frame::Archi_select selection(nullptr, 20);
    // Only zones are collected, so one zone selected together with three walls still counts as a
    // single zone.
    if (drawing->load_selection() && drawing->reset(0, Archi_zone::element_type, nullptr, 0))
        drawing->select_all(selection);
    // The zones are copied into the vector because the selection that holds the elements ends with
    // this method.
    for (std::int32_t i = 0; i < selection.size(); ++i)
        if (Archi_zone* zone = Archi_zone::cast(selection.at(i)->get_element()))
            zones.push_back(*zone);
    // Lifts the restriction to the user's selection, so that later walks of the plan see the whole
    // project.
    drawing->leave_list();
    return true;
}

void floor_space_ratio::on_new_zone(const Archi_frame::Host_guid& guid)
{
    // The zones a run places are the run's own, whatever their category: they never start
    // another run inside this one.
    if (running)
        return;
    Archi_frame::Archi_config_file config;
    std::string code;
    // "Site" stands in both when the file cannot be read and when it has no entry for this key.
    if (!config.read(true) || !config.get_zone_category(u"FloorSpaceRatio", code))
        code = "Site";
    Archi_frame::Archi_plan* drawing = plan();
    if (drawing == nullptr)
        return;
    // Owns the element that the zone pointer below refers to, so it has to live until process_zone
    // has returned.
    const std::unique_ptr<Archi_frame::Archi_element> element =
        drawing->element_by_guid(guid, Archi_zone::element_type);
    Archi_zone* zone = Archi_zone::cast(element.get());
    if (zone == nullptr)
        return;
    // Both sides are lower-cased, so a category code "SITE" matches a configured "Site".
    if (Archi_frame::lower_copy(preference_dlg::category_code(zone->get_category())) ==
        Archi_frame::lower_copy(code))
        process_zone(*zone);
}

// Each step can end the run: a zone without an outline, a dialog that is not confirmed, or a story
// that cannot be added. Elements are placed only after all the stories are there.
void floor_space_ratio::process_zone(Archi_zone& zone)
{
    // Set before anything is placed, so that notices about the run's own zones find the flag up.
    const Running_scope scope(running);
    Archi_frame::Archi_story_list stories;
    const std::int16_t first = zone.get_story();
    const Archi_frame::Archi_polygon* outline = zone.get_polygon();
    if (outline == nullptr)
        return;
    // Has to come before the dialog opens, so that the site area is there while the user works in
    // it.
    dlg.set_site_area(outline->area(-1));
    if (dlg.run_modal() != tool_dialog_items::confirmed)
        return;
    if (!ensure_stories(stories, first))
        return;
    place_mass(stories, zone);
}

// Makes sure there is a story for each floor. With the site on story 2, four floors and a project
// that ends at story 3, stories 2 and 3 are found, and 4 and 5 are added on top. False means an
// insertion failed; stories added before it are not taken back here.
bool floor_space_ratio::ensure_stories(Archi_frame::Archi_story_list& stories, std::int16_t first)
{
    for (std::int32_t i = 0; i < dlg.get_story_count(); ++i)
    {
        // A story that exists keeps its own height; the dialog's floor height goes only to the
        // stories added here.
        if (!stories.find_by_index(first + i).is_null())
            continue;
        const Archi_frame::Archi_story added(0, dlg.get_floor_height(), std::string());
        // The list reloads after an insertion: the last story is looked up afresh each time.
        if (!stories.get_at(stories.get_count() - 1).insert_above(added))
            return false;
    }
    return true;
}

void floor_space_ratio::place_mass(Archi_frame::Archi_story_list& stories, Archi_zone& zone)
{
    const Archi_frame::Archi_polygon* outline = zone.get_polygon();
    const double width = dlg.get_width();
    const double depth = dlg.get_depth();
    // A footprint without a size places nothing rather than an element of no shape.
    if (outline == nullptr || !std::isfinite(width) || !std::isfinite(depth) || width <= 0.0 ||
        depth <= 0.0)
        return;
    // The rectangle is centred on the centre of the site's bounding box, not on its centroid.
    const Archi_box bounds = outline->get_bounds();
    // For bounds from (10, 20) to (30, 60) the centre is (20, 40). A width of 8 and a depth of 6
    // then give a rectangle from (16, 37) to (24, 43).
    const Archi_point centre =
        bounds.get_first() + (bounds.get_second() - bounds.get_first()) / 2.0;
    const Archi_point half(width / 2, depth / 2, 0.0);
    // The centre's z is replaced by 0, so the rectangle lies flat whatever height the bounds
    // carry.
    const Archi_box rectangle(Archi_point(centre.get_x(), centre.get_y(), 0.0) - half,
                              Archi_point(centre.get_x(), centre.get_y(), 0.0) + half);
    const std::int16_t layer = zone.get_layer();
    const std::int16_t first = zone.get_story();
    for (std::int32_t i = 0; i < dlg.get_story_count(); ++i)
    {
        const Archi_frame::Archi_story& story = stories.find_by_index(first + i);
        // A story that is not found is passed over, and the floors above it are still tried.
        if (!story.is_null())
            place_mass_item(Archi_frame::Archi_story(story, true), layer, rectangle);
    }
}

void floor_space_ratio::place_mass_item(const Archi_frame::Archi_story& story, std::int16_t layer,
                                        const Archi_box& rectangle)
{
    const Archi_frame::Archi_polygon outline(rectangle);
    if (dlg.get_as_zones() == 0)
    {
        // The slab fills the story from its floor to the floor height above it.
        Archi_frame::Archi_slab slab;
        // The header is a copy and takes effect only through set_header, whereas the record below
        // is a reference and is changed in place.
        Archi_frame::Element_header header = slab.get_header();
        header.story = story.get_index();
        slab.set_header(header);
        slab.set_layer(layer);
        Archi_frame::Slab_record& record = slab.get_record();
        // Level is the top of the slab, so it equals the thickness: with a floor height of 3 the
        // slab reaches from 0 to 3 above the story.
        record.thickness = dlg.get_floor_height();
        record.level = dlg.get_floor_height();
        record.material_top = record.material_bottom = record.material_side = dlg.get_material();
        slab.set_modified();
        slab.set_polygon(outline);
        slab.create(plan());
        return;
    }
    std::unique_ptr<Archi_zone> zone;
    // The user has already been told by get_zone_stamp, so this floor is left out without another
    // message.
    if (!get_zone_stamp(zone))
        return;
    Archi_frame::Element_header header = zone->get_header();
    header.story = story.get_index();
    zone->set_header(header);
    zone->set_layer(layer);
    Archi_frame::Zone_record& record = zone->get_record();
    const Archi_point centre = rectangle.get_centre();
    // A base of 0 and a height of one floor make the zone fill its story as the slab would; the
    // stamp goes to the middle of the rectangle.
    record.base = 0.0;
    record.stamp_x = centre.get_x();
    record.stamp_y = centre.get_y();
    record.height = dlg.get_floor_height();
    record.category = dlg.get_category();
    record.material = dlg.get_material();
    record.flag_545 = 1;
    zone->set_modified();
    zone->set_polygon(outline);
    zone->create(plan());
}

// On success the caller owns a new zone made from the library part; on failure the pointer passed
// in is left untouched.
bool floor_space_ratio::get_zone_stamp(std::unique_ptr<Archi_zone>& zone)
{
    std::unique_ptr<Archi_frame::Archi_element> made =
        Archi_frame::Archi_lib_part::create_from_name(zone_stamp_part, nullptr, 0);
    // The type is tested before ownership is released, so an element that is not a zone stays with
    // its owner and is deleted on return.
    if (Archi_zone::cast(made.get()) != nullptr)
    {
        zone.reset(Archi_zone::cast(made.release()));
        return true;
    }
    Archi_frame::Archi_notify::alert(Archi_frame::alert_error, title,
                                     "The Basic Zone Stamp is not in the loaded library.", "OK", "",
                                     "");
    return false;
}
