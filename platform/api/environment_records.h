#pragma once

// The host records of the host's environment: the project and its sharing, interactive input in
// the plan, view options, printing, the current database and window, the library folders,
// teamwork conflicts and the parameter lists of library parts, with the function types of the
// slots that take them. The records have the host's byte layout; the add-on sends them through
// its wrappers (framework/base/host_api_environment.h) and the host side
// (host/slots_environment.cpp and its neighbours) fills them.

#include "platform/api/records.h"
#include "platform/gsroot/guid.h"
#include "platform/gsroot/memory.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace IO
{
class Location;
}

namespace platform::api::environment
{

// ---------------------------------------------------------------------------------------------
// The project ('PROJ') and its members ('SHAR').

struct Project_info
{
    std::uint8_t untitled = 0;
    std::uint8_t teamwork = 0;
    std::int16_t user_id = 0;
    std::uint8_t pad_4[4] = {};
    // Both belong to the host and stay valid while the project is open.
    const IO::Location* project_location = nullptr;
    const IO::Location* shared_location = nullptr;
    std::uint8_t pad_24[40] = {};
};
static_assert(sizeof(Project_info) == 64);
static_assert(offsetof(Project_info, teamwork) == 1);
static_assert(offsetof(Project_info, user_id) == 2);
static_assert(offsetof(Project_info, project_location) == 8);
static_assert(offsetof(Project_info, shared_location) == 16);

struct Sharing_info
{
    std::int32_t count = 0;
    std::uint8_t pad_4[4] = {};
    GSHandle members = nullptr; // count Member_record; the caller kills it
    std::uint8_t pad_16[32] = {};
};
static_assert(sizeof(Sharing_info) == 48);
static_assert(offsetof(Sharing_info, members) == 8);

inline constexpr std::size_t member_name_size = 256;

struct Member_record
{
    char16_t login_name[member_name_size] = {};
    char16_t full_name[member_name_size] = {};
    std::uint8_t pad_1024[16] = {};
    std::int16_t id = 0;
    std::uint8_t online = 0;
    std::uint8_t pad_1043[29] = {};
};
static_assert(sizeof(Member_record) == 1072);
static_assert(offsetof(Member_record, full_name) == 512);
static_assert(offsetof(Member_record, id) == 1040);
static_assert(offsetof(Member_record, online) == 1042);

// ---------------------------------------------------------------------------------------------
// Interactive input ('IPOI', 'ILIN', 'IARC', 'IPOL').

inline constexpr std::size_t input_prompt_size = 256;

// What the host answers about the element part next to a clicked point.
struct Neighbour_record
{
    std::uint32_t kind = 0;
    std::uint8_t pad_4[4] = {};
    Host_guid guid;
    std::uint16_t node = 0;
    std::uint8_t pad_26[2] = {};
    std::uint32_t value_28 = 0;
};
static_assert(sizeof(Neighbour_record) == 32);
static_assert(offsetof(Neighbour_record, guid) == 8);
static_assert(offsetof(Neighbour_record, node) == 24);

struct Point_input
{
    char prompt[input_prompt_size] = {};
    std::uint8_t value_256 = 0;
    std::uint8_t flag_257 = 0;
    std::uint8_t pad_258[22] = {};
    std::uint32_t cursors[8] = {};
    std::uint8_t pad_312[48] = {};
    double x = 0.0, y = 0.0, z = 0.0;
    Neighbour_record neighbour;
    std::uint8_t pad_416[32] = {};
};
static_assert(sizeof(Point_input) == 448);
static_assert(offsetof(Point_input, flag_257) == 257);
static_assert(offsetof(Point_input, cursors) == 280);
static_assert(offsetof(Point_input, x) == 360);
static_assert(offsetof(Point_input, neighbour) == 384);

struct Line_input
{
    char prompt[input_prompt_size] = {};
    std::uint8_t value_256 = 0;
    std::uint8_t flag_257 = 0;
    std::uint8_t pad_258[22] = {};
    std::uint32_t cursors[8] = {};
    std::uint8_t pad_312[24] = {};
    double start_x = 0.0, start_y = 0.0, start_z = 0.0;
    double end_x = 0.0, end_y = 0.0, end_z = 0.0;
    std::uint8_t pad_384[32] = {};
};
static_assert(sizeof(Line_input) == 416);
static_assert(offsetof(Line_input, flag_257) == 257);
static_assert(offsetof(Line_input, cursors) == 280);
static_assert(offsetof(Line_input, start_x) == 336);
static_assert(offsetof(Line_input, end_x) == 360);

struct Arc_input
{
    char prompt[input_prompt_size] = {};
    std::uint8_t flag_256 = 0;
    std::uint8_t reverse = 0; // set by the host when the arc was drawn the other way round
    std::uint8_t flag_258 = 0;
    std::uint8_t pad_259[5] = {};
    std::uint32_t cursors[8] = {};
    double centre_x = 0.0, centre_y = 0.0, centre_z = 0.0;
    double start_x = 0.0, start_y = 0.0, start_z = 0.0;
    double end_x = 0.0, end_y = 0.0, end_z = 0.0;
    std::uint8_t pad_368[32] = {};
};
static_assert(sizeof(Arc_input) == 400);
static_assert(offsetof(Arc_input, reverse) == 257);
static_assert(offsetof(Arc_input, flag_258) == 258);
static_assert(offsetof(Arc_input, cursors) == 264);
static_assert(offsetof(Arc_input, centre_x) == 296);
static_assert(offsetof(Arc_input, start_x) == 320);
static_assert(offsetof(Arc_input, end_x) == 344);

// A plan coordinate of the host's polygon handles.
struct Plan_coord
{
    double x = 0.0;
    double y = 0.0;
};
static_assert(sizeof(Plan_coord) == 16);

struct Polygon_input
{
    char prompt[input_prompt_size] = {};
    std::uint8_t pad_256[4] = {};
    std::uint32_t value_260 = 0;
    std::uint8_t pad_264[56] = {};
    double first_x = 0.0, first_y = 0.0, first_z = 0.0;
    GSHandle coords = nullptr; // Plan_coord entries, the first unused; the caller kills it
    std::uint8_t pad_352[8] = {};
    std::int32_t count = 0;
    std::uint8_t pad_364[60] = {};
};
static_assert(sizeof(Polygon_input) == 424);
static_assert(offsetof(Polygon_input, value_260) == 260);
static_assert(offsetof(Polygon_input, first_x) == 320);
static_assert(offsetof(Polygon_input, coords) == 344);
static_assert(offsetof(Polygon_input, count) == 360);

// ---------------------------------------------------------------------------------------------
// View options ('GDOP', 'CDOP', with a pointer to a u32 attribute index) and printing
// ('PRNT').

struct View_options
{
    std::uint8_t pad_0[35] = {};
    std::uint8_t option = 0;
    std::uint8_t pad_36[36] = {};
};
static_assert(sizeof(View_options) == 72);
static_assert(offsetof(View_options, option) == 35);

struct Print_record
{
    std::uint16_t value_0 = 0;
    std::uint8_t value_2 = 0;
    std::uint8_t value_3 = 0;
    std::uint8_t value_4 = 0; // the add-on writes 1
    std::uint8_t pad_5[395] = {};
};
static_assert(sizeof(Print_record) == 400);
static_assert(offsetof(Print_record, value_2) == 2);
static_assert(offsetof(Print_record, value_3) == 3);
static_assert(offsetof(Print_record, value_4) == 4);

// ---------------------------------------------------------------------------------------------
// The current database ('GDAT') and window ('GWIN').

struct Database_info
{
    std::uint32_t type = 0; // 1 floor plan, 2 section, 3 detail, 10 elevation, 12 worksheet
    std::uint8_t pad_4[4] = {};
    std::int16_t id_8 = 0;
    std::int16_t id_10 = 0;
    std::int32_t index = 0;
    std::uint8_t pad_16[1584] = {};
};
static_assert(sizeof(Database_info) == 1600);
static_assert(offsetof(Database_info, id_8) == 8);
static_assert(offsetof(Database_info, id_10) == 10);
static_assert(offsetof(Database_info, index) == 12);

using Window_info = Database_info;

inline constexpr std::uint32_t window_section = 2;
inline constexpr std::uint32_t window_elevation = 10;
inline constexpr std::uint32_t database_floor_plan = 1;
inline constexpr std::uint32_t database_detail = 3;
inline constexpr std::uint32_t database_worksheet = 12;

// ---------------------------------------------------------------------------------------------
// The library folders ('GLIB').

inline constexpr std::size_t location_object_size = 120;

struct Library_list
{
    std::int32_t count = 0;
    std::uint8_t pad_4[4] = {};
    // count IO::Location objects of 120 bytes made by the host; the caller destroys every
    // one and kills the handle.
    GSHandle locations = nullptr;
    std::uint8_t pad_16[7] = {};
    std::uint8_t single = 0;
    const IO::Location* location = nullptr; // used when `single` is set
    std::int32_t index = 0;                 // the library to use (0-based)
    std::uint8_t pad_36[4] = {};
};
static_assert(sizeof(Library_list) == 40);
static_assert(offsetof(Library_list, locations) == 8);
static_assert(offsetof(Library_list, single) == 23);
static_assert(offsetof(Library_list, location) == 24);
static_assert(offsetof(Library_list, index) == 32);

// ---------------------------------------------------------------------------------------------
// Parameter lists of library parts ('OPAR', 'GPAR', 'CPAR', 'CHGP'; disposed with slot 309).

struct Parameter_owner
{
    std::uint32_t part_index = 0; // library-part defaults: the part's index
    std::uint32_t type = 0;       // 6 for library-part defaults; a placed element's type
    std::uint8_t pad_8[4] = {};
    std::int32_t element_index = 0; // a placed element's database index
    std::uint8_t pad_16[16] = {};
};
static_assert(sizeof(Parameter_owner) == 32);
static_assert(offsetof(Parameter_owner, type) == 4);
static_assert(offsetof(Parameter_owner, element_index) == 12);

struct Parameter_list
{
    std::int32_t count = 0;
    std::uint8_t pad_4[4] = {};
    GSHandle parameters = nullptr; // count Parameter_record
    std::uint8_t pad_16[16] = {};
};
static_assert(sizeof(Parameter_list) == 32);
static_assert(offsetof(Parameter_list, parameters) == 8);

inline constexpr std::size_t change_name_size = 32;

struct Parameter_change
{
    char name[change_name_size] = {};
    std::uint16_t index = 0;
    std::uint8_t pad_34[14] = {};
    const char16_t* text = nullptr; // null for a number
    double value = 0.0;
};
static_assert(sizeof(Parameter_change) == 64);
static_assert(offsetof(Parameter_change, index) == 32);
static_assert(offsetof(Parameter_change, text) == 48);
static_assert(offsetof(Parameter_change, value) == 56);

inline constexpr std::size_t parameter_name_size = 544;
inline constexpr std::size_t parameter_text_size = 256;
inline constexpr std::int16_t parameter_scalar = 0;
inline constexpr std::int16_t parameter_array = 2;

struct Parameter_record
{
    std::uint32_t type = 0; // 1 integer, 2 length, 4 real, 12 string, 13 boolean, ...
    std::uint8_t pad_4[2] = {};
    std::int16_t modifier = 0; // 0 scalar, 2 array (the value is a handle)
    char name[parameter_name_size] = {};
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::uint8_t pad_560[8] = {};
    union
    {
        double number;
        GSHandle array;
        char16_t text[parameter_text_size];
    } value = {};
};
static_assert(sizeof(Parameter_record) == 1080);
static_assert(offsetof(Parameter_record, modifier) == 6);
static_assert(offsetof(Parameter_record, name) == 8);
static_assert(offsetof(Parameter_record, rows) == 552);
static_assert(offsetof(Parameter_record, columns) == 556);
static_assert(offsetof(Parameter_record, value) == 568);

// ---------------------------------------------------------------------------------------------
// Teamwork: the users holding a component, filled by the host.

using Conflict_list = std::vector<std::u16string>;

// Reservation status of a component.
inline constexpr std::int32_t component_free = 1;
inline constexpr std::int32_t component_mine = 2;

// ---------------------------------------------------------------------------------------------
// Slot types.

// Slot 130: element headers in a handle (null for none), their count, the command and a value.
using host_element_call_130_fn = Host_result (*)(Element_header** headers, std::int32_t count,
                                                 std::uint32_t command, std::uint32_t value);
using host_teamwork_281_fn = Host_result (*)();
using host_teamwork_282_fn = Host_result (*)();
using host_teamwork_283_fn = Host_result (*)(const GS::Guid* component);
using host_teamwork_284_fn = Host_result (*)(const GS::Guid* component);
using host_teamwork_285_fn = std::int32_t (*)(const GS::Guid* component, Conflict_list* conflicts);
using host_teamwork_287_fn = Host_result (*)(const GS::Guid* component, Conflict_list* conflicts);
using host_teamwork_288_fn = Host_result (*)(const GS::Guid* component);
using host_dispose_param_handle_fn = void (*)(GSHandle* parameters);
// Slot 89: a part's index; answers its default sizes A and B, the number of its parameters and
// a fresh handle of that many parameter records (disposed through slot 309).
using host_libpart_get_params_fn = Host_result (*)(std::uint32_t index, double* a, double* b,
                                                   std::int32_t* count, GSHandle* parameters);

} // namespace platform::api::environment
