#pragma once
// A battle at scale on the battle bench, shared by the determinism test and the scale benchmark:
// a horde of zombies attacking a town of humans, both sides mixed melee and ranged, from a fixed
// seed, with the game's whole unit frame (UnitSystemList::All() and the logic's currency system).
//
// The town stands in the east half: blocks of houses (walls on the bench's wall layer) with
// streets between them, where the humans stand (police, army and shotgunners shooting bullets;
// footballers and torchbearers fighting hand to hand). The horde starts in the west half
// (plain, toxic and vampire zombies in melee, and spitters of the bench's own row that shoot).
// Its pools are filled at the start for a fight of its size (PrewarmPools), so a steady frame
// builds no object. Every frame the battle keeps its size: as many units as fell are requested again, zombies from
// the graveyard at the west edge, humans from the town's east edge, so a frame at 10,000 units
// stays a frame at about 10,000 units however long it runs (units the rules raise, such as
// zombies risen from the dead, come on top).
//
//   ScaleBattle battle({.units = 2000});   // placed (its units spawn in its first frames)
//   battle.Step(1000);                     // frames, refilled after each
//   battle.Hash();                         // positions, health, currencies and every event so far
//
// Randomness: the bench's seeded engine random (crit, dodge, buff and spawn rolls) and the
// battle's own generator for the layout and the refills; the result does not depend on the
// worker thread count.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Connection.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

class ScaleBattle {
public:
    struct Options {
        int units = 1000;  // zombies and humans, half each
        std::uint32_t seed = BattleBench::kSeed;
        // Above 0: every unit starts with this health, and as much at most, instead of its
        // row's, so that nobody falls for a long while (a battle whose make-up settles: the same
        // fights, shots and buffs over and over; a heal would otherwise cut the health down to
        // the row's). 0: the rows' health, units fall and are replaced.
        float health = 0.0f;
        // Probes between every update system time each one (SystemSeconds()); they cost a
        // little of the frame themselves.
        bool timeSystems = false;
    };
    // One system's share of the frames run since the last ResetTimes().
    struct SystemTime {
        std::string name;
        double seconds = 0.0;
        bool update = true;  // an update system (the others run outside the probed phase)
    };

    explicit ScaleBattle(Options options);
    ~ScaleBattle();

    // Frames, each followed by the refill requests.
    void Step(int frames = 1);
    // Over the units (id, position, health, in the world's order), the currencies' amounts and
    // the hash of every unit event read so far.
    std::uint64_t Hash();
    std::uint64_t EventHash() const { return eventHash_; }
    // Live units by side, the dying included.
    size_t Zombies();
    size_t Humans();
    // Events read in the frames so far: attacks, damage, kills.
    long long Attacks() const { return attacks_; }
    long long Damages() const { return damages_; }
    long long Kills() const { return kills_; }

    const std::vector<SystemTime>& SystemSeconds() const { return times_; }
    // With timeSystems, the frame's parts outside the update systems the same way: the scene
    // objects' callbacks, the physics step, the animators, the late systems, the frame-end delivery.
    const std::vector<SystemTime>& PhaseSeconds() const { return phases_; }
    void ResetTimes();
    BattleBench& Bench() { return *bench_; }

private:
    using Clock = std::chrono::steady_clock;

    std::vector<BattleBench::SystemFactory> Systems();
    void Place();
    void PrewarmPools();
    void Refill();
    BattleBench::SpawnArgs Request(bool zombie, glm::vec2 min, glm::vec2 max);
    glm::vec2 StreetPoint(glm::vec2 min, glm::vec2 max);
    void HashEvents();
    void TimePhases();
    float Uniform();

    Options options_;
    std::unique_ptr<BattleBench> bench_;
    void LiftMaxHealth();

    hm::ecs::Filter* zombies_ = nullptr;
    hm::ecs::Filter* humans_ = nullptr;
    hm::ecs::Filter* units_ = nullptr;
    std::uint64_t random_ = 0;
    std::uint64_t eventHash_ = 0;
    long long attacks_ = 0, damages_ = 0, kills_ = 0;
    size_t requestedLastFrame_[2] = {0, 0};  // zombies, humans: spawning in the coming frame
    std::vector<BattleBench::SpawnArgs> requests_;
    std::vector<SystemTime> times_;
    std::vector<std::shared_ptr<FrameProbe>> probes_;
    std::vector<SystemTime> phases_;
    std::vector<hm::core::Connection> phaseHooks_;
    Clock::time_point phaseStarted_{};
    Clock::time_point lastProbe_{};
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
