#pragma once
// Steps frames the way the frame loop will: scheduler update, then the reactive recompute.

#include "platform/reactive/Runtime.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tasks/Task.h"

#include <gtest/gtest.h>

namespace hm::tasks {

class TaskFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;  // seconds

    void TearDown() override {
        Scheduler::ResetForTests();
        reactive::ResetForTests();
        ResetUnobservedExceptionHandler();
    }

    // One frame: `Update` at the update step, then whatever the frame does, then Recompute.
    template <class Mid>
    void Step(float timeScale, Mid&& midFrame) {
        frame.frameCount += 1;
        frame.unscaledDeltaTime = kFrame;
        frame.deltaTime = kFrame * timeScale;
        frame.time += frame.deltaTime;
        frame.unscaledTime += frame.unscaledDeltaTime;
        Scheduler::Update(frame);
        midFrame();
        reactive::Recompute();
    }
    void Step(float timeScale = 1.0f) {
        Step(timeScale, [] {});
    }
    void Steps(int count, float timeScale = 1.0f) {
        for (int i = 0; i < count; ++i) Step(timeScale);
    }

    FrameTime frame;
};

}  // namespace hm::tasks
