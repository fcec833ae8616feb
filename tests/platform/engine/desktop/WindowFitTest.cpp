/*
 * Checks the placement of a 540 x 960 window in the usable part of a display. A table gives the
 * exact rectangle for each case, and general bounds then confirm that window plus borders stay
 * inside the area and that the proportions hold.
 */
#include "platform/engine/desktop/WindowFit.h"

#include <gtest/gtest.h>

namespace hm::engine {
namespace {

TEST(WindowFit, TheWindowKeepsItsProportionsAndLiesWhollyInTheUsableArea) {
    // For the 30-point panel, 770 * 540 / 960 = 433.1 gives width 433, and (1280 - 433) / 2 =
    // 423.5 is cut to 423. The expected rectangles leave out the borders.
    const struct {
        const char* name;
        WindowRect usable;
        WindowBorders borders;
        WindowRect expected;
    } cases[] = {
        {"room to spare: the full size, centred", {0, 0, 1920, 1080}, {}, {690, 60, 540, 960}},
        {"1280x800 under a 30-point panel", {0, 30, 1280, 770}, {}, {423, 30, 433, 770}},
        {"a title bar and side frames count too", {0, 0, 1280, 800}, {28, 2, 2, 2}, {423, 28, 433, 770}},
        {"a second display to the right", {1920, 0, 1280, 800}, {}, {2335, 0, 450, 800}},
        {"narrow: the width decides", {0, 0, 300, 1000}, {}, {0, 233, 300, 533}},
        {"nothing left", {0, 0, 10, 10}, {20, 20, 20, 20}, {20, 20, 1, 1}},
    };
    for (const auto& c : cases) {
        const WindowRect fitted = FitWindow(c.usable, 540, 960, c.borders);
        EXPECT_EQ(fitted, c.expected) << c.name << ": " << fitted.x << "," << fitted.y << " " << fitted.width << "x"
                                      << fitted.height;
        // Leaves out the 10 x 10 area: its borders alone need 40 points each way, so the result is
        // a 1 x 1 window that cannot meet these bounds.
        if (c.usable.width > 100) {
            EXPECT_GE(fitted.x - c.borders.left, c.usable.x) << c.name;
            EXPECT_GE(fitted.y - c.borders.top, c.usable.y) << c.name;
            EXPECT_LE(fitted.x + fitted.width + c.borders.right, c.usable.x + c.usable.width) << c.name;
            EXPECT_LE(fitted.y + fitted.height + c.borders.bottom, c.usable.y + c.usable.height) << c.name;
            // Whole-number sizes miss the exact ratio slightly, as 300 / 533 = 0.5629 against
            // 0.5625.
            EXPECT_NEAR(static_cast<double>(fitted.width) / fitted.height, 540.0 / 960.0, 0.003) << c.name;
        }
    }
}

}  // namespace
}  // namespace hm::engine
