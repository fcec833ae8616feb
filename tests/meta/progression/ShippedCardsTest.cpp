// The shipped zombie cards: the card and rarity tables build through the model module's assets,
// every zombie has its card, every formula a card or rarity row holds evaluates at every rank,
// and a new player starts with a revealed basic Zombie in the deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/tabrel/TabrelTableAsset.h"
#include "foundation/styles/StyleAsset.h"
#include "meta/progression/ZombieCardBoostsInitializer.h"
#include "platform/engine/assets/Assets.h"
#include "tests/meta/models/ShippedModelsKit.h"
#include "tests/meta/progression/CardTestKit.h"

namespace BWK::Hollowmere::ECS::Code::ZombieCollection {
namespace {

// Holds the two shipped models that these tests share. The pointers stay null when the base setup
// fails fatally; gtest then skips the test body, so no test reads them.
class ShippedCards : public testing::ShippedModelsTest {
protected:
    void SetUp() override {
        ShippedModelsTest::SetUp();
        // A fatal ASSERT only returns from the function it sits in, so the base SetUp can fail and
        // still come back here. Without this check the loads would go on over a broken setup.
        if (HasFatalFailure()) return;
        units = &Asset<Units::UnitsModel>("models/Units");
        cards = &Asset<ZombieCardsModel>("models/ZombieCards");
    }

    Units::UnitsModel* units = nullptr;
    ZombieCardsModel* cards = nullptr;
};

TEST_F(ShippedCards, EveryZombieHasACardAndEveryCardAZombie) {
    ASSERT_TRUE(cards->Has("Zombie")) << "tap-to-spawn falls back to the Zombie card";
    std::set<std::string> cardKeys(cards->Keys().begin(), cards->Keys().end());
    // The comparison works both ways: a zombie without a card fails, and so does a unit of another
    // behaviour that has one. The loop over the cards below covers the remaining case, a card
    // whose key names no unit.
    for (const Units::UnitModel* unit : units->Values())
        EXPECT_EQ(cardKeys.contains(unit->Key()), unit->Behaviour() == "zombie") << unit->Key();
    std::set<ZombieCardRarity> rarities;
    // Rank and points of all cards go through this one set, so a key used twice fails, whether by
    // two cards or by the rank and points of one. Two values under one key would overwrite each
    // other in the save.
    std::set<std::string> savedKeys;
    for (const ZombieCardModel* card : cards->Values()) {
        EXPECT_TRUE(units->Has(card->Key())) << card->Key();
        EXPECT_GT(card->EnergyCost().ToDoubleUnsafe(), 0) << card->Key();
        EXPECT_GE(card->RequiredLevel(), 1) << card->Key();
        EXPECT_FALSE(card->Icon().empty()) << card->Key();
        EXPECT_TRUE(card->VisibleInCollection()) << card->Key();
        rarities.insert(card->Rarity());
        for (const auto& saved : {card->Def().rank, card->Def().points})
            EXPECT_TRUE(savedKeys.insert(saved->Key()).second) << card->Key() << ": saved key " << saved->Key();
    }
    // The set drops duplicates, so equal sizes mean that no two cards share a rarity.
    EXPECT_EQ(rarities.size(), cards->Values().size()) << "one card per rarity, Common first";
    EXPECT_EQ(cards->Get("Zombie").Rarity(), ZombieCardRarity::Common);
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error) + log->Count(hm::core::LogLevel::Warning), 0u);
}

TEST_F(ShippedCards, EveryRarityAndFormulaEvaluatesAtEveryRank) {
    const ZombieCardRarityDataTable& rarityTable =
        Asset<Skerrow::TabrelEditorV2::TabrelTableAsset<ZombieCardRarityDataTable>>("tables/ZombieCardRarities").Table();
    ASSERT_EQ(rarityTable.Items().size(), 7u);
    for (const auto& [name, rarity] : Skerrow::TabrelEditorV2::TabrelEnumNames<ZombieCardRarity>::values) {
        ZombieCardRarityDef row;
        ASSERT_TRUE(rarityTable.SelfApi().TryGetValue(name, row)) << name;
        EXPECT_GE(row.baseRank, 1) << name;
        EXPECT_GT(row.maxRank, row.baseRank) << name;
        // Starting from 0 means that the first step must cost something too.
        std::int32_t previous = 0;
        // Prices are indexed by steps above the base rank, not by rank, and the top rank has none.
        // With base 1 and maximum 5 the loop reads steps 0 to 3.
        for (std::int32_t step = 0; step < row.maxRank - row.baseRank; ++step) {
            const std::int32_t price = (*row.points)[step];
            EXPECT_GT(price, previous) << name << " step " << step << " costs more than the one before";
            previous = price;
        }
    }
    for (const ZombieCardModel* card : cards->Values()) {
        const ZombieCardDef& def = card->Def();
        std::size_t valid = 0;
        // Generic because the lists differ in type. A list without a formula is skipped, and rank
        // 0 is included because a card not yet revealed has that rank and its lists can still be
        // read.
        const auto evaluate = [&](const char* field, const auto& list) {
            if (!list->IsValid()) return;
            ++valid;
            for (std::int32_t rank = 0; rank <= card->MaxRank(); ++rank) {
                try {
                    (void)(*list)[rank];
                } catch (const std::exception& e) {
                    // This failure is not fatal, so the loop goes on and reports each rank that
                    // throws.
                    ADD_FAILURE() << card->Key() << "." << field << " at rank " << rank << ": " << e.what();
                }
            }
        };
// The list macro expands this once per boost list. The field name also becomes text for the
// failure message; kind and property are not needed here.
#define HM_EVALUATE(kind, field, property) evaluate(#field, def.field);
        HM_ZOMBIE_CARD_BOOST_LISTS(HM_EVALUATE)
#undef HM_EVALUATE
        EXPECT_GE(valid, 3u) << card->Key() << " boosts its zombie and the deck";
    }
}

TEST_F(ShippedCards, ANewPlayerStartsWithTheBasicZombieInTheDeck) {
    ASSERT_EQ(cards->Deck().size(), 1u);
    ZombieCardModel* zombie = cards->Deck()[0];
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(zombie->Key(), "Zombie");
    EXPECT_TRUE(zombie->Revealed());
    EXPECT_TRUE(zombie->UnlockedInDeck());
    EXPECT_EQ(cards->CardsRevealed(), 1);
    // The one revealed card is already in the deck, which leaves nothing to add.
    EXPECT_EQ(cards->CardsCanBeAddedToDeck(), 0);
    for (const ZombieCardModel* card : cards->Values())
        EXPECT_EQ(card->Revealed(), card == zombie) << card->Key() << " is found in play";

    // The collection is on: every card can be taken into battle.
    EXPECT_TRUE(cards->UseZombieCollection());
    // Being unlocked does not depend on being revealed: the cards found unrevealed above must pass
    // here as well.
    for (const ZombieCardModel* card : cards->Values()) EXPECT_TRUE(card->UnlockedInDeck()) << card->Key();
}

TEST_F(ShippedCards, TheLogicSceneRegistersTheCardBoostsOnce) {
    const nlohmann::json logic = testing::ReadShippedJson("scenes/Logic");
    // The lookup goes by position, first object and second component, so reordering the scene
    // breaks it even if the initializer is still listed.
    const nlohmann::json& initializers = logic["objects"][0]["components"][1]["initializers"];
    ASSERT_NE(std::find(initializers.begin(), initializers.end(), "systems/ZombieCardBoostsInitializer"),
              initializers.end());

    auto& initializer = Asset<ZombieCardBoostsInitializer>("systems/ZombieCardBoostsInitializer");
    // Must be read before OnAwake, while the card boosts are not yet registered.
    const float before = units->Get("Zombie").Health();
    ASSERT_NO_THROW(initializer.OnAwake());
    EXPECT_GT(units->Get("Zombie").Health(), before) << "the starter card's rank raises its zombie";
    const std::size_t registered = Boosts::RegisteredBoostCount();
    EXPECT_GT(registered, 0u);
    initializer.OnAwake();  // the scene enabled again
    // An equal count means the second OnAwake added nothing; a boost registered twice would be
    // applied twice.
    EXPECT_EQ(Boosts::RegisteredBoostCount(), registered);
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 0u);
}

TEST(ShippedCardLooks, EveryRarityHasAColour) {
    hm::engine::Assets assets(HM_ASSETS_DIR);
    const auto colours =
        assets.Load<Velloran::StyleComponents::StyleAssets::ColorStyleAsset>("styles/ZombieCardRarityColors");
    // Vectors compare by order as well as content, so a missing, extra or moved name fails.
    EXPECT_EQ(colours->StyleNames(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(colours->StyleValues().size(), 7u);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::ZombieCollection
