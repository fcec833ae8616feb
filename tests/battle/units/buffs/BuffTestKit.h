#pragma once
// Buff tests on the battle bench: the buff systems with the combat rules over the core systems
// (nothing steers, no state machine consumes a state event, so a Stun or Died stays visible), and
// the requests' timing. A request raised between two Steps is delivered at the end of the first
// and applied during the second; its added event is then the current batch, read in the third:
//
//   bench.EventSet().addBuffRequested.NextFrame({.buffKey = "Test_Slow", .duration = 2, .targetID = id});
//   bench.Step(2);  // buffAdded.BatchedChanges(): the new entry; unit.buffs holds it
//   bench.Step();   // the special buffs have read the added event

#include <string>
#include <utility>
#include <vector>

#include "meta/models/units/UnitBuffDef.h"
#include "platform/engine/Engine.h"
#include "tests/battle/units/rules/CombatTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

// Core systems, then the buff systems and the combat rules at their place after the grid.
inline std::vector<BattleBench::SystemFactory> BuffRulesOnly() {
    std::vector<BattleBench::SystemFactory> systems = BattleBench::CoreSystems();
    std::vector<BattleBench::SystemFactory> rules = BattleBench::BuffSystems();
    const std::vector<BattleBench::SystemFactory> combat = BattleBench::CombatSystems();
    rules.insert(rules.end(), combat.begin(), combat.end());
    systems.insert(systems.begin() + BattleBench::kAfterGrid, rules.begin(), rules.end());
    return systems;
}

// A buff row that does nothing but carry its key.
inline Units::UnitBuffDef BuffRow(std::string key) {
    Units::UnitBuffDef row;
    row.key = std::move(key);
    return row;
}

inline float GameTime(BattleBench& bench) { return static_cast<float>(bench.GetEngine().GetTime().TimeSinceStart()); }

inline void AddBuff(BattleBench& bench, std::string key, float duration, EntityID target) {
    bench.EventSet().addBuffRequested.NextFrame({.buffKey = std::move(key), .duration = duration, .targetID = target});
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
