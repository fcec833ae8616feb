/*
 * Exercises reactions, which run an effect once when they are created and again during Recompute()
 * after something they read has changed. Atoms are the inputs, Computed values sit between them
 * and the effects, and the tests count runs or collect the values seen to tell a re-run from a
 * skipped one. SetValue outside a recompute runs no effect by itself, so the tests go in the order
 * create, set, Recompute(), check. The runtime behind these calls is shared state, so the fixture
 * resets it after each test.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Computed.h"
#include "platform/reactive/Reaction.h"
#include "platform/reactive/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hm::reactive {
namespace {

class ReactionFixture : public ::testing::Test {
protected:
    // Runs after the locals of the test body are gone but before controller is destroyed.
    // Reactions bound to controller can therefore outlast the atoms and counters their lambdas
    // capture, so nothing may call Recompute() in that gap.
    void TearDown() override { ResetForTests(); }
    LifetimeController controller;
};

TEST_F(ReactionFixture, RunsAtCreationAndOncePerFrameWithTheNewestValue) {
    Atom<int> gems("Gems", 1);
    std::vector<int> seen;
    Reaction::Create(controller.Lifetime(), [&] { seen.push_back(gems.Value()); }, "GemsLabel");
    EXPECT_EQ(seen, (std::vector<int>{1}));
    // Both writes fall before the same Recompute(), so the effect sees 3 and never 2.
    gems.SetValue(2);
    gems.SetValue(3);
    EXPECT_EQ(seen.size(), 1u) << "re-runs wait for the recompute";
    Recompute();
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    Recompute();
    EXPECT_EQ(seen.size(), 2u) << "nothing changed";
    // The value ends where it began, at 3, yet the effect runs again: an atom's write marks the
    // reaction without comparing against what the last run saw.
    gems.SetValue(4);
    gems.SetValue(3);
    Recompute();
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 3})) << "a change and back still re-runs once";
}

TEST_F(ReactionFixture, DiamondBelowAReactionRunsItOnce) {
    Atom<int> a("A", 1);
    Computed<int> left(Lifetime::Eternal(), [&] { return a.Value() + 1; });
    Computed<int> right(Lifetime::Eternal(), [&] { return a.Value() + 2; });
    int runs = 0;
    // The conditional binds looser than the sum and the comparison, so each run adds exactly 1 (2
    // + 3 > 0 at creation, 6 + 7 > 0 after the change). The expected total is 2; a reaction
    // triggered once per branch would reach 3.
    Reaction::Create(controller.Lifetime(), [&] { runs += left.Value() + right.Value() > 0 ? 1 : 0; });
    a.SetValue(5);
    Recompute();
    EXPECT_EQ(runs, 2);
}

TEST_F(ReactionFixture, UnchangedComputedDoesNotRerun) {
    Atom<int> a("A", 1);
    Computed<bool> positive(Lifetime::Eternal(), [&] { return a.Value() > 0; });
    int runs = 0;
    Reaction::Create(controller.Lifetime(), [&] { (void)positive.Value(); ++runs; });
    // Going from 1 to 2 leaves positive at true, so the change stops at the Computed and the
    // effect is not run.
    a.SetValue(2);
    Recompute();
    EXPECT_EQ(runs, 1);
}

TEST_F(ReactionFixture, DataFormRunsTheEffectOnlyForNewData) {
    Atom<std::string> selected("Selected", "");
    Atom<int> unrelated("Unrelated", 0);
    std::vector<std::string> opened;
    // The first lambda is tracked and yields the data; the second receives that data as its
    // argument. The effect also runs at creation, with the initial selection.
    Reaction::Create(
        controller.Lifetime(), [&] { return selected.Value(); },
        [&](const std::string& key) {
            (void)unrelated.Value();  // untracked inside the effect
            opened.push_back(key);
        },
        "SelectedConstruction");
    EXPECT_EQ(opened, (std::vector<std::string>{""}));
    // If the read inside the effect were tracked, this write would push the old key a second time.
    unrelated.SetValue(1);
    Recompute();
    selected.SetValue("barracks");
    Recompute();
    EXPECT_EQ(opened, (std::vector<std::string>{"", "barracks"}));
}

TEST_F(ReactionFixture, EndsWithItsLifetimeOrDispose) {
    Atom<int> a("A", 0);
    int runs = 0, disposedRuns = 0;
    // Nested under controller, so disposing controller below also ends the reaction bound to this
    // lifetime.
    auto nested = controller.Lifetime().CreateNested();
    Reaction::Create(nested.Lifetime(), [&] { (void)a.Value(); ++runs; });
    // An eternal lifetime does not end, which leaves the returned handle as the way to stop this
    // reaction.
    auto handle = Reaction::Create(Lifetime::Eternal(), [&] { (void)a.Value(); ++disposedRuns; });
    controller.Dispose();
    handle.Dispose();
    EXPECT_TRUE(handle.IsDisposed());
    EXPECT_EQ(a.ObserverCount(), 0u);
    a.SetValue(1);
    Recompute();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(disposedRuns, 1);
}

TEST_F(ReactionFixture, CanEndItsOwnLifetimeWhileRunning) {
    Atom<int> a("A", 0);
    auto own = std::make_unique<LifetimeController>();
    int runs = 0;
    Reaction::Create(own->Lifetime(), [&] {
        // Disposing does not cut the current run short: the lambda goes on to the increment, so
        // what it captures must stay valid after this call. Runs are counted for the values 0 and
        // 1, and the later write of 2 reaches no observer.
        if (a.Value() == 1) own->Dispose();
        ++runs;
    });
    a.SetValue(1);
    Recompute();
    a.SetValue(2);
    Recompute();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(a.ObserverCount(), 0u);
}

TEST_F(ReactionFixture, FailedRerunIsLoggedAndOthersStillRun) {
    core::ScopedLogCapture capture;
    Atom<int> a("A", 0);
    int otherRuns = 0;
    Reaction::Create(controller.Lifetime(), [&] {
        // The value is 0 at creation, so the first run passes and only the re-run throws, inside
        // Recompute(), which logs it under the label given here instead of passing it on.
        if (a.Value() == 1) throw core::InvalidOperationException("boom");
    }, "Test::Failing");
    Reaction::Create(controller.Lifetime(), [&] { (void)a.Value(); ++otherRuns; });
    a.SetValue(1);
    Recompute();
    EXPECT_TRUE(capture->Contains(core::LogLevel::Error, "[Reactive] 'Test::Failing' failed: boom"));
    EXPECT_EQ(otherRuns, 2);
    a.SetValue(2);
    Recompute();
    EXPECT_EQ(otherRuns, 3);
}

TEST_F(ReactionFixture, ChainOfReactionsSettlesWithinOneRecomputeAndLoopsWaitAFrame) {
    Atom<int> source("Source", 0), mirror("Mirror", 0);
    // This effect writes an atom that the next reaction reads, so one Recompute() has to carry 7
    // through both.
    Reaction::Create(controller.Lifetime(), [&] { mirror.SetValue(source.Value()); });
    std::vector<int> seen;
    Reaction::Create(controller.Lifetime(), [&] { seen.push_back(mirror.Value()); });
    source.SetValue(7);
    Recompute();
    EXPECT_EQ(seen, (std::vector<int>{0, 7}));

    // Two reactions feeding each other run once each per recompute instead of looping.
    Atom<int> ping("Ping", 0), pong("Pong", 0);
    Reaction::Create(controller.Lifetime(), [&] { pong.SetValue(ping.Value() + 1); });
    Reaction::Create(controller.Lifetime(), [&] { ping.SetValue(pong.Value() + 1); });
    // Creation already ran both effects once: pong became 0 + 1 = 1, then ping became 1 + 1 = 2.
    // That write marks the first reaction again.
    EXPECT_EQ(ping.UntrackedValue(), 2);
    Recompute();
    EXPECT_EQ(pong.UntrackedValue(), 3);
    EXPECT_EQ(ping.UntrackedValue(), 4);
    // The pass set pong to 2 + 1 = 3 and ping to 3 + 1 = 4. The last write marks the first
    // reaction once more, and it stays pending until the next Recompute(), which brings ping to 6.
    EXPECT_EQ(PendingCount(), 1u);
    Recompute();
    EXPECT_EQ(ping.UntrackedValue(), 6);
}

}  // namespace
}  // namespace hm::reactive
