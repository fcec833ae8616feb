// The spatial grid on the battle bench (tests/battle/support/BattleBench.h), units spawned as in a
// battle (half zombies, half humans):
//   - BM_GridStep: one grid step and its jobs (unpack, pack, the three job steps, the clearing
//     job) at 1,000 / 4,000 / 10,000 units spread over the field and 1,000 clustered in 5 x 5
//     cells, on 1 and 8 worker threads; against the 2 ms target of 10,000 spread units on 8;
//   - BM_GridStepSpeedUp: 10,000 spread units, the same frames on 1 and then 8 worker threads,
//     against the 4x target;
//   - BM_Wave: one flow-field wave alone, from one seed and from the seeds of 1,000 spread units;
//   - BM_RangeQuery: 1,000 range queries among 4,000 spread units at r = 1.24, 1.25, 5, 10.
// A steady grid step allocates nothing; that is asserted in tests/battle, not timed here.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "battle/units/components/QuadrantEntityComponent.h"
#include "battle/units/grid/QuadrantJobs.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "platform/core/Log.h"
#include "platform/jobs/JobScheduler.h"
#include "tests/battle/support/BattleBench.h"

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
using Clock = std::chrono::steady_clock;

constexpr double kGridTargetMs = 2.0;       // 10,000 spread units, 8 worker threads
constexpr double kSpeedUpTarget = 4.0;      // 8 worker threads against 1
constexpr float kSpreadHalfExtent = 70.0f;  // world units: spread units stand in -70..70
constexpr float kClusterEdge = 12.5f;       // 5 cells of 2.5

enum Layout { kSpread = 0, kClustered = 1 };

// `count` units on a square lattice over the field (or over 5 x 5 cells at its centre),
// zombies and humans alternating.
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

// A bench with the units standing and the grid two steps in.
std::unique_ptr<BattleBench> Battle(benchmark::State& state, int count, Layout layout) {
    hm::core::Log::SetErrorsOnly(true);
    auto bench = std::make_unique<BattleBench>();
    const std::vector<BattleBench::SpawnArgs> all = Units(count, layout);
    size_t placed = 0;
    for (size_t first = 0; first < all.size(); first += 1000) {
        const size_t last = std::min(all.size(), first + 1000);
        placed += bench
                      ->PlaceMany({all.begin() + static_cast<std::ptrdiff_t>(first),
                                   all.begin() + static_cast<std::ptrdiff_t>(last)})
                      .size();
    }
    if (placed != all.size()) state.SkipWithError("not every unit spawned");
    bench->Step(2);
    return bench;
}

// One grid step with its after-frame step, waited for.
void GridFrame(QuadrantSystem& grid) {
    grid.OnUpdate(BattleBench::kFrameTime);
    grid.OnLateUpdate();
    grid.CompleteJobs();
}

double TimeFrames(QuadrantSystem& grid, int frames) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i) GridFrame(grid);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

// A floor the compiler cannot fold: what the jobs wrote for a sample of units.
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
    hm::jobs::ScopedThreadCount threads(static_cast<int>(state.range(2)));
    std::unique_ptr<BattleBench> bench = Battle(state, count, layout);
    QuadrantSystem& grid = bench->System<QuadrantSystem>();
    TimeFrames(grid, 5);  // the maps and rows at their steady size

    double ms = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        GridFrame(grid);
        ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    const float sum = Results(*bench);
    benchmark::DoNotOptimize(sum);
    if (!(sum > 0.0f)) state.SkipWithError("the grid produced nothing");
    const double perFrame = ms / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    state.counters["ms"] = perFrame;
    state.counters["of_2ms_target"] = perFrame / kGridTargetMs;
}
BENCHMARK(BM_GridStep)
    ->ArgNames({"units", "clustered", "threads"})
    ->ArgsProduct({{1000, 4000, 10000}, {kSpread}, {1, 8}})
    ->Args({1000, kClustered, 1})
    ->Args({1000, kClustered, 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// Per frame of a run: the whole step (mean and best) and its jobs alone (best), in ms.
struct FrameTimes {
    double mean = 0.0, best = 1e9, bestJobs = 1e9;
};

FrameTimes TimeFramesApart(QuadrantSystem& grid, int frames) {
    FrameTimes times;
    for (int i = 0; i < frames; ++i) {
        const Clock::time_point start = Clock::now();
        grid.OnUpdate(BattleBench::kFrameTime);
        grid.OnLateUpdate();
        const Clock::time_point scheduled = Clock::now();
        grid.CompleteJobs();
        const Clock::time_point done = Clock::now();
        const double frame = std::chrono::duration<double, std::milli>(done - start).count();
        times.mean += frame / frames;
        times.best = std::min(times.best, frame);
        times.bestJobs = std::min(times.bestJobs, std::chrono::duration<double, std::milli>(done - scheduled).count());
    }
    return times;
}

// The best frames show what the threads can do when the machine leaves them the cores; the
// means move with its load.
void BM_GridStepSpeedUp(benchmark::State& state) {
    std::unique_ptr<BattleBench> bench;
    {
        hm::jobs::ScopedThreadCount eight(8);
        bench = Battle(state, 10000, kSpread);
    }
    QuadrantSystem& grid = bench->System<QuadrantSystem>();
    constexpr int kFrames = 200;
    FrameTimes one, eight;
    for (auto _ : state) {
        {
            hm::jobs::ScopedThreadCount threads(1);
            TimeFrames(grid, 5);
            one = TimeFramesApart(grid, kFrames);
        }
        {
            hm::jobs::ScopedThreadCount threads(8);
            TimeFrames(grid, 5);
            eight = TimeFramesApart(grid, kFrames);
        }
    }
    benchmark::DoNotOptimize(Results(*bench));
    state.counters["ms_1_thread"] = one.mean;
    state.counters["ms_8_threads"] = eight.mean;
    state.counters["speed_up"] = one.mean / eight.mean;
    state.counters["of_4x_target"] = one.mean / eight.mean / kSpeedUpTarget;
    state.counters["best_ms_8_threads"] = eight.best;
    state.counters["best_speed_up"] = one.best / eight.best;
    state.counters["best_jobs_speed_up"] = one.bestJobs / eight.bestJobs;
}
BENCHMARK(BM_GridStepSpeedUp)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Wave(benchmark::State& state) {
    const bool fromUnits = state.range(0) != 0;
    std::unique_ptr<BattleBench> bench = Battle(state, fromUnits ? 1000 : 2, kSpread);
    QuadrantSystem& grid = bench->System<QuadrantSystem>();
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
        benchmark::ClobberMemory();
    }
    int reached = 0;
    for (const FlowFieldDynamicData& cell : field) reached += cell.updateFrame == frame;
    if (reached != QuadrantSystem::FLOW_FIELD_ARRAY_SIZE) state.SkipWithError("the wave did not cover the open field");
    state.counters["seeds"] = seeds;
}
BENCHMARK(BM_Wave)->ArgName("from_units")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RangeQuery(benchmark::State& state) {
    const float range = static_cast<float>(state.range(0)) / 100.0f;
    std::unique_ptr<BattleBench> bench = Battle(state, 4000, kSpread);
    QuadrantSystem& grid = bench->System<QuadrantSystem>();
    // Two steps without the after-frame one: `buffered` holds the units, as after a grid step.
    grid.OnUpdate(BattleBench::kFrameTime);
    grid.OnUpdate(BattleBench::kFrameTime);
    grid.CompleteJobs();
    std::vector<glm::vec3> centers;
    const std::vector<EntityID> ids = bench->AllUnits();
    for (size_t i = 0; i < ids.size(); i += 4)
        centers.push_back(bench->Get<QuadrantEntityComponent>(ids[i]).selfPosition);
    long long found = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < centers.size(); ++i)
            for (const EntityData& unit : grid.GetEnemiesInRange(centers[i], range, i % 2 == 0, 0))
                found += unit.entityID.index;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(centers.size()));
    state.counters["queries"] = static_cast<double>(centers.size());
}
BENCHMARK(BM_RangeQuery)->ArgName("range_x100")->Arg(124)->Arg(125)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
