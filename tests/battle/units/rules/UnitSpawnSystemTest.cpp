// Unit spawning on the battle bench: placement and its random draws, the components and markers
// a row gives, failures that leave the rest of the batch alone, and the destroy callbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/units/components/AttackEffectPointComponent.h"
#include "battle/units/components/PersistentEvent.h"
#include "battle/units/components/QuadrantEntityComponent.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitEntityExtensions.h"
#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/components/UnitMarkers.h"
#include "battle/units/components/UnitViewComponents.h"
#include "battle/units/rules/UnitSpawnSystem.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "foundation/pools/SceneObjectPool.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetReader.h"
#include "platform/engine/scene/Transform.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using namespace Components;
using namespace Markers;
using Systems::Units::UnitSpawnSystem;
using SpawnType = Events::UnitSpawnRequestedEvent::Args::SpawnType;
using hm::core::LogLevel;

// Hands out scripted values and counts the draws.
class CountingRandom final : public hm::core::IRandom {
public:
    // The list must not be empty, because Value() falls back on its last entry.
    explicit CountingRandom(std::vector<float> values) : values_(std::move(values)) {}
    // Returns the scripted values in order and then repeats the last one, so a single-entry script
    // such as {1.0f} answers every draw with 1.
    float Value() override {
        const float value = values_[std::min(draws, static_cast<int>(values_.size()) - 1)];
        ++draws;
        return value;
    }
    // Shares the counter with Value(), so a call here also uses up one place in the script.
    int Range(int) override {
        ++draws;
        return 0;
    }
    int draws = 0;

private:
    std::vector<float> values_;
};

// A template made in code, outside the game's assets.
std::shared_ptr<const hm::engine::SceneTemplate> TemplateOf(hm::engine::Engine& engine, const std::string& name,
                                                            const nlohmann::json& document) {
    // The document is read with the engine's own assets at hand, just as a template that came from
    // a file would be.
    hm::engine::AssetReader reader(name, document, &engine.GetAssets());
    std::shared_ptr<hm::engine::SceneTemplate> made = hm::engine::SceneTemplate::FromAsset(reader);
    // The name has to be set by hand, and the spawn's error message quotes it.
    made->SetName(name);
    return made;
}

// A body that the spawn accepts as a unit only with UnitControl.
const nlohmann::json kBodyWithoutControl = nlohmann::json::parse(R"({"kind": "template", "components": [
    {"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "Renderer"}]})");

class UnitSpawn : public ::testing::Test {
protected:
    UnitSpawnSystem& Spawn() { return bench.System<UnitSpawnSystem>(); }

    // Declared before the bench, so it also catches what is logged while the bench is built and
    // outlives it. A check for an empty log therefore covers the start-up too.
    hm::core::ScopedLogCapture log;
    // Nothing moves the units on from the state the spawn gave them.
    BattleBench bench{{.systems = BattleBench::CoreSystems()}};
};

// The number and order of draws matter as much as the result: one draw more or less would shift
// every later random value in a seeded run.
TEST_F(UnitSpawn, PlacementDrawsTwoValuesWithARotationAndThreeWithout) {
    const glm::quat given = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    // Without a rotation the third scripted value, 0.75, chooses the facing: 0.75 x 360 = 270
    // degrees. With one, that value must remain undrawn.
    struct Case {
        std::optional<glm::quat> rotation;
        float x;
        int draws;
        glm::quat facing;
    } cases[] = {
        {given, 3.0f, 2, given},
        {std::nullopt, -3.0f, 3, hm::engine::QuatFromEuler({0.0f, 0.75f * 360.0f, 0.0f})},
    };
    for (const Case& c : cases) {
        // New for each case, so that both the script and the counter start from the beginning.
        CountingRandom random({0.5f, 0.25f, 0.75f});
        // Installs the scripted source for this scope only; random is declared first and so
        // outlives it.
        hm::core::ScopedRng scoped(random);
        const EntityID id = bench.Place("Zombie", {c.x, 7.0f, 5.0f}, c.rotation);
        ASSERT_TRUE(bench.IsAlive(id));
        EXPECT_EQ(random.draws, c.draws) << "in the order x offset, z offset, facing";
        const TransformComponent& transform = bench.Get<TransformComponent>(id);
        // The offset is the drawn value times 0.05 and is only ever added: 3 + 0.5 x 0.05 = 3.025.
        EXPECT_FLOAT_EQ(transform.position.x, c.x + 0.5f * 0.05f);
        EXPECT_EQ(transform.position.y, 0.0f) << "the requested height is not used";
        EXPECT_FLOAT_EQ(transform.position.z, 5.0f + 0.25f * 0.05f);
        EXPECT_NEAR(std::abs(glm::dot(transform.rotation, c.facing)), 1.0f, 1e-6f);
        // The scene object must stand at the offset point too, not at the requested one, or the
        // picture and the simulation would disagree from the first frame.
        const glm::vec3 placed = transform.sceneObject->GetTransform().Position();
        EXPECT_NEAR(placed.x, transform.position.x, 1e-5f);
        EXPECT_NEAR(placed.z, transform.position.z, 1e-5f);
    }
}

// Runs on the bench's own random source instead of a script, to show that the offset keeps its
// range over many draws.
TEST_F(UnitSpawn, SeededUnitsLandOnTheGroundWithinTheOffsetOfTheirPoint) {
    std::vector<BattleBench::SpawnArgs> requests;
    // A grid of 20 columns and 10 rows with 2 units between points, from x = -20 to 18, taking
    // zombies and civilians in turn. The height of 4 must again be ignored.
    for (int i = 0; i < 200; ++i)
        requests.push_back({.unitType = i % 2 ? "Zombie" : "Civilian",
                            .spawnPoint = {static_cast<float>(i % 20) * 2.0f - 20.0f, 4.0f, static_cast<float>(i / 20) * 2.0f}});
    const std::vector<EntityID> ids = bench.PlaceMany(requests);
    // The loop below pairs ids with requests by position, which holds only if none was dropped.
    ASSERT_EQ(ids.size(), requests.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        const glm::vec3 p = bench.Get<TransformComponent>(ids[i]).position;
        const float dx = p.x - requests[i].spawnPoint.x;
        const float dz = p.z - requests[i].spawnPoint.z;
        // The range is half open: a draw of 0 leaves the point as it is, and draws stay below 1,
        // so 0.05 itself is not reached.
        EXPECT_TRUE(dx >= 0.0f && dx < 0.05f) << i << ": x offset " << dx;
        EXPECT_TRUE(dz >= 0.0f && dz < 0.05f) << i << ": z offset " << dz;
        EXPECT_EQ(p.y, 0.0f);
    }
}

TEST_F(UnitSpawn, WalkabilityIsAskedAtTheRequestedPointAndABlockedPointIsDroppedSilently) {
    CountingRandom random({1.0f});  // the largest offset, into the blocked square
    hm::core::ScopedRng scoped(random);
    // The blocked square begins at 10. The first unit asks for 9.96 and lands at 9.96 + 0.05 =
    // 10.01, which is inside it, and yet it must spawn.
    bench.Field().Block({10.0f, 10.0f}, {11.0f, 11.0f});
    EXPECT_TRUE(bench.IsAlive(bench.Place("Zombie", {9.96f, 0.0f, 9.96f})))
        << "the requested point is walkable, whatever the offset point is";
    // The field was asked about the point in the request and not about the offset one.
    EXPECT_EQ(bench.Field().LastQuestion(), glm::vec3(9.96f, 0.0f, 9.96f));

    const size_t before = bench.UnitCount();
    EXPECT_FALSE(bench.IsAlive(bench.Place("Zombie", {10.5f, 0.0f, 10.5f})));
    EXPECT_FALSE(bench.IsAlive(bench.Place("Zombie", {80.0f, 0.0f, 0.0f}))) << "outside the field";
    EXPECT_EQ(bench.UnitCount(), before);
    // A dropped request leaves no spawn event behind, so listeners never hear of a unit that does
    // not exist.
    EXPECT_TRUE(bench.EventSet().spawned.BatchedChanges().empty());
    EXPECT_TRUE(log->Records().empty());

    // The same blocked point as before, now with the flag that skips the walkability question.
    // Request returns no id, so the unit count shows the result.
    bench.Request({.unitType = "Zombie", .spawnPoint = {10.5f, 0.0f, 10.5f}, .allowSpawnInNonWalkableArea = true});
    bench.Step(2);
    EXPECT_EQ(bench.UnitCount(), before + 1) << "the champion may stand anywhere";
}

// Goes through every key of the table, so a row added later is covered without a change here.
TEST_F(UnitSpawn, EveryShippedRowSpawnsItsTemplateUnderTheRuntimeRoot) {
    const std::vector<std::string>& keys = bench.UnitTypes().Keys();
    std::vector<BattleBench::SpawnArgs> requests;
    for (size_t i = 0; i < keys.size(); ++i)
        requests.push_back({.unitType = keys[i], .spawnPoint = {static_cast<float>(i) * 3.0f - 30.0f, 0.0f, 0.0f}});
    const std::vector<EntityID> ids = bench.PlaceMany(requests);
    ASSERT_EQ(ids.size(), keys.size());
    // The message is only evaluated when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(log->Records().empty()) << log->Records().front().message;

    hm::engine::SceneObject* root = Spawn().UnitsRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Units (RUNTIME)");
    EXPECT_EQ(root->GetScene(), &bench.GetEngine().Scenes().PersistentScene()) << "survives scene loads";
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        const Units::UnitModel& model = bench.UnitTypes().Get(keys[i]);
        const UnitComponent& unit = bench.Get<UnitComponent>(ids[i]);
        // Compares addresses: the unit must point at the table's own model and not at a copy,
        // which would miss later changes to it.
        EXPECT_EQ(unit.model, &model);
        EXPECT_EQ(unit.unitTypeIndex, model.Index());
        EXPECT_EQ(unit.shotsLeft, model.Shots());
        EXPECT_EQ(unit.featureCount, model.FeatureCount());
        EXPECT_TRUE(unit.buffs.empty());
        EXPECT_NE(unit.renderer.Get(), nullptr);
        const HealthComponent& health = bench.Get<HealthComponent>(ids[i]);
        EXPECT_EQ(health.health, model.Health());
        EXPECT_EQ(health.maxHealth, model.Health());
        // A row without an initial shield gives no ShieldComponent at all, rather than one of
        // strength 0.
        EXPECT_EQ(bench.TryGet<ShieldComponent>(ids[i]) != nullptr, model.InitialShield() != 0.0f);

        const TransformComponent& transform = bench.Get<TransformComponent>(ids[i]);
        ASSERT_NE(transform.sceneObject.Get(), nullptr);
        EXPECT_EQ(transform.sceneObject->Parent(), root);
        EXPECT_NE(transform.bodyInternal.Get(), nullptr) << "every unit template carries a body";
        EXPECT_EQ(transform.velocity, glm::vec3(0.0f));
        const AttackEffectPointComponent& point = bench.Get<AttackEffectPointComponent>(ids[i]);
        // While hasAttackPoint is false the point is the unit's own object and not null, so there
        // is always a place to show the effect.
        EXPECT_EQ(point.point.Get(), transform.sceneObject.Get());
        EXPECT_FALSE(point.hasAttackPoint);
        const QuadrantEntityComponent& grid = bench.Get<QuadrantEntityComponent>(ids[i]);
        // The neighbour fields start out empty; the spawn does not search for a closest unit.
        EXPECT_TRUE(grid.closestEntity.IsNull());
        EXPECT_EQ(grid.potential, 0);
        const auto* status = bench.TryGet<Units::Components::UnitStatusComponent>(ids[i]);
        ASSERT_NE(status, nullptr) << "every unit template carries its status bars";
        ASSERT_NE(status->canvas.Get(), nullptr);
        EXPECT_FALSE(status->canvas->ActiveSelf()) << "the bars are hidden at spawn";
        EXPECT_NE(status->healthSlider.Get(), nullptr);
    }
}

// A free function, so that an instance such as Has<ZombieCategoryMarker> can stand in the table
// below as a plain function pointer.
template <class T>
bool Has(hm::ecs::Entity entity) {
    return entity.Has<T>();
}
// For static objects, which start in neither of the two states a spawned unit can otherwise begin
// in.
bool NoState(hm::ecs::Entity entity) { return !Has<UnitFsmComponents::Idle>(entity) && !Has<UnitFsmComponents::Spawning>(entity); }

TEST_F(UnitSpawn, CategoryBehaviourStateAndFlagsComeFromTheRow) {
    using Test = bool (*)(hm::ecs::Entity);
    // One line holds everything a row's spawn must produce. The three tests are functions because
    // each marker is a type of its own and cannot be stored as a value.
    struct Expected {
        const char* key;
        Test category, behaviour, state;
        bool supportsDeath, blood, kamikaze, patrols, destroyOnEscape;
        float escape;  // 0: no CanEscape marker
    };
    // Category and behaviour are independent: the turret counts as an object but behaves as a
    // human defender. The starting state varies as well: the zombie begins in Spawning, the humans
    // that act begin in Idle, and the door has no state.
    const Expected rows[] = {
        {"Zombie", Has<ZombieCategoryMarker>, Has<ZombieBehaviourMarker>, Has<UnitFsmComponents::Spawning>, true, false,
         false, false, false, 0},
        {"Civilian", Has<HumanCategoryMarker>, Has<HumanDefenderBehaviourMarker>, Has<UnitFsmComponents::Idle>, true,
         true, false, false, false, 70},
        {"Bomber", Has<HumanCategoryMarker>, Has<HumanDefenderBehaviourMarker>, Has<UnitFsmComponents::Idle>, true, true,
         true, false, false, 0},
        {"Police", Has<HumanCategoryMarker>, Has<HumanDefenderBehaviourMarker>, Has<UnitFsmComponents::Idle>, true, true,
         false, true, false, 0},
        {"Vip_Person", Has<HumanCategoryMarker>, Has<HumanDefenderBehaviourMarker>, Has<UnitFsmComponents::Idle>, true,
         true, false, false, true, 100},
        {"Door", Has<HumanCategoryMarker>, Has<StaticObjectBehaviourMarker>, NoState, false, false, false, false, false, 0},
        {"Turret_Gun", Has<ObjectCategoryMarker>, Has<HumanDefenderBehaviourMarker>, Has<UnitFsmComponents::Idle>, true,
         false, false, false, false, 0},
    };
    float x = -20.0f;
    for (const Expected& row : rows) {
        SCOPED_TRACE(row.key);
        hm::ecs::Entity unit;
        // x moves on by 4 before each placement, so the first unit stands at -16 and none shares a
        // point with another.
        ASSERT_TRUE(bench.World().TryGetEntity(bench.Place(row.key, {x += 4.0f, 0.0f, 0.0f}), unit));
        EXPECT_TRUE(row.category(unit));
        EXPECT_TRUE(row.behaviour(unit));
        EXPECT_TRUE(row.state(unit));
        // Each bool counts as 0 or 1, so the sum is the number of category markers. It must be
        // exactly 1, which also rules out a unit with two.
        const int categories = unit.Has<ZombieCategoryMarker>() + unit.Has<HumanCategoryMarker>() +
                               unit.Has<ObjectCategoryMarker>();
        EXPECT_EQ(categories, 1);
        // The helper functions must give the same answer as the markers they stand for.
        EXPECT_EQ(UnitEntityExtensions::IsZombieCategory(unit), unit.Has<ZombieCategoryMarker>());
        EXPECT_EQ(UnitEntityExtensions::IsHumanCategory(unit), unit.Has<HumanCategoryMarker>());
        EXPECT_EQ(unit.Has<UnitFsmSystemMarkers::SupportDieEvent>(), row.supportsDeath);
        EXPECT_EQ(unit.Has<UnitHasBloodMarker>(), row.blood);
        EXPECT_EQ(unit.Has<UnitFsmSystemMarkers::IsKamikaze>(), row.kamikaze);
        EXPECT_EQ(unit.Has<UnitFsmSystemMarkers::IsPatrols>(), row.patrols);
        EXPECT_EQ(unit.Has<UnitFsmSystemMarkers::DestroyOnEscape>(), row.destroyOnEscape);
        const auto* escape = unit.TryGet<UnitFsmSystemMarkers::CanEscape>();
        // A missing marker is read as 0, which lets one comparison cover both the rows that can
        // escape and those that cannot.
        EXPECT_EQ(escape ? escape->escapeProbability : 0.0f, row.escape);
        EXPECT_FALSE(unit.Has<TransformNoApplyMarker>());
        EXPECT_FALSE(unit.Has<UnitDeadMarker>());
    }
}

TEST_F(UnitSpawn, TheRequestsOverridesAndTypeReachTheUnitAndItsSpawnEvent) {
    const std::vector<EntityID> ids = bench.PlaceMany({{.unitType = "Army",
                                                         .spawnPoint = {1, 0, 1},
                                                         .healthOverride = 0.0f,
                                                         .featureCountOverride = 3,
                                                         .spawnType = SpawnType::LevelLoad,
                                                         .persistentGuid = "gate-north-7"}});
    ASSERT_EQ(ids.size(), 1u);
    const HealthComponent& health = bench.Get<HealthComponent>(ids[0]);
    // An override of 0 is a real value and not the same as no override. It sets the current health
    // only; the maximum still comes from the row.
    EXPECT_EQ(health.health, 0.0f);
    EXPECT_EQ(health.maxHealth, bench.UnitTypes().Get("Army").Health());
    EXPECT_EQ(bench.TryGet<UnitDeadMarker>(ids[0]), nullptr) << "not dead until damage or a kill reaches it";
    EXPECT_EQ(bench.Get<UnitComponent>(ids[0]).featureCount, 3);
    EXPECT_EQ(bench.Get<UnitComponent>(ids[0]).persistentGuid, "gate-north-7");
    const auto& spawned = bench.EventSet().spawned.BatchedChanges();
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].spawnType, SpawnType::LevelLoad);
    // The request is not marked as a rank bonus, so no buff is asked for.
    EXPECT_TRUE(bench.EventSet().addBuffRequested.BatchedChanges().empty());
}

TEST_F(UnitSpawn, ARankBonusUnitAsksForTheBonusBuffBesideItsSpawnEvent) {
    // The second zombie differs in its spawn type and in not being marked as a bonus unit, and it
    // must get no buff.
    const std::vector<EntityID> ids = bench.PlaceMany(
        {{.unitType = "Zombie", .spawnPoint = {0, 0, 0}, .spawnType = SpawnType::RankUpBonus, .isRankBonusUnit = true},
         {.unitType = "Zombie", .spawnPoint = {2, 0, 0}, .spawnType = SpawnType::SpawnByClick}});
    ASSERT_EQ(ids.size(), 2u);
    // Both batches are the ones every system reads in the coming frame.
    const auto& buffs = bench.EventSet().addBuffRequested.BatchedChanges();
    // One buff request for two units, and it must name the first.
    ASSERT_EQ(buffs.size(), 1u);
    EXPECT_EQ(buffs[0].buffKey, "Bonus");
    EXPECT_EQ(buffs[0].duration, 5.0f);
    // The request carries the new unit's id, so the entity already exists when the buff is asked
    // for.
    EXPECT_EQ(buffs[0].targetID, ids[0]);
}

TEST_F(UnitSpawn, ABadRequestAmongGoodOnesSpawnsTheGoodOnes) {
    // Kept to the end of the test, because the template also serves as the key to its pool in the
    // check below.
    const auto noControl = TemplateOf(bench.GetEngine(), "test/NoControl", kBodyWithoutControl);
    const std::vector<EntityID> ids = bench.PlaceMany({
        {.unitType = "Zombie", .spawnPoint = {0, 0, 0}},
        {.unitType = "Nope", .spawnPoint = {2, 0, 0}},
        {.unitType = "Civilian", .spawnPoint = {4, 0, 0}, .customPrefab = noControl},
        {.unitType = "Police", .spawnPoint = {6, 0, 0}},
    });
    // The ids list only the units that were made, in request order, so the police unit moves up
    // from the fourth place to the second.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(bench.Get<UnitComponent>(ids[0]).model->Key(), "Zombie");
    EXPECT_EQ(bench.Get<UnitComponent>(ids[1]).model->Key(), "Police");
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "[UnitSpawnSystem] Cannot spawn 'Nope': Key 'Nope' not exist in TabrelTableModel 'Units'"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "No UnitControl found for test/NoControl"));
    // One error for each bad request and none for the good ones.
    EXPECT_EQ(log->Count(LogLevel::Error), 2u);
    // Nothing is left half made: the copy is back in its pool and no entity stayed behind.
    EXPECT_EQ(Velloran::Pools::SceneObjectPool::GetPool(noControl).IdleCount(), 1u);
    EXPECT_EQ(bench.UnitCount(), 2u);
    // Counts entities of every kind and takes off the bench's own economy entities, so a bare
    // entity without a unit on it would be noticed as well.
    EXPECT_EQ(bench.World().EntityCount(), 2u + BattleBench::kEconomyEntities);
}

TEST_F(UnitSpawn, ADestroyCallbackRunsOnceForItsUnitsDestroyRequestAndIsThenDropped) {
    int invoked = 0;
    auto persistent = std::make_shared<PersistentEvent>();
    persistent->AddPersistentListener([&invoked] { ++invoked; });
    int runtimeOnly = 0;
    auto unsaved = std::make_shared<PersistentEvent>();
    // AddListener, unlike AddPersistentListener above, does not make the spawn keep the event, so
    // this callback must not run even though its door is destroyed.
    unsaved->AddListener([&runtimeOnly] { ++runtimeOnly; });

    const std::vector<EntityID> ids = bench.PlaceMany({
        {.unitType = "Door", .spawnPoint = {0, 0, 0}, .destroyEvent = persistent},
        {.unitType = "Door", .spawnPoint = {4, 0, 0}, .destroyEvent = unsaved},
    });
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(Spawn().UnitDestroyCallbacks().size(), 1u) << "only an event with listeners set up in the scene is kept";

    // Both doors are requested once, and the first then a second time within the same batch,
    // before its removal could have taken effect.
    for (EntityID id : ids) bench.EventSet().destroyRequested.NextFrame({id});
    bench.EventSet().destroyRequested.NextFrame({ids[0]});
    bench.Step(2);
    EXPECT_EQ(invoked, 1) << "the entry goes with its first request";
    EXPECT_EQ(runtimeOnly, 0);
    EXPECT_TRUE(Spawn().UnitDestroyCallbacks().empty());
}

TEST_F(UnitSpawn, TheCallbackOfAUnitThatWentWithoutARequestIsDroppedUninvoked) {
    int invoked = 0;
    auto persistent = std::make_shared<PersistentEvent>();
    persistent->AddPersistentListener([&invoked] { ++invoked; });
    const std::vector<EntityID> ids = bench.PlaceMany({{.unitType = "Door", .spawnPoint = {0, 0, 0}, .destroyEvent = persistent}});
    ASSERT_EQ(ids.size(), 1u);
    // Takes the unit away directly, without the destroy request that would run its callback.
    bench.Remove(ids[0]);
    bench.Step(1);
    // The entry has to go even though nobody asked for it, or callbacks of vanished units would
    // pile up for the rest of the battle.
    EXPECT_TRUE(Spawn().UnitDestroyCallbacks().empty());
    EXPECT_EQ(invoked, 0);
}

// An id is a slot index together with a unique number. A slot is used again after its unit goes,
// so a lookup by index alone would hit the newer unit.
TEST_F(UnitSpawn, AStaleGenerationIdIsIgnored) {
    int oldInvoked = 0;
    int newInvoked = 0;
    auto oldEvent = std::make_shared<PersistentEvent>();
    oldEvent->AddPersistentListener([&] { ++oldInvoked; });
    auto newEvent = std::make_shared<PersistentEvent>();
    newEvent->AddPersistentListener([&] { ++newInvoked; });

    // at(0) throws when the spawn failed and so ends the test there, instead of reading past an
    // empty list.
    const EntityID old = bench.PlaceMany({{.unitType = "Door", .spawnPoint = {0, 0, 0}, .destroyEvent = oldEvent}}).at(0);
    bench.Remove(old);
    const EntityID reused = bench.PlaceMany({{.unitType = "Door", .spawnPoint = {4, 0, 0}, .destroyEvent = newEvent}}).at(0);
    // A precondition of the test: unless both ids share a slot, the stale request could not be
    // mistaken for the new unit anyway.
    ASSERT_EQ(reused.index, old.index) << "the slot is reused";
    ASSERT_NE(reused.unique, old.unique);

    EXPECT_FALSE(bench.IsAlive(old));
    EXPECT_EQ(bench.TryGet<UnitComponent>(old), nullptr);
    bench.EventSet().destroyRequested.NextFrame({old});
    bench.Step(2);
    EXPECT_EQ(oldInvoked, 0);
    EXPECT_EQ(newInvoked, 0) << "the newer unit in the old slot is not named by the old id";
    // The callback is kept under the full id, so the stale request neither ran it nor removed it.
    EXPECT_EQ(Spawn().UnitDestroyCallbacks().count(reused), 1u);
    EXPECT_TRUE(bench.IsAlive(reused));
}

TEST_F(UnitSpawn, DisposingTheSystemTakesTheRuntimeRootAndItsUnitsAway) {
    const EntityID id = bench.Place("Zombie", {0, 0, 0});
    const TransformComponent& transform = bench.Get<TransformComponent>(id);
    // A copy of the handle, because the component it comes from may be gone by the time it is
    // checked. The handle turns false once its object is destroyed.
    hm::engine::Ref<hm::engine::SceneObject> object = transform.sceneObject;
    ASSERT_TRUE(object);
    Spawn().Dispose();
    // The world goes on stepping after the disposal, and that must neither fail nor bring the root
    // back.
    bench.Step(1);
    EXPECT_EQ(Spawn().UnitsRoot(), nullptr);
    EXPECT_FALSE(object) << "the unit's object went with the root";
}

// ---- Rows that the shipped table does not have ----

Units::UnitDef Row(std::string key, std::string category, std::string behaviour) {
    Units::UnitDef row;
    row.key = std::move(key);
    row.category = std::move(category);
    row.behaviour = std::move(behaviour);
    // Every test row borrows the zombie's template, so differences between the units come from
    // their rows and not from their objects.
    row.prefab = "units/Zombie";
    row.baseHealth = 50;
    row.baseSpeed = 2;
    row.baseAttackSpeed = 1;
    return row;
}

class UnitSpawnOfTestRows : public ::testing::Test {
protected:
    // Static because it runs while the fixture's members are still being built, and it needs none
    // of them.
    static std::vector<Units::UnitDef> Rows() {
        Units::UnitDef guard = Row("Rising_Guard", "human", "human_defender");
        // The one field that sets this guard apart from a human defender that starts in Idle.
        guard.spawnAnimation = "Rise";
        Units::UnitDef shielded = Row("Shielded", "human", "static_object");
        shielded.initialShield = 25;
        // Oddity has both a category and a behaviour that the spawn does not know.
        return {Row("Champion", "zombie", "mega_knight"), Row("Oddity", "spirit", "flying"), guard, shielded};
    }

    hm::core::ScopedLogCapture log;
    BattleBench bench{{.systems = BattleBench::CoreSystems(), .extraUnitRows = Rows()}};
};

TEST_F(UnitSpawnOfTestRows, TheChampionGetsItsMarkersWithoutAControlOnItsObject) {
    hm::ecs::Entity champion;
    ASSERT_TRUE(bench.World().TryGetEntity(bench.Place("Champion", {0, 0, 0}), champion));
    EXPECT_TRUE(champion.Has<UnitFsmSystemMarkers::SupportDieEvent>());
    EXPECT_TRUE(champion.Has<TransformNoApplyMarker>());
    // An assertion that ends the test, because the next line reads the marker and needs it to be
    // there.
    ASSERT_TRUE(champion.Has<MegaKnightBehaviourMarker>());
    // The borrowed zombie template carries no control for a champion. The marker is added all the
    // same, and its reference stays empty.
    EXPECT_EQ(champion.Get<MegaKnightBehaviourMarker>().control.Get(), nullptr);
    // The champion is of the zombie category, but unlike an ordinary zombie it does not begin in
    // Spawning.
    EXPECT_FALSE(champion.Has<UnitFsmComponents::Spawning>());
}

TEST_F(UnitSpawnOfTestRows, AnUnknownBehaviourOrCategoryIsLoggedAndTheUnitIsStillMade) {
    const std::vector<EntityID> ids =
        bench.PlaceMany({{.unitType = "Oddity", .spawnPoint = {0, 0, 0}}, {.unitType = "Zombie", .spawnPoint = {2, 0, 0}}});
    // The unknown row must neither stop its own unit nor the zombie after it in the batch.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Unknown unit behaviour 'flying' for 'Oddity'"));
    EXPECT_EQ(log->Count(LogLevel::Error), 1u) << "an unknown category is silent";
    hm::ecs::Entity oddity;
    ASSERT_TRUE(bench.World().TryGetEntity(ids[0], oddity));
    EXPECT_TRUE(oddity.Has<UnitComponent>());
    // An unknown behaviour adds no markers of its own, so this unit does not take part in the die
    // event as the known, acting units do.
    EXPECT_FALSE(oddity.Has<UnitFsmSystemMarkers::SupportDieEvent>());
    EXPECT_FALSE(oddity.Has<ZombieCategoryMarker>() || oddity.Has<HumanCategoryMarker>() || oddity.Has<ObjectCategoryMarker>());
}

TEST_F(UnitSpawnOfTestRows, AHumanWithASpawnAnimationStartsSpawningAndAnInitialShieldIsKept) {
    const std::vector<EntityID> ids = bench.PlaceMany(
        {{.unitType = "Rising_Guard", .spawnPoint = {0, 0, 0}}, {.unitType = "Shielded", .spawnPoint = {2, 0, 0}}});
    ASSERT_EQ(ids.size(), 2u);
    // With a spawn animation in its row the guard begins in Spawning instead of Idle, and never in
    // both.
    EXPECT_NE(bench.TryGet<UnitFsmComponents::Spawning>(ids[0]), nullptr);
    EXPECT_EQ(bench.TryGet<UnitFsmComponents::Idle>(ids[0]), nullptr);
    // The guard's row has no shield, so the component on the other unit comes from its own row's
    // 25.
    EXPECT_EQ(bench.TryGet<ShieldComponent>(ids[0]), nullptr);
    ASSERT_NE(bench.TryGet<ShieldComponent>(ids[1]), nullptr);
    EXPECT_EQ(bench.Get<ShieldComponent>(ids[1]).shieldStrength, 25.0f);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
