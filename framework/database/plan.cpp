/*
 * Passes construction straight to Archi_drawing; the class adds no state of its own.
 */
#include "framework/database/plan.h"

namespace Archi_frame
{

Archi_plan::Archi_plan(Archi_project_services* owner, std::uint32_t value, bool empty)
    : Archi_drawing(owner, value, empty)
{
}

Archi_plan::~Archi_plan() = default;

} // namespace Archi_frame
