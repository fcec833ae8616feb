// The steady frames that must allocate nothing, counted with a replaced operator new (this test
// program's only one). Each case builds its scene, lets it reach its steady size, then counts the
// allocations of a few more frames; the same scenes are timed under bench/.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "tests/allocations/BoostsFrame.h"
#include "tests/allocations/CurrencyFrame.h"
#include "tests/allocations/EcsSteadyFrame.h"
#include "tests/allocations/EngineFrame.h"
#include "tests/allocations/FsmFrame.h"
#include "tests/allocations/GlobalsFrame.h"
#include "tests/allocations/MeshAnimatorFrame.h"
#include "tests/allocations/PoolFrame.h"
#include "tests/allocations/UiFrame.h"
#include "tests/allocations/UnitModelFrame.h"
#include "tests/allocations/UpgradesFrame.h"
#include "tests/support/AllocationCounter.h"

namespace hm::test {
namespace {

constexpr int kFrames = 5;

// Allocations made by `frames` calls of `frame`.
long long AllocationsOf(const std::function<void()>& frame, int frames = kFrames) {
    const long long before = Allocations();
    for (int i = 0; i < frames; ++i) frame();
    return Allocations() - before;
}

TEST(SteadyFrameAllocations, CountingSeesAnAllocation) {
    // The counter itself: a frame that allocates is seen as one.
    std::vector<std::string> made;
    made.reserve(kFrames);
    EXPECT_EQ(AllocationsOf([&] { made.emplace_back(64, 'x'); }), kFrames);
}

TEST(SteadyFrameAllocations, SignalInvokeAllocatesNothing) {
    core::Signal<const std::vector<int>&> signal;
    long long seen = 0;
    signal.Subscribe([&](const std::vector<int>& batch) { seen += static_cast<long long>(batch.size()); });
    signal.Subscribe([&](const std::vector<int>&) { ++seen; });
    const std::vector<int> batch{1, 2, 3};
    EXPECT_EQ(AllocationsOf([&] {
                  signal.Invoke(batch);
                  signal.InvokeIsolated("Globals", batch);
              }),
              0);
    EXPECT_EQ(seen, 2 * kFrames * 4);
}

TEST(SteadyFrameAllocations, EngineFrameWithDataOnlyUnits) {
    frames::EngineFrame battle(500, 20);
    const long long before = battle.updates;
    EXPECT_EQ(AllocationsOf([&] { battle.Frame(); }), 0);
    EXPECT_EQ(battle.updates - before, kFrames * 20);
}

TEST(SteadyFrameAllocations, GlobalsFrameEndWith50EventsAnd500Variables) {
    frames::GlobalsFrame globals;
    const long long payloads = globals.payloads;
    EXPECT_EQ(AllocationsOf([&] { globals.Frame(); }), 0);
    EXPECT_EQ(globals.payloads - payloads, 2 * frames::GlobalsFrame::kEvents * kFrames);
}

TEST(SteadyFrameAllocations, EcsBattleFrame) {
    frames::EcsSteadyFrame battle;
    const long long collected = battle.bones->collected;
    EXPECT_EQ(AllocationsOf([&] { battle.Frame(); }), 0);
    EXPECT_EQ(battle.bones->collected - collected, 100 * kFrames);
}

TEST(SteadyFrameAllocations, BoostEvaluatorsFrame) {
    frames::BoostsSteadyFrame boosts;
    frames::BoostsFrameResult result;
    EXPECT_EQ(AllocationsOf([&] { result = boosts.Frame(); }), 0);
    EXPECT_EQ(result.visibleOffers, frames::BoostsSteadyFrame::kOffers);
}

TEST(SteadyFrameAllocations, MeshAnimatorPlay) {
    for (const bool withTime : {false, true}) {
        SCOPED_TRACE(withTime ? "with a normalized time" : "without a time");
        frames::MeshAnimatorFrame animators(50);
        EXPECT_EQ(AllocationsOf([&] { animators.PlayAll(withTime); }), 0);
        EXPECT_TRUE(animators.AllShowLastPlayed());
    }
}

TEST(SteadyFrameAllocations, PoolGetAndReturn) {
    for (const bool deactivate : {false, true}) {
        SCOPED_TRACE(deactivate ? "given back deactivated" : "given back active");
        frames::PoolFrame pool(4, deactivate);
        EXPECT_EQ(AllocationsOf([&] { pool.GetAndReturn(); }), 0);
    }
}

TEST(SteadyFrameAllocations, UiFrameWith10ChangingCounters) {
    frames::UiFrame ui;
    const long long renders = frames::ui_frame::renders;
    EXPECT_EQ(AllocationsOf([&] { ui.Frame(); }), 0);
    EXPECT_EQ(frames::ui_frame::renders - renders, frames::UiFrame::kChanging * kFrames);
}

TEST(SteadyFrameAllocations, WarmReadsOfEveryUnitModelGetter) {
    frames::UnitModelFrame battle;
    float sum = 0;
    EXPECT_EQ(AllocationsOf([&] { sum = battle.WarmFrame(); }), 0);
    EXPECT_GT(sum, 0.0f);
}

TEST(SteadyFrameAllocations, CurrencyAddsAndTheirPopUpRecords) {
    frames::CurrencyFrame economy;
    const auto pooled = BWK::Hollowmere::ECS::Code::Currencies::CurrencyModel::DelayedVisualizationPoolSize();
    EXPECT_EQ(AllocationsOf([&] { economy.Frame(); }), 0);
    EXPECT_EQ(BWK::Hollowmere::ECS::Code::Currencies::CurrencyModel::DelayedVisualizationPoolSize(), pooled)
        << "the records were reused";
    EXPECT_GT(economy.currencies->Get("Brains").Amount(), Skerrow::Numeric::BigDouble::Zero);
}

TEST(SteadyFrameAllocations, StateMachineExecute) {
    frames::FsmFrame machine;
    long long allocations = 0;
    // Units wander through the states, so look at more frames than elsewhere.
    for (int i = 0; i < 20 * kFrames; ++i) {
        machine.RaiseEvents();  // the state systems' part, which may allocate
        allocations += AllocationsOf([&] { machine.Execute(); }, 1);
    }
    EXPECT_EQ(allocations, 0);
}

TEST(SteadyFrameAllocations, UpgradeComputeAndAvailabilityOver200Rows) {
    frames::UpgradesFrame shop;
    ASSERT_EQ(shop.ValidRows(), frames::UpgradesFrame::kRows);
    EXPECT_EQ(AllocationsOf([&] { shop.Frame(); }), 0);
    EXPECT_FALSE(shop.flags[0]->Value()) << "every row is one construction rank short";
}

}  // namespace
}  // namespace hm::test
