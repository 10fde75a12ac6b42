#pragma once

// The Windows drawing calls the add-on makes into a device context (GDI), with a recording
// device context in place of a window: every call on it is logged with its arguments, the
// objects selected at the time and any text, so a test can check what was painted. Objects
// (stock pens and brushes, solid brushes, fonts, icons) are kept in one table with their kind
// and colour; objects created and not deleted are counted, so a painter that leaks a brush is
// seen.
//
// Text is measured with a fixed cell: gdi_char_width pixels per byte and gdi_line_height pixels
// per line, whatever the font.
//
// Icons come from the resource modules: a block `icon <id> <width> <height>` ... `end` in a
// module's resource text is a group icon of that id (the lines inside are the artwork and are
// not read). A module's instance handle is RSModuleInstance(module).

#include "platform/gsroot/resources.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using DWORD = std::uint32_t;
using BOOL = std::int32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using COLORREF = std::uint32_t;
using LPARAM = std::intptr_t;

struct GDI_device_context;
using HDC = GDI_device_context*;
using HGDIOBJ = void*;
using HBRUSH = HGDIOBJ;
using HPEN = HGDIOBJ;
using HFONT = HGDIOBJ;
using HICON = HGDIOBJ;
using HANDLE = void*;
using HINSTANCE = void*;
using HMODULE = HINSTANCE;
using HRSRC = void*;
using LPCSTR = const char*;

struct RECT
{
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

struct POINT
{
    LONG x = 0;
    LONG y = 0;
};

// 0x00BBGGRR.
constexpr COLORREF RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
           (static_cast<COLORREF>(blue) << 16);
}
constexpr std::uint8_t GetRValue(COLORREF c)
{
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t GetGValue(COLORREF c)
{
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t GetBValue(COLORREF c)
{
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;

// DrawTextEx formats (the bits the stand-in reads).
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;

// Resource types and LoadImage / DrawIconEx flags.
inline constexpr std::uintptr_t RT_GROUP_ICON_ID = 14;
inline const LPCSTR RT_GROUP_ICON = reinterpret_cast<LPCSTR>(RT_GROUP_ICON_ID);
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT LR_SHARED = 0x8000;
inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;

inline LPCSTR MAKEINTRESOURCE(std::int32_t id)
{
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(static_cast<std::uint16_t>(id)));
}

inline constexpr int gdi_char_width = 6;
inline constexpr int gdi_line_height = 13;

// ---------------------------------------------------------------------------------------------
// The GDI functions. A null or unknown device context or object is refused (0, null, false)
// and logged nowhere.

HGDIOBJ GetStockObject(int index);
HBRUSH CreateSolidBrush(COLORREF colour);
// Answers the object of the same kind selected before (a device context starts with the black
// pen, the white brush and the system font), null when refused. Selecting a deleted object is
// refused.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// A stock object is not deleted (true, as on Windows); an object that is still selected into a
// device context is refused; a second delete is refused.
BOOL DeleteObject(HGDIOBJ object);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Polygon(HDC dc, const POINT* points, int count);
// Answers the colour before; CLR_INVALID for a refused call.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF SetTextColor(HDC dc, COLORREF colour);
// count -1: up to the text's 0. DT_CALCRECT measures instead of drawing: the rectangle's right
// and bottom become left + width and top + height of the text. Answers the text's height.
int DrawTextEx(HDC dc, char* text, int count, RECT* rect, UINT format, void* params);
using GRAYSTRINGPROC = BOOL (*)(HDC dc, LPARAM data, int count);
// Without a procedure the data is the text and count its length (0: up to its 0); the text is
// drawn greyed at (x, y) within width x height (0 x 0: its measured size).
BOOL GrayString(HDC dc, HBRUSH brush, GRAYSTRINGPROC procedure, LPARAM data, int count, int x,
                int y, int width, int height);
// The system colour of the index (GDI_set_sys_color); 0 for an index never set except 20,
// which starts as white.
DWORD GetSysColor(int index);
// A group-icon resource of the module (RT_GROUP_ICON and MAKEINTRESOURCE(id)); null when the
// module has none.
HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
// IMAGE_ICON of the module: the icon object, sized as asked (0: the resource's own size). With
// LR_SHARED one object per module and id is handed out and must not be deleted.
HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags);
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step,
                HBRUSH flicker_free_brush, UINT flags);

// The instance handle of a resource module, as FindResource and LoadImage take it.
HMODULE RSModuleInstance(GSResModule module);
GSResModule RSInstanceModule(HMODULE instance);
// The module holding the resource block of that type (RT_GROUP_ICON_ID: an `icon` block) and
// id: the active module first, then every other registered module by handle; false when none
// holds it.
bool RSSearchResource(std::uintptr_t type, std::int32_t id, GSResModule* module);

// ---------------------------------------------------------------------------------------------
// The recorder.

enum class GDI_object_kind
{
    none,
    pen,
    brush,
    font,
    icon,
};

struct GDI_object_info
{
    GDI_object_kind kind = GDI_object_kind::none;
    bool stock = false;
    int stock_index = -1;
    COLORREF colour = 0; // brushes and pens
    std::string name;    // fonts: what made them; icons: "icon <id>"
    std::int32_t resource_id = 0;
    GSResModule module = rs_no_module;
    int width = 0; // icons
    int height = 0;
    bool shared = false;
    bool deleted = false;
};

struct GDI_call
{
    std::string function; // "RoundRect"
    std::vector<std::int64_t> arguments;
    std::string text;
    // What was selected into the device context when the call was made.
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    COLORREF background = 0;
    COLORREF text_colour = 0;
};

// A device context that records; deleting it deselects everything it holds.
HDC GDI_create_recording_dc();
void GDI_delete_dc(HDC dc);
bool GDI_is_dc(HDC dc);
const std::vector<GDI_call>& GDI_calls(HDC dc);
void GDI_clear_calls(HDC dc);
// For the other Windows calls of the platform (pictures drawn into a device context): logs a
// call of that name on the device context with its current selection; false for a device
// context that does not exist.
bool GDI_record(HDC dc, std::string function, std::vector<std::int64_t> arguments,
                std::string text = {});
// The objects selected now.
HGDIOBJ GDI_selected(HDC dc, GDI_object_kind kind);
COLORREF GDI_background(HDC dc);

// A font object for others that hand fonts out (the dialog manager's fonts); made once per
// name.
HFONT GDI_named_font(const std::string& name);
// False for a handle that was never made.
bool GDI_object_info_of(HGDIOBJ object, GDI_object_info& info);
// Created objects not yet deleted (stock objects, named fonts and shared icons are not
// counted).
std::int64_t GDI_live_object_count();
void GDI_set_sys_color(int index, DWORD colour);
// Forgets every device context and created object; stock objects and named fonts stay.
void GDI_reset();
