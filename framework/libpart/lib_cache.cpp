/*
 * Reads each definition through the base library on first request, keeps it under its index and
 * answers later requests from the map. get_part lends the stored object; definition_at clones it.
 */
#include "framework/libpart/lib_cache.h"

namespace Archi_frame
{

Archi_lib_cache::Archi_lib_cache() = default;

Archi_lib_cache::Archi_lib_cache(Archi_project_services* owner) : Archi_library(owner) {}

Archi_lib_cache::~Archi_lib_cache() = default;

const Archi_libpart_definition* Archi_lib_cache::get_part(std::int32_t index)
{
    auto it = parts.find(index);
    if (it != parts.end())
        return it->second.get();
    // The qualified call reaches the base reader; the override here would call get_part again
    // without end.
    auto definition = Archi_library::definition_at(index);
    if (!definition)
        return nullptr;
    return parts.emplace(index, std::move(definition)).first->second.get();
}

std::unique_ptr<Archi_libpart_definition> Archi_lib_cache::definition_at(std::int32_t index)
{
    const Archi_libpart_definition* cached = get_part(index);
    return cached == nullptr ? nullptr : cached->clone();
}

// Destroys the definition, so pointers lent by get_part for this index become invalid.
void Archi_lib_cache::drop_part(std::int32_t index)
{
    parts.erase(index);
}

} // namespace Archi_frame
