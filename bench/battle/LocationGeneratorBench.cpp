// The town of the largest shipped location (Location_10, Kingsreach) generated as the level
// start does: advanced in slices of 20 ms of real time, one slice a frame. Reports the slices the
// generation took (target: at most 10), the steps a slice held (all of them when the town fits
// one slice), the steps a 20 ms slice holds at the measured pace, and the whole generation's time. The scene load itself is outside the timing; every iteration loads it afresh, so every
// iteration generates the whole town.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "battle/field/location/LocationControl.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneOperation.h"
#include "tests/battle/support/BattleBench.h"

namespace {

using BWK::Hollowmere::ECS::Code::Simulation::Testing::BattleBench;
using BWK::Hollowmere::Scripts::LocationGenerator::LocationControl;
using BWK::Hollowmere::Scripts::LocationGenerator::LocationGenerationSlicer;
using Clock = std::chrono::steady_clock;

constexpr const char* kScene = "Location_10";
constexpr const char* kControlRoot = "Kingsreach";

LocationControl* LoadTown(BattleBench& bench) {
    hm::engine::SceneManager& scenes = bench.GetEngine().Scenes();
    auto operation = scenes.LoadSceneAsync(kScene);
    for (int i = 0; i < 120 && !operation->IsDone(); ++i) bench.Step();
    hm::engine::Scene* scene = scenes.GetSceneByName(kScene);
    if (!operation->Succeeded() || scene == nullptr) return nullptr;
    LocationControl* control = LocationControl::FindInScene(*scene, kControlRoot);
    if (control) control->GetSceneObject().SetActive(true);
    return control;
}

void BM_GenerateLargestTown(benchmark::State& state) {
    hm::core::Log::SetErrorsOnly(true);
    BattleBench bench({.systems = {}});
    double seconds = 0.0;
    long long slices = 0, steps = 0, fullSlices = 0, stepsInFullSlices = 0;
    int maxSlices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LocationControl* control = LoadTown(bench);
        if (control == nullptr) {
            state.SkipWithError("Location_10 or its control root Kingsreach did not load");
            break;
        }
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        LocationGenerationSlicer slicer(*control);
        while (slicer.Slice()) {
            ++fullSlices;  // a slice that ran out of time; the last one ends early
            stepsInFullSlices += slicer.StepsInLastSlice();
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        slices += slicer.Slices();
        steps += slicer.Steps();
        maxSlices = std::max(maxSlices, slicer.Slices());
        if (control->Elements().empty() || control->Elements().back()->InstantiatedElement() == nullptr)
            state.SkipWithError("the town was not generated");
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    if (n == 0) return;
    state.counters["ms"] = benchmark::Counter(seconds * 1000.0 / n);
    state.counters["slices"] = benchmark::Counter(static_cast<double>(slices) / n);
    state.counters["max_slices"] = benchmark::Counter(maxSlices);
    state.counters["steps"] = benchmark::Counter(static_cast<double>(steps) / n);
    // How many steps of this town one 20 ms slice holds at the measured pace.
    state.counters["steps_per_20ms"] = benchmark::Counter(
        seconds > 0 ? static_cast<double>(steps) / (seconds / static_cast<double>(LocationGenerationSlicer::kSliceSeconds)) : 0.0);
    // With no slice running out of time, the whole town fits one slice: its steps are the figure.
    state.counters["steps_per_slice"] = benchmark::Counter(
        fullSlices > 0 ? static_cast<double>(stepsInFullSlices) / static_cast<double>(fullSlices)
                       : static_cast<double>(steps) / n);
}
BENCHMARK(BM_GenerateLargestTown)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
