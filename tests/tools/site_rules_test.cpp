// The rules of the site tools that need no host: how a bearing becomes an edge angle, how the
// north turns, and the layer question's texts.

#include "tools/boundary/boundary_dlg.h"
#include "tools/boundary/north_updater.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include "framework/elements/object_settings.h"

namespace
{

constexpr double pi = std::numbers::pi;

TEST(SurveyBearing, ABearingIsReadClockwiseFromTheNorthUnlessTheAngleUnitIs4)
{
    struct Case
    {
        double bearing, north;
        std::uint32_t unit;
        double x, y; // where an edge of length 10 from the origin ends
    };
    const Case cases[] = {
        {0, pi / 2, 1, 0, 10},    {90, pi / 2, 1, 10, 0},   {450, pi / 2, 1, 10, 0},
        {180, pi / 2, 0, 0, -10}, {90, pi / 2, 4, 0, 10},   {90, 0.3, 4, 0, 10},
        {0, 0, 1, 10, 0},         {270, pi / 2, 1, -10, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bearing);
        const double angle = boundary_dlg::edge_angle(c.bearing, c.north, c.unit);
        // A polar angle runs clockwise: x + d cos a, y - d sin a.
        EXPECT_NEAR(10 * std::cos(angle), c.x, 1e-9);
        EXPECT_NEAR(-10 * std::sin(angle), c.y, 1e-9);
    }
}

TEST(NorthTurn, TheNorthStaysInAFullTurn)
{
    struct Case
    {
        double north, d, expected;
    };
    const Case cases[] = {
        {3 * pi / 2, pi / 2, 0.0}, {0, -pi / 2, 3 * pi / 2}, {pi / 2, pi / 2, pi},
        {1.0, 0.0, 1.0},           {0.0, -1e-17, 0.0},
    };
    for (const Case& c : cases)
    {
        const double turned = north_updater::turned_north(c.north, c.d);
        EXPECT_NEAR(turned, c.expected, 1e-12);
        EXPECT_GE(turned, 0.0);
        EXPECT_LT(turned, 2 * pi);
    }
}

TEST(ObjectSettingsLayer, EachCaseHasItsText)
{
    using Archi_frame::Archi_object_settings;
    EXPECT_EQ(Archi_object_settings::layer_message(0, ""),
              "The Layer named \"\" is missing.  Please select another layer for this tool.");
    EXPECT_EQ(Archi_object_settings::layer_message(1, "Site"),
              "The Layer named \"Site\" is hidden.  Please show it or select another layer for "
              "this tool.");
    EXPECT_EQ(Archi_object_settings::layer_message(2, "Site"),
              "The Layer named \"Site\" is locked.  Please unlock it or select another layer "
              "for this tool.");
    EXPECT_EQ(Archi_object_settings::layer_message(4, "Site"),
              "The Layer named \"Site\" is not in the current workspace.  Please select another "
              "layer for this tool.");
}

} // namespace
