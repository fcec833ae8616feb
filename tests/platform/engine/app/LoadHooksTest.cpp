/*
 * Checks when start-up hooks run relative to the first frame and the first scene, and that each
 * runs once. The hooks write into the same log as the scene's Probe components, so one list shows
 * how hooks and callbacks interleave. Probe lines contain a colon, which sets them apart from
 * "before" and "after".
 */
#include "platform/engine/app/LoadHooks.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "tests/platform/engine/EngineFixture.h"

namespace hm::engine::test {
namespace {

class LoadHooksTest : public EngineFixture {};

TEST_F(LoadHooksTest, BeforeRunsAtTheFirstFrameAndAfterOnceTheFirstSceneAwoke) {
    LoadHooks& hooks = engine->StartUpHooks();
    hooks.Add(LoadHookPhase::BeforeFirstScene, "before", [this] { log.push_back("before"); });
    hooks.Add(LoadHookPhase::AfterFirstScene, "after", [this] { log.push_back("after"); });
    // Only asks for the load; the scene comes up during the frames that Await runs.
    const auto operation = Scenes().LoadSceneAsync("Lifecycle");
    EXPECT_TRUE(Take().empty());  // nothing runs before the first frame

    Await(*operation);
    const std::vector<std::string> lines = Take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "before");
    const auto after = std::find(lines.begin(), lines.end(), "after");
    // Both loops below step from this position, so the test must stop here if it was not found.
    ASSERT_NE(after, lines.end());
    // After every Awake and OnEnable of the scene, before any Start.
    for (auto it = lines.begin(); it != after; ++it) EXPECT_EQ(it->find(":Start"), std::string::npos) << *it;
    // An Awake after the hook would mean it ran while the scene was still waking.
    for (auto it = after + 1; it != lines.end(); ++it) {
        EXPECT_EQ(it->find(":Awake"), std::string::npos) << *it;
        EXPECT_NE(*it, "before");
    }
    EXPECT_TRUE(hooks.HasRun(LoadHookPhase::AfterFirstScene));

    // A second scene load runs nothing again; a hook added now would never run.
    Await(*Scenes().LoadSceneAsync("Lifecycle"));
    for (const std::string& line : Take()) EXPECT_TRUE(line != "before" && line != "after") << line;
    try {
        // Adding to a finished phase throws, so a late hook is reported instead of being silently
        // kept.
        hooks.Add(LoadHookPhase::AfterFirstScene, "late", [] {});
        FAIL() << "no exception";
    } catch (const core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Load hook 'late' was added after its phase ran");
    }
}

TEST_F(LoadHooksTest, AThrowingHookIsLoggedAndTheOthersRun) {
    core::ScopedLogCapture capture;
    bool ran = false;
    engine->StartUpHooks().Add(LoadHookPhase::BeforeFirstScene, "broken",
                               [] { throw std::runtime_error("no context"); });
    engine->StartUpHooks().Add(LoadHookPhase::BeforeFirstScene, "fine", [&ran] { ran = true; });
    // No scene load was requested, yet the first frame runs this phase, and "broken" must not stop
    // "fine".
    engine->RunFrame();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(capture->Contains(core::LogLevel::Error, "[LoadHooks] broken: no context"));
}

}  // namespace
}  // namespace hm::engine::test
