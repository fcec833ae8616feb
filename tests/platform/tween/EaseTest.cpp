/*
 * Runs a tween through start, middle and end for a table of eases and compares the values written
 * with the expected curve. The tweens play on the shared default runner, one at a time.
 */
#include "platform/tween/Ease.h"

#include "platform/core/Exceptions.h"
#include "platform/tween/Tweens.h"
#include "tests/platform/tween/TweenFixture.h"

#include <string>
#include <vector>

namespace hm::tween {
namespace {

using EaseFixture = TweenFixture;

struct EaseCase {
    Ease ease;
    // Eased progress at half the duration. It may leave the range 0 to 1: InBack's -0.0876975 puts
    // a move from 10 to 20 at about 9.12.
    float atHalf;
};

TEST_F(EaseFixture, ValuesAtStartMiddleAndEndForEveryEase) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f},          {Ease::InQuad, 0.25f},          {Ease::OutQuad, 0.75f},
        {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},       {Ease::InBack, -0.0876975f},
        {Ease::OutBack, 1.0876975f},   {Ease::OutExpo, 0.96875f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        float value = -1;
        To([&] { return 10.0f; }, [&](const float& v) { value = v; }, 20.0f, 2.0f).SetEase(c.ease);
        // A zero step already writes the start value, replacing the -1 that marks an untouched
        // variable.
        Update(0);
        EXPECT_FLOAT_EQ(value, 10.0f);
        Update(1.0f);
        EXPECT_NEAR(value, 10.0f + 10.0f * c.atHalf, 1e-5f);
        Update(1.0f);
        EXPECT_FLOAT_EQ(value, 20.0f);
        EXPECT_EQ(TweenRunner::Default().PlayingCount(), 0u);
    }
    // Of the eases in the table, only OutQuad gives 0.75 at the middle.
    EXPECT_FLOAT_EQ(Evaluate(kDefaultEase, 0.5f), 0.75f);
}

}  // namespace
}  // namespace hm::tween
