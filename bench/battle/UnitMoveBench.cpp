// Unit movement:
//   - BM_MoveJob: ComputeMovementJob alone over 10,000 rows (scheduled in batches of 256 and
//     waited for), on 8 and on 1 worker threads; the target is 10,000 rows on 8 threads in 1 ms.
//     Every row walks and turns, so each takes the spherical blend's full path.
//   - BM_MoveStep: one UnitMoveSystem step over 10,000 spawned units on the battle bench
//     (unpack by id, push-backs, pack, the job), waited for; "allocs_per_frame" counts operator new.
// That 1 and 8 threads give identical rows is asserted in tests/battle/units/grid/UnitMoveSystemTest.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/units/components/UnitComponent.h"
#include "battle/units/grid/UnitMoveSystem.h"
#include "bench/support/Bench.h"
#include "platform/core/Log.h"
#include "platform/jobs/JobScheduler.h"
#include "tests/battle/support/BattleBench.h"
#include "tests/support/AllocationCounter.h"

namespace {

using BWK::Hollowmere::ECS::Code::Simulation::Components::UnitComponent;
using BWK::Hollowmere::ECS::Code::Simulation::Systems::Units::UnitMoveSystem;
using BWK::Hollowmere::ECS::Code::Simulation::Testing::BattleBench;
using BWK::Hollowmere::ECS::Code::Simulation::Testing::EntityID;
using Row = UnitMoveSystem::UnitMoveData;

constexpr int kUnits = 10000;

std::vector<Row> Rows(int count) {
    std::vector<Row> rows(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(i) * 0.37f;
        rows[static_cast<size_t>(i)] = Row{.moveDirection = {std::cos(a), 0.0f, std::sin(a)},
                                           .lookDirection = {std::sin(a), 0.0f, std::cos(a * 1.3f)},
                                           .moveSpeed = 2.0f + static_cast<float>(i % 7) * 0.1f,
                                           .moveSpeedMultiplier = 0.1f};
    }
    return rows;
}

void BM_MoveJob(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    hm::jobs::ScopedThreadCount threads(static_cast<int>(state.range(1)));
    std::vector<Row> rows = Rows(count);
    // The look directions turn a little every frame, so no row ever settles on its goal.
    float dt = hm::bench::Opaque(BattleBench::kFrameTime);
    auto frame = [&rows, dt] {
        UnitMoveSystem::ComputeMovementJob job{rows.data(), dt};
        hm::jobs::ScheduleParallelFor(static_cast<int>(rows.size()), UnitMoveSystem::kBatchSize,
                                      [job](int index) { job.Execute(index); })
            .Complete();
        for (Row& row : rows) row.lookDirection = -row.lookDirection;
    };
    for (int i = 0; i < 5; ++i) frame();  // the workers awake
    for (auto _ : state) frame();
    const float sum = rows.front().velocity.x + rows.back().rotation.w;
    hm::bench::Keep(sum);
    hm::bench::Require(state, std::isfinite(sum) && rows.front().velocity.x != 0.0f, "the job moved nothing");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_MoveJob)->ArgNames({"units", "threads"})->ArgsProduct({{kUnits}, {1, 8}})->Unit(benchmark::kMicrosecond);

// 10,000 units on the bench, kept for the thread counts; released by main, before the statics go.
BattleBench* bench = nullptr;

void ReleaseBattle() {
    delete bench;
    bench = nullptr;
}

BattleBench& Battle(benchmark::State& state) {
    if (bench) return *bench;
    hm::core::Log::SetErrorsOnly(true);
    bench = new BattleBench();
    std::vector<BattleBench::SpawnArgs> all;
    for (int i = 0; i < kUnits; ++i)
        all.push_back({.unitType = i % 2 == 0 ? "Zombie" : "Police",
                       .spawnPoint = {static_cast<float>(i % 100) * 1.4f - 70.0f, 0.0f, static_cast<float>(i / 100) * 1.4f - 70.0f}});
    size_t placed = 0;
    for (size_t first = 0; first < all.size(); first += 1000)
        placed += bench->PlaceMany({all.begin() + static_cast<std::ptrdiff_t>(first),
                                    all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), first + 1000))})
                      .size();
    hm::bench::Require(state, placed == all.size(), "not every unit spawned");
    for (EntityID id : bench->AllUnits()) bench->Get<UnitComponent>(id).lookDirection = {1.0f, 0.0f, 0.5f};
    return *bench;
}

void BM_MoveStep(benchmark::State& state) {
    BattleBench& bench = Battle(state);
    hm::jobs::ScopedThreadCount threads(static_cast<int>(state.range(1)));
    UnitMoveSystem& move = bench.System<UnitMoveSystem>();
    const float dt = hm::bench::Opaque(BattleBench::kFrameTime);
    auto frame = [&move, dt] {
        move.OnUpdate(dt);
        move.CompleteJobs();
    };
    for (int i = 0; i < 5; ++i) frame();
    const long long before = hm::test::Allocations();
    for (auto _ : state) frame();
    const long long allocations = hm::test::Allocations() - before;
    hm::bench::Require(state, move.Rows().Length() == kUnits, "not every unit was packed");
    hm::bench::Keep(move.Rows()[0].rotation);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kUnits);
    hm::bench::Report(state, "allocs_per_frame",
                      static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1)));
}
BENCHMARK(BM_MoveStep)->ArgNames({"units", "threads"})->ArgsProduct({{kUnits}, {1, 8}})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return hm::bench::RunThenRelease(argc, argv, &ReleaseBattle); }
