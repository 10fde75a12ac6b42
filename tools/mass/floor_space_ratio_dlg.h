#pragma once

// The dialog of Floor Space Ratio (dialog 32511): the ratio of total floor area to site area,
// the number of stories, the floor-to-floor height and the footprint of the mass to place.
// While it is open every change keeps width x depth = floor area = site area x ratio / stories;
// the floor-to-floor height takes part in no computation. The entries are read back on every
// close, Cancel included, so the next opening starts from them.

#include "framework/ui/dialog.h"

#include <cstdint>
#include <string>

class floor_space_ratio_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t dialog_resource = 32511;

    // The items the tool and its tests name.
    enum item : std::int16_t
    {
        site_area_item = 4,
        ratio_item = 6,
        story_count_item = 8,
        floor_area_item = 10,
        floor_height_item = 12,
        width_item = 15,
        depth_item = 18,
        slabs_item = 21,
        zones_item = 22,
        category_label_item = 23,
        category_item = 24,
        material_item = 26,
    };

    // On its resource, closed: ratio 0.5, one story 3.0 m high, a 10.0 x 10.0 m footprint,
    // placed as slabs; no areas yet.
    floor_space_ratio_dlg();
    ~floor_space_ratio_dlg() override;

    // "Floor Space Ratio Dialog".
    std::string name() const override;

    // Before every opening: the site's area, the floor area per story it gives with the ratio
    // and story count as they stand, and a square footprint of that area.
    void set_site_area(double area);

    // " 1234.568 m2": the area rounded to three decimals, after a space.
    static std::string area_text(double area);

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

  protected:
    void item_changed(std::int16_t item, std::int64_t data) override;
    // Items 1 and 2 close the dialog with their number.
    std::int16_t item_clicked(std::int16_t item, std::int64_t data) override;
    // Reads every entry back, whichever item closed the dialog.
    void closing(std::int16_t item) override;
    void initialising(std::int64_t data) override;

  private:
    // After the ratio or the story count changed: the new floor area, and the footprint scaled
    // to it in both directions so that it keeps its proportions.
    void recompute();
    // The floor area per story of the site area, ratio and story count as they stand.
    double area_per_story() const;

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
