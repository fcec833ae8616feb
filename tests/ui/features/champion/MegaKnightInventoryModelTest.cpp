/*
 * Drives the champion's inventory model directly, with no screens, over a small world of item rows
 * and one hero built in code. The tests write owned cards and the hero's rank into global
 * variables, call the model, and read back its answers, the equipment variable or the use event.
 * Cards, equipment, rank and event are shared between fixture and model, so a value set by a test
 * shows in the model's next answer. The event's batch is read only after the updater has processed
 * a frame end.
 */
#include <gtest/gtest.h>

#include "data/tabrel/TabrelTableExtensions.h"
#include "foundation/ecs/KeyToEntityDictionary.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "platform/core/Log.h"
#include "platform/reactive/Runtime.h"
#include "ui/features/champion/MegaKnightInventoryModel.h"

namespace BWK::Hollowmere::UI::Code::MegaKnight {
namespace {

using ECS::Code::MegaKnight::MegaKnightItemCategory;
using Model = MegaKnightInventoryModel;
using Item = Model::Item;
using Mode = Model::InventoryMode;
using Sort = Model::CardsSortMode;

// The model over a world holding item rows "A" (weapon, max rank 3), "B" (helmet), "C" (weapon)
// and the hero "Knight", whose rank the test sets.
class MegaKnightInventoryModelTest : public ::testing::Test {
protected:
    // The rows, the hero and the two lookup components go in and the world is refreshed before the
    // model is built over them. A row added later would need its own refresh.
    void SetUp() override {
        Skerrow::Globals::GlobalsUpdater::Reset();
        AddItem("A", MegaKnightItemCategory::Weapon, 3);
        AddItem("B", MegaKnightItemCategory::Helmet, 5);
        AddItem("C", MegaKnightItemCategory::Weapon, 5);
        world.CreateEntity().Set(Skerrow::LookupComponent<MegaKnightInventoryItemDefComponent>{items_});
        auto heroes = std::make_shared<Skerrow::KeyToEntityDictionary>();
        hm::ecs::Entity hero = world.CreateEntity();
        // The hero holds pointers to the fixture's rank and points, so rank.SetValue in a test
        // changes the hero without touching the entity.
        hero.Set(MegaKnightDefComponent{.key = "Knight", .maxRank = 5, .rank = &rank, .points = &points});
        heroes->Add("Knight", hero);
        world.CreateEntity().Set(Skerrow::LookupComponent<MegaKnightDefComponent>{heroes});
        world.Refresh();
        model = std::make_unique<Model>(hm::reactive::Lifetime::Eternal(), cards, equipment, heroKey, &used, world);
    }
    // The model goes first, while the world, the variables and the event it was built over are
    // still alive.
    void TearDown() override {
        model.reset();
        Skerrow::Globals::GlobalsUpdater::Reset();
    }

    // Indices follow the order of the calls, so A gets 0, B 1 and C 2. The row and the dictionary
    // must carry the same key.
    void AddItem(std::string key, MegaKnightItemCategory category, std::int32_t maxRank) {
        hm::ecs::Entity entity = world.CreateEntity();
        entity.Set(MegaKnightInventoryItemDefComponent{.key = key, .index = index_++, .maxRank = maxRank, .category = category});
        items_->Add(key, entity);
    }
    // Hands the id back so a test can add a card and name it in one line. The final 0 is the
    // card's level, which is stored counting from zero.
    std::string Own(std::string id, std::string key, std::int32_t rank) {
        cards.Add(id, std::move(key), rank, 0);
        return id;
    }
    // Card ids in the order the model lists them, after its mode, filter and sort have been
    // applied.
    std::vector<std::string> Grid() const {
        std::vector<std::string> ids;
        for (const Item& item : model->CardsSortedFiltered()) ids.push_back(item.cardId);
        return ids;
    }

    hm::ecs::World world;
    GlobalVariableMegaKnightCards cards{{.name = "Cards", .customKey = "", .defaultValue = {}}};
    GlobalVariableMegaKnightEquipment equipment{{.name = "Equipment", .customKey = "", .defaultValue = {}}};
    Skerrow::Globals::GlobalVariableString heroKey{{.name = "HeroKey", .customKey = "", .defaultValue = "Knight"}};
    Skerrow::Globals::GlobalVariableInt rank{{.name = "Rank", .customKey = "", .defaultValue = 1}};
    Skerrow::Globals::GlobalVariableBigDouble points{{.name = "Points", .customKey = ""}};
    MegaKnightUseEquipmentEvent used;
    std::unique_ptr<Model> model;
    // Captures from the fixture's construction on, so a test can look for an error after the call
    // that logged it.
    hm::core::ScopedLogCapture log;

private:
    // Created with the fixture because AddItem fills it before SetUp hands it to the lookup
    // component.
    std::shared_ptr<Skerrow::KeyToEntityDictionary> items_ = std::make_shared<Skerrow::KeyToEntityDictionary>();
    std::int32_t index_ = 0;
};

TEST_F(MegaKnightInventoryModelTest, EquippingFillsTheSlotHidesTheCardAndRaisesTheEvent) {
    // Two weapons compete for one slot, which is what the refusals and the replacement below
    // depend on.
    const std::string a = Own("a", "A", 1), c = Own("c", "C", 1);
    std::vector<std::string> usedIds;
    auto connection = model->OnItemUsed.Connect([&](const std::string& id) { usedIds.push_back(id); });
    EXPECT_TRUE(model->HasItemToEquip());
    EXPECT_TRUE(model->CanEquipById(a));
    model->Select(a);
    model->Use(a);
    EXPECT_TRUE(model->IsEquipped(a));
    EXPECT_TRUE(model->SelectedCardId().empty()) << "equipping clears the selection";
    EXPECT_EQ(usedIds, std::vector<std::string>{a});
    EXPECT_FALSE(model->CanEquipById(c)) << "the weapon slot is taken";
    EXPECT_FALSE(model->HasItemToEquip());
    EXPECT_EQ(Grid(), std::vector<std::string>{c}) << "Equipment mode hides the worn card";
    // OnItemUsed has already fired inside Use, but the event's batch can be read only once the
    // frame has ended.
    Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
    EXPECT_EQ(used.BatchedChanges().size(), 1u);

    // CanEquipById(c) was false above, yet Use succeeds: the query asks for a free slot, while Use
    // swaps the worn card out.
    model->Use(c);  // replaces the worn card
    EXPECT_TRUE(model->IsEquipped(c));
    EXPECT_FALSE(model->IsEquipped(a));
    model->Remove(c);
    std::string id;
    EXPECT_FALSE(model->TryGetEquippedCardId(MegaKnightItemCategory::Weapon, id));
    // With the slot empty again, both weapons are back in the grid.
    EXPECT_EQ(Grid().size(), 2u);
}

TEST_F(MegaKnightInventoryModelTest, AtRankZeroEverySlotIsLocked) {
    const std::string a = Own("a", "A", 1);
    // Rank 0 is below the required rank of 1 that all the slots share, so a single step up to rank
    // 1 opens them at the end of the test.
    rank.SetValue(0);
    for (const MegaKnightItemCategory category : Model::Categories) {
        EXPECT_TRUE(model->IsSlotLocked(category));
        EXPECT_EQ(Model::GetRequiredRankForSlot(category), 1);
    }
    EXPECT_FALSE(model->HasItemToEquip());
    model->Use(a);
    EXPECT_FALSE(model->IsEquipped(a)) << "a locked slot takes nothing";
    // The frame is ended first, so an empty batch means that no event was raised and not that one
    // is still waiting.
    Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
    EXPECT_TRUE(used.BatchedChanges().empty());
    rank.SetValue(1);
    EXPECT_TRUE(model->HasItemToEquip());
}

TEST_F(MegaKnightInventoryModelTest, AMergedAwayCardLeavesItsSlotEmpty) {
    const std::string a = Own("a", "A", 1);
    model->Use(a);
    // Only the card list changes here; the equipment entry is left in place and points at a card
    // that is gone.
    cards.RemoveById(a);
    std::string id;
    EXPECT_FALSE(model->TryGetEquippedCardId(MegaKnightItemCategory::Weapon, id));
    // The id is written even when the call returns false, so callers must go by the result and not
    // by whether the id is filled.
    EXPECT_EQ(id, a) << "the entry still names it";
    EXPECT_FALSE(model->IsEquipped(a));
}

TEST_F(MegaKnightInventoryModelTest, OnlyThreeAlikeBelowTheirMaxRankMerge) {
    // b is added between a2 and a3, so the expected pick also shows that cards of another key are
    // passed over.
    const std::string a1 = Own("a1", "A", 1), a2 = Own("a2", "A", 1), b = Own("b", "B", 1), a3 = Own("a3", "A", 1);
    // Four cards are enough by count, so only the rank limit can refuse them.
    for (int i = 0; i < 4; ++i) Own("top" + std::to_string(i), "A", 3);  // at A's max rank
    Own("a2r", "A", 2);
    EXPECT_TRUE(model->CanMergeById(a1));
    EXPECT_FALSE(model->CanMergeById(b));
    EXPECT_FALSE(model->CanMergeById("top0"));
    EXPECT_FALSE(model->CanMergeById("a2r")) << "one of its rank";
    EXPECT_TRUE(model->HasItemToMerge());

    model->EnterMergeMode();
    // Tapping a2 puts it first, and the rest follow as saved: a1, then a3. The rank-2 and rank-3
    // cards of the same key stay out.
    model->Select(a2);
    EXPECT_EQ(model->CardIdsToMerge(), (std::vector<std::string>{a2, a1, a3})) << "the tapped card first, then saved order";
    EXPECT_TRUE(model->CanMerge());
    EXPECT_FALSE(model->IsEnabled(b));
    EXPECT_TRUE(model->IsEnabled(a3));
    model->Select(b);
    EXPECT_EQ(model->CardIdsToMerge().size(), 3u) << "a card outside the pick changes nothing";

    model->FinishMerge();
    EXPECT_TRUE(model->CardIdsToMerge().empty());
    EXPECT_EQ(model->Mode(), Mode::Merge);
    Item gone;
    for (const std::string& id : {a1, a2, a3}) EXPECT_FALSE(cards.TryGetById(id, gone)) << id;
    // The merged card is appended, so it is the last one saved.
    const Item made = cards.Value().back();
    EXPECT_EQ(made.cardKey, "A");
    EXPECT_EQ(made.cardRank, 2);
    // Nine cards were owned (3 + 1 + 4 + 1); three go and one comes, which leaves seven.
    EXPECT_EQ(cards.Value().size(), 7u) << "b, four max-rank pieces, the rank-2 one and the new one";
    EXPECT_FALSE(model->CanMergeById(made.cardId)) << "two rank-2 pieces are not three";
}

TEST_F(MegaKnightInventoryModelTest, TwoAlikeOrAMaxRankTripleCannotMerge) {
    const std::string a1 = Own("a1", "A", 1), a2 = Own("a2", "A", 1);
    for (int i = 0; i < 3; ++i) Own("top" + std::to_string(i), "A", 3);
    model->EnterMergeMode();
    model->Select(a1);
    EXPECT_EQ(model->CardIdsToMerge(), (std::vector<std::string>{a1, a2}));
    EXPECT_FALSE(model->CanMerge());
    // Kept to show that a refused merge leaves the cards and their order untouched.
    const auto before = cards.Value();
    model->FinishMerge();
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[MegaKnightInventoryModel] Failed to merge items: cannot merge"));
    EXPECT_EQ(cards.Value(), before);
    // a1 was the card tapped first, so clearing works from another member of the pick too.
    model->Select(a2);
    EXPECT_TRUE(model->CardIdsToMerge().empty()) << "tapping a picked card clears the pick";

    // The pick reaches three cards here, so the rank limit alone keeps CanMerge false.
    model->Select("top1");
    EXPECT_EQ(model->CardIdsToMerge().size(), 3u);
    EXPECT_FALSE(model->CanMerge()) << "at the max rank";
}

TEST_F(MegaKnightInventoryModelTest, SortAndFilterOrders) {
    // Added out of order on purpose: none of the non-empty lists expected below matches the order
    // in which the cards were saved.
    Own("c2", "C", 2);
    Own("b1", "B", 1);
    Own("a1", "A", 1);
    Own("a3", "A", 3);
    Own("b3", "B", 3);
    struct Case {
        Sort sort;
        std::optional<MegaKnightItemCategory> filter;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {Sort::Type, std::nullopt, {"b3", "b1", "a3", "a1", "c2"}},  // helmets first, by key, higher ranks first
        {Sort::Rank, std::nullopt, {"b3", "a3", "c2", "b1", "a1"}},  // ranks down, then slot, then key
        {Sort::Type, MegaKnightItemCategory::Weapon, {"a3", "a1", "c2"}},
        {Sort::Rank, MegaKnightItemCategory::Helmet, {"b3", "b1"}},
        {Sort::Type, MegaKnightItemCategory::Shoes, {}},
    };
    // One model serves all the cases, so both sort and filter are set each time and nothing
    // carries over from the case before.
    for (const Case& c : cases) {
        model->SetSort(c.sort);
        model->SetFilter(c.filter);
        EXPECT_EQ(Grid(), c.want);
    }
    // The loop leaves the Shoes filter and the Type sort set. After the revert the mode is
    // Equipment and the filter is empty, while the sort stays.
    model->EnterMergeMode();
    model->RevertToDefaults();
    EXPECT_EQ(model->Mode(), Mode::Equipment);
    EXPECT_FALSE(model->CategoryFilter().has_value());
    EXPECT_EQ(model->SortMode(), Sort::Type) << "the sort survives";
}

TEST_F(MegaKnightInventoryModelTest, AnUnknownCardIdIsAnErrorNamingIt) {
    Own("a", "A", 1);
    EXPECT_THROW(model->GetItemById("nope"), hm::core::ArgumentOutOfRangeException);
    EXPECT_THROW(model->Use("nope"), hm::core::ArgumentOutOfRangeException);
    EXPECT_THROW(model->CanMergeById("nope"), hm::core::ArgumentOutOfRangeException);
    try {
        model->Remove("nope");
    } catch (const hm::core::ArgumentOutOfRangeException& e) {
        EXPECT_NE(std::string(e.what()).find("cardId"), std::string::npos);
    }
    // The failed calls must not have written an entry before throwing.
    EXPECT_TRUE(equipment.Value().empty());
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::MegaKnight
