#pragma once

// The host records of the site settings and of the object settings dialog: the project
// location ('GPLA' reads it, 'CPLA' writes it back) with the project north, the preference
// record ('GPRF', kind 0) with the angle unit, and the 5808-byte block of the host's object
// settings dialog ('OBJS').

#include "platform/api/element_records.h"
#include "platform/api/records.h"
#include "platform/gsroot/memory.h"

#include <cstddef>
#include <cstdint>

namespace platform::api::environment
{

// 'GPLA' / 'CPLA': the project location. Only the north is the add-on's; every other byte is
// the host's and goes back as it came.
struct Project_location
{
    std::uint8_t head[8] = {};
    double north = 0.0; // @8, radians
    std::uint8_t tail[32] = {};
};
static_assert(sizeof(Project_location) == 48);
static_assert(offsetof(Project_location, north) == 8);

// 'GPRF' with the preference kind 0 (p2 points to a u32 0).
struct Preference_record
{
    std::uint32_t head = 0;
    std::uint32_t angle_unit = 0; // @4; 4 changes how bearings are read
    std::uint8_t tail[56] = {};
};
static_assert(sizeof(Preference_record) == 64);
static_assert(offsetof(Preference_record, angle_unit) == 4);

// The preference kind of the unit settings.
inline constexpr std::uint32_t preference_kind_units = 0;

// 'OBJS': the element record goes in with type 6, the variation and the library-part index at
// 264, and comes back with every chosen setting (the layer at 74 among them); the chosen
// parameters come in a fresh handle of 1080-byte records, which the caller disposes (slot 309).
struct Object_settings_record
{
    element::Element_record element;
    std::uint8_t between[5536 - element::element_record_size] = {};
    GSHandle parameters = nullptr; // @5536
    std::uint8_t tail[5808 - 5536 - 8] = {};
};
static_assert(sizeof(Object_settings_record) == 5808);
static_assert(offsetof(Object_settings_record, parameters) == 5536);

// Where the object settings' element record holds the library-part index.
inline constexpr std::size_t object_settings_libpart_offset = 264;

// Slot 220: the notified element as it was before the edit (value 4), record and memo filled
// (the caller disposes the memo).
using host_call_220_fn = Host_result (*)(element::Element_record* record,
                                         element::Memo_record* memo, std::uint32_t value);

} // namespace platform::api::environment
