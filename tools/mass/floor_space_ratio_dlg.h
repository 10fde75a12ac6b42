#pragma once

// The dialog of Floor Space Ratio (dialog 32511): the ratio of total floor area to site area,
// the number of stories, the floor-to-floor height and the footprint of the mass to place.

#include "framework/ui/dialog.h"

#include <cstdint>
#include <string>

class floor_space_ratio_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t dialog_resource = 32511;

    // On its resource, closed: ratio 0.5, one story 3.0 m high, a 10.0 x 10.0 m footprint,
    // placed as slabs; no areas yet.
    floor_space_ratio_dlg();
    ~floor_space_ratio_dlg() override;

    // "Floor Space Ratio Dialog".
    std::string name() const override;

    double get_ratio() const { return ratio; }
    std::int32_t get_story_count() const { return story_count; }
    double get_floor_height() const { return floor_height; }
    double get_width() const { return width; }
    double get_depth() const { return depth; }
    // 0 places slabs, anything else zones.
    std::int32_t get_as_zones() const { return as_zones; }
    std::int16_t get_category() const { return category; }
    std::int16_t get_material() const { return material; }
    double get_floor_area() const { return floor_area; }
    double get_site_area() const { return site_area; }

  private:
    double ratio = 0.5;
    std::int32_t story_count = 1;
    double floor_height = 3.0; // metres
    double width = 10.0;       // metres along x
    double depth = 10.0;       // metres along y
    std::int32_t as_zones = 0;
    // Zone category and material indices, chosen when the dialog closes.
    std::int16_t category = 0;
    std::int16_t material = 0;
    double floor_area = 0.0; // square metres per story
    double site_area = 0.0;  // square metres
};
