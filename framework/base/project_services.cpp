/*
 * Reaches the project services through one installed function pointer; current() calls it each
 * time and answers null while no source is set.
 */
#include "framework/base/project_services.h"

namespace Archi_frame
{

namespace
{

Archi_project_services::Source project_source = nullptr;

} // namespace

Archi_project_services::~Archi_project_services() = default;

Archi_project_services* Archi_project_services::current()
{
    return project_source != nullptr ? project_source() : nullptr;
}

void Archi_project_services::set_source(Source source)
{
    project_source = source;
}

} // namespace Archi_frame
