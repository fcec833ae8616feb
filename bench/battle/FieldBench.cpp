// The battlefield's economy in a heavy frame on the battle bench (tests/battle/support/
// FieldFrame.h): 100 damaged and 100 killed humans, their blood and brains, 100 bone piles on a
// full field (as many trimmed), the collectors and 100 brains pop-ups under the world-UI canvas.
// A burst is the three frames it takes (delivery, the reactions, the piles and pop-ups), timed whole,
// the standing units, grid and physics included, and reported against the 1 ms target. Quiet
// frames between bursts let every label land, untimed. That a warm burst allocates nothing is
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
    double seconds = 0;
    size_t labels = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        frame.Burst();
        const double burst = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(burst);
        seconds += burst;
        labels += frame.StandingLabels();
        frame.Settle();
    }
    if (!hm::bench::Require(state, labels > 0, "the burst showed no pop-up")) return;
    hm::bench::Keep(labels);
    const double ms = seconds * 1000.0 / static_cast<double>(state.iterations());
    hm::bench::Report(state, "of_target", ms / kTargetMs);
}
BENCHMARK(BM_FieldBurst100Kills)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(40);

}  // namespace
