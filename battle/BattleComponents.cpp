/*
 * Ties the class names written in scene, template and asset files to the C++ types of the battle
 * layer, so that loading can get from a name to a type. Scene components go into the registry the
 * caller passes in, while systems, contexts, other assets and events go through calls that take no
 * engine or registry. Several features are split between the two sides, with providers among the
 * components and systems among the assets, so a new feature may need an entry on each. No call
 * here uses the result of an earlier one.
 */
#include "battle/BattleComponents.h"

#include "battle/field/animation/AnimatorLayer.h"
#include "battle/field/constructions/ConstructionComponents.h"
#include "battle/field/constructions/ConstructionSpawnSystems.h"
#include "battle/field/camera/CameraComponent.h"
#include "battle/field/camera/CameraDisableSystem.h"
#include "battle/field/camera/CameraMovementComponent.h"
#include "battle/field/camera/CameraMovementSystem.h"
#include "battle/field/camera/CameraStateSystem.h"
#include "battle/field/camera/SwitchCameraSystem.h"
#include "battle/field/level/LevelInitializer.h"
#include "battle/field/lifetime/LifetimeSystem.h"
#include "battle/field/worldui/WorldUIComponents.h"
#include "battle/field/worldui/WorldUIMovementSystem.h"
#include "battle/units/components/WorldContextAsset.h"
#include "battle/field/effects/BuffEffectSystem.h"
#include "battle/field/effects/ParticleSystemBatchedEmitter.h"
#include "battle/field/sound/SoundAsset.h"
#include "battle/field/sound/SoundManager.h"
#include "battle/field/sound/SoundSystems.h"
#include "battle/field/champion/MegaKnightControl.h"
#include "battle/field/champion/MegaKnightSystems.h"
#include "battle/field/input/TouchSystem.h"
#include "battle/field/installer/UnitSystemsInstaller.h"
#include "battle/field/level/CalcUnitsCountSystem.h"
#include "battle/field/level/LevelCompletionSystem.h"
#include "battle/field/level/LevelRevealSystems.h"
#include "battle/field/level/LevelTimeSystems.h"
#include "battle/field/spawn/ActionOnClickSystem.h"
#include "battle/field/spawn/ZombieSpawnOnClickSystem.h"
#include "battle/field/spawn/ZombieTypeSystem.h"
#include "battle/field/spawn/UnitSpawnPointUseSystem.h"
#include "battle/field/spawn/UnitSpawnPoints.h"
#include "battle/field/levelmap/ColliderButton.h"
#include "battle/field/missions/DailyMissionsBattleTrackers.h"
#include "battle/field/leaderboard/KillTargetsChallengeSystem.h"
#include "battle/field/levelmap/LevelMapComponents.h"
#include "battle/field/levelmap/LevelMapSystem.h"
#include "battle/field/location/LocationControl.h"
#include "battle/field/location/LocationGeneratorElement.h"
#include "battle/field/autospawn/AutoSpawnSystems.h"
#include "battle/field/autospawn/ZombieBonusOnRankUpSystem.h"
#include "battle/field/bot/BotAutoSpawnZombiesSystem.h"
#include "battle/field/bones/BoneCollectorSystems.h"
#include "battle/field/bones/BonePileSystems.h"
#include "battle/field/effects/CurrencyEffectComponents.h"
#include "battle/field/effects/SpawnCurrencyEffectSystem.h"
#include "battle/field/worldui/WorldUIComponents.h"
#include "battle/field/ranks/RankUpSystem.h"
#include "battle/units/components/UnitControl.h"
#include "battle/units/grid/QuadrantRebuilder.h"
#include "battle/units/grid/FlowFieldTarget.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

// The strings leave out the C++ namespace, so the names form one flat set: the entry
// "LocationControl" stands for Scripts::LocationGenerator::LocationControl. A type added from
// another namespace therefore needs a class name that is not yet in this list. The string is the
// part that assets spell: a class can be renamed in C++ while its string stays, but a changed
// string has to be changed in the assets that use it too.
void RegisterBattleComponents(hm::engine::ComponentRegistry& registry) {
    registry.Register<UnitControl>("UnitControl");
    registry.Register<UnitStatusControl>("UnitStatusControl");
    registry.Register<Components::UnitReloadingBar>("UnitReloadingBar");
    registry.Register<ExtraUnitFeature>("ExtraUnitFeature");
    registry.Register<AttackEffectPoint>("AttackEffectPoint");
    // A template chooses its kind of animation by which of these two names it uses. Both classes
    // implement IAnimator, so code that calls Play through that interface need not know which one
    // it has.
    registry.Register<AnimatorLayer>("AnimatorLayer");
    registry.Register<MeshAnimatorLayer>("MeshAnimatorLayer");
    registry.Register<MegaKnightControl>("MegaKnightControl");
    registry.Register<QuadrantRebuilder>("QuadrantRebuilder");
    registry.Register<SpecialFlowFieldTargetProvider>("SpecialFlowFieldTargetProvider");
    // These are the scene side of the level map; LevelMapSystem and LevelMapContext are registered
    // in RegisterBattleAssets.
    registry.Register<LevelMapPoints>("LevelMapPoints");
    registry.Register<LevelMapPointsProvider>("LevelMapPointsProvider");
    registry.Register<LevelProvider>("LevelProvider");
    registry.Register<ColliderButton>("ColliderButton");
    namespace Construction = BWK::Hollowmere::ECS::Code::Construction;
    // The Construction alias is local to this function, which is why RegisterBattleAssets declares
    // it again for the city's systems.
    registry.Register<Construction::ConstructionProvider>("ConstructionProvider");
    registry.Register<Construction::ConstructionInfo>("ConstructionInfo");
    registry.Register<Construction::ConstructionSpawnPointsProvider>("ConstructionSpawnPointsProvider");
    namespace Generator = BWK::Hollowmere::Scripts::LocationGenerator;
    registry.Register<Generator::LocationControl>("LocationControl");
    registry.Register<Generator::LocationControlRoot>("LocationControlRoot");
    registry.Register<Generator::LocationGeneratorElement>("LocationGeneratorElement");
    registry.Register<Generator::LocationGeneratorElementReference>("LocationGeneratorElementReference");
    registry.Register<Generator::LocationGeneratorSpawnPoint>("LocationGeneratorSpawnPoint");
    // Camera, WorldUI and Lifetime need no alias, because name lookup starts in the namespace
    // around this function and works outwards. Their systems are registered under the same short
    // qualifiers in RegisterBattleAssets.
    registry.Register<Camera::CameraComponentProvider>("CameraComponentProvider");
    registry.Register<Camera::CameraMovementProvider>("CameraMovementProvider");
    registry.Register<Camera::CityCameraProvider>("CityCameraProvider");
    registry.Register<Camera::LevelMapCameraProvider>("LevelMapCameraProvider");
    registry.Register<WorldUI::WorldUIProvider>("WorldUIProvider");
    registry.Register<WorldUI::WorldUIParentProvider>("WorldUIParentProvider");
    registry.Register<Lifetime::LifetimeProvider>("LifetimeProvider");
    // The name comes from the class's own constant instead of a literal, so C++ code that uses
    // kTypeName follows a change made there. Assets that spell the name out do not.
    registry.Register<UnitSystemsInstaller>(UnitSystemsInstaller::kTypeName);
    namespace UnitSpawn = BWK::Hollowmere::ECS::Code::UnitSpawn;
    registry.Register<UnitSpawn::UnitSpawnPointProvider>("UnitSpawnPointProvider");
    registry.Register<UnitSpawn::GraveyardSpawnPointProvider>("GraveyardSpawnPointProvider");
    namespace CurrencyEffects = BWK::Hollowmere::ECS::Code::CurrencyEffects;
    registry.Register<CurrencyEffects::CurrencyEffectProvider>("CurrencyEffectProvider");
    registry.Register<CurrencyEffects::CurrencyEffectTargetProvider>("CurrencyEffectTargetProvider");
    registry.Register<Effects::ParticleSystemBatchedEmitter>("ParticleSystemBatchedEmitter");
    // SoundManager is a scene component and so belongs in this list, while the sound assets and
    // the systems that play sounds go into the module registry.
    registry.Register<BWK::Hollowmere::Scripts::SoundManager>("SoundManager");
}

// Takes no registry because ModuleRegistry is reached through static calls, unlike the component
// registry above. It already runs RegisterLevelAssets, so a caller needs one or the other: calling
// both would register the level's names a second time.
void RegisterBattleAssets() {
    // Spelled in full because the using-declaration that shortens ModuleRegistry takes effect only
    // after these two calls.
    Velloran::Install::ModuleRegistry::Register<LevelMap::LevelMapSystem>("LevelMapSystem");
    Velloran::Install::ModuleRegistry::Register<LevelMap::LevelMapContext>("LevelMapContext");
    namespace Construction = BWK::Hollowmere::ECS::Code::Construction;
    using Velloran::Install::ModuleRegistry;
    ModuleRegistry::Register<Construction::ConstructionSpawnPointUseSystem>("ConstructionSpawnPointUseSystem");
    ModuleRegistry::Register<Construction::ConstructionSpawnSystem>("ConstructionSpawnSystem");
    ModuleRegistry::Register<Construction::ConstructionSelectSystem>("ConstructionSelectSystem");
    ModuleRegistry::Register<Construction::ConstructionLockSystem>("ConstructionLockSystem");
    ModuleRegistry::Register<Construction::ConstructionNotificationSystem>("ConstructionNotificationSystem");
    // Events go through their own function template and not through ModuleRegistry, so an event
    // added together with a system needs a call of this kind as well as the system's Register.
    Skerrow::Globals::RegisterScriptableGlobalEvent<Construction::ConstructionSpawnRequestedEvent>(
        "ConstructionSpawnRequestedEvent");
    ModuleRegistry::Register<BWK::Hollowmere::Scripts::LocationGenerator::LocationGeneratorUnitAsset>(
        "LocationGeneratorUnitAsset");
    RegisterLevelAssets();
    ModuleRegistry::Register<BWK::Hollowmere::ECS::Code::UnitSpawn::UnitSpawnPointUseSystem>("UnitSpawnPointUseSystem");
    ModuleRegistry::Register<Camera::CameraStateSystem>("CameraStateSystem");
    ModuleRegistry::Register<Camera::CameraMovementSystem>("CameraMovementSystem");
    ModuleRegistry::Register<Camera::CameraDisableSystem>("CameraDisableSystem");
    ModuleRegistry::Register<Camera::SwitchCameraSystem>("SwitchCameraSystem");
    // Despite its name this is not part of RegisterLevelAssets. A test that loads only the level
    // set gets no entry from this file for LevelInitializer, the camera systems or
    // WorldContextAsset, and has to register those it needs itself.
    ModuleRegistry::Register<Level::LevelInitializer>("LevelInitializer");
    ModuleRegistry::Register<WorldUI::WorldUIMovementSystem>("WorldUIMovementSystem");
    ModuleRegistry::Register<Lifetime::LifetimeSystem>("LifetimeSystem");
    ModuleRegistry::Register<WorldContextAsset>(WorldContextAsset::kTypeName);
    ModuleRegistry::Register<Effects::BuffEffectSystem>("BuffEffectSystem");
    // The module registry holds more than systems: these sound assets and the contexts share it,
    // so a new asset's name must differ from the system names too.
    ModuleRegistry::Register<BWK::Hollowmere::Scripts::SingleSoundAsset>("SingleSoundAsset");
    ModuleRegistry::Register<BWK::Hollowmere::Scripts::ArraySoundAsset>("ArraySoundAsset");
    ModuleRegistry::Register<Sound::PlaySoundOnRankUpSystem>("PlaySoundOnRankUpSystem");
    ModuleRegistry::Register<Sound::PlaySoundOnZombieSpawnSystem>("PlaySoundOnZombieSpawnSystem");
    ModuleRegistry::Register<Sound::PlaySoundOnZombieRiseSystem>("PlaySoundOnZombieRiseSystem");
    Skerrow::Globals::RegisterScriptableGlobalEvent<Camera::SetCameraStateEvent>("SetCameraStateEvent");
}

// Uses the same two kinds of call as RegisterBattleAssets, first for systems and contexts, then
// for events, and ends by letting two other features add their own entries. What is added here
// reaches both the full game set and the tests that load only the level.
void RegisterLevelAssets() {
    using Velloran::Install::ModuleRegistry;
    using Skerrow::Globals::RegisterScriptableGlobalEvent;
    ModuleRegistry::Register<Level::LevelCompletionSystem>("LevelCompletionSystem");
    ModuleRegistry::Register<Level::LevelTimeSystem>("LevelTimeSystem");
    ModuleRegistry::Register<Level::LevelTimeOverFailSystem>("LevelTimeOverFailSystem");
    ModuleRegistry::Register<Level::CalcUnitsCountSystem>("CalcUnitsCountSystem");
    ModuleRegistry::Register<Level::UnitShowInStatsSystem>("UnitShowInStatsSystem");
    ModuleRegistry::Register<Level::LevelBossRevealSystem>("LevelBossRevealSystem");
    ModuleRegistry::Register<Level::LevelUnitRevealSystem>("LevelUnitRevealSystem");
    ModuleRegistry::Register<TouchInput::TouchSystem>("TouchSystem");
    ModuleRegistry::Register<ZombieSpawn::ZombieTypeSystem>("ZombieTypeSystem");
    ModuleRegistry::Register<ZombieSpawn::ActionOnClickSystem>("ActionOnClickSystem");
    ModuleRegistry::Register<ZombieSpawn::ZombieSpawnOnClickSystem>("ZombieSpawnOnClickSystem");
    // This name differs from "AutoSpawnZombiesSystem", registered further down, only by its
    // prefix. They are separate types in separate namespaces, so an asset has to spell the one it
    // means exactly.
    ModuleRegistry::Register<Bot::BotAutoSpawnZombiesSystem>("BotAutoSpawnZombiesSystem");
    ModuleRegistry::Register<Progression::RankUpSystem>("RankUpSystem");
    // The bone systems belong with BoneSpawnRequestedEvent, registered among the events below;
    // moving them to another set means moving that event with them.
    ModuleRegistry::Register<Systems::Bones::BoneSpawnSystem>("BoneSpawnSystem");
    ModuleRegistry::Register<Systems::Bones::BoneLimitDestroySystem>("BoneLimitDestroySystem");
    ModuleRegistry::Register<Systems::Bones::BoneDestroySystem>("BoneDestroySystem");
    ModuleRegistry::Register<Systems::Bones::BoneCollectorLifetimeSystem>("BoneCollectorLifetimeSystem");
    ModuleRegistry::Register<Systems::Bones::BoneCollectorCollectSystem>("BoneCollectorCollectSystem");
    ModuleRegistry::Register<Systems::Bones::BoneCollectorRenderSystem>("BoneCollectorRenderSystem");
    namespace CurrencyEffects = BWK::Hollowmere::ECS::Code::CurrencyEffects;
    // The context and the system are here, but CurrencyEffectProvider and
    // CurrencyEffectTargetProvider are scene components. A test that loads scenes with currency
    // effects therefore needs RegisterBattleComponents as well as this function.
    ModuleRegistry::Register<CurrencyEffects::CurrencyEffectsContext>("CurrencyEffectsContext");
    ModuleRegistry::Register<CurrencyEffects::SpawnCurrencyEffectSystem>("SpawnCurrencyEffectSystem");
    ModuleRegistry::Register<ZombieSpawn::AutoSpawnZombiesSystem>("AutoSpawnZombiesSystem");
    ModuleRegistry::Register<ZombieSpawn::CalcTimeSinceLastZombieSpawnSystem>("CalcTimeSinceLastZombieSpawnSystem");
    ModuleRegistry::Register<ZombieSpawn::CalcTimeWhileEnergyIsFullSystem>("CalcTimeWhileEnergyIsFullSystem");
    ModuleRegistry::Register<ZombieSpawn::ZombieBonusOnRankUpSystem>("ZombieBonusOnRankUpSystem");
    ModuleRegistry::Register<Systems::Champion::MegaKnightLifetimeSystem>("MegaKnightLifetimeSystem");
    RegisterScriptableGlobalEvent<Events::BoneSpawnRequestedEvent>("BoneSpawnRequestedEvent");
    RegisterScriptableGlobalEvent<Level::AddedExtraPlayEvent>("AddedExtraPlayEvent");
    RegisterScriptableGlobalEvent<TouchInput::TouchEvent>("TouchEvent");
    RegisterScriptableGlobalEvent<ZombieSpawn::ChangeActionOnClickTypeEvent>("ChangeActionOnClickTypeEvent");
    RegisterScriptableGlobalEvent<ZombieSpawn::ZombieSpawnRejectedEvent>("ZombieSpawnRejectedEvent");
    RegisterScriptableGlobalEvent<Events::UnitSpawnRequestedEvent>("UnitSpawnRequestedEvent");
    RegisterScriptableGlobalEvent<Events::UnitSpawnedEvent>("UnitSpawnedEvent");
    RegisterScriptableGlobalEvent<Events::UnitKilledEvent>("UnitKilledEvent");
    // The names these two calls register are not spelled in this function, so look in the daily
    // mission and leaderboard code for a tracker that seems to be absent. Being called from here,
    // both also run for tests that load only the level set.
    DailyMissions::RegisterDailyMissionsBattleTrackers();
    Leaderboard::RegisterLeaderboardBattleTrackers();
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
