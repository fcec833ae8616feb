// The buff systems' share of a battle frame on the battle bench (tests/battle/support/BuffFrame.h):
//   BM_BuffFrame10000Units3Buffs     the buff bookkeeping over 10,000 units with three buffs each
//                                    (per-row caches, expiry walk, damage and heal ticks), against 1 ms;
//   BM_AssociateTimer1000Units       AddBuffAssociateSystem over 1,000 zombies handing out their
//                                    aura every second (range query, requests), against 0.5 ms;
//   BM_AssociateEveryFrame1000Units  the same with a frequency of 0: one range query per unit per
//                                    frame, the rule as it stands (no target; shown beside the timer).
// Each is timed between probes around the measured system, so the rest of the frame is left out.
// That the frames allocate nothing is asserted in tests/battle (UnitsSteadyFrameAllocationTest).

#include <benchmark/benchmark.h>

#include "bench/support/Bench.h"
#include "platform/core/Log.h"
#include "tests/battle/support/BuffFrame.h"

namespace {

using BWK::Hollowmere::ECS::Code::Simulation::Testing::AssociateFrame;
using BWK::Hollowmere::ECS::Code::Simulation::Testing::BuffFrame;

// Runs the frames, reports the mean against `targetMs` (0: none) and the work done per frame.
template <class TFrame, class TCount>
void Run(benchmark::State& state, TFrame& frame, double targetMs, TCount count, const char* nothing) {
    size_t work = 0;
    for (auto _ : state) {
        const double start = frame.Seconds();
        frame.Frame();
        state.SetIterationTime(frame.Seconds() - start);
        work += count(frame);
    }
    if (!hm::bench::Require(state, work > 0, nothing)) return;
    const double iterations = static_cast<double>(state.iterations());
    const double ms = frame.Seconds() * 1000.0 / iterations;
    if (targetMs > 0) hm::bench::Report(state, "of_target", ms / targetMs);
    hm::bench::Report(state, "per_frame", static_cast<double>(work) / iterations);
}

void BM_BuffFrame10000Units3Buffs(benchmark::State& state) {
    hm::core::Log::SetErrorsOnly(true);
    BuffFrame frame(10000);
    Run(
        state, frame, 1.0, [](BuffFrame& f) { return f.TicksLastFrame(); }, "the buffs raised no ticks");
}
BENCHMARK(BM_BuffFrame10000Units3Buffs)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_AssociateTimer1000Units(benchmark::State& state) {
    hm::core::Log::SetErrorsOnly(true);
    AssociateFrame frame(1000, 1.0f);
    Run(
        state, frame, 0.5, [](AssociateFrame& f) { return f.RequestsLastFrame(); }, "no aura handed out");
}
BENCHMARK(BM_AssociateTimer1000Units)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_AssociateEveryFrame1000Units(benchmark::State& state) {
    hm::core::Log::SetErrorsOnly(true);
    AssociateFrame frame(1000, 0.0f);
    Run(
        state, frame, 0.0, [](AssociateFrame& f) { return f.RequestsLastFrame(); }, "no aura handed out");
}
BENCHMARK(BM_AssociateEveryFrame1000Units)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
