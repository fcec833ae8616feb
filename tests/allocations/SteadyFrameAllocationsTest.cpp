// The steady frames that must allocate nothing, counted with a replaced operator new (this test
// program's only one). Each case builds its scene, lets it reach its steady size, then counts the
// allocations of a few more frames; the same scenes are timed under bench/.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/RecyclingAllocator.h"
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

// A crowd leaving one set of data components for a set it never filled: the new set grows into
// the storage the sets left before gave back, so what the move allocates (the new set's own
// bookkeeping) does not depend on how many move.
struct Stance {
    ecs::Entity target;
    float since = 0;
};
struct Aim {
    ecs::Entity target;
    float since = 0;
};
template <int N>
struct Mark {
    float value = 0;
};

long long AllocationsOfEnteringANewSet(int crowd) {
    ecs::World world;
    std::vector<ecs::Entity> units;
    for (int i = 0; i < crowd; ++i) {
        units.push_back(world.CreateEntity());
        units.back().Add<frames::Position>();
        units.back().Add<Stance>();
    }
    world.Refresh();
    // Back and forth once: the set left behind gives its storage back.
    for (ecs::Entity e : units) {
        e.Remove<Stance>();
        e.Add<Aim>();
    }
    world.Refresh();
    for (ecs::Entity e : units) {
        e.Remove<Aim>();
        e.Add<Stance>();
    }
    world.Refresh();
    EXPECT_GT(world.StoredBlocks(), 0u) << "the emptied set gave its storage back";
    // The new component's waiting values at their size already: only the set is new.
    std::vector<ecs::Entity> helpers;
    for (int i = 0; i < crowd; ++i) helpers.push_back(world.CreateEntity());
    for (ecs::Entity e : helpers) e.Add<Mark<1>>();
    world.Refresh();
    for (ecs::Entity e : helpers) e.Destroy();
    world.Refresh();
    const long long before = Allocations();
    for (ecs::Entity e : units) {
        e.Remove<Stance>();
        e.Add<Mark<1>>();
    }
    world.Refresh();
    const long long allocations = Allocations() - before;
    float sum = 0;
    world.With<Mark<1>, frames::Position>().Build().ForEach<Mark<1>>([&](const Mark<1>& m) { sum += m.value + 1; });
    EXPECT_EQ(sum, static_cast<float>(crowd)) << "the whole crowd moved";
    return allocations;
}

TEST(SteadyFrameAllocations, ACrowdEnteringANewSetGrowsIntoGivenBackStorage) {
    const long long small = AllocationsOfEnteringANewSet(40);
    for (const int crowd : {400, 4000}) {
        SCOPED_TRACE(crowd);
        EXPECT_EQ(AllocationsOfEnteringANewSet(crowd), small);
    }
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

// Containers that come and go with one reserved size, as a unit's buffs do: once one has gone,
// the next takes its block; other sizes are ordinary heap blocks; a block given back on another
// thread is that thread's to hand out again.
TEST(SteadyFrameAllocations, RecycledBlocksComeBackWithoutTheHeap) {
    using Buffs = std::vector<std::string, core::RecyclingAllocator<std::string, 4>>;
    { Buffs first; first.reserve(4); }
    EXPECT_EQ(AllocationsOf([] {
                  Buffs buffs;
                  buffs.reserve(4);
                  buffs.emplace_back("burning");
                  buffs.emplace_back(40, 'k');  // too long to keep inline: the string allocates
              }),
              kFrames);

    EXPECT_EQ(AllocationsOf([] {
                  Buffs grown;
                  grown.reserve(4);
                  grown.resize(5);  // beyond the recycled size: a heap block of its own
              }),
              kFrames);

    Buffs moved;
    moved.reserve(4);
    moved.emplace_back("frozen");
    std::thread([given = std::move(moved)]() mutable {
        given.clear();
        given.shrink_to_fit();  // the block joins this thread's spares, freed as the thread ends
        Buffs again;
        const long long before = Allocations();
        again.reserve(4);
        EXPECT_EQ(Allocations() - before, 0);
    }).join();
}

}  // namespace
}  // namespace hm::test
