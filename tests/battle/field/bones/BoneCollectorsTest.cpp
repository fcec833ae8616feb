// Bone collectors on the battle bench: the graveyard at the origin, piles laid through the spawn
// system, the collectors' walk, pick-up and hand-in, and what a removed collector pays.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/field/bones/BoneCollectorComponents.h"
#include "battle/field/bones/BoneCollectorSystems.h"
#include "battle/field/bones/BoneComponent.h"
#include "battle/field/bones/BoneMarkers.h"
#include "battle/field/bones/BonePileSystems.h"
#include "battle/field/spawn/UnitSpawnPoints.h"
#include "meta/economy/CurrencySystems.h"
#include "platform/core/Random.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "tests/battle/support/BattleBench.h"
#include "tests/battle/support/BoneSystems.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Bones::Testing {
namespace {

using namespace Components;
using Fsm = BoneCollectorFsmComponents;
using Simulation::Testing::BattleBench;
using Simulation::Testing::BoneSystems;
using Simulation::Testing::FrameProbe;
using Skerrow::Numeric::BigDouble;
using Gain = Currencies::CurrencyAddEvent::Args;

// A pile is requested through an event, a collector reserves it, walks there, takes what fits and
// hands in at the graveyard, which raises a currency gain. The probe gathers those gains, so tests
// check payment through them and the collector's state through its components. Make has to come
// before the other helpers, as they all use the bench.
class BoneCollectors : public ::testing::Test {
protected:
    BattleBench& Make() {
        using Factory = BattleBench::SystemFactory;
        std::vector<Factory> systems = BoneSystems(
            {.count = &count, .probability = &probability, .capacity = &capacity, .levelCompleted = &levelCompleted});
        const std::vector<Factory> after{
            [](BattleBench& b) {
                return std::make_shared<Currencies::CurrencyAddSystem>(b.Economy().currencies, &b.Economy().currencyAdd);
            },
            [this](BattleBench&) {
                auto probe = std::make_shared<FrameProbe>();
                probe->onUpdate = [this] {
                    // The batch is read only in frames in which the event was published.
                    if (!bench->Economy().currencyAdd.IsPublished()) return;
                    // Gains pile up over all frames and currencies until a test clears the list.
                    for (const Gain& gain : bench->Economy().currencyAdd.BatchedChanges()) gains.push_back(gain);
                };
                return probe;
            },
        };
        systems.insert(systems.end(), after.begin(), after.end());
        bench = std::make_unique<BattleBench>(BattleBench::Options{.systems = std::move(systems)});
        // The graveyard at the origin: collectors come out and hand in there.
        hm::engine::SceneObject& home = bench->GetEngine().Scenes().CreateObject("Graveyard");
        // All three spawn points share one object, so collectors start and hand in at the same
        // spot and distances can be read straight from a pile's coordinates.
        bench->World().CreateEntity().Set(UnitSpawn::GraveyardSpawnPointComponent{
            .zombieSpawnPoint = &home, .boneCollectorSpawnPoint = &home, .megaKnightSpawnPoint = &home});
        return *bench;
    }
    // Only asks for the pile, for the next frame. It exists after a later step, not when this
    // returns.
    void Pile(glm::vec3 at, double amount) {
        bench->Economy().boneSpawnRequested.NextFrame({.spawnPoint = at, .amount = BigDouble(amount)});
    }
    // Returns a copy of the matches, so a caller can change or step the world while going through
    // the list.
    std::vector<hm::ecs::Entity> Collectors() {
        hm::ecs::Filter& all = bench->World().With<BoneCollectorComponent>().Build();
        return {all.begin(), all.end()};
    }
    std::vector<hm::ecs::Entity> Piles() {
        hm::ecs::Filter& all = bench->World().With<BoneComponent>().Build();
        return {all.begin(), all.end()};
    }
    // Steps until `done` holds, at most `limit` frames; false when it never did.
    template <class F>
    bool StepUntil(F done, int limit = 600) {
        // The condition is checked before each step and once more after the last, so one that
        // already holds costs no step, and a limit of 3 allows four checks.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            bench->Step();
        }
        return done();
    }
    std::vector<Gain> BonesGains() const {
        std::vector<Gain> bones;
        for (const Gain& gain : gains)
            if (gain.currencyKey == "Bones") bones.push_back(gain);
        return bones;
    }

    // One collector, no extra probability and room for ten bones, unless a test sets other values.
    Skerrow::Globals::GlobalVariableInt count{{.name = "BoneCollectorCount", .customKey = "", .defaultValue = 1}};
    Skerrow::Globals::GlobalVariableFloat probability{{.name = "BoneCollectorExtraProbability", .customKey = ""}};
    Skerrow::Globals::GlobalVariableBigDouble capacity{
        {.name = "BoneCollectorCapacity", .customKey = "", .defaultValue = BigDouble(10.0)}};
    Skerrow::Globals::GlobalVariableBool levelCompleted{{.name = "LevelCompleted", .customKey = ""}};
    std::vector<Gain> gains;
    // Declared last and so destroyed first, while the variables and the list of gains that its
    // systems point to still exist.
    std::unique_ptr<BattleBench> bench;
};

TEST_F(BoneCollectors, TakesWhatFitsLeavesTheRestUnreservedAndGoesHomeFull) {
    BattleBench& b = Make();
    Pile({2, 0, 0}, 5.0);
    b.Step();
    ASSERT_EQ(Collectors().size(), 1u);
    hm::ecs::Entity collector = Collectors().front();
    // With 7 of 10 bones already carried there is room for 3, so the pile of 5 keeps 2.
    collector.Get<BoneCollectorComponent>().boneAmount = BigDouble(7.0);
    ASSERT_TRUE(StepUntil([&] { return collector.Has<Fsm::Full>(); }));

    EXPECT_EQ(collector.Get<BoneCollectorComponent>().boneAmount, BigDouble(10.0));
    ASSERT_EQ(Piles().size(), 1u);
    hm::ecs::Entity pile = Piles().front();
    EXPECT_EQ(pile.Get<BoneComponent>().amount, BigDouble(2.0));
    // The reservation has to go together with the visit, or the remaining 2 bones would stay tied
    // to a collector that has left.
    EXPECT_FALSE(pile.Has<BoneReservedComponent>());
    EXPECT_FALSE(pile.Has<BoneDestroyedMarker>());
    const hm::engine::WorldText& label = *collector.Get<BoneCollectorRenderComponent>().amountText.Get();
    EXPECT_EQ(label.Text(), "10");

    // Home again: the load is handed in with a pop-up and the collector waits, empty.
    ASSERT_TRUE(StepUntil([&] { return !BonesGains().empty(); }));
    // Copied, because BonesGains returns a temporary list and a reference into it would dangle.
    const Gain paid = BonesGains().front();
    EXPECT_EQ(paid.amount, BigDouble(10.0));
    EXPECT_TRUE(paid.showEffect);
    EXPECT_TRUE(paid.fromNormalGameplay);
    EXPECT_FALSE(paid.allowOverflow);
    EXPECT_EQ(label.Text(), "0");
    // The gain has been seen as an event; one more frame lets the currency system's booking show
    // in the balance.
    b.Step();
    EXPECT_EQ(b.Economy().currencies->Get("Bones").Amount(), BigDouble(10.0));
}

TEST_F(BoneCollectors, EmptiedPileIsRemovedAndTheCollectorLooksForAnother) {
    BattleBench& b = Make();
    Pile({1, 0, 0}, 2.0);
    b.Step();
    hm::ecs::Entity collector = Collectors().front();
    // Two bones leave room for eight, so the collector becomes Free to look further, not Full.
    ASSERT_TRUE(StepUntil([&] { return collector.Has<Fsm::Free>(); }));
    EXPECT_EQ(collector.Get<BoneCollectorComponent>().boneAmount, BigDouble(2.0));
    b.Step();
    EXPECT_TRUE(Piles().empty());
    // No other pile: it turns Full and walks home with what it has.
    ASSERT_TRUE(StepUntil([&] { return collector.Has<Fsm::Full>(); }, 3));
}

TEST_F(BoneCollectors, OnEqualDistancesTheLaterPileIsReserved) {
    BattleBench& b = Make();
    // Both piles lie three units from the collector's start, one on either side, so only the order
    // in which they were laid can decide.
    Pile({3, 0, 0}, 1.0);
    Pile({-3, 0, 0}, 1.0);
    b.Step(2);
    const std::vector<hm::ecs::Entity> piles = Piles();
    ASSERT_EQ(piles.size(), 2u);
    EXPECT_FALSE(piles[0].Has<BoneReservedComponent>());
    ASSERT_TRUE(piles[1].Has<BoneReservedComponent>());
    EXPECT_EQ(piles[1].Get<BoneReservedComponent>().boneCollectorEntity, Collectors().front().ID());
}

// An empty pile is still visited. The collector takes 0, finds no other pile, turns Full and walks
// home, where the hand-in raises its gain and pop-up even for nothing.
TEST_F(BoneCollectors, FullWithNothingStillHandsInAZero) {
    BattleBench& b = Make();
    Pile({1, 0, 0}, 0.0);
    ASSERT_TRUE(StepUntil([&] { return !BonesGains().empty(); }));
    EXPECT_EQ(BonesGains().front().amount, BigDouble::Zero);
    EXPECT_TRUE(BonesGains().front().showEffect);
    (void)b;
}

TEST_F(BoneCollectors, NoReservationOnceTheLevelIsCompleted) {
    BattleBench& b = Make();
    // Set after Make but before any step, so the pile is still laid while the collector never
    // leaves its Inactive state.
    levelCompleted.SetValue(true);
    Pile({1, 0, 0}, 3.0);
    b.Step(5);
    EXPECT_FALSE(Piles().front().Has<BoneReservedComponent>());
    EXPECT_TRUE(Collectors().front().Has<Fsm::Inactive>());
}

TEST_F(BoneCollectors, RemovedCollectorsPayTheirLoadWithoutAPopUp) {
    struct Case {
        float probability;  // percent
        double paid;        // per collector carrying 4
    };
    // 0 and 100 percent take chance out of the test: a load of 4 pays exactly 4 at one end and 5
    // at the other.
    for (const Case c : {Case{0.0f, 4.0}, Case{100.0f, 5.0}}) {
        SCOPED_TRACE(c.probability);
        // Both cases share the fixture, so the gains of the first must not count in the second.
        // The collector count also has to go back from 1 to 3.
        gains.clear();
        count.SetValue(3);
        probability.SetValue(c.probability);
        BattleBench& b = Make();
        b.Step();
        ASSERT_EQ(Collectors().size(), 3u);
        for (hm::ecs::Entity collector : Collectors()) collector.Get<BoneCollectorComponent>().boneAmount = BigDouble(4.0);
        // Going from three to one removes two collectors, each with its own load.
        count.SetValue(1);
        b.Step(2);
        EXPECT_EQ(Collectors().size(), 1u) << "both removed in one frame";
        const std::vector<Gain> paid = BonesGains();
        // Two separate gains, one for each removed collector, not one sum.
        ASSERT_EQ(paid.size(), 2u);
        for (const Gain& gain : paid) {
            EXPECT_EQ(gain.amount, BigDouble(c.paid));
            EXPECT_FALSE(gain.showEffect);
        }
        // Assigning a new bench in Make would destroy the old one only after the new one is built.
        // Resetting here keeps the two from existing at the same time.
        bench.reset();
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Bones::Testing
