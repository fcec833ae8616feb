// The champion on the battle bench: its spawn at the graveyard, the revive, its death, the
// controller's walk, sight and sword, and the hit that becomes an attack and champion points.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "battle/field/champion/MegaKnightControl.h"
#include "battle/field/champion/MegaKnightSystems.h"
#include "battle/field/spawn/UnitSpawnPoints.h"
#include "battle/units/components/QuadrantEntityComponent.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitMarkers.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "meta/models/units/UnitModel.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Champion::Testing {
namespace {

using namespace Components;
using Markers::MegaKnightBehaviourMarker;
using Markers::UnitDeadMarker;
using Simulation::Testing::BattleBench;
using Simulation::Testing::FrameProbe;
using State = MegaKnightAnimatorState;
using SpawnArgs = Events::UnitSpawnRequestedEvent::Args;

// Serves both as the default of the hero key variable and as the filter that tells the champion's
// spawn requests from other units' requests.
constexpr const char* kHero = "Mega_Knight";
// Lies away from the origin, so a request whose spawn point was left at zero fails the comparison.
constexpr glm::vec3 kGraveyardPoint{4.0f, 0.0f, -6.0f};

// Make() builds a bench whose systems hold the addresses of this fixture's variables. A test then
// flips those variables or queues bench events, steps frames, and reads what the probe copied into
// requests, attacks and pointEvents. The three lists gather over the whole test and no helper
// empties them.
class MegaKnight : public ::testing::Test {
protected:
    // The bench's unit rules with the champion's two systems before the grid's late step, and a
    // probe of the events they raise; `steering` false leaves the controller to the test's steps.
    BattleBench& Make(bool steering = true) {
        using Factory = BattleBench::SystemFactory;
        std::vector<Factory> systems = BattleBench::UnitSystems();
        std::vector<Factory> champion{
            [this](BattleBench& b) {
                // The system gets pointers into the bench's event set and to the fixture's
                // variables, so a test steers it by setting a value, without building it again.
                auto system = std::make_shared<MegaKnightLifetimeSystem>(
                    MegaKnightLifetimeSystem::Setup{.unitSpawnRequestedEvent = &b.EventSet().spawnRequested,
                                                    .unitDestroyRequestedEvent = &b.EventSet().destroyRequested,
                                                    .megaKnightEnabled = &enabled,
                                                    .heroKey = &heroKey});
                // Kept as a raw pointer because Revive() is called on the system directly. It
                // dangles once the bench is reset, until the next Make() fills it again.
                lifetime = system.get();
                return system;
            },
            [this](BattleBench& b) {
                auto probe = std::make_shared<FrameProbe>();
                // Each batch is read only in a frame where its event is published, and its entries
                // are copied out, so tests can look at them many frames later. Requests also keep
                // their frame number, which shows whether two of them shared a batch.
                probe->onUpdate = [this, &b] {
                    if (b.EventSet().spawnRequested.IsPublished())
                        for (const SpawnArgs& request : b.EventSet().spawnRequested.BatchedChanges())
                            requests.push_back({b.Frame(), request});
                    if (b.EventSet().attacked.IsPublished())
                        for (const auto& attack : b.EventSet().attacked.BatchedChanges()) attacks.push_back(attack);
                    if (b.Economy().addMegaKnightPoints.IsPublished())
                        for (const auto& points : b.Economy().addMegaKnightPoints.BatchedChanges())
                            pointEvents.push_back(points);
                };
                return probe;
            },
        };
        // Inserting at begin() + 1 gives the order lifetime, behaviour, probe. Without steering
        // the behaviour system is left out, so a test that calls OnUpdate itself does not have the
        // controller updated a second time in the frame.
        if (steering)
            champion.insert(champion.begin() + 1, [this](BattleBench& b) {
                return std::make_shared<MegaKnightBehaviourSystem>(MegaKnightBehaviourSystem::Setup{
                    .worldContext = BattleBench::Context(), .levelRunning = &levelRunning,
                    .unitAttackedEvent = &b.EventSet().attacked});
            });
        // Puts the champion's systems ahead of the last two unit systems, which stay last. The
        // list must therefore hold at least two entries.
        systems.insert(systems.end() - 2, champion.begin(), champion.end());
        // The new bench is fully built before the assignment releases an old one. Tests that call
        // Make() in a loop reset the bench at the end of each pass, so two never stand at once.
        bench = std::make_unique<BattleBench>(BattleBench::Options{.systems = std::move(systems)});
        hm::engine::SceneObject& home = bench->GetEngine().Scenes().CreateObject("Graveyard");
        home.GetTransform().SetPosition(kGraveyardPoint);
        graveyard = bench->World().CreateEntity();
        // One scene object serves as all three spawn points; the champion's request is expected to
        // carry its position.
        graveyard.Set(UnitSpawn::GraveyardSpawnPointComponent{
            .zombieSpawnPoint = &home, .boneCollectorSpawnPoint = &home, .megaKnightSpawnPoint = &home});
        return *bench;
    }

    // The filter asks only for the behaviour marker, so a dead champion that still lies on the
    // field is counted too. The result is a copy, which later steps do not change under the
    // caller.
    std::vector<hm::ecs::Entity> Champions() {
        hm::ecs::Filter& all = bench->World().With<MegaKnightBehaviourMarker>().Build();
        return {all.begin(), all.end()};
    }
    std::vector<SpawnArgs> ChampionRequests() const {
        std::vector<SpawnArgs> found;
        for (const auto& [frame, request] : requests)
            if (request.unitType == kHero) found.push_back(request);
        return found;
    }
    // Throws where a test would assert, because the ASSERT macros return without a value and
    // cannot be used in a function that returns a reference. GoogleTest reports the exception as a
    // failure.
    MegaKnightControl& Control(hm::ecs::Entity champion) {
        MegaKnightControl* control = champion.Get<MegaKnightBehaviourMarker>().control.Get();
        if (control == nullptr) throw std::runtime_error("the champion has no control");
        return *control;
    }
    // Checks before it steps, so a condition that already holds costs no frame, and checks once
    // more after the last step. With a limit of 5, done() runs at most six times around five
    // steps.
    template <class F>
    bool StepUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            bench->Step();
        }
        return done();
    }
    // A champion on the field: enabled, spawned at the graveyard and awake in a running level.
    hm::ecs::Entity FieldChampion() {
        // The wait ends as soon as an entity carries the marker. The controller's state is not
        // looked at here, so a test that needs a certain state waits for it separately.
        enabled.SetValue(true);
        levelRunning.SetValue(true);
        if (!StepUntil([&] { return Champions().size() == 1; })) throw std::runtime_error("no champion came");
        return Champions().front();
    }

    Skerrow::Globals::GlobalVariableBool enabled{{.name = "MegaKnightEnabled", .customKey = ""}};
    Skerrow::Globals::GlobalVariableBool levelRunning{{.name = "LevelRunning", .customKey = ""}};
    Skerrow::Globals::GlobalVariableString heroKey{{.name = "MegaKnightHeroKey", .customKey = "", .defaultValue = kHero}};
    // Not owned; the bench's system list holds the system.
    MegaKnightLifetimeSystem* lifetime = nullptr;
    // Pairs of bench frame and request, in the order the probe saw them.
    std::vector<std::pair<long long, SpawnArgs>> requests;
    std::vector<Events::UnitAttackedEvent::Args> attacks;
    std::vector<Progression::AddMegaKnightPointsEventArgs> pointEvents;
    hm::ecs::Entity graveyard;
    // Declared last and so destroyed first: the systems inside hold pointers to the variables
    // above and must be gone before them.
    std::unique_ptr<BattleBench> bench;
};

// ---- Spawning and revive ----

TEST_F(MegaKnight, SpawnsOnceAtTheGraveyardOnlyWhileEnabled) {
    BattleBench& b = Make();
    // The graveyard already stands during these frames, so the disabled flag is the one thing
    // holding the champion back.
    b.Step(10);
    EXPECT_TRUE(ChampionRequests().empty()) << "disabled: no champion";

    enabled.SetValue(true);
    b.Step(10);
    ASSERT_EQ(ChampionRequests().size(), 1u) << "one request, and none while the champion stands";
    const SpawnArgs request = ChampionRequests().front();
    // Compared exactly, since the point is passed on and not calculated.
    EXPECT_EQ(request.spawnPoint, kGraveyardPoint);
    ASSERT_TRUE(request.rotation.has_value());
    EXPECT_TRUE(request.allowSpawnInNonWalkableArea);
    // From here the checks pin a plain request, with no rank bonus, saved identity, own prefab or
    // overrides, so a field filled by mistake shows up.
    EXPECT_EQ(request.spawnType, SpawnArgs::SpawnType::Unknown);
    EXPECT_FALSE(request.isRankBonusUnit);
    EXPECT_EQ(request.persistentGuid, "");
    EXPECT_EQ(request.customPrefab, nullptr);
    EXPECT_FALSE(request.healthOverride.has_value());
    EXPECT_FALSE(request.featureCountOverride.has_value());
    ASSERT_EQ(Champions().size(), 1u);
    // This test leaves levelRunning unset, so the behaviour system has no reason to activate the
    // controller.
    EXPECT_EQ(Control(Champions().front()).CurrentState(), State::Inactive) << "asleep until the level runs";
}

TEST_F(MegaKnight, WaitsForAFrameWithoutAnyOtherSpawnRequest) {
    BattleBench& b = Make();
    enabled.SetValue(true);
    // A zombie request in each of the next three frames' batches: the champion's comes after.
    for (int i = 0; i < 3; ++i) {
        // Requested before each step, so the batches of three frames in a row are occupied while
        // the champion is already enabled and due.
        b.Request({.unitType = "Zombie", .spawnPoint = {static_cast<float>(i), 0.0f, 3.0f}});
        b.Step();
    }
    b.Step(4);
    // Zero stands for "not seen". The loop below overwrites the values in order, so zombieFrame
    // ends as the frame of the last zombie request and the champion has to come after all of them.
    long long zombieFrame = 0, championFrame = 0;
    for (const auto& [frame, request] : requests) (request.unitType == kHero ? championFrame : zombieFrame) = frame;
    ASSERT_NE(championFrame, 0) << "the champion is only delayed";
    EXPECT_GT(championFrame, zombieFrame);
    // A later frame number alone would not show that the champion's batch was its own, so every
    // request sharing that frame is checked.
    for (const auto& [frame, request] : requests) {
        if (frame == championFrame) {
            EXPECT_EQ(request.unitType, kHero) << "its request is alone in its batch";
        }
    }
    EXPECT_EQ(ChampionRequests().size(), 1u);
}

TEST_F(MegaKnight, WaitsWithoutAGraveyard) {
    BattleBench& b = Make();
    // Destroyed before the champion is enabled, so the lifetime system has no frame in which it
    // could find both the permission and a spawn point.
    graveyard.Destroy();
    enabled.SetValue(true);
    b.Step(10);
    EXPECT_TRUE(ChampionRequests().empty());
}

TEST_F(MegaKnight, ReviveReplacesTheChampionAliveOrDead) {
    for (const bool killFirst : {false, true}) {
        SCOPED_TRACE(killFirst ? "dead" : "alive");
        BattleBench& b = Make();
        const hm::ecs::Entity first = FieldChampion();
        // Copied now because the entity is gone by the time the successor's ID is compared with
        // it.
        const hm::ecs::EntityID firstId = first.ID();
        if (killFirst) {
            // The damage is far beyond the champion's health, so one request kills. It is queued
            // for the next frame, hence the wait for the dead marker.
            b.EventSet().damageRequested.NextFrame({.targetEntityID = firstId, .damage = 1e9f});
            ASSERT_TRUE(StepUntil([&] { return first.Has<UnitDeadMarker>(); }));
        }
        lifetime->Revive();
        // All three conditions are needed: the old body is gone, exactly one champion stands, and
        // it is a different entity. The count alone would already hold before the revive had done
        // anything.
        ASSERT_TRUE(StepUntil([&] {
            return !first.IsAlive() && Champions().size() == 1 && Champions().front().ID() != firstId;
        }));
        const hm::ecs::Entity second = Champions().front();
        EXPECT_FALSE(second.Has<UnitDeadMarker>());
        // Only x and z are compared, with a small tolerance; the height is left open.
        const glm::vec3 at = second.Get<TransformComponent>().position;
        EXPECT_NEAR(at.x, kGraveyardPoint.x, 0.1f);
        EXPECT_NEAR(at.z, kGraveyardPoint.z, 0.1f);
        // The level is running, so the new controller may already have begun its activation in the
        // frame the wait ends. Both states show a fresh start, while Idle or Death would mean an
        // old state was carried over.
        EXPECT_TRUE(Control(second).CurrentState() == State::Inactive || Control(second).CurrentState() == State::Activating)
            << "a revived body starts over from its activation";
        bench.reset();
        // The probe's list belongs to the fixture and outlives the bench, so the first pass's
        // requests would otherwise remain in the second.
        requests.clear();
    }
}

TEST_F(MegaKnight, AKilledChampionPlaysItsDeathAndStaysUntilRevived) {
    BattleBench& b = Make();
    const hm::ecs::Entity champion = FieldChampion();
    b.EventSet().damageRequested.NextFrame({.targetEntityID = champion.ID(), .damage = 1e9f});
    ASSERT_TRUE(StepUntil([&] { return Control(champion).CurrentState() == State::Death; }));
    EXPECT_FALSE(champion.Has<UnitFsmEvents::Died>()) << "the death event is used up";
    // A long stretch with the champion still enabled, so a clean-up of the body or an automatic
    // respawn would have time to show.
    b.Step(600);
    ASSERT_TRUE(champion.IsAlive());
    EXPECT_TRUE(champion.Has<UnitDeadMarker>());
    EXPECT_EQ(Control(champion).CurrentState(), State::Death);
    EXPECT_EQ(Champions().size(), 1u) << "no second champion while the fallen one lies there";
}

// ---- The hit ----

TEST_F(MegaKnight, SwingsAtAVillagerInReachAndEarnsPointsForTheDamage) {
    BattleBench& b = Make();
    const hm::ecs::Entity champion = FieldChampion();
    const glm::vec3 at = champion.Get<TransformComponent>().position;
    // One unit away along x, to bring the villager within reach without a long walk.
    const EntityID villager = b.Place("Civilian", at + glm::vec3(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(b.World().IsAlive(villager));
    // Points are the last link of the chain from swing to hit to damage, so waiting for them
    // covers the earlier steps. The limit is above the default because activation and the swing
    // come first.
    ASSERT_TRUE(StepUntil([&] { return !pointEvents.empty(); }, 900));
    ASSERT_FALSE(attacks.empty());
    const Events::UnitAttackedEvent::Args& attack = attacks.front();
    EXPECT_EQ(attack.attackerEntityID, champion.ID());
    EXPECT_EQ(attack.targetEntityID, villager);
    // The champion's attack leaves the position at zero; the target is named by its entity ID.
    EXPECT_EQ(attack.position, glm::vec3(0.0f));
    EXPECT_EQ(attack.attackType, champion.Get<UnitComponent>().model->AttackType());
    // Only the sign is checked, so the test does not depend on the villager's health or the
    // champion's damage figures.
    EXPECT_GT(pointEvents.front().pointToAdd, Skerrow::Numeric::BigDouble(0.0));
}

// ---- The controller, stepped by hand ----

class MegaKnightController : public MegaKnight {
protected:
    // Builds a bench without the behaviour system and brings the controller to Idle. From then on
    // it decides something only when a test calls OnUpdate, and the members below are refilled on
    // every call.
    MegaKnightControl& Awake() {
        Make(false);
        champion = FieldChampion();
        control = &Control(champion);
        // A copy, so a test can change range, speed or attack rate for its own OnUpdate calls
        // without touching the entity's component.
        unit = champion.Get<UnitComponent>();
        // A bare entity is enough: the controller is told where the enemy stands through the
        // quadrant.
        enemy = bench->World().CreateEntity();
        // Awake: activated by the running level, then out of the activation into Idle.
        control->SetInputCanActivate(true);
        // One update with an empty quadrant passes the activation on and shows no enemy. The steps
        // that follow then let the animator reach Idle with nothing drawing it into Walk.
        control->OnUpdate(BattleBench::Context(), unit, {});
        if (!StepUntil([&] { return control->CurrentState() == State::Idle; }))
            throw std::runtime_error("the champion never woke up");
        return *control;
    }
    // The offset is added to the champion's position at the time of the call. A quadrant that is
    // kept and reused therefore holds a fixed point in the world, and the champion really comes
    // closer to it.
    Components::QuadrantEntityComponent Sees(glm::vec3 offset, std::int32_t potential = 0, glm::vec3 flow = {}) const {
        const glm::vec3 self = control->GetTransform().Position();
        return {.closestEntity = enemy, .closestEntityPosition = self + offset, .flowVector = flow, .potential = potential};
    }
    // Steps frames with the controller stepped once a frame on `quadrant`.
    void Run(const Components::QuadrantEntityComponent& quadrant, int frames) {
        // The update comes before the step, so the frame carries out what the controller has just
        // decided.
        for (int i = 0; i < frames; ++i) {
            control->OnUpdate(BattleBench::Context(), unit, quadrant);
            bench->Step();
        }
    }
    // Into Walk from Idle (an enemy in sight or a flow to follow).
    void Walk(const Components::QuadrantEntityComponent& quadrant) {
        // A single update has to be enough to ask for the walk; the few steps only give the
        // animator time to change state.
        control->OnUpdate(BattleBench::Context(), unit, quadrant);
        if (!StepUntil([&] { return control->CurrentState() == State::Walk; }, 5))
            throw std::runtime_error("the champion did not walk");
    }

    hm::ecs::Entity champion, enemy;
    MegaKnightControl* control = nullptr;
    UnitComponent unit;
};

TEST_F(MegaKnightController, AWallOnTheLineOfSightKeepsTheSwordDown) {
    struct Case {
        const char* name;
        std::int32_t potential;
        glm::vec3 velocity;  // world units per second
    };
    // Enemy 3 ahead on +x, a long wall half way, on the blocking layer; the flow leads along +z.
    // Where the flow field ends the champion heads for the enemy and presses on the wall; it never
    // idles, which the enemy in its vision would end at once, the two taking turns while it stands.
    for (const Case& c : {Case{"flow field leads on", 5, {0.0f, 0.0f, 2.0f}},
                          Case{"flow field ends", 1, {2.0f, 0.0f, 0.0f}}}) {
        SCOPED_TRACE(c.name);
        Awake();
        // The enemy at distance 3 is inside both ranges, so only the wall can be what holds the
        // swing back.
        unit.parameters.attackRange = 4.0f;
        unit.parameters.visionRange = 12.0f;
        unit.parameters.speed = 2.0f;
        const glm::vec3 self = control->GetTransform().Position();
        bench->AddWall(self + glm::vec3(1.5f, 0.0f, 0.0f), {0.4f, 2.0f, 60.0f});
        bench->Step();  // the physics knows the wall
        // The flow vector is the same in both cases. Only the potential differs, so it is the
        // potential that decides whether the flow is followed.
        const auto quadrant = Sees({3.0f, 0.0f, 0.0f}, c.potential, {0.0f, 0.0f, 1.0f});
        Walk(quadrant);
        // Stepped one frame at a time, because a brief drop into Idle between two longer runs
        // would go unnoticed.
        for (int i = 0; i < 120; ++i) {
            Run(quadrant, 1);
            ASSERT_EQ(control->CurrentState(), State::Walk) << "frame " << i;
        }
        EXPECT_TRUE(attacks.empty());
        EXPECT_EQ(control->LastAttackTime(), 0.0) << "no swing behind a wall";
        // Pressed on the wall the body drifts a hair along it.
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(control->Velocity()[axis], c.velocity[axis], 1e-4f) << axis;
        ASSERT_TRUE(control->TargetLookDirection().has_value());
        // The look direction is a unit vector along the expected velocity, so (0, 0, 2) must give
        // (0, 0, 1).
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR((*control->TargetLookDirection())[axis], glm::normalize(c.velocity)[axis], 1e-4f) << axis;
        bench.reset();
    }
}

// The stand-still near houses: an enemy in vision round the end of a wall, on ground the flow
// field does not reach (potential 0, no flow). The champion slides along the wall, sees the enemy
// and swings; it used to stand there, flipping between idle and walk.
TEST_F(MegaKnightController, RoundsAWallToAnEnemyInVisionWhereTheFlowFieldEnds) {
    Awake();
    unit.parameters.attackRange = 4.0f;
    unit.parameters.visionRange = 12.0f;
    unit.parameters.speed = 2.0f;
    const glm::vec3 self = control->GetTransform().Position();
    // The same wall as above but only 2 long in z instead of 60, so its end is within a short
    // walk.
    bench->AddWall(self + glm::vec3(1.5f, 0.0f, 0.0f), {0.4f, 2.0f, 2.0f});
    bench->Step();
    // The enemy is about 3.5 away (the root of 9 + 3.24), already within the attack range of 4, so
    // the swing waits only for a clear line of sight.
    const auto quadrant = Sees({3.0f, 0.0f, 1.8f}, 0);
    Walk(quadrant);
    bool idled = false;
    // Ends at the first swing; a last attack time of 0 means there has been none yet.
    for (int i = 0; i < 240 && control->LastAttackTime() == 0.0; ++i) {
        Run(quadrant, 1);
        // Remembers a single idle frame, which a check after the loop would miss.
        idled = idled || control->CurrentState() == State::Idle;
    }
    EXPECT_FALSE(idled);
    EXPECT_GT(control->LastAttackTime(), 0.0) << "it never came round the wall";
    // Guards against a swing made through the wall from the starting point: the body must have
    // moved along z first.
    EXPECT_GT(control->GetTransform().Position().z, self.z + 0.5f) << "along the wall";
}

TEST_F(MegaKnightController, SwingsNoMoreOftenThanItsAttackSpeedAndNeverWhilePaused) {
    Awake();
    unit.parameters.attackRange = 4.0f;
    // Acts as the least number of seconds between two swings, as the gap check below shows.
    unit.parameters.attackSpeed = 2.0f;
    const auto quadrant = Sees({1.0f, 0.0f, 0.0f});
    Walk(quadrant);
    std::vector<double> swings;
    int hits = 0;
    for (int i = 0; i < 7 * 60; ++i) {
        // A swing begins inside OnUpdate, so comparing the last attack time right before and after
        // the call catches each one once.
        const double before = control->LastAttackTime();
        control->OnUpdate(BattleBench::Context(), unit, quadrant);
        if (control->LastAttackTime() != before) swings.push_back(control->LastAttackTime());
        bench->Step();
        if (control->OutputAttackTriggered()) {
            ++hits;
            // The flag stays up until its reader clears it, and no behaviour system runs here to
            // do so. Left set, one hit would be counted again on every later frame.
            control->SetOutputAttackTriggered(false);
        }
    }
    // The last swing's hit lands after the window: no more swings, the delay's frames.
    for (int i = 0; i < 30; ++i) {
        bench->Step();
        if (control->OutputAttackTriggered()) {
            ++hits;
            control->SetOutputAttackTriggered(false);
        }
    }
    ASSERT_GE(swings.size(), 3u);
    for (size_t i = 1; i < swings.size(); ++i) EXPECT_GE(swings[i] - swings[i - 1], 2.0) << "swing " << i;
    EXPECT_EQ(hits, static_cast<int>(swings.size())) << "one hit per swing";

    // Paused: a swing due may still begin, but with no game time passing its hit never lands.
    bench->GetEngine().GetTime().SetTimeScale(0.0f);
    for (int i = 0; i < 5 * 60; ++i) {
        control->OnUpdate(BattleBench::Context(), unit, quadrant);
        bench->Step();
        ASSERT_FALSE(control->OutputAttackTriggered()) << "a paused game lands no hit (frame " << i << ")";
    }
    bench->GetEngine().GetTime().SetTimeScale(1.0f);
}

TEST_F(MegaKnightController, TheAttackDelayLandsOneHitAndAnEarlyExitNone) {
    struct Case {
        const char* name;
        std::optional<float> leaveAfter;  // seconds in the swing before another state is played
        int hits;
    };
    for (const Case& c : {Case{"whole swing", std::nullopt, 1}, Case{"left at 0.2 s", 0.2f, 0}}) {
        SCOPED_TRACE(c.name);
        Awake();
        hm::engine::Animator& animator = *control->GetAnimator();
        const hm::engine::AnimatorState& swing = *animator.Controller()->FindState("Sword Attack");
        // Pins the delay in the animation data, because the times and hit counts below are built
        // on 0.4 seconds.
        ASSERT_FLOAT_EQ(swing.data.at("attackDelay").get<float>(), 0.4f);
        // Played directly, without an enemy or an update of the controller, so nothing but the
        // test itself cuts the swing short.
        animator.Play("Sword Attack");
        bench->Step();
        ASSERT_EQ(control->CurrentState(), State::SwordAttack);
        int hits = 0;
        // Starts at zero although one step has already passed in the swing, so it runs a frame
        // behind. The check of the delay adds that frame back.
        double inSwing = 0.0;
        for (int i = 0; i < 60; ++i) {
            // The state name is checked as well, so Idle is started once and not restarted on
            // every later frame.
            if (c.leaveAfter && inSwing >= *c.leaveAfter && animator.CurrentStateName() == "Sword Attack")
                animator.Play("Idle");
            bench->Step();
            inSwing += BattleBench::kFrameTime;
            if (control->OutputAttackTriggered()) {
                ++hits;
                EXPECT_GE(inSwing + BattleBench::kFrameTime, 0.4 - 1e-4) << "not before the delay";
                control->SetOutputAttackTriggered(false);
            }
        }
        EXPECT_EQ(hits, c.hits);
        bench.reset();
    }
}

TEST_F(MegaKnightController, DuringTheSwingItTurnsOnlyTowardEnemiesInFront) {
    struct Case {
        const char* name;
        glm::vec3 enemyOffset;
        bool turns;
    };
    Awake();
    hm::engine::Animator& animator = *control->GetAnimator();
    animator.Play("Sword Attack");
    bench->Step();
    const glm::vec3 forward = control->GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // Square to forward in the ground plane: forward (0, 0, 1) gives side (1, 0, 0), and their dot
    // product is zero for any heading.
    const glm::vec3 side{forward.z, 0.0f, -forward.x};
    // Along forward the three offsets measure 2, 0 and -2, so an enemy exactly at the side does
    // not count as in front.
    for (const Case& c : {Case{"ahead", forward * 2.0f + side, true}, Case{"square to the side", side * 2.0f, false},
                          Case{"behind", -forward * 2.0f, false}}) {
        SCOPED_TRACE(c.name);
        // No frame is stepped between the cases, so the body keeps its heading and stays in the
        // swing. The second case also shows that an earlier look direction is cleared.
        control->OnUpdate(BattleBench::Context(), unit, Sees(c.enemyOffset));
        EXPECT_EQ(control->TargetLookDirection().has_value(), c.turns);
    }
}

TEST(MegaKnightAttackBehaviour, CountsGameTimeFromEachEntry) {
    struct Case {
        const char* name;
        std::vector<float> frames;  // seconds of each update
        bool exitsAfterFirst;
        int hits;
    };
    // The first case adds up to exactly 0.4, so reaching the delay counts as a hit, while 0.2 +
    // 0.19 = 0.39 does not.
    for (const Case& c : {Case{"reaches the delay exactly", {0.2f, 0.2f}, false, 1},
                          Case{"one frame short", {0.2f, 0.19f}, false, 0},
                          Case{"one hit however long the state lasts", {0.5f, 0.5f, 0.5f}, false, 1},
                          Case{"paused", {0.0f, 0.0f, 0.0f}, false, 0},
                          Case{"left before the delay", {0.3f, 0.3f}, true, 0}}) {
        SCOPED_TRACE(c.name);
        MegaKnightAttackBehaviour attack{.attackDelay = 0.4f};
        attack.OnStateEnter();
        int hits = 0;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            if (attack.OnStateUpdate(c.frames[i])) ++hits;
            // The exit comes after the first update but the updates go on. In the last case 0.3 +
            // 0.3 would pass the delay, so the exit has to stop the count.
            if (i == 0 && c.exitsAfterFirst) attack.OnStateExit();
        }
        EXPECT_EQ(hits, c.hits);
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Champion::Testing
