#include "framework/database/attribute.h"

#include <cstring>

namespace Archi_frame
{

namespace pr = platform::api::project;

namespace
{

constexpr std::size_t header_size = 296;

} // namespace

Archi_attribute::Archi_attribute(std::uint32_t type)
{
    header.type = type;
}

Archi_attribute::Archi_attribute(const pr::Attribute_record& record, Archi_database* database)
    : owner(database)
{
    std::memcpy(static_cast<void*>(&header), &record, header_size);
}

Archi_attribute::~Archi_attribute() = default;

std::int32_t Archi_attribute::index_sign() const
{
    return 1;
}

} // namespace Archi_frame
