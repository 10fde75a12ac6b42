/*
 * Turns requests to show, hide, lock or unlock a layer into one conditional flag change followed
 * by a store, and makes new layers in the project. The four switches share switch_flag, which
 * leaves the other flag bits untouched.
 */
#include "framework/database/attribute_layer.h"

namespace Archi_frame
{

namespace pr = platform::api::project;

Archi_layer::Archi_layer()
{
    set_type_field<std::uint32_t>(pr::layer_new_mark_at, 1);
}

Archi_layer::Archi_layer(const Attribute_record& record, Archi_database* owner)
    : Archi_attribute_family(record, owner)
{
}

bool Archi_layer::is_hidden() const
{
    return (get_flags() & pr::layer_hidden) != 0;
}

bool Archi_layer::is_locked() const
{
    return (get_flags() & pr::layer_locked) != 0;
}

bool Archi_layer::switch_flag(std::uint16_t flag, bool on, Archi_database* database)
{
    if (((get_flags() & flag) != 0) == on)
        return false;
    // With flags 5 and flag 4, switching off gives 1; the cast narrows the int that the operators
    // produce.
    set_flags(static_cast<std::uint16_t>(on ? get_flags() | flag : get_flags() & ~flag));
    return store(database);
}

bool Archi_layer::show(Archi_database* database)
{
    return switch_flag(pr::layer_hidden, false, database);
}

bool Archi_layer::hide(Archi_database* database)
{
    return switch_flag(pr::layer_hidden, true, database);
}

bool Archi_layer::lock(Archi_database* database)
{
    return switch_flag(pr::layer_locked, true, database);
}

bool Archi_layer::unlock(Archi_database* database)
{
    return switch_flag(pr::layer_locked, false, database);
}

Archi_layer* Archi_layer::create_from_record(const Attribute_record& record, Archi_database* owner)
{
    // The new index lands in this copy, so the wrapper is built from it and the caller's record
    // stays as given.
    Attribute_record created = record;
    if (!create_in_project(created))
        return nullptr;
    return new Archi_layer(created, owner);
}

} // namespace Archi_frame
