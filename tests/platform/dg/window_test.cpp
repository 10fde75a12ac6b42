// Dialog size and position, monitors and the unit settings.

#include "dg_fixture.h"

#include <gtest/gtest.h>

namespace
{

using dg_test::DgFixture;
using dg_test::Probe;

// Opens dialog 100 modeless before each test, so the tests can query and change it through `id`
// without a modal run. The expected numbers rest on its resource: a client area of 200 by 100 at
// (30, 40).
class DgWindow : public DgFixture
{
  protected:
    void SetUp() override
    {
        // The override replaces the fixture's own setup, so that has to be called first, before
        // any dialog is opened.
        DgFixture::SetUp();
        id = DGModelessInit(100, &Probe::callback, probe.user_data(), 1);
        // A fatal failure in SetUp keeps googletest from running the test body with an invalid id.
        ASSERT_GT(id, 0);
    }

    // Type 0 asks for the frame, 1 and 3 for the client area. The zeros make a call that writes
    // nothing show up as {0, 0}.
    std::vector<int> size(std::int16_t type)
    {
        std::int16_t w = 0, h = 0;
        DGGetDialogSize(id, type, &w, &h);
        return {w, h};
    }
    std::vector<int> position(std::int16_t type)
    {
        std::int16_t h = 0, v = 0;
        DGGetDialogPosition(id, type, 0, &h, &v);
        return {h, v};
    }

    std::int16_t id = 0;
};

TEST_F(DgWindow, ClientAndFrameSizesDifferByTheFrame)
{
    EXPECT_EQ(size(1), (std::vector<int>{200, 100}));
    EXPECT_EQ(size(3), (std::vector<int>{200, 100}));
    EXPECT_EQ(size(0), (std::vector<int>{200 + DG_frame_width, 100 + DG_frame_height}));
    // A frame of 308 by 230 leaves 300 by 200 inside, so the frame adds 8 to the width and 30 to
    // the height.
    DGSetDialogSize(id, 0, 308, 230, 1, true);
    EXPECT_EQ(size(1), (std::vector<int>{300, 200}));
}

TEST_F(DgWindow, TheMinimumSizeHoldsAndTheAnchorStays)
{
    // Only the width is below the new minimum; the height of 100 already exceeds 50 and stays.
    DGSetDialogMinSize(id, 1, 250, 50);
    EXPECT_EQ(size(1), (std::vector<int>{250, 100})); // raised at once
    // The width of 100 is held at the minimum of 250, while 60 is allowed as a height.
    DGSetDialogSize(id, 1, 100, 60, 1, true);
    EXPECT_EQ(size(1), (std::vector<int>{250, 60}));
    EXPECT_EQ(position(1), (std::vector<int>{30, 40})); // top left anchored

    // Growing from 250 by 60 adds 100 each way. With the bottom right corner fixed, the top left
    // one moves from (30, 40) to (-70, -60).
    DGSetDialogSize(id, 1, 350, 160, 9, true); // bottom right anchored
    EXPECT_EQ(position(1), (std::vector<int>{30 - 100, 40 - 100}));
    // Shrinking by 100 each way about the centre moves the top left corner by half of that, from
    // (-70, -60) to (-20, -10).
    DGSetDialogSize(id, 1, 250, 60, 5, true); // centre anchored
    EXPECT_EQ(position(1), (std::vector<int>{30 - 50, 40 - 50}));
}

TEST_F(DgWindow, PositionsOfTheClientAreaAndTheFrame)
{
    EXPECT_EQ(position(1), (std::vector<int>{30, 40})); // from the resource
    const std::vector<int> frame = position(0);
    // The side border is half the frame width, 4. The bottom border is as thick, so 30 - 4 = 26
    // remain above the client area and the frame starts at (26, 14).
    EXPECT_EQ(frame[0], 30 - DG_frame_width / 2);
    EXPECT_EQ(frame[1], 40 - (DG_frame_height - DG_frame_width / 2));
    DGSetDialogPosition(id, 0, 0, 100, 200);
    EXPECT_EQ(position(0), (std::vector<int>{100, 200}));
    DGSetDialogPosition(id, 1, 1, 5, 6);
    // The move is relative: (5, 6) becomes (15, 5).
    DGMoveDialog(id, 10, -1);
    EXPECT_EQ(position(1), (std::vector<int>{15, 5}));
    DGCenterDialog(id);
    const std::vector<int> centred = position(0);
    // The frame is what gets centred: 200 + 8 and 100 + 30 give (856, 475).
    EXPECT_EQ(centred[0], (1920 - 208) / 2);
    EXPECT_EQ(centred[1], (1080 - 130) / 2);

    // A dialog without a position in its resource opens centred on the first monitor.
    const std::int16_t other = DGModelessInit(101, &Probe::callback, probe.user_data(), 1);
    std::int16_t h = 0, v = 0;
    DGGetDialogPosition(other, 1, 0, &h, &v);
    // Here the client area of 100 by 50 is centred, not the frame as in DGCenterDialog: (910,
    // 515).
    EXPECT_EQ(h, (1920 - 100) / 2);
    EXPECT_EQ(v, (1080 - 50) / 2);
}

TEST_F(DgWindow, TheMonitorIsTheOneHoldingTheRectanglesCentre)
{
    DG_set_monitors({{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}});
    // The four values are input and output: the rectangle, centred at (2050, 30), is replaced by
    // the monitor holding that point.
    std::int16_t l = 2000, t = 10, r = 2100, b = 50;
    DGGetMonitorRectFromRect(&l, &t, &r, &b);
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{1920, 0, 3200, 1024}));
    l = -500, t = -500, r = -400, b = -400; // on no monitor: the first
    DGGetMonitorRectFromRect(&l, &t, &r, &b);
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{0, 0, 1920, 1080}));
}

TEST_F(DgWindow, UnitSettingsAndLengthTexts)
{
    DG_unit_record unit;
    DGGetUnit(&unit);
    EXPECT_EQ(unit.fields[2], 1u);
    unit.fields[5] = 4;
    DGSetUnit(&unit);
    // Reading into a second record proves that the setting was stored by the library and not just
    // seen in the caller's own record.
    DG_unit_record again;
    DGGetUnit(&again);
    EXPECT_EQ(again.fields[5], 4u);

    struct Case
    {
        std::uint32_t unit;
        std::int32_t format;
        double value;
        const char* text;
    };
    // Values are in metres and fields[2] picks the unit: 1.5 becomes 150.0 for unit 2 and 1500 for
    // unit 3, and 0.0254 becomes 1.00 for unit 5. The number of decimals depends on the unit as
    // well. Unit 0 is written like unit 1.
    const Case cases[] = {
        {1, 6, 1.5, "1.500"},       {2, 6, 1.5, "150.0"},   {3, 6, 1.5, "1500"},
        {4, 6, 1500.0, "1.500000"}, {5, 6, 0.0254, "1.00"}, {6, 6, 0.3048, "1.000"},
        {0, 6, 2.0, "2.000"},       {1, 2, 0.125, "0.125"},
    };
    for (const Case& c : cases)
    {
        DG_unit_record u;
        u.fields[2] = c.unit;
        char buffer[255];
        DGDoubleToStringUnit(c.value, c.format, &u, buffer);
        EXPECT_STREQ(buffer, c.text) << c.unit << " " << c.format;
    }
}

} // namespace
