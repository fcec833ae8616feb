/*
 * Checks that a wait at the consent screen is reported on a stream once 600 frames have passed
 * there without a break. MessageFrame plays a case's stretches, a step name held for some frames,
 * into a fresh notice and returns the frame at which it first said it had told; the test compares
 * that frame and the whole text.
 */
#include "app/ConsentWaitNotice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace hm::app {
namespace {

constexpr const char* kMessage =
    "hollowmere: waiting at the consent screen for 600 frames; answer it with --input FILE (see README)\n";

struct Stretch {
    std::string step;
    long long frames;
};

// Feeds the steps frame by frame; the frame (from 1) after which the message came, or 0.
long long MessageFrame(const std::vector<Stretch>& stretches, std::string& text) {
    std::ostringstream out;
    ConsentWaitNotice notice(out);
    long long frame = 0, toldAt = 0;
    for (const Stretch& stretch : stretches) {
        for (long long i = 0; i < stretch.frames; ++i) {
            notice.AfterFrame(stretch.step);
            ++frame;
            if (notice.Told() && toldAt == 0) toldAt = frame;
        }
    }
    text = out.str();
    return toldAt;
}

TEST(ConsentWaitNotice, SpeaksOnceAfterSixHundredFramesInARowAtTheConsentScreen) {
    const struct {
        const char* what;
        std::vector<Stretch> stretches;
        // Counted from the case's first frame: 11 + 600 = 611 for the straight wait, 500 + 1 + 600
        // = 1101 after the break.
        long long toldAt;
    } cases[] = {
        {"straight wait", {{"load saved game", 11}, {"consent screen", 2000}}, 611},
        {"one frame short", {{"consent screen", 599}, {"load composition root", 5}}, 0},
        {"the count starts again after a break", {{"consent screen", 500}, {"", 1}, {"consent screen", 600}}, 1101},
        {"other steps never count", {{"install modules", 700}, {"view defaults", 700}}, 0},
        {"no boot", {{"", 1000}}, 0},
    };
    for (const auto& c : cases) {
        std::string text;
        EXPECT_EQ(MessageFrame(c.stretches, text), c.toldAt) << c.what;
        // Comparing the whole text also catches a message written twice.
        EXPECT_EQ(text, c.toldAt ? kMessage : "") << c.what;
    }
}

}  // namespace
}  // namespace hm::app
