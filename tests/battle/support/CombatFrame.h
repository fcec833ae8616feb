#pragma once
// A steady combat frame on the battle bench, shared by the steady-frame allocation test and the
// combat benchmark: 250 melee and 250 splash zombies among 500 humans that do not die; each frame
// every zombie announces two attacks (1,000 in all, half of them splashes on up to three humans),
// so the frame's combat systems resolve 1,000 attacks, the damage of the frame before, blood and
// the currency adds. Probes around the combat systems time their share of the frame.
//
//   CombatFrame frame;     // placed and warmed up
//   frame.Frame();         // raise the attacks, step one frame
//   frame.CombatSeconds(); // time spent in the combat systems so far

#include <chrono>
#include <memory>
#include <vector>

#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

class CombatFrame {
public:
    static constexpr int kZombiesPerKind = 250;
    static constexpr int kHumans = 500;
    static constexpr int kAttacksPerZombie = 2;

    CombatFrame();

    void RaiseAttacks();
    // RaiseAttacks, then one frame.
    void Frame();
    double CombatSeconds() const { return combatSeconds_; }
    void ResetTime() { combatSeconds_ = 0; }
    BattleBench& Bench() { return *bench_; }
    const std::vector<EntityID>& Humans() const { return humans_; }

private:
    using Clock = std::chrono::steady_clock;

    std::shared_ptr<FrameProbe> start_ = std::make_shared<FrameProbe>();
    std::shared_ptr<FrameProbe> end_ = std::make_shared<FrameProbe>();
    std::unique_ptr<BattleBench> bench_;
    std::vector<EntityID> melee_, splash_, humans_;
    Clock::time_point started_{};
    double combatSeconds_ = 0;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
