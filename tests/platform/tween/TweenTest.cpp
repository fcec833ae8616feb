/*
 * Checks single tweens on the default runner: which clock they follow, how their range is set, how
 * they end, and what a failing callback does to the others. The tests create tweens on fake
 * targets, advance time through Update and compare the fields written, mostly with linear easing
 * so that the expected values are simple fractions.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenRunner.h"
#include "tests/platform/tween/TweenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hm::tween {
namespace {

TEST_F(TweenFixture, ScaledTweensFreezeAtTimeScaleZeroAndUnscaledOnesDoNot) {
    FakeTransform a, b;
    Fade(a, 0.0f, 1.0f).SetEase(Ease::Linear);
    Fade(b, 0.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    Update(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(a.alpha, 1.0f);
    EXPECT_FLOAT_EQ(b.alpha, 0.5f);
    // Scaled time moves by 0.25, unscaled by 0.5, so a loses a quarter while b reaches its end.
    Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(a.alpha, 0.75f);
    EXPECT_FLOAT_EQ(b.alpha, 0.0f);
}

TEST_F(TweenFixture, DelayFromAndRelativeShapeTheRange) {
    FakeTransform t;
    t.localPosition = {0, 100, 0};
    LocalMove(t, {0, 50, 0}, 1.0f).SetEase(Ease::Linear).SetRelative().SetDelay(0.6f);
    Update(0.5f);
    EXPECT_FLOAT_EQ(t.localPosition.y, 100.0f) << "still in its delay";
    t.localPosition.y = 200;  // the start is taken when the delay runs out
    // Total time is 1.1, so 0.5 is left after the delay of 0.6. Half of the relative 50 on top of
    // the new start 200 gives 225; the overshoot of the delay is not lost.
    Update(0.6f);
    EXPECT_FLOAT_EQ(t.localPosition.y, 225.0f);
    Update(1.0f);
    EXPECT_FLOAT_EQ(t.localPosition.y, 250.0f);

    // From replaces the current angle as the start, so halfway lies between -180 and 0.
    Rotate(t, {0, 0, 0}, 1.0f).From({0, 0, -180}).SetEase(Ease::Linear);
    Update(0.5f);
    EXPECT_FLOAT_EQ(t.euler.z, -90.0f);
}

TEST_F(TweenFixture, VectorAndColourTweensMoveEveryComponent) {
    glm::vec4 colour{1, 0, 0, 1};
    glm::vec2 anchored{-300, 0};
    To([&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, glm::vec4{0, 0, 1, 0}, 1.0f)
        .SetEase(Ease::Linear);
    To([&] { return anchored; }, [&](const glm::vec2& p) { anchored = p; }, glm::vec2{0, 10}, 1.0f)
        .SetEase(Ease::Linear);
    Update(0.5f);
    EXPECT_FLOAT_EQ(colour.r, 0.5f);
    EXPECT_FLOAT_EQ(colour.b, 0.5f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    EXPECT_FLOAT_EQ(anchored.x, -150.0f);
    EXPECT_FLOAT_EQ(anchored.y, 5.0f);
}

TEST_F(TweenFixture, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
    FakeTransform t;
    int completions = 0;
    Tween killed = Scale(t, glm::vec3(3), 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Update(0.5f);
    killed.Kill();
    Update(0.5f);
    // Stopped halfway from 1 to 3, and the second update no longer moves it.
    EXPECT_FLOAT_EQ(t.scale.x, 2.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(killed.IsActive());

    Tween completed = Move(t, {5, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    completed.Complete();
    // The second call on an ended tween must not run the callback again.
    completed.Complete();
    EXPECT_FLOAT_EQ(t.position.x, 5.0f);
    EXPECT_EQ(completions, 1);

    FakeTransform other;
    Move(t, {9, 0, 0}, 1.0f);
    Scale(t, glm::vec3(2), 1.0f).OnComplete([&] { ++completions; });
    Move(other, {1, 0, 0}, 1.0f);
    // With true, the tweens on t jump to their ends and run their callbacks. The count is 2 for
    // the move and the scale, but completions rises by only one, since the move has no callback.
    EXPECT_EQ(TweenRunner::Default().Kill(&t, true), 2);
    EXPECT_FLOAT_EQ(t.position.x, 9.0f);
    EXPECT_EQ(completions, 2);
    Update(0.1f);
    // Only the tween on the other target is left.
    EXPECT_EQ(TweenRunner::Default().PlayingCount(), 1u);
}

TEST_F(TweenFixture, ThrowingCallbackIsLoggedAndOtherTweensGoOn) {
    core::ScopedLogCapture capture;
    FakeTransform broken, fine;
    Move(broken, {1, 0, 0}, 0.1f).OnComplete([] { throw core::InvalidOperationException("label gone"); });
    Move(fine, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Update(0.5f);
    EXPECT_TRUE(capture->Contains(core::LogLevel::Error, "[Tween] callback failed: label gone"));
    EXPECT_FLOAT_EQ(fine.position.x, 0.5f);
    // The tween whose callback threw has still left the runner.
    EXPECT_EQ(TweenRunner::Default().PlayingCount(), 1u);
}

TEST_F(TweenFixture, PunchSwingsAndReturnsToTheStartScale) {
    FakeTransform t;
    PunchScale(t, glm::vec3(0.5f), 1.0f, 3, 0.0f);
    std::vector<float> samples;
    for (int i = 0; i < 100; ++i) {
        Update(0.01f);
        samples.push_back(t.scale.x);
    }
    EXPECT_FLOAT_EQ(t.scale.x, 1.0f);
    int peaks = 0;
    float lowest = 2, highest = 0;
    for (size_t i = 1; i + 1 < samples.size(); ++i) {
        // A peak must rise strictly on its left but may be flat on its right, so a plateau of two
        // equal samples counts once. The 1.001 threshold keeps rounding noise around the rest
        // scale from counting.
        if (samples[i] > samples[i - 1] && samples[i] >= samples[i + 1] && samples[i] > 1.001f) ++peaks;
        lowest = std::min(lowest, samples[i]);
        highest = std::max(highest, samples[i]);
    }
    EXPECT_EQ(peaks, 2) << "three half-waves: out, back, out";
    EXPECT_GE(lowest, 1.0f) << "elasticity 0 never goes below the start";
    EXPECT_GT(highest, 1.2f);

    FakeTransform elastic;
    // Same punch with elasticity 1: the backward swing now passes below the start scale, and the
    // end is still exactly the start.
    PunchScale(elastic, glm::vec3(0.5f), 1.0f, 3, 1.0f);
    float lowestElastic = 2;
    for (int i = 0; i < 100; ++i) {
        Update(0.01f);
        lowestElastic = std::min(lowestElastic, elastic.scale.x);
    }
    EXPECT_LT(lowestElastic, 0.9f);
    EXPECT_FLOAT_EQ(elastic.scale.x, 1.0f);
}

}  // namespace
}  // namespace hm::tween
