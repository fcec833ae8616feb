#include "tests/battle/support/BattleBench.h"

#include <stdexcept>
#include <utility>

#include "battle/BattleComponents.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/grid/QuadrantLateSystem.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "battle/units/grid/UnitMoveSystem.h"
#include "battle/units/grid/UnitPatrolSystem.h"
#include "battle/units/rules/TransformSystems.h"
#include "battle/units/rules/UnitComputeSystem.h"
#include "battle/units/rules/UnitSpawnSystem.h"
#include "battle/units/states/UnitFsmSystems.h"
#include "battle/units/states/UnitStateSystems.h"
#include "boosts/markers/BoostMarkers.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "foundation/globals/ProcessEventsSystem.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "foundation/pools/SceneObjectPool.h"
#include "foundation/savegame/GameSaver.h"
#include "foundation/savegame/PlayerPrefs.h"
#include "foundation/ecs/KeyToEntityDictionary.h"
#include "foundation/ecs/LookupFilter.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/models/MetaModels.h"
#include "meta/world/LocationDefComponent.h"
#include "meta/models/units/UnitBuffModel.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/core/Random.h"
#include "platform/ecs/Runner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/reactive/Runtime.h"
#include "platform/tween/TweenRunner.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

using hm::engine::FramePhase;
using Systems::QuadrantLateSystem;
using Systems::QuadrantSystem;
using Systems::Units::ApplyTransformSystem;
using Systems::Units::SyncTransformsSystem;
using Systems::Units::UnitComputeSystem;
using Systems::Units::UnitMoveSystem;
using Systems::Units::UnitPatrolSystem;
using Systems::Units::UnitSpawnSystem;
using namespace Systems::UnitStates;
using namespace Systems::UnitStateMachines;

namespace {

// Higher than the scene objects' updates, as the game's frame wiring has it.
constexpr int kWorldsHookOrder = 100;
constexpr int kRecomputeHookOrder = 100;
constexpr int kTweensHookOrder = 50;

// Whatever token the frame loop hands out for a hook.
using HookConnection = decltype(std::declval<hm::engine::FrameLoop&>().AddHook(
    hm::engine::FramePhase::Update, 0, std::string(), std::function<void()>()));

}  // namespace

// ---- FlatField ----

bool FlatField::IsWalkableArea(glm::vec3 p) const {
    ++questions_;
    lastQuestion_ = p;
    if (answerer_) return answerer_->IsWalkableArea(p);
    if (!(-kHalfExtent < p.x && p.x < kHalfExtent && -kHalfExtent < p.z && p.z < kHalfExtent)) return false;
    for (const Area& area : blocked_)
        if (area.min.x <= p.x && p.x <= area.max.x && area.min.y <= p.z && p.z <= area.max.y) return false;
    return true;
}

// ---- BattleBench ----

// What the bench sets up around the engine, in the order it is torn down in reverse.
struct BattleBench::Services {
    explicit Services(std::uint32_t seed) : random(seed), scopedRandom(random) {}

    hm::core::MersenneRandom random;
    hm::core::ScopedRng scopedRandom;
    Brindlewick::Modules::SaveGame::MemoryPlayerPrefs prefs;
    std::shared_ptr<Velloran::Install::ScriptableAssetSet> assets;
    // The unit table with a test's extra rows, and its model, when there are any.
    Skerrow::Globals::GlobalVariableString abVariant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    std::unique_ptr<Units::UnitDataTable> unitTable;
    std::unique_ptr<Units::UnitsModel> units;
    std::unique_ptr<Units::UnitBuffDataTable> buffTable;
    std::unique_ptr<Units::UnitBuffsModel> buffs;
    std::unique_ptr<Chances::ChanceDataTable> chanceTable;
    std::unique_ptr<Chances::ChancesModel> chances;
    std::vector<HookConnection> hooks;
};

WorldContext BattleBench::Context() {
    return {.staticColliderLayerMask = 1 << kWallLayer,
            .zombieVisibilityLayerMask = 1 << kWallLayer,
            .humansVisibilityLayerMask = 1 << kWallLayer};
}

std::vector<BattleBench::SystemFactory> BattleBench::CoreSystems() {
    std::vector<SystemFactory> all = UnitSystems();
    // Spawn, parameters, transform sync, the grid; the grid's late step and the body update.
    std::vector<SystemFactory> core(all.begin(), all.begin() + kAfterGrid);
    core.insert(core.end(), all.end() - 2, all.end());
    return core;
}

// The battle scene's installer list. Every unit event is read in the frame after it was raised,
// whatever the order; the order decides what a system sees of the others within one frame:
//  1. spawn, parameters, transform sync: the units of this frame with this frame's parameters
//     and body positions;
//  2. the grid: closest enemies, flows and separation of the positions its last step packed;
//  3. the state systems (spawn animation ... enable), then the patrol: they steer from the
//     grid's fresh results and put their state events;
//  4. the two state machines: an event put in step 3 changes the state in the same frame, and
//     the new state's system acts from the next frame (its enter animation starts then too);
//  5. movement last among the update systems: it packs this frame's steering (after the
//     machines' clean-up) and writes back the last frame's results;
//  then the grid's after-frame step (late) and the body update on every physics step (fixed).
// So a melee hit runs: attack announced in frame n, damage request n + 1, damage and kill
// n + 2, the kill's reactions (Died, destroy request) n + 3, removal n + 4. The buff, damage,
// kill and economy rules stand between the grid and the state systems; the rules that read a
// unit on its destroy request stand before the destroy rule. The buff systems come first of
// them: a special buff's flag (invulnerability) holds against the damage requests of the frame
// in which its added event is read, a shield request is on the unit before that frame's damage,
// and a stun's or an infection's state event reaches the state machines in the same frame.
std::vector<BattleBench::SystemFactory> BattleBench::UnitSystems() {
    std::vector<SystemFactory> combat = BuffSystems();
    const std::vector<SystemFactory> rules = CombatSystems();
    combat.insert(combat.end(), rules.begin(), rules.end());
    std::vector<SystemFactory> systems{
        [](BattleBench& bench) {
            UnitEventSet& events = bench.EventSet();
            return std::make_shared<UnitSpawnSystem>(UnitSpawnSystem::Setup{
                .quadrantSystem = &bench.Field(),
                .units = &bench.UnitTypes(),
                .unitSpawnRequestedEvent = &events.spawnRequested,
                .unitSpawnedEvent = &events.spawned,
                .unitDestroyRequestedEvent = &events.destroyRequested,
                .addBuffRequestedEvent = &events.addBuffRequested});
        },
        [](BattleBench& bench) { return std::make_shared<UnitComputeSystem>(UnitComputeSystem::Setup{&bench.UnitTypes()}); },
        [](BattleBench&) { return std::make_shared<SyncTransformsSystem>(); },
        [](BattleBench&) {
            return std::make_shared<QuadrantSystem>(QuadrantSystem::Setup{.staticColliderLayerMask = 1 << kWallLayer});
        },
        [](BattleBench&) { return std::make_shared<UnitAnimateSpawningSystem>(); },
        [](BattleBench&) { return std::make_shared<UnitIdleSystem>(SightSetup{.worldContext = Context()}); },
        [](BattleBench&) { return std::make_shared<UnitSearchEnemySystem>(SightSetup{.worldContext = Context()}); },
        [](BattleBench&) { return std::make_shared<UnitFollowEnemySystem>(); },
        [](BattleBench&) { return std::make_shared<UnitSmartFollowEnemySystem>(SightSetup{.worldContext = Context()}); },
        [](BattleBench& bench) {
            UnitEventSet& events = bench.EventSet();
            return std::make_shared<UnitAttackEnemySystem>(UnitAttackEnemySystem::Setup{
                .unitAttackedEvent = &events.attacked,
                .unitBulletAttackRequestedEvent = &events.bulletAttackRequested,
                .specialEffectRequestedEvent = &events.specialEffectRequested,
                .unitKilledEvent = &events.killed});
        },
        [](BattleBench&) { return std::make_shared<UnitReloadSystem>(); },
        [](BattleBench& bench) { return std::make_shared<UnitEscapeSystem>(&bench.System<QuadrantSystem>()); },
        [](BattleBench& bench) { return std::make_shared<UnitDeadSystem>(&bench.EventSet().destroyRequested); },
        [](BattleBench& bench) { return std::make_shared<UnitDisableSystem>(&bench.EventSet().disableRequested); },
        [](BattleBench&) { return std::make_shared<UnitEnableSystem>(); },
        [](BattleBench& bench) {
            return std::make_shared<UnitPatrolSystem>(
                UnitPatrolSystem::Setup{.worldContext = Context(), .quadrantSystem = &bench.System<QuadrantSystem>()});
        },
        [](BattleBench&) { return std::make_shared<HumanDefenderFsmSystem>(); },
        [](BattleBench&) { return std::make_shared<ZombieFsmSystem>(); },
        [](BattleBench&) { return std::make_shared<UnitMoveSystem>(); },
        [](BattleBench& bench) {
            return std::make_shared<QuadrantLateSystem>(QuadrantLateSystem::Setup{&bench.System<QuadrantSystem>()});
        },
        [](BattleBench&) { return std::make_shared<ApplyTransformSystem>(); },
    };
    systems.insert(systems.begin() + kAfterGrid, combat.begin(), combat.end());
    // Right before the destroy rule, the last combat rule but the currency system.
    systems.insert(systems.begin() + kAfterGrid + static_cast<std::ptrdiff_t>(combat.size()) - 2, NameSystem());
    const std::vector<SystemFactory> presentation = PresentationSystems();
    systems.insert(systems.end() - 2, presentation.begin(), presentation.end());
    return systems;
}

BattleBench::BattleBench() : BattleBench(Options{}) {}

BattleBench::BattleBench(Options options) : services_(std::make_unique<Services>(options.seed)) {
    using Brindlewick::Modules::SaveGame::GameSaver;
    Boosts::ResetBoostRegistriesForTests();
    Skerrow::Globals::GlobalsUpdater::Reset();
    Skerrow::Globals::GlobalsSaveControl::Reset();
    GameSaver::Configure({nullptr, &services_->prefs, {}});
    GameSaver::Load();

    hm::engine::EngineOptions engineOptions;
    engineOptions.assetsDir = HM_ASSETS_DIR;
    engine_ = std::make_unique<hm::engine::Engine>(std::move(engineOptions),
                                                   std::make_unique<hm::engine::HeadlessBackend>(kFrameTime));
    RegisterBattleComponents(engine_->Components());

    // The shipped tables through their model assets, as the model module builds them.
    Skerrow::Globals::RegisterScriptableGlobalVariables();
    Models::RegisterMetaModels();
    services_->assets = Velloran::Install::ScriptableAssetSet::Create(engine_->GetAssets());
    auto units = services_->assets->TryLoad<Units::UnitsModel>("models/Units");
    auto buffs = services_->assets->TryLoad<Units::UnitBuffsModel>("models/UnitBuffs");
    if (!units || !buffs) throw std::runtime_error("[BattleBench] models/Units or models/UnitBuffs did not load");
    units->Initialize();
    buffs->Initialize();
    units_ = units.get();
    buffs_ = buffs.get();
    if (!options.extraUnitRows.empty()) {
        services_->unitTable = std::make_unique<Units::UnitDataTable>();
        services_->unitTable->SetName("Units");
        std::vector<Units::UnitDef>& rows = services_->unitTable->MutableItems();
        rows = units->DataTable().VariantApi().Items();
        rows.insert(rows.end(), options.extraUnitRows.begin(), options.extraUnitRows.end());
        services_->units = std::make_unique<Units::UnitsModel>(
            Models::TableProperty<Units::UnitDataTable>(services_->unitTable.get(), &services_->abVariant, {}));
        services_->units->SetName("Units");
        services_->units->Initialize();
        units_ = services_->units.get();
    }
    if (!options.buffRows.empty() || !options.extraBuffRows.empty()) {
        services_->buffTable = std::make_unique<Units::UnitBuffDataTable>();
        services_->buffTable->SetName("UnitBuffs");
        std::vector<Units::UnitBuffDef>& rows = services_->buffTable->MutableItems();
        rows = options.buffRows.empty() ? buffs->DataTable().VariantApi().Items() : options.buffRows;
        rows.insert(rows.end(), options.extraBuffRows.begin(), options.extraBuffRows.end());
        services_->buffs = std::make_unique<Units::UnitBuffsModel>(
            Models::TableProperty<Units::UnitBuffDataTable>(services_->buffTable.get(), &services_->abVariant, {}));
        services_->buffs->SetName("UnitBuffs");
        services_->buffs->Initialize();
        buffs_ = services_->buffs.get();
    }

    events_ = std::make_unique<UnitEventSet>();
    SetUpEconomy(options.chanceRows);
    Skerrow::Globals::ECS::ProcessEventsSystem::InstallIntoAllWorlds();
    world_ = &hm::ecs::World::Default();
    hm::engine::Time& time = engine_->GetTime();
    hm::engine::FrameLoop& loop = engine_->Loop();
    services_->hooks.push_back(loop.AddHook(FramePhase::Update, kWorldsHookOrder, "ecs",
                                            [&time] { hm::ecs::Runner::Update(time.DeltaTime()); }));
    services_->hooks.push_back(loop.AddHook(FramePhase::FixedUpdate, kWorldsHookOrder, "ecs.fixed",
                                            [&time] { hm::ecs::Runner::FixedUpdate(time.FixedDeltaTime()); }));
    services_->hooks.push_back(loop.AddHook(FramePhase::LateUpdate, kWorldsHookOrder, "ecs.late",
                                            [&time] { hm::ecs::Runner::LateUpdate(time.DeltaTime()); }));
    services_->hooks.push_back(
        loop.AddHook(FramePhase::EndOfFrame, kRecomputeHookOrder, "reactive", [] { hm::reactive::Recompute(); }));
    // Before the worlds, as the game's frame wiring runs the tweens with its tasks.
    services_->hooks.push_back(loop.AddHook(FramePhase::Update, kTweensHookOrder, "tweens", [&time] {
        hm::tween::TweenRunner::Default().Update(time.DeltaTime(), time.UnscaledDeltaTime());
    }));

    hm::ecs::SystemsGroup& group = world_->AddSystemsGroup(kBattleGroupOrder);
    for (const SystemFactory& factory : options.systems) {
        std::shared_ptr<hm::ecs::Initializer> system = factory(*this);
        group.Add(system);
        systems_.push_back(std::move(system));
    }
}

BattleBench::~BattleBench() {
    // The systems go first (the spawn system takes its unit root with it), then the engine and
    // its scenes, then everything the bench set up around them.
    systems_.clear();
    hm::ecs::World::ResetDefault();
    hm::ecs::World::ClearCreationHooks();
    services_->hooks.clear();
    hm::tween::TweenRunner::Default().ResetForTests();
    engine_.reset();
    Velloran::Pools::SceneObjectPool::ResetForTests();
    events_.reset();
    economy_.reset();
    presentation_.reset();
    Currencies::CurrencyModel::ResetDelayedVisualizationPoolForTests();
    services_->chances.reset();
    services_->units.reset();
    services_->buffs.reset();
    services_->assets.reset();
    Velloran::Install::ModuleRegistry::ResetForTests();
    hm::reactive::ResetForTests();
    Skerrow::Globals::GlobalsSaveControl::Reset();
    Skerrow::Globals::GlobalsUpdater::Reset();
    Brindlewick::Modules::SaveGame::GameSaver::Reset();
    Boosts::ResetBoostRegistriesForTests();
}

void BattleBench::SetUpEconomy(const std::vector<Chances::ChanceDef>& chanceRows) {
    economy_ = std::make_unique<EconomyKit>();
    auto currencies = services_->assets->TryLoad<Currencies::CurrenciesModel>("models/Currencies");
    if (!currencies) throw std::runtime_error("[BattleBench] models/Currencies did not load");
    currencies->Initialize();
    economy_->currencies = currencies.get();
    if (chanceRows.empty()) {
        auto chances = services_->assets->TryLoad<Chances::ChancesModel>("models/Chances");
        if (!chances) throw std::runtime_error("[BattleBench] models/Chances did not load");
        chances->Initialize();
        economy_->chances = chances.get();
    } else {
        services_->chanceTable = std::make_unique<Chances::ChanceDataTable>();
        services_->chanceTable->MutableItems() = chanceRows;
        services_->chances = std::make_unique<Chances::ChancesModel>(services_->chanceTable.get());
        services_->chances->Initialize();
        economy_->chances = services_->chances.get();
    }

    // The campaign row's currency keys, as the location initializer would make its entity.
    hm::ecs::World& world = hm::ecs::World::Default();
    hm::ecs::Entity location = world.CreateEntity();
    economy_->location = location;
    location.Set(Locations::LocationDefComponent{
        .key = "Location", .bloodKey = "Blood", .brainsKey = "Brains", .bonesKey = "Bones", .energyKey = "Energy"});
    auto lookup = std::make_shared<Skerrow::KeyToEntityDictionary>();
    lookup->Add("Location", location);
    world.CreateEntity().Set(Skerrow::LookupComponent<Locations::LocationDefComponent>{lookup});
}

void BattleBench::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame();
}

long long BattleBench::Frame() const { return engine_->GetTime().FrameCount(); }

void BattleBench::Request(SpawnArgs args) { events_->spawnRequested.NextFrame(std::move(args)); }

EntityID BattleBench::Place(const std::string& unitType, glm::vec3 point, std::optional<glm::quat> rotation) {
    std::vector<EntityID> placed = PlaceMany({SpawnArgs{.unitType = unitType, .spawnPoint = point, .rotation = rotation}});
    return placed.empty() ? EntityID::Invalid() : placed.front();
}

std::vector<EntityID> BattleBench::PlaceMany(const std::vector<SpawnArgs>& requests) {
    for (const SpawnArgs& args : requests) Request(args);
    Step(2);
    std::vector<EntityID> placed;
    for (const auto& spawned : events_->spawned.BatchedChanges()) placed.push_back(spawned.entityID);
    return placed;
}

void BattleBench::Remove(EntityID id) {
    if (!world_->IsAlive(id)) return;
    if (auto* transform = world_->TryGet<Components::TransformComponent>(id))
        if (hm::engine::SceneObject* object = transform->sceneObject.Get())
            Velloran::Pools::SceneObjectPool::Destroy(*object);
    world_->DestroyEntity(id);
}

hm::engine::SceneObject& BattleBench::AddWall(glm::vec3 center, glm::vec3 size) {
    hm::engine::SceneObject& wall = engine_->Scenes().CreateObject("Wall");
    wall.SetLayer(kWallLayer);
    wall.GetTransform().SetPosition({center.x, 0.0f, center.z});
    auto& box = wall.AddComponent<hm::engine::BoxCollider>();
    box.SetCenter({0.0f, size.y * 0.5f, 0.0f});
    box.SetSize(size);
    return wall;
}

std::vector<EntityID> BattleBench::AllUnits() {
    std::vector<EntityID> ids;
    for (hm::ecs::Entity unit : world_->With<Components::UnitComponent>().Build()) ids.push_back(unit.ID());
    return ids;
}

size_t BattleBench::UnitCount() { return world_->With<Components::UnitComponent>().Build().Count(); }

void BattleBench::ThrowNoSystem(const char* type) {
    throw std::logic_error(std::string("[BattleBench] no system of type ") + type);
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
