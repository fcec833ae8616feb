#pragma once
// Steady buff frames on the battle bench, shared by the steady-frame allocation test and the
// buff benchmark. Probes around the measured systems time their share of each frame.
//
// BuffFrame: `units` units (10,000 in the benchmark), each with three buffs that neither expire nor
// change: a poison ticking every 500 ms, a heal ticking every 250 ms (their start times spread over
// the period, so every frame has its share of ticks) and a permanent haste. Only the buff
// bookkeeping runs (the units are bare entities with a unit record and health: no scene object,
// no grid), so its frame is refreshing the per-row caches, walking every buff for expiry and
// raising the ticks' damage and heal requests.
//
// AssociateFrame: `units` zombies (1,000 in the benchmark) spread over the field, each handing out
// an associate buff in radius 3 every `frequency` seconds (0: every frame), with their timers
// spread over the period; spawn, parameters, transform sync and the grid run, and the probes time
// AddBuffAssociateSystem alone.
//
//   BuffFrame frame(10000);  // made and warmed up
//   frame.Frame();           // one frame
//   frame.Seconds();         // time spent in the measured system so far

#include <chrono>
#include <memory>
#include <vector>

#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

class TimedFrame {
public:
    void Frame() { bench_->Step(); }
    double Seconds() const { return seconds_; }
    void ResetTime() { seconds_ = 0; }
    BattleBench& Bench() { return *bench_; }
    const std::vector<EntityID>& Units() const { return units_; }

protected:
    using Clock = std::chrono::steady_clock;
    // `measured` wrapped in the two probes.
    std::vector<BattleBench::SystemFactory> Timed(std::vector<BattleBench::SystemFactory> systems, std::ptrdiff_t at,
                                                  BattleBench::SystemFactory measured);

    std::shared_ptr<FrameProbe> start_ = std::make_shared<FrameProbe>();
    std::shared_ptr<FrameProbe> end_ = std::make_shared<FrameProbe>();
    std::unique_ptr<BattleBench> bench_;
    std::vector<EntityID> units_;
    Clock::time_point started_{};
    double seconds_ = 0;
};

class BuffFrame final : public TimedFrame {
public:
    static constexpr int kBuffsPerUnit = 3;
    explicit BuffFrame(int units);
    // Damage and heal requests the buffs raised in the last frame.
    size_t TicksLastFrame();
};

class AssociateFrame final : public TimedFrame {
public:
    AssociateFrame(int units, float frequency);
    // Buff requests the hand-outs raised in the last frame.
    size_t RequestsLastFrame();
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
