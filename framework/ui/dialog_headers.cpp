// Owner-drawn header items: a rounded bar with a text, an optional icon and a disclosure
// triangle, painted with Windows GDI into the device context the dialog manager hands over.

#include "framework/ui/dialog.h"
#include "platform/win/gdi.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

namespace
{

// Paints two kinds of header bar into the device context of a draw record. Each painter selects a
// null pen and a brush of the bar's colour, draws the bar, then the text and the triangle over it,
// and finally puts the earlier pen and brush back. The helpers draw into the same context and rely
// on that state: the triangle has no outline because of the null pen, and the icon is given the
// bar's brush as its background.
constexpr COLORREF large_highlight = 0xF4F5F6;
// A COLORREF keeps red in its lowest byte, so this is red E9, green E7 and blue E3.
constexpr COLORREF large_normal = 0xE3E7E9;
constexpr int system_colour_index = 20;
constexpr std::int16_t large_font = 16;
constexpr std::int16_t small_font = 0;
constexpr UINT text_format = DT_LEFT | DT_SINGLELINE | DT_NOPREFIX;

// The text as the painters hold it: at most 255 bytes and a 0.
struct Text_buffer
{
    char bytes[256] = {};
    explicit Text_buffer(const std::string& text)
    {
        // One byte is kept for the closing 0: a text of 300 bytes is cut to 255.
        const std::size_t n = std::min(text.size(), sizeof bytes - 1);
        std::memcpy(bytes, text.data(), n);
        bytes[n] = '\0';
    }
    // Counts up to the first 0, so a text with a 0 inside is measured only as far as it is drawn.
    int length() const { return static_cast<int>(std::strlen(bytes)); }
};

// The darker shade of a colour, component by component, never below 0.
COLORREF darker(COLORREF colour, int by)
{
    // Compared before subtracting, because the result goes into a byte: 8 less 16 would wrap to
    // 248, nearly white, instead of stopping at 0.
    const auto down = [by](std::uint8_t c)
    { return static_cast<std::uint8_t>(c > by ? c - by : 0); };
    return RGB(down(GetRValue(colour)), down(GetGValue(colour)), down(GetBValue(colour)));
}

// The text in the rectangle; a disabled text greyed with a white shadow one unit right and
// down.
void draw_text(HDC dc, Text_buffer& text, RECT rect, bool disabled)
{
    if (!disabled)
    {
        DrawTextEx(dc, text.bytes, -1, &rect, text_format, nullptr);
        return;
    }
    // DT_CALCRECT draws nothing and overwrites the rectangle with the text's extent, so it works
    // on a copy; rect still gives the position.
    RECT measured = rect;
    DrawTextEx(dc, text.bytes, -1, &measured, text_format | DT_CALCRECT, nullptr);
    const int width = measured.right - measured.left;
    const int height = measured.bottom - measured.top;
    // With no output function given, GrayString takes this parameter as a pointer to the text
    // itself.
    const auto data = reinterpret_cast<LPARAM>(text.bytes);
    // The white copy goes first so that the grey one covers it and only the shifted edge shows.
    GrayString(dc, GetStockObject(WHITE_BRUSH), nullptr, data, text.length(), rect.left + 1,
               rect.top + 1, width, height);
    GrayString(dc, GetStockObject(GRAY_BRUSH), nullptr, data, text.length(), rect.left, rect.top,
               width, height);
}

void draw_triangle(HDC dc, bool disabled, const POINT (&points)[3])
{
    // The stock brush stays selected on return; the header painters select the earlier brush again
    // at their end.
    SelectObject(dc, GetStockObject(disabled ? GRAY_BRUSH : BLACK_BRUSH));
    Polygon(dc, points, 3);
}

// The group icon of that id from whichever resource module holds it; nothing when none does.
void draw_icon(HDC dc, std::int32_t icon_id, HBRUSH background, bool disabled)
{
    GSResModule module = rs_no_module;
    if (!RSSearchResource(RT_GROUP_ICON_ID, icon_id, &module))
        return;
    const HMODULE instance = RSModuleInstance(module);
    if (FindResource(instance, MAKEINTRESOURCE(icon_id), RT_GROUP_ICON) == nullptr)
        return;
    // A shared icon belongs to the system and must not be destroyed here.
    const HICON icon = LoadImage(instance, MAKEINTRESOURCE(icon_id), IMAGE_ICON, 0, 0, LR_SHARED);
    if (icon == nullptr)
        return;
    // The brush makes Windows compose the icon over that colour before copying it, so it has to
    // match the bar. A disabled icon is drawn from its mask alone.
    DrawIconEx(dc, 38, 2, icon, 22, 20, 0, background, disabled ? DI_MASK : DI_NORMAL);
}

} // namespace

void Archi_dialog::draw_large_header(const DG_item_draw_record* record, bool expanded,
                                     bool highlighted, bool disabled, const std::string& text,
                                     std::int32_t icon_id, bool no_triangle)
{
    if (record == nullptr || record->dc == nullptr)
        return;
    HDC dc = static_cast<HDC>(record->dc);
    const HGDIOBJ previous_pen = SelectObject(dc, GetStockObject(NULL_PEN));
    // Disabled wins over highlighted.
    const COLORREF colour = highlighted && !disabled ? large_highlight : large_normal;
    const HBRUSH brush = CreateSolidBrush(colour);
    const HGDIOBJ previous_brush = SelectObject(dc, brush);
    const int width = record->right - record->left;
    // Drawn from 0, 0, with only the width taken from the record: left 10 and right 310 give 300.
    // Corners as wide as the bar is high make the ends half circles.
    RoundRect(dc, 0, 0, width, 24, 24, 24);
    SetBkColor(dc, colour);

    SelectObject(dc, DGGetFont(large_font));
    Text_buffer buffer(text);
    draw_text(dc, buffer, RECT{72, 0, 300, 14}, disabled);

    draw_icon(dc, icon_id, brush, disabled);

    if (!no_triangle)
    {
        // Expanded, the triangle points down; folded, it points right.
        if (expanded)
            draw_triangle(dc, disabled, {POINT{16, 4}, POINT{25, 4}, POINT{21, 9}});
        else
            draw_triangle(dc, disabled, {POINT{18, 2}, POINT{23, 7}, POINT{18, 12}});
    }

    // The brush has to leave the context before DeleteObject, which fails on a brush still
    // selected.
    SelectObject(dc, previous_pen);
    SelectObject(dc, previous_brush);
    DeleteObject(brush);
}

void Archi_dialog::draw_small_header(const DG_item_draw_record* record, bool expanded,
                                     bool highlighted, bool disabled, const std::string& text)
{
    if (record == nullptr || record->dc == nullptr)
        return;
    HDC dc = static_cast<HDC>(record->dc);
    const HGDIOBJ previous_pen = SelectObject(dc, GetStockObject(NULL_PEN));
    const COLORREF system = GetSysColor(system_colour_index);
    // Without a highlight each component drops by 16, for example from 0xF0 to 0xE0.
    const COLORREF colour = highlighted && !disabled ? system : darker(system, 0x10);
    const HBRUSH brush = CreateSolidBrush(colour);
    const HGDIOBJ previous_brush = SelectObject(dc, brush);
    const int width = record->right - record->left;
    RoundRect(dc, 0, 0, width, 18, 18, 18);
    // Folded, the bar's lower corners are square.
    if (!expanded)
        Rectangle(dc, 0, 9, width, 18);
    SetBkColor(dc, colour);

    SelectObject(dc, DGGetFont(small_font));
    Text_buffer buffer(text);
    draw_text(dc, buffer, RECT{30, 0, 150, 14}, disabled);

    if (expanded)
        draw_triangle(dc, disabled, {POINT{16, 4}, POINT{26, 4}, POINT{21, 9}});
    else
        draw_triangle(dc, disabled, {POINT{18, 2}, POINT{23, 7}, POINT{18, 12}});

    SelectObject(dc, previous_pen);
    SelectObject(dc, previous_brush);
    DeleteObject(brush);
}

} // namespace Archi_frame
