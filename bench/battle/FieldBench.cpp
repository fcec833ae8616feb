// The battlefield's economy in a heavy frame on the battle bench (tests/battle/support/
// FieldFrame.h): 100 damaged and 100 killed humans, their blood and brains, 100 bone piles on a
// full field (as many trimmed), the collectors and 100 brains pop-ups under the world-UI canvas.
// A burst is the three frames it takes (delivery, the reactions, the piles and pop-ups); timed are
// the field's systems in those frames, from the first reaction to the pop-ups (the standing
// units, grid and physics of the same frames are left out), reported against the 1 ms target;
// "whole_ms" is the three frames whole. Quiet frames between bursts let every label land, untimed. That a warm burst allocates nothing is
// asserted in tests/battle (FieldSteadyFrame), not measured here.

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/Bench.h"
#include "platform/core/Log.h"
#include "tests/battle/support/FieldFrame.h"

namespace {

using BWK::Hollowmere::ECS::Code::Simulation::Testing::FieldFrame;
using Clock = std::chrono::steady_clock;

constexpr double kTargetMs = 1.0;

void BM_FieldBurst100Kills(benchmark::State& state) {
    hm::core::Log::SetErrorsOnly(true);
    FieldFrame frame;
    double whole = 0;
    double field = 0;
    size_t labels = 0;
    for (auto _ : state) {
        const double before = frame.FieldSeconds();
        const Clock::time_point start = Clock::now();
        frame.Burst();
        whole += std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(frame.FieldSeconds() - before);
        field += frame.FieldSeconds() - before;
        labels += frame.StandingLabels();
        frame.Settle();
        frame.ResetTime();
    }
    if (!hm::bench::Require(state, labels > 0, "the burst showed no pop-up")) return;
    hm::bench::Keep(labels);
    const double iterations = static_cast<double>(state.iterations());
    hm::bench::Report(state, "of_target", field * 1000.0 / iterations / kTargetMs);
    hm::bench::Report(state, "whole_ms", whole * 1000.0 / iterations);
}
BENCHMARK(BM_FieldBurst100Kills)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(40);

}  // namespace
