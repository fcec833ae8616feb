// The attack rules on the bench: the single-target table (crit, extra damage, resists), splash
// and cone area damage with pushes, death damage, the kill reaction and the damage-back bound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "battle/units/components/TransformComponent.h"
#include "battle/units/rules/AttackDamageSystems.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "platform/core/Log.h"
#include "tests/battle/units/rules/CombatTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using Components::TransformPushBackComponent;
using Components::UnitFsmEvents;
using Systems::Units::ApplyDamageBackOnDamageSystem;
using Systems::Units::ApplyDamageOnAttackSystem;
using Units::AttackType;

// glm takes w first, so this is the identity rotation: forward stays +Z. The cone test's layout
// depends on it, with +Z as the front and +X as the flank.
const glm::quat kFacingPlusZ{1.0f, 0.0f, 0.0f, 0.0f};

// Each row starts from CombatRow's 1000 health and no damage and sets only what its tests need.
// The hits on the dummies add up to far less than 1000 (the single-target table requests 47 in
// all), so no dummy dies halfway through a test. Zombie rows attack and human rows receive, which
// makes them enemies for the area queries.
std::vector<Units::UnitDef> Rows() {
    Units::UnitDef brute = CombatRow("Brute", "zombie");
    brute.baseDamage = 10;
    // A bonus on top of the base damage, in percent: a crit deals 10 * (1 + 50 / 100) = 15.
    brute.baseCritDamageMultiplier = 50;

    Units::UnitDef splasher = CombatRow("Splasher", "zombie");
    splasher.baseDamage = 20;
    splasher.splashDamage = 4;
    // The tests set the splash flag on the event themselves, so this chance is not rolled here. It
    // has to be above zero all the same: the Sweeper, which has a radius but sets no splash
    // probability, hits its area on an ordinary attack, while this row then hits one target.
    splasher.splashProbability = 50;
    // One less than the three dummies placed within the radius, so the limit shows in the number
    // of requests.
    splasher.splashCount = 2;
    splasher.attackDamageRadius = 3;
    // Measured to each side of forward, so 180 covers the full circle and only radius and count
    // limit the splash.
    splasher.attackDamageAngle = 180;
    splasher.baseCritDamageMultiplier = 100;

    Units::UnitDef flat = splasher;  // a splash with no radius
    // The copy carries the splasher's key too; without a key of its own the row could not be
    // placed by name.
    flat.key = "Flat_Splasher";
    flat.attackDamageRadius = 0;

    Units::UnitDef sweeper = CombatRow("Sweeper", "zombie");
    sweeper.baseDamage = 10;
    sweeper.attackDamageRadius = 4;
    // Also to each side: the dodger at (-1, 1.5) is about 34 degrees off forward and inside, the
    // dummy at (2, 0) is 90 degrees off and outside.
    sweeper.attackDamageAngle = 45;
    sweeper.attackPushDistance = 2;

    Units::UnitDef boomer = CombatRow("Boomer", "zombie");
    boomer.baseDeathDamage = 7;
    // The grid scans whole cells within the quantized radius (2 cells of 2.5 for 4), so every
    // unit below sits in a scanned cell and only the distance test tells in from out.
    boomer.deathDamageRadius = 4;
    // Zero means no limit on the number of targets, not no targets.
    boomer.deathDamageCount = 0;
    boomer.deathAttackType = AttackType::Explosion;

    Units::UnitDef dodger = CombatRow("Dodger", "human");
    dodger.baseDamageDodgeProbability = 200;  // always

    Units::UnitDef mirror = CombatRow("Mirror", "human");
    // Works as a factor, not as hundredths: 6 damage taken sends 6 back.
    mirror.damageBackPercent = 1;

    return {brute, splasher, flat, sweeper, boomer, CombatRow("Dummy", "human"), dodger, mirror};
}

class AttackDamageSystems : public ::testing::Test {
protected:
    // Places the units, then lets the grid record them (range queries read its last pass).
    EntityID Put(const std::string& key, glm::vec3 point) {
        EntityID id = bench.Place(key, point, kFacingPlusZ);
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_TRUE(bench.IsAlive(id)) << key;
        return id;
    }
    // Call it after the last Put and before the attack; a unit placed later is not in the pass
    // that the range query reads.
    void LetGridSee() { bench.Step(2); }

    // Crit and splash are given by the caller, so no outcome hangs on a roll. The two Steps end
    // exactly where damageRequested holds this attack's requests; read the batch before stepping
    // again, since the next Step replaces it.
    void Attack(EntityID attacker, EntityID target, bool crit = false, bool splash = false) {
        bench.EventSet().attacked.NextFrame(
            {.attackerEntityID = attacker, .targetEntityID = target, .crit = crit, .splash = splash});
        bench.Step(2);
    }

    // Declared before the bench, so it is constructed first and destroyed last and spans the
    // bench's whole life.
    hm::core::ScopedLogCapture log;
    BattleBench bench{{.systems = RulesOnly(), .extraUnitRows = Rows()}};
};

// Each case starts from the Brute's 10 damage. With 30 resist, 3 is held back and 7 requested;
// with 150 the resisted part stops at the full 10, so the request is 0 and not negative; with -50
// the damage stays 10 instead of growing to 15.
struct SingleCase {
    const char* name;
    bool crit;
    float extraDamagePercent;
    float allResists;
    float requested;
    float resisted;  // 0: no resisted event
};

TEST_F(AttackDamageSystems, SingleTargetTable) {
    const SingleCase cases[] = {
        {"plain", false, 0, 0, 10, 0},
        {"crit 50 % -> 1.5x", true, 0, 0, 15, 0},
        {"extra damage -50 halves", false, -50, 0, 5, 0},
        {"resist 150 resists all, still requested", false, 0, 150, 0, 10},
        {"resist 30", false, 0, 30, 7, 3},
        {"negative resist adds nothing", false, 0, -50, 10, 0},
    };
    const EntityID brute = Put("Brute", {0, 0, 0});
    const EntityID dummy = Put("Dummy", {1, 0, 0});
    for (const SingleCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitComponent& target = bench.Get<UnitComponent>(dummy);
        // One dummy serves all the cases, so both values are written every time, zeros included,
        // or the previous case's would carry over.
        target.buffParametersAdditive.takingExtraDamagePercent = c.extraDamagePercent;
        target.buffParametersAdditive.allResists = c.allResists;
        bench.Step();  // the parameters follow the buff values
        Attack(brute, dummy, c.crit);

        const auto requests = Batch(bench.EventSet().damageRequested);
        // Holds for the fully resisted case too: a request of 0 damage is still raised. The fatal
        // form guards the indexing below.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].attackerEntityID, brute);
        EXPECT_EQ(requests[0].targetEntityID, dummy);
        EXPECT_NEAR(requests[0].damage, c.requested, 1e-4);
        EXPECT_EQ(requests[0].crit, c.crit);
        EXPECT_EQ(requests[0].attackType, AttackType::Melee);
        const auto resisted = Batch(bench.EventSet().damageResisted);
        if (c.resisted == 0) {
            EXPECT_TRUE(resisted.empty());
        } else {
            ASSERT_EQ(resisted.size(), 1u);
            EXPECT_NEAR(resisted[0].resistedDamage, c.resisted, 1e-4);
            // The source is the damage before resists, so resisted and applied add up to it: 3 + 7
            // = 10.
            EXPECT_NEAR(resisted[0].sourceDamage, 10, 1e-4);
            EXPECT_NEAR(resisted[0].appliedDamage, c.requested, 1e-4);
        }
        bench.Step(3);  // let the damage settle before the next case
    }
}

TEST_F(AttackDamageSystems, AttackerGoneOrWithoutDamageDealsNothing) {
    const EntityID dummy = Put("Dummy", {1, 0, 0});
    const EntityID idle = Put("Dummy", {3, 0, 0});  // no damage of its own
    const EntityID brute = Put("Brute", {0, 0, 0});
    // Raised by hand because Attack steps at once, which would leave no moment to remove the brute
    // between the event and its reading.
    bench.EventSet().attacked.NextFrame({.attackerEntityID = brute, .targetEntityID = dummy});
    bench.Remove(brute);
    bench.Step(2);
    EXPECT_TRUE(Batch(bench.EventSet().damageRequested).empty());
    // This attacker is alive but has no damage, and the result is no request at all, unlike a
    // fully resisted hit, which still requests 0.
    Attack(idle, dummy);
    EXPECT_TRUE(Batch(bench.EventSet().damageRequested).empty());
}

TEST_F(AttackDamageSystems, SplashUsesSplashDamageAndCountAndIsNeverACrit) {
    const EntityID splasher = Put("Splasher", {0, 0, 0});
    const EntityID first = Put("Dummy", {1, 0, 0});
    Put("Dummy", {0, 0, 1});
    Put("Dummy", {-1, 0, 0});
    LetGridSee();

    // Crit is passed as true on purpose: the hits must still come out as plain 4s, neither doubled
    // by the 100 % crit bonus nor based on the 20 base damage.
    Attack(splasher, first, /*crit=*/true, /*splash=*/true);
    auto requests = Batch(bench.EventSet().damageRequested);
    // Three dummies are in reach and two are hit; which two is left open.
    ASSERT_EQ(requests.size(), 2u);  // SplashCount
    for (const auto& request : requests) {
        EXPECT_FLOAT_EQ(request.damage, 4.0f);
        EXPECT_FALSE(request.crit);
        EXPECT_TRUE(request.splash);
    }

    // A radius with a splash probability: no rolled splash is a single hit on the target.
    Attack(splasher, first, /*crit=*/true, /*splash=*/false);
    requests = Batch(bench.EventSet().damageRequested);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].targetEntityID, first);
    EXPECT_FLOAT_EQ(requests[0].damage, 40.0f);  // 20 + 100 %
    EXPECT_FALSE(requests[0].splash);
}

TEST_F(AttackDamageSystems, SplashWithoutRadiusHitsNothing) {
    const EntityID flat = Put("Flat_Splasher", {0, 0, 0});
    const EntityID dummy = Put("Dummy", {0.5f, 0, 0});
    LetGridSee();
    // The dummy is the named target and only 0.5 away, yet a splash finds its victims through the
    // radius alone and does not fall back on the target.
    Attack(flat, dummy, false, true);
    EXPECT_TRUE(Batch(bench.EventSet().damageRequested).empty());
}

TEST_F(AttackDamageSystems, ConeHitsInFrontOnlyAndPushesDodgersToo) {
    const EntityID sweeper = Put("Sweeper", {0, 0, 0});
    const EntityID front = Put("Dummy", {0, 0, 2});
    const EntityID side = Put("Dummy", {2, 0, 0});
    const EntityID dodger = Put("Dodger", {-1, 0, 1.5f});
    LetGridSee();

    // All three humans are within the radius of 4, so only the angle keeps the side dummy out,
    // although it is the target named in the event.
    Attack(sweeper, side);  // the announced target gets no special treatment
    const auto requests = Batch(bench.EventSet().damageRequested);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].targetEntityID, front);
    EXPECT_FLOAT_EQ(requests[0].damage, 10.0f);
    // A dodge replaces the damage request, which is why the dodger is missing from the requests
    // above.
    const auto dodged = Batch(bench.EventSet().dodged);
    ASSERT_EQ(dodged.size(), 1u);
    EXPECT_EQ(dodged[0].targetEntityID, dodger);

    // The push goes to everyone in the cone, dodged or not; its speed equals the row's
    // attackPushDistance of 2.
    for (EntityID pushed : {front, dodger}) {
        const auto* push = bench.TryGet<TransformPushBackComponent>(pushed);
        ASSERT_NE(push, nullptr);
        EXPECT_NEAR(glm::length(push->pushBackVelocity), 2.0f, 1e-4);
    }
    EXPECT_EQ(bench.TryGet<TransformPushBackComponent>(side), nullptr);
}

// A suite name of its own is needed, as gtest does not allow TEST and TEST_F in one suite. The
// deltas are not normalized, and the zero delta has no direction at all, so it must be accepted
// before any angle is computed.
TEST(AttackCone, EdgeIncludedOutsideExcluded) {
    const glm::vec3 forward{0, 0, 1};
    struct Case {
        glm::vec3 delta;
        float angle;
        bool inside;
    } cases[] = {
        {{1, 0, 1}, 45, true},                                          // exactly 45 degrees right
        {{-1, 0, 1}, 45, true},                                         // and left
        {{std::sin(0.7854f + 0.01f), 0, std::cos(0.7854f + 0.01f)}, 45, false},  // a hair beyond
        {{0, 0, -1}, 179, false},
        {{0, 0, -1}, 180, true},
        {{0, 0, 0}, 0, true},  // standing on the attacker
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyDamageOnAttackSystem::InsideCone(forward, c.delta, c.angle), c.inside)
            << c.delta.x << "," << c.delta.z << " within " << c.angle;
}

TEST_F(AttackDamageSystems, DeathDamageWithCountZeroHitsEveryEnemyStrictlyInsideTheRadius) {
    const EntityID boomer = Put("Boomer", {0, 0, 0});
    const EntityID near1 = Put("Dummy", {1, 0, 0});
    const EntityID near2 = Put("Dummy", {0, 0, -2});
    const EntityID near3 = Put("Dummy", {-2.8f, 0, 0});
    Put("Dummy", {4.5f, 0, 0});
    LetGridSee();

    // Two lethal requests in one batch: one kill.
    bench.EventSet().damageRequested.NextFrame({.targetEntityID = boomer, .damage = 5000});
    // Either request alone exceeds the 1000 health. The second finds the boomer already dead and
    // adds neither a damaged nor a killed event, so the death damage goes off once.
    bench.EventSet().damageRequested.NextFrame({.targetEntityID = boomer, .damage = 5000});
    bench.Step(2);
    ASSERT_EQ(Batch(bench.EventSet().killed).size(), 1u);
    EXPECT_EQ(Batch(bench.EventSet().damaged).size(), 1u);
    // The death damage is a reaction to the kill, so its requests appear one Step after the killed
    // event.
    bench.Step();

    auto requests = Batch(bench.EventSet().damageRequested);
    ASSERT_EQ(requests.size(), 3u);
    std::vector<EntityID> hit;
    for (const auto& request : requests) {
        hit.push_back(request.targetEntityID);
        EXPECT_EQ(request.attackerEntityID, boomer);
        EXPECT_FLOAT_EQ(request.damage, 7.0f);
        EXPECT_EQ(request.attackType, AttackType::Explosion);
    }
    // Compared without order, since the test does not fix the order in which the grid yields
    // units. Distances 1, 2 and 2.8 are inside the radius of 4, 4.5 is not.
    EXPECT_THAT(hit, ::testing::UnorderedElementsAre(near1, near2, near3));
    // A zombie dies through its state machine: Died, no destroy request.
    EXPECT_NE(bench.TryGet<UnitFsmEvents::Died>(boomer), nullptr);
    EXPECT_TRUE(Batch(bench.EventSet().destroyRequested).empty());
}

TEST_F(AttackDamageSystems, DamageBackPingPongsButEachFrameIsBounded) {
    const EntityID brute = Put("Brute", {0, 0, 0});
    const EntityID mirror = Put("Mirror", {1, 0, 0});
    // The damaged event is raised directly, so the test covers the reaction alone, without an
    // attack before it.
    bench.EventSet().damaged.NextFrame({.targetEntityID = mirror, .attackerEntityID = brute, .damage = 6});
    bench.Step(2);
    auto requests = Batch(bench.EventSet().damageRequested);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].attackerEntityID, mirror);
    EXPECT_EQ(requests[0].targetEntityID, brute);
    EXPECT_FLOAT_EQ(requests[0].damage, 6.0f);
    EXPECT_EQ(requests[0].attackType, AttackType::DamageBack);

    // The 100 events above the limit must yield no requests, and the log must mention it. The
    // count follows the constant, so changing the limit does not break the test.
    constexpr int flood = ApplyDamageBackOnDamageSystem::kMaxDamageBackRequestsPerFrame + 100;
    for (int i = 0; i < flood; ++i)
        bench.EventSet().damaged.NextFrame({.targetEntityID = mirror, .attackerEntityID = brute, .damage = 1});
    bench.Step(2);
    EXPECT_EQ(Batch(bench.EventSet().damageRequested).size(),
              static_cast<size_t>(ApplyDamageBackOnDamageSystem::kMaxDamageBackRequestsPerFrame));
    EXPECT_TRUE(log->ContainsFragment("damage-back hits in one frame"));
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
