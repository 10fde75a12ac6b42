#pragma once

// The host's records as the add-on and the host exchange them. Every struct has the host's
// byte layout: fixed-width fields at the host's offsets and explicit padding in between, and
// every field starts at 0, so a newly made record is a zero-filled one. The records are
// trivially copyable (copy them to and from raw host memory through a void pointer). The static
// checks below pin every size and offset the two sides rely on.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace IO
{
class Location;
}

namespace platform::api
{

using Host_result = std::uint32_t;
// The 64-bit context word the host hands to the initialisation entry point.
using Host_context = std::uint64_t;

// The host's element identifier: 16 bytes, compared by its two 64-bit halves.
struct Host_guid
{
    std::uint64_t first = 0;
    std::uint64_t second = 0;

    bool is_null() const { return first == 0 && second == 0; }
    friend bool operator==(const Host_guid&, const Host_guid&) = default;
    friend bool operator<(const Host_guid& a, const Host_guid& b)
    {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    }
};
static_assert(sizeof(Host_guid) == 16);

// ---------------------------------------------------------------------------------------------
// Entry points and the export record.

struct Description_record;

using Entry_describe = Host_result (*)(Description_record* record);
using Entry_register = Host_result (*)();
using Entry_initialise = Host_result (*)(Host_context context);
using Entry_release = Host_result (*)();

// Filled by GetExportedFuncAddrs; owned by the host.
struct Export_record
{
    std::uint32_t version = 0; // 0x000E0001
    std::uint32_t pad_4 = 0;
    Entry_describe describe = nullptr;
    Entry_register register_addon = nullptr;
    Entry_initialise initialise = nullptr;
    Entry_release release = nullptr;
    std::uint32_t value_40 = 0; // 14000
    std::uint8_t pad_44[76] = {};
};
static_assert(sizeof(Export_record) == 120);
static_assert(offsetof(Export_record, version) == 0);
static_assert(offsetof(Export_record, describe) == 8);
static_assert(offsetof(Export_record, register_addon) == 16);
static_assert(offsetof(Export_record, initialise) == 24);
static_assert(offsetof(Export_record, release) == 32);
static_assert(offsetof(Export_record, value_40) == 40);

inline constexpr std::uint32_t export_interface_version = 0x000E0001;
inline constexpr std::uint32_t export_value_40 = 14000;

// The record of the description call. The two text buffers hold 256 bytes each; the resource
// manager bounds every string read to that size.
inline constexpr std::size_t description_text_size = 256;

struct Description_record
{
    std::uint32_t must_be_zero = 0;
    std::uint16_t value_4 = 0; // the add-on writes 6
    std::uint16_t value_6 = 0; // the add-on writes 0xFFFF
    std::uint8_t pad_8[120] = {};
    char name[description_text_size] = {};
    char description[description_text_size] = {};
};
static_assert(sizeof(Description_record) == 640);
static_assert(offsetof(Description_record, value_4) == 4);
static_assert(offsetof(Description_record, value_6) == 6);
static_assert(offsetof(Description_record, name) == 128);
static_assert(offsetof(Description_record, description) == 384);

// ---------------------------------------------------------------------------------------------
// Registration records (slots 6, 7, 9).

struct Menu_registration
{
    std::uint16_t menu_list_id = 0;
    std::uint16_t value_2 = 0;
    std::uint32_t value_4 = 0;
    std::uint32_t value_8 = 0;
    std::uint8_t pad_12[20] = {};
};
static_assert(sizeof(Menu_registration) == 32);
static_assert(offsetof(Menu_registration, menu_list_id) == 0);
static_assert(offsetof(Menu_registration, value_2) == 2);
static_assert(offsetof(Menu_registration, value_4) == 4);
static_assert(offsetof(Menu_registration, value_8) == 8);

inline constexpr std::size_t file_type_extension_size = 8;

struct File_type_registration
{
    std::uint32_t reference = 0;                   // the file type's reference number
    std::uint32_t file_type = 0;                   // four-character code, "TEXT"
    std::uint32_t creator = 0;                     // four-character code, "TXT "
    char extension[file_type_extension_size] = {}; // C text; empty = missing
    std::uint16_t value_20 = 0;
    std::uint16_t description_list_id = 0;
    std::uint16_t description_item = 0;
    std::uint16_t pad_26 = 0;
    std::uint16_t value_28 = 0;
    std::uint8_t pad_30[18] = {};
};
static_assert(sizeof(File_type_registration) == 48);
static_assert(offsetof(File_type_registration, reference) == 0);
static_assert(offsetof(File_type_registration, file_type) == 4);
static_assert(offsetof(File_type_registration, creator) == 8);
static_assert(offsetof(File_type_registration, extension) == 12);
static_assert(offsetof(File_type_registration, value_20) == 20);
static_assert(offsetof(File_type_registration, description_list_id) == 22);
static_assert(offsetof(File_type_registration, description_item) == 24);
static_assert(offsetof(File_type_registration, value_28) == 28);

struct Subtype_registration
{
    std::uint32_t signature = 0;         // "BDRY"
    std::uint16_t template_resource = 0; // @4
    std::uint8_t flag_6 = 0;
    std::uint8_t pad_7 = 0;
    std::uint16_t name_list_id = 0; // @8
    std::uint16_t value_10 = 0;
    std::uint16_t value_12 = 0;
    std::uint16_t value_14 = 0;
    std::uint16_t value_16 = 0;
    std::uint16_t pad_18 = 0;
    std::uint32_t value_20 = 0;
    std::uint8_t pad_24[56] = {};
};
static_assert(sizeof(Subtype_registration) == 80);
static_assert(offsetof(Subtype_registration, signature) == 0);
static_assert(offsetof(Subtype_registration, template_resource) == 4);
static_assert(offsetof(Subtype_registration, flag_6) == 6);
static_assert(offsetof(Subtype_registration, name_list_id) == 8);
static_assert(offsetof(Subtype_registration, value_10) == 10);
static_assert(offsetof(Subtype_registration, value_12) == 12);
static_assert(offsetof(Subtype_registration, value_14) == 14);
static_assert(offsetof(Subtype_registration, value_16) == 16);
static_assert(offsetof(Subtype_registration, value_20) == 20);

// ---------------------------------------------------------------------------------------------
// Callback records.

// The menu callback's record; its first 8 bytes double as a menu-item reference.
struct Menu_record
{
    std::uint16_t menu_list_id = 0;
    std::uint16_t pad_2 = 0;
    std::int16_t item = 0; // 1-based after the two title strings, separators counted
    std::uint16_t pad_6 = 0;
    std::uint8_t pad_8[8] = {};
};
static_assert(sizeof(Menu_record) == 16);
static_assert(offsetof(Menu_record, menu_list_id) == 0);
static_assert(offsetof(Menu_record, item) == 4);

// Menu-item reference of 'GMIF', 'SMIF', 'GMIT', 'SMIT'.
struct Menu_item_ref
{
    std::uint16_t menu_id = 0;
    std::uint16_t pad_2 = 0;
    std::int32_t item = 0;
    std::uint8_t pad_8[8] = {};
};
static_assert(sizeof(Menu_item_ref) == 16);
static_assert(offsetof(Menu_item_ref, menu_id) == 0);
static_assert(offsetof(Menu_item_ref, item) == 4);

inline constexpr std::uint32_t menu_item_disabled = 1;
inline constexpr std::uint32_t menu_item_checked = 2;
inline constexpr std::size_t menu_item_text_size = 256;

// The file-import callback's record.
struct Import_record
{
    std::uint16_t file_type_reference = 0; // 1 = xyz
    std::int16_t code = 0;
    std::uint32_t pad_4 = 0;
    const IO::Location* location = nullptr; // null: the import has no file
    const char16_t* file_name = nullptr;    // 0-terminated UTF-16, may be null
};
static_assert(sizeof(Import_record) == 24);
static_assert(offsetof(Import_record, file_type_reference) == 0);
static_assert(offsetof(Import_record, code) == 2);
static_assert(offsetof(Import_record, location) == 8);
static_assert(offsetof(Import_record, file_name) == 16);

// The first 104 bytes of every element record.
struct Element_header
{
    std::uint32_t type = 0;
    std::uint32_t variation = 0;
    std::int32_t index = 0; // database index, 0 = not placed
    std::uint32_t pad_12 = 0;
    Host_guid guid; // @16, null while not placed
    std::uint8_t pad_32[8] = {};
    Host_guid group_guid; // @40
    Host_guid guid_56;    // @56, tested first by the group test
    std::int16_t story = 0;
    std::int16_t layer = 0;
    std::uint8_t has_memo = 0;
    std::uint8_t pad_77[27] = {};
};
static_assert(sizeof(Element_header) == 104);
static_assert(offsetof(Element_header, type) == 0);
static_assert(offsetof(Element_header, variation) == 4);
static_assert(offsetof(Element_header, index) == 8);
static_assert(offsetof(Element_header, guid) == 16);
static_assert(offsetof(Element_header, group_guid) == 40);
static_assert(offsetof(Element_header, guid_56) == 56);
static_assert(offsetof(Element_header, story) == 72);
static_assert(offsetof(Element_header, layer) == 74);
static_assert(offsetof(Element_header, has_memo) == 76);

// The notification callback's record.
struct Notification_record
{
    std::uint32_t code = 0;
    std::uint32_t pad_4 = 0;
    Element_header header; // @8
    std::uint64_t parameter = 0;
    std::uint8_t pad_120[32] = {};
};
static_assert(sizeof(Notification_record) == 152);
static_assert(offsetof(Notification_record, code) == 0);
static_assert(offsetof(Notification_record, header) == 8);
static_assert(offsetof(Notification_record, header) + offsetof(Element_header, type) == 8);
static_assert(offsetof(Notification_record, header) + offsetof(Element_header, variation) == 12);
static_assert(offsetof(Notification_record, header) + offsetof(Element_header, index) == 16);
static_assert(offsetof(Notification_record, header) + offsetof(Element_header, guid) == 24);
static_assert(offsetof(Notification_record, header) + offsetof(Element_header, story) == 80);
static_assert(offsetof(Notification_record, header) + offsetof(Element_header, layer) == 82);
static_assert(offsetof(Notification_record, parameter) == 112);

// The current notification's edit operation (slot 219). Callers zero all 152 bytes; the host
// writes bytes 0 to 87.
struct Notification_edit_record
{
    std::uint32_t operation = 0; // four-character code, 0 = none
    std::uint32_t pad_4 = 0;
    double dx = 0.0;           // @8
    double dy = 0.0;           // @16
    double axis_x = 0.0;       // @24 mirror-axis direction
    double axis_y = 0.0;       // @32
    double origin_x = 0.0;     // @40
    double origin_y = 0.0;     // @48
    double rotation_cos = 0.0; // @56
    double rotation_sin = 0.0; // @64
    double height = 0.0;       // @72
    double ratio = 0.0;        // @80
    std::uint8_t pad_88[64] = {};
};
static_assert(sizeof(Notification_edit_record) == 152);
static_assert(offsetof(Notification_edit_record, operation) == 0);
static_assert(offsetof(Notification_edit_record, dx) == 8);
static_assert(offsetof(Notification_edit_record, dy) == 16);
static_assert(offsetof(Notification_edit_record, axis_x) == 24);
static_assert(offsetof(Notification_edit_record, axis_y) == 32);
static_assert(offsetof(Notification_edit_record, origin_x) == 40);
static_assert(offsetof(Notification_edit_record, origin_y) == 48);
static_assert(offsetof(Notification_edit_record, rotation_cos) == 56);
static_assert(offsetof(Notification_edit_record, rotation_sin) == 64);
static_assert(offsetof(Notification_edit_record, height) == 72);
static_assert(offsetof(Notification_edit_record, ratio) == 80);
static_assert(offsetof(Notification_edit_record, pad_88) == 88);

inline constexpr std::size_t notification_edit_written_bytes = 88;

// The edit record of an element edit (slot 129), zeroed by the caller: the operation's
// four-character code, a flag byte (the add-on writes 1; its meaning is the host's), an origin,
// a begin and an end point and a third point. All zero is "no operation".
struct Element_edit_record
{
    std::uint32_t operation = 0;
    std::uint8_t flag = 0; // @4
    std::uint8_t pad_5[3] = {};
    double origin_x = 0.0; // @8
    double origin_y = 0.0; // @16
    double begin_x = 0.0;  // @24
    double begin_y = 0.0;  // @32
    double begin_z = 0.0;  // @40
    double end_x = 0.0;    // @48
    double end_y = 0.0;    // @56
    double end_z = 0.0;    // @64
    double third_x = 0.0;  // @72
    double third_y = 0.0;  // @80
    std::uint8_t pad_88[72] = {};
};
static_assert(sizeof(Element_edit_record) == 160);
static_assert(offsetof(Element_edit_record, operation) == 0);
static_assert(offsetof(Element_edit_record, flag) == 4);
static_assert(offsetof(Element_edit_record, origin_x) == 8);
static_assert(offsetof(Element_edit_record, origin_y) == 16);
static_assert(offsetof(Element_edit_record, begin_x) == 24);
static_assert(offsetof(Element_edit_record, begin_y) == 32);
static_assert(offsetof(Element_edit_record, begin_z) == 40);
static_assert(offsetof(Element_edit_record, end_x) == 48);
static_assert(offsetof(Element_edit_record, end_y) == 56);
static_assert(offsetof(Element_edit_record, end_z) == 64);
static_assert(offsetof(Element_edit_record, third_x) == 72);
static_assert(offsetof(Element_edit_record, third_y) == 80);
static_assert(offsetof(Element_edit_record, pad_88) == 88);

static_assert(std::is_trivially_copyable_v<Host_guid> &&
              std::is_trivially_copyable_v<Export_record> &&
              std::is_trivially_copyable_v<Description_record> &&
              std::is_trivially_copyable_v<Menu_registration> &&
              std::is_trivially_copyable_v<File_type_registration> &&
              std::is_trivially_copyable_v<Subtype_registration> &&
              std::is_trivially_copyable_v<Menu_record> &&
              std::is_trivially_copyable_v<Menu_item_ref> &&
              std::is_trivially_copyable_v<Import_record> &&
              std::is_trivially_copyable_v<Element_header> &&
              std::is_trivially_copyable_v<Notification_record> &&
              std::is_trivially_copyable_v<Notification_edit_record> &&
              std::is_trivially_copyable_v<Element_edit_record>);

} // namespace platform::api
