#include "battle/field/installer/UnitSystemsInstaller.h"

#include <algorithm>
#include <utility>

#include "battle/field/autospawn/ZombieBonusOnRankUpSystem.h"
#include "battle/field/bones/BoneSpawnRequestedEvent.h"
#include "battle/field/installer/SpecialSystems.h"
#include "battle/field/spawn/ZombieSpawnOnClickSystem.h"
#include "battle/units/buffs/BuffReactionSystems.h"
#include "battle/units/buffs/FeatureBuffSystems.h"
#include "battle/units/buffs/UnitBuffSystem.h"
#include "battle/units/components/UnitEvents.h"
#include "battle/units/components/WorldContext.h"
#include "battle/units/components/WorldContextAsset.h"
#include "battle/units/grid/QuadrantLateSystem.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "battle/units/grid/UnitMoveSystem.h"
#include "battle/units/grid/UnitPatrolSystem.h"
#include "battle/units/presentation/UnitPresentationSystems.h"
#include "battle/units/presentation/UnitStatusSystems.h"
#include "battle/units/rules/AttackDamageSystems.h"
#include "battle/units/rules/BulletSystems.h"
#include "battle/units/rules/EconomyReactionSystems.h"
#include "battle/units/rules/TransformSystems.h"
#include "battle/units/rules/UnitComputeSystem.h"
#include "battle/units/rules/UnitHealthSystems.h"
#include "battle/units/rules/UnitSpawnSystem.h"
#include "battle/units/states/UnitFsmSystems.h"
#include "battle/units/states/UnitStateSystems.h"
#include "foundation/drops/module/DropSystemModule.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/MainInstallerPreload.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/CurrencyAddEvent.h"
#include "meta/models/units/UnitBuffModel.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/progression/AddMegaKnightPointsEvent.h"
#include "meta/world/Chances.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/Runner.h"
#include "platform/ecs/SystemsGroup.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

using namespace Systems;
using namespace Systems::Units;
using namespace Systems::UnitStates;
using namespace Systems::UnitStateMachines;

struct UnitSystemsInstaller::OwnEvents {
    Events::UnitAttackedEvent attacked;
    Events::UnitBulletAttackRequestedEvent bulletAttackRequested;
    Events::UnitBulletAttackedEvent bulletAttacked;
    Events::UnitDodgedEvent dodged;
    Events::UnitDamageRequestedEvent damageRequested;
    Events::UnitDamageResistedEvent damageResisted;
    Events::UnitDamagedEvent damaged;
    Events::UnitDestroyRequestedEvent destroyRequested;
    Events::UnitDisableRequestedEvent disableRequested;
    Events::UnitHealRequestedEvent healRequested;
    Events::UnitHealedEvent healed;
    Events::UnitAddBuffRequestedEvent addBuffRequested;
    Events::UnitRemoveBuffRequestedEvent removeBuffRequested;
    Events::UnitBuffAddedEvent buffAdded;
    Events::UnitBuffRemovedEvent buffRemoved;
    Events::UnitAddShieldRequestedEvent addShieldRequested;
    Events::UnitShieldAddedEvent shieldAdded;
    Events::UnitShieldRemovedEvent shieldRemoved;
    Events::SpecialEffectRequestedEvent specialEffectRequested;
    Events::BoneSpawnRequestedEvent boneSpawnRequested;
    Progression::AddMegaKnightPointsEvent addMegaKnightPoints;
    Skerrow::Globals::GlobalVariableBigDouble globalBrains{{.name = "GlobalBrains", .customKey = ""}};
    // Stand-ins for list globals the scene does not name.
    Skerrow::Globals::GlobalVariableListString unitKeys{{.name = "UnitKeys", .customKey = ""}};
    Skerrow::Globals::GlobalVariableListString dropGuids{{.name = "DropGuids", .customKey = ""}};
    Skerrow::Globals::GlobalVariableListString locationDropGuids{{.name = "LocationDropGuids", .customKey = ""}};
};

UnitSystemsInstaller::UnitSystemsInstaller() = default;
UnitSystemsInstaller::~UnitSystemsInstaller() = default;

void UnitSystemsInstaller::Load(hm::engine::ComponentReader& reader) {
    names_.order = reader.Int("order");
    if (names_.order >= hm::ecs::World::kEventsGroupOrder) reader.Fail("order", "must be below the events group's 99999");
    names_.units = reader.String("units");
    names_.unitBuffs = reader.String("unitBuffs");
    names_.currencies = reader.String("currencies");
    names_.chances = reader.String("chances");
    names_.locationKey = reader.String("locationKey");
    names_.currencyAddEvent = reader.String("currencyAddEvent");
    names_.unitSpawnRequestedEvent = reader.String("unitSpawnRequestedEvent");
    names_.unitSpawnedEvent = reader.String("unitSpawnedEvent");
    names_.unitKilledEvent = reader.String("unitKilledEvent");
    names_.zombieSpawnOnClickSystem = reader.String("zombieSpawnOnClickSystem", "");
    names_.zombieBonusOnRankUpSystem = reader.String("zombieBonusOnRankUpSystem", "");
    names_.staticColliderLayerMask = reader.Int("staticColliderLayerMask", 0);
    names_.boneSpawnRequestedEvent = reader.String("boneSpawnRequestedEvent", "");
    names_.unitKeys = reader.String("unitKeys", "");
    names_.dropGuids = reader.String("dropGuids", "");
    names_.locationDropGuids = reader.String("locationDropGuids", "");
    names_.worldContext = reader.String("worldContext", "");
}

void UnitSystemsInstaller::OnEnable() {
    const std::shared_ptr<Velloran::Install::ScriptableAssetSet> assets = Velloran::Install::MainInstallerPreload::Assets();
    const std::string where = "[UnitSystemsInstaller] '" + GetSceneObject().Path() + "'";
    if (!assets) throw hm::core::InvalidOperationException(where + ": no asset set to find its models and events in");
    const auto load = [&]<class T>(const char* field, const std::string& name) -> T& {
        std::shared_ptr<T> asset;
        try {
            asset = assets->TryLoad<T>(name);
        } catch (const std::exception& e) {
            throw hm::core::InvalidOperationException(where + ", " + field + ": cannot load '" + name + "': " + e.what());
        }
        if (!asset) throw hm::core::InvalidOperationException(where + ", " + field + ": no asset '" + name + "' of its kind");
        return *asset;  // the set keeps it for the run
    };
    using Skerrow::Globals::ScriptableGlobal;
    auto& units = load.template operator()<Code::Units::UnitsModel>("units", names_.units);
    auto& buffs = load.template operator()<Code::Units::UnitBuffsModel>("unitBuffs", names_.unitBuffs);
    auto& currencies = load.template operator()<Currencies::CurrenciesModel>("currencies", names_.currencies);
    auto& chances = load.template operator()<Chances::ChancesModel>("chances", names_.chances);
    auto& locationKey = load.template operator()<ScriptableGlobal<Skerrow::Globals::GlobalVariableString>>(
                                "locationKey", names_.locationKey).Global();
    auto& currencyAdd = load.template operator()<ScriptableGlobal<Currencies::CurrencyAddEvent>>(
                                "currencyAddEvent", names_.currencyAddEvent).Global();
    auto& spawnRequested = load.template operator()<ScriptableGlobal<Events::UnitSpawnRequestedEvent>>(
                                   "unitSpawnRequestedEvent", names_.unitSpawnRequestedEvent).Global();
    auto& spawned = load.template operator()<ScriptableGlobal<Events::UnitSpawnedEvent>>(
                            "unitSpawnedEvent", names_.unitSpawnedEvent).Global();
    auto& killed = load.template operator()<ScriptableGlobal<Events::UnitKilledEvent>>(
                           "unitKilledEvent", names_.unitKilledEvent).Global();
    ZombieSpawn::ZombieSpawnOnClickSystem* tap =
        names_.zombieSpawnOnClickSystem.empty()
            ? nullptr
            : &load.template operator()<ZombieSpawn::ZombieSpawnOnClickSystem>("zombieSpawnOnClickSystem",
                                                                               names_.zombieSpawnOnClickSystem);
    ZombieSpawn::ZombieBonusOnRankUpSystem* rankUpBonus =
        names_.zombieBonusOnRankUpSystem.empty()
            ? nullptr
            : &load.template operator()<ZombieSpawn::ZombieBonusOnRankUpSystem>("zombieBonusOnRankUpSystem",
                                                                                names_.zombieBonusOnRankUpSystem);

    events_ = std::make_unique<OwnEvents>();
    OwnEvents& e = *events_;
    using ListString = Skerrow::Globals::GlobalVariableListString;
    const auto list = [&](const char* field, const std::string& name, ListString& own) -> ListString& {
        return name.empty() ? own : load.template operator()<ScriptableGlobal<ListString>>(field, name).Global();
    };
    ListString& unitKeys = list("unitKeys", names_.unitKeys, e.unitKeys);
    ListString& dropGuids = list("dropGuids", names_.dropGuids, e.dropGuids);
    ListString& locationDropGuids = list("locationDropGuids", names_.locationDropGuids, e.locationDropGuids);
    // The bone piles' systems run in the scene's own installer and read the kills' requests there.
    Events::BoneSpawnRequestedEvent& boneSpawnRequested =
        names_.boneSpawnRequestedEvent.empty()
            ? e.boneSpawnRequested
            : load.template operator()<ScriptableGlobal<Events::BoneSpawnRequestedEvent>>(
                       "boneSpawnRequestedEvent", names_.boneSpawnRequestedEvent).Global();
    auto& drops = Velloran::DropSystem::Module::DropSystemModule::Instance().DropController();
    auto status = std::make_shared<UnitStatusSystem>(
        UnitStatusSystem::Setup{.damageRequestedEvent = &e.damageRequested, .healedEvent = &e.healed});
    const WorldContext context =
        names_.worldContext.empty()
            ? WorldContext{.staticColliderLayerMask = names_.staticColliderLayerMask,
                           .zombieVisibilityLayerMask = names_.staticColliderLayerMask,
                           .humansVisibilityLayerMask = names_.staticColliderLayerMask}
            : load.template operator()<WorldContextAsset>("worldContext", names_.worldContext).Masks();
    const int walls = context.staticColliderLayerMask;
    auto grid = std::make_shared<QuadrantSystem>(QuadrantSystem::Setup{.staticColliderLayerMask = walls});
    const EconomyReactionSetup reactions{.currencies = &currencies,
                                         .chances = &chances,
                                         .locationKey = &locationKey,
                                         .globalBrains = &e.globalBrains,
                                         .currencyAddEvent = &currencyAdd,
                                         .boneSpawnRequestedEvent = &boneSpawnRequested,
                                         .addMegaKnightPointsEvent = &e.addMegaKnightPoints,
                                         .unitSpawnRequestedEvent = &spawnRequested,
                                         .unitDamagedEvent = &e.damaged,
                                         .unitKilledEvent = &killed,
                                         .unitDestroyRequestedEvent = &e.destroyRequested};
    const SpecialBuffSetup special{.unitBuffsModel = &buffs,
                                   .unitBuffAddedEvent = &e.buffAdded,
                                   .unitBuffRemovedEvent = &e.buffRemoved,
                                   .unitSpawnRequestedEvent = &spawnRequested,
                                   .unitAttackedEvent = &e.attacked,
                                   .unitHealRequestedEvent = &e.healRequested};
    const BuffReactionSetup handOut{.addBuffRequestedEvent = &e.addBuffRequested,
                                    .quadrantSystem = grid.get(),
                                    .unitSpawnedEvent = &spawned,
                                    .unitAttackedEvent = &e.attacked,
                                    .unitKilledEvent = &killed,
                                    .unitDamagedEvent = &e.damaged,
                                    .unitDamageRequestedEvent = &e.damageRequested};
    std::vector<std::shared_ptr<hm::ecs::Initializer>> systems{
        std::make_shared<UnitSpawnSystem>(UnitSpawnSystem::Setup{.quadrantSystem = grid.get(),
                                                                 .units = &units,
                                                                 .unitSpawnRequestedEvent = &spawnRequested,
                                                                 .unitSpawnedEvent = &spawned,
                                                                 .unitDestroyRequestedEvent = &e.destroyRequested,
                                                                 .addBuffRequestedEvent = &e.addBuffRequested}),
        std::make_shared<UnitComputeSystem>(UnitComputeSystem::Setup{&units}),
        std::make_shared<SyncTransformsSystem>(),
        grid,
        // Buffs before combat: an invulnerability holds against the same frame's damage.
        std::make_shared<UnitBuffSystem>(UnitBuffSystem::Setup{.unitBuffsModel = &buffs,
                                                               .unitAddBuffRequestedEvent = &e.addBuffRequested,
                                                               .unitBuffAddedEvent = &e.buffAdded,
                                                               .unitBuffRemovedEvent = &e.buffRemoved,
                                                               .unitRemoveBuffRequestedEvent = &e.removeBuffRequested,
                                                               .unitDamageRequestedEvent = &e.damageRequested,
                                                               .unitHealRequestedEvent = &e.healRequested}),
        std::make_shared<BuffStunSystem>(special),
        std::make_shared<BuffMassInfectionSystem>(special),
        std::make_shared<BuffInvulnerabilitySystem>(special),
        std::make_shared<BuffVampireSystem>(special),
        std::make_shared<BuffBloodyMarkSystem>(special),
        std::make_shared<BuffBonesForDeathSystem>(special),
        std::make_shared<AddShieldOnShieldRequestSystem>(AddShieldOnShieldRequestSystem::Setup{
            .unitAddShieldRequestedEvent = &e.addShieldRequested, .unitShieldAddedEvent = &e.shieldAdded}),
        std::make_shared<AddInitialBuffSystem>(handOut),
        std::make_shared<AddBuffSelfOnAttackSystem>(handOut),
        std::make_shared<AddBuffSelfOnKillSystem>(handOut),
        std::make_shared<AddBuffOnDamageSystem>(handOut),
        std::make_shared<AddBuffOnSplashDamageSystem>(handOut),
        std::make_shared<AddBuffOnDeathDamageSystem>(handOut),
        std::make_shared<AddBuffAssociateOnAttackSystem>(handOut),
        std::make_shared<AddBuffAssociateSystem>(handOut),
        // Combat: attacks, damage, bullets, healing, the economy reactions, the destruction.
        std::make_shared<ApplyDamageOnAttackSystem>(ApplyDamageOnAttackSystem::Setup{.quadrantSystem = grid.get(),
                                                                                     .unitAttackedEvent = &e.attacked,
                                                                                     .unitDodgedEvent = &e.dodged,
                                                                                     .unitDamageResistedEvent = &e.damageResisted,
                                                                                     .unitDamageRequestedEvent = &e.damageRequested}),
        std::make_shared<ApplyDamageBackOnDamageSystem>(ApplyDamageBackOnDamageSystem::Setup{
            .unitDamagedEvent = &e.damaged, .unitDamageRequestedEvent = &e.damageRequested}),
        std::make_shared<ReturnDamageOnDamagedSystem>(ReturnDamageOnDamagedSystem::Setup{
            .unitDamagedEvent = &e.damaged, .unitDamageRequestedEvent = &e.damageRequested}),
        std::make_shared<ApplyDeathDamageOnKillSystem>(ApplyDeathDamageOnKillSystem::Setup{.quadrantSystem = grid.get(),
                                                                                           .unitDodgedEvent = &e.dodged,
                                                                                           .unitDamageResistedEvent = &e.damageResisted,
                                                                                           .unitDamageRequestedEvent = &e.damageRequested,
                                                                                           .unitKilledEvent = &killed}),
        std::make_shared<DestroyUnitOnKillSystem>(
            DestroyUnitOnKillSystem::Setup{.unitKilledEvent = &killed, .unitDestroyRequestedEvent = &e.destroyRequested}),
        std::make_shared<SpawnBulletAttackOnBulletAttackSystem>(
            SpawnBulletAttackOnBulletAttackSystem::Setup{&e.bulletAttackRequested}),
        std::make_shared<BulletAttackSystem>(BulletAttackSystem::Setup{
            .unitAttackedEvent = &e.attacked, .bulletAttackedEvent = &e.bulletAttacked, .quadrantSystem = grid.get()}),
        std::make_shared<UnitDamageSystem>(UnitDamageSystem::Setup{.damageRequestedEvent = &e.damageRequested,
                                                                   .unitDamagedEvent = &e.damaged,
                                                                   .unitKilledEvent = &killed,
                                                                   .unitShieldRemovedEvent = &e.shieldRemoved}),
        std::make_shared<UnitHealSystem>(
            UnitHealSystem::Setup{.unitHealRequestedEvent = &e.healRequested, .unitHealedEvent = &e.healed}),
        std::make_shared<UnitRegenSystem>(UnitRegenSystem::Setup{&e.healRequested}),
        std::make_shared<AddBloodOnHumanDamagedSystem>(reactions),
        std::make_shared<AddBrainsOnHumanKillSystem>(reactions),
        std::make_shared<ChanceAddBrainsOnZombieKillSystem>(reactions),
        std::make_shared<AddMegaKnightPointsOnAttackSystem>(reactions),
        std::make_shared<ChanceNecromancerRebornOnDeathSystem>(reactions),
        std::make_shared<ChanceSpawnZombieOnHumanKillSystem>(reactions),
        std::make_shared<SpawnOnDeadUnitSystem>(reactions),
        std::make_shared<SpawnBoneOnUnitDestroySystem>(reactions),
        // Reads destroy requests while their units still resolve.
        std::make_shared<UnitNameSystem>(UnitNameSystem::Setup{
            .unitSpawnedEvent = &spawned, .unitDestroyRequestedEvent = &e.destroyRequested, .unitKeys = &unitKeys}),
        std::make_shared<UnitDestroySystem>(UnitDestroySystem::Setup{&e.destroyRequested}),
        // The unit states, the patrol, the two machines, movement.
        std::make_shared<UnitAnimateSpawningSystem>(),
        std::make_shared<UnitIdleSystem>(SightSetup{.worldContext = context}),
        std::make_shared<UnitSearchEnemySystem>(SightSetup{.worldContext = context}),
        std::make_shared<UnitFollowEnemySystem>(),
        std::make_shared<UnitSmartFollowEnemySystem>(SightSetup{.worldContext = context}),
        std::make_shared<UnitAttackEnemySystem>(UnitAttackEnemySystem::Setup{.unitAttackedEvent = &e.attacked,
                                                                             .unitBulletAttackRequestedEvent = &e.bulletAttackRequested,
                                                                             .specialEffectRequestedEvent = &e.specialEffectRequested,
                                                                             .unitKilledEvent = &killed}),
        std::make_shared<UnitReloadSystem>(),
        std::make_shared<UnitEscapeSystem>(grid.get()),
        std::make_shared<UnitDeadSystem>(&e.destroyRequested),
        std::make_shared<UnitDisableSystem>(&e.disableRequested),
        std::make_shared<UnitEnableSystem>(),
        std::make_shared<UnitPatrolSystem>(UnitPatrolSystem::Setup{.worldContext = context, .quadrantSystem = grid.get()}),
        std::make_shared<HumanDefenderFsmSystem>(),
        std::make_shared<ZombieFsmSystem>(),
        std::make_shared<UnitMoveSystem>(),
        // What the frame's results look like: colour, scale, animation speed, bars, drops.
        std::make_shared<UnitColorSystem>(UnitColorSystem::Setup{
            .unitBuffAddedEvent = &e.buffAdded, .unitBuffRemovedEvent = &e.buffRemoved, .unitDamagedEvent = &e.damaged}),
        std::make_shared<UnitScaleSystem>(
            UnitScaleSystem::Setup{.unitBuffAddedEvent = &e.buffAdded, .unitBuffRemovedEvent = &e.buffRemoved}),
        std::make_shared<UnitDynamicAnimationSystem>(
            UnitDynamicAnimationSystem::Setup{.unitBuffAddedEvent = &e.buffAdded, .unitBuffRemovedEvent = &e.buffRemoved}),
        status,
        std::make_shared<UnitStackingBuffStatusSystem>(UnitStackingBuffStatusSystem::Setup{.unitBuffAddedEvent = &e.buffAdded,
                                                                                           .unitBuffRemovedEvent = &e.buffRemoved,
                                                                                           .unitBuffsModel = &buffs,
                                                                                           .unitStatusSystem = status.get(),
                                                                                           .unitKilledEvent = &killed}),
        std::make_shared<UnitDropOnDeadSystem>(UnitDropOnDeadSystem::Setup{.unitKilledEvent = &killed,
                                                                           .dropGuids = &dropGuids,
                                                                           .dropController = &drops,
                                                                           .assets = &hm::engine::Engine::Instance().GetAssets()}),
        std::make_shared<LocationDropOnUnitDeadSystem>(LocationDropOnUnitDeadSystem::Setup{
            .unitKilledEvent = &killed, .dropGuids = &locationDropGuids, .dropController = &drops}),
        std::make_shared<QuadrantLateSystem>(QuadrantLateSystem::Setup{grid.get()}),
        std::make_shared<ApplyTransformSystem>(),
    };
    // ---- The special units' features, the effects and the unit sounds (SpecialSystems.h) ----
    // One block, right before the name list and the destroy rule.
    {
        const SpecialSystemsSetup specials{
            .features = {.unitSpawnedEvent = &spawned,
                         .unitKilledEvent = &killed,
                         .unitAttackedEvent = &e.attacked,
                         .unitSpawnRequestedEvent = &spawnRequested,
                         .unitAddBuffRequestedEvent = &e.addBuffRequested,
                         .quadrantSystem = grid.get()},
            .reactions = reactions,
            .effects = {.unitKilledEvent = &killed,
                        .unitDestroyRequestedEvent = &e.destroyRequested,
                        .unitDisableRequestedEvent = &e.disableRequested,
                        .unitDodgedEvent = &e.dodged,
                        .unitSpawnedEvent = &spawned,
                        .specialEffectRequestedEvent = &e.specialEffectRequested,
                        .unitAttackedEvent = &e.attacked,
                        .unitDamagedEvent = &e.damaged,
                        .unitShieldAddedEvent = &e.shieldAdded,
                        .unitShieldRemovedEvent = &e.shieldRemoved,
                        .unitBuffAddedEvent = &e.buffAdded,
                        .unitBuffRemovedEvent = &e.buffRemoved},
            .sounds = {.unitAttackedEvent = &e.attacked,
                       .unitDamageRequestedEvent = &e.damageRequested,
                       .unitKilledEvent = &killed,
                       .assets = assets.get()}};
        const auto names = std::find_if(systems.begin(), systems.end(), [](const auto& system) {
            return dynamic_cast<const UnitNameSystem*>(system.get()) != nullptr;
        });
        const std::vector<std::shared_ptr<hm::ecs::Initializer>> block = SpecialSystems(specials);
        systems.insert(names, block.begin(), block.end());
    }
    hm::ecs::World& world = hm::ecs::World::Default();
    hm::ecs::SystemsGroup& group = world.AddSystemsGroup(names_.order);
    for (const auto& system : systems) group.Add(system);
    if (tap != nullptr) tap->SetWalkableArea(grid.get());
    if (rankUpBonus != nullptr) rankUpBonus->SetWalkableArea(grid.get());
    world_ = &world;
    group_ = &group;
}

void UnitSystemsInstaller::OnDisable() {
    hm::ecs::SystemsGroup* group = std::exchange(group_, nullptr);
    hm::ecs::World* world = std::exchange(world_, nullptr);
    if (group != nullptr) {
        const auto& worlds = hm::ecs::Runner::Worlds();
        // A world already gone (a test's reset) took the group with it.
        if (std::find(worlds.begin(), worlds.end(), world) != worlds.end()) world->RemoveSystemsGroup(*group);
    }
    events_.reset();
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
