/*
 * Keeps the project context as a plain pointer, which destruction leaves alone.
 */
#include "framework/database/database.h"

namespace Archi_frame
{

Archi_database::Archi_database(Archi_project_services* owner_context) : owner(owner_context) {}

Archi_database::~Archi_database() = default;

} // namespace Archi_frame
