#pragma once
// What the tests of the special units, the effects and the sounds add to the battle bench: the
// setups of their systems over the bench's events, factories for them, and unit templates with
// a feature panel.
//
//   auto systems = Specials::AfterGrid(BattleBench::CoreSystems(),
//                                      {Specials::Feature<BunkerLifetimeSystem>()});
//   BattleBench bench({.systems = systems, .extraUnitRows = {...}});
//
// BattleBench::UnitSystems() holds them all (UnitSystemList::Specials(), right before the name
// list); a test that wants one alone puts it right after the grid of CoreSystems(), where it sees
// the same events in the same frames.

#include <memory>
#include <string>
#include <vector>

#include "battle/field/effects/BattleEffectSystems.h"
#include "battle/field/features/UnitFeatureSystems.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing::Specials {

Systems::Features::FeatureSetup FeatureSetupOf(BattleBench& bench);
Effects::EffectSetup EffectSetupOf(BattleBench& bench);

template <class TSystem>
BattleBench::SystemFactory Feature() {
    return [](BattleBench& bench) { return std::make_shared<TSystem>(FeatureSetupOf(bench)); };
}
template <class TSystem>
BattleBench::SystemFactory Effect() {
    return [](BattleBench& bench) { return std::make_shared<TSystem>(EffectSetupOf(bench)); };
}

// `systems` with `extra` inserted right after the grid (BattleBench::kAfterGrid).
std::vector<BattleBench::SystemFactory> AfterGrid(std::vector<BattleBench::SystemFactory> systems,
                                                  const std::vector<BattleBench::SystemFactory>& extra);

// A unit template "tests/Panel_Unit": a fixture with a feature panel "Panel" whose label
// "Panel/Value" is a WorldText. Call before the first spawn of a row that names it.
inline constexpr const char* kPanelTemplate = "tests/Panel_Unit";
void AddPanelTemplate(BattleBench& bench);

// The text of a unit's feature panel and whether panel and label are shown.
struct PanelView {
    bool canvasShown = false;
    bool valueShown = false;
    std::string text;
};
PanelView PanelOf(BattleBench& bench, EntityID unit);

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing::Specials
