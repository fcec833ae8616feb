// The whole battle frame at scale (tests/battle/support/ScaleBattle.h): a horde of zombies
// attacking a town of humans, both sides mixed melee and ranged, a fixed seed, the game's unit
// systems in the game's order, kept at its size by reinforcements.
//   - BM_BattleFrame: one frame (the unit systems, the grid's and movement's jobs, the physics
//     steps, the frame-end delivery, the refill requests) at 1,000 / 4,000 / 10,000 units on 1
//     and 8 worker threads, after 300 frames of battle; "of_goal" is the time over the goal of
//     0.5 / 2 / 4 ms (set for 8 threads), "allocs_per_frame" counts operator new, "peak_rss_mb"
//     is the process's peak resident memory so far (the heap is trimmed between battles, so at
//     10,000 units it is that battle's), "units" the units standing.
//   - BM_BattleFrame_8ThreadsVs1: 10,000 units, blocks of frames on 8 and on 1 worker threads
//     alternating; "speedup" is the 1-thread time over the 8-thread time.
//   - BM_SystemSplit: 1,000 and 10,000 units on 8 threads with a probe between every update system; one
//     counter per system with at least 1 % of the frame ("ms_<System>", in ms per frame), the
//     smaller ones together ("ms_other_systems"), the parts of the frame outside the update
//     systems ("ms_scene_objects_update", "ms_physics_step", "ms_animators", "ms_late_systems",
//     "ms_frame_end_delivery" ...) and what is left ("ms_rest": the frame loop, the objects
//     destroyed at the frame's end, the refill).
// The battle moves on from iteration to iteration (the cases of one size share it), so the
// repetitions measure later and later frames of one battle.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bench/support/Bench.h"
#include "platform/core/Log.h"
#include "platform/jobs/JobScheduler.h"
#include "tests/battle/support/ScaleBattle.h"
#include "tests/support/AllocationCounter.h"

namespace {

using BWK::Hollowmere::ECS::Code::Simulation::Testing::ScaleBattle;
using Clock = std::chrono::steady_clock;

constexpr int kWarmUpFrames = 300;  // the front lines meet, the pools and buffers at their size
constexpr int kFramesPerBlock = 10;

double GoalMs(int units) { return units <= 1000 ? 0.5 : units <= 4000 ? 2.0 : 4.0; }

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

// The battle of the last case, kept while the next case wants the same one.
struct Cached {
    int units = 0;
    bool timed = false;
    ScaleBattle* battle = nullptr;
};
Cached cached;

void ReleaseBattle() {
    delete cached.battle;
    cached = {};
    // The heap gives the freed battle's pages back, so that the peak of the next, larger battle
    // is its own and not the remains of the smaller ones before it.
    malloc_trim(0);
}

ScaleBattle& BattleOf(int units, bool timed) {
    if (cached.battle && cached.units == units && cached.timed == timed) return *cached.battle;
    ReleaseBattle();
    hm::core::Log::SetErrorsOnly(true);
    hm::jobs::ScopedThreadCount threads(8);
    cached = {units, timed, new ScaleBattle({.units = units, .timeSystems = timed})};
    cached.battle->Step(kWarmUpFrames);
    return *cached.battle;
}

void ReportFrame(benchmark::State& state, ScaleBattle& battle, int units, double seconds, long long allocations) {
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double ms = seconds * 1000.0 / iterations;
    hm::bench::Report(state, "ms", ms);
    hm::bench::Report(state, "of_goal", ms / GoalMs(units));
    hm::bench::Report(state, "allocs_per_frame", static_cast<double>(allocations) / iterations);
    hm::bench::Report(state, "peak_rss_mb", PeakRssMb());
    hm::bench::Report(state, "units", static_cast<double>(battle.Zombies() + battle.Humans()));
}

void BM_BattleFrame(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    ScaleBattle& battle = BattleOf(units, false);
    hm::jobs::ScopedThreadCount threads(static_cast<int>(state.range(1)));
    battle.Step(5);  // the workers of this count awake
    const long long attacks = battle.Attacks();
    const long long before = hm::test::Allocations();
    double seconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        battle.Step(1);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const long long allocations = hm::test::Allocations() - before;
    hm::bench::Require(state, battle.Attacks() > attacks, "nobody attacked: the battle is not on");
    ReportFrame(state, battle, units, seconds, allocations);
}
BENCHMARK(BM_BattleFrame)
    ->ArgNames({"units", "threads"})
    ->ArgsProduct({{1000, 4000, 10000}, {1, 8}})
    ->Unit(benchmark::kMillisecond);

void BM_BattleFrame_8ThreadsVs1(benchmark::State& state) {
    ScaleBattle& battle = BattleOf(10000, false);
    const auto block = [&battle](int threadCount) {
        hm::jobs::ScopedThreadCount threads(threadCount);
        battle.Step(kFramesPerBlock);
        return kFramesPerBlock;
    };
    block(8);  // wakes the workers of both counts
    block(1);
    hm::bench::Compare(
        state, "threads8", [&] { return block(8); }, "threads1", [&] { return block(1); });
    if (state.counters.count("ratio")) hm::bench::Report(state, "speedup", 1 / state.counters["ratio"]);
}
BENCHMARK(BM_BattleFrame_8ThreadsVs1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_SystemSplit(benchmark::State& state) {
    ScaleBattle& battle = BattleOf(static_cast<int>(state.range(0)), true);
    hm::jobs::ScopedThreadCount threads(8);
    battle.Step(5);
    battle.ResetTimes();
    double seconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        battle.Step(1);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double frameMs = seconds * 1000.0 / iterations;
    double systemsMs = 0.0, otherMs = 0.0;
    for (const ScaleBattle::SystemTime& time : battle.SystemSeconds()) {
        if (!time.update) continue;
        const double ms = time.seconds * 1000.0 / iterations;
        systemsMs += ms;
        if (ms >= 0.01 * frameMs)
            hm::bench::Report(state, "ms_" + time.name, ms);
        else
            otherMs += ms;
    }
    double phasesMs = 0.0;
    for (const ScaleBattle::SystemTime& time : battle.PhaseSeconds()) {
        const double ms = time.seconds * 1000.0 / iterations;
        phasesMs += ms;
        hm::bench::Report(state, "ms_" + time.name, ms);
    }
    hm::bench::Report(state, "ms", frameMs);
    hm::bench::Report(state, "ms_other_systems", otherMs);
    hm::bench::Report(state, "ms_rest", frameMs - systemsMs - phasesMs);
    hm::bench::Require(state, systemsMs > 0.0, "the probes timed nothing");
}
BENCHMARK(BM_SystemSplit)->ArgName("units")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return hm::bench::RunThenRelease(argc, argv, &ReleaseBattle); }
