/*
 * Builds the ordered factory list for a battle frame's unit systems, together with the context
 * that turns those factories into systems. The block functions create no system themselves: each
 * factory reads the setup when UnitSystemsContext::Build runs it, so the setup must be filled
 * before the first Build. The systems are connected by receiving pointers to the same event
 * objects and to one grid that the context makes on demand. All() splices the blocks into the
 * frame order, and Index() recomputes positions in that order from the block sizes, so a change to
 * how All() joins its blocks has to be matched in Index().
 */
#include "battle/field/installer/UnitSystemList.h"

#include "battle/field/effects/BattleEffectSystems.h"
#include "battle/field/features/UnitFeatureSystems.h"
#include "battle/field/sound/SoundSystems.h"
#include "battle/field/champion/MegaKnightSystems.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "battle/units/buffs/BuffReactionSystems.h"
#include "battle/units/buffs/FeatureBuffSystems.h"
#include "battle/units/buffs/UnitBuffSystem.h"
#include "battle/units/grid/QuadrantLateSystem.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "battle/units/grid/UnitMoveSystem.h"
#include "battle/units/grid/UnitPatrolSystem.h"
#include "battle/units/rules/AttackDamageSystems.h"
#include "battle/units/rules/BulletSystems.h"
#include "battle/units/rules/EconomyReactionSystems.h"
#include "battle/units/rules/TransformSystems.h"
#include "battle/units/rules/UnitComputeSystem.h"
#include "battle/units/rules/UnitHealthSystems.h"
#include "battle/units/rules/UnitSpawnSystem.h"
#include "battle/units/states/UnitFsmSystems.h"
#include "battle/units/states/UnitStateSystems.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

using namespace Systems;
using namespace Systems::Units;
using namespace Systems::UnitStates;
using namespace Systems::UnitStateMachines;

// ---- UnitSystemsSetup ----

void UnitSystemsSetup::PointAtEvents(UnitEventSet& e) {
    // Overwrites all 22 event pointers and leaves the models, drops and other fields alone. A
    // scene that shares some events with other systems must therefore set those pointers after
    // this call, or they are lost. Only addresses are taken, so the event set has to outlive every
    // system built from this setup. An event added to UnitEventSet needs its own line here,
    // otherwise its pointer keeps its old value, null by default.
    spawnRequested = &e.spawnRequested;
    spawned = &e.spawned;
    attacked = &e.attacked;
    bulletAttackRequested = &e.bulletAttackRequested;
    bulletAttacked = &e.bulletAttacked;
    dodged = &e.dodged;
    damageRequested = &e.damageRequested;
    damageResisted = &e.damageResisted;
    damaged = &e.damaged;
    killed = &e.killed;
    destroyRequested = &e.destroyRequested;
    disableRequested = &e.disableRequested;
    healRequested = &e.healRequested;
    healed = &e.healed;
    addBuffRequested = &e.addBuffRequested;
    removeBuffRequested = &e.removeBuffRequested;
    buffAdded = &e.buffAdded;
    buffRemoved = &e.buffRemoved;
    addShieldRequested = &e.addShieldRequested;
    shieldAdded = &e.shieldAdded;
    shieldRemoved = &e.shieldRemoved;
    specialEffectRequested = &e.specialEffectRequested;
}

// ---- UnitSystemsContext ----

std::shared_ptr<hm::ecs::Initializer> UnitSystemsContext::Build(const UnitSystemFactory& make) {
    // The factory runs before the push, so System<T>() called inside it sees only the systems
    // built earlier, never the one being made. If the factory throws, the list stays as it was.
    std::shared_ptr<hm::ecs::Initializer> system = make(*this);
    systems.push_back(system);
    return system;
}

// The reference stays good while the context, or another holder of the shared pointer, is alive.
// Systems receive the grid as a raw pointer taken from here, which does not keep it alive for
// them.
QuadrantSystem& UnitSystemsContext::Grid() { return *SharedGrid(); }

// Creates the grid on the first call and returns that same object afterwards. Creating it does not
// add it to `systems`: that happens when the last factory of the Grid() block goes through Build.
// A caller that builds single systems without that block has a grid that exists but is not in the
// list.
const std::shared_ptr<QuadrantSystem>& UnitSystemsContext::SharedGrid() {
    // The collider mask is read once, at this moment. Changing worldContext in the setup after the
    // first call no longer affects the grid, and the first call may come from any factory that
    // asks for the grid, not just from the Grid() block.
    if (!grid_)
        grid_ = std::make_shared<QuadrantSystem>(
            QuadrantSystem::Setup{.staticColliderLayerMask = setup.worldContext.staticColliderLayerMask});
    return grid_;
}

// Called from the System<T>() template in the header when its search finds nothing. It is declared
// noreturn, which is why that template can end without a return value. The text comes from typeid,
// so its spelling depends on the compiler and should not be compared against.
void UnitSystemsContext::ThrowNoSystem(const char* type) {
    throw std::logic_error(std::string("[UnitSystemList] no system of type ") + type + " built yet");
}

namespace UnitSystemList {

namespace {

// Setup shared by the special buff systems. Here and in the helpers below, designated initialisers
// must follow the declaration order of the target struct, and a member that is not named silently
// gets its default, so a newly added member has to be filled here to reach these systems.
SpecialBuffSetup Special(const UnitSystemsSetup& s) {
    return {.unitBuffsModel = s.unitBuffs,
            .unitBuffAddedEvent = s.buffAdded,
            .unitBuffRemovedEvent = s.buffRemoved,
            .unitSpawnRequestedEvent = s.spawnRequested,
            .unitAttackedEvent = s.attacked,
            .unitHealRequestedEvent = s.healRequested};
}

// Takes the whole context instead of just the setup because it needs the grid, and asking for the
// grid may create it. One struct serves all the buff reactions, so a reaction may be handed events
// that it has no use for.
BuffReactionSetup HandOut(UnitSystemsContext& c) {
    const UnitSystemsSetup& s = c.setup;
    return {.addBuffRequestedEvent = s.addBuffRequested,
            .quadrantSystem = &c.Grid(),
            .unitSpawnedEvent = s.spawned,
            .unitAttackedEvent = s.attacked,
            .unitKilledEvent = s.killed,
            .unitDamagedEvent = s.damaged,
            .unitDamageRequestedEvent = s.damageRequested};
}

// Shared by the economy reactions in Combat() and by FeatureBloodyMarkSystem in Specials(), so a
// change here reaches both blocks.
EconomyReactionSetup Reactions(const UnitSystemsSetup& s) {
    return {.currencies = s.currencies,
            .chances = s.chances,
            .locationKey = s.locationKey,
            .globalBrains = s.globalBrains,
            .currencyAddEvent = s.currencyAdd,
            .boneSpawnRequestedEvent = s.boneSpawnRequested,
            .addMegaKnightPointsEvent = s.addMegaKnightPoints,
            .unitSpawnRequestedEvent = s.spawnRequested,
            .unitDamagedEvent = s.damaged,
            .unitKilledEvent = s.killed,
            .unitDestroyRequestedEvent = s.destroyRequested};
}

// Passes on only the world context; the state systems built through Sighted() get no events from
// it.
SightSetup Sight(const UnitSystemsSetup& s) { return {.worldContext = s.worldContext}; }

// For systems that need nothing from the setup and can be default-constructed. As with the other
// factory templates here, every run makes a new object, so one list can be run against several
// contexts without sharing systems. The result converts to the base pointer through
// std::function's return type, which requires TSystem to derive publicly from Initializer.
template <class TSystem>
UnitSystemFactory Plain() {
    return [](UnitSystemsContext&) { return std::make_shared<TSystem>(); };
}

// The setup is put together inside the lambda, at build time, and not when the block is listed.
// That is what lets the lists be made before any setup exists, as Index() does just to count
// entries.
template <class TSystem>
UnitSystemFactory SpecialBuff() {
    return [](UnitSystemsContext& c) { return std::make_shared<TSystem>(Special(c.setup)); };
}

template <class TSystem>
UnitSystemFactory BuffReaction() {
    return [](UnitSystemsContext& c) { return std::make_shared<TSystem>(HandOut(c)); };
}

// Reactions() takes only the setup, so unlike BuffReaction() this never causes the grid to be
// created.
template <class TSystem>
UnitSystemFactory EconomyReaction() {
    return [](UnitSystemsContext& c) { return std::make_shared<TSystem>(Reactions(c.setup)); };
}

template <class TSystem>
UnitSystemFactory Sighted() {
    return [](UnitSystemsContext& c) { return std::make_shared<TSystem>(Sight(c.setup)); };
}

}  // namespace

// Takes a non-const context because Grid() may create the grid. A test that calls this to build
// one feature alone therefore gets a grid as a side effect, but must add SharedGrid() to its own
// systems if the grid is to run.
Features::FeatureSetup FeatureSetupOf(UnitSystemsContext& c) {
    const UnitSystemsSetup& s = c.setup;
    return {.unitSpawnedEvent = s.spawned,
            .unitKilledEvent = s.killed,
            .unitAttackedEvent = s.attacked,
            .unitSpawnRequestedEvent = s.spawnRequested,
            .unitAddBuffRequestedEvent = s.addBuffRequested,
            .quadrantSystem = &c.Grid()};
}

Effects::EffectSetup EffectSetupOf(const UnitSystemsSetup& s) {
    return {.unitKilledEvent = s.killed,
            .unitDestroyRequestedEvent = s.destroyRequested,
            .unitDisableRequestedEvent = s.disableRequested,
            .unitDodgedEvent = s.dodged,
            .unitSpawnedEvent = s.spawned,
            .specialEffectRequestedEvent = s.specialEffectRequested,
            .unitAttackedEvent = s.attacked,
            .unitDamagedEvent = s.damaged,
            .unitShieldAddedEvent = s.shieldAdded,
            .unitShieldRemovedEvent = s.shieldRemoved,
            .unitBuffAddedEvent = s.buffAdded,
            .unitBuffRemovedEvent = s.buffRemoved};
}

// A null soundAssets is passed through as it is; the sound systems are still built and still take
// their places in the list, so the positions computed by Index() do not depend on it.
Sound::UnitSoundSetup UnitSoundSetupOf(const UnitSystemsSetup& s) {
    return {.unitAttackedEvent = s.attacked,
            .unitDamageRequestedEvent = s.damageRequested,
            .unitKilledEvent = s.killed,
            .assets = s.soundAssets};
}

namespace {

template <class TSystem>
UnitSystemFactory Feature() {
    return [](UnitSystemsContext& c) { return std::make_shared<TSystem>(FeatureSetupOf(c)); };
}

template <class TSystem>
UnitSystemFactory Effect() {
    return [](UnitSystemsContext& c) { return std::make_shared<TSystem>(EffectSetupOf(c.setup)); };
}

template <class TSystem>
UnitSystemFactory UnitSound() {
    return [](UnitSystemsContext& c) { return std::make_shared<TSystem>(UnitSoundSetupOf(c.setup)); };
}

// Copies the factories, leaving `block` usable afterwards. The two arguments must be different
// vectors, because inserting a vector's own range into itself is undefined.
void Append(std::vector<UnitSystemFactory>& to, const std::vector<UnitSystemFactory>& block) {
    to.insert(to.end(), block.begin(), block.end());
}

}  // namespace

// ---- The blocks ----

std::vector<UnitSystemFactory> Grid() {
    return {
        [](UnitSystemsContext& c) {
            const UnitSystemsSetup& s = c.setup;
            // The grid is asked for only when no spawnArea is set. This factory runs before the
            // one that lists the grid, so in that case the grid is created here and joins
            // `systems` three entries later as the same object. With a spawnArea, creation waits
            // for the first later factory that needs it.
            return std::make_shared<UnitSpawnSystem>(
                UnitSpawnSystem::Setup{.quadrantSystem = s.spawnArea != nullptr ? s.spawnArea : &c.Grid(),
                                       .units = s.units,
                                       .unitSpawnRequestedEvent = s.spawnRequested,
                                       .unitSpawnedEvent = s.spawned,
                                       .unitDestroyRequestedEvent = s.destroyRequested,
                                       .addBuffRequestedEvent = s.addBuffRequested});
        },
        [](UnitSystemsContext& c) {
            return std::make_shared<UnitComputeSystem>(UnitComputeSystem::Setup{c.setup.units});
        },
        Plain<SyncTransformsSystem>(),
        [](UnitSystemsContext& c) -> std::shared_ptr<hm::ecs::Initializer> { return c.SharedGrid(); },
    };
}

std::vector<UnitSystemFactory> Buffs() {
    return {
        [](UnitSystemsContext& c) {
            const UnitSystemsSetup& s = c.setup;
            // Besides the buff events it is handed the damage and heal request events, the same
            // objects that the damage and heal systems of Combat() receive, so buffs and combat
            // meet on those two events.
            return std::make_shared<UnitBuffSystem>(
                UnitBuffSystem::Setup{.unitBuffsModel = s.unitBuffs,
                                      .unitAddBuffRequestedEvent = s.addBuffRequested,
                                      .unitBuffAddedEvent = s.buffAdded,
                                      .unitBuffRemovedEvent = s.buffRemoved,
                                      .unitRemoveBuffRequestedEvent = s.removeBuffRequested,
                                      .unitDamageRequestedEvent = s.damageRequested,
                                      .unitHealRequestedEvent = s.healRequested});
        },
        SpecialBuff<BuffStunSystem>(),
        SpecialBuff<BuffMassInfectionSystem>(),
        SpecialBuff<BuffInvulnerabilitySystem>(),
        SpecialBuff<BuffVampireSystem>(),
        SpecialBuff<BuffBloodyMarkSystem>(),
        SpecialBuff<BuffBonesForDeathSystem>(),
        [](UnitSystemsContext& c) {
            return std::make_shared<AddShieldOnShieldRequestSystem>(
                AddShieldOnShieldRequestSystem::Setup{.unitAddShieldRequestedEvent = c.setup.addShieldRequested,
                                                      .unitShieldAddedEvent = c.setup.shieldAdded});
        },
        BuffReaction<AddInitialBuffSystem>(),
        BuffReaction<AddBuffSelfOnAttackSystem>(),
        BuffReaction<AddBuffSelfOnKillSystem>(),
        BuffReaction<AddBuffOnDamageSystem>(),
        BuffReaction<AddBuffOnSplashDamageSystem>(),
        BuffReaction<AddBuffOnDeathDamageSystem>(),
        BuffReaction<AddBuffAssociateOnAttackSystem>(),
        BuffReaction<AddBuffAssociateSystem>(),
    };
}

// UnitDestroySystem must stay the last entry. All() finds its insertion places by counting back
// from the end of this block, so anything added after the destruction would put Name() and
// Specials() on the wrong side of it.
std::vector<UnitSystemFactory> Combat() {
    return {
        [](UnitSystemsContext& c) {
            const UnitSystemsSetup& s = c.setup;
            return std::make_shared<ApplyDamageOnAttackSystem>(
                ApplyDamageOnAttackSystem::Setup{.quadrantSystem = &c.Grid(),
                                                 .unitAttackedEvent = s.attacked,
                                                 .unitDodgedEvent = s.dodged,
                                                 .unitDamageResistedEvent = s.damageResisted,
                                                 .unitDamageRequestedEvent = s.damageRequested});
        },
        [](UnitSystemsContext& c) {
            return std::make_shared<ApplyDamageBackOnDamageSystem>(ApplyDamageBackOnDamageSystem::Setup{
                .unitDamagedEvent = c.setup.damaged, .unitDamageRequestedEvent = c.setup.damageRequested});
        },
        [](UnitSystemsContext& c) {
            return std::make_shared<ReturnDamageOnDamagedSystem>(ReturnDamageOnDamagedSystem::Setup{
                .unitDamagedEvent = c.setup.damaged, .unitDamageRequestedEvent = c.setup.damageRequested});
        },
        [](UnitSystemsContext& c) {
            const UnitSystemsSetup& s = c.setup;
            return std::make_shared<ApplyDeathDamageOnKillSystem>(
                ApplyDeathDamageOnKillSystem::Setup{.quadrantSystem = &c.Grid(),
                                                    .unitDodgedEvent = s.dodged,
                                                    .unitDamageResistedEvent = s.damageResisted,
                                                    .unitDamageRequestedEvent = s.damageRequested,
                                                    .unitKilledEvent = s.killed});
        },
        [](UnitSystemsContext& c) {
            return std::make_shared<DestroyUnitOnKillSystem>(DestroyUnitOnKillSystem::Setup{
                .unitKilledEvent = c.setup.killed, .unitDestroyRequestedEvent = c.setup.destroyRequested});
        },
        [](UnitSystemsContext& c) {
            return std::make_shared<SpawnBulletAttackOnBulletAttackSystem>(
                SpawnBulletAttackOnBulletAttackSystem::Setup{c.setup.bulletAttackRequested});
        },
        [](UnitSystemsContext& c) {
            return std::make_shared<BulletAttackSystem>(
                BulletAttackSystem::Setup{.unitAttackedEvent = c.setup.attacked,
                                          .bulletAttackedEvent = c.setup.bulletAttacked,
                                          .quadrantSystem = &c.Grid()});
        },
        [](UnitSystemsContext& c) {
            const UnitSystemsSetup& s = c.setup;
            // Four systems earlier in this block share its damageRequested event: the attack,
            // damage-back, return-damage and death-damage rules. Its own damaged and killed events
            // are in turn the ones those rules, the economy reactions and the presentation are
            // handed.
            return std::make_shared<UnitDamageSystem>(
                UnitDamageSystem::Setup{.damageRequestedEvent = s.damageRequested,
                                        .unitDamagedEvent = s.damaged,
                                        .unitKilledEvent = s.killed,
                                        .unitShieldRemovedEvent = s.shieldRemoved});
        },
        [](UnitSystemsContext& c) {
            return std::make_shared<UnitHealSystem>(UnitHealSystem::Setup{
                .unitHealRequestedEvent = c.setup.healRequested, .unitHealedEvent = c.setup.healed});
        },
        [](UnitSystemsContext& c) {
            // Handed nothing but the heal request event, the one UnitHealSystem above also
            // receives, so regeneration and the other healing share one channel.
            return std::make_shared<UnitRegenSystem>(UnitRegenSystem::Setup{c.setup.healRequested});
        },
        EconomyReaction<AddBloodOnHumanDamagedSystem>(),
        EconomyReaction<AddBrainsOnHumanKillSystem>(),
        EconomyReaction<ChanceAddBrainsOnZombieKillSystem>(),
        EconomyReaction<AddMegaKnightPointsOnAttackSystem>(),
        EconomyReaction<ChanceNecromancerRebornOnDeathSystem>(),
        EconomyReaction<ChanceSpawnZombieOnHumanKillSystem>(),
        EconomyReaction<SpawnOnDeadUnitSystem>(),
        EconomyReaction<SpawnBoneOnUnitDestroySystem>(),
        [](UnitSystemsContext& c) {
            return std::make_shared<UnitDestroySystem>(UnitDestroySystem::Setup{c.setup.destroyRequested});
        },
    };
}

// A single factory and not a block, so that All() can place it inside the combat block. A caller
// that takes Combat() by itself gets no name list unless it inserts this before the last entry.
UnitSystemFactory Name() {
    return [](UnitSystemsContext& c) {
        return std::make_shared<UnitNameSystem>(
            UnitNameSystem::Setup{.unitSpawnedEvent = c.setup.spawned,
                                  .unitDestroyRequestedEvent = c.setup.destroyRequested,
                                  .unitKeys = c.setup.unitKeys});
    };
}

std::vector<UnitSystemFactory> States() {
    return {
        Plain<UnitAnimateSpawningSystem>(),
        Sighted<UnitIdleSystem>(),
        Sighted<UnitSearchEnemySystem>(),
        Plain<UnitFollowEnemySystem>(),
        Sighted<UnitSmartFollowEnemySystem>(),
        [](UnitSystemsContext& c) {
            const UnitSystemsSetup& s = c.setup;
            // The one state system handed both the attacked and the bullet request events. The
            // first is the event the damage rule of Combat() receives, the second goes to
            // SpawnBulletAttackOnBulletAttackSystem.
            return std::make_shared<UnitAttackEnemySystem>(
                UnitAttackEnemySystem::Setup{.unitAttackedEvent = s.attacked,
                                             .unitBulletAttackRequestedEvent = s.bulletAttackRequested,
                                             .specialEffectRequestedEvent = s.specialEffectRequested,
                                             .unitKilledEvent = s.killed});
        },
        Plain<UnitReloadSystem>(),
        [](UnitSystemsContext& c) { return std::make_shared<UnitEscapeSystem>(&c.Grid()); },
        [](UnitSystemsContext& c) { return std::make_shared<UnitDeadSystem>(c.setup.destroyRequested); },
        [](UnitSystemsContext& c) { return std::make_shared<UnitDisableSystem>(c.setup.disableRequested); },
        Plain<UnitEnableSystem>(),
        [](UnitSystemsContext& c) {
            return std::make_shared<UnitPatrolSystem>(
                UnitPatrolSystem::Setup{.worldContext = c.setup.worldContext, .quadrantSystem = &c.Grid()});
        },
        Plain<HumanDefenderFsmSystem>(),
        Plain<ZombieFsmSystem>(),
        Plain<UnitMoveSystem>(),
    };
}

std::vector<UnitSystemFactory> Presentation(UnitPresentationSettings settings) {
    // The settings move into one shared constant object, and the three lambdas that need it hold a
    // pointer to it. Factories are copied whenever lists are joined, so this avoids copying the
    // buff vectors each time and keeps them alive until the last factory is gone. Unlike the
    // setup, which is read at build time, these settings are fixed when the list is made.
    auto shared = std::make_shared<const UnitPresentationSettings>(std::move(settings));
    return {
        [shared](UnitSystemsContext& c) {
            const UnitSystemsSetup& s = c.setup;
            return std::make_shared<UnitColorSystem>(UnitColorSystem::Setup{.unitBuffAddedEvent = s.buffAdded,
                                                                            .unitBuffRemovedEvent = s.buffRemoved,
                                                                            .unitDamagedEvent = s.damaged,
                                                                            .buffs = shared->colorBuffs});
        },
        [shared](UnitSystemsContext& c) {
            return std::make_shared<UnitScaleSystem>(UnitScaleSystem::Setup{.unitBuffAddedEvent = c.setup.buffAdded,
                                                                            .unitBuffRemovedEvent = c.setup.buffRemoved,
                                                                            .buffs = shared->scaleBuffs});
        },
        [](UnitSystemsContext& c) {
            return std::make_shared<UnitDynamicAnimationSystem>(UnitDynamicAnimationSystem::Setup{
                .unitBuffAddedEvent = c.setup.buffAdded, .unitBuffRemovedEvent = c.setup.buffRemoved});
        },
        [](UnitSystemsContext& c) {
            return std::make_shared<UnitStatusSystem>(UnitStatusSystem::Setup{
                .damageRequestedEvent = c.setup.damageRequested, .healedEvent = c.setup.healed});
        },
        // The stacking bar draws through the status system before it.
        [shared](UnitSystemsContext& c) {
            const UnitSystemsSetup& s = c.setup;
            // System<UnitStatusSystem>() searches what the context has built so far, so the status
            // factory must have run earlier in the same context; otherwise this throws
            // std::logic_error. The address stays valid as long as the context's list, or another
            // owner, holds the status system.
            return std::make_shared<UnitStackingBuffStatusSystem>(
                UnitStackingBuffStatusSystem::Setup{.unitBuffAddedEvent = s.buffAdded,
                                                    .unitBuffRemovedEvent = s.buffRemoved,
                                                    .unitBuffsModel = s.unitBuffs,
                                                    .unitStatusSystem = &c.System<UnitStatusSystem>(),
                                                    .unitKilledEvent = s.killed,
                                                    .buffs = shared->stackingBuffs});
        },
        [](UnitSystemsContext& c) {
            const UnitSystemsSetup& s = c.setup;
            return std::make_shared<UnitDropOnDeadSystem>(UnitDropOnDeadSystem::Setup{
                .unitKilledEvent = s.killed, .dropGuids = s.dropGuids, .dropController = s.drops, .assets = s.assets});
        },
        [](UnitSystemsContext& c) {
            const UnitSystemsSetup& s = c.setup;
            // Reads its own list, locationDropGuids, but shares the drop controller with the unit
            // drops above. It is not given the assets pointer that the unit drops get.
            return std::make_shared<LocationDropOnUnitDeadSystem>(LocationDropOnUnitDeadSystem::Setup{
                .unitKilledEvent = s.killed, .dropGuids = s.locationDropGuids, .dropController = s.drops});
        },
    };
}

std::vector<UnitSystemFactory> Late() {
    return {
        [](UnitSystemsContext& c) {
            // Works on the same grid object that runs in the Grid() block. If this block is used
            // without that one, the grid is created here but never enters `systems`.
            return std::make_shared<QuadrantLateSystem>(QuadrantLateSystem::Setup{&c.Grid()});
        },
        Plain<ApplyTransformSystem>(),
    };
}

// ---- The frame ----

// Every unit event is read in the frame after it was raised, whatever the order; the order
// decides what a system sees of the others within one frame:
//  1. spawn, parameters, transform sync: the units of this frame with this frame's parameters
//     and body positions;
//  2. the grid: closest enemies, flows and separation of the positions its last step packed;
//  3. the buffs: a special buff's flag (invulnerability) holds against the damage requests of
//     the frame in which its added event is read, a shield request is on the unit before that
//     frame's damage, and a stun's or an infection's state event reaches the state machines in
//     the same frame;
//  4. combat: attacks, damage, kills and the economy reactions; the rules that read a unit on
//     its destroy request (the resurrections, the bones, the name list) stand before the
//     destruction, which empties the unit's slot at once;
//  5. the state systems (spawn animation ... enable), then the patrol: they steer from the
//     grid's fresh results and put their state events;
//  6. the two state machines: an event put in step 5 changes the state in the same frame, and
//     the new state's system acts from the next frame (its enter animation starts then too);
//  7. movement last among the steering: it packs this frame's steering (after the machines'
//     clean-up) and writes back the last frame's results on its worker jobs;
//  8. the presentation of the frame's results;
//  then the grid's after-frame step (late) and the body update on every physics step (fixed).
// So a melee hit runs: attack announced in frame n, damage request n + 1, damage and kill
// n + 2, the kill's reactions (Died, destroy request) n + 3, removal n + 4.
// ---- The special units, the effects, the unit sounds ----
// Features first: a switch-off they put on a unit reaches the state machines in the same frame.
std::vector<UnitSystemFactory> Specials() {
    using namespace Features;
    using namespace Effects;
    using namespace Sound;
    // Every entry here lands between the economy reactions and the name list once All() has
    // spliced the block. FeatureBloodyMarkSystem is the exception in its wiring: it takes the
    // economy reaction setup, since the feature setup carries no currency event.
    return {
        Feature<FeatureMarkSystem>(),
        Feature<TurretLifetimeSystem>(),
        Feature<MechLifetimeSystem>(),
        Feature<SignalingLifetimeSystem>(),
        Feature<SummonerLifetimeSystem>(),
        Feature<BunkerLifetimeSystem>(),
        Feature<NecromancerLifetimeSystem>(),
        Feature<AddRandomAssociateBuffSystem>(),
        EconomyReaction<FeatureBloodyMarkSystem>(),
        Effect<SpawnDeathEffectOnKillSystem>(),
        Effect<SpawnDestroyEffectOnDestroySystem>(),
        Effect<SpawnDisableEffectOnDisableSystem>(),
        Effect<SpawnDodgeEffectOnDodgeSystem>(),
        Effect<SpawnSpawnEffectOnSpawnSystem>(),
        Effect<SpawnSpecialEffectOnRequestSystem>(),
        Effect<SpawnAttackEffectOnAttackSystem>(),
        Effect<SpawnDamageEffectOnDamageSystem>(),
        Effect<ShieldEffectSystem>(),
        Effect<SpawnEffectOnBuffSystem>(),
        UnitSound<PlaySoundOnUnitAttackSystem>(),
        UnitSound<PlaySoundOnUnitDamagedSystem>(),
        UnitSound<PlaySoundOnUnitKilledSystem>(),
    };
}

std::vector<UnitSystemFactory> Champion() {
    return {
        [](UnitSystemsContext& c) {
            // Inside this function `Champion::` still means the namespace, because lookup before
            // `::` ignores functions. The levelRunning pointer is used by no other block, so a
            // setup without a champion can leave it null.
            return std::make_shared<Champion::MegaKnightBehaviourSystem>(
                Champion::MegaKnightBehaviourSystem::Setup{.worldContext = c.setup.worldContext,
                                                           .levelRunning = c.setup.levelRunning,
                                                           .unitAttackedEvent = c.setup.attacked});
        },
    };
}

std::vector<UnitSystemFactory> All() {
    std::vector<UnitSystemFactory> all = Grid();
    Append(all, Buffs());
    std::vector<UnitSystemFactory> combat = Combat();
    // Order of the two insertions matters, as both count from the end. Combat() has 19 entries,
    // with the destruction at index 18; after this line Name() is at 18 and the destruction at 19.
    combat.insert(combat.end() - 1, Name());
    const std::vector<UnitSystemFactory> specials = Specials();
    // end() - 2 is now the place of Name(), so the 22 specials take indices 18 to 39, Name() moves
    // to 40 and the destruction to 41. Run before the Name() insertion, the same offset would
    // split the specials from the end of the economy reactions.
    combat.insert(combat.end() - 2, specials.begin(), specials.end());
    Append(all, combat);
    Append(all, States());
    // Uses empty settings, so the whole-frame list colours, scales and stacks nothing. A caller
    // with settings can replace the entries from Index(Point::AfterMovement) up to
    // Index(Point::BeforeLate) with its own Presentation(settings); the count is the same whatever
    // the settings hold.
    Append(all, Presentation());
    Append(all, Late());
    return all;
}

// Counts the blocks instead of storing numbers, so adding a system to a block moves the later
// points by itself. With the present blocks the four points are 4, 62, 77 and 84. They refer to an
// unchanged All(): each insertion shifts the points behind it by one, so several insertions should
// go from the latest point to the earliest.
std::ptrdiff_t Index(Point point) {
    const auto size = [](const std::vector<UnitSystemFactory>& block) {
        // Signed, because the result is added to a vector iterator, whose offsets are signed.
        return static_cast<std::ptrdiff_t>(block.size());
    };
    const std::ptrdiff_t afterGrid = size(Grid());
    // The sum is 4 + 16 + 19 + 22 + 1 = 62, one past the destruction at index 61. The order of the
    // terms does not matter here, only that everything All() puts before States() is counted.
    const std::ptrdiff_t afterCombat = afterGrid + size(Buffs()) + size(Combat()) + size(Specials()) + 1;  // and Name()
    const std::ptrdiff_t afterMovement = afterCombat + size(States());
    switch (point) {
        case Point::AfterGrid:
            return afterGrid;
        case Point::AfterCombat:
            return afterCombat;
        case Point::AfterMovement:
            return afterMovement;
        case Point::BeforeLate:
            return afterMovement + size(Presentation());
    }
    // Reached only by a value that is not one of the enumerators, for example one made by a cast.
    // Leaving out a default case lets compilers warn when a new Point has no position yet.
    throw std::logic_error("[UnitSystemList] unknown insertion point");
}

}  // namespace UnitSystemList

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
