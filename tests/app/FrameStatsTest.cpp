#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include <sstream>

namespace hm::app {
namespace {

TEST(FrameStats, OneLineAPeriodWithMediansThenTheMediansOfThePeriods) {
    std::ostringstream out;
    int units = 40;
    FrameStats stats(out, [&] { return units++; }, 0.055);
    // Three frames of 60 ms in all close the first period; the slow one is its slowest, not its median.
    stats.Add(1, {.seconds = 0.010, .waitedSeconds = 0.002, .worldSeconds = 0.001, .uiSeconds = 0.002,
                  .presentSeconds = 0.003, .figures = 10});
    stats.Add(2, {.seconds = 0.040, .waitedSeconds = 0.0, .worldSeconds = 0.004, .uiSeconds = 0.002,
                  .presentSeconds = 0.020, .figures = 11});
    stats.Add(3, {.seconds = 0.010, .waitedSeconds = 0.004, .worldSeconds = 0.001, .uiSeconds = 0.001,
                  .presentSeconds = 0.003, .figures = 12});
    EXPECT_EQ(out.str(),
              "frames 1-3: 50.0 fps; frame 10.0 ms median, 40.0 ms slowest; busy 8.0 ms (world 1.0, ui 2.0, "
              "present 3.0); 12 figures, 40 units\n");
    out.str("");
    // A wait longer than the frame (a clock step) counts as no work, not as negative work.
    stats.Add(4, {.seconds = 0.020, .waitedSeconds = 0.030, .figures = 5});
    stats.Finish();
    EXPECT_EQ(out.str(),
              "frames 4-4: 50.0 fps; frame 20.0 ms median, 20.0 ms slowest; busy 0.0 ms (world 0.0, ui 0.0, "
              "present 0.0); 5 figures, 41 units\n"
              "frame stats over 2 periods: 50.0 fps median, busy 8.0 ms median\n");
}

TEST(FrameStats, WithoutFramesOrUnitCountItSaysNoMoreThanItKnows) {
    std::ostringstream out;
    FrameStats empty(out);
    empty.Finish();
    EXPECT_EQ(out.str(), "");
    FrameStats noUnits(out, {}, 1.0);
    noUnits.Add(1, {.seconds = 0.5, .figures = 3});
    noUnits.Add(2, {.seconds = 0.5, .figures = 3});
    EXPECT_EQ(out.str(), "frames 1-2: 2.0 fps; frame 500.0 ms median, 500.0 ms slowest; busy 500.0 ms (world 0.0, "
                         "ui 0.0, present 0.0); 3 figures\n");
}

}  // namespace
}  // namespace hm::app
