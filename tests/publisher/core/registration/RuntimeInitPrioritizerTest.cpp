/*
 * Checks that queued start-up actions run on the first frame by priority, once each, and that an
 * exception stops the rest. Actions have to be queued before that run, which a hook after the
 * first scene sets up; one added later stays pending.
 */
#include "publisher/core/registration/RuntimeInitPrioritizer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/publisher/PublisherFixture.h"

namespace Quenmark {
namespace {

class RuntimeInitPrioritizerTest : public test::PublisherFixture {
protected:
    // The hook is added before the scene is loaded because it fires after the first scene. Two
    // frames leave room for the asynchronous load and for the run itself.
    void StartAndRunFirstFrame() {
        StartEngine();
        engine->StartUpHooks().Add(hm::engine::LoadHookPhase::AfterFirstScene, "RuntimeInitPrioritizer.Setup",
                                   [] { RuntimeInitPrioritizer::Setup(); });
        engine->Scenes().LoadSceneAsync("Empty");
        engine->RunFrame();
        engine->RunFrame();
    }
    std::vector<std::string> ran;
};

TEST_F(RuntimeInitPrioritizerTest, ActionsRunOnTheFirstFrameLowestPriorityFirstEachOnce) {
    RuntimeInitPrioritizer::OnRun(1, "Ads.Setup", [this] { ran.push_back("ads"); });
    RuntimeInitPrioritizer::OnRun(0, "Mediator.Insert", [this] { ran.push_back("mediator"); });
    // Same priority and name as the action before: the first one stays and this one is dropped, so
    // "again" is missing from the result.
    RuntimeInitPrioritizer::OnRun(0, "Mediator.Insert", [this] { ran.push_back("again"); });
    RuntimeInitPrioritizer::OnRun(7, "Late", [this] { ran.push_back("late"); });
    RuntimeInitPrioritizer::OnRun(0, "Second", [this] { ran.push_back("second"); });
    StartAndRunFirstFrame();
    // Equal priorities keep the order in which they were added, so "second" follows "mediator" but
    // still precedes "ads", which was queued earlier with priority 1.
    EXPECT_EQ(ran, (std::vector<std::string>{"mediator", "second", "ads", "late"}));
    ASSERT_NE(RuntimeInitPrioritizer::Instance(), nullptr);
    EXPECT_EQ(RuntimeInitPrioritizer::Instance()->GetSceneObject().Name(), "RuntimeInitPrioritizer");

    RuntimeInitPrioritizer::OnRun(0, "TooLate", [this] { ran.push_back("too late"); });
    engine->Scenes().LoadSceneAsync("Empty");  // it survives scene loads and never runs again
    engine->RunFrame();
    engine->RunFrame();
    EXPECT_EQ(ran.size(), 4u);
    // The late action is kept in the queue and counted, although a further scene load and two more
    // frames did not run it.
    EXPECT_EQ(RuntimeInitPrioritizer::PendingCount(), 1u);
    EXPECT_NE(RuntimeInitPrioritizer::Instance(), nullptr);
}

TEST_F(RuntimeInitPrioritizerTest, AnActionThatThrowsEndsTheRun) {
    hm::core::ScopedLogCapture log;
    RuntimeInitPrioritizer::OnRun(0, "Broken", [] { throw std::runtime_error("no network key"); });
    RuntimeInitPrioritizer::OnRun(1, "After", [this] { ran.push_back("after"); });
    StartAndRunFirstFrame();
    EXPECT_TRUE(ran.empty());
    // The exception does not leave the frame; it becomes an error that names the action, its
    // priority and the reason.
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error,
                              "[RuntimeInitPrioritizer] Broken (priority 0) failed; the start-up actions after it do "
                              "not run: no network key"));
}

}  // namespace
}  // namespace Quenmark
