// The special units' rules on the battle bench: turret pairing, mechs and engineers, summoners,
// bunkers, necromancers and the bloody mark.
// An event a test raises between frames is delivered at the end of the next frame and read in
// the one after: hence Step(2).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "battle/field/features/UnitFeatureSystems.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/components/UnitLifeComponents.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/CurrencyModel.h"
#include "platform/core/Random.h"
#include "tests/battle/support/FeatureUnitsKit.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using namespace Systems::Features;
using Components::UnitFsmComponents;
using Components::UnitFsmEvents;
using Components::TurretGeneratorComponent;
using Code::Units::UnitDef;
using Code::Units::UnitFeatures;
using SpawnType = Events::UnitSpawnRequestedEventArgs::SpawnType;

// Checks one feature rule at a time on a small bench: all tests but the mech one add just the
// systems they need to the core set. Row gives a unit definition with the shared panel template as
// its prefab, the test fills in the numbers its rule reads, and AddPanelTemplate is called before
// such a unit is placed. Events are then raised by hand or time is stepped. The outcome is read
// either from components on the units or from the requests in the current batch, which has to be
// looked at in the right frame.
UnitDef Row(const char* key, const char* category, const char* behaviour, UnitFeatures feature) {
    UnitDef row;
    row.key = key;
    row.category = category;
    row.behaviour = behaviour;
    row.prefab = Specials::kPanelTemplate;
    row.featureName = feature;
    row.baseHealth = 100;
    return row;
}

// Spawn requests of `unitType` in the current batch.
int Requested(BattleBench& bench, const std::string& unitType, SpawnType type = SpawnType::Unknown) {
    // The batch changes with each frame, so a total over time needs a call after every Step.
    // Requests of another spawn type are left out: a resurrection is counted only when the caller
    // asks for Resurrect.
    int count = 0;
    for (const auto& request : bench.EventSet().spawnRequested.BatchedChanges())
        if (request.unitType == unitType && request.spawnType == type) ++count;
    return count;
}

// The unit is named as its own attacker, so no second unit is needed. This only queues the death;
// the rules see it after the following steps.
void Kill(BattleBench& bench, EntityID unit) { bench.EventSet().killed.NextFrame({.targetEntityID = unit, .attackerEntityID = unit}); }

// ---- Turrets ----

TEST(TurretLifetimeSystem, PairsEachGeneratorWithItsNearestGunOfItsTypeAndSwitchesOffTheRest) {
    UnitDef anyGenerator = Row("Test_Any_Generator", "human", "static_object", UnitFeatures::Turret_Generator);
    BattleBench bench({.systems = Specials::AfterGrid(BattleBench::CoreSystems(),
                                                      {Specials::Feature<FeatureMarkSystem>(),
                                                       Specials::Feature<TurretLifetimeSystem>()}),
                       .extraUnitRows = {anyGenerator}});
    Specials::AddPanelTemplate(bench);
    // Guns in filter order: g1 at 9, g2 at 1, g3 at 20; the typed generator at 0, the untyped one at 19.
    const std::vector<EntityID> placed = bench.PlaceMany({{.unitType = "Turret_Gun", .spawnPoint = {9, 0, 0}},
                                                          {.unitType = "Turret_Gun", .spawnPoint = {1, 0, 0}},
                                                          {.unitType = "Turret_Gun", .spawnPoint = {20, 0, 0}},
                                                          {.unitType = "Turret_Generator", .spawnPoint = {0, 0, 0}},
                                                          {.unitType = "Test_Any_Generator", .spawnPoint = {19, 0, 0}}});
    // The ids are read by index in the order of the requests, so a unit that failed to appear has
    // to stop the test here.
    ASSERT_EQ(placed.size(), 5u);
    const EntityID g1 = placed[0], g2 = placed[1], g3 = placed[2], typed = placed[3], untyped = placed[4];
    bench.Step(2);

    // The typed generator at 0 has guns at distances 9, 1 and 20 and takes g2. The untyped one at
    // 19 is 10 away from g1 and 1 away from g3, yet it takes g1, the first free gun in filter
    // order. That leaves g3 without a generator.
    EXPECT_EQ(bench.Get<TurretGeneratorComponent>(typed).turretGun.ID(), g2);    // the nearest of its type
    EXPECT_EQ(bench.Get<TurretGeneratorComponent>(untyped).turretGun.ID(), g1);  // the first left, not the nearest
    EXPECT_TRUE(bench.World().Has<UnitFsmEvents::Disable>(g3));                   // left over
    EXPECT_FALSE(bench.World().Has<UnitFsmEvents::Disable>(g1));
    EXPECT_FALSE(bench.World().Has<UnitFsmEvents::Disable>(g2));

    // A generator's death switches off its own gun only: g1 belongs to the untyped generator and
    // must keep running.
    Kill(bench, typed);
    bench.Step(2);
    EXPECT_TRUE(bench.World().Has<UnitFsmEvents::Disable>(g2));
    EXPECT_FALSE(bench.World().Has<UnitFsmEvents::Disable>(g1));
}

TEST(TurretLifetimeSystem, PairsOnceInTheFirstFrameWithBothKinds) {
    BattleBench bench({.systems = Specials::AfterGrid(BattleBench::CoreSystems(),
                                                      {Specials::Feature<FeatureMarkSystem>(),
                                                       Specials::Feature<TurretLifetimeSystem>()})});
    const EntityID first = bench.Place("Turret_Gun", {0, 0, 0});
    bench.Step(2);
    EXPECT_FALSE(bench.System<TurretLifetimeSystem>().Initialized());  // guns alone wait
    const EntityID generator = bench.Place("Turret_Generator", {5, 0, 0});
    bench.Step(2);
    ASSERT_TRUE(bench.System<TurretLifetimeSystem>().Initialized());
    EXPECT_EQ(bench.Get<TurretGeneratorComponent>(generator).turretGun.ID(), first);
    // A gun placed later is never paired nor switched off.
    const EntityID late = bench.Place("Turret_Gun", {6, 0, 0});
    // The late gun is 1 away from the generator and the paired one 5 away, so a second round of
    // pairing would show up here, either as a new partner or as a Disable event.
    bench.Step(2);
    EXPECT_FALSE(bench.World().Has<UnitFsmEvents::Disable>(late));
}

// ---- Mechs and engineers ----

TEST(MechLifetimeSystem, MechsWaitForTheEngineersCountedAtSetUp) {
    UnitDef mech = Row("Test_Mech", "human", "human_defender", UnitFeatures::Mech);
    UnitDef engineer = Row("Test_Engineer", "human", "static_object", UnitFeatures::Engineer);
    // This bench runs UnitSystems, and the test reads the Disabled state itself, where the turret
    // tests read the Disable event.
    BattleBench bench({.systems = BattleBench::UnitSystems(), .extraUnitRows = {mech, engineer}});
    Specials::AddPanelTemplate(bench);
    const std::vector<EntityID> mechs = bench.PlaceMany({{.unitType = "Test_Mech", .spawnPoint = {0, 0, 0}},
                                                         {.unitType = "Test_Mech", .spawnPoint = {4, 0, 0}}});
    const std::vector<EntityID> engineers = bench.PlaceMany({{.unitType = "Test_Engineer", .spawnPoint = {10, 0, 0}},
                                                             {.unitType = "Test_Engineer", .spawnPoint = {12, 0, 0}},
                                                             {.unitType = "Test_Engineer", .spawnPoint = {14, 0, 0}}});
    ASSERT_EQ(mechs.size(), 2u);
    ASSERT_EQ(engineers.size(), 3u);
    bench.Step(3);
    // Each pass checks the panels first and kills one engineer after. The index is 3 less the
    // expected number: "3" kills engineers[0], "2" kills engineers[1] and "1" kills engineers[2].
    for (const char* expected : {"3", "2", "1"}) {
        // Both mechs wait for the same engineers, so they show the same number, and neither may
        // wake before the last engineer falls.
        for (EntityID id : mechs) {
            const Specials::PanelView panel = Specials::PanelOf(bench, id);
            EXPECT_TRUE(bench.World().Has<UnitFsmComponents::Disabled>(id));
            EXPECT_TRUE(panel.canvasShown);
            EXPECT_EQ(panel.text, expected);
        }
        Kill(bench, engineers[static_cast<size_t>(3 - std::stoi(expected))]);
        bench.Step(3);  // the kill is read, then the panel shows the new count
    }
    EXPECT_EQ(bench.System<MechLifetimeSystem>().EngineerCount(), 0);
    // The count is already zero here; the extra frames let the panels hide and the mechs leave the
    // Disabled state.
    bench.Step(2);
    for (EntityID id : mechs) {
        EXPECT_FALSE(Specials::PanelOf(bench, id).canvasShown);
        EXPECT_FALSE(bench.World().Has<UnitFsmComponents::Disabled>(id));
    }
}

// ---- Summoners and bunkers ----

TEST(SummonerLifetimeSystem, RequestsItsCountEverySummonTimeOfGameTime) {
    UnitDef summoner = Row("Test_Summoner", "human", "static_object", UnitFeatures::Summoner);
    summoner.summonType = "Civilian";
    summoner.baseSummonTime = 10.0f;
    summoner.baseSummonCount = 3;
    BattleBench bench({.systems = Specials::AfterGrid(BattleBench::CoreSystems(),
                                                      {Specials::Feature<FeatureMarkSystem>(),
                                                       Specials::Feature<SummonerLifetimeSystem>()}),
                       .extraUnitRows = {summoner}});
    Specials::AddPanelTemplate(bench);
    ASSERT_TRUE(bench.IsAlive(bench.Place("Test_Summoner", {0, 0, 0})));
    std::vector<long long> frames;  // frames whose batch holds the requests
    int requested = 0;
    // 1300 frames are about 21.7 s at 60 frames a second. Rounds after 10 and 20 s fit, a third at
    // 30 s does not: two rounds of 3 make the 6 expected below.
    for (int frame = 0; frame < 1300; ++frame) {
        bench.Step();
        if (const int n = Requested(bench, "Civilian"); n > 0) {
            requested += n;
            frames.push_back(bench.Frame());
        }
    }
    EXPECT_EQ(requested, 6);
    ASSERT_EQ(frames.size(), 2u);
    // Only the gap between the rounds is measured, so the frames spent on placing and delivery do
    // not matter. One frame of tolerance leaves room for the rounding of summed frame times.
    EXPECT_NEAR(static_cast<double>(frames[1] - frames[0]), 600.0, 1.0);  // 10 s at 60 frames a second
}

// One bunker's stock and what should come of it. A negative stock never runs out. When labelShown
// is true, texts must have one entry more than releases, because it starts with the label before
// the first release; when it is false, texts is not compared and may stay empty.
struct BunkerCase {
    std::int32_t stock;
    std::vector<int> releases;           // units per release, in order
    std::vector<std::string> texts;      // the label before the first and after each release
    bool labelShown;
    friend void PrintTo(const BunkerCase& c, std::ostream* out) { *out << "stock " << c.stock; }
};

class BunkerLifetimeSystemTest : public ::testing::TestWithParam<BunkerCase> {};

TEST_P(BunkerLifetimeSystemTest, ReleasesItsStockInSummonCounts) {
    const BunkerCase& c = GetParam();
    UnitDef bunker = Row("Test_Bunker", "human", "static_object", UnitFeatures::Bunker);
    bunker.featureCount = c.stock;
    bunker.summonType = "Civilian";
    bunker.baseSummonTime = 1.0f;
    bunker.baseSummonCount = 2;
    bunker.baseAttackRange = 6.0f;
    BattleBench bench({.systems = Specials::AfterGrid(BattleBench::CoreSystems(),
                                                      {Specials::Feature<FeatureMarkSystem>(),
                                                       Specials::Feature<BunkerLifetimeSystem>()}),
                       .extraUnitRows = {bunker}});
    Specials::AddPanelTemplate(bench);
    const EntityID id = bench.Place("Test_Bunker", {0, 0, 0});
    ASSERT_TRUE(bench.IsAlive(id));
    bench.Step(2);
    const Specials::PanelView first = Specials::PanelOf(bench, id);
    EXPECT_TRUE(first.canvasShown);
    EXPECT_EQ(first.valueShown, c.labelShown);
    if (c.labelShown) {
        EXPECT_EQ(first.text, c.texts.front());
    }

    // No enemy in range: the timer runs out and waits.
    bench.Step(120);
    // 120 frames are two seconds, twice the summon time, yet the stock is whole: a release also
    // needs an enemy within the range of 6. The zombie placed next is 3 away, so the first release
    // follows without another wait.
    EXPECT_EQ(bench.Get<Components::UnitComponent>(id).featureCount, c.stock);
    ASSERT_TRUE(bench.IsAlive(bench.Place("Zombie", {3, 0, 0})));

    std::vector<int> releases;
    std::vector<std::string> texts{first.text};
    // Four and a half seconds: releases at once and after 1, 2, 3 and 4 seconds.
    for (int frame = 0; frame < 270; ++frame) {
        bench.Step();
        if (const int n = Requested(bench, "Civilian"); n > 0) {
            releases.push_back(n);
            // Read in the same frame as the requests, so the label must already show the stock
            // left after this release.
            texts.push_back(Specials::PanelOf(bench, id).text);
        }
    }
    EXPECT_EQ(releases, c.releases);
    if (c.labelShown) {
        EXPECT_EQ(texts, c.texts);
    }
}

// A stock of 5 in twos gives 2, 2 and then the remaining 1, with the label going 5, 3, 1, 0; the
// turns at 3 and 4 seconds release nothing. A stock of -1 gives a full 2 at each of the five
// turns.
INSTANTIATE_TEST_SUITE_P(Stocks, BunkerLifetimeSystemTest,
                         ::testing::Values(BunkerCase{5, {2, 2, 1}, {"5", "3", "1", "0"}, true},
                                           BunkerCase{-1, {2, 2, 2, 2, 2}, {}, false}));

// ---- Necromancers ----

struct NecromancerCase {
    float firstProbability, secondProbability;  // percent, in filter order
    int raised;
    friend void PrintTo(const NecromancerCase& c, std::ostream* out) {
        *out << c.firstProbability << "% then " << c.secondProbability << "%";
    }
};

class NecromancerLifetimeSystemTest : public ::testing::TestWithParam<NecromancerCase> {};

// Both necromancers cover the dying zombie, and the one that comes first in the filter decides
// alone: if its roll fails, the second is not asked.
TEST_P(NecromancerLifetimeSystemTest, OnlyTheFirstNecromancerInRangeRolls) {
    const NecromancerCase& c = GetParam();
    UnitDef first = Row("Test_Necromancer_A", "zombie", "zombie", UnitFeatures::Necromancer);
    first.baseFeatureProbability = c.firstProbability;
    first.baseBuffAssociateRadius = 5.0f;
    // Copied after the radius is set, so both necromancers reach 5 and differ only in key and
    // probability.
    UnitDef second = first;
    second.key = "Test_Necromancer_B";
    second.baseFeatureProbability = c.secondProbability;
    BattleBench bench({.systems = Specials::AfterGrid(BattleBench::CoreSystems(),
                                                      {Specials::Feature<FeatureMarkSystem>(),
                                                       Specials::Feature<NecromancerLifetimeSystem>()}),
                       .extraUnitRows = {first, second}});
    Specials::AddPanelTemplate(bench);
    const EntityID a = bench.Place("Test_Necromancer_A", {0, 0, 0});
    bench.Place("Test_Necromancer_B", {1, 0, 0});
    // This zombie is 2 away from A and 1 away from B, inside both radii. B is nearer, but A still
    // decides, as filter order counts and not distance. The zombie at 30 is 29 away from the
    // nearer necromancer.
    const EntityID zombie = bench.Place("Zombie", {2, 0, 0});
    const EntityID far = bench.Place("Zombie", {30, 0, 0});
    bench.Step();

    Kill(bench, zombie);
    Kill(bench, far);  // out of every radius: dropped
    Kill(bench, a);    // a necromancer is never raised
    bench.Step(2);
    // A's own death is in the same batch as the zombie's and does not cancel its roll: with 100
    // percent for A, one zombie is still raised.
    EXPECT_EQ(Requested(bench, "Zombie", SpawnType::Resurrect), c.raised);
    EXPECT_EQ(Requested(bench, "Test_Necromancer_A", SpawnType::Resurrect), 0);
}

// Chances of 0 and 100 take luck out of the roll. In the first case B would surely raise the
// zombie if it were asked, so a result of 0 shows that it is not. In the second A raises it, and
// only once.
INSTANTIATE_TEST_SUITE_P(Probabilities, NecromancerLifetimeSystemTest,
                         ::testing::Values(NecromancerCase{0.0f, 100.0f, 0}, NecromancerCase{100.0f, 0.0f, 1}));

// ---- Bloody mark ----

TEST(FeatureBloodyMarkSystem, PaysBloodForTheMarkedUnitsMaximumHealthWithoutAPopUp) {
    BattleBench bench({.systems = Specials::AfterGrid(BattleBench::CoreSystems(), {[](BattleBench& b) {
                                                          return std::make_shared<FeatureBloodyMarkSystem>(
                                                              BattleBench::Reactions(b));
                                                      }})});
    const EntityID marked = bench.Place("Civilian", {0, 0, 0});
    const EntityID plain = bench.Place("Civilian", {3, 0, 0});
    // Only the maximum is changed; the current health stays as it was placed, and the payment goes
    // by the maximum.
    bench.Get<Components::HealthComponent>(marked).maxHealth = 200.0f;
    bench.World().Set(marked, Components::BloodyMarkComponent{.bloodRate = 50.0f});
    Kill(bench, marked);
    Kill(bench, plain);
    bench.Step(2);

    const auto& gains = bench.Economy().currencyAdd.BatchedChanges();
    // Two civilians die, but only the marked one pays.
    ASSERT_EQ(gains.size(), 1u);
    const Currencies::CurrencyModel& blood = bench.Economy().currencies->Get("Blood");
    // The last factor is 0.01 as a float widened to double. Plain 0.01 would differ by about 2e-8
    // in relative terms, far more than the 1e-12 allowed below. With a rate of 1 the product is
    // just under 100: 50 percent of 200.
    const double expected = blood.Rate().ToDoubleUnsafe() * 200.0 * 50.0 * 0.009999999776482582;
    EXPECT_EQ(gains[0].currencyKey, blood.Key());
    EXPECT_NEAR(gains[0].amount.ToDoubleUnsafe(), expected, expected * 1e-12);
    EXPECT_FALSE(gains[0].showEffect);
    EXPECT_TRUE(gains[0].fromNormalGameplay);
    EXPECT_FALSE(gains[0].allowOverflow);
    EXPECT_EQ(gains[0].position, glm::vec3(0.0f));
}


// ---- Signal units and the random associate buff ----

TEST(SignalingLifetimeSystem, AnAttackAlertsEveryHumanAroundItsTarget) {
    UnitDef signaller = Row("Test_Signaller", "human", "static_object", UnitFeatures::Signaling);
    // The attack's damage radius serves as the alert radius, measured from the unit attacked and
    // not from the signaller.
    signaller.attackDamageRadius = 5.0f;
    BattleBench bench({.systems = Specials::AfterGrid(BattleBench::CoreSystems(),
                                                      {Specials::Feature<FeatureMarkSystem>(),
                                                       Specials::Feature<SignalingLifetimeSystem>()}),
                       .extraUnitRows = {signaller}});
    Specials::AddPanelTemplate(bench);
    // The zombie at the origin is the target. The civilians are 3, 4 and 9 away from it, so a
    // radius of 5 takes in the first two, one along each axis, and leaves out the third.
    const std::vector<EntityID> units = bench.PlaceMany({{.unitType = "Test_Signaller", .spawnPoint = {-20, 0, 0}},
                                                         {.unitType = "Zombie", .spawnPoint = {0, 0, 0}},
                                                         {.unitType = "Civilian", .spawnPoint = {3, 0, 0}},
                                                         {.unitType = "Civilian", .spawnPoint = {0, 0, -4}},
                                                         {.unitType = "Civilian", .spawnPoint = {9, 0, 0}}});
    ASSERT_EQ(units.size(), 5u);
    bench.Step(2);
    // The attack is raised by hand, so the signaller can stand 20 away from its target.
    bench.EventSet().attacked.NextFrame({.attackerEntityID = units[0], .targetEntityID = units[1]});
    bench.Step(2);
    for (size_t i : {2u, 3u}) {
        const auto* found = bench.TryGet<UnitFsmEvents::EnemyFound>(units[i]);
        ASSERT_NE(found, nullptr) << i;
        // The alerted units are pointed at the unit that was attacked, not at the signaller.
        EXPECT_EQ(found->targetEntity.ID(), units[1]);
        EXPECT_TRUE(bench.World().Has<Components::UnitFsmSystemMarkers::Agro>(units[i]));
    }
    EXPECT_FALSE(bench.World().Has<UnitFsmEvents::EnemyFound>(units[4]));  // beyond the radius
    EXPECT_FALSE(bench.World().Has<UnitFsmEvents::EnemyFound>(units[0]));  // 20 away: not around the target
}

TEST(AddRandomAssociateBuffSystem, GivesItsBuffToARandomZombieEveryPeriod) {
    // The feature is None: this rule goes by the row's random associate buff, and the bench runs
    // without FeatureMarkSystem.
    UnitDef giver = Row("Test_Giver", "zombie", "zombie", UnitFeatures::None);
    giver.buffRandomAssociate = "Fire";
    giver.baseBuffRandomAssociateFrequency = 1.0f;
    giver.baseBuffRandomAssociateDuration = 2.5f;
    BattleBench bench({.systems = Specials::AfterGrid(BattleBench::CoreSystems(),
                                                      {Specials::Feature<AddRandomAssociateBuffSystem>()}),
                       .extraUnitRows = {giver}});
    Specials::AddPanelTemplate(bench);
    const std::vector<EntityID> zombies = bench.PlaceMany({{.unitType = "Test_Giver", .spawnPoint = {0, 0, 0}},
                                                           {.unitType = "Zombie", .spawnPoint = {2, 0, 0}},
                                                           {.unitType = "Zombie", .spawnPoint = {4, 0, 0}}});
    ASSERT_EQ(zombies.size(), 3u);
    int given = 0;
    // 130 frames are about 2.2 s. With a period of one second the buff is due after some 60 and
    // 120 frames, and the third time, near 180, is out of reach.
    for (int frame = 0; frame < 130; ++frame) {
        bench.Step();
        for (const auto& request : bench.EventSet().addBuffRequested.BatchedChanges()) {
            if (request.buffKey != "Fire") continue;
            ++given;
            EXPECT_FLOAT_EQ(request.duration, 2.5f);
            // The pick is random, so any of the three zombies is accepted, the giver included.
            EXPECT_NE(std::find(zombies.begin(), zombies.end(), request.targetID), zombies.end());
        }
    }
    EXPECT_EQ(given, 2);  // after one and two seconds
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
