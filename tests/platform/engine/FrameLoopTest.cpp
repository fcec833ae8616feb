/*
 * Checks the order of hooks inside a phase, the order of phases inside a frame, and how a run
 * ends. The first three tests drive a bare FrameLoop through RunPhase, while the last two go
 * through a whole Engine on a headless backend. Hooks append to local lists or counters that are
 * compared afterwards. The connections returned by AddHook are kept in variables, and resetting
 * one takes its hook out.
 */
#include "platform/engine/FrameLoop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"

namespace hm::engine {
namespace {

TEST(FrameLoop, RunsHooksByOrderKeyThenRegistration) {
    FrameLoop loop;
    std::vector<std::string> ran;
    // Keys 10, -5, 0, 0 in this order: lower keys go first and the two zeros keep their order of
    // registration.
    auto late = loop.AddHook(FramePhase::Update, 10, "late", [&] { ran.push_back("late"); });
    auto first = loop.AddHook(FramePhase::Update, -5, "first", [&] { ran.push_back("first"); });
    auto tieA = loop.AddHook(FramePhase::Update, 0, "tieA", [&] { ran.push_back("tieA"); });
    auto tieB = loop.AddHook(FramePhase::Update, 0, "tieB", [&] { ran.push_back("tieB"); });
    loop.RunPhase(FramePhase::Update);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "tieA", "tieB", "late"}));
}

TEST(FrameLoop, AThrowingHookIsLoggedAndTheOthersRun) {
    core::ScopedLogCapture capture;
    FrameLoop loop;
    int after = 0;
    // Key 0 puts the failing hook ahead of `good` at key 1, so `after` can reach 1 only if the
    // pass goes on after the exception.
    auto bad = loop.AddHook(FramePhase::LateUpdate, 0, "bad", [] { throw std::runtime_error("boom"); });
    auto good = loop.AddHook(FramePhase::LateUpdate, 1, "good", [&] { ++after; });
    loop.RunPhase(FramePhase::LateUpdate);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(capture->Contains(core::LogLevel::Error, "[Engine] LateUpdate hook 'bad' failed: boom"));
}

TEST(FrameLoop, HooksAddedOrRemovedDuringAPhaseTakeEffectNextTime) {
    FrameLoop loop;
    std::vector<std::string> ran;
    core::Connection added;
    core::Connection second;
    auto first = loop.AddHook(FramePhase::Update, 0, "first", [&] {
        ran.push_back("first");
        // `second` has key 1 and is still waiting when it is dropped here, so it is skipped in the
        // pass already under way.
        second.Reset();
        // Key -1 sorts before the running hook, so the new one waits for the next pass. The check
        // stops that pass from adding it again.
        if (!added.Connected()) added = loop.AddHook(FramePhase::Update, -1, "added", [&] { ran.push_back("added"); });
    });
    second = loop.AddHook(FramePhase::Update, 1, "second", [&] { ran.push_back("second"); });
    loop.RunPhase(FramePhase::Update);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    ran.clear();
    loop.RunPhase(FramePhase::Update);
    EXPECT_EQ(ran, (std::vector<std::string>{"added", "first"}));
    first.Reset();
    EXPECT_EQ(loop.HookNames(FramePhase::Update), (std::vector<std::string>{"added"}));
}

TEST(FrameLoop, AFrameRunsThePhasesInOrder) {
    // A frame of 0.02 s equals the default fixed step, so the single frame holds exactly one
    // FixedUpdate.
    Engine engine(EngineOptions{}, std::make_unique<HeadlessBackend>(0.02));
    std::vector<std::string> ran;
    std::vector<core::Connection> hooks;
    // Registered in a scrambled order, so the expected order can come only from the loop itself.
    for (FramePhase phase : {FramePhase::Present, FramePhase::Render, FramePhase::EndOfFrame, FramePhase::LateUpdate,
                             FramePhase::FixedUpdate, FramePhase::Update, FramePhase::Input})
        hooks.push_back(engine.Loop().AddHook(phase, 0, "probe", [&ran, phase] { ran.push_back(FramePhaseName(phase)); }));
    engine.RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"Input", "Update", "FixedUpdate", "LateUpdate", "EndOfFrame", "Render",
                                             "Present"}));
}

TEST(FrameLoop, QuitStopsTheRunAfterTheFrame) {
    Engine engine(EngineOptions{}, std::make_unique<HeadlessBackend>());
    int quitting = 0;
    auto sub = engine.GetApplication().Quitting.Connect([&] { ++quitting; });
    auto hook = engine.Loop().AddHook(FramePhase::Update, 0, "quit at 3", [&] {
        if (engine.GetTime().FrameCount() == 3) engine.GetApplication().Quit();
    });
    EXPECT_EQ(engine.Run(100), 3);
    EXPECT_EQ(quitting, 0);
    // Quitting fires at shutdown, not at the request to quit, and a second Shutdown must not fire
    // it again.
    engine.Shutdown();
    engine.Shutdown();
    EXPECT_EQ(quitting, 1);
}

}  // namespace
}  // namespace hm::engine
