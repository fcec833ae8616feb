/*
 * Turns the champion's saved inventory into unit boosts, and lets two bots merge and wear pieces.
 * Boosts are registered once per row and champion unit, then driven by one number per row,
 * `activeBoostIndex`, which the boost system rewrites from the worn pieces. The bots touch only
 * the two inventory variables, so their work reaches the units through the boost system. Each
 * system checks its references and builds its key lookup in `OnAwake`, and its `OnUpdate` relies
 * on both.
 */
#include "meta/champion/MegaKnightInventorySystems.h"

#include <string>
#include <vector>

#include "boosts/FloatBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "data/tabrel/TabrelTableExtensions.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::ECS::Code::MegaKnight {

using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::ScriptableGlobal;
using namespace Units::Components;
using Item = GlobalVariableMegaKnightCards::Item;

namespace {

std::unique_ptr<Skerrow::LookupFilter<MegaKnightInventoryItemDefComponent>> ItemLookup(hm::ecs::World& world) {
    return std::make_unique<Skerrow::LookupFilter<MegaKnightInventoryItemDefComponent>>(
        Skerrow::LookupExtensions::FilterLookup<MegaKnightInventoryItemDefComponent>(world));
}

// `equipment` decides whether the equipment variable is read at all; the merge bot passes false
// and its pointer stays null. Pass the same value to `RequireBot`, or a setup read without
// equipment fails there.
void ReadBot(hm::engine::AssetReader& reader, MegaKnightBotSetup& setup, const char* flag, bool equipment) {
    setup.cards = &ScriptableGlobal<GlobalVariableMegaKnightCards>::Read(reader, "cards");
    if (equipment) setup.equipment = &ScriptableGlobal<GlobalVariableMegaKnightEquipment>::Read(reader, "equipment");
    setup.megaKnightEnabled = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "megaKnightEnabled");
    setup.featureFlag = &ScriptableGlobal<GlobalVariableBool>::Read(reader, flag);
}

// Setups handed to a constructor never pass through `ReadBot`, so the pointers are checked again
// here, before `Running` dereferences them every frame.
void RequireBot(const MegaKnightBotSetup& setup, const char* bot, bool equipment) {
    if (setup.cards == nullptr || setup.megaKnightEnabled == nullptr || setup.featureFlag == nullptr ||
        (equipment && setup.equipment == nullptr))
        throw hm::core::InvalidOperationException(std::string(bot) + " needs its inventory variables and flags");
}

bool Running(const MegaKnightBotSetup& setup) { return setup.megaKnightEnabled->Value() && setup.featureFlag->Value(); }

}  // namespace

// ---- MegaKnightInventoryDefInitializer ----

void MegaKnightInventoryDefInitializer::ReadFields(hm::engine::AssetReader& reader) {
    dataTable_ = Models::ReadTableProperty<MegaKnightInventoryDataTable>(reader, "dataTable");
    units_ = Velloran::Install::ReadReference<Units::UnitsModel>(reader, "units");
    if (units_ == nullptr) reader.Fail("units", "needs the unit table model");
}

// Adds nine boosts for each champion unit: with two such units, one row registers 18. `at` selects
// the unit and the marker type selects the stat.
void MegaKnightInventoryDefInitializer::SetupDataComponent(hm::ecs::Entity, MegaKnightInventoryItemDefComponent& row,
                                                           int index) {
    if (units_ == nullptr) throw hm::core::InvalidOperationException("MegaKnightInventoryDefInitializer has no unit model");
    row.index = index;
    // The boosts are given the row's atom rather than a number, because the rank is not known yet
    // and changes during play.
    const hm::reactive::Atom<float>& level = row.activeBoostIndex.AtomValue();
    for (const Units::UnitModel* unit : units_->Values()) {
        if (unit->Behaviour() != kMegaKnightBehaviour) continue;
        const std::int32_t at = unit->Index();
#define HM_MEGA_KNIGHT_ITEM_REGISTER(field, marker)                                                          \
    registrations_.KeepAdded<marker, Boosts::FloatBoostHandle>(                                              \
        [&] { Boosts::FloatBoost::Register<marker>(at, level, row.field); });
        HM_MEGA_KNIGHT_ITEM_BOOSTS(HM_MEGA_KNIGHT_ITEM_REGISTER)
#undef HM_MEGA_KNIGHT_ITEM_REGISTER
    }
}

void MegaKnightInventoryDefInitializer::SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) {
    Skerrow::TabrelTableExtensions::CreateLookup<MegaKnightInventoryItemDefComponent>(*this, std::move(keyToEntity));
}

// ---- MegaKnightInventoryBoostSystem ----

void MegaKnightInventoryBoostSystem::ReadFields(hm::engine::AssetReader& reader) {
    cards_ = &ScriptableGlobal<GlobalVariableMegaKnightCards>::Read(reader, "cards");
    equipment_ = &ScriptableGlobal<GlobalVariableMegaKnightEquipment>::Read(reader, "equipment");
}

// The filter walks all item rows each frame; the lookup serves `DropUnknownCards`, which needs to
// go from a card's key to its row.
void MegaKnightInventoryBoostSystem::OnAwake() {
    if (cards_ == nullptr || equipment_ == nullptr)
        throw hm::core::InvalidOperationException("MegaKnightInventoryBoostSystem needs both inventory variables");
    items_ = &World().With<MegaKnightInventoryItemDefComponent>().Build();
    lookup_ = ItemLookup(World());
}

void MegaKnightInventoryBoostSystem::DropUnknownCards() {
    // Set before the work, so the check is not repeated on later frames even if it ends early.
    checkedCards_ = true;
    const Skerrow::KeyToEntityDictionary& rows = lookup_->KeyToEntity();
    std::vector<Item> kept;
    for (const Item& card : cards_->Value()) {
        hm::ecs::Entity unused;
        if (rows.TryGetValue(card.cardKey, unused)) kept.push_back(card);
        else hm::core::Log::Warning(kTag, "Dropped the owned champion card '" + card.cardId + "': no item row '" + card.cardKey + "'");
    }
    cards_->SetValue(std::move(kept));
}

void MegaKnightInventoryBoostSystem::OnUpdate(float) {
    if (!checkedCards_) DropUnknownCards();
    // Pass one: find the piece worn in each slot. `worn_` is filled by position in
    // `kMegaKnightItemCategories` but read below by the category's number, so the list has to stay
    // in enum order.
    for (std::size_t slot = 0; slot < kMegaKnightItemCategories.size(); ++slot) {
        std::string id;
        // Both steps must succeed: the slot has an entry, and its id is still owned. Otherwise the
        // slot holds an empty item of rank 0.
        if (!equipment_->TryGetCard(kMegaKnightItemCategories[slot], id) || !cards_->TryGetById(id, worn_[slot]))
            worn_[slot] = Item{};
    }
    // Pass two: a row gets the rank only when its own key is the one worn in its category. With
    // Helmet_Iron worn at rank 3, its row gets 3, so "40 * n" gives 120, while the other helmet
    // rows get 0.
    for (hm::ecs::Entity entity : *items_) {
        MegaKnightInventoryItemDefComponent& row = entity.Get<MegaKnightInventoryItemDefComponent>();
        const std::size_t slot = static_cast<std::size_t>(row.category);
        const float rank = slot < worn_.size() && worn_[slot].cardKey == row.key ? static_cast<float>(worn_[slot].cardRank) : 0.0f;
        // Compared first so that the atom is not written every frame for an unchanged rank.
        if (row.activeBoostIndex.Value() != rank) row.activeBoostIndex.SetValue(rank);
    }
}

// ---- BotMegaKnightAutoMergeSystem ----

void BotMegaKnightAutoMergeSystem::ReadFields(hm::engine::AssetReader& reader) {
    ReadBot(reader, setup_, "needAutoMergeFlag", false);
}

void BotMegaKnightAutoMergeSystem::OnAwake() {
    RequireBot(setup_, "BotMegaKnightAutoMergeSystem", false);
    lookup_ = ItemLookup(World());
}

void BotMegaKnightAutoMergeSystem::OnUpdate(float) {
    if (!Running(setup_)) return;
    // A copy, because the removals below replace the stored list while `piece` and `alike` still
    // point into this one.
    const std::vector<Item> cards = setup_.cards->Value();
    for (const Item& piece : cards) {
        // A piece at its top rank has nothing to become: with maxRank 7, three of rank 6 merge
        // into a 7, and three of rank 7 stay.
        if (piece.cardRank == lookup_->GetData(piece.cardKey).maxRank) continue;
        std::vector<const Item*> alike;
        for (const Item& other : cards)
            if (other.cardId != piece.cardId && other.cardKey == piece.cardKey && other.cardRank == piece.cardRank)
                alike.push_back(&other);
        // `alike` leaves out the piece itself, so two entries mean three pieces in total. A fourth
        // one stays owned.
        if (alike.size() < 2) continue;
        const std::string second = alike[0]->cardId, third = alike[1]->cardId;
        setup_.cards->RemoveById(piece.cardId);
        setup_.cards->RemoveById(second);
        setup_.cards->RemoveById(third);
        // The result gets a new id at the end of the list and keeps the first piece's level; the
        // levels of the other two are not looked at.
        setup_.cards->Add(piece.cardKey, piece.cardRank + 1, piece.cardLevel);
        // The copied list is out of date after a merge, so further merges wait for the next
        // frame's copy.
        return;
    }
}

// ---- BotMegaKnightEquipmentSystem ----

void BotMegaKnightEquipmentSystem::ReadFields(hm::engine::AssetReader& reader) {
    ReadBot(reader, setup_, "needEquipFeatureFlag", true);
}

void BotMegaKnightEquipmentSystem::OnAwake() {
    RequireBot(setup_, "BotMegaKnightEquipmentSystem", true);
    lookup_ = ItemLookup(World());
}

void BotMegaKnightEquipmentSystem::OnUpdate(float) {
    if (!Running(setup_)) return;
    for (const MegaKnightItemCategory slot : kMegaKnightItemCategories) {
        const Item* best = nullptr;
        // The strict comparison keeps the earlier piece on a tie: of ranks 2, 5, 5 the first 5
        // wins.
        for (const Item& piece : setup_.cards->Value())
            if (lookup_->GetData(piece.cardKey).category == slot && (best == nullptr || piece.cardRank > best->cardRank))
                best = &piece;
        // With no piece for the slot the id is empty, which `SetCard` treats as clearing it.
        const std::string id = best != nullptr ? best->cardId : std::string();
        setup_.equipment->ResetCard(slot);
        setup_.equipment->SetCard(slot, id);
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::MegaKnight
