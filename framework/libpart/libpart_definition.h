#pragma once

// One library part of the project's loaded libraries, as the host's library-part record
// describes it, with the location of its file.

#include "framework/base/host_api_project.h"
#include "platform/io/location.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

class Archi_libpart_definition
{
  public:
    // A definition that describes no part (index 0).
    Archi_libpart_definition();
    Archi_libpart_definition(const Archi_libpart_definition& other);
    Archi_libpart_definition& operator=(const Archi_libpart_definition& other);
    virtual ~Archi_libpart_definition();

    // The part of that index from the host; null when the host has none.
    static std::unique_ptr<Archi_libpart_definition> load_by_index(std::int32_t index);
    virtual std::unique_ptr<Archi_libpart_definition> clone() const;

    std::int32_t get_index() const { return record.index; }
    // The library-part type (11 a picture file part).
    std::uint32_t get_type() const { return record.type; }
    std::u16string get_name() const;
    std::u16string get_file_name() const;
    const IO::Location& get_location() const { return location; }
    // The host's memory handle of that section of the part, which the caller owns; null when
    // the host answers an error.
    GSHandle get_section(std::uint32_t section_type, std::uint32_t sub_id) const;

  private:
    platform::api::project::Libpart_record record;
    IO::Location location;
};

} // namespace Archi_frame
