#pragma once
// The battle test bench: a headless battle for the battle tests (tests/battle) and benchmarks
// (bench/battle). It holds
//   - a headless engine over the game's assets (the unit templates under assets/units) with the
//     battle's scene components registered, stepped at a fixed 1/60 s per frame with its physics
//     steps (50 per second), the ECS phases and the frame-end delivery of global events;
//   - the shipped unit and buff tables as their table models (assets/models), boosts empty, and
//     any extra unit rows a test adds;
//   - a flat walkable field standing in for the spatial grid's walkability test;
//   - every unit event, owned here and handed to the systems;
//   - a fixed random seed (the engine's shared generator is seeded for the bench's lifetime);
//   - the battle systems, in one systems group of the default world, in the order given.
//
//   BattleBench bench;                                     // the unit systems, seed kSeed
//   EntityID zombie = bench.Place("Zombie", {1, 0, 2});    // requested and spawned: two frames
//   bench.Get<TransformComponent>(zombie).velocity = {1, 0, 0};
//   bench.Step(60);                                        // one second
//   const UnitComponent& unit = bench.Get<UnitComponent>(zombie);
//   bench.EventSet().damageRequested.NextFrame({...});    // any unit event, read next frame
//   bench.Field().Block({4, 4}, {6, 6});                   // ground that is not walkable
//   BattleBench odd({.extraUnitRows = {championRow}});     // rows beside the shipped ones
//
// Systems. `Options::systems` lists factories, each making one system over the bench, in the
// order of the battle's scene installer: update systems run in that order every frame, fixed
// systems every physics step, late systems in the after-frame phase. `UnitSystems()` is the
// game's own list (battle/field/installer/UnitSystemList.h, which the scene installer runs too,
// explains the order), each factory wrapped to run over the bench; a new system of the battle
// goes into that list, and the bench has it. A test inserts its own at a place of the list, or
// builds its own list:
//
//   auto systems = BattleBench::UnitSystems();
//   systems.insert(systems.begin() + BattleBench::kAfterGrid, [](BattleBench& b) { return ...; });
//   BattleBench bench({.systems = systems});
//   QuadrantSystem& grid = bench.System<QuadrantSystem>();
//
// The spatial grid (QuadrantSystem after the transform sync, QuadrantLateSystem in the
// after-frame phase) is among them. The spawn still asks the flat field, so that a test can block
// ground by hand; let the grid answer instead with
// `bench.Field().AnswerWith(&bench.System<QuadrantSystem>())`.
//
// Walls. `AddWall(center, size)` stands a static box on the ground on `kWallLayer`, the layer the
// grid's static field samples. The grid samples the physics once, when it is created at the
// first Step, so walls go up before that.
//
// Frames and events. An event raised during frame N (or between frames, before the next Step)
// is read by systems during frame N + 1. `Place` raises a spawn request and steps two frames, so
// the unit exists and its UnitSpawnedEvent is the current batch, read by systems in the next
// frame. `Remove` takes a unit out at once, as the destroy rule does (its object back to its
// pool), without waiting for a destroy request.
//
// Buffs. UnitSystems() holds BuffSystems() at kAfterGrid, right before the combat systems: the
// buff bookkeeping, the special buffs, the shield rule and the buff reactions over `BuffTypes()`
// (the shipped buff rows, or a test's `buffRows` instead, plus its `extraBuffRows`).
//
// Combat. UnitSystems() holds CombatSystems() after BuffSystems(): the attack rules, bullets, damage, healing,
// regeneration, the economy reactions and the destruction, then the logic scene's currency
// system over `Economy()` (shipped currencies, the campaign location, chances shipped or a
// test's `chanceRows`).
//
// Tweens (the pop-ups' flights) play on the default tween runner, moved once per frame before
// the worlds; the bench clears it when it goes.
//
// One bench at a time: it uses the engine's single instance, the default world and the global
// event dispatcher, and resets them when it goes. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/field/bones/BoneSpawnRequestedEvent.h"
#include "battle/field/installer/UnitSystemList.h"
#include "battle/units/components/UnitEvents.h"
#include "battle/units/components/WorldContext.h"
#include "battle/units/presentation/UnitPresentationSystems.h"
#include "battle/units/presentation/UnitStatusSystems.h"
#include "foundation/drops/DropController.h"
#include "battle/units/grid/IWalkableArea.h"
#include "foundation/globals/GlobalVariables.h"
#include "meta/economy/CurrencyAddEvent.h"
#include "meta/models/units/UnitBuffDef.h"
#include "meta/models/units/UnitDef.h"
#include "meta/progression/AddMegaKnightPointsEvent.h"
#include "meta/world/Chances.h"
#include "platform/ecs/System.h"
#include "platform/ecs/World.h"

namespace hm::engine {
class Engine;
class SceneObject;
}
namespace BWK::Hollowmere::ECS::Code::Units {
class UnitsModel;
class UnitBuffsModel;
}  // namespace BWK::Hollowmere::ECS::Code::Units
namespace BWK::Hollowmere::ECS::Code::Currencies {
class CurrenciesModel;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {
struct EconomyReactionSetup;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

using hm::ecs::EntityID;

// The bench's ground: every point strictly inside the grid's covered square is walkable, except
// the areas a test blocks; or, once set, whatever another answerer (the spatial grid) says.
// Counts its questions, so a test can see which point was asked.
class FlatField final : public Systems::IWalkableArea {
public:
    static constexpr float kHalfExtent = 75.0f;  // world units: the covered square is -75 < x, z < 75

    bool IsWalkableArea(glm::vec3 worldPoint) const override;
    // Null: the flat field answers again.
    void AnswerWith(const Systems::IWalkableArea* answerer) { answerer_ = answerer; }
    // Makes the rectangle min..max of the ground plane (x, z; edges included) not walkable.
    void Block(glm::vec2 min, glm::vec2 max) { blocked_.push_back({min, max}); }
    void Clear() { blocked_.clear(); }

    int Questions() const { return questions_; }
    glm::vec3 LastQuestion() const { return lastQuestion_; }

private:
    struct Area {
        glm::vec2 min, max;
    };
    std::vector<Area> blocked_;
    const Systems::IWalkableArea* answerer_ = nullptr;
    mutable int questions_ = 0;
    mutable glm::vec3 lastQuestion_{0.0f};
};

// A test's callback run every frame at its place among the systems (to look at the grid's
// results right after its step, say). Empty: does nothing.
class FrameProbe final : public hm::ecs::UpdateSystem {
public:
    std::function<void()> onUpdate;
    void OnUpdate(float) override {
        if (onUpdate) onUpdate();
    }
};


// What the battle's economy reactions are handed: the shipped currency table, the chance table
// (shipped, or a test's rows), the campaign location "Location" (blood, brains, bones and energy
// keys of the shipped row) as the current one, and the events they raise. The bench runs the
// logic scene's currency system too, so added currency reaches the amounts.
struct EconomyKit {
    Currencies::CurrenciesModel* currencies = nullptr;
    Chances::ChancesModel* chances = nullptr;
    Skerrow::Globals::GlobalVariableString locationKey{{.name = "LocationKey", .customKey = "", .defaultValue = "Location"}};
    Skerrow::Globals::GlobalVariableBigDouble globalBrains{{.name = "GlobalBrains", .customKey = ""}};
    Currencies::CurrencyAddEvent currencyAdd{"CurrencyAddEvent"};
    hm::ecs::Entity location;  // the campaign location's entity, for a test's own row
    Events::BoneSpawnRequestedEvent boneSpawnRequested;
    Progression::AddMegaKnightPointsEvent addMegaKnightPoints;
};

// What the presentation systems are handed: the name list, the two drop-id lists and a drop
// controller of the bench's own (a test registers its builders before the first Step).
struct PresentationKit {
    Skerrow::Globals::GlobalVariableListString unitKeys{{.name = "UnitKeys", .customKey = ""}};
    Skerrow::Globals::GlobalVariableListString dropGuids{{.name = "DropGuids", .customKey = ""}};
    Skerrow::Globals::GlobalVariableListString locationDropGuids{{.name = "LocationDropGuids", .customKey = ""}};
    Velloran::DropSystem::DropController drops;
};

// The presentation systems' asset settings (empty: nothing coloured, scaled or stacked).
using PresentationSettings = UnitPresentationSettings;

class BattleBench {
public:
    static constexpr std::uint32_t kSeed = 20240611;
    static constexpr int kBattleGroupOrder = 100;  // the battle scene installer's group
    static constexpr float kFrameTime = 1.0f / 60.0f;  // seconds
    static constexpr int kWallLayer = 8;                // the static colliders that block walking
    static constexpr std::ptrdiff_t kAfterGrid = 4;     // UnitSystemList::Index(Point::AfterGrid)
    static constexpr size_t kEconomyEntities = 2;       // the campaign location and its lookup, made first

    // The layers the bench's unit rules read: walls (kWallLayer) block walking and sight.
    static WorldContext Context();

    using SpawnArgs = Events::UnitSpawnRequestedEvent::Args;
    using SystemFactory = std::function<std::shared_ptr<hm::ecs::Initializer>(BattleBench&)>;

    // The battle's systems (battle/field/installer/UnitSystemList.h) in scene order, with the
    // logic scene's currency system after the combat block, so added currency reaches the amounts.
    static std::vector<SystemFactory> UnitSystems();
    // A factory of the battle's list, made over the bench's systems context.
    static SystemFactory Wrap(UnitSystemFactory make);
    static std::vector<SystemFactory> Wrap(const std::vector<UnitSystemFactory>& block);
    // The combat part of UnitSystems() at kAfterGrid (attacks, damage, bullets, reactions,
    // destruction), followed by the logic scene's currency system.
    static std::vector<SystemFactory> CombatSystems();
    // What the economy reactions of CombatSystems() are handed: the bench's economy and events.
    static Systems::Units::EconomyReactionSetup Reactions(BattleBench& bench);
    // The buff part of UnitSystems() at kAfterGrid (bookkeeping, special buffs, shields, reactions).
    static std::vector<SystemFactory> BuffSystems();
    // The presentation systems (colour, scale, animation speed, status bars, drops), which
    // UnitSystems() runs after movement, before the grid's late step. The name list stands
    // apart: it reads destroy requests, so it goes right before the destroy rule.
    static std::vector<SystemFactory> PresentationSystems(PresentationSettings settings = {});
    static SystemFactory NameSystem();
    // Only spawn, parameters, transform sync and the grid (with its late step and the body
    // update): nothing steers the units, so a test may drive their transforms by hand. Shares
    // kAfterGrid with UnitSystems().
    static std::vector<SystemFactory> CoreSystems();

    struct Options {
        std::uint32_t seed = kSeed;
        std::vector<SystemFactory> systems = UnitSystems();
        // Rows a test needs beside the shipped ones (a champion, an odd behaviour ...), appended
        // after them; they may reuse the shipped templates ("units/Zombie").
        std::vector<Units::UnitDef> extraUnitRows{};
        // Chance rows instead of the shipped ones (a test that needs a chance to pass).
        std::vector<Chances::ChanceDef> chanceRows{};
        // Buff rows instead of the shipped ones (empty: the shipped), then `extraBuffRows` after them.
        std::vector<Units::UnitBuffDef> buffRows{};
        std::vector<Units::UnitBuffDef> extraBuffRows{};
    };

    BattleBench();
    explicit BattleBench(Options options);
    ~BattleBench();
    BattleBench(const BattleBench&) = delete;
    BattleBench& operator=(const BattleBench&) = delete;

    // ---- Running ----
    void Step(int frames = 1);
    long long Frame() const;  // frames run so far

    // ---- Units ----
    // Raises a spawn request; the unit spawns in the second frame from now.
    void Request(SpawnArgs args);
    // Requests one unit of `unitType` at `point` and steps two frames: its id, or the invalid id
    // when nothing spawned (a bad key, a blocked point ...).
    EntityID Place(const std::string& unitType, glm::vec3 point, std::optional<glm::quat> rotation = std::nullopt);
    // Requests every unit and steps two frames: the ids of those that spawned, in request order.
    std::vector<EntityID> PlaceMany(const std::vector<SpawnArgs>& requests);
    // Takes the unit out now: its scene object back to its pool, its entity removed. A dead id
    // does nothing.
    void Remove(EntityID id);
    // A static box standing on the ground: `center` of its footprint (y ignored), `size` in world
    // units, on kWallLayer.
    hm::engine::SceneObject& AddWall(glm::vec3 center, glm::vec3 size);

    // ---- Reading the world ----
    hm::ecs::World& World() { return *world_; }
    hm::engine::Engine& GetEngine() { return *engine_; }
    Units::UnitsModel& UnitTypes() { return *units_; }
    Units::UnitBuffsModel& BuffTypes() { return *buffs_; }
    UnitEventSet& EventSet() { return *events_; }
    EconomyKit& Economy() { return *economy_; }
    PresentationKit& Presentation() { return *presentation_; }
    FlatField& Field() { return field_; }
    bool IsAlive(EntityID id) const { return world_->IsAlive(id); }
    // Null for a dead id or a missing component.
    template <class T>
    T* TryGet(EntityID id) {
        return world_->TryGet<T>(id);
    }
    // Throws when the id is dead or the component missing.
    template <class T>
    T& Get(EntityID id) {
        return world_->Get<T>(id);
    }
    // Every live unit (entities with UnitComponent), in the world's order.
    std::vector<EntityID> AllUnits();
    size_t UnitCount();

    // The first system of type T; throws when the bench has none.
    template <class T>
    T& System() {
        return context_.System<T>();
    }
    // What the battle's system factories are handed: the bench's events, economy and
    // presentation kits, and the systems built so far.
    UnitSystemsContext& SystemsContext() { return context_; }

private:
    void SetUpEconomy(const std::vector<Chances::ChanceDef>& chanceRows);

    struct Services;
    std::unique_ptr<Services> services_;
    std::unique_ptr<hm::engine::Engine> engine_;
    std::unique_ptr<UnitEventSet> events_;
    std::unique_ptr<EconomyKit> economy_;
    std::unique_ptr<PresentationKit> presentation_ = std::make_unique<PresentationKit>();
    FlatField field_;
    Units::UnitsModel* units_ = nullptr;
    Units::UnitBuffsModel* buffs_ = nullptr;
    hm::ecs::World* world_ = nullptr;
    UnitSystemsContext context_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
