/*
 * Answers questions about a composite's build-up from a skin list fetched on demand. The count
 * comes from the type record already held, the skins from the host's definition; the methods that
 * need them call load_skins first, and later calls reuse the list.
 */
#include "framework/database/attribute_comp_wall.h"

#include "framework/base/exception.h"
#include "framework/database/attribute_definition.h"

namespace Archi_frame
{

namespace pr = platform::api::project;

Archi_comp_wall::Archi_comp_wall(const Attribute_record& record, Archi_database* owner)
    : Archi_attribute_family(record, owner)
{
}

std::int32_t Archi_comp_wall::index_sign() const
{
    return -1;
}

std::int16_t Archi_comp_wall::skin_count() const
{
    return type_field<std::int16_t>(pr::composite_skin_count_at);
}

bool Archi_comp_wall::load_skins()
{
    if (memo_loaded)
        return true;
    load_definition_list<pr::Skin_record>(attribute_type, get_index(),
                                          &pr::Attribute_definition::skins, skin_count(),
                                          "Error retrieving composite memo data.", skins);
    // Set last, since a failed load leaves by exception and must not count as loaded.
    memo_loaded = true;
    return true;
}

const Archi_comp_wall_fill& Archi_comp_wall::fill(std::int32_t index)
{
    load_skins();
    if (index < 0 || static_cast<std::size_t>(index) >= skins.size())
        throw Archi_except_badindex("Archi_comp_wall::fill");
    return skins[static_cast<std::size_t>(index)];
}

double Archi_comp_wall::core_thickness()
{
    load_skins();
    double sum = 0.0;
    for (const Archi_comp_wall_fill& skin : skins)
    {
        if (skin.is_core())
            sum += skin.get_thickness();
    }
    return sum;
}

double Archi_comp_wall::thickness_before_core()
{
    load_skins();
    double sum = 0.0;
    for (const Archi_comp_wall_fill& skin : skins)
    {
        // The first core skin ends the sum: with skins 2, 10 core, 3, 5 core this gives 2, while
        // core_thickness gives 15.
        if (skin.is_core())
            break;
        sum += skin.get_thickness();
    }
    return sum;
}

} // namespace Archi_frame
