/*
 * Tests placeOnScreens, which takes a stored window rectangle and a list of screen rectangles and
 * returns the top-left point to open at. A point that already shows on a screen is kept, one off
 * every screen is pulled onto the nearest, and with no screens the stored point is returned as it
 * is.
 */
#include "WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase
{
    const char* what;
    QPoint stored;
    QPoint expected;
};

TEST(WindowPlacement, AStoredPlaceOffEveryScreenComesBackToTheNearest)
{
    const QSize window(662, 660);
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    // With the second screen gone, x is pulled to 3200 - 662 = 2538 so the right edge meets the
    // second screen's edge at 3200, and y is pulled to 0. Hanging off the bottom (900 + 660 >
    // 1080) is kept because the top still shows.
    const PlacementCase cases[] = {
        {"on the first screen", {200, 20}, {200, 20}},
        {"on the second screen", {2000, 100}, {2000, 100}},
        {"hanging off the bottom, title bar visible", {300, 900}, {300, 900}},
        {"the second monitor was unplugged", {999999, -99999}, {3200 - 662, 0}},
        {"far left and below", {-5000, 5000}, {0, 1080 - 660}},
        {"title bar above every screen", {100, -200}, {100, 0}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(placeOnScreens(QRect(c.stored, window), screens), c.expected);
    }
}

TEST(WindowPlacement, NoScreenKeepsTheStoredPlace)
{
    EXPECT_EQ(placeOnScreens(QRect(-99999, 5, 10, 10), {}), QPoint(-99999, 5));
}

} // namespace
