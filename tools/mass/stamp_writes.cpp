// The area stamps' parameters: the zone arrays (a column per category group, a row per zone of
// the group), the floor area, the totals and the car-parking count. Every write goes through the
// stamp's parameters by name; a parameter the stamp lacks, or one of another type, throws
// Archi_except_param naming it, its type and the part.

#include "tools/mass/update_area_stamps.h"

#include "framework/base/text_convert.h"

namespace
{

// The eight zone arrays, in the order they are reset and resized.
constexpr const char* zone_arrays[] = {
    "zoneCategory", "zoneCatNames", "zoneName", "zoneNumber",
    "zoneArea",     "zoneStory",    "zoneNum",  "zoneGuid",
};

} // namespace

void update_area_stamps::reset_zone_arrays(stamp_obj& stamp)
{
    for (const char* name : zone_arrays)
        stamp.reset_parameter(name);
    for (const char* name : zone_arrays)
        stamp.resize_parameter(name, 1, 2);
}

void update_area_stamps::write_group(stamp_obj& stamp, const zone_record& record, std::int32_t row,
                                     std::int32_t group)
{
    stamp.set_string("zoneCategory", Archi_frame::to_wstring(record.category_key), row, group,
                     true);
    stamp.set_string("zoneCatNames", Archi_frame::to_wstring(record.category_name), row, group,
                     true);
}

void update_area_stamps::write_zone(stamp_obj& stamp, const zone_record& record, std::int32_t row,
                                    std::int32_t group)
{
    stamp.set_real("zoneArea", record.zone_area, row, group, true);
    stamp.set_string("zoneName", Archi_frame::to_wstring(record.zone_name), row, group, true);
    stamp.set_string("zoneNumber", Archi_frame::to_wstring(record.zone_number), row, group, true);
    stamp.set_integer("zoneStory", record.story, row, group, true);
    stamp.set_string("zoneGuid", Archi_frame::to_wstring(record.guid), row, group, true);
}

void update_area_stamps::write_zone_arrays(stamp_obj& stamp, const Record_list& records)
{
    std::int32_t group = -1;
    std::int32_t count = 0;
    const std::string* open_key = nullptr;
    for (const zone_record& record : records)
    {
        if (open_key == nullptr || record.category_key != *open_key)
        {
            if (open_key != nullptr)
                stamp.set_integer("zoneNum", count, 0, group, true);
            ++group;
            count = 0;
            open_key = &record.category_key;
            write_group(stamp, record, 0, group);
        }
        write_zone(stamp, record, count, group);
        ++count;
    }
    if (open_key != nullptr)
        stamp.set_integer("zoneNum", count, 0, group, true);
}

void update_area_stamps::write_totals(const area_totals& totals, stamp_obj& stamp)
{
    const std::pair<const char*, double> areas[] = {
        {"areaSite", totals.site},
        {"areaBuild", totals.building},
        {"areaImperm", totals.impermeable},
        {"areaBuildTot", totals.building_all},
        {"areaOverlap", totals.overlap},
        {"existAreaSite", totals.exist_site},
        {"existAreaBuild", totals.exist_building},
        {"existAreaImperm", totals.exist_impermeable},
        {"existAreaBuildTot", totals.exist_building_all},
        {"existAreaOverlap", totals.exist_overlap},
    };
    for (const auto& [name, value] : areas)
        stamp.set_real(name, value, 0, 0, false);
    stamp.set_integer("carparkNum", totals.car_parks, 0, 0, false);
}

void update_area_stamps::update_stamp(stamp_obj& stamp, const Record_list& records, double floor,
                                      const area_totals* totals)
{
    reset_zone_arrays(stamp);
    write_zone_arrays(stamp, records);
    stamp.set_real("floorArea", floor, 0, 0, false);
    if (totals != nullptr)
        write_totals(*totals, stamp);
    stamp.store();
}
