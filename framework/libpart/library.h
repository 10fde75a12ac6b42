#pragma once

// The cursor over the library parts the host has loaded for the project: their number, the
// search by name and the definition of a part.

#include "framework/database/database.h"
#include "framework/libpart/libpart_definition.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

class Archi_library : public Archi_database
{
  public:
    explicit Archi_library(Archi_project_context* owner);
    ~Archi_library() override;

    // The number of loaded parts (indices 1 to the count); 0 when the host refuses.
    std::int32_t count() const;
    // The index of the part of that name (a name holding "." is taken as a file name), with
    // an optional type restriction; 0 when there is none. Names longer than the host's 255
    // units match nothing.
    std::int32_t find_index(const std::u16string& name, std::uint32_t type = 0) const;
    // A new definition of the part at the index (the caller owns it); null when there is none.
    virtual std::unique_ptr<Archi_libpart_definition> definition_at(std::int32_t index);
    // The definition of the part of that name; null when the libraries have none.
    virtual std::unique_ptr<Archi_libpart_definition> find_part(const std::u16string& name);

    const std::u16string& get_name_filter() const { return name_filter; }

  private:
    std::u16string name_filter;
};

} // namespace Archi_frame
