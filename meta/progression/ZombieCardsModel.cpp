/*
 * Joins each card row with its rarity row to build a card model, and treats the saved list of keys
 * as the one source of the deck. Edits write keys into that list; Deck turns them back into card
 * pointers, and the counts and slot searches read Deck, not the list. The constructor or
 * ReadFields must have supplied the deck and location variables before anything else runs, because
 * later code dereferences them unchecked. SelectCard also finishes a pending replacement, which is
 * why adding and removing call it first.
 */
#include "meta/progression/ZombieCardsModel.h"

#include <algorithm>
#include <exception>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/MainInstaller.h"
#include "meta/world/TREVariables.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/reactive/UntrackedScope.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/analytics/IAnalytics.h"

namespace BWK::Hollowmere::ECS::Code::ZombieCollection {

namespace {

constexpr const char* kTag = "ZombieCards";

// CreateModel calls this before it builds the card, so a row lacking a saved variable fails with
// the card's key and the field in the message and not later as a null pointer.
void RequireSaved(const std::shared_ptr<Skerrow::SavedVariableInt>& variable, const ZombieCardDef& row,
                  const char* field) {
    if (!variable)
        throw hm::core::InvalidOperationException("Zombie card '" + row.key + "' has no saved '" + field +
                                                  "' variable (a storage key) in its row");
}

// A list the table leaves null (a JSON null) is a list without formulas: it boosts nothing and
// its readers never meet a null pointer.
template <class TList>
void NoNullList(std::shared_ptr<TList>& list) {
    if (!list) list = std::make_shared<TList>();
}

}  // namespace

ZombieCardsModel::ZombieCardsModel(Setup setup)
    : dataTable_(std::move(setup.dataTable)),
      rarityDataTable_(std::move(setup.rarityDataTable)),
      zombieCardsDeck_(setup.zombieCardsDeck),
      locationIndex_(setup.locationIndex) {
    // The accessors return references made from these two pointers, so a null has to be refused
    // here.
    if (zombieCardsDeck_ == nullptr) throw hm::core::ArgumentNullException("zombieCardsDeck");
    if (locationIndex_ == nullptr) throw hm::core::ArgumentNullException("locationIndex");
}

void ZombieCardsModel::ReadFields(hm::engine::AssetReader& reader) {
    dataTable_ = Models::ReadTableProperty<ZombieCardsDataTable>(reader, "dataTable");
    rarityDataTable_ = Models::ReadTableProperty<ZombieCardRarityDataTable>(reader, "rarityDataTable");
    zombieCardsDeck_ = &Skerrow::Globals::ScriptableGlobalVariable<Skerrow::Globals::GlobalVariableListString>::Read(
        reader, "zombieCardsDeck");
    locationIndex_ = &Skerrow::Globals::ScriptableGlobalVariableInt::Read(reader, "locationIndex");
    // The row the logic scene's singleton copies; rows never change, so the table answers the same.
    auto tuning = Models::ReadTableProperty<TREVariables::TREVariablesDataTable>(reader, "tuningDataTable");
    // The closure owns the table property, which therefore outlives this function. No rows or
    // several rows give false and not an error.
    useZombieCollection_ = [tuning = std::move(tuning)] {
        const auto& rows = tuning.Value()->VariantApi().Items();
        return rows.size() == 1 && rows[0].useZombieCollection;
    };
}

std::unique_ptr<ZombieCardModel> ZombieCardsModel::CreateModel(const ZombieCardDef& row, std::int32_t index) {
    const std::string rarityName = RarityName(row.rarity);
    ZombieCardRarityDef rarity;
    // The rarity row is filled into a local, so replacing its null points list further down leaves
    // the table's own row alone.
    if (!rarityDataTable_.Value()->VariantApi().TryGetValue(rarityName, rarity))
        throw hm::core::InvalidOperationException("Zombie card rarity '" + rarityName + "' not found");
    RequireSaved(row.rank, row, "rank");
    RequireSaved(row.points, row, "points");
    // The row is const, and null lists have to be replaced, so the work is done on a copy. Lists
    // that do exist are shared pointers and stay shared with the row.
    ZombieCardDef card = row;
// The list macro applies this to each boost list it names, so a list added to that macro is
// covered here without another edit.
#define HM_NO_NULL_LIST(kind, field, property) NoNullList(card.field);
    HM_ZOMBIE_CARD_BOOST_LISTS(HM_NO_NULL_LIST)
#undef HM_NO_NULL_LIST
    NoNullList(rarity.points);
    return std::make_unique<ZombieCardModel>(Lifetime(), card, rarity, index, *this, *locationIndex_);
}

void ZombieCardsModel::SendEvent(const std::string& name,
                                 std::vector<Brindlewick::Modules::Analytics::AnalyticsArg> args) const {
    using namespace Brindlewick::Modules::Analytics;
    // The try block also covers finding the module and building the arguments, so a failure there
    // is logged like a failed send.
    try {
        IAnalytics* hub = analytics_;
        if (hub == nullptr) {
            // Asking for a module builds an installer when there is none; a model must not.
            if (Velloran::Install::MainInstaller::Current() == nullptr) {
                hm::core::Log::Error(kTag, "'" + name + "' not sent: no modules are installed");
                return;
            }
            // The module's hub is not stored in analytics_, so the next event looks it up again
            // and a later SetAnalytics still takes effect.
            hub = &AnalyticsModule::Instance().Analytics();
        }
        hub->Send(name, MakeArgs(std::move(args)));
    } catch (const std::exception& error) {
        hm::core::Log::Error(kTag, "'" + name + "' not sent: " + error.what());
    }
}

// ---- Reactive, read-only ----

const std::vector<ZombieCardModel*>& ZombieCardsModel::Deck() const {
    return deck_.Get(*this, kTypeName, "Deck", [this] {
        const std::vector<std::string>& keys = zombieCardsDeck_->Value();
        // The deck is cut but never padded: six saved keys give four slots, two keys give two.
        // AddCardToDeck relies on this when it appends to a short list.
        const std::size_t count = std::min<std::size_t>(keys.size(), DECK_SIZE);
        if (keys.size() > count) {
            hm::core::Log::Warning(kTag, "The saved deck has " + std::to_string(keys.size()) +
                                             " entries; only the first " + std::to_string(DECK_SIZE) + " are used");
        }
        // Slots start as null, so an empty key can be skipped and positions still match the saved
        // list.
        std::vector<ZombieCardModel*> cards(count, nullptr);
        for (std::size_t slot = 0; slot < count; ++slot) {
            if (keys[slot].empty()) continue;
            if (!TryGet(keys[slot], cards[slot]))
                hm::core::Log::Warning(kTag, "Deck slot " + std::to_string(slot) + " names the card '" + keys[slot] +
                                                 "', which is not in TabrelTableModel '" + Name() +
                                                 "'; the slot counts as empty");
        }
        return cards;
    });
}

std::int32_t ZombieCardsModel::CardsInDeck() const {
    return cardsInDeck_.Get(*this, kTypeName, "CardsInDeck", [this] {
        const auto& deck = Deck();
        // Counts filled slots only: a deck of card, null, card gives 3 - 1 = 2.
        return static_cast<std::int32_t>(deck.size() - std::count(deck.begin(), deck.end(), nullptr));
    });
}

std::int32_t ZombieCardsModel::CardsRevealed() const {
    return cardsRevealed_.Get(*this, kTypeName, "CardsRevealed", [this] {
        std::int32_t revealed = 0;
        for (const ZombieCardModel* card : Values()) revealed += card->Revealed() ? 1 : 0;
        return revealed;
    });
}

std::int32_t ZombieCardsModel::CardsTotal() const {
    return cardsTotal_.Get(*this, kTypeName, "CardsTotal",
                           [this] { return static_cast<std::int32_t>(Values().size()); });
}

bool ZombieCardsModel::AnyUpgradeAvailable() const {
    return anyUpgradeAvailable_.Get(*this, kTypeName, "AnyUpgradeAvailable", [this] {
        // Stops at the first card with an upgrade; a table without cards gives false.
        return std::any_of(Values().begin(), Values().end(),
                           [](const ZombieCardModel* card) { return card->UpgradeAvailable(); });
    });
}

std::int32_t ZombieCardsModel::CardsCanBeAddedToDeck() const {
    return cardsCanBeAddedToDeck_.Get(*this, kTypeName, "CardsCanBeAddedToDeck", [this] {
        // With six cards revealed and one in the deck, revealed is capped at 4 and the result is
        // 3. With two in the deck but one revealed, the last test gives 0 in place of -1.
        const std::int32_t inDeck = std::min(CardsInDeck(), DECK_SIZE);
        const std::int32_t revealed = std::min(CardsRevealed(), DECK_SIZE);
        if (inDeck > DECK_SIZE - 1) return 0;
        return revealed >= inDeck ? revealed - inDeck : 0;
    });
}

bool ZombieCardsModel::InDeck(const ZombieCardModel& card) const {
    // Cards are compared by address, so only this table's own model objects can match, not another
    // model with the same key.
    const auto& deck = Deck();
    return std::find(deck.begin(), deck.end(), &card) != deck.end();
}

// ---- Deck editing ----

std::int32_t ZombieCardsModel::SlotOf(const ZombieCardModel* card) const {
    // For a deck of card, null, card, a null argument finds slot 1. A short deck whose entries are
    // all filled gives -1, although it still has room.
    const auto& deck = Deck();
    const auto found = std::find(deck.begin(), deck.end(), card);
    return found == deck.end() ? -1 : static_cast<std::int32_t>(found - deck.begin());
}

void ZombieCardsModel::WriteSlot(std::size_t slot, const std::string& key) {
    // The index must exist in the saved list, or at() throws. Slots from SlotOf do, because Deck
    // keeps the list's positions.
    zombieCardsDeck_->ModifyValue([&](std::vector<std::string>& keys) { keys.at(slot) = key; });
}

void ZombieCardsModel::SelectCard(ZombieCardModel* card) {
    // Deck is reactive; untracked reads keep a caller's reaction from depending on the deck it is
    // about to change.
    hm::reactive::UntrackedScope untracked;
    ZombieCardModel* waiting = cardToDeckAdd_.UntrackedValue();
    if (waiting == nullptr) {
        selectedCard_.SetValue(card);
        return;
    }
    // Replace mode: the picked deck card's slot (an empty slot when null) takes the waiting card.
    const std::int32_t slot = SlotOf(card);
    // With A, B, C, D in the deck and E waiting, picking C writes E to slot 2. A card outside the
    // deck gives -1: nothing is written, yet E is still selected and replace mode ends.
    if (slot >= 0) WriteSlot(static_cast<std::size_t>(slot), waiting->Key());
    selectedCard_.SetValue(waiting);
    cardToDeckAdd_.SetValue(nullptr);
}

void ZombieCardsModel::AddCardToDeck(ZombieCardModel& card) {
    hm::reactive::UntrackedScope untracked;
    // Must come before the search for an empty slot: if a card is still waiting and a slot has
    // become free, this call fills it. On a full deck the waiting card is not placed, but becomes
    // the selected card.
    SelectCard(nullptr);
    const std::int32_t empty = SlotOf(nullptr);
    // A saved key that names no card also reads as null in Deck, so the new card overwrites it.
    if (empty >= 0) {
        WriteSlot(static_cast<std::size_t>(empty), card.Key());
        return;
    }
    // No slot is empty here, so the list's length decides: three entries append a fourth, four or
    // more start replace mode.
    if (zombieCardsDeck_->Value().size() > static_cast<std::size_t>(DECK_SIZE - 1)) {
        cardToDeckAdd_.SetValue(&card);
        return;
    }
    zombieCardsDeck_->ModifyValue([&](std::vector<std::string>& keys) { keys.push_back(card.Key()); });
}

void ZombieCardsModel::RemoveCardFromDeck(ZombieCardModel& card) {
    hm::reactive::UntrackedScope untracked;
    SelectCard(nullptr);
    // Searched after SelectCard, which may itself have changed the deck. A card outside the deck
    // changes nothing.
    const std::int32_t slot = SlotOf(&card);
    if (slot >= 0) WriteSlot(static_cast<std::size_t>(slot), std::string());
}

void ZombieCardsModel::ToggleCardSortMode() {
    switch (sortMode_.UntrackedValue()) {
        case ZombieCollectionCardsSortMode::Rank:
            sortMode_.SetValue(ZombieCollectionCardsSortMode::Rarity);
            break;
        case ZombieCollectionCardsSortMode::Rarity:
            sortMode_.SetValue(ZombieCollectionCardsSortMode::RarityDescending);
            break;
        // Covers RarityDescending and also any number outside the enum, so the cycle returns to
        // Rank.
        default:
            sortMode_.SetValue(ZombieCollectionCardsSortMode::Rank);
            break;
    }
}

bool ZombieCardsModel::TryGetUpgradePreview(std::string& cardKey) const {
    // The output is overwritten even when the result is false. Preparing an empty key makes the
    // result false again.
    cardKey = upgradeCardKey_;
    return !upgradeCardKey_.empty();
}

}  // namespace BWK::Hollowmere::ECS::Code::ZombieCollection
