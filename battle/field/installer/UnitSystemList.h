#pragma once
// The battle frame's unit systems, in the order they run: written once, here, for the scene
// installer (UnitSystemsInstaller) and the test bench (tests/battle/support/BattleBench).
//
//   UnitSystemsContext context({.units = &units, ...});
//   for (const UnitSystemFactory& make : UnitSystemList::All()) group.Add(context.Build(make));
//
// The list is made of blocks, in this order (UnitSystemList.cpp explains why):
//   Grid()          spawn, parameters, transform sync, the spatial grid
//   Buffs()         the buff bookkeeping, special buffs, shields, buff reactions
//   Combat()        attacks, bullets, damage, healing, economy reactions, destruction (All()
//                   puts Specials() and Name() right before the destruction)
//   Specials()      the special units' features, the battle effects, the unit sounds
//   States()        the unit state systems, the patrol, the two state machines, movement
//   Presentation()  colour, scale, animation speed, status bars, drops
//   Late()          the grid's after-frame step, the body update on the physics step
// A caller that needs a subset takes blocks; a system of its own goes in at a named point
// (Index). A factory may use the systems built before it (context.System<T>()); the grid is
// made on first use (context.Grid()), so the spawn rule, which stands before it, can ask it.

#include <cstddef>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "battle/field/bones/BoneSpawnRequestedEvent.h"
#include "battle/field/effects/BattleEffectSystems.h"
#include "battle/field/features/UnitFeatureSystems.h"
#include "battle/field/sound/SoundSystems.h"
#include "battle/units/components/UnitEvents.h"
#include "battle/units/components/WorldContext.h"
#include "battle/units/presentation/UnitPresentationSystems.h"
#include "battle/units/presentation/UnitStatusSystems.h"
#include "foundation/globals/GlobalVariables.h"
#include "meta/economy/CurrencyAddEvent.h"
#include "meta/progression/AddMegaKnightPointsEvent.h"

namespace hm::ecs {
class Initializer;
}
namespace hm::engine {
class Assets;
}
namespace Velloran::DropSystem {
class DropController;
}
namespace Velloran::Install {
class ScriptableAssetSet;
}
namespace BWK::Hollowmere::ECS::Code::Units {
class UnitsModel;
class UnitBuffsModel;
}  // namespace BWK::Hollowmere::ECS::Code::Units
namespace BWK::Hollowmere::ECS::Code::Currencies {
class CurrenciesModel;
}
namespace BWK::Hollowmere::ECS::Code::Chances {
class ChancesModel;
}
namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {
class IWalkableArea;
class QuadrantSystem;
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems

namespace BWK::Hollowmere::ECS::Code::Simulation {

// Every unit event, one of each (a scene whose level shares some of them with other systems
// points the setup at those instead).
struct UnitEventSet {
    Events::UnitSpawnRequestedEvent spawnRequested;
    Events::UnitSpawnedEvent spawned;
    Events::UnitAttackedEvent attacked;
    Events::UnitBulletAttackRequestedEvent bulletAttackRequested;
    Events::UnitBulletAttackedEvent bulletAttacked;
    Events::UnitDodgedEvent dodged;
    Events::UnitDamageRequestedEvent damageRequested;
    Events::UnitDamageResistedEvent damageResisted;
    Events::UnitDamagedEvent damaged;
    Events::UnitKilledEvent killed;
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
};

// Everything the unit systems are handed. Each pointer must outlive the systems.
struct UnitSystemsSetup {
    Code::Units::UnitsModel* units = nullptr;
    Code::Units::UnitBuffsModel* unitBuffs = nullptr;
    WorldContext worldContext{};  // its staticColliderLayerMask is also the grid's
    // Where the spawn rule asks whether a point is walkable; null: the grid.
    const Systems::IWalkableArea* spawnArea = nullptr;

    // The unit events.
    Events::UnitSpawnRequestedEvent* spawnRequested = nullptr;
    Events::UnitSpawnedEvent* spawned = nullptr;
    Events::UnitAttackedEvent* attacked = nullptr;
    Events::UnitBulletAttackRequestedEvent* bulletAttackRequested = nullptr;
    Events::UnitBulletAttackedEvent* bulletAttacked = nullptr;
    Events::UnitDodgedEvent* dodged = nullptr;
    Events::UnitDamageRequestedEvent* damageRequested = nullptr;
    Events::UnitDamageResistedEvent* damageResisted = nullptr;
    Events::UnitDamagedEvent* damaged = nullptr;
    Events::UnitKilledEvent* killed = nullptr;
    Events::UnitDestroyRequestedEvent* destroyRequested = nullptr;
    Events::UnitDisableRequestedEvent* disableRequested = nullptr;
    Events::UnitHealRequestedEvent* healRequested = nullptr;
    Events::UnitHealedEvent* healed = nullptr;
    Events::UnitAddBuffRequestedEvent* addBuffRequested = nullptr;
    Events::UnitRemoveBuffRequestedEvent* removeBuffRequested = nullptr;
    Events::UnitBuffAddedEvent* buffAdded = nullptr;
    Events::UnitBuffRemovedEvent* buffRemoved = nullptr;
    Events::UnitAddShieldRequestedEvent* addShieldRequested = nullptr;
    Events::UnitShieldAddedEvent* shieldAdded = nullptr;
    Events::UnitShieldRemovedEvent* shieldRemoved = nullptr;
    Events::SpecialEffectRequestedEvent* specialEffectRequested = nullptr;
    // Points every unit event above at the one of `events`.
    void PointAtEvents(UnitEventSet& events);

    // What the economy reactions read and raise.
    Currencies::CurrenciesModel* currencies = nullptr;
    Chances::ChancesModel* chances = nullptr;
    Skerrow::Globals::GlobalVariableString* locationKey = nullptr;
    Skerrow::Globals::GlobalVariableBigDouble* globalBrains = nullptr;
    Currencies::CurrencyAddEvent* currencyAdd = nullptr;
    Events::BoneSpawnRequestedEvent* boneSpawnRequested = nullptr;
    Progression::AddMegaKnightPointsEvent* addMegaKnightPoints = nullptr;

    // The level-running flag: the champion block (Champion()) needs it.
    Skerrow::Globals::GlobalVariableBool* levelRunning = nullptr;

    // What the presentation systems fill and hand out.
    Skerrow::Globals::GlobalVariableListString* unitKeys = nullptr;
    Skerrow::Globals::GlobalVariableListString* dropGuids = nullptr;
    Skerrow::Globals::GlobalVariableListString* locationDropGuids = nullptr;
    Velloran::DropSystem::DropController* drops = nullptr;
    hm::engine::Assets* assets = nullptr;  // where the drop rows' definitions load from
    // Where the unit rows' sounds resolve; null: the units make no sound.
    Velloran::Install::ScriptableAssetSet* soundAssets = nullptr;
};

// The presentation systems' asset settings (empty: nothing coloured, scaled or stacked).
struct UnitPresentationSettings {
    std::vector<Systems::Units::UnitColorSystem::BuffData> colorBuffs{};
    std::vector<Systems::Units::UnitScaleSystem::BuffData> scaleBuffs{};
    std::vector<Systems::Units::UnitStackingBuffStatusSystem::BuffData> stackingBuffs{};
};

// The setup and the systems built so far, in order. Main thread only.
class UnitSystemsContext {
public:
    explicit UnitSystemsContext(UnitSystemsSetup s = {}) : setup(s) {}

    UnitSystemsSetup setup;
    std::vector<std::shared_ptr<hm::ecs::Initializer>> systems;

    // Runs the factory and keeps what it made among `systems`.
    std::shared_ptr<hm::ecs::Initializer> Build(
        const std::function<std::shared_ptr<hm::ecs::Initializer>(UnitSystemsContext&)>& make);
    void Keep(std::shared_ptr<hm::ecs::Initializer> system) { systems.push_back(std::move(system)); }

    // The first system built of type T; throws std::logic_error when there is none yet.
    template <class T>
    T& System() const {
        for (const auto& system : systems)
            if (auto* found = dynamic_cast<T*>(system.get())) return *found;
        ThrowNoSystem(typeid(T).name());
    }
    // The spatial grid, made on the first call (Grid() of the list adds it in its place).
    Systems::QuadrantSystem& Grid();
    const std::shared_ptr<Systems::QuadrantSystem>& SharedGrid();

private:
    [[noreturn]] static void ThrowNoSystem(const char* type);
    std::shared_ptr<Systems::QuadrantSystem> grid_;
};

using UnitSystemFactory = std::function<std::shared_ptr<hm::ecs::Initializer>(UnitSystemsContext&)>;

namespace UnitSystemList {

std::vector<UnitSystemFactory> Grid();
std::vector<UnitSystemFactory> Buffs();
std::vector<UnitSystemFactory> Combat();  // without Name()
std::vector<UnitSystemFactory> States();
std::vector<UnitSystemFactory> Presentation(UnitPresentationSettings settings = {});
std::vector<UnitSystemFactory> Late();
// The list of named units; it reads destroy requests, so it stands right before the destruction.
UnitSystemFactory Name();
// The special units' features, the battle effects and the unit sounds. Several read destroy
// requests, so the block stands right before Name() and the destruction; the rest read last
// frame's events and do not mind their place.
std::vector<UnitSystemFactory> Specials();
// What the systems of Specials() are handed (a test builds one of them alone with these).
Systems::Features::FeatureSetup FeatureSetupOf(UnitSystemsContext& context);
Effects::EffectSetup EffectSetupOf(const UnitSystemsSetup& setup);
Sound::UnitSoundSetup UnitSoundSetupOf(const UnitSystemsSetup& setup);

// The champion's behaviour (battle/field/champion). Not part of All(): the scene installer adds
// it at Index(Point::AfterMovement) when its scene fields the champion, so a battle without one
// (the scale bench) runs no system of it.
std::vector<UnitSystemFactory> Champion();

// The whole frame, the blocks above in their order.
std::vector<UnitSystemFactory> All();

// Named places in All(): a system inserted at Index(point) runs right there.
enum class Point {
    AfterGrid,      // after the grid's step, before the buffs
    AfterCombat,    // after the destruction, before the state systems
    AfterMovement,  // after movement, before the presentation
    BeforeLate,     // after the presentation, before the grid's after-frame step
};
std::ptrdiff_t Index(Point point);

}  // namespace UnitSystemList

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
