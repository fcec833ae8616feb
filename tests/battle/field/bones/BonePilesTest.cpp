// Bone piles on the battle bench: one pile per request, trimming at the limit, removal of marked
// piles, and nothing left behind when the systems go.
#include <gtest/gtest.h>

#include <memory>

#include "battle/field/bones/BoneComponent.h"
#include "battle/field/bones/BoneMarkers.h"
#include "battle/field/bones/BonePileSystems.h"
#include "meta/economy/CurrenciesModel.h"
#include "platform/ecs/World.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Bones::Testing {
namespace {

using Components::BoneComponent;
using Components::BoneDestroyedMarker;
using Simulation::Testing::BattleBench;
using Simulation::Testing::EntityID;
using Skerrow::Numeric::BigDouble;

// Each test builds its bench with Make, queues spawn requests, steps the bench and counts the
// entities that carry a BoneComponent. The bone systems come after the bench's unit systems, and
// the trim and the spawner share one request event: the first is given it to learn how many piles
// are coming, the second to lay them. Make has to be called first, since Request and Piles go
// through `bench`, which is null until then.
class BonePiles : public ::testing::Test {
protected:
    // `currencies`: the bones currency the spawner asks about (null: the shipped one).
    BattleBench& Make(Currencies::CurrenciesModel* currencies = nullptr) {
        std::vector<BattleBench::SystemFactory> systems = BattleBench::UnitSystems();
        // The trim counts the piles before the frame's new ones are laid.
        systems.push_back([](BattleBench& b) {
            return std::make_shared<BoneLimitDestroySystem>(BoneLimitDestroySystem::Setup{
                .boneSpawnRequestedEvent = &b.Economy().boneSpawnRequested, .bonesLimit = 100});
        });
        // The null fallback is resolved inside the factory, because the shipped currencies belong
        // to the bench and can be reached only through it.
        systems.push_back([currencies](BattleBench& b) {
            return std::make_shared<BoneSpawnSystem>(BoneSpawnSystem::Setup{
                .currencies = currencies ? currencies : b.Economy().currencies,
                .locationKey = &b.Economy().locationKey,
                .boneSpawnRequestedEvent = &b.Economy().boneSpawnRequested,
                .bonePrefab = nullptr});
        });
        systems.push_back([](BattleBench&) { return std::make_shared<BoneDestroySystem>(); });
        bench = std::make_unique<BattleBench>(BattleBench::Options{.systems = std::move(systems)});
        return *bench;
    }
    void Request(int count, double amount = 3.0) {
        // The points form a grid 20 wide: request 45 lands at x 5, z 2, and a batch of 100 fills
        // five rows. Each call starts at the origin again. NextFrame only queues a request, so the
        // tests step the bench before they count.
        for (int i = 0; i < count; ++i)
            bench->Economy().boneSpawnRequested.NextFrame(
                {.spawnPoint = {static_cast<float>(i % 20), 0.0f, static_cast<float>(i / 20)}, .amount = BigDouble(amount)});
    }
    size_t Piles() { return bench->World().With<BoneComponent>().Build().Count(); }

    std::unique_ptr<BattleBench> bench;
};

TEST_F(BonePiles, EachRequestLaysOnePileWithItsAmount) {
    BattleBench& b = Make();
    Request(2, 4.0);
    b.Step(2);
    ASSERT_EQ(Piles(), 2u);
    for (hm::ecs::Entity pile : b.World().With<BoneComponent>().Build())
        EXPECT_EQ(pile.Get<BoneComponent>().amount, BigDouble(4.0));
}

TEST_F(BonePiles, AtTheLimitAsManyUnclaimedPilesAreTrimmedAsArrive) {
    BattleBench& b = Make();
    // Exactly the limit of 100, so the first batch must arrive whole.
    Request(100);
    b.Step(2);
    ASSERT_EQ(Piles(), 100u);
    Request(3);
    b.Step(2);
    EXPECT_EQ(Piles(), 100u) << "3 trimmed, 3 laid";

    // Below the limit nothing is trimmed.
    for (hm::ecs::Entity pile : b.World().With<BoneComponent>().Build()) {
        // One marked pile is enough, and leaving the loop at once means the filter is not walked
        // any further after one of its entities has changed.
        pile.Add<BoneDestroyedMarker>();
        break;
    }
    b.Step(1);
    ASSERT_EQ(Piles(), 99u);
    // 99 piles and 1 request make 100; a trim here would leave 99.
    Request(1);
    b.Step(2);
    EXPECT_EQ(Piles(), 100u);
}

TEST_F(BonePiles, NoPilesWhileTheBonesCurrencyIsInvisible) {
    Skerrow::Globals::GlobalVariableBigDouble amount{{.name = "HiddenBones", .customKey = ""}};
    Skerrow::Globals::GlobalVariableString variant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    // The model below is given pointers to this table and to the two variables, so all three are
    // declared before it and outlive it.
    Currencies::CurrencyDataTable table;
    table.SetName("Currencies");
    table.MutableItems() = {Currencies::CurrencyDef{.key = "Bones", .amount = &amount, .baseVisible = false, .type = "Bones"}};
    Currencies::CurrenciesModel hidden(Models::TableProperty<Currencies::CurrencyDataTable>(&table, &variant, {}));
    hidden.SetName("Currencies");
    hidden.Initialize();
    ASSERT_FALSE(hidden.Get("Bones").Visible());

    BattleBench& b = Make(&hidden);
    Request(3);
    b.Step(2);
    EXPECT_EQ(Piles(), 0u);
    // Kills leave none either.
    const EntityID civilian = b.Place("Civilian", {0, 0, 0});
    ASSERT_TRUE(b.IsAlive(civilian));
    b.EventSet().destroyRequested.NextFrame({.entityID = civilian});
    b.Step(4);
    // Shows that the kill really took place; otherwise the zero below would prove nothing about
    // kills.
    EXPECT_FALSE(b.IsAlive(civilian));
    EXPECT_EQ(Piles(), 0u);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Bones::Testing
