// The recording device contexts and the GDI object table.

#include "platform/win/gdi.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

// Plays GDI in memory: drawing calls are not painted but appended to their device context's list,
// each with the pen, brush, font and colours in force at that moment. One process-wide table,
// behind a single lock, owns the contexts and the records of all objects. Public functions take
// the lock, look up their handles and refuse unknown ones, then change state and log; the helpers
// expect the lock to be held already. A context has to be created with GDI_create_recording_dc
// before anything can be drawn or selected.
struct GDI_device_context
{
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    COLORREF background = RGB(255, 255, 255);
    COLORREF text_colour = RGB(0, 0, 0);
    std::vector<GDI_call> calls;
};

namespace
{

// The stock array is indexed by the GetStockObject index. A slot add_stock leaves unfilled stays 0
// and is answered as null.
constexpr int stock_count = 14;

struct Table
{
    // Recursive because GrayString runs the caller's procedure with the lock held, and that
    // procedure may draw through these same functions.
    std::recursive_mutex lock;
    // Object handles are the table keys: small numbers that are never 0.
    std::map<std::uintptr_t, GDI_object_info> objects;
    // Counts up only, and GDI_reset does not rewind it, so a handle kept from before a delete or
    // reset can never come to mean a newer object.
    std::uintptr_t next = 1;
    std::uintptr_t stock[stock_count] = {};
    std::map<std::string, std::uintptr_t> named_fonts;
    // The key is module and icon id without the size, so each shared icon exists once.
    std::map<std::pair<GSResModule, std::int32_t>, std::uintptr_t> shared_icons;
    // The key is the address of the context it owns, which serves as the HDC.
    std::map<HDC, std::unique_ptr<GDI_device_context>> contexts;
    // Colours are set by index; an index with no entry reads as 0.
    std::map<int, DWORD> sys_colours;
};

// Runs once while the table is being built, before any other object exists, so the handles follow
// the order of the list: the white brush gets 1 and the system font 10.
void add_stock(Table& t)
{
    const struct
    {
        int index;
        GDI_object_kind kind;
        COLORREF colour;
        const char* name;
    } stock[] = {
        {WHITE_BRUSH, GDI_object_kind::brush, RGB(255, 255, 255), "white brush"},
        {LTGRAY_BRUSH, GDI_object_kind::brush, RGB(192, 192, 192), "light grey brush"},
        {GRAY_BRUSH, GDI_object_kind::brush, RGB(128, 128, 128), "grey brush"},
        {DKGRAY_BRUSH, GDI_object_kind::brush, RGB(64, 64, 64), "dark grey brush"},
        {BLACK_BRUSH, GDI_object_kind::brush, RGB(0, 0, 0), "black brush"},
        {NULL_BRUSH, GDI_object_kind::brush, 0, "null brush"},
        {WHITE_PEN, GDI_object_kind::pen, RGB(255, 255, 255), "white pen"},
        {BLACK_PEN, GDI_object_kind::pen, RGB(0, 0, 0), "black pen"},
        {NULL_PEN, GDI_object_kind::pen, 0, "null pen"},
        {SYSTEM_FONT, GDI_object_kind::font, 0, "system font"},
    };
    for (const auto& s : stock)
    {
        GDI_object_info info;
        info.kind = s.kind;
        info.stock = true;
        info.stock_index = s.index;
        info.colour = s.colour;
        info.name = s.name;
        const std::uintptr_t handle = t.next++;
        t.objects.emplace(handle, info);
        t.stock[s.index] = handle;
    }
}

Table& table()
{
    // The static's initialiser runs once even when several threads arrive together, so the setup
    // needs no lock.
    static Table* t = []
    {
        auto* fresh = new Table; // outlives the static destructors that may still paint
        add_stock(*fresh);
        // GDI_reset puts this same default back; a change here has to be made there too.
        fresh->sys_colours[20] = RGB(255, 255, 255);
        return fresh;
    }();
    return *t;
}

std::uintptr_t key_of(HGDIOBJ object)
{
    return reinterpret_cast<std::uintptr_t>(object);
}

HGDIOBJ handle_of(std::uintptr_t key)
{
    return reinterpret_cast<HGDIOBJ>(key);
}

// Finds deleted objects as well, because DeleteObject only marks them; callers that need a usable
// object must test the flag. The pointer holds until the record is erased by GDI_reset.
GDI_object_info* find_object(Table& t, HGDIOBJ object)
{
    auto found = t.objects.find(key_of(object));
    return found == t.objects.end() ? nullptr : &found->second;
}

// Searches by the handle's value and never follows it, so a null or already deleted context is
// simply not found.
GDI_device_context* find_dc(Table& t, HDC dc)
{
    auto found = t.contexts.find(dc);
    return found == t.contexts.end() ? nullptr : found->second.get();
}

HGDIOBJ add_object(Table& t, GDI_object_info info)
{
    const std::uintptr_t key = t.next++;
    t.objects.emplace(key, std::move(info));
    return handle_of(key);
}

// Copies the selected objects and colours into the record, so later selections do not alter calls
// already logged. Functions that change the context call this after the change, and their record
// therefore shows the new state.
void log(GDI_device_context& dc, std::string function, std::vector<std::int64_t> arguments,
         std::string text = {})
{
    GDI_call call;
    call.function = std::move(function);
    call.arguments = std::move(arguments);
    call.text = std::move(text);
    call.pen = dc.pen;
    call.brush = dc.brush;
    call.font = dc.font;
    call.background = dc.background;
    call.text_colour = dc.text_colour;
    dc.calls.push_back(std::move(call));
}

std::int64_t handle_number(HGDIOBJ object)
{
    return static_cast<std::int64_t>(key_of(object));
}

// A negative count takes the text up to its terminating zero; otherwise count is an upper limit
// and an earlier zero still ends it. For "abc", count 2 gives "ab" and count 10 gives "abc".
std::string text_of(const char* text, int count)
{
    if (text == nullptr)
        return {};
    if (count < 0)
        return std::string(text);
    return std::string(text, ::strnlen(text, static_cast<std::size_t>(count)));
}

bool is_named_font(const Table& t, std::uintptr_t key, const GDI_object_info& info)
{
    if (info.kind != GDI_object_kind::font)
        return false;
    auto found = t.named_fonts.find(info.name);
    // The handle is compared as well as the name, since another font, such as the stock "system
    // font", can carry a name that was also asked for through GDI_named_font.
    return found != t.named_fonts.end() && found->second == key;
}

// Looks through every context, not just one, because an object may be selected into several at
// once.
bool selected_anywhere(Table& t, HGDIOBJ object)
{
    for (const auto& [handle, dc] : t.contexts)
    {
        if (dc->pen == object || dc->brush == object || dc->font == object)
            return true;
    }
    return false;
}

bool module_has_icon(GSResModule module, std::int32_t id, int* width, int* height)
{
    std::vector<std::string> lines;
    std::string header;
    if (!RSGetResourceBlock(module, "icon", id, lines, &header))
        return false;
    int w = 32;
    int h = 32;
    // The resource header holds the size as two numbers, as in "48 48". With only one number
    // sscanf has already overwritten w, so both go back to 32.
    if (std::sscanf(header.c_str(), "%d %d", &w, &h) != 2)
    {
        w = 32;
        h = 32;
    }
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
    return true;
}

// The highest module handle RSSearchResource looks at: the resource manager hands out handles
// from 1 upwards and has no list of them.
constexpr GSResModule highest_module_probed = 32767;

} // namespace

HGDIOBJ GetStockObject(int index)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    if (index < 0 || index >= stock_count || t.stock[index] == 0)
        return nullptr;
    return handle_of(t.stock[index]);
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    GDI_object_info info;
    info.kind = GDI_object_kind::brush;
    // The top byte is dropped so that only the three colour bytes are kept: 0xFF112233 becomes
    // 0x112233.
    info.colour = colour & 0x00FFFFFF;
    info.name = "solid brush";
    return add_object(t, info);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    GDI_device_context* context = find_dc(t, dc);
    GDI_object_info* info = find_object(t, object);
    // Nothing is changed or logged on a refusal, so a null answer means the old selection still
    // stands.
    if (context == nullptr || info == nullptr || info->deleted)
        return nullptr;
    // The object's kind alone decides which selection it replaces, so selecting a brush leaves pen
    // and font alone.
    HGDIOBJ* slot = nullptr;
    switch (info->kind)
    {
    case GDI_object_kind::pen:
        slot = &context->pen;
        break;
    case GDI_object_kind::brush:
        slot = &context->brush;
        break;
    case GDI_object_kind::font:
        slot = &context->font;
        break;
    // Icons are drawn through DrawIconEx and have no selection slot.
    default:
        return nullptr;
    }
    HGDIOBJ previous = *slot;
    *slot = object;
    log(*context, "SelectObject", {handle_number(object)});
    return previous;
}

BOOL DeleteObject(HGDIOBJ object)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    GDI_object_info* info = find_object(t, object);
    if (info == nullptr || info->deleted)
        return 0;
    // Stock objects, shared icons and named fonts are handed out repeatedly under one handle, so
    // deleting them reports success and leaves them usable.
    if (info->stock || info->shared || is_named_font(t, key_of(object), *info))
        return 1;
    // An object still selected in some context is refused; select another in its place or delete
    // the context first.
    if (selected_anywhere(t, object))
        return 0;
    // Only marked, so GDI_object_info_of can still describe the object after its deletion.
    info->deleted = true;
    return 1;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    GDI_device_context* context = find_dc(t, dc);
    if (context == nullptr)
        return 0;
    log(*context, "RoundRect", {left, top, right, bottom, width, height});
    return 1;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    GDI_device_context* context = find_dc(t, dc);
    if (context == nullptr)
        return 0;
    log(*context, "Rectangle", {left, top, right, bottom});
    return 1;
}

BOOL Polygon(HDC dc, const POINT* points, int count)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    GDI_device_context* context = find_dc(t, dc);
    if (context == nullptr || points == nullptr || count < 2)
        return 0;
    std::vector<std::int64_t> arguments;
    // Coordinates are logged flat, x before y: the points (1,2) and (3,4) become 1, 2, 3, 4.
    for (int i = 0; i < count; ++i)
    {
        arguments.push_back(points[i].x);
        arguments.push_back(points[i].y);
    }
    log(*context, "Polygon", std::move(arguments));
    return 1;
}

COLORREF SetBkColor(HDC dc, COLORREF colour)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    GDI_device_context* context = find_dc(t, dc);
    if (context == nullptr)
        return CLR_INVALID;
    // Stored colours have a zero top byte, so a real previous colour can never be mistaken for
    // CLR_INVALID.
    const COLORREF previous = context->background;
    context->background = colour & 0x00FFFFFF;
    log(*context, "SetBkColor", {static_cast<std::int64_t>(context->background)});
    return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF colour)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    GDI_device_context* context = find_dc(t, dc);
    if (context == nullptr)
        return CLR_INVALID;
    const COLORREF previous = context->text_colour;
    context->text_colour = colour & 0x00FFFFFF;
    log(*context, "SetTextColor", {static_cast<std::int64_t>(context->text_colour)});
    return previous;
}

int DrawTextEx(HDC dc, char* text, int count, RECT* rect, UINT format, void*)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    GDI_device_context* context = find_dc(t, dc);
    if (context == nullptr || rect == nullptr)
        return 0;
    const std::string drawn = text_of(text, count);
    // Text is measured as one line of fixed-width characters, a line break counting as one more
    // character; three characters are 3 * gdi_char_width wide and gdi_line_height high. Empty text
    // measures 0 by 0.
    const int width = static_cast<int>(drawn.size()) * gdi_char_width;
    const int height = drawn.empty() ? 0 : gdi_line_height;
    // Logged before the rectangle is adjusted, so the record holds the rectangle as the caller
    // passed it. Measuring calls are logged as well.
    log(*context, "DrawTextEx",
        {rect->left, rect->top, rect->right, rect->bottom, static_cast<std::int64_t>(format)},
        drawn);
    // Only the right and bottom edges move; without DT_CALCRECT the caller's rectangle is left
    // alone.
    if ((format & DT_CALCRECT) != 0)
    {
        rect->right = rect->left + width;
        rect->bottom = rect->top + height;
    }
    return height;
}

BOOL GrayString(HDC dc, HBRUSH brush, GRAYSTRINGPROC procedure, LPARAM data, int count, int x,
                int y, int width, int height)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    GDI_device_context* context = find_dc(t, dc);
    if (context == nullptr)
        return 0;
    // A null brush is accepted and logged as 0; any other value must be a brush that has not been
    // deleted.
    if (brush != nullptr)
    {
        const GDI_object_info* info = find_object(t, brush);
        if (info == nullptr || info->deleted || info->kind != GDI_object_kind::brush)
            return 0;
    }
    std::string drawn;
    // Data is read as text only when there is no procedure; otherwise its meaning belongs to the
    // procedure. A count of 0 stands for the whole string, which text_of expects as -1.
    if (procedure == nullptr)
        drawn = text_of(reinterpret_cast<const char*>(data), count == 0 ? -1 : count);
    // Logged before the procedure runs, so whatever the procedure draws comes after this entry in
    // the list.
    log(*context, "GrayString", {handle_number(brush), x, y, width, height}, drawn);
    if (procedure != nullptr)
        return procedure(dc, data, count);
    return 1;
}

DWORD GetSysColor(int index)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    auto found = t.sys_colours.find(index);
    return found == t.sys_colours.end() ? 0 : found->second;
}

// The module number itself is carried in the pointer value; RSInstanceModule turns it back. The
// result is never to be dereferenced.
HMODULE RSModuleInstance(GSResModule module)
{
    return reinterpret_cast<HMODULE>(static_cast<std::intptr_t>(module));
}

GSResModule RSInstanceModule(HMODULE instance)
{
    return static_cast<GSResModule>(reinterpret_cast<std::intptr_t>(instance));
}

bool RSSearchResource(std::uintptr_t type, std::int32_t id, GSResModule* module)
{
    if (type != RT_GROUP_ICON_ID)
        return false;
    // The active module is asked first, so its icon wins over one with the same id in a
    // lower-numbered module.
    const GSResModule active = RSGetActiveModule();
    if (active != rs_no_module && module_has_icon(active, id, nullptr, nullptr))
    {
        if (module != nullptr)
            *module = active;
        return true;
    }
    // Goes through the handles in ascending order, so the lowest module with the icon is answered.
    // An id found nowhere costs a lookup for every handle up to the limit, and leaves *module
    // unwritten.
    for (GSResModule candidate = 1; candidate <= highest_module_probed; ++candidate)
    {
        if (candidate != active && module_has_icon(candidate, id, nullptr, nullptr))
        {
            if (module != nullptr)
                *module = candidate;
            return true;
        }
    }
    return false;
}

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type)
{
    if (reinterpret_cast<std::uintptr_t>(type) != RT_GROUP_ICON_ID)
        return nullptr;
    // The name is an integer id carried in a pointer, as MAKEINTRESOURCE makes it; ids from 1 to
    // 65535 are accepted.
    const auto id = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(name));
    if (id <= 0 || id > 0xFFFF)
        return nullptr;
    if (!module_has_icon(RSInstanceModule(module), id, nullptr, nullptr))
        return nullptr;
    // Any non-null value will do: the resource is only tested for.
    return reinterpret_cast<HRSRC>(static_cast<std::uintptr_t>(id));
}

HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags)
{
    if (type != IMAGE_ICON)
        return nullptr;
    const auto id = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(name));
    const GSResModule module = RSInstanceModule(instance);
    int own_width = 0;
    int own_height = 0;
    if (id <= 0 || id > 0xFFFF || !module_has_icon(module, id, &own_width, &own_height))
        return nullptr;
    Table& t = table();
    std::lock_guard guard(t.lock);
    const bool shared = (flags & LR_SHARED) != 0;
    if (shared)
    {
        // A shared icon already loaded is returned whatever size is asked for now: loaded first at
        // 32 by 32, it stays that size when 16 by 16 is requested later.
        auto found = t.shared_icons.find({module, id});
        if (found != t.shared_icons.end())
            return handle_of(found->second);
    }
    GDI_object_info info;
    info.kind = GDI_object_kind::icon;
    info.name = "icon " + std::to_string(id);
    info.resource_id = id;
    info.module = module;
    // A width or height of 0 or less falls back to the icon's own, each independently.
    info.width = width > 0 ? width : own_width;
    info.height = height > 0 ? height : own_height;
    info.shared = shared;
    HGDIOBJ handle = add_object(t, info);
    // Recorded so that the next shared load finds this handle; an unshared load makes a new object
    // every time, which the caller has to delete.
    if (shared)
        t.shared_icons[{module, id}] = key_of(handle);
    return handle;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step,
                HBRUSH flicker_free_brush, UINT flags)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    GDI_device_context* context = find_dc(t, dc);
    const GDI_object_info* info = find_object(t, icon);
    if (context == nullptr || info == nullptr || info->deleted ||
        info->kind != GDI_object_kind::icon)
        return 0;
    // The icon is logged by resource id and name instead of its handle, so the record does not
    // depend on how many objects were created before it.
    log(*context, "DrawIconEx",
        {x, y, info->resource_id, width, height, static_cast<std::int64_t>(step),
         handle_number(flicker_free_brush), static_cast<std::int64_t>(flags)},
        info->name);
    return 1;
}

HDC GDI_create_recording_dc()
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    auto context = std::make_unique<GDI_device_context>();
    // A new context starts with stock objects selected, so the first SelectObject has a non-null
    // previous object to answer.
    context->pen = handle_of(t.stock[BLACK_PEN]);
    context->brush = handle_of(t.stock[WHITE_BRUSH]);
    context->font = handle_of(t.stock[SYSTEM_FONT]);
    // The address is taken before ownership moves into the map; moving the unique_ptr does not
    // move the context, so the handle stays right.
    HDC dc = context.get();
    t.contexts.emplace(dc, std::move(context));
    return dc;
}

void GDI_delete_dc(HDC dc)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    // Also drops the context's call list and releases its selections, after which the objects it
    // held can be deleted. An unknown handle changes nothing.
    t.contexts.erase(dc);
}

bool GDI_is_dc(HDC dc)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    return find_dc(t, dc) != nullptr;
}

const std::vector<GDI_call>& GDI_calls(HDC dc)
{
    static const std::vector<GDI_call> none;
    Table& t = table();
    std::lock_guard guard(t.lock);
    GDI_device_context* context = find_dc(t, dc);
    // The reference is to the live list: later calls show up in it, and it ends with the context.
    // An unknown context gets a shared empty list.
    return context == nullptr ? none : context->calls;
}

void GDI_clear_calls(HDC dc)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    if (GDI_device_context* context = find_dc(t, dc))
        context->calls.clear();
}

// Lets drawing code outside this table, such as StretchDIBits, add its calls to the same ordered
// list with the same snapshot of the context.
bool GDI_record(HDC dc, std::string function, std::vector<std::int64_t> arguments, std::string text)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    GDI_device_context* context = find_dc(t, dc);
    if (context == nullptr)
        return false;
    log(*context, std::move(function), std::move(arguments), std::move(text));
    return true;
}

HGDIOBJ GDI_selected(HDC dc, GDI_object_kind kind)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    GDI_device_context* context = find_dc(t, dc);
    if (context == nullptr)
        return nullptr;
    switch (kind)
    {
    case GDI_object_kind::pen:
        return context->pen;
    case GDI_object_kind::brush:
        return context->brush;
    case GDI_object_kind::font:
        return context->font;
    default:
        return nullptr;
    }
}

COLORREF GDI_background(HDC dc)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    GDI_device_context* context = find_dc(t, dc);
    return context == nullptr ? CLR_INVALID : context->background;
}

HFONT GDI_named_font(const std::string& name)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    // Each name has one font for the life of the process, so handles for equal names compare
    // equal.
    auto found = t.named_fonts.find(name);
    if (found != t.named_fonts.end())
        return handle_of(found->second);
    GDI_object_info info;
    info.kind = GDI_object_kind::font;
    info.name = name;
    HGDIOBJ handle = add_object(t, info);
    t.named_fonts[name] = key_of(handle);
    return handle;
}

bool GDI_object_info_of(HGDIOBJ object, GDI_object_info& info)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    const GDI_object_info* found = find_object(t, object);
    if (found == nullptr)
        return false;
    info = *found;
    return true;
}

std::int64_t GDI_live_object_count()
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    std::int64_t count = 0;
    for (const auto& [key, info] : t.objects)
    {
        // Counts what callers created and still have to delete: after two CreateSolidBrush calls
        // and one successful DeleteObject the answer is 1.
        if (!info.stock && !info.shared && !is_named_font(t, key, info) && !info.deleted)
            ++count;
    }
    return count;
}

void GDI_set_sys_color(int index, DWORD colour)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    t.sys_colours[index] = colour & 0x00FFFFFF;
}

void GDI_reset()
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    // Contexts go first, as they hold handles of objects about to be erased. The shared icons are
    // forgotten together with their records, or LoadImage would go on answering handles that no
    // longer exist.
    t.contexts.clear();
    t.shared_icons.clear();
    for (auto it = t.objects.begin(); it != t.objects.end();)
    {
        // Stock objects and named fonts survive, so handles to them that callers have kept remain
        // valid across a reset.
        if (it->second.stock || is_named_font(t, it->first, it->second))
            ++it;
        else
            it = t.objects.erase(it);
    }
    t.sys_colours.clear();
    t.sys_colours[20] = RGB(255, 255, 255);
}
