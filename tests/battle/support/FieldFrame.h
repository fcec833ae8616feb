#pragma once
// A heavy frame of the battlefield's economy on the battle bench, shared by the allocation test
// and the field benchmark: 100 standing humans, each damaged and killed in the same frame (100
// UnitDamagedEvents, 100 UnitKilledEvents and their 100 destroy requests, the units kept so the
// next burst finds them again). The economy reactions pay blood and brains with pop-ups and ask
// for 100 bone piles; the currency system applies the gains; the field lays and trims piles
// (the limit of 100 is reached after the first burst), runs four collectors and shows the
// pop-ups under a world-UI canvas with a counter per currency.
//
//   FieldFrame frame;     // placed, and warmed up by a few bursts
//   frame.Burst();        // raise the burst, step the three frames it takes (delivery; reactions;
//                         // piles and pop-ups)
//   frame.Settle();       // quiet frames until every label has landed and every pile is claimed or trimmed
//   frame.FieldSeconds(); // time spent from the first reaction to the pop-ups so far

#include <chrono>
#include <memory>
#include <vector>

#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

class FieldFrame {
public:
    static constexpr int kHumans = 100;
    static constexpr int kCollectors = 4;
    static constexpr int kQuietFrames = 150;  // longer than a label's appearance and flight

    FieldFrame();
    ~FieldFrame();

    void Burst();
    void Settle();
    BattleBench& Bench() { return *bench_; }
    size_t Piles();
    size_t StandingLabels();
    double FieldSeconds() const { return fieldSeconds_; }
    void ResetTime() { fieldSeconds_ = 0; }

private:
    using Clock = std::chrono::steady_clock;

    struct Globals;
    std::unique_ptr<Globals> globals_;
    std::unique_ptr<BattleBench> bench_;
    hm::engine::SceneObject* canvas_ = nullptr;
    EntityID zombie_{};
    std::vector<EntityID> humans_;
    std::shared_ptr<FrameProbe> start_ = std::make_shared<FrameProbe>();
    std::shared_ptr<FrameProbe> end_ = std::make_shared<FrameProbe>();
    Clock::time_point started_{};
    double fieldSeconds_ = 0;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
