/*
 * Exercises cached values derived from atoms: when they run, what they subscribe to and when they
 * let go. Reading a computed inside another links them, a write to an atom marks dependents out of
 * date, and the following read brings them up to date. Run counters captured by the lambdas tell a
 * cached answer from a recomputed one, since the values alone could not. Other tests cover data
 * the graph can't see, the end of a lifetime and errors thrown while computing.
 */
#include "platform/core/Exceptions.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Computed.h"
#include "platform/reactive/Reaction.h"
#include "platform/reactive/Runtime.h"
#include "platform/reactive/UntrackedScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hm::reactive {
namespace {

class ComputedFixture : public ::testing::Test {
protected:
    // Runs after each test, including one cut short by a failed ASSERT, so the reset doesn't
    // depend on the test body reaching its end.
    void TearDown() override { ResetForTests(); }
};

TEST_F(ComputedFixture, IsLazyAndCachedWhileNothingObservesIt) {
    Atom<int> base("Base", 2);
    int runs = 0;
    Computed<int> doubled(Lifetime::Eternal(), [&] { ++runs; return base.Value() * 2; }, "Test::Doubled");
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(doubled.Value(), 4);
    EXPECT_EQ(doubled.Value(), 4);
    // An untracked read skips the subscription but still answers from the cache, so three reads
    // cost one run.
    EXPECT_EQ(doubled.UntrackedValue(), 4);
    EXPECT_EQ(runs, 1);
    base.SetValue(5);
    EXPECT_EQ(runs, 1) << "recomputes on the next read, not on the write";
    EXPECT_EQ(doubled.Value(), 10);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(doubled.DebugName(), "Test::Doubled");
}

TEST_F(ComputedFixture, EqualWritesDoNotInvalidate) {
    Atom<std::string> name("Name", "bones");
    int runs = 0;
    Computed<size_t> length(Lifetime::Eternal(), [&] { ++runs; return name.Value().size(); });
    EXPECT_EQ(length.Value(), 5u);
    // The new string equals the old one, so the write must leave the cached length valid.
    name.SetValue("bones");
    EXPECT_EQ(length.Value(), 5u);
    EXPECT_EQ(runs, 1);
}

TEST_F(ComputedFixture, DiamondRecomputesEachNodeOnce) {
    Atom<int> a("A", 1);
    int leftRuns = 0, rightRuns = 0, bottomRuns = 0;
    Computed<int> left(Lifetime::Eternal(), [&] { ++leftRuns; return a.Value() + 1; });
    Computed<int> right(Lifetime::Eternal(), [&] { ++rightRuns; return a.Value() * 10; });
    // This node reaches the atom by two paths. It goes from 2 + 10 = 12 to 3 + 20 = 23, and it
    // must wait for both sides: recomputing once per side would bring its count to 3 and could
    // expose a mix of old and new.
    Computed<int> bottom(Lifetime::Eternal(), [&] { ++bottomRuns; return left.Value() + right.Value(); });
    EXPECT_EQ(bottom.Value(), 12);
    a.SetValue(2);
    EXPECT_EQ(bottom.Value(), 23);
    EXPECT_EQ(leftRuns, 2);
    EXPECT_EQ(rightRuns, 2);
    EXPECT_EQ(bottomRuns, 2);
}

TEST_F(ComputedFixture, EqualIntermediateResultStopsTheWave) {
    Atom<int> a("A", 1);
    int parityRuns = 0, labelRuns = 0;
    Computed<bool> odd(Lifetime::Eternal(), [&] { ++parityRuns; return a.Value() % 2 == 1; });
    Computed<std::string> label(Lifetime::Eternal(), [&] { ++labelRuns; return odd.Value() ? "odd" : "even"; });
    EXPECT_EQ(label.Value(), "odd");
    // 1 to 3 is a real change, so the parity runs again, but it yields true as before. The label
    // compares against its direct source and keeps its cached text.
    a.SetValue(3);
    EXPECT_EQ(label.Value(), "odd");
    EXPECT_EQ(parityRuns, 2);
    EXPECT_EQ(labelRuns, 1);
}

TEST_F(ComputedFixture, DependenciesFollowTheLastRun) {
    Atom<bool> useFirst("UseFirst", true);
    Atom<int> first("First", 1), second("Second", 2);
    int runs = 0;
    Computed<int> pick(Lifetime::Eternal(), [&] { ++runs; return useFirst.Value() ? first.Value() : second.Value(); });
    EXPECT_EQ(pick.Value(), 1);
    second.SetValue(20);
    EXPECT_EQ(pick.Value(), 1);
    EXPECT_EQ(runs, 1) << "second was not read, so it is not a dependency";
    // The switch makes the next run read second instead of first. The subscription to first is
    // dropped by that run, so the later write to it causes no third run.
    useFirst.SetValue(false);
    EXPECT_EQ(pick.Value(), 20);
    first.SetValue(10);
    EXPECT_EQ(pick.Value(), 20);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(first.ObserverCount(), 0u);
}

TEST_F(ComputedFixture, UntrackedReadsCreateNoDependency) {
    Atom<int> tracked("Tracked", 1), untracked("Untracked", 100);
    int runs = 0;
    Computed<int> sum(Lifetime::Eternal(), [&] {
        ++runs;
        // Both ways of avoiding a dependency are used in one lambda: a scope around a normal read,
        // and a direct untracked read. The first result is 1 + 100 + 100 = 201.
        int hidden = Untracked([&] { return untracked.Value(); });
        return tracked.Value() + hidden + untracked.UntrackedValue();
    });
    EXPECT_EQ(sum.Value(), 201);
    untracked.SetValue(0);
    EXPECT_EQ(sum.Value(), 201);
    // Only this write triggers a run, which then picks up the untracked 0 as well: 2 + 0 + 0 = 2.
    tracked.SetValue(2);
    EXPECT_EQ(sum.Value(), 2);
    EXPECT_EQ(runs, 2);
}

TEST_F(ComputedFixture, SetterWritesThroughUnlessEqual) {
    int stored = 3;
    int writes = 0;
    Computed<int> saved(Lifetime::Eternal(), [&] { return stored; }, [&](const int& v) { ++writes; stored = v; },
                        "unit_revealed", true);
    Computed<int> reader(Lifetime::Eternal(), [&] { return saved.Value() * 2; });
    EXPECT_EQ(reader.Value(), 6);
    saved.SetValue(3);
    EXPECT_EQ(writes, 0);
    // The setter stores into a plain variable that the graph doesn't track, so SetValue itself has
    // to make the cached 3 and its dependents out of date.
    saved.SetValue(4);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(stored, 4);
    EXPECT_EQ(saved.Value(), 4);
    EXPECT_EQ(reader.Value(), 8) << "dependents see the written value";

    Computed<int> readOnly(Lifetime::Eternal(), [] { return 1; }, "Test::ReadOnly");
    // A try block is used because the message is compared too, and it must carry the computed's
    // debug name.
    try {
        readOnly.SetValue(2);
        FAIL() << "expected InvalidOperationException";
    } catch (const core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Computed 'Test::ReadOnly' has no setter");
    }
    EXPECT_EQ(readOnly.Value(), 1);
}

TEST_F(ComputedFixture, InvalidateRecomputesValuesReadOutsideTheGraph) {
    bool ready = false;
    Computed<bool> available(Lifetime::Eternal(), [&] { return ready; });
    EXPECT_FALSE(available.Value());
    ready = true;
    EXPECT_FALSE(available.Value()) << "cached until invalidated";
    available.Invalidate();
    EXPECT_TRUE(available.Value());
}

TEST_F(ComputedFixture, InPlaceChangeOfAnAtomNeedsInvalidate) {
    Atom<std::vector<int>> boosts("Boosts", {});
    Computed<size_t> count(Lifetime::Eternal(), [&] { return boosts.Value().size(); });
    EXPECT_EQ(count.Value(), 0u);
    // Changing the vector in place goes round the equality check and the notification of a normal
    // write, so the cached size stays 0 until Invalidate() is called on the atom.
    boosts.MutableValue().push_back(7);
    EXPECT_EQ(count.Value(), 0u);
    boosts.Invalidate();
    EXPECT_EQ(count.Value(), 1u);
}

TEST_F(ComputedFixture, KeepAliveDecidesWhetherAnUnreadValueStaysSubscribed) {
    Atom<int> level("Level", 1);
    Computed<int> plain(Lifetime::Eternal(), [&] { return level.Value(); });
    Computed<int> kept(Lifetime::Eternal(), [&] { return level.Value(); }, "", true);
    // Both must be read first, because neither is subscribed to the atom until it has run.
    EXPECT_EQ(plain.Value() + kept.Value(), 2);
    EXPECT_EQ(level.ObserverCount(), 2u);
    level.SetValue(2);
    // After the recompute pass only the kept value is still subscribed. Reading the plain one
    // below computes it afresh and subscribes it again, which brings the count back to 2.
    Recompute();
    EXPECT_EQ(level.ObserverCount(), 1u) << "the unread plain computed let go of its source";
    EXPECT_EQ(plain.Value(), 2);
    EXPECT_EQ(kept.Value(), 2);
    EXPECT_EQ(level.ObserverCount(), 2u);
}

TEST_F(ComputedFixture, EndOfLifetimeFreezesTheLastValue) {
    Atom<int> a("A", 1);
    LifetimeController controller;
    int runs = 0;
    Computed<int> c(controller.Lifetime(), [&] { ++runs; return a.Value(); });
    EXPECT_EQ(c.Value(), 1);
    // Ending the lifetime removes the subscription but keeps the last value readable, so the write
    // of 5 goes unnoticed and no further run happens.
    controller.Dispose();
    EXPECT_TRUE(c.IsDisposed());
    EXPECT_EQ(a.ObserverCount(), 0u);
    a.SetValue(5);
    EXPECT_EQ(c.Value(), 1);
    EXPECT_EQ(runs, 1);
}

TEST_F(ComputedFixture, ExceptionsReachTheReaderAndTheNextReadRetries) {
    Atom<int> divisor("Divisor", 0);
    Computed<int> ratio(Lifetime::Eternal(), [&] {
        if (divisor.Value() == 0) throw core::ArgumentException("division by zero");
        return 10 / divisor.Value();
    });
    EXPECT_THROW(ratio.Value(), core::ArgumentException);
    // The failure must not stick: once the divisor has changed, the read runs the lambda again and
    // gets 10 / 2 = 5.
    divisor.SetValue(2);
    EXPECT_EQ(ratio.Value(), 5);
}

TEST_F(ComputedFixture, ReadingItselfThrows) {
    // The lambda captures this variable by reference, so it has to exist before the computed that
    // reads it can be built and assigned to it.
    Computed<int> self;
    self = Computed<int>(Lifetime::Eternal(), [&] { return self.Value() + 1; }, "Test::Self");
    try {
        (void)self.Value();
        FAIL() << "expected InvalidOperationException";
    } catch (const core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Computed 'Test::Self' reads itself");
    }
    self = {};
}

}  // namespace
}  // namespace hm::reactive
