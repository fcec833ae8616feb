#pragma once
// Combat tests on the battle bench: rows made in code beside the shipped ones, and the timing of
// one link of a chain. An event raised between two Steps is read during the second Step, and what
// the systems raise then is the current batch once that Step has returned:
//
//   bench.EventSet().attacked.NextFrame({...});
//   bench.Step(2);   // damageRequested.BatchedChanges(): the requests of that attack
//   bench.Step();    // damaged / killed
//   bench.Step();    // the kill's reactions (currency, destroy requests, death damage ...)

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/components/UnitMarkers.h"
#include "meta/models/units/UnitDef.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

using Components::HealthComponent;
using Components::ShieldComponent;
using Components::TransformComponent;
using Components::UnitComponent;

// A plain row on the shipped zombie's template: health 1000, no damage.
inline Units::UnitDef CombatRow(std::string key, std::string category) {
    Units::UnitDef row;
    row.key = std::move(key);
    row.behaviour = category == "zombie" ? "zombie" : "human_defender";
    row.category = std::move(category);
    row.prefab = "units/Zombie";
    row.baseHealth = 1000;
    row.attackType = Units::AttackType::Melee;
    return row;
}

// The combat rules over the core systems only: nothing steers, turns or kills through a state
// machine, so a unit stays where and as the test put it (a zombie's Died stays visible).
inline std::vector<BattleBench::SystemFactory> RulesOnly() {
    std::vector<BattleBench::SystemFactory> systems = BattleBench::CoreSystems();
    const std::vector<BattleBench::SystemFactory> combat = BattleBench::CombatSystems();
    systems.insert(systems.begin() + BattleBench::kAfterGrid, combat.begin(), combat.end());
    return systems;
}

// The copies of an event's current batch.
template <class TEvent>
std::vector<typename TEvent::Args> Batch(const TEvent& event) {
    return event.BatchedChanges();
}

// Steps one frame at a time until `done` holds, at most `frames`; whether it came true.
template <class TPredicate>
bool StepUntil(BattleBench& bench, int frames, TPredicate done) {
    for (int i = 0; i < frames; ++i) {
        bench.Step();
        if (done()) return true;
    }
    return false;
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
