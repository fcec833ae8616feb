/*
 * Sets up the champion rules so that a test can drive them frame by frame. SetUp builds the units,
 * a test makes its rows with Item and Hero, and Start turns them into tables and adds the systems.
 * After that the test changes the shared variables or raises an event, calls Frame and reads the
 * damage, card ranks or active boost. Start needs the units from SetUp and is meant to run once
 * per test, since the tables and the group are stored in single members.
 */
#pragma once
// Champion tests: a unit table with one champion unit ("Knight", behaviour "mega_knight") and a
// zombie, the hero row "Knight" over run variables, item rows, the two inventory variables and
// the champion systems in one group of the test's own world.

#include <memory>
#include <string>
#include <vector>

#include "foundation/globals/GlobalsUpdater.h"
#include "meta/champion/MegaKnightInventorySystems.h"
#include "meta/champion/MegaKnightSystems.h"
#include "platform/ecs/SystemsGroup.h"
#include "platform/ecs/World.h"
#include "tests/meta/economy/EconomyTestKit.h"

namespace BWK::Hollowmere::ECS::Code::testing {

namespace detail {
// g++ 12 crashes (nothrow_spec_p) when the first use of the inventory variables' setups is a
// member initializer of the fixture below; a use in a function first avoids it.
[[maybe_unused]] inline void UseInventorySetups() {
    [[maybe_unused]] MegaKnight::GlobalVariableMegaKnightCards::Setup cards{};
    [[maybe_unused]] MegaKnight::GlobalVariableMegaKnightEquipment::Setup equipment{};
}
}  // namespace detail

class ChampionTest : public EconomyTest {
protected:
    using Cards = MegaKnight::GlobalVariableMegaKnightCards;
    using Equipment = MegaKnight::GlobalVariableMegaKnightEquipment;
    using Category = MegaKnight::MegaKnightItemCategory;
    using ItemRow = MegaKnight::MegaKnightInventoryItemDefComponent;
    using HeroRow = MegaKnight::MegaKnightDefComponent;
    using BigDouble = Skerrow::Numeric::BigDouble;

    // These have to match the order of the rows in SetUp.
    static constexpr std::int32_t kZombieRow = 0, kKnightRow = 1;

    void SetUp() override {
        EconomyTest::SetUp();
        // Both units share the category and differ in behaviour. The zombie, with its damage of 8,
        // lets a test see whether a boost meant for the champion also reaches an ordinary unit.
        units = &BuildUnits({{.key = "Zombie", .category = "zombie", .behaviour = "zombie", .baseHealth = 40, .baseDamage = 8},
                             {.key = "Knight", .category = "zombie", .behaviour = "mega_knight", .baseHealth = 400, .baseDamage = 30}});
    }
    void TearDown() override {
        // The systems point at variables and tables declared after the world, which are destroyed
        // before it, so the group has to go while they still exist. The pointer is null if Start
        // was never called.
        if (group_ != nullptr) world.RemoveSystemsGroup(*group_);
        EconomyTest::TearDown();
    }

    // An item row of `category` whose damage boost is `damage` (a formula over n).
    static ItemRow Item(std::string key, Category category, std::string damage = "", std::int32_t maxRank = 5) {
        ItemRow row{.key = std::move(key), .maxRank = maxRank, .category = category};
        // The row creates its expression object itself, so only the text is set here. By default
        // the text is empty.
        row.boostUnitMegaKnightDamage->SetExpression(std::move(damage));
        return row;
    }
    // The hero row "Knight": rank points per rank and damage per rank.
    HeroRow Hero(std::vector<std::string> rankPoints, std::int32_t maxRank = 5, std::vector<std::string> damage = {}) {
        // Not static like Item, because the row points at the fixture's own rank and points. Two
        // hero rows in one test would therefore share the same progress.
        return HeroRow{.key = "Knight",
                       .maxRank = maxRank,
                       .rankPoints = std::make_shared<HeroRow::BigDoubleList>(std::move(rankPoints)),
                       .boostUnitMegaKnightDamage = std::make_shared<HeroRow::FloatList>(std::move(damage)),
                       .rank = &rank,
                       .points = &points};
    }

    // The rows, their initializers and every champion system.
    void Start(std::vector<ItemRow> items, std::vector<HeroRow> heroes = {}) {
        // Tests that are only about items can leave the heroes out and get one Knight with a
        // single rank cost of 100.
        if (heroes.empty()) heroes.push_back(Hero({"100"}));
        // Both tables are kept in the fixture, because the properties given to the initializers
        // hold just raw pointers to them.
        itemTable_ = TableOf<MegaKnight::MegaKnightInventoryDataTable>("MegaKnightInventory", std::move(items));
        heroTable_ = TableOf<MegaKnight::MegaKnightDataTable>("MegaKnights", std::move(heroes));
        hm::ecs::SystemsGroup& group = world.AddSystemsGroup(0);
        group_ = &group;
        // The two initializers are added ahead of the systems that work on their rows.
        group.Add<MegaKnight::MegaKnightDefInitializer>(
            Models::TableProperty<MegaKnight::MegaKnightDataTable>(heroTable_.get(), &abVariant, {}), units);
        group.Add<MegaKnight::MegaKnightInventoryDefInitializer>(
            Models::TableProperty<MegaKnight::MegaKnightInventoryDataTable>(itemTable_.get(), &abVariant, {}), units);
        group.Add<MegaKnight::MegaKnightDefComputeSystem>(&enabled);
        // Kept in a member as well, so that a test can call the system directly; it is null before
        // Start.
        pointsSystem = group.Add<MegaKnight::MegaKnightPointsSystem>(MegaKnight::MegaKnightPointsSystem::Setup{
            .heroKey = &heroKey, .addMegaKnightPointsEvent = &addPoints, .megaKnightRankUpEvent = &rankUp});
        group.Add<MegaKnight::MegaKnightInventoryBoostSystem>(&cards, &equipment);
        // Both bot systems are added in every test, each with its own flag, so a test can switch
        // on merging without equipping or the other way round.
        group.Add<MegaKnight::BotMegaKnightAutoMergeSystem>(
            MegaKnight::MegaKnightBotSetup{.cards = &cards, .megaKnightEnabled = &enabled, .featureFlag = &autoMerge});
        group.Add<MegaKnight::BotMegaKnightEquipmentSystem>(MegaKnight::MegaKnightBotSetup{
            .cards = &cards, .equipment = &equipment, .megaKnightEnabled = &enabled, .featureFlag = &autoEquip});
        // One frame runs before the test goes on, so its first reads come after the systems have
        // had an update.
        Frame();
    }

    // The frame end belongs to every step, because events and variable changes are handed on
    // there, after the systems have run.
    void Frame() {
        world.Update(1.0f / 60.0f);
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
    }

    float KnightDamage() { return units->Get("Knight").Damage(); }
    float ZombieDamage() { return units->Get("Zombie").Damage(); }
    float ActiveIndex(const std::string& key) {
        // Searches all item rows for the key. An unknown key marks the test as failed but does not
        // stop it, and the caller gets -1.
        for (hm::ecs::Entity e : world.With<ItemRow>().Build())
            if (e.Get<ItemRow>().key == key) return e.Get<ItemRow>().activeBoostIndex.Value();
        ADD_FAILURE() << "no row " << key;
        return -1;
    }
    // One entry per card, in inventory order and with duplicates kept, so a test can see two equal
    // cards become one of a higher rank. The list is empty if there is no such card.
    std::vector<std::int32_t> RanksOf(const std::string& key) {
        std::vector<std::int32_t> ranks;
        for (const auto& card : cards.Value())
            if (card.cardKey == key) ranks.push_back(card.cardRank);
        return ranks;
    }

    hm::ecs::World world;
    Units::UnitsModel* units = nullptr;
    // Of the variables here, only the cards and the equipment are set to save themselves.
    Cards cards{{.name = "MegaKnightCards", .customKey = "mega_knight_cards", .autoSave = true}};
    Equipment equipment{{.name = "MegaKnightEquipment", .customKey = "mega_knight_equipment", .autoSave = true}};
    Skerrow::Globals::GlobalVariableInt rank{{.name = "MegaKnightRank", .customKey = "", .defaultValue = 0}};
    Skerrow::Globals::GlobalVariableBigDouble points{{.name = "MegaKnightPoints", .customKey = ""}};
    Skerrow::Globals::GlobalVariableString heroKey{{.name = "HeroKey", .customKey = "", .defaultValue = "Knight"}};
    Skerrow::Globals::GlobalVariableBool enabled{{.name = "Enabled", .customKey = "", .defaultValue = true}};
    Skerrow::Globals::GlobalVariableBool autoMerge{{.name = "AutoMerge", .customKey = ""}};
    Skerrow::Globals::GlobalVariableBool autoEquip{{.name = "AutoEquip", .customKey = ""}};
    Progression::AddMegaKnightPointsEvent addPoints;
    MegaKnight::MegaKnightRankUpEvent rankUp;
    std::shared_ptr<MegaKnight::MegaKnightPointsSystem> pointsSystem;

private:
    std::unique_ptr<MegaKnight::MegaKnightInventoryDataTable> itemTable_;
    std::unique_ptr<MegaKnight::MegaKnightDataTable> heroTable_;
    hm::ecs::SystemsGroup* group_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::testing
