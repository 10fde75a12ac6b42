// The plan cursor's table of element factories by element type, filled by the element classes
// when the framework starts. Types without a factory are skipped by the walk.

#include "framework/database/drawing.h"

#include <unordered_map>

namespace Archi_frame
{

namespace
{

std::unordered_map<std::uint32_t, Element_factory>& factories()
{
    static std::unordered_map<std::uint32_t, Element_factory> table;
    return table;
}

} // namespace

Element_factory Archi_drawing::factory_of(std::uint32_t type)
{
    const auto& table = factories();
    const auto found = table.find(type);
    return found == table.end() ? nullptr : found->second;
}

void Archi_drawing::register_factory(std::uint32_t type, Element_factory factory)
{
    if (factory == nullptr)
        factories().erase(type);
    else
        factories()[type] = factory;
}

} // namespace Archi_frame
