#pragma once
// Zombie card tests: the meta model fixture plus the seven rarity rows, card rows with saved
// rank and points, the saved deck and location-index variables, and an analytics hub that
// records what the cards send.

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boosts/markers/BoostMarkers.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "meta/progression/ZombieCardsModel.h"
#include "platform/core/Exceptions.h"
#include "platform/reactive/Runtime.h"
#include "services/analytics/Analytics.h"
#include "tests/meta/models/ModelTestKit.h"
#include "tests/services/support/RecordingAdapter.h"

namespace BWK::Hollowmere::ECS::Code::testing {

using ZombieCollection::ZombieCardDef;
using ZombieCollection::ZombieCardModel;
using ZombieCollection::ZombieCardRarity;
using ZombieCollection::ZombieCardsModel;

// A card row with its saved rank ("Cards.<key>.rank", starting at `rank`) and points.
inline ZombieCardDef CardRow(std::string key, ZombieCardRarity rarity = ZombieCardRarity::Common, std::int32_t rank = 0,
                             double baseEnergyCost = 10) {
    ZombieCardDef row{.key = key,
                      .baseVisible = true,
                      .requiredLevel = 1,
                      .baseEnergyCost = Skerrow::Numeric::BigDouble(baseEnergyCost),
                      .rarity = rarity};
    row.rank = std::make_shared<Skerrow::SavedVariableInt>("Cards." + key + ".rank", rank);
    row.points = std::make_shared<Skerrow::SavedVariableInt>("Cards." + key + ".points", 0);
    return row;
}

template <class TList>
std::shared_ptr<TList> ListOf(std::vector<std::string> texts) {
    return std::make_shared<TList>(std::move(texts));
}
inline std::shared_ptr<Brindlewick::QVF::FormulaFloatList> Floats(std::vector<std::string> texts) {
    return ListOf<Brindlewick::QVF::FormulaFloatList>(std::move(texts));
}
inline std::shared_ptr<Brindlewick::QVF::FormulaBigDoubleList> Bigs(std::vector<std::string> texts) {
    return ListOf<Brindlewick::QVF::FormulaBigDoubleList>(std::move(texts));
}

// A stand-in for the currency table model: rows by key, with the missing-key error.
class FakeCurrencies {
public:
    struct Row {
        std::int32_t index = 0;
        std::int32_t Index() const { return index; }
    };
    const Row& Get(const std::string& key) const {
        const auto found = rows.find(key);
        if (found == rows.end())
            throw hm::core::InvalidOperationException("Key '" + key + "' not exist in TabrelTableModel 'Currencies'");
        return found->second;
    }
    std::map<std::string, Row> rows{{"Energy", {0}}, {"Blood", {1}}, {"Brains", {2}}};
};

class CardTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        deck = std::make_unique<Skerrow::Globals::GlobalVariableListString>(
            Skerrow::Globals::GlobalVariableListString::Setup{
                .name = "ZombieCardsDeck", .customKey = "zombie_cards_deck", .defaultValue = {}, .autoSave = true});
        hub.RegisterAdapter(analytics);
        std::vector<ZombieCollection::ZombieCardRarityDef> rarities;
        for (const auto& [name, rarity] : Skerrow::TabrelEditorV2::TabrelEnumNames<ZombieCardRarity>::values)
            rarities.push_back({.key = std::string(name), .baseRank = 1, .maxRank = 5, .points = RarityPoints()});
        rarityTable_ = TableOf<ZombieCollection::ZombieCardRarityDataTable>("ZombieCardRarities", std::move(rarities));
    }
    void TearDown() override {
        hm::reactive::ResetForTests();
        cards_.reset();
        deck.reset();
        ModelTest::TearDown();
    }

    // Rarity points: 10, 20, 30 ... per step above the base rank.
    static std::shared_ptr<Brindlewick::QVF::FormulaProtectedIntList> RarityPoints() {
        return ListOf<Brindlewick::QVF::FormulaProtectedIntList>({"10 + 10 * n"});
    }

    // The card table model over `rows`, initialized (a throw leaves it uninitialized).
    ZombieCardsModel& BuildCards(std::vector<ZombieCardDef> rows) {
        cardTable_ = TableOf<ZombieCollection::ZombieCardsDataTable>("ZombieCards", std::move(rows));
        cards_ = std::make_unique<ZombieCardsModel>(ZombieCardsModel::Setup{
            .dataTable =
                Models::TableProperty<ZombieCollection::ZombieCardsDataTable>(cardTable_.get(), &abVariant, {}),
            .rarityDataTable =
                Models::TableProperty<ZombieCollection::ZombieCardRarityDataTable>(rarityTable_.get(), &abVariant, {}),
            .zombieCardsDeck = deck.get(),
            .locationIndex = &locationIndex});
        cards_->SetName("ZombieCards");
        cards_->SetAnalytics(&hub);
        cards_->Initialize();
        return *cards_;
    }

    // The buff table model over `rows`, initialized.
    Units::UnitBuffsModel& BuildBuffs(std::vector<Units::UnitBuffDef> rows) {
        buffTable_ = TableOf<Units::UnitBuffDataTable>("UnitBuffs", std::move(rows));
        buffs_ = ModelOf<Units::UnitBuffsModel>(*buffTable_, "UnitBuffs");
        buffs_->Initialize();
        return *buffs_;
    }

    ZombieCollection::ZombieCardRarityDataTable& Rarities() { return *rarityTable_; }

    // One frame's end: variable callbacks, then the reactive recompute.
    static void EndFrame() {
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
        hm::reactive::Recompute();
    }

    // Made after the save control's reset, so it writes at saves.
    std::unique_ptr<Skerrow::Globals::GlobalVariableListString> deck;
    Skerrow::Globals::GlobalVariableInt locationIndex{
        {.name = "LocationIndex", .customKey = "location_index", .defaultValue = 0}};
    Brindlewick::Modules::Analytics::Analytics hub;
    std::shared_ptr<hm::test::RecordingAdapter> analytics = std::make_shared<hm::test::RecordingAdapter>();

private:
    std::unique_ptr<ZombieCollection::ZombieCardRarityDataTable> rarityTable_;
    std::unique_ptr<ZombieCollection::ZombieCardsDataTable> cardTable_;
    std::unique_ptr<ZombieCardsModel> cards_;
    std::unique_ptr<Units::UnitBuffDataTable> buffTable_;
    std::unique_ptr<Units::UnitBuffsModel> buffs_;
};

}  // namespace BWK::Hollowmere::ECS::Code::testing
