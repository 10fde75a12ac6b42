// The owner-drawn header painters, on a recording device context.

#include "framework/ui/dialog.h"

#include "platform/dg/dg.h"
#include "platform/win/gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Archi_frame::Archi_dialog;

// Has to match the id in the resource text that SetUp loads.
constexpr std::int32_t icon_id = 32600;

// Every test paints into a fresh recording device context and reads the calls back. TearDown then
// checks for each of them that the painter deleted its GDI objects and put the pen and brush back.
class HeaderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GDI_reset();
        dc = GDI_create_recording_dc();
        record.dc = dc;
        // The edges 10 and 210 give a width of 200. The bars are expected from x 0 to 200, so
        // painting is relative to the item and not to the dialog.
        record.left = 10;
        record.right = 210;
        icons = RSAddModule("icon 32600 22 20\nend\n");
        ASSERT_NE(icons, rs_no_module);
        // Counted after the context and the icon module exist, so that these are not taken for
        // leaks.
        live_before = GDI_live_object_count();
    }
    void TearDown() override
    {
        // The checks have to come before GDI_reset, while the state the painter left behind is
        // still there.
        EXPECT_EQ(GDI_live_object_count(), live_before) << "a GDI object was not deleted";
        EXPECT_EQ(GDI_selected(dc, GDI_object_kind::pen), GetStockObject(BLACK_PEN));
        EXPECT_EQ(GDI_selected(dc, GDI_object_kind::brush), GetStockObject(WHITE_BRUSH));
        RSRemoveModule(icons);
        GDI_reset();
    }

    const std::vector<GDI_call>& calls() const { return GDI_calls(dc); }
    // The pointers lead into the log itself, so they must not be used after GDI_clear_calls or
    // after more painting.
    std::vector<const GDI_call*> calls_of(const std::string& function) const
    {
        std::vector<const GDI_call*> found;
        for (const GDI_call& call : calls())
            if (call.function == function)
                found.push_back(&call);
        return found;
    }
    // Takes handles from recorded calls once the painter has returned. The colour of a bar brush
    // can still be read then, although TearDown requires that the brush has been deleted.
    static COLORREF colour_of(HGDIOBJ object)
    {
        GDI_object_info info;
        EXPECT_TRUE(GDI_object_info_of(object, info));
        return info.colour;
    }
    static std::string name_of(HGDIOBJ object)
    {
        GDI_object_info info;
        EXPECT_TRUE(GDI_object_info_of(object, info));
        return info.name;
    }

    HDC dc = nullptr;
    DG_item_draw_record record;
    GSResModule icons = rs_no_module;
    std::int64_t live_before = 0;
};

TEST_F(HeaderTest, ALargeHeaderIsABarWithTextIconAndTriangle)
{
    Archi_dialog::draw_large_header(&record, false, false, false, "Boundary", icon_id, false);
    std::vector<std::string> order;
    for (const GDI_call& call : calls())
        order.push_back(call.function);
    // The bar has to come first, since text, icon and triangle are painted over it. The two
    // selections at the end follow the last shape and leave the context as TearDown expects it.
    EXPECT_EQ(order,
              (std::vector<std::string>{"SelectObject", "SelectObject", "RoundRect", "SetBkColor",
                                        "SelectObject", "DrawTextEx", "DrawIconEx", "SelectObject",
                                        "Polygon", "SelectObject", "SelectObject"}));
    const GDI_call& bar = *calls_of("RoundRect").at(0);
    // The corner ellipse of 24 by 24 is as high as the bar, which turns both ends into half
    // circles.
    EXPECT_EQ(bar.arguments, (std::vector<std::int64_t>{0, 0, 200, 24, 24, 24}));
    EXPECT_EQ(bar.pen, GetStockObject(NULL_PEN));
    EXPECT_EQ(colour_of(bar.brush), 0xE3E7E9u);
    const GDI_call& text = *calls_of("DrawTextEx").at(0);
    EXPECT_EQ(text.text, "Boundary");
    EXPECT_EQ(std::vector<std::int64_t>(text.arguments.begin(), text.arguments.begin() + 4),
              (std::vector<std::int64_t>{72, 0, 300, 14}));
    // The text background equals the bar colour, so no box shows around the letters.
    EXPECT_EQ(text.background, 0xE3E7E9u);
    EXPECT_EQ(name_of(text.font), "DG font 16");
    const GDI_call& icon = *calls_of("DrawIconEx").at(0);
    // The icon is centred in the bar: (24 - 20) / 2 gives y 2. The bar brush goes along as
    // background for the icon's transparent parts. The icon ends at x 38 + 22 = 60, which leaves
    // 12 before the text at 72.
    EXPECT_EQ(
        icon.arguments,
        (std::vector<std::int64_t>{
            38, 2, icon_id, 22, 20, 0,
            static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(bar.brush)), DI_NORMAL}));
    const GDI_call& triangle = *calls_of("Polygon").at(0);
    // The tip at (23, 7) points right, the folded form. With the first flag true the triangle
    // points down.
    EXPECT_EQ(triangle.arguments, (std::vector<std::int64_t>{18, 2, 23, 7, 18, 12}));
    EXPECT_EQ(triangle.brush, GetStockObject(BLACK_BRUSH));
}

TEST_F(HeaderTest, TheBackgroundFollowsHighlightUnlessDisabled)
{
    // Highlighting changes the colour only in the second case; disabled wins when both flags are
    // set.
    struct Case
    {
        bool highlighted;
        bool disabled;
        COLORREF colour;
    } cases[] = {{false, false, 0xE3E7E9},
                 {true, false, 0xF4F5F6},
                 {true, true, 0xE3E7E9},
                 {false, true, 0xE3E7E9}};
    for (const Case& c : cases)
    {
        // Without clearing, at(0) would keep returning the bar of the first case.
        GDI_clear_calls(dc);
        Archi_dialog::draw_large_header(&record, true, c.highlighted, c.disabled, "x", icon_id,
                                        false);
        EXPECT_EQ(colour_of(calls_of("RoundRect").at(0)->brush), c.colour)
            << c.highlighted << c.disabled;
        // The upper right corner is at x 25 here but at 26 in the small header, so the two shapes
        // cannot share one expectation.
        EXPECT_EQ(calls_of("Polygon").at(0)->arguments,
                  (std::vector<std::int64_t>{16, 4, 25, 4, 21, 9}));
    }
}

TEST_F(HeaderTest, ADisabledLargeHeaderGreysTextIconAndTriangle)
{
    Archi_dialog::draw_large_header(&record, false, true, true, "Settings", icon_id, false);
    const auto texts = calls_of("DrawTextEx");
    ASSERT_EQ(texts.size(), 1u);
    // The one DrawTextEx call only measures the text. Its result supplies the width and height
    // given to GrayString.
    EXPECT_NE(texts[0]->arguments[4] & DT_CALCRECT, 0);
    const auto grey = calls_of("GrayString");
    ASSERT_EQ(grey.size(), 2u);
    // "Settings" has 8 letters.
    const std::int64_t width = 8 * gdi_char_width;
    const std::int64_t height = gdi_line_height;
    const auto brush_number = [](int stock)
    { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(GetStockObject(stock))); };
    // The white copy lies one pixel right and down, at (73, 1), and the grey one is painted over
    // it at (72, 0). In the opposite order the white would cover the grey.
    EXPECT_EQ(grey[0]->arguments,
              (std::vector<std::int64_t>{brush_number(WHITE_BRUSH), 73, 1, width, height}));
    EXPECT_EQ(grey[1]->arguments,
              (std::vector<std::int64_t>{brush_number(GRAY_BRUSH), 72, 0, width, height}));
    EXPECT_EQ(grey[0]->text, "Settings");
    EXPECT_EQ(grey[1]->text, "Settings");
    // With DI_MASK the icon's mask is drawn without its colours.
    EXPECT_EQ(calls_of("DrawIconEx").at(0)->arguments.back(), DI_MASK);
    EXPECT_EQ(calls_of("Polygon").at(0)->brush, GetStockObject(GRAY_BRUSH));
}

TEST_F(HeaderTest, AMissingIconOrTheNoTriangleFlagLeaveThemOut)
{
    // No icon 4711 is in the loaded module, and the last flag drops the triangle; the text is
    // drawn regardless.
    Archi_dialog::draw_large_header(&record, false, false, false, "x", 4711, true);
    EXPECT_TRUE(calls_of("DrawIconEx").empty());
    EXPECT_TRUE(calls_of("Polygon").empty());
    EXPECT_EQ(calls_of("DrawTextEx").size(), 1u);
}

TEST_F(HeaderTest, TextsAreCutTo255Bytes)
{
    Archi_dialog::draw_large_header(&record, false, false, false, std::string(400, 'a'), 0, false);
    EXPECT_EQ(calls_of("DrawTextEx").at(0)->text, std::string(255, 'a'));
}

TEST_F(HeaderTest, ASmallHeaderSquaresItsLowerCornersWhenFolded)
{
    GDI_set_sys_color(20, 0x808080);
    Archi_dialog::draw_small_header(&record, false, false, false, "Details");
    const GDI_call& bar = *calls_of("RoundRect").at(0);
    EXPECT_EQ(bar.arguments, (std::vector<std::int64_t>{0, 0, 200, 18, 18, 18}));
    // A bar that is not highlighted takes 0x10 off each component of system colour 20: 0x80
    // becomes 0x70. A highlighted one uses the colour unchanged, as the second drawing shows.
    EXPECT_EQ(colour_of(bar.brush), 0x707070u);
    ASSERT_EQ(calls_of("Rectangle").size(), 1u);
    // Covers the lower half of the bar, from 18 / 2 = 9 down to 18, so that only the upper corners
    // stay round.
    EXPECT_EQ(calls_of("Rectangle")[0]->arguments, (std::vector<std::int64_t>{0, 9, 200, 18}));
    const GDI_call& text = *calls_of("DrawTextEx").at(0);
    EXPECT_EQ(std::vector<std::int64_t>(text.arguments.begin(), text.arguments.begin() + 4),
              (std::vector<std::int64_t>{30, 0, 150, 14}));
    EXPECT_EQ(name_of(text.font), "DG font 0");
    EXPECT_EQ(calls_of("Polygon").at(0)->arguments,
              (std::vector<std::int64_t>{18, 2, 23, 7, 18, 12}));

    GDI_clear_calls(dc);
    Archi_dialog::draw_small_header(&record, true, true, false, "Details");
    EXPECT_EQ(colour_of(calls_of("RoundRect").at(0)->brush), 0x808080u);
    EXPECT_TRUE(calls_of("Rectangle").empty());
    EXPECT_EQ(calls_of("Polygon").at(0)->arguments,
              (std::vector<std::int64_t>{16, 4, 26, 4, 21, 9}));

    GDI_clear_calls(dc);
    Archi_dialog::draw_small_header(&record, true, false, true, "Off");
    const auto grey = calls_of("GrayString");
    ASSERT_EQ(grey.size(), 2u);
    EXPECT_EQ(grey[0]->arguments[1], 31);
    EXPECT_EQ(grey[0]->arguments[2], 1);
    EXPECT_EQ(grey[1]->arguments[1], 30);
    EXPECT_EQ(grey[1]->arguments[2], 0);
}

TEST_F(HeaderTest, ADarkSystemColourDarkensWithoutWrapping)
{
    // Blue 0x0A is darker than the shade taken off: it stops at 0 instead of borrowing from
    // the other components.
    GDI_set_sys_color(20, 0x0A2030);
    Archi_dialog::draw_small_header(&record, false, false, false, "x");
    // Component by component: blue 0x0A stops at 0, green 0x20 becomes 0x10 and red 0x30 becomes
    // 0x20.
    EXPECT_EQ(colour_of(calls_of("RoundRect").at(0)->brush), 0x001020u);
}

TEST_F(HeaderTest, NoDeviceContextPaintsNothing)
{
    // A default record has no device context, and the second call has no record at all. TearDown
    // also shows that neither call leaves a brush behind.
    DG_item_draw_record empty;
    Archi_dialog::draw_large_header(&empty, false, false, false, "x", icon_id, false);
    Archi_dialog::draw_small_header(nullptr, false, false, false, "x");
    EXPECT_TRUE(calls().empty());
}

} // namespace
