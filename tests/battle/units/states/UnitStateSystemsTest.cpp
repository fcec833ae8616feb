// The unit state systems on the battle bench with the whole unit scene (grid, machines,
// movement): attack timing, shots and reload, the kamikaze, a target lost beyond 1.1 x the attack
// range, bullets versus direct hits, an escape without an exit, the once-per-stay disable
// request, and the melee chain of frames from an attack to the removal of its target.
#include "battle/units/states/UnitStateSystems.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/components/UnitMarkers.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "platform/engine/scene/Transform.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using namespace Components;
using S = UnitFsmComponents;
using E = UnitFsmEvents;

constexpr float kRange = 2.0f;  // the attackers' attack range, world units

Units::UnitDef Row(const char* key, const char* category, const char* behaviour) {
    Units::UnitDef row;
    row.key = key;
    row.category = category;
    row.behaviour = behaviour;
    row.prefab = std::string(category) == "zombie" ? "units/Zombie" : "units/Civilian";
    row.baseHealth = 10;
    return row;
}

// A zombie that stands still and attacks every second, the first time after half a second.
Units::UnitDef Biter(const char* key, int shots, float bulletSpeed, bool kamikaze) {
    Units::UnitDef row = Row(key, "zombie", "zombie");
    row.baseAttackRange = kRange;
    row.visionRange = 10;
    row.baseAttackSpeed = 1.0f;
    row.attackSpeedFirst = 0.5f;
    row.shots = shots;
    row.reloadSpeed = 2.0f;
    row.bulletSpeed = bulletSpeed;
    row.kamikaze = kamikaze;
    row.deathSpeed = 1.0f;
    return row;
}

// A human target without a machine: it stands where it is put.
Units::UnitDef Post() { return Row("Post", "human", "static_object"); }

Units::UnitDef Runner() {
    Units::UnitDef row = Row("Runner", "human", "human_defender");
    row.escapeFlowField = "NoExitsHere";
    return row;
}

BattleBench::Options Scene(std::vector<BattleBench::SystemFactory> systems = BattleBench::UnitSystems()) {
    return {.systems = std::move(systems),
            .extraUnitRows = {Biter("Biter", 0, 0, false), Biter("Shooter", 3, 0, false), Biter("Gunner", 0, 20, false),
                              Biter("Boomer", 0, 0, true), Post(), Runner()}};
}

// Puts the unit into `state` as its machine would: whatever state and pending state events it
// had by now (a zombie may have found its enemy already) are gone.
template <class TState>
void Enter(BattleBench& bench, EntityID id, TState state) {
    hm::ecs::World& w = bench.World();
    w.Remove<S::Spawning>(id), w.Remove<S::Idle>(id), w.Remove<S::SearchingEnemy>(id), w.Remove<S::Patrolling>(id);
    w.Remove<S::FollowingEnemy>(id), w.Remove<S::SmartFollowingEnemy>(id), w.Remove<S::AttackingEnemy>(id);
    w.Remove<E::SpawningCompleted>(id), w.Remove<E::EnemyFound>(id), w.Remove<E::CanAttackEnemy>(id);
    w.Remove<E::EnemyLost>(id), w.Remove<E::StartedPatrolling>(id), w.Remove<E::Stay>(id);
    w.Set(id, state);
}

class UnitStates : public ::testing::Test {
protected:
    // Puts `attacker` into AttackingEnemy against `target` as the follow state would.
    void StartAttack(EntityID attacker, EntityID target) {
        Enter(bench, attacker, S::AttackingEnemy{hm::ecs::Entity(&bench.World(), target)});
    }
    // Steps until the unit leaves AttackingEnemy or `frames` have run; the frames of the attacks
    // it announced (UnitAttackedEvent or the bullet request).
    std::vector<long long> AttackFrames(int frames) {
        std::vector<long long> raised;
        for (int i = 0; i < frames; ++i) {
            bench.Step();
            for (size_t n = 0; n < bench.EventSet().attacked.BatchedChanges().size(); ++n) raised.push_back(bench.Frame() - 1);
            for (size_t n = 0; n < bench.EventSet().bulletAttackRequested.BatchedChanges().size(); ++n)
                raised.push_back(bench.Frame() - 1);
        }
        return raised;
    }

    BattleBench bench{Scene()};
};

TEST_F(UnitStates, AttacksComeAfterTheFirstIntervalThenEveryInterval) {
    const EntityID post = bench.Place("Post", {1.5f, 0, 0});
    const EntityID biter = bench.Place("Biter", {0, 0, 0});
    StartAttack(biter, post);
    const long long entered = bench.Frame() + 1;  // the attack system's entered pass
    const std::vector<long long> attacks = AttackFrames(200);
    ASSERT_EQ(attacks.size(), 3u) << "at 0.5 s, 1.5 s and 2.5 s of 3.3 s";
    EXPECT_NEAR(static_cast<double>(attacks[0] - entered), 30, 1);
    EXPECT_NEAR(static_cast<double>(attacks[1] - attacks[0]), 60, 1);
    EXPECT_NEAR(static_cast<double>(attacks[2] - attacks[1]), 60, 1);
    EXPECT_TRUE(bench.World().Has<S::AttackingEnemy>(biter)) << "0 shots: no limit";
    const auto& attacked = bench.EventSet().attacked;
    (void)attacked;
}

TEST_F(UnitStates, ThreeShotsThenReloadWithTheShotsRefilled) {
    const EntityID post = bench.Place("Post", {1.5f, 0, 0});
    const EntityID shooter = bench.Place("Shooter", {0, 0, 0});
    StartAttack(shooter, post);
    const std::vector<long long> attacks = AttackFrames(170);  // 2.8 s: shots at 0.5, 1.5, 2.5
    EXPECT_EQ(attacks.size(), 3u);
    EXPECT_TRUE(bench.World().Has<S::Reloading>(shooter)) << "OutOfShots after the third";
    EXPECT_EQ(bench.Get<UnitComponent>(shooter).shotsLeft, 3) << "refilled as the reload begins";
}

TEST_F(UnitStates, BulletsForRowsWithABulletSpeedDirectHitsOtherwise) {
    const EntityID post = bench.Place("Post", {1.5f, 0, 0});
    const EntityID gunner = bench.Place("Gunner", {0, 0, 0});
    const EntityID biter = bench.Place("Biter", {0, 0, 1});
    StartAttack(gunner, post);
    StartAttack(biter, post);
    int bullets = 0;
    int hits = 0;
    for (int i = 0; i < 40; ++i) {
        bench.Step();
        for (const auto& bullet : bench.EventSet().bulletAttackRequested.BatchedChanges()) {
            ++bullets;
            EXPECT_EQ(bullet.attackerEntityID, gunner);
            EXPECT_EQ(bullet.targetEntityID, post);
            EXPECT_NEAR(bullet.position.x, bench.Get<TransformComponent>(post).position.x, 1e-3f);
        }
        for (const auto& hit : bench.EventSet().attacked.BatchedChanges()) {
            ++hits;
            EXPECT_EQ(hit.attackerEntityID, biter);
            EXPECT_EQ(hit.targetEntityID, post);
            EXPECT_EQ(hit.position, glm::vec3(0.0f)) << "no position: the attacker's effect point";
        }
    }
    EXPECT_EQ(bullets, 1);
    EXPECT_EQ(hits, 1);
}

TEST_F(UnitStates, ATargetBeyondOnePointOneRangesIsLostAtTheAttempt) {
    struct Case {
        float distance;
        bool lost;
    };
    for (const Case c : {Case{kRange * 0.75f, false}, Case{kRange * 1.6f, true}}) {
        const EntityID post = bench.Place("Post", {c.distance, 0, 10});
        const EntityID biter = bench.Place("Biter", {0, 0, 10});
        const float d = glm::distance(bench.Get<TransformComponent>(post).position, bench.Get<TransformComponent>(biter).position);
        ASSERT_EQ(d > kRange * 1.1f, c.lost) << "placed within the spawn offset: " << d;
        StartAttack(biter, post);
        const std::vector<long long> attacks = AttackFrames(40);
        EXPECT_EQ(attacks.size(), c.lost ? 0u : 1u) << c.distance;
        EXPECT_EQ(bench.World().Has<S::AttackingEnemy>(biter), !c.lost) << c.distance;
        bench.Remove(post);
        bench.Remove(biter);
    }
}

TEST_F(UnitStates, AKamikazeKillsItselfAtItsFirstAttack) {
    const EntityID boomer = bench.Place("Boomer", {0, 0, 0});
    const EntityID post = bench.Place("Post", {1.5f, 0, 0});
    StartAttack(boomer, post);
    bench.Remove(post);  // the target does not matter
    int kills = 0;
    for (int i = 0; i < 60; ++i) {
        bench.Step();
        for (const auto& kill : bench.EventSet().killed.BatchedChanges()) {
            ++kills;
            EXPECT_EQ(kill.targetEntityID, boomer);
            EXPECT_EQ(kill.attackerEntityID, boomer);
        }
    }
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(bench.World().Has<Markers::UnitDeadMarker>(boomer));
    EXPECT_TRUE(bench.EventSet().attacked.BatchedChanges().empty());
}

TEST_F(UnitStates, AnEscapeWithoutAnExitEndsAtItsFifthStep) {
    const EntityID runner = bench.Place("Runner", {0, 0, 0});
    hm::ecs::World& world = bench.World();
    Enter(bench, runner, S::Escape{});
    bench.Step(5);  // the entered pass, then four steps standing
    EXPECT_TRUE(world.Has<S::Escape>(runner));
    bench.Step();  // the fifth in-state step: EscapeCompleted, taken by the machine at once
    EXPECT_FALSE(world.Has<S::Escape>(runner));
    EXPECT_TRUE(world.Has<S::Idle>(runner));
}

TEST_F(UnitStates, OneDisableRequestPerStayInDisabled) {
    const EntityID runner = bench.Place("Runner", {0, 0, 0});
    hm::ecs::World& world = bench.World();
    int requests = 0;
    auto count = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            bench.Step();
            requests += static_cast<int>(bench.EventSet().disableRequested.BatchedChanges().size());
        }
    };
    for (int stay = 0; stay < 2; ++stay) {
        world.Set(runner, E::Disable{});
        count(10);
        ASSERT_TRUE(world.Has<S::Disabled>(runner));
        world.Set(runner, E::Enable{});
        count(10);
        ASSERT_FALSE(world.Has<S::Disabled>(runner));
        world.Set(runner, E::Activate{});
        count(2);
    }
    EXPECT_EQ(requests, 2);
}

// ---- The melee chain ----
// The real combat rules between the grid and the state systems: an attack becomes a damage
// request, damage kills, a kill without a death state asks for destruction, and the destroy rule
// removes the unit. Each reads the batch its predecessor raised a frame earlier.

TEST(UnitMeleeChain, AttackDamageKillReactionRemovalOneFrameApart) {
    std::vector<BattleBench::SystemFactory> systems = BattleBench::UnitSystems();
    systems.insert(systems.end() - 2, [](BattleBench&) { return std::make_shared<FrameProbe>(); });
    Units::UnitDef biter = Biter("Biter", 0, 0, false);
    biter.baseDamage = 1000;  // one bite kills the post
    BattleBench bench({.systems = systems, .extraUnitRows = {biter, Post()}});
    UnitEventSet& events = bench.EventSet();

    const EntityID post = bench.Place("Post", {1.5f, 0, 0});
    const EntityID biterId = bench.Place("Biter", {0, 0, 0});
    Enter(bench, biterId, S::AttackingEnemy{hm::ecs::Entity(&bench.World(), post)});
    // Each link is seen at the end of the frame's update systems: the attack frame by the
    // attacker's record, the others by the frame whose systems read the link's batch.
    long long attacked = -1, requested = -1, killed = -1, destroyRequested = -1, removed = -1;
    auto first = [&](long long& frame, bool now) {
        if (frame < 0 && now) frame = bench.Frame();
    };
    bench.System<FrameProbe>().onUpdate = [&] {
        using Record = Systems::UnitStates::UnitAttackEnemySystem::UnitAttackStateComponent;
        const Record* record = bench.TryGet<Record>(biterId);
        first(attacked, record && !record->isFirstAttack);
        first(requested, !events.damageRequested.BatchedChanges().empty());
        first(killed, !events.killed.BatchedChanges().empty());
        first(destroyRequested, !events.destroyRequested.BatchedChanges().empty());
        first(removed, !bench.IsAlive(post));
    };
    for (int i = 0; i < 60 && removed < 0; ++i) bench.Step();
    ASSERT_GE(attacked, 0) << "the biter attacked";
    // A batch raised in frame f is read in f + 1.
    EXPECT_EQ(requested, attacked + 2);
    EXPECT_EQ(killed, attacked + 3);
    EXPECT_EQ(destroyRequested, attacked + 4);
    EXPECT_EQ(removed, attacked + 4);
    // The biter's next attempt finds its target gone and searches again.
    bench.Step(70);
    EXPECT_TRUE(bench.World().Has<S::SearchingEnemy>(biterId) || bench.World().Has<S::FollowingEnemy>(biterId));
}

// A zombie with a death state lies for DeathSpeed plus the extra corpse time its spawn on death
// adds, then asks once to be destroyed.
TEST(UnitDeadState, DeathSpeedPlusTheCorpsesExtraTimeBeforeTheDestroyRequest) {
    Units::UnitDef crawler = Biter("Crawler", 0, 0, false);  // DeathSpeed 1
    crawler.spawnUnitOnDead = "Zombie";
    crawler.spawnUnitOnDeadCount = 1;
    crawler.baseSpawnUnitOnDeadProbability = 100;
    crawler.deathAdditionalLifetime = 2.0f;
    BattleBench bench({.extraUnitRows = {crawler, Post()}});
    UnitEventSet& events = bench.EventSet();
    const EntityID post = bench.Place("Post", {20, 0, 20});
    const EntityID victim = bench.Place("Crawler", {0, 0, 0});
    bench.Step(30);  // past the spawn animation
    events.damageRequested.NextFrame({.attackerEntityID = post, .targetEntityID = victim, .damage = 1e6f});
    long long killedAt = -1;
    int requests = 0;
    long long requestedAt = -1;
    for (int i = 0; i < 400; ++i) {
        bench.Step();
        for (const auto& kill : events.killed.BatchedChanges())
            if (kill.targetEntityID == victim && killedAt < 0) killedAt = bench.Frame();
        for (const auto& request : events.destroyRequested.BatchedChanges())
            if (request.entityID == victim) {
                ++requests;
                if (requestedAt < 0) requestedAt = bench.Frame();
            }
    }
    ASSERT_GE(killedAt, 0) << "the crawler died";
    ASSERT_GE(requestedAt, 0) << "the corpse asked to be destroyed";
    const double seconds = static_cast<double>(requestedAt - killedAt) * BattleBench::kFrameTime;
    EXPECT_NEAR(seconds, 3.0, 0.1);
    EXPECT_EQ(requests, 1);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
