// The spatial grid on the battle bench (tests/battle/support/BattleBench.h), with units spawned as
// in a battle (zombies and humans alternating on a square lattice):
//   - BM_GridStep: one grid step with its jobs and its after-frame step, waited for (unpacking,
//     packing, the three job steps, the clearing job), at 1,000 / 4,000 / 10,000 units spread
//     over the field and 1,000 clustered in 5 x 5 cells, on 1 and 8 worker threads; the target
//     is 10,000 spread units on 8 threads in 2 ms. "allocs_per_frame" counts operator new.
//   - BM_GridStep_8ThreadsVs1: the same 10,000-unit steps on 8 and on 1 worker threads, timed in
//     alternating blocks; "speedup" (1-thread time over 8-thread time) is judged against 4.
//   - BM_Wave: one flow-field wave alone over the open field, from one seed and from the seeds of
//     1,000 spread units.
//   - BM_RangeQuery: range queries among 4,000 spread units at r = 1.24, 1.25, 5 and 10.
// Packing and unpacking run on the main thread by design, so they bound the speed-up.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/units/components/QuadrantEntityComponent.h"
#include "battle/units/grid/QuadrantJobs.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "bench/support/Bench.h"
#include "platform/core/Log.h"
#include "platform/jobs/JobScheduler.h"
#include "tests/battle/support/BattleBench.h"
#include "tests/support/AllocationCounter.h"

namespace {

using BWK::Hollowmere::ECS::Code::Simulation::Components::QuadrantEntityComponent;
using BWK::Hollowmere::ECS::Code::Simulation::Systems::EntityData;
using BWK::Hollowmere::ECS::Code::Simulation::Systems::FlowFieldDynamicData;
using BWK::Hollowmere::ECS::Code::Simulation::Systems::FlowFieldStaticData;
using BWK::Hollowmere::ECS::Code::Simulation::Systems::FlowFieldUpdateData;
using BWK::Hollowmere::ECS::Code::Simulation::Systems::QuadrantSystem;
using BWK::Hollowmere::ECS::Code::Simulation::Systems::UpdateFlowFieldJob;
using BWK::Hollowmere::ECS::Code::Simulation::Testing::BattleBench;
using BWK::Hollowmere::ECS::Code::Simulation::Testing::EntityID;

constexpr float kSpreadHalfExtent = 70.0f;  // world units: spread units stand in -70..70
constexpr float kClusterEdge = 12.5f;       // 5 cells of 2.5
constexpr int kFramesPerBlock = 10;         // grid steps per timed block of the side-by-side case

enum Layout { kSpread = 0, kClustered = 1 };

// `count` units on a square lattice over the field (or over 5 x 5 cells at its centre), zombies
// and humans alternating.
std::vector<BattleBench::SpawnArgs> Units(int count, Layout layout) {
    int side = 1;
    while (side * side < count) ++side;
    const float extent = layout == kSpread ? 2.0f * kSpreadHalfExtent : kClusterEdge;
    const float spacing = extent / static_cast<float>(side);
    std::vector<BattleBench::SpawnArgs> requests;
    requests.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        requests.push_back({.unitType = i % 2 == 0 ? "Zombie" : "Police",
                            .spawnPoint = {(static_cast<float>(i % side) + 0.5f) * spacing - extent * 0.5f, 0.0f,
                                           (static_cast<float>(i / side) + 0.5f) * spacing - extent * 0.5f}});
    return requests;
}

// The bench of the last case, kept while the next case wants the same units (repetitions and
// the thread counts of one layout share it). Spawning 10,000 units takes longer than the case.
// Released by main, before the statics go.
struct Battle {
    int count = 0;
    Layout layout = kSpread;
    BattleBench* bench = nullptr;
};
Battle battle;

void ReleaseBattle() {
    delete battle.bench;
    battle = {};
}

BattleBench& BattleOf(benchmark::State& state, int count, Layout layout) {
    if (battle.bench && battle.count == count && battle.layout == layout) return *battle.bench;
    delete battle.bench;
    hm::core::Log::SetErrorsOnly(true);
    battle = {count, layout, new BattleBench({.systems = BattleBench::CoreSystems()})};
    const std::vector<BattleBench::SpawnArgs> all = Units(count, layout);
    size_t placed = 0;
    for (size_t first = 0; first < all.size(); first += 1000) {
        const size_t last = std::min(all.size(), first + 1000);
        placed += battle.bench
                      ->PlaceMany({all.begin() + static_cast<std::ptrdiff_t>(first),
                                   all.begin() + static_cast<std::ptrdiff_t>(last)})
                      .size();
    }
    hm::bench::Require(state, placed == all.size(), "not every unit spawned");
    battle.bench->Step(2);
    return *battle.bench;
}

// One grid step with its after-frame step, waited for.
void GridFrame(QuadrantSystem& grid) {
    grid.OnUpdate(BattleBench::kFrameTime);
    grid.OnLateUpdate();
    grid.CompleteJobs();
}

// Proof of the work: what the jobs wrote for a sample of units.
float Results(BattleBench& bench) {
    float sum = 0.0f;
    const std::vector<EntityID> ids = bench.AllUnits();
    for (size_t i = 0; i < ids.size(); i += 97) {
        const QuadrantEntityComponent& q = bench.Get<QuadrantEntityComponent>(ids[i]);
        sum += q.closestEntityWalkDistanceSqr + static_cast<float>(q.potential) + q.separationVector.x;
    }
    return sum;
}

void BM_GridStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Layout layout = static_cast<Layout>(state.range(1));
    BattleBench& bench = BattleOf(state, count, layout);
    hm::jobs::ScopedThreadCount threads(static_cast<int>(state.range(2)));
    QuadrantSystem& grid = bench.System<QuadrantSystem>();
    for (int i = 0; i < 5; ++i) GridFrame(grid);  // the workers awake, the buffers at their size

    const long long before = hm::test::Allocations();
    for (auto _ : state) GridFrame(grid);
    const long long allocations = hm::test::Allocations() - before;
    const float sum = Results(bench);
    hm::bench::Keep(sum);
    hm::bench::Require(state, sum > 0.0f, "the grid produced nothing");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    hm::bench::Report(state, "allocs_per_frame",
                      static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1)));
}
BENCHMARK(BM_GridStep)
    ->ArgNames({"units", "clustered", "threads"})
    ->ArgsProduct({{1000, 4000, 10000}, {kSpread}, {1, 8}})
    ->Args({1000, kClustered, 1})
    ->Args({1000, kClustered, 8})
    ->Unit(benchmark::kMillisecond);

void BM_GridStep_8ThreadsVs1(benchmark::State& state) {
    BattleBench& bench = BattleOf(state, 10000, kSpread);
    QuadrantSystem& grid = bench.System<QuadrantSystem>();
    const auto block = [&grid](int threadCount) {
        hm::jobs::ScopedThreadCount threads(threadCount);
        for (int i = 0; i < kFramesPerBlock; ++i) GridFrame(grid);
        return kFramesPerBlock;
    };
    block(8);  // wakes the workers of both arenas
    block(1);
    hm::bench::Compare(
        state, "threads8", [&] { return block(8); }, "threads1", [&] { return block(1); });
    if (state.counters.count("ratio")) hm::bench::Report(state, "speedup", 1 / state.counters["ratio"]);
    hm::bench::Keep(Results(bench));
}
BENCHMARK(BM_GridStep_8ThreadsVs1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Wave(benchmark::State& state) {
    const bool fromUnits = state.range(0) != 0;
    BattleBench& bench = BattleOf(state, 1000, kSpread);
    QuadrantSystem& grid = bench.System<QuadrantSystem>();
    grid.CompleteJobs();
    const std::vector<FlowFieldStaticData> statics(grid.FlowFieldStaticArray().begin(),
                                                   grid.FlowFieldStaticArray().end());
    std::vector<FlowFieldDynamicData> field(QuadrantSystem::FLOW_FIELD_ARRAY_SIZE);
    std::vector<FlowFieldUpdateData> queue(QuadrantSystem::FLOW_FIELD_UPDATE_QUEUE_ARRAY_SIZE);
    // One seed per occupied cell, as packing makes them.
    std::vector<bool> seeded(QuadrantSystem::FLOW_FIELD_ARRAY_SIZE, false);
    int seeds = 0;
    for (const auto& row : grid.ZombieRows()) {
        if (seeded[static_cast<size_t>(row.quadrantHash)]) continue;
        seeded[static_cast<size_t>(row.quadrantHash)] = true;
        queue[static_cast<size_t>(seeds++)] = {row.quadrantHash, 0, {0, 0}, row.entityID, row.entityPosition};
        if (!fromUnits) break;
    }
    int frame = 0;
    for (auto _ : state) {
        UpdateFlowFieldJob{statics.data(), field.data(), queue.data(), seeds, ++frame}.Execute();
        hm::bench::Keep(field);
    }
    int reached = 0;
    for (const FlowFieldDynamicData& cell : field) reached += cell.updateFrame == frame;
    hm::bench::Require(state, reached == QuadrantSystem::FLOW_FIELD_ARRAY_SIZE, "the wave did not cover the field");
    hm::bench::Report(state, "seeds", seeds);
}
BENCHMARK(BM_Wave)->ArgName("from_units")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RangeQuery(benchmark::State& state) {
    const float range = hm::bench::Opaque(static_cast<float>(state.range(0)) / 100.0f);
    BattleBench& bench = BattleOf(state, 4000, kSpread);
    QuadrantSystem& grid = bench.System<QuadrantSystem>();
    // Two steps without the after-frame one: the queries' map holds the units, as after a step.
    grid.OnUpdate(BattleBench::kFrameTime);
    grid.OnUpdate(BattleBench::kFrameTime);
    grid.CompleteJobs();
    std::vector<glm::vec3> centers;
    const std::vector<EntityID> ids = bench.AllUnits();
    for (size_t i = 0; i < ids.size(); i += 4)
        centers.push_back(bench.Get<QuadrantEntityComponent>(ids[i]).selfPosition);
    long long found = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < centers.size(); ++i)
            for (const EntityData& unit : grid.GetEnemiesInRange(centers[i], range, i % 2 == 0, 0))
                found += unit.entityID.index;
    }
    hm::bench::Keep(found);
    hm::bench::Require(state, range < 1.25f || found > 0, "the queries found nobody");
    grid.OnLateUpdate();
    grid.CompleteJobs();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(centers.size()));
}
BENCHMARK(BM_RangeQuery)->ArgName("range_x100")->Arg(124)->Arg(125)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return hm::bench::RunThenRelease(argc, argv, &ReleaseBattle); }
