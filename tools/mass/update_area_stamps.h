#pragma once

// Update Area Stamps (menu item 9): every area stamp of the project ("Vellacor Area Stamp")
// receives the project's zones grouped by zone category, the floor area of the zones cut at
// the story levels, and the site, building and impermeable totals of new and existing zones
// with the number of car-parking spaces. A listener without data of its own; its command runs
// inside one undoable step named by its title, works on the whole project and shows nothing.
//
// The work is split over several sources: the run and what it collects here
// (update_area_stamps.cpp), the zone records and their order (area_records.cpp), the roles
// (area_roles.cpp), the totals and the car parks (area_totals.cpp), the floor area
// (area_floor.cpp) and the stamps' parameters (stamp_writes.cpp).

#include "framework/base/task.h"
#include "framework/database/screen_elem.h"
#include "framework/elements/object.h"
#include "framework/elements/zone.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Archi_frame
{
class Archi_config_file;
class Archi_zone_cat;
class Archi_poly_collection;
class Archi_story_list;
} // namespace Archi_frame

class update_area_stamps : public Archi_frame::Archi_task
{
  public:
    // The parts the tool looks for, compared byte for byte.
    static const char* const stamp_part;
    static const char* const car_park_part;

    // Passes the objects of the area-stamp part.
    class filter : public Archi_frame::Screen_elem
    {
      public:
        bool test(Archi_frame::Archi_element* element) override;
    };

    // One area stamp of the project: an object of the area-stamp part.
    class stamp_obj : public Archi_frame::Archi_object
    {
      public:
        explicit stamp_obj(const Archi_frame::Archi_object& object);
        stamp_obj(const stamp_obj& other) = default;
        ~stamp_obj() override;
    };

    // One zone as the stamps list it.
    struct zone_record
    {
        std::string category_key;  // the category's code, lower-cased; empty without category
        std::string category_name; // the category's name
        std::string zone_name;
        std::string zone_number;
        double zone_area = 0.0; // the plan outline's area less the holes; 0 without one
        std::int32_t story = 0;
        std::string guid; // the host's text of the zone's GUID

        // By category key, then by zone name; texts by their bytes taken unsigned.
        bool operator<(const zone_record& other) const;
    };

    // The ten areas and the count the stamps show (square metres; all zero at the start).
    struct area_totals
    {
        double site = 0.0;         // new site zones, site story
        double building = 0.0;     // new building zones, site story
        double impermeable = 0.0;  // new impermeable zones, site story
        double building_all = 0.0; // new building zones, every story
        double overlap = 0.0;      // new building over new impermeable, site story
        double exist_site = 0.0;   // the same five for the existing zones
        double exist_building = 0.0;
        double exist_impermeable = 0.0;
        double exist_building_all = 0.0;
        double exist_overlap = 0.0;
        std::int32_t car_parks = 0; // the car-parking spaces counted
    };

    // A zone's part in the totals.
    enum class zone_role
    {
        none,
        site,
        building,
        impermeable,
    };

    using Stamp_list = std::vector<stamp_obj>;
    using Zone_list = std::vector<Archi_frame::Archi_zone>;
    using Zone_refs = std::vector<Archi_frame::Archi_zone*>;
    using Record_list = std::vector<zone_record>;

    update_area_stamps();
    ~update_area_stamps() override;

    // "Update Area Stamps": the name of its undoable step.
    std::string name() const override;
    // Only menu 32500, item 9.
    bool menu_command(Archi_frame::Archi_menu_event& event) override;

    // One run of the tool, inside its undoable step. A stamp lacking a parameter the tool
    // writes, or holding one of another type, stops the run with Archi_except_param; the stamps
    // stored before it keep their new values.
    static void run();

    // ---- What the run collects (update_area_stamps.cpp).
    // A copy of every area stamp on a visible, unlocked layer, in walk order; whether there is
    // one. The user's selection is not touched.
    static bool collect_stamps(Stamp_list& stamps);
    // A copy of every zone of the project, every story; always true.
    static bool collect_zones(Zone_list& zones);

    // ---- Zone records (area_records.cpp).
    // One record per zone, in list order; always true.
    static bool make_zone_records(Zone_list zones, Record_list& records);
    static zone_record make_zone_record(Archi_frame::Archi_zone& zone);
    // The zone's category code lower-cased, and its name; empty when the zone's category is no
    // zone category of the project.
    static std::string category_key(const Archi_frame::Archi_zone& zone);
    static std::string category_name(const Archi_frame::Archi_zone& zone);
    // The zone's category as the project holds it now (the caller's); null when it is no zone
    // category of the project.
    static std::unique_ptr<Archi_frame::Archi_zone_cat>
    zone_category(const Archi_frame::Archi_zone& zone);
    // Byte order of two texts, the bytes taken unsigned: whether a sorts before b.
    static bool text_less(const std::string& a, const std::string& b);

    // ---- Roles (area_roles.cpp).
    // The code kept for the role key under "ZoneCategory", or the default.
    static std::string configured_category(const Archi_frame::Archi_config_file& config,
                                           const std::string& key, const std::string& fallback);
    // Whether the zone's category, as the project holds it now, has the code, both lower-cased.
    static bool has_category(const Archi_frame::Archi_zone& zone, const std::string& code);
    // Whether the zone is existing: a boolean (or switch) "Existing" whose first cell is true.
    static bool is_existing(Archi_frame::Archi_zone& zone);
    // Site, else building, else impermeable, by the codes configured (looked up afresh).
    static zone_role role_of(const Archi_frame::Archi_config_file& config,
                             const Archi_frame::Archi_zone& zone);

    // ---- Totals (area_totals.cpp).
    // Classifies the zones by the configuration file and fills the totals and the car-parking
    // count, storing the car parks; false, touching nothing, when the file exists and cannot be
    // read.
    static bool role_totals(area_totals& totals, Zone_list zones);
    // The zones' areas summed one by one (only those on the story when asked).
    static double role_area(const Zone_refs& zones, bool only_on_story, std::int32_t story);
    // The outlines of the zones on the story.
    static std::unique_ptr<Archi_frame::Archi_poly_collection>
    story_polygons(const Zone_refs& zones, std::int32_t story);
    // The area where the first zones (united) and the second zones (united) overlap on the
    // story.
    static double overlap_area(const Zone_refs& first, const Zone_refs& second, std::int32_t story);
    // Sets "updateAll" of every car park, stores it and counts its "park_number" as loaded
    // before the store.
    static void count_car_parks(area_totals& totals);

    // ---- Floor area (area_floor.cpp).
    // Adds every zone's cuts at the story levels it spans; false at the first zone without a
    // body or an outline (what was added stays), or without stories.
    static bool floor_area(Zone_list zones, double& area);
    static bool story_levels(const Archi_frame::Archi_story_list& stories,
                             std::vector<double>& levels);
    // Whether the level lies in [bottom, top), values equal at 6 decimals being equal.
    static bool counts_level(double bottom, double top, double level);
    // Adds the area of the zone's cut at the level (its description moved and turned so that
    // its height runs along the second axis).
    static void section_area(Archi_frame::Archi_zone& zone, double level, double& area);

    // ---- The stamps' parameters (stamp_writes.cpp).
    // The eight zone arrays back to their defaults, then 1 row by 2 columns.
    static void reset_zone_arrays(stamp_obj& stamp);
    // The groups in columns, their zones in rows.
    static void write_zone_arrays(stamp_obj& stamp, const Record_list& records);
    static void write_group(stamp_obj& stamp, const zone_record& record, std::int32_t row,
                            std::int32_t group);
    static void write_zone(stamp_obj& stamp, const zone_record& record, std::int32_t row,
                           std::int32_t group);
    static void write_totals(const area_totals& totals, stamp_obj& stamp);
    // Every write of one stamp, in order, then its store.
    static void update_stamp(stamp_obj& stamp, const Record_list& records, double floor,
                             const area_totals* totals);
};
