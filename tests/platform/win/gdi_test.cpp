// The GDI recorder: objects, selection, drawing calls, text measuring and icons from resource
// modules.

#include "platform/win/gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class GdiTest : public ::testing::Test
{
  protected:
    // The reset comes before the device context is made, so the context belongs to the cleared
    // state.
    void SetUp() override
    {
        GDI_reset();
        dc = GDI_create_recording_dc();
    }
    void TearDown() override { GDI_reset(); }

    HDC dc = nullptr;
};

TEST_F(GdiTest, SelectingAnswersThePreviousObjectOfItsKind)
{
    const HGDIOBJ null_pen = GetStockObject(NULL_PEN);
    // A new device context already holds the black pen and the white brush, which the first
    // selection of each kind hands back.
    EXPECT_EQ(SelectObject(dc, null_pen), GetStockObject(BLACK_PEN));
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GDI_selected(dc, GDI_object_kind::pen), null_pen);
    GDI_object_info info;
    ASSERT_TRUE(GDI_object_info_of(brush, info));
    // RGB puts red in the lowest byte: 1 + (2 << 8) + (3 << 16) is 0x030201.
    EXPECT_EQ(info.colour, 0x030201u);
    // A brush still selected is not deleted; once replaced it is.
    EXPECT_EQ(GDI_live_object_count(), 1);
    EXPECT_EQ(DeleteObject(brush), 0);
    // Selecting another brush frees this one from the context, so the next deletion succeeds and
    // the live count falls to 0. After that the handle is refused for deletion and for selection.
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), brush);
    EXPECT_EQ(DeleteObject(brush), 1);
    EXPECT_EQ(GDI_live_object_count(), 0);
    EXPECT_EQ(DeleteObject(brush), 0);
    EXPECT_EQ(SelectObject(dc, brush), nullptr);
    // Stock objects are never deleted.
    EXPECT_EQ(DeleteObject(GetStockObject(GRAY_BRUSH)), 1);
    // The grey brush can still be selected, so the 1 answered for its deletion changed nothing.
    EXPECT_EQ(SelectObject(dc, GetStockObject(GRAY_BRUSH)), GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST_F(GdiTest, DrawingCallsCarryWhatWasSelected)
{
    const HBRUSH brush = CreateSolidBrush(0xABCDEF);
    SelectObject(dc, brush);
    SetBkColor(dc, 0x112233);
    RoundRect(dc, 0, 0, 50, 20, 20, 20);
    const POINT points[] = {{1, 2}, {3, 4}, {5, 6}};
    Polygon(dc, points, 3);
    const std::vector<GDI_call>& calls = GDI_calls(dc);
    ASSERT_EQ(calls.size(), 4u);
    // Selecting the brush and setting the background are recorded as calls 0 and 1, so drawing
    // starts at index 2.
    EXPECT_EQ(calls[2].function, "RoundRect");
    EXPECT_EQ(calls[2].brush, brush);
    EXPECT_EQ(calls[2].background, 0x112233u);
    // The points are flattened into x, y pairs, and the point count is not among the arguments.
    EXPECT_EQ(calls[3].arguments, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
    // The brush has to leave the context first, or its deletion would be refused.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
    // Calls on a device context that does not exist are refused.
    EXPECT_EQ(Rectangle(nullptr, 0, 0, 1, 1), 0);
    EXPECT_EQ(SetBkColor(nullptr, 0), CLR_INVALID);
    EXPECT_FALSE(GDI_record(nullptr, "StretchDIBits", {}));
    EXPECT_TRUE(GDI_record(dc, "StretchDIBits", {1, 2}));
    EXPECT_EQ(GDI_calls(dc).back().function, "StretchDIBits");
}

TEST_F(GdiTest, TextIsMeasuredInFixedCells)
{
    char text[] = "Header";
    RECT rect{10, 5, 300, 19};
    // DT_CALCRECT only measures. Length -1 takes the text up to its zero, here six characters, so
    // the right edge becomes 10 plus six cells and the bottom 5 plus one line.
    EXPECT_EQ(DrawTextEx(dc, text, -1, &rect, DT_CALCRECT, nullptr), gdi_line_height);
    EXPECT_EQ(rect.right, 10 + 6 * gdi_char_width);
    EXPECT_EQ(rect.bottom, 5 + gdi_line_height);
    RECT drawn{0, 0, 100, 14};
    // Length 3 cuts the text to "Hea". Without DT_CALCRECT the rectangle keeps its size.
    DrawTextEx(dc, text, 3, &drawn, DT_LEFT, nullptr);
    EXPECT_EQ(GDI_calls(dc).back().text, "Hea");
    EXPECT_EQ(drawn.right, 100);
    // With no output callback the LPARAM is the text itself, and a length of 0 means up to its
    // closing zero.
    GrayString(dc, GetStockObject(WHITE_BRUSH), nullptr, reinterpret_cast<LPARAM>(text), 0, 1, 2,
               30, 13);
    EXPECT_EQ(GDI_calls(dc).back().text, "Header");
    // A pen where a brush belongs, with no text either, answers 0.
    EXPECT_EQ(GrayString(dc, GetStockObject(NULL_PEN), nullptr, 0, 0, 0, 0, 0, 0), 0);
}

TEST_F(GdiTest, IconsAreFoundInWhicheverModuleHoldsThem)
{
    const GSResModule icons = RSAddModule("icon 700 16 16\nend\n");
    ASSERT_NE(icons, rs_no_module);
    GSResModule found = rs_no_module;
    // The search names no module; it writes the one holding the icon to found.
    ASSERT_TRUE(RSSearchResource(RT_GROUP_ICON_ID, 700, &found));
    EXPECT_EQ(found, icons);
    EXPECT_FALSE(RSSearchResource(RT_GROUP_ICON_ID, 701, &found));
    const HMODULE instance = RSModuleInstance(icons);
    EXPECT_NE(FindResource(instance, MAKEINTRESOURCE(700), RT_GROUP_ICON), nullptr);
    EXPECT_EQ(FindResource(instance, MAKEINTRESOURCE(701), RT_GROUP_ICON), nullptr);
    const HICON shared = LoadImage(instance, MAKEINTRESOURCE(700), IMAGE_ICON, 0, 0, LR_SHARED);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(LoadImage(instance, MAKEINTRESOURCE(700), IMAGE_ICON, 0, 0, LR_SHARED), shared);
    GDI_object_info info;
    ASSERT_TRUE(GDI_object_info_of(shared, info));
    // The icon was loaded with a width and height of 0, so it takes its size from the resource.
    EXPECT_EQ(info.width, 16);
    EXPECT_EQ(DrawIconEx(dc, 1, 2, shared, 22, 20, 0, nullptr, DI_NORMAL), 1);
    // Index 2, after x and y, holds the icon's resource number instead of its handle.
    EXPECT_EQ(GDI_calls(dc).back().arguments[2], 700);
    // An icon loaded without sharing is the caller's.
    const HICON own = LoadImage(instance, MAKEINTRESOURCE(700), IMAGE_ICON, 8, 8, 0);
    EXPECT_NE(own, shared);
    // Both icons exist here, yet the count is 1: the shared one is not counted as a live object.
    EXPECT_EQ(GDI_live_object_count(), 1);
    EXPECT_EQ(DeleteObject(own), 1);
    EXPECT_EQ(DrawIconEx(dc, 1, 2, own, 8, 8, 0, nullptr, DI_NORMAL), 0);
    EXPECT_EQ(GDI_live_object_count(), 0);
    // The test takes out the module it added; from then on the search no longer finds 700.
    RSRemoveModule(icons);
    EXPECT_FALSE(RSSearchResource(RT_GROUP_ICON_ID, 700, &found));
}

TEST_F(GdiTest, SystemColoursAreSettings)
{
    EXPECT_EQ(GetSysColor(20), 0xFFFFFFu);
    GDI_set_sys_color(20, 0x123456);
    EXPECT_EQ(GetSysColor(20), 0x123456u);
    // A colour that nobody set reads as 0, unlike 20, which starts out white.
    EXPECT_EQ(GetSysColor(5), 0u);
    GDI_reset();
    EXPECT_EQ(GetSysColor(20), 0xFFFFFFu);
}

} // namespace
