/*
 * Holds the entries in fields between openings and in the controls while open, and fits the
 * footprint to the floor area as the user edits. set_site_area has to run before an opening, since
 * initialising only copies the fields into the controls. From then on item_changed passes ratio
 * and story count edits to recompute, which rescales both sides, and answers an edit of one side
 * by deriving the other. closing copies the controls back into the fields, which the getters and
 * the next opening read.
 */
#include "tools/mass/floor_space_ratio_dlg.h"

#include "framework/database/memo.h"
#include "framework/elements/zone.h"
#include "framework/files/config_file.h"
#include "framework/geometry/rounding.h"
#include "tools/mass/tool_dialog_items.h"
#include "tools/mass/zone_category_choice.h"

#include <cmath>
#include <cstdio>

namespace
{

constexpr std::int16_t radio_group = 1;
constexpr std::int16_t dialog_width = 254;
constexpr std::int16_t dialog_height = 368;

// The side of a square of that area; 0 for an area that gives no square.
double square_side(double area)
{
    // Infinity is greater than zero, so the comparison alone would let it through to the root; NaN
    // and negative areas give 0 too.
    return std::isfinite(area) && area > 0.0 ? std::sqrt(area) : 0.0;
}

} // namespace

floor_space_ratio_dlg::floor_space_ratio_dlg() : Archi_dialog(dialog_resource, false) {}

floor_space_ratio_dlg::~floor_space_ratio_dlg() = default;

std::string floor_space_ratio_dlg::name() const
{
    return "Floor Space Ratio Dialog";
}

std::string floor_space_ratio_dlg::area_text(double area)
{
    char text[64];
    std::snprintf(text, sizeof text, " %.3f m2", Archi_frame::round_to_places(area, 3));
    return text;
}

double floor_space_ratio_dlg::area_per_story() const
{
    // The story count's edit holds at least one story; a count below that divides by one.
    const double stories = story_count < 1 ? 1.0 : double(story_count);
    // For example, 1000 m2 at ratio 0.5 on 4 stories gives 1000 x 0.5 / 4 = 125 m2 per story.
    return site_area * ratio / stories;
}

void floor_space_ratio_dlg::set_site_area(double area)
{
    // Stored first because area_per_story reads it; the resulting floor_area is later the old area
    // that recompute divides by.
    site_area = area;
    floor_area = area_per_story();
    width = depth = square_side(floor_area);
}

void floor_space_ratio_dlg::recompute()
{
    ratio = get_item_real(ratio_item);
    story_count = get_item_long(story_count_item);
    const double area = area_per_story();
    // Scaling divides by the old area, so that must be positive. A new area of 0 is let through
    // and collapses both sides; the next change then takes the square branch.
    if (std::isfinite(floor_area) && floor_area > 0.0 && std::isfinite(area) && area >= 0.0)
    {
        // Both sides by the square root of new over old area: the footprint keeps its shape.
        width = std::sqrt(width * width * area / floor_area);
        // A footprint of 25 x 20 m at 500 m2 going to 125 m2 becomes sqrt(625 x 125 / 500) = 12.5
        // by sqrt(400 x 125 / 500) = 10.
        depth = std::sqrt(depth * depth * area / floor_area);
    }
    else
    {
        // A footprint of no area has no proportions to keep: it starts again as a square.
        width = depth = square_side(area);
    }
    set_item_text(floor_area_item, area_text(area));
    set_item_real(width_item, width);
    set_item_real(depth_item, depth);
    // Replaced last, because both roots above need the area that the old sides belonged to.
    floor_area = area;
}

void floor_space_ratio_dlg::item_changed(std::int16_t item, std::int64_t)
{
    switch (item)
    {
    case ratio_item:
    case story_count_item:
        recompute();
        break;
    case width_item:
    {
        // The negated test below turns away NaN as well as zero and negatives, leaving both stored
        // sides alone. At 500 m2 a width of 25 gives a depth of 20.
        const double value = get_item_real(width_item);
        if (!(value > 0.0))
            break;
        width = value;
        depth = floor_area / width;
        set_item_real(depth_item, depth);
        break;
    }
    case depth_item:
    {
        const double value = get_item_real(depth_item);
        if (!(value > 0.0))
            break;
        depth = value;
        width = floor_area / depth;
        set_item_real(width_item, width);
        break;
    }
    // Only the category follows the choice between slabs and zones; the material stays as it is
    // for both.
    case slabs_item:
        disable_item(category_label_item);
        disable_item(category_item);
        break;
    case zones_item:
        enable_item(category_label_item);
        enable_item(category_item);
        break;
    default:
        break;
    }
}

std::int16_t floor_space_ratio_dlg::item_clicked(std::int16_t item, std::int64_t data)
{
    return tool_dialog_item_clicked(*this, item, data);
}

void floor_space_ratio_dlg::initialising(std::int64_t)
{
    using namespace Archi_frame;
    set_item_text(site_area_item, area_text(site_area));
    set_item_real(ratio_item, ratio);
    set_item_long(story_count_item, story_count);
    set_item_text(floor_area_item, area_text(floor_area));
    set_item_real(floor_height_item, floor_height);
    set_item_real(width_item, width);
    set_item_real(depth_item, depth);
    select_radio(as_zones == 0 ? slabs_item : zones_item);

    // The category starts at the building role's, not at the one chosen in an earlier run.
    Archi_config_file config;
    std::string code;
    if (!config.read(true) || !config.get_zone_category(u"Building", code))
        code = "Building";
    set_zone_category_control(category_item);
    select_zone_category_by_code(*this, category_item, code);
    // item_changed reacts only to a change of the radio buttons, so an opening that starts on
    // slabs must disable the category here.
    if (get_checked_radio(radio_group) == slabs_item)
    {
        disable_item(category_label_item);
        disable_item(category_item);
    }

    // The material starts at the host's default zone's.
    set_material_control(material_item, true);
    Element_record defaults;
    defaults.header.type = Archi_zone::element_type;
    Memo_record memo;
    // The record can be read as a zone's because its header asked for that type. On an error the
    // material selection is left alone.
    if (host_element_default_settings(defaults, memo) == 0)
        set_item_long(material_item, reinterpret_cast<const Zone_record*>(&defaults)->material);
    host_dispose_memo(memo);
    set_size(dialog_width, dialog_height, 1);
}

void floor_space_ratio_dlg::closing(std::int16_t)
{
    // The two areas are not read back: they are shown as text, and recompute keeps floor_area
    // current.
    ratio = get_item_real(ratio_item);
    story_count = get_item_long(story_count_item);
    floor_height = get_item_real(floor_height_item);
    width = get_item_real(width_item);
    depth = get_item_real(depth_item);
    as_zones = get_checked_radio(radio_group) != slabs_item ? 1 : 0;
    category = static_cast<std::int16_t>(get_item_long(category_item));
    material = static_cast<std::int16_t>(get_item_long(material_item));
}
