/*
 * Runs an engine without a display for tests that need frames, scenes and templates. The
 * constructor installs the manual clock, builds the engine and hooks the task scheduler into its
 * Update phase, so each call to Frame also advances waiting tasks. The destructor clears the
 * process-wide state and takes the engine down in a fixed order.
 */
#pragma once
// A headless engine over tests/data/foundation whose Update phase also resumes the main thread's
// tasks, on a manual real clock (so real-time budgets only move when a test says so).

#include <gtest/gtest.h>

#include <memory>

#include "foundation/install/MainInstaller.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/pools/SceneObjectPool.h"
#include "platform/core/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/reactive/Runtime.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tasks/Task.h"

namespace Velloran::testing {

class EngineFrames : public ::testing::Test {
protected:
    EngineFrames() {
        // Installed before the engine is built, so nothing in the engine's construction sees the
        // previous real clock. Only a pointer is handed over, so the member must stay alive until
        // the clocks are reset.
        hm::core::Clocks::SetReal(&realClock);
        hm::engine::EngineOptions options;
        options.assetsDir = std::string(HM_TEST_DATA_DIR) + "/foundation";
        engine =
            std::make_unique<hm::engine::Engine>(std::move(options), std::make_unique<hm::engine::HeadlessBackend>());
        // The scheduler receives the engine's own frame count and times, so tasks and scene code
        // agree on the current frame. The hook captures this and uses the engine, so it must not
        // outlive either.
        tasks = engine->Loop().AddHook(hm::engine::FramePhase::Update, 100, "tasks", [this] {
            hm::engine::Time& time = engine->GetTime();
            hm::tasks::FrameTime frame{.frameCount = time.FrameCount(),
                                       .deltaTime = time.DeltaTime(),
                                       .unscaledDeltaTime = time.UnscaledDeltaTime(),
                                       .time = time.TimeSinceStart(),
                                       .unscaledTime = time.UnscaledTime()};
            hm::tasks::Scheduler::Update(frame);
        });
    }
    // The scheduler and the other shared state are cleared while the engine still exists. The hook
    // is then disconnected before the engine it belongs to is destroyed, and the clocks come last
    // because they point at a member of this fixture.
    ~EngineFrames() override {
        hm::tasks::Scheduler::ResetForTests();
        Install::MainInstaller::ResetForTests();
        Install::ModuleRegistry::ResetForTests();
        Pools::SceneObjectPool::ResetForTests();
        tasks.Reset();
        engine.reset();
        hm::reactive::ResetForTests();
        hm::tasks::ResetUnobservedExceptionHandler();
        hm::core::Clocks::Reset();
    }

    std::shared_ptr<const hm::engine::SceneTemplate> Template(const std::string& name) {
        return engine->GetAssets().Load<hm::engine::SceneTemplate>("templates/" + name);
    }
    hm::engine::SceneManager& Scenes() { return engine->Scenes(); }
    void Frame() { engine->RunFrame(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // Declared first and therefore destroyed last, after the engine and the hook connection.
    hm::core::ManualClock realClock;
    std::unique_ptr<hm::engine::Engine> engine;
    hm::core::Connection tasks;
};

}  // namespace Velloran::testing
