/*
 * Runs a fixed fight and times the combat part of each frame. The constructor puts probes into the
 * full unit system list, places zombies and humans in a repeating pattern, sorts their ids by kind
 * and warms the bench up. Each frame then raises the same set of attacks before stepping the
 * bench, so the load does not drift from frame to frame.
 */
#include "tests/battle/support/CombatFrame.h"

#include <stdexcept>

#include "battle/units/components/UnitHealthComponents.h"
#include "meta/models/units/UnitDef.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

namespace {

Units::UnitDef Row(const char* key, const char* side) {
    Units::UnitDef row;
    row.key = key;
    row.category = side;
    // Converted to a string because comparing two `const char*` values would compare addresses,
    // not text.
    row.behaviour = std::string(side) == "zombie" ? "zombie" : "human_defender";
    row.prefab = "units/Zombie";
    // Floats near 1e7 are 1 apart, so whole hits register exactly; near 1e8 they are 8 apart and a
    // hit of 2 would round away.
    row.baseHealth = 1e7f;  // nobody dies, and a hit of 2 still shows in a float: every frame is the same
    row.attackType = Units::AttackType::Melee;
    return row;
}

std::vector<Units::UnitDef> Rows() {
    Units::UnitDef brawler = Row("Bench_Brawler", "zombie");
    brawler.baseDamage = 3;
    brawler.baseCritDamageMultiplier = 50;
    Units::UnitDef splasher = Row("Bench_Splasher", "zombie");
    splasher.baseDamage = 3;
    splasher.splashDamage = 2;
    splasher.splashProbability = 50;
    splasher.splashCount = 3;
    splasher.attackDamageRadius = 2.5f;
    splasher.attackDamageAngle = 180;
    Units::UnitDef human = Row("Bench_Human", "human");
    human.hasBlood = true;
    return {brawler, splasher, human};
}

}  // namespace

// Positions are computed from list sizes. With five combat systems, the start probe goes in at
// `first` and shifts them to first + 1 through first + 5; the end probe then goes in at first + 5,
// ahead of the fifth, which stays untimed.
CombatFrame::CombatFrame() {
    std::vector<BattleBench::SystemFactory> systems = BattleBench::UnitSystems();
    const auto combat = static_cast<std::ptrdiff_t>(BattleBench::CombatSystems().size());
    auto start = start_;
    auto end = end_;
    // The combat part follows the buff systems.
    const auto first = BattleBench::kAfterGrid + static_cast<std::ptrdiff_t>(BattleBench::BuffSystems().size());
    systems.insert(systems.begin() + first, [start](BattleBench&) { return start; });
    // Before the logic's currency add, which ends the combat part.
    systems.insert(systems.begin() + first + combat, [end](BattleBench&) { return end; });
    start_->onUpdate = [this] { started_ = Clock::now(); };
    end_->onUpdate = [this] { combatSeconds_ += std::chrono::duration<double>(Clock::now() - started_).count(); };
    bench_ = std::make_unique<BattleBench>(BattleBench::Options{.systems = systems, .extraUnitRows = Rows()});

    // Rows of four: brawler, human, splasher, human ... one unit width apart, so a splash finds
    // its three humans and everything stays inside the field.
    std::vector<BattleBench::SpawnArgs> requests;
    // Odd indices become humans and even ones alternate between the zombie kinds, so the counts
    // match the constants when kHumans is twice kZombiesPerKind.
    const int units = 2 * kZombiesPerKind + kHumans;
    constexpr int perRow = 40;
    for (int i = 0; i < units; ++i) {
        const char* key = i % 2 == 1 ? "Bench_Human" : (i % 4 == 0 ? "Bench_Brawler" : "Bench_Splasher");
        requests.push_back({.unitType = key,
                            .spawnPoint = {static_cast<float>(i % perRow) * 1.2f - 24.0f, 0.0f,
                                           static_cast<float>(i / perRow) * 1.2f - 15.0f},
                            .rotation = glm::quat(1, 0, 0, 0)});
    }
    const std::vector<EntityID> ids = bench_->PlaceMany(requests);
    if (ids.size() != requests.size()) throw std::runtime_error("[CombatFrame] not every unit spawned");
    // Repeats the index rule used for the requests and relies on ids coming back in request order;
    // change both together.
    for (size_t i = 0; i < ids.size(); ++i)
        (i % 2 == 1 ? humans_ : (i % 4 == 0 ? melee_ : splash_)).push_back(ids[i]);
    // The grid has seen everyone, the event batches and components have their steady sizes.
    for (int i = 0; i < 30; ++i) Frame();
    ResetTime();
}

// Targets follow from the placement. Brawler i stands at index 4i and hits human 2i at 4i + 1,
// then human 2i + 1 at 4i + 3 with a crit in round 1. Splasher i at 4i + 2 hits that second human
// each round, with splash in round 0. The modulo wraps the index and needs at least one human.
void CombatFrame::RaiseAttacks() {
    auto& attacked = bench_->EventSet().attacked;
    const size_t humans = humans_.size();
    for (int round = 0; round < kAttacksPerZombie; ++round) {
        for (size_t i = 0; i < melee_.size(); ++i)
            attacked.NextFrame({.attackerEntityID = melee_[i],
                                .targetEntityID = humans_[(2 * i + static_cast<size_t>(round)) % humans],
                                .crit = round == 1});
        for (size_t i = 0; i < splash_.size(); ++i)
            attacked.NextFrame({.attackerEntityID = splash_[i],
                                .targetEntityID = humans_[(2 * i + 1) % humans],
                                .splash = round == 0});
    }
}

void CombatFrame::Frame() {
    RaiseAttacks();
    bench_->Step();
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
