// The files that the records of kind-1 and kind-2 events name.

#include "framework/base/event.h"
#include "framework/files/file.h"

#include <cstring>

namespace Archi_frame
{

namespace
{

constexpr std::size_t event_1_location_offset = 16;

} // namespace

Archi_file Archi_event_1::get_location_file() const
{
    if (record == nullptr)
        return Archi_file();
    const IO::Location* location = nullptr;
    std::memcpy(&location, static_cast<const unsigned char*>(record) + event_1_location_offset,
                sizeof location);
    return Archi_file(location);
}

Archi_file Archi_import_event::get_file() const
{
    if (record == nullptr)
        return Archi_file();
    return Archi_file(record->location);
}

} // namespace Archi_frame
