// Battle units on the battle bench (tests/battle/support/BattleBench.h):
//   - a frame that spawns 1,000 units (pooled objects warm, as in a running battle), with the
//     unit systems, the frame's physics steps and the event delivery, beside the same frame with
//     the units already standing; reported per frame and against the 60 fps frame budget;
//   - UnitComputeSystem over 10,000 units of 20 unit rows, per frame, against its 1 ms target.
// The steady frames allocate nothing; that is asserted in tests/battle, not timed here.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "battle/units/components/UnitComponent.h"
#include "battle/units/rules/UnitComputeSystem.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/core/Log.h"
#include "tests/battle/support/BattleBench.h"

namespace {

using BWK::Hollowmere::ECS::Code::Simulation::Components::UnitComponent;
using BWK::Hollowmere::ECS::Code::Simulation::Systems::Units::UnitComputeSystem;
using BWK::Hollowmere::ECS::Code::Simulation::Testing::BattleBench;
using BWK::Hollowmere::ECS::Code::Simulation::Testing::EntityID;
using Clock = std::chrono::steady_clock;

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr double kComputeTargetMs = 1.0;

// `count` requests over `rows` unit rows, on a square grid of points `spacing` apart around the
// field's centre.
std::vector<BattleBench::SpawnArgs> Requests(BattleBench& bench, int count, size_t rows, float spacing) {
    const std::vector<std::string>& keys = bench.UnitTypes().Keys();
    int side = 1;
    while (side * side < count) ++side;
    const float half = static_cast<float>(side - 1) * spacing * 0.5f;
    std::vector<BattleBench::SpawnArgs> requests;
    requests.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        requests.push_back({.unitType = keys[static_cast<size_t>(i) % std::min(rows, keys.size())],
                            .spawnPoint = {static_cast<float>(i % side) * spacing - half, 0.0f,
                                           static_cast<float>(i / side) * spacing - half}});
    return requests;
}

void ReportAgainst(benchmark::State& state, double totalSeconds, double targetMs, const char* name) {
    const double perIterationMs = totalSeconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["ms"] = benchmark::Counter(perIterationMs);
    state.counters[name] = benchmark::Counter(perIterationMs / targetMs);
}

void BM_FrameSpawning1000Units(benchmark::State& state) {
    hm::core::Log::SetErrorsOnly(true);
    BattleBench bench;
    const std::vector<BattleBench::SpawnArgs> requests = Requests(bench, 1000, bench.UnitTypes().Keys().size(), 1.5f);
    auto giveBack = [&bench] {
        for (EntityID id : bench.AllUnits()) bench.Remove(id);
        bench.Step(1);
    };
    // One round first: the pools then hold a copy of every template for each unit.
    if (bench.PlaceMany(requests).size() != requests.size()) state.SkipWithError("not every unit spawned");
    giveBack();

    double seconds = 0.0;
    size_t spawned = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& args : requests) bench.Request(args);
        bench.Step(1);  // the requests become the batch of the next frame
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        bench.Step(1);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        spawned += bench.UnitCount();
        giveBack();
        state.ResumeTiming();
    }
    if (spawned != requests.size() * static_cast<size_t>(state.iterations())) state.SkipWithError("a spawn was lost");
    state.SetItemsProcessed(static_cast<int64_t>(spawned));
    ReportAgainst(state, seconds, kFrameBudgetMs, "of_frame_budget");
}
BENCHMARK(BM_FrameSpawning1000Units)->Unit(benchmark::kMillisecond)->Iterations(30);

// The same frame with the 1,000 units already standing: what the spawning itself adds is the
// difference.
void BM_FrameWith1000UnitsStanding(benchmark::State& state) {
    hm::core::Log::SetErrorsOnly(true);
    BattleBench bench;
    const std::vector<BattleBench::SpawnArgs> requests = Requests(bench, 1000, bench.UnitTypes().Keys().size(), 1.5f);
    if (bench.PlaceMany(requests).size() != requests.size()) state.SkipWithError("not every unit spawned");
    bench.Step(10);
    double seconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        bench.Step(1);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    if (bench.UnitCount() != requests.size()) state.SkipWithError("a unit was lost");
    ReportAgainst(state, seconds, kFrameBudgetMs, "of_frame_budget");
}
BENCHMARK(BM_FrameWith1000UnitsStanding)->Unit(benchmark::kMillisecond);

void BM_UnitCompute10000UnitsOf20Rows(benchmark::State& state) {
    hm::core::Log::SetErrorsOnly(true);
    BattleBench bench;
    const std::vector<BattleBench::SpawnArgs> all = Requests(bench, 10000, 20, 1.4f);
    std::vector<EntityID> ids;
    for (size_t first = 0; first < all.size(); first += 1000) {
        const std::vector<BattleBench::SpawnArgs> batch(all.begin() + static_cast<std::ptrdiff_t>(first),
                                                        all.begin() + static_cast<std::ptrdiff_t>(first + 1000));
        for (EntityID id : bench.PlaceMany(batch)) ids.push_back(id);
    }
    if (ids.size() != all.size()) state.SkipWithError("not every unit spawned");
    // A third of the units carry buffs, so that the per-unit step is not a plain copy.
    for (size_t i = 0; i < ids.size(); i += 3) {
        UnitComponent& unit = bench.Get<UnitComponent>(ids[i]);
        unit.buffParametersMultiplier = {.damagePercent = 30, .speedPercent = -20, .attackSpeedPercent = 30};
        unit.buffParametersAdditive = {.allResists = 10};
    }
    UnitComputeSystem& compute = bench.System<UnitComputeSystem>();

    double seconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        compute.OnUpdate(BattleBench::kFrameTime);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::ClobberMemory();
    }
    float sum = 0.0f;
    for (size_t i = 0; i < ids.size(); i += 97) sum += bench.Get<UnitComponent>(ids[i]).parameters.speed;
    benchmark::DoNotOptimize(sum);
    if (!(sum > 0.0f)) state.SkipWithError("no parameters were computed");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(ids.size()));
    ReportAgainst(state, seconds, kComputeTargetMs, "of_1ms_target");
}
BENCHMARK(BM_UnitCompute10000UnitsOf20Rows)->Unit(benchmark::kMicrosecond);

}  // namespace
