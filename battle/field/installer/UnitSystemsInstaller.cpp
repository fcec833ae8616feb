/*
 * Turns a set of asset names into one running group of battle systems and takes that group down
 * again. Load only stores the names. OnEnable resolves them, gathers the addresses of models,
 * events and globals into a setup, builds the systems from a list of factories and adds them to
 * the default world. OnDisable removes the group, takes back the destroy-request pointer it lent
 * out, and only then frees the events the systems point into.
 */
#include "battle/field/installer/UnitSystemsInstaller.h"

#include <algorithm>
#include <utility>

#include "battle/field/autospawn/ZombieBonusOnRankUpSystem.h"
#include "battle/field/bones/BoneSpawnRequestedEvent.h"
#include "battle/field/champion/MegaKnightSystems.h"
#include "battle/field/installer/UnitSystemList.h"
#include "battle/field/spawn/ZombieSpawnOnClickSystem.h"
#include "battle/units/components/UnitEvents.h"
#include "battle/units/components/WorldContext.h"
#include "battle/units/components/WorldContextAsset.h"
#include "battle/units/grid/QuadrantSystem.h"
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

// Lives on the heap behind events_, so the addresses put into the setup stay valid until OnDisable
// resets it. Apart from unit and globalBrains, the members are fallbacks: they are made on every
// enable but used only when the matching name is empty.
struct UnitSystemsInstaller::OwnEvents {
    // The unit rules' own events; the spawn request, spawn and kill events are the scene's
    // assets instead.
    UnitEventSet unit;
    Events::BoneSpawnRequestedEvent boneSpawnRequested;
    Progression::AddMegaKnightPointsEvent addMegaKnightPoints;
    Skerrow::Globals::GlobalVariableBigDouble globalBrains{{.name = "GlobalBrains", .customKey = ""}};
    // Stand-ins for list globals the scene does not name.
    Skerrow::Globals::GlobalVariableListString unitKeys{{.name = "UnitKeys", .customKey = ""}};
    Skerrow::Globals::GlobalVariableListString dropGuids{{.name = "DropGuids", .customKey = ""}};
    Skerrow::Globals::GlobalVariableListString locationDropGuids{{.name = "LocationDropGuids", .customKey = ""}};
};

// Defaulted here and not in the header because events_ is a unique_ptr to OwnEvents, which is only
// declared there; destroying it needs the complete type.
UnitSystemsInstaller::UnitSystemsInstaller() = default;
UnitSystemsInstaller::~UnitSystemsInstaller() = default;

// Resolves nothing yet. The names read with a default of "" are optional, and OnEnable tests for
// the empty string to pick a fallback or leave a feature out.
void UnitSystemsInstaller::Load(hm::engine::ComponentReader& reader) {
    names_.order = reader.Int("order");
    // An equal order is refused as well: with the limit at 99999, 99998 passes and 99999 is
    // reported.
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
    names_.addMegaKnightPointsEvent = reader.String("addMegaKnightPointsEvent", "");
    names_.levelRunning = reader.String("levelRunning", "");
    names_.megaKnightLifetimeSystem = reader.String("megaKnightLifetimeSystem", "");
}

// All names are resolved and all systems built before the world is changed, so a bad name throws
// with group_ still null. events_ may already exist at that point; the next enable replaces it and
// a disable drops it.
void UnitSystemsInstaller::OnEnable() {
    const std::shared_ptr<Velloran::Install::ScriptableAssetSet> assets = Velloran::Install::MainInstallerPreload::Assets();
    const std::string where = "[UnitSystemsInstaller] '" + GetSceneObject().Path() + "'";
    if (!assets) throw hm::core::InvalidOperationException(where + ": no asset set to find its models and events in");
    // Resolves one name to an asset of type T or throws, with the object's path and the field in
    // the message. An exception from TryLoad and a null result get different texts, so a failed
    // load can be told from a missing or mismatched asset. T appears in no parameter, so it can't
    // be deduced and callers spell it out through operator()<T>.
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
    // Global() reaches the variable inside the asset wrapper. It is bound by reference, so the
    // systems work on the shared global and not on a private copy.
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
    // Null only when no name was given. A name that is given but wrong still throws inside load,
    // so a typing error in the scene data can't silently switch the feature off.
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

    // Must exist before the optional names are handled, because each fallback below is a reference
    // into this object. Every enable starts with a fresh set, so nothing left in the old events
    // carries over.
    events_ = std::make_unique<OwnEvents>();
    OwnEvents& e = *events_;
    using ListString = Skerrow::Globals::GlobalVariableListString;
    // Returns a reference in both cases, since the setup later stores the address of the result; a
    // returned copy would be gone by the time a system used it.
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
    Progression::AddMegaKnightPointsEvent& addMegaKnightPoints =
        names_.addMegaKnightPointsEvent.empty()
            ? e.addMegaKnightPoints
            : load.template operator()<ScriptableGlobal<Progression::AddMegaKnightPointsEvent>>(
                       "addMegaKnightPointsEvent", names_.addMegaKnightPointsEvent).Global();
    // This pointer is also the switch for the champion: null means its factories are not inserted
    // further down.
    Skerrow::Globals::GlobalVariableBool* levelRunning =
        names_.levelRunning.empty()
            ? nullptr
            : &load.template operator()<ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>>(
                        "levelRunning", names_.levelRunning).Global();
    Systems::Champion::MegaKnightLifetimeSystem* megaKnightLifetime =
        names_.megaKnightLifetimeSystem.empty()
            ? nullptr
            : &load.template operator()<Systems::Champion::MegaKnightLifetimeSystem>("megaKnightLifetimeSystem",
                                                                                    names_.megaKnightLifetimeSystem);
    // Without a context asset one number fills all three masks. With staticColliderLayerMask at
    // 256, the static collider, zombie visibility and human visibility masks are all 256, and
    // separate values need the asset.
    const WorldContext context =
        names_.worldContext.empty()
            ? WorldContext{.staticColliderLayerMask = names_.staticColliderLayerMask,
                           .zombieVisibilityLayerMask = names_.staticColliderLayerMask,
                           .humansVisibilityLayerMask = names_.staticColliderLayerMask}
            : load.template operator()<WorldContextAsset>("worldContext", names_.worldContext).Masks();
    // Holds addresses of the models, events and globals, which therefore have to outlive the
    // systems built from them. assets.get() passes the set without a share in its ownership, and
    // the local shared_ptr ends with this call.
    UnitSystemsSetup setup{.units = &units,
                           .unitBuffs = &buffs,
                           .worldContext = context,
                           .currencies = &currencies,
                           .chances = &chances,
                           .locationKey = &locationKey,
                           .globalBrains = &e.globalBrains,
                           .currencyAdd = &currencyAdd,
                           .boneSpawnRequested = &boneSpawnRequested,
                           .addMegaKnightPoints = &addMegaKnightPoints,
                           .unitKeys = &unitKeys,
                           .dropGuids = &dropGuids,
                           .locationDropGuids = &locationDropGuids,
                           .drops = &Velloran::DropSystem::Module::DropSystemModule::Instance().DropController(),
                           .assets = &hm::engine::Engine::Instance().GetAssets(),
                           .soundAssets = assets.get()};
    setup.levelRunning = levelRunning;
    // The three assignments that follow have to stay after this call. They aim the spawn request,
    // spawn and kill pointers at the scene's assets, and a later PointAtEvents could turn them
    // back to events that the level's other systems don't share.
    setup.PointAtEvents(e.unit);
    setup.spawnRequested = &spawnRequested;
    setup.spawned = &spawned;
    setup.killed = &killed;
    UnitSystemsContext built(setup);
    std::vector<UnitSystemFactory> factories = UnitSystemList::All();
    // The index belongs to the list as All() returns it, so it is used before anything else is
    // inserted. The champion's factories go in at that place and the rest move back: with the
    // point at index 12 and three factories, they take 12 to 14 and the former 12 becomes 15.
    if (levelRunning != nullptr) {
        const std::vector<UnitSystemFactory> champion = UnitSystemList::Champion();
        factories.insert(factories.begin() + UnitSystemList::Index(UnitSystemList::Point::AfterMovement),
                         champion.begin(), champion.end());
    }
    for (const UnitSystemFactory& make : factories) built.Build(make);
    // Taken only after the loop, when every factory has run.
    Systems::QuadrantSystem& grid = built.Grid();
    hm::ecs::World& world = hm::ecs::World::Default();
    // The first change to the world. A failed lookup or a factory that throws has already left the
    // method by now, so neither can leave a partly filled group behind.
    hm::ecs::SystemsGroup& group = world.AddSystemsGroup(names_.order);
    for (const auto& system : built.systems) group.Add(system);
    // Repeated on every enable, because each one builds its systems anew and the tap and bonus
    // systems have to be pointed at the current grid.
    if (tap != nullptr) tap->SetWalkableArea(&grid);
    if (rankUpBonus != nullptr) rankUpBonus->SetWalkableArea(&grid);
    // Lends out an event that ends with this component's events, which is why the receiver is
    // remembered in megaKnightLifetime_ for OnDisable.
    if (megaKnightLifetime != nullptr) megaKnightLifetime->SetUnitDestroyRequestedEvent(setup.destroyRequested);
    megaKnightLifetime_ = megaKnightLifetime;
    // Stored last, so a non-null group_ means that enabling ran to its end. Group() returns null
    // until then.
    world_ = &world;
    group_ = &group;
}

// Also copes with an enable that threw, or with a second call: each pointer is cleared as it is
// read, and null ones are skipped. The order matters, since the group's systems hold pointers into
// events_ and would be left with dangling ones if the events were freed first.
void UnitSystemsInstaller::OnDisable() {
    hm::ecs::SystemsGroup* group = std::exchange(group_, nullptr);
    hm::ecs::World* world = std::exchange(world_, nullptr);
    if (group != nullptr) {
        const auto& worlds = hm::ecs::Runner::Worlds();
        // A world already gone (a test's reset) took the group with it.
        if (std::find(worlds.begin(), worlds.end(), world) != worlds.end()) world->RemoveSystemsGroup(*group);
    }
    // The requests go with the events: a revive between two battles asks nothing of anyone.
    if (megaKnightLifetime_ != nullptr) std::exchange(megaKnightLifetime_, nullptr)->SetUnitDestroyRequestedEvent(nullptr);
    events_.reset();
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
