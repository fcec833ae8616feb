#include "battle/BattleComponents.h"

#include "battle/field/animation/AnimatorLayer.h"
#include "battle/field/champion/MegaKnightControl.h"
#include "battle/field/levelmap/ColliderButton.h"
#include "battle/field/levelmap/LevelMapComponents.h"
#include "battle/field/levelmap/LevelMapSystem.h"
#include "battle/units/components/UnitControl.h"
#include "battle/units/grid/QuadrantRebuilder.h"
#include "battle/units/grid/FlowFieldTarget.h"
#include "foundation/install/ModuleRegistry.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

void RegisterBattleComponents(hm::engine::ComponentRegistry& registry) {
    registry.Register<UnitControl>("UnitControl");
    registry.Register<UnitStatusControl>("UnitStatusControl");
    registry.Register<Components::UnitReloadingBar>("UnitReloadingBar");
    registry.Register<ExtraUnitFeature>("ExtraUnitFeature");
    registry.Register<AttackEffectPoint>("AttackEffectPoint");
    registry.Register<AnimatorLayer>("AnimatorLayer");
    registry.Register<MeshAnimatorLayer>("MeshAnimatorLayer");
    registry.Register<MegaKnightControl>("MegaKnightControl");
    registry.Register<QuadrantRebuilder>("QuadrantRebuilder");
    registry.Register<SpecialFlowFieldTargetProvider>("SpecialFlowFieldTargetProvider");
    registry.Register<LevelMapPoints>("LevelMapPoints");
    registry.Register<LevelMapPointsProvider>("LevelMapPointsProvider");
    registry.Register<LevelProvider>("LevelProvider");
    registry.Register<ColliderButton>("ColliderButton");
}

void RegisterBattleAssets() {
    Velloran::Install::ModuleRegistry::Register<LevelMap::LevelMapSystem>("LevelMapSystem");
    Velloran::Install::ModuleRegistry::Register<LevelMap::LevelMapContext>("LevelMapContext");
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
