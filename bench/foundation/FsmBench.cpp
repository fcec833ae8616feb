// Fsm::Execute over 5,000 units in the zombie machine's shape: 6 states, 12 transitions. Every
// frame an eighth of the units get the event that moves them on (the state systems' work, not
// timed); the timed part is the machine's system: Execute and the refresh after it. It allocates
// nothing (tests/allocations checks it; "allocs_per_frame" shows it). Target: at most 0.3 ms per
// frame.

#include <benchmark/benchmark.h>

#include "bench/support/Bench.h"
#include "tests/allocations/FsmFrame.h"
#include "tests/support/AllocationCounter.h"

namespace {

using hm::test::frames::FsmFrame;

void FsmExecute(benchmark::State& state) {
    FsmFrame machine;
    long long allocations = 0;
    const long long entered = hm::test::frames::fsm_frame::entered;
    for (auto _ : state) {
        state.PauseTiming();
        machine.RaiseEvents();
        const long long before = hm::test::Allocations();
        state.ResumeTiming();
        machine.Execute();
        allocations += hm::test::Allocations() - before;
    }
    const auto frames = static_cast<long long>(state.iterations());
    const long long transitions = hm::test::frames::fsm_frame::entered - entered;
    hm::bench::Report(state, "allocs_per_frame", static_cast<double>(allocations) / static_cast<double>(frames));
    hm::bench::Report(state, "transitions_per_frame", static_cast<double>(transitions) / static_cast<double>(frames));
    hm::bench::Require(state, transitions == FsmFrame::kTransitionsPerFrame * frames,
                       "the machine did not make every transition its events ask for");
}

}  // namespace

BENCHMARK(FsmExecute)->Unit(benchmark::kMicrosecond);
