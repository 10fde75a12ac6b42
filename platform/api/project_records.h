#pragma once

// The host records of the project database, the library and the project's add-on data:
// attributes, library parts and their sections, the stories, the selection and part references,
// and the add-on data stored in the project, with the function types of their slots. The
// records have the host's byte layout; the add-on sends them through its wrappers
// (framework/base/host_api_project.h) and the host side (host/slots_project.cpp) fills them.

#include "platform/api/records.h"
#include "platform/gsroot/memory.h"

#include <cstddef>
#include <cstdint>

namespace IO
{
class Location;
}

namespace platform::api::project
{

// The project's add-on data (slots 233, 310, 311).
struct Addon_data_record
{
    std::int32_t version = 0;
    std::uint16_t platform_sign = 0;
    std::uint8_t pad_6[2] = {};
    GSHandle data = nullptr; // the stored bytes
    std::uint8_t pad_16[20] = {};
    // Descriptive texts of the host; 32-bit fields cannot hold pointers, so they stay 0.
    std::uint32_t version_text = 0;
    std::uint32_t maker = 0;
    std::uint32_t web_address = 0;
    std::uint32_t postal_address = 0;
    std::uint8_t pad_52[4] = {};
};
static_assert(sizeof(Addon_data_record) == 56);
static_assert(offsetof(Addon_data_record, platform_sign) == 4);
static_assert(offsetof(Addon_data_record, data) == 8);
static_assert(offsetof(Addon_data_record, version_text) == 36);
static_assert(offsetof(Addon_data_record, postal_address) == 48);

inline constexpr std::uint16_t platform_sign_native = 0x5757;

// The project's stories ('GSTO').
struct Story_info
{
    std::int16_t first = 0;
    std::int16_t last = 0;
    std::int16_t current = 0;
    std::uint8_t pad_6[2] = {};
    GSHandle stories = nullptr; // last - first + 1 Story_record
};
static_assert(sizeof(Story_info) == 16);
static_assert(offsetof(Story_info, current) == 4);
static_assert(offsetof(Story_info, stories) == 8);

struct Story_record
{
    std::int16_t index = 0;
    std::uint8_t pad_2[6] = {};
    double level = 0.0;
    char name[48] = {};
};
static_assert(sizeof(Story_record) == 64);
static_assert(offsetof(Story_record, level) == 8);
static_assert(offsetof(Story_record, name) == 16);

// A change of the project's stories ('CSTO'): 0 makes the story current, 2 inserts a story
// above it at its level plus `level`, named `name`, 4 sets its level; 1 and 3 are the host's.
struct Story_command
{
    std::int32_t command = 0;
    std::int16_t index = 0;
    std::uint8_t pad_6[2] = {};
    double level = 0.0;
    std::uint8_t pad_16[8] = {};
    char name[32] = {};
    std::uint8_t pad_56[16] = {};
};
static_assert(sizeof(Story_command) == 72);
static_assert(offsetof(Story_command, index) == 4);
static_assert(offsetof(Story_command, level) == 8);
static_assert(offsetof(Story_command, name) == 24);

// The selection (slot 172).
struct Selection_record
{
    std::uint32_t count = 0;
    std::uint8_t pad_4[36] = {};
    GSHandle extra = nullptr; // the caller disposes it
    std::uint8_t pad_48[48] = {};
};
static_assert(sizeof(Selection_record) == 96);
static_assert(offsetof(Selection_record, extra) == 40);

struct Part_reference
{
    std::uint32_t kind = 0;
    std::uint8_t pad_4[4] = {};
    Host_guid guid;
    std::uint32_t from_type = 0;
    std::uint32_t value_28 = 0;
};
static_assert(sizeof(Part_reference) == 32);
static_assert(offsetof(Part_reference, guid) == 8);
static_assert(offsetof(Part_reference, from_type) == 24);

// An attribute (slot 71): the common header and the type's own bytes.
struct Attribute_record
{
    std::uint32_t type = 0;
    std::int16_t index = 0;
    std::uint16_t flags = 0;
    char name[256] = {};
    Host_guid guid;
    std::uint8_t type_data[968 - 280] = {};
};
static_assert(sizeof(Attribute_record) == 968);
static_assert(offsetof(Attribute_record, index) == 4);
static_assert(offsetof(Attribute_record, flags) == 6);
static_assert(offsetof(Attribute_record, name) == 8);
static_assert(offsetof(Attribute_record, guid) == 264);

inline constexpr std::uint32_t attribute_type_font = 10;

// A library part (slots 87, 88).
struct Libpart_record
{
    std::uint32_t type = 0;
    std::int32_t index = 0;
    char16_t name[256] = {};
    char16_t file_name[256] = {};
    std::uint8_t missing = 0;
    std::uint8_t pad_1033[7] = {};
    // When the caller puts its own location here, the host writes the part's file location
    // into it; the location stays the caller's.
    IO::Location* location = nullptr;
    std::uint8_t pad_1048[36] = {};
    char own_id[128] = {};
    char parent_id[128] = {};
    std::uint8_t pad_1340[4] = {};
};
static_assert(sizeof(Libpart_record) == 1344);
static_assert(offsetof(Libpart_record, name) == 8);
static_assert(offsetof(Libpart_record, file_name) == 520);
static_assert(offsetof(Libpart_record, missing) == 1032);
static_assert(offsetof(Libpart_record, location) == 1040);
static_assert(offsetof(Libpart_record, own_id) == 1084);
static_assert(offsetof(Libpart_record, parent_id) == 1212);

struct Section_record
{
    std::uint32_t type = 0;
    std::uint32_t sub_id = 0;
    std::uint32_t value_8 = 0;
};
static_assert(sizeof(Section_record) == 12);

// The host's details of a library part (slot 104); byte 0 not 0: the A factor of the part's
// objects is an absolute length. The rest is the host's.
struct Libpart_details
{
    std::uint8_t bytes[3200] = {};
};
static_assert(sizeof(Libpart_details) == 3200);

// The function types of the slots.
using host_addon_data_get_fn = Host_result (*)(Addon_data_record* record, const char* name);
using host_addon_data_load_fn = Host_result (*)(Addon_data_record* record, const char* name);
using host_addon_data_store_fn = Host_result (*)(const Addon_data_record* record, const char* name);
using host_attribute_count_fn = Host_result (*)(std::uint32_t type, std::int16_t* count);
using host_attribute_get_fn = Host_result (*)(Attribute_record* record);
using host_libpart_call_86_fn = Host_result (*)(std::int32_t* count);
using host_libpart_search_fn = Host_result (*)(Libpart_record* record, std::uint8_t flag);
using host_libpart_get_fn = Host_result (*)(Libpart_record* record);
using host_libpart_read_section_fn = Host_result (*)(std::uint32_t index,
                                                     const Section_record* section, GSHandle* data,
                                                     GSHandle* text);
// 93: a parameter section built for the part of the record from a handle of parameter
// records and the sizes A and B (which the host may update); `previous` is an earlier section or
// null; the new section's handle belongs to the caller.
using host_libpart_param_handle_fn = Host_result (*)(const Libpart_record* record,
                                                     GSConstHandle parameters, double* a,
                                                     double* b, GSConstHandle previous,
                                                     GSHandle* section);
// 96: the section's bytes (and its text, null for none) written into the part of the index;
// both handles stay the caller's.
using host_libpart_write_section_fn = Host_result (*)(std::uint32_t index,
                                                      const Section_record* section,
                                                      GSConstHandle data, GSConstHandle text);
// 103: the count of the part's sections and a handle of their 12-byte records for the caller.
using host_libpart_call_103_fn = Host_result (*)(std::uint32_t index, std::int32_t* count,
                                                 GSHandle* sections);
// 104: the part's details record, filled by the host.
using host_libpart_call_104_fn = Host_result (*)(std::uint32_t index, Libpart_details* details);
using host_call_172_fn = Host_result (*)(Selection_record* record, GSHandle* references,
                                         std::uint32_t value);

} // namespace platform::api::project
