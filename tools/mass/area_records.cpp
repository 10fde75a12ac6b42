// The zone records the stamps list: what each zone shows, and their order.

#include "tools/mass/update_area_stamps.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/text_convert.h"
#include "framework/database/attribute_classes.h"
#include "framework/database/specification.h"

#include <algorithm>
#include <memory>

namespace
{

// Passed to get_attribute together with a zone's category index, so that the index is looked up
// among attributes of this type.
constexpr std::uint32_t zone_category_type = 9;

} // namespace

// Looks the category up afresh on each call and gives the caller its own object. The answer is
// null without a specification, and also when the attribute fetched is missing or is not a zone
// category.
std::unique_ptr<Archi_frame::Archi_zone_cat>
update_area_stamps::zone_category(const Archi_frame::Archi_zone& zone)
{
    Archi_frame::Archi_specification* specification =
        Archi_frame::Archi_application::instance().get_context()->get_specification();
    if (specification == nullptr)
        return nullptr;
    std::unique_ptr<Archi_frame::Archi_attribute> attribute(
        specification->get_attribute(zone.get_category(), zone_category_type));
    auto* category = dynamic_cast<Archi_frame::Archi_zone_cat*>(attribute.get());
    if (category == nullptr)
        return nullptr;
    // Both pointers name the same object here, so the base pointer has to let go before the typed
    // one takes over; otherwise it would be deleted twice.
    attribute.release();
    return std::unique_ptr<Archi_frame::Archi_zone_cat>(category);
}

bool update_area_stamps::text_less(const std::string& a, const std::string& b)
{
    // Bytes compare as unsigned, so a byte of 0xC3 sorts after "z" (0x7A) even where plain char is
    // signed and would make it negative.
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y)
        { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

bool update_area_stamps::zone_record::operator<(const zone_record& other) const
{
    // Zones of one category stand together, ordered by name. The key is lower-cased but the name
    // is not, so within a category "B" (66) comes before "a" (97). A zone without a category has
    // an empty key and sorts first.
    if (category_key == other.category_key)
        return text_less(zone_name, other.zone_name);
    return text_less(category_key, other.category_key);
}

std::string update_area_stamps::category_key(const Archi_frame::Archi_zone& zone)
{
    const auto category = zone_category(zone);
    // Lower-cased exactly as make_zone_record does it; a change to one has to be made to the
    // other, or keys of the same category stop matching.
    return category == nullptr ? std::string() : Archi_frame::to_lower(category->get_code());
}

std::string update_area_stamps::category_name(const Archi_frame::Archi_zone& zone)
{
    const auto category = zone_category(zone);
    return category == nullptr ? std::string() : category->get_name();
}

update_area_stamps::zone_record update_area_stamps::make_zone_record(Archi_frame::Archi_zone& zone)
{
    zone_record record;
    if (const auto category = zone_category(zone))
    {
        record.category_key = Archi_frame::to_lower(category->get_code());
        record.category_name = category->get_name();
    }
    record.zone_name = zone.get_name();
    record.zone_number = zone.get_number();
    record.story = zone.get_story();
    record.guid = Archi_frame::to_string(zone.get_guid());
    const Archi_frame::Archi_polygon* outline = zone.get_polygon();
    // Without a valid outline the area keeps the value a new record starts with.
    if (outline != nullptr && outline->is_valid())
        record.zone_area = outline->area(-1);
    return record;
}

bool update_area_stamps::make_zone_records(Zone_list zones, Record_list& records)
{
    // Records already in the list stay and the new ones follow in zone order: 3 present and 5
    // zones reserve room for 8.
    records.reserve(records.size() + zones.size());
    for (Archi_frame::Archi_zone& zone : zones)
        records.push_back(make_zone_record(zone));
    return true;
}
