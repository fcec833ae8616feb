// The combat systems' share of a battle frame on the battle bench (tests/battle/support/
// CombatFrame.h): 1,000 attacks announced every frame, a quarter of them splashes on up to three
// humans, resolved into damage requests, damage, blood and currency adds; timed from the first
// combat system to the last, so the grid, physics and spawning of the same frame are left out,
// and reported against the 1 ms target. That the frame allocates nothing is asserted in
// tests/battle (UnitsSteadyFrameAllocationTest), not measured here.

#include <benchmark/benchmark.h>

#include "battle/units/components/UnitHealthComponents.h"
#include "bench/support/Bench.h"
#include "platform/core/Log.h"
#include "tests/battle/support/CombatFrame.h"

namespace {

using BWK::Hollowmere::ECS::Code::Simulation::Components::HealthComponent;
using BWK::Hollowmere::ECS::Code::Simulation::Testing::CombatFrame;

constexpr double kTargetMs = 1.0;

void BM_CombatFrame1000Attacks(benchmark::State& state) {
    hm::core::Log::SetErrorsOnly(true);
    CombatFrame frame;
    const float before = frame.Bench().Get<HealthComponent>(frame.Humans()[0]).health;
    for (auto _ : state) {
        const double start = frame.CombatSeconds();
        frame.Frame();
        state.SetIterationTime(frame.CombatSeconds() - start);
    }
    const float after = frame.Bench().Get<HealthComponent>(frame.Humans()[0]).health;
    if (!hm::bench::Require(state, after < before, "the attacks dealt no damage")) return;
    const double ms = frame.CombatSeconds() * 1000.0 / static_cast<double>(state.iterations());
    hm::bench::Report(state, "of_target", ms / kTargetMs);
}
BENCHMARK(BM_CombatFrame1000Attacks)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
