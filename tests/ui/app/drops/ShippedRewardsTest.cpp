// The shipped rewards: every drop definition under assets/drops, every level chest the campaign
// names and every unit drop builds, with the game's builders over the shipped models, into a
// reward whose every leaf a handler accepts and can credit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/drops/DropUtils.h"
#include "foundation/drops/builders/CountedRandomDropBuilderImpl.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/CurrencyAddEvent.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/progression/ZombieCardsModel.h"
#include "meta/world/Drops.h"
#include "platform/core/Random.h"
#include "platform/engine/prefs/Preferences.h"
#include "tests/meta/models/ShippedModelsKit.h"
#include "ui/app/drops/DropItemTypes.h"
#include "ui/app/drops/RewardDropRegistration.h"
#include "ui/app/drops/handlers/MegaKnightCardDropHandler.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using Velloran::DropSystem::Drop;
using Velloran::DropSystem::DropUtils;
using Velloran::DropSystem::ScriptableDropDefinition;

class ShippedRewards : public ECS::Code::testing::ShippedModelsTest {
protected:
    void SetUp() override {
        ShippedModelsTest::SetUp();
        auto& cards = Asset<ECS::Code::ZombieCollection::ZombieCardsModel>("models/ZombieCards");
        cards.SetCollectionSwitch([] { return true; });
        RewardDropRegistration::RegisterCurrencies(dropController, currencyAddEvent,
                                                   &Asset<ECS::Code::Currencies::CurrenciesModel>("models/Currencies"));
        RewardDropRegistration::RegisterHardCurrencies(
            dropController, Asset<ECS::Code::Currencies::HardCurrenciesModel>("models/HardCurrencies"));
        // The store's chest is a counted bag, built by the drop module's own builder in the game.
        dropController.RegisterBuilder(
            std::make_shared<Velloran::DropSystem::DropBuilders::CountedRandomDropBuilderImpl>(dropController, &prefs));
        RewardDropRegistration::RegisterChests(dropController);
        RewardDropRegistration::RegisterZombieCards(dropController, cards);
        // The champion's card of a level chest: a champion at rank 1 and the shipped item key.
        RewardDropRegistration::RegisterMegaKnightCollections(dropController, champion);
        ECS::Code::MegaKnight::GlobalVariableMegaKnightCards::Setup cardsSetup;
        cardsSetup.name = "MegaKnightCards";
        championCards = std::make_unique<ECS::Code::MegaKnight::GlobalVariableMegaKnightCards>(cardsSetup);
        dropController.RegisterHandler(std::make_shared<DropHandlers::MegaKnightCardDropHandler>(
            *championCards, [](const std::string& key) { return key == "Weapon_Iron"; }));
    }

    struct RankOneChampion final : DropBuilders::IMegaKnightDropSource {
        std::int32_t ChampionRowRank() const override { return 1; }
        std::int32_t MegaKnightRank() const override { return 1; }
        std::vector<InventoryItem> InventoryItems() const override {
            return {{.key = "Weapon_Iron", .category = 1, .collection = "Iron"}};
        }
    };

    // Built at the low end, the middle and the top of the random range: every leaf is credited
    // by some handler (known key, right amount type) and gives something.
    void ExpectCreditable(const ScriptableDropDefinition& definition) {
        ASSERT_TRUE(dropController.HasDrop(&definition));
        for (const float u : {0.0f, 0.004f, 0.5f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "u = " << u);
            hm::core::ScriptedRandom random({u});
            hm::core::ScopedRng scope(random);
            const Drop drop = dropController.BuildDrop(&definition);
            EXPECT_NO_THROW(dropController.CheckDrop(drop)) << drop.ToString();
            const std::vector<Drop> leaves = DropUtils::GetAllDrops(drop);
            EXPECT_FALSE(leaves.empty());
            for (const Drop& leaf : leaves) {
                if (leaf.ItemTypeIs(DropItemTypes::kCurrency))
                    EXPECT_GT(leaf.BigDoubleAmount(), Skerrow::Numeric::BigDouble::Zero) << leaf.ToString();
                else
                    EXPECT_GT(leaf.IntAmount(), 0) << leaf.ToString();
            }
        }
    }

    ECS::Code::Currencies::CurrencyAddEvent currencyAddEvent{"CurrencyAddEvent"};
    RankOneChampion champion;
    std::unique_ptr<ECS::Code::MegaKnight::GlobalVariableMegaKnightCards> championCards;
    hm::engine::Preferences prefs{hm::engine::Preferences::kInMemory};  // the counted bag's draws
};

TEST_F(ShippedRewards, EveryDropDefinitionBuildsARewardThatCanBeCredited) {
    int definitions = 0;
    for (const auto& file : std::filesystem::directory_iterator(ECS::Code::testing::kShippedAssets / "drops")) {
        const std::string name = "drops/" + file.path().stem().string();
        SCOPED_TRACE(name);
        ++definitions;
        ExpectCreditable(*engineAssets.Load<ScriptableDropDefinition>(name));
    }
    EXPECT_GE(definitions, 10);
}

TEST_F(ShippedRewards, LevelChestsAndUnitDropsAreChestsWithAKey) {
    auto& drops = Asset<ECS::Code::Drops::DropsModel>("models/Drops");
    std::vector<std::string> chests;
    for (const std::string& key : drops.Keys()) chests.push_back(key);
    for (const auto* unit : Asset<ECS::Code::Units::UnitsModel>("models/Units").Values())
        if (!unit->DropBuilder().empty()) chests.push_back(unit->DropBuilder());
    ASSERT_GT(chests.size(), drops.Keys().size()) << "some defender leaves a drop";

    for (const std::string& name : chests) {
        SCOPED_TRACE(name);
        const ScriptableDropDefinition& definition =
            drops.Has(name) ? drops.Get(name).Definition() : *engineAssets.Load<ScriptableDropDefinition>(name);
        const Drop chest = dropController.BuildDrop(&definition);
        EXPECT_TRUE(chest.ItemTypeIs(DropItemTypes::kChest)) << chest.ToString();
        EXPECT_FALSE(chest.ItemKey().empty());
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code
