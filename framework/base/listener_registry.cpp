/*
 * Holds one function pointer through which lower folders reach the listener registry; until
 * set_source installs it, current() answers null, so callers must test.
 */
#include "framework/base/listener_registry.h"

namespace Archi_frame
{

namespace
{

Archi_listener_registry::Source registry_source = nullptr;

} // namespace

Archi_listener_registry::~Archi_listener_registry() = default;

Archi_listener_registry* Archi_listener_registry::current()
{
    return registry_source != nullptr ? registry_source() : nullptr;
}

void Archi_listener_registry::set_source(Source source)
{
    registry_source = source;
}

} // namespace Archi_frame
