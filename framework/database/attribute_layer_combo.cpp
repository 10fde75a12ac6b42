/*
 * Hands out a combination's layer states by position, fetching them from the host the first time
 * one is asked for. The type record supplies the count, and the states stay in the object for
 * later calls.
 */
#include "framework/database/attribute_layer_combo.h"

#include "framework/base/exception.h"
#include "framework/database/attribute_definition.h"

namespace Archi_frame
{

namespace pr = platform::api::project;

Archi_layer_combo::Archi_layer_combo(const Attribute_record& record, Archi_database* owner)
    : Archi_attribute_family(record, owner)
{
}

std::int16_t Archi_layer_combo::state_count() const
{
    return type_field<std::int16_t>(pr::combination_state_count_at);
}

bool Archi_layer_combo::load_layers()
{
    if (memo_loaded)
        return true;
    load_definition_list<pr::Layer_state_record>(
        attribute_type, get_index(), &pr::Attribute_definition::layer_states, state_count(),
        "Error retrieving layer combination memo data.", states);
    memo_loaded = true;
    return true;
}

const Archi_layer_state& Archi_layer_combo::layer(std::int32_t index)
{
    load_layers();
    // Negative values are caught before the cast to unsigned; with five states, 0 to 4 pass and 5
    // throws.
    if (index < 0 || static_cast<std::size_t>(index) >= states.size())
        throw Archi_except_badindex("Archi_layer_combo::layer");
    return states[static_cast<std::size_t>(index)];
}

} // namespace Archi_frame
