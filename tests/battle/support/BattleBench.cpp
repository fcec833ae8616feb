/*
 * Builds, steps and tears down a headless battle around process-wide state. The constructor resets
 * the global registries, starts the engine, loads the table models or swaps in copies with a
 * test's rows, and hooks the tweens, the ECS phases and the reactive recompute into the frame
 * loop. It then fills one setup struct with pointers to the models, events and kits, and only
 * after that runs the system factories, which read it. From there on Step drives everything
 * through the hooks, and spawn requests go in as events and come back as the batch of spawned
 * units. The destructor takes the pieces down in an order that keeps what the systems point to
 * alive until the world is gone.
 */
#include "tests/battle/support/BattleBench.h"

#include <stdexcept>
#include <utility>

#include "battle/BattleComponents.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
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

namespace {

// Higher than the scene objects' updates, as the game's frame wiring has it.
constexpr int kWorldsHookOrder = 100;
// The same number as the worlds' hooks, but registered in the end-of-frame phase, so the two do
// not compete for a place.
constexpr int kRecomputeHookOrder = 100;
// Lower than the worlds' 100 within the same Update phase, so tweens have moved before the systems
// run.
constexpr int kTweensHookOrder = 50;

// Whatever token the frame loop hands out for a hook.
using HookConnection = decltype(std::declval<hm::engine::FrameLoop&>().AddHook(
    hm::engine::FramePhase::Update, 0, std::string(), std::function<void()>()));

}  // namespace

// ---- FlatField ----

bool FlatField::IsWalkableArea(glm::vec3 p) const {
    // Counted and recorded before the choice of answerer, so a test sees the questions even when
    // the grid answers them. Both fields are mutable because the query is const.
    ++questions_;
    lastQuestion_ = p;
    // A set answerer replaces the whole rule: neither the square's bounds nor the blocked areas
    // are looked at.
    if (answerer_) return answerer_->IsWalkableArea(p);
    // Written as a negated "inside" test, so a NaN coordinate also counts as not walkable. The
    // bounds are strict: x = 75 is outside, 74.9 inside. Height plays no part.
    if (!(-kHalfExtent < p.x && p.x < kHalfExtent && -kHalfExtent < p.z && p.z < kHalfExtent)) return false;
    // An area's vec2 holds ground coordinates, so its y is compared with the point's z. After
    // Block({4, 4}, {6, 6}) the point {6, 0, 4} is blocked, as edges count, and {6.1, 0, 4} is
    // walkable.
    for (const Area& area : blocked_)
        if (area.min.x <= p.x && p.x <= area.max.x && area.min.y <= p.z && p.z <= area.max.y) return false;
    return true;
}

// ---- BattleBench ----

// What the bench sets up around the engine, in the order it is torn down in reverse.
struct BattleBench::Services {
    explicit Services(std::uint32_t seed) : random(seed), scopedRandom(random) {}

    // Declared before scopedRandom, which is built from it. Members are destroyed in reverse
    // order, so the scope ends while its generator still exists.
    hm::core::MersenneRandom random;
    hm::core::ScopedRng scopedRandom;
    Brindlewick::Modules::SaveGame::MemoryPlayerPrefs prefs;
    std::shared_ptr<Velloran::Install::ScriptableAssetSet> assets;
    // The unit table with a test's extra rows, and its model, when there are any.
    Skerrow::Globals::GlobalVariableString abVariant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    // Declared before the model built over it, as are the buff and chance tables below, so a model
    // never outlives its table.
    std::unique_ptr<Units::UnitDataTable> unitTable;
    std::unique_ptr<Units::UnitsModel> units;
    std::unique_ptr<Units::UnitBuffDataTable> buffTable;
    std::unique_ptr<Units::UnitBuffsModel> buffs;
    std::unique_ptr<Chances::ChanceDataTable> chanceTable;
    std::unique_ptr<Chances::ChancesModel> chances;
    std::vector<HookConnection> hooks;
};

// All three masks are the same bit, 1 << 8 = 256, so one wall blocks walking and the sight of both
// sides.
WorldContext BattleBench::Context() {
    return {.staticColliderLayerMask = 1 << kWallLayer,
            .zombieVisibilityLayerMask = 1 << kWallLayer,
            .humansVisibilityLayerMask = 1 << kWallLayer};
}

// The returned factory asks for the systems context only when it is called with a bench. A list
// can therefore be put together before any bench exists, as the default of Options::systems is.
BattleBench::SystemFactory BattleBench::Wrap(UnitSystemFactory make) {
    return [make = std::move(make)](BattleBench& bench) { return make(bench.SystemsContext()); };
}

std::vector<BattleBench::SystemFactory> BattleBench::Wrap(const std::vector<UnitSystemFactory>& block) {
    std::vector<SystemFactory> wrapped;
    wrapped.reserve(block.size());
    for (const UnitSystemFactory& make : block) wrapped.push_back(Wrap(make));
    return wrapped;
}

std::vector<BattleBench::SystemFactory> BattleBench::UnitSystems() {
    std::vector<SystemFactory> systems = Wrap(UnitSystemList::All());
    // Takes the last combat factory, which has to remain the currency system. The index is a place
    // in the list as All() returns it, so this insertion must come before anything else that would
    // shift the entries ahead of it.
    systems.insert(systems.begin() + UnitSystemList::Index(UnitSystemList::Point::AfterCombat), CombatSystems().back());
    return systems;
}

// Leaves out the blocks between the grid and the late systems. The grid block stays at the front,
// which is what keeps kAfterGrid pointing at the same place as in the full list.
std::vector<BattleBench::SystemFactory> BattleBench::CoreSystems() {
    std::vector<SystemFactory> core = Wrap(UnitSystemList::Grid());
    const std::vector<SystemFactory> late = Wrap(UnitSystemList::Late());
    core.insert(core.end(), late.begin(), late.end());
    return core;
}

std::vector<BattleBench::SystemFactory> BattleBench::BuffSystems() { return Wrap(UnitSystemList::Buffs()); }

std::vector<BattleBench::SystemFactory> BattleBench::PresentationSystems(PresentationSettings settings) {
    return Wrap(UnitSystemList::Presentation(std::move(settings)));
}

BattleBench::SystemFactory BattleBench::NameSystem() { return Wrap(UnitSystemList::Name()); }

// Delegates instead of using a default argument, because Options has member initializers that
// cannot be used until the enclosing class is complete.
BattleBench::BattleBench() : BattleBench(Options{}) {}

BattleBench::BattleBench(Options options) : services_(std::make_unique<Services>(options.seed)) {
    using Brindlewick::Modules::SaveGame::GameSaver;
    // Reset here as well as in the destructor, so the bench does not depend on what ran earlier in
    // the process.
    Boosts::ResetBoostRegistriesForTests();
    Skerrow::Globals::GlobalsUpdater::Reset();
    Skerrow::Globals::GlobalsSaveControl::Reset();
    // The saver is pointed at the bench's own in-memory prefs before Load reads from them.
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
    // Stops the setup here, since the next lines use both models without a check.
    if (!units || !buffs) throw std::runtime_error("[BattleBench] models/Units or models/UnitBuffs did not load");
    units->Initialize();
    buffs->Initialize();
    // Only raw pointers are kept, and either may be redirected below to a model with the test's
    // rows. The setup struct is filled after that, so the systems see the final choice.
    units_ = units.get();
    buffs_ = buffs.get();
    if (!options.extraUnitRows.empty()) {
        services_->unitTable = std::make_unique<Units::UnitDataTable>();
        services_->unitTable->SetName("Units");
        std::vector<Units::UnitDef>& rows = services_->unitTable->MutableItems();
        // Copies the shipped rows into the bench's own table and appends the extra ones, so the
        // shipped table is not changed and its rows keep their places. It reads from the shipped
        // model, which was initialized above.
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
        // With buffRows given, the shipped rows are left out entirely; extraBuffRows are appended
        // in either case. Two buffRows and one extra row make a table of three, while one extra
        // row alone makes the shipped rows plus one.
        rows = options.buffRows.empty() ? buffs->DataTable().VariantApi().Items() : options.buffRows;
        rows.insert(rows.end(), options.extraBuffRows.begin(), options.extraBuffRows.end());
        services_->buffs = std::make_unique<Units::UnitBuffsModel>(
            Models::TableProperty<Units::UnitBuffDataTable>(services_->buffTable.get(), &services_->abVariant, {}));
        services_->buffs->SetName("UnitBuffs");
        services_->buffs->Initialize();
        buffs_ = services_->buffs.get();
    }

    events_ = std::make_unique<UnitEventSet>();
    // Needs the asset set created above, and makes its two entities before any system is added.
    SetUpEconomy(options.chanceRows);
    Skerrow::Globals::ECS::ProcessEventsSystem::InstallIntoAllWorlds();
    world_ = &hm::ecs::World::Default();
    // The hooks below capture this reference and run long after the constructor has returned. They
    // refer to the engine's own Time object, not to a local, so they hold as long as the engine
    // does.
    hm::engine::Time& time = engine_->GetTime();
    hm::engine::FrameLoop& loop = engine_->Loop();
    services_->hooks.push_back(loop.AddHook(FramePhase::Update, kWorldsHookOrder, "ecs",
                                            [&time] { hm::ecs::Runner::Update(time.DeltaTime()); }));
    // Gets the fixed step, not the frame's. At 50 physics steps and 60 frames per second, five of
    // these calls fall on six frames, so some frames have none.
    services_->hooks.push_back(loop.AddHook(FramePhase::FixedUpdate, kWorldsHookOrder, "ecs.fixed",
                                            [&time] { hm::ecs::Runner::FixedUpdate(time.FixedDeltaTime()); }));
    services_->hooks.push_back(loop.AddHook(FramePhase::LateUpdate, kWorldsHookOrder, "ecs.late",
                                            [&time] { hm::ecs::Runner::LateUpdate(time.DeltaTime()); }));
    // Runs after the ECS phases of the same frame, so a change made by an update or late system is
    // picked up in the frame that made it.
    services_->hooks.push_back(
        loop.AddHook(FramePhase::EndOfFrame, kRecomputeHookOrder, "reactive", [] { hm::reactive::Recompute(); }));
    // Before the worlds, as the game's frame wiring runs the tweens with its tasks.
    services_->hooks.push_back(loop.AddHook(FramePhase::Update, kTweensHookOrder, "tweens", [&time] {
        hm::tween::TweenRunner::Default().Update(time.DeltaTime(), time.UnscaledDeltaTime());
    }));

    UnitEventSet& e = *events_;
    EconomyKit& economy = *economy_;
    PresentationKit& presentation = *presentation_;
    // Holds raw pointers into the bench's members, so models, events and kits must exist by now
    // and must not be replaced later. It has to be complete before the factories below run,
    // because they read it.
    context_.setup = {.units = units_,
                      .unitBuffs = buffs_,
                      .worldContext = Context(),
                      .spawnArea = &field_,
                      .spawnRequested = &e.spawnRequested,
                      .spawned = &e.spawned,
                      .attacked = &e.attacked,
                      .bulletAttackRequested = &e.bulletAttackRequested,
                      .bulletAttacked = &e.bulletAttacked,
                      .dodged = &e.dodged,
                      .damageRequested = &e.damageRequested,
                      .damageResisted = &e.damageResisted,
                      .damaged = &e.damaged,
                      .killed = &e.killed,
                      .destroyRequested = &e.destroyRequested,
                      .disableRequested = &e.disableRequested,
                      .healRequested = &e.healRequested,
                      .healed = &e.healed,
                      .addBuffRequested = &e.addBuffRequested,
                      .removeBuffRequested = &e.removeBuffRequested,
                      .buffAdded = &e.buffAdded,
                      .buffRemoved = &e.buffRemoved,
                      .addShieldRequested = &e.addShieldRequested,
                      .shieldAdded = &e.shieldAdded,
                      .shieldRemoved = &e.shieldRemoved,
                      .specialEffectRequested = &e.specialEffectRequested,
                      .currencies = economy.currencies,
                      .chances = economy.chances,
                      .locationKey = &economy.locationKey,
                      .globalBrains = &economy.globalBrains,
                      .currencyAdd = &economy.currencyAdd,
                      .boneSpawnRequested = &economy.boneSpawnRequested,
                      .addMegaKnightPoints = &economy.addMegaKnightPoints,
                      .unitKeys = &presentation.unitKeys,
                      .dropGuids = &presentation.dropGuids,
                      .locationDropGuids = &presentation.locationDropGuids,
                      .drops = &presentation.drops,
                      .assets = &engine_->GetAssets()};
    hm::ecs::SystemsGroup& group = world_->AddSystemsGroup(kBattleGroupOrder);
    // A factory sees the context with the systems made before it, so one that looks up another
    // system must come later in the list.
    for (const SystemFactory& factory : options.systems) {
        std::shared_ptr<hm::ecs::Initializer> system = factory(*this);
        // Added before the move below, which leaves the local pointer empty; the group and the
        // context then both hold the system.
        group.Add(system);
        context_.Keep(std::move(system));
    }
}

BattleBench::~BattleBench() {
    // The systems go first (the spawn system takes its unit root with it), then the engine and
    // its scenes, then everything the bench set up around them.
    context_ = UnitSystemsContext();
    // The scenes before the world: their objects' components (a camera's entity) leave the world
    // as they go.
    engine_.reset();
    // After this world_ no longer points to a live world, so nothing further down may use it.
    hm::ecs::World::ResetDefault();
    hm::ecs::World::ClearCreationHooks();
    services_->hooks.clear();
    hm::tween::TweenRunner::Default().ResetForTests();
    Velloran::Pools::SceneObjectPool::ResetForTests();
    // The event set and both kits go only after the world, because the systems were handed raw
    // pointers into them.
    events_.reset();
    economy_.reset();
    presentation_.reset();
    Currencies::CurrencyModel::ResetDelayedVisualizationPoolForTests();
    // The bench's own models go here; the tables they read stay until services_ itself is
    // destroyed after this body.
    services_->chances.reset();
    services_->units.reset();
    services_->buffs.reset();
    services_->assets.reset();
    Velloran::Install::ModuleRegistry::ResetForTests();
    hm::reactive::ResetForTests();
    Skerrow::Globals::GlobalsSaveControl::Reset();
    Skerrow::Globals::GlobalsUpdater::Reset();
    // The saver was given a pointer to services_->prefs, so it is reset while services_ still
    // exists.
    Brindlewick::Modules::SaveGame::GameSaver::Reset();
    Boosts::ResetBoostRegistriesForTests();
}

// Runs while world_ is still null, which is why it goes through World::Default(). A test's chance
// rows replace the shipped table instead of extending it, and both branches end with an
// initialized model in the kit.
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
    // The key must equal the default of the kit's locationKey, "Location", or the reactions would
    // look up a location that is not there.
    lookup->Add("Location", location);
    // The second and last entity made here. kEconomyEntities in the header states this count, so
    // an entity added or removed here must change it too.
    world.CreateEntity().Set(Skerrow::LookupComponent<Locations::LocationDefComponent>{lookup});
}

// Zero or a negative count runs no frame.
void BattleBench::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame();
}

long long BattleBench::Frame() const { return engine_->GetTime().FrameCount(); }

void BattleBench::Request(SpawnArgs args) { events_->spawnRequested.NextFrame(std::move(args)); }

EntityID BattleBench::Place(const std::string& unitType, glm::vec3 point, std::optional<glm::quat> rotation) {
    std::vector<EntityID> placed = PlaceMany({SpawnArgs{.unitType = unitType, .spawnPoint = point, .rotation = rotation}});
    return placed.empty() ? EntityID::Invalid() : placed.front();
}

// The request is raised between frames, and the second frame leaves the spawned units as the
// current event batch, which is read here; one frame more or fewer would miss it. The batch is not
// matched to the arguments: a request already pending from Request() is returned as well, and a
// refused one leaves no gap, so three requests with one blocked give two ids.
std::vector<EntityID> BattleBench::PlaceMany(const std::vector<SpawnArgs>& requests) {
    for (const SpawnArgs& args : requests) Request(args);
    Step(2);
    std::vector<EntityID> placed;
    for (const auto& spawned : events_->spawned.BatchedChanges()) placed.push_back(spawned.entityID);
    return placed;
}

// The object goes back to its pool before the entity is destroyed, because the only pointer to it
// used here sits in the entity's transform component. A unit without that component, or whose
// object is already gone, just loses its entity.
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
    // Raises the box by half its height so that it stands on the ground: a size of {2, 3, 2} puts
    // the centre at 1.5, and the box reaches from 0 to 3.
    box.SetCenter({0.0f, size.y * 0.5f, 0.0f});
    box.SetSize(size);
    return wall;
}

// Copies the ids out of the query, so a caller may remove units while walking the result.
std::vector<EntityID> BattleBench::AllUnits() {
    std::vector<EntityID> ids;
    for (hm::ecs::Entity unit : world_->With<Components::UnitComponent>().Build()) ids.push_back(unit.ID());
    return ids;
}

// Counts with the same filter as AllUnits(), without building the list of ids.
size_t BattleBench::UnitCount() { return world_->With<Components::UnitComponent>().Build().Count(); }

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
