#pragma once

// The cursor over the project's attributes: here the count of a type and the read of one
// attribute by type and index.

#include "framework/base/host_api_project.h"
#include "framework/database/database.h"

#include <cstdint>

namespace Archi_frame
{

class Archi_specification : public Archi_database
{
  public:
    explicit Archi_specification(Archi_project_context* owner);
    ~Archi_specification() override;

    // The number of attributes of the type; 0 when the host refuses.
    std::int32_t type_count(std::uint32_t type) const;
    // The attribute of that type and index into the record; false when the host has none
    // there (a deleted index, an index past the count).
    bool read_attribute(std::uint32_t type, std::int16_t index,
                        platform::api::project::Attribute_record& record) const;
};

} // namespace Archi_frame
