/*
 * Lets tween tests read and write plain fields in place of a scene object and advance time by
 * hand, with no real clock.
 */
#pragma once
// A transform and alpha group stand-in, and a fixture that steps the default runner.

#include "platform/tween/TweenRunner.h"
#include "platform/tween/TweenTargets.h"

#include <gtest/gtest.h>

namespace hm::tween {

struct FakeTransform final : ITransformTarget, IFadeTarget {
    // Position and localPosition are independent: setting one does not move the other.
    glm::vec3 position{0}, localPosition{0}, scale{1}, euler{0};
    float alpha = 1;
    glm::vec3 Position() const override { return position; }
    void SetPosition(const glm::vec3& v) override { position = v; }
    glm::vec3 LocalPosition() const override { return localPosition; }
    void SetLocalPosition(const glm::vec3& v) override { localPosition = v; }
    glm::vec3 LocalScale() const override { return scale; }
    void SetLocalScale(const glm::vec3& v) override { scale = v; }
    glm::vec3 LocalEulerAngles() const override { return euler; }
    void SetLocalEulerAngles(const glm::vec3& v) override { euler = v; }
    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

class TweenFixture : public ::testing::Test {
protected:
    // The default runner outlives the test, while its tweens refer to locals of the finished test
    // body. They must go before another test updates the runner.
    void TearDown() override { TweenRunner::Default().ResetForTests(); }
    // Passes scaled time first and raw time second.
    void Update(float dt, float timeScale = 1.0f) { TweenRunner::Default().Update(dt * timeScale, dt); }
};

}  // namespace hm::tween
