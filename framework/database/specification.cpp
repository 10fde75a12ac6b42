#include "framework/database/specification.h"

namespace Archi_frame
{

namespace api = platform::api;

Archi_specification::Archi_specification(Archi_project_context* owner) : Archi_database(owner) {}

Archi_specification::~Archi_specification() = default;

std::int32_t Archi_specification::type_count(std::uint32_t type) const
{
    std::int16_t count = 0;
    if (host_attribute_count(type, &count) != api::err_ok || count < 0)
        return 0;
    return count;
}

bool Archi_specification::read_attribute(std::uint32_t type, std::int16_t index,
                                         api::project::Attribute_record& record) const
{
    record = api::project::Attribute_record();
    record.type = type;
    record.index = index;
    if (host_attribute_get(&record) != api::err_ok)
    {
        record = api::project::Attribute_record();
        return false;
    }
    // The name is a C text of the record; a host that fills all of it still gives a text.
    record.name[sizeof record.name - 1] = 0;
    return true;
}

} // namespace Archi_frame
