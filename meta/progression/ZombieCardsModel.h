#pragma once
// The zombie card table model: one ZombieCardModel per card row (ZombieCardModel.h), and the
// deck, the four cards the player takes into battle.
//
//   assets/models/ZombieCards.json:
//   {"type": "ZombieCardsModel",
//    "dataTable": {"defaultValue": "tables/ZombieCards", "variant": "globals/AbVariant", "variants": []},
//    "rarityDataTable": {"defaultValue": "tables/ZombieCardRarities", "variant": "globals/AbVariant", "variants": []},
//    "tuningDataTable": {"defaultValue": "tables/TREVariables", "variant": "globals/AbVariant", "variants": []},
//    "zombieCardsDeck": "globals/ZombieCardsDeck", "locationIndex": "globals/LocationIndex"}
//
// The collection switch is the tuning row's `useZombieCollection`, read from its table at every
// `UnlockedInDeck` (off unless the table holds exactly one row, as the row's singleton demands).
//
// The deck is the saved list of card keys `zombieCardsDeck`, in slot order; an empty entry is an
// empty slot, and removing a card empties its slot without moving the others. `Deck` maps the
// first DECK_SIZE entries to card models (null for an empty slot). Every change goes through the
// variable's in-place edit, so `Deck`, the counts, the in-deck boosts and the battle's zombie
// types follow at once; nothing here saves.
//
// Deck editing has two modes: normal, and replace (`CardToDeckAdd` set by `AddCardToDeck` on a
// full deck; the next `SelectCard` puts the waiting card into the picked card's slot). Replace
// mode ends with the next select, add or remove. Selection and sort mode are not saved.
//
// Saved data is outside input: a deck entry that names no card reads as an empty slot (logged as
// a warning when the deck changes), and entries past DECK_SIZE are ignored, so a damaged or
// outdated save cannot make every read of the deck throw.
//
// Creating a card whose rarity has no row throws InvalidOperationException "Zombie card rarity
// '<name>' not found"; a row without its saved rank or points throws naming the card. Either
// leaves the table model uninitialized (TabrelTableModel.h). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "meta/models/ModelProperty.h"
#include "meta/models/TableProperty.h"
#include "meta/models/TabrelTableModel.h"
#include "meta/progression/ZombieCardDef.h"
#include "meta/progression/ZombieCardModel.h"
#include "meta/progression/ZombieCardRarity.h"
#include "platform/reactive/Atom.h"
#include "services/analytics/AnalyticsArg.h"

namespace Brindlewick::Modules::Analytics {
class IAnalytics;
}

namespace BWK::Hollowmere::ECS::Code::ZombieCollection {

enum class ZombieCollectionCardsSortMode : std::int32_t { Rank = 0, Rarity = 1, RarityDescending = 2 };

class ZombieCardsModel final : public Models::TabrelTableModel<ZombieCardDef, ZombieCardModel> {
public:
    static constexpr const char* kTypeName = "BWK.Hollowmere.ECS.Code.ZombieCollection.ZombieCardsModel";
    static constexpr std::int32_t DECK_SIZE = 4;

    // Built in code (tests, tools); the variables must outlive the model.
    struct Setup {
        Models::TableProperty<ZombieCardsDataTable> dataTable;
        Models::TableProperty<ZombieCardRarityDataTable> rarityDataTable;
        Skerrow::Globals::GlobalVariableListString* zombieCardsDeck = nullptr;
        Skerrow::Globals::GlobalVariableInt* locationIndex = nullptr;
    };

    ZombieCardsModel() = default;
    explicit ZombieCardsModel(Setup setup);

    const Skerrow::TabrelEditorV2::TabrelTable<ZombieCardDef>& DataTable() const override {
        return *dataTable_.Value();
    }
    std::unique_ptr<ZombieCardModel> CreateModel(const ZombieCardDef& row, std::int32_t index) override;
    void ReadFields(hm::engine::AssetReader& reader) override;

    // ---- Services ----
    // Where the card events go; null (the default) is the analytics module's hub.
    void SetAnalytics(Brindlewick::Modules::Analytics::IAnalytics* analytics) { analytics_ = analytics; }
    // The collection switch, read at every `UnlockedInDeck`; the asset reads the tuning row's, a
    // model built in code is off until this is set.
    void SetCollectionSwitch(std::function<bool()> useZombieCollection) {
        useZombieCollection_ = std::move(useZombieCollection);
    }
    bool UseZombieCollection() const { return useZombieCollection_ && useZombieCollection_(); }
    // Sends an event through the analytics hub; a failure is logged, never thrown.
    void SendEvent(const std::string& name, std::vector<Brindlewick::Modules::Analytics::AnalyticsArg> args) const;

    Skerrow::Globals::GlobalVariableListString& ZombieCardsDeck() const { return *zombieCardsDeck_; }
    Skerrow::Globals::GlobalVariableInt& LocationIndex() const { return *locationIndex_; }

    // ---- Reactive, read-only ----
    // One entry per saved deck entry, at most DECK_SIZE; null for an empty slot.
    const std::vector<ZombieCardModel*>& Deck() const;
    std::int32_t CardsInDeck() const;
    std::int32_t CardsRevealed() const;
    std::int32_t CardsTotal() const;
    bool AnyUpgradeAvailable() const;
    // Empty slots the revealed cards could still fill: with d = min(CardsInDeck, 4) and
    // r = min(CardsRevealed, 4), 0 when d > 3 or r < d, else r - d.
    std::int32_t CardsCanBeAddedToDeck() const;
    // True when the deck holds `card`.
    bool InDeck(const ZombieCardModel& card) const;

    // ---- Reactive, settable (run time only) ----
    ZombieCardModel* SelectedCard() const { return selectedCard_.Value(); }
    void SetSelectedCard(ZombieCardModel* card) { selectedCard_.SetValue(card); }
    ZombieCardModel* CardToDeckAdd() const { return cardToDeckAdd_.Value(); }
    void SetCardToDeckAdd(ZombieCardModel* card) { cardToDeckAdd_.SetValue(card); }
    ZombieCollectionCardsSortMode CardsSortMode() const { return sortMode_.Value(); }
    void SetCardsSortMode(ZombieCollectionCardsSortMode mode) { sortMode_.SetValue(mode); }

    // ---- Deck editing (the collection screens) ----
    void SelectCard(ZombieCardModel* card);
    void AddCardToDeck(ZombieCardModel& card);
    void RemoveCardFromDeck(ZombieCardModel& card);
    // Rank -> Rarity -> RarityDescending -> Rank.
    void ToggleCardSortMode();
    void PrepareForUpgrade(std::string cardKey) { upgradeCardKey_ = std::move(cardKey); }
    // False and an empty key until a key was prepared; the key is never cleared.
    bool TryGetUpgradePreview(std::string& cardKey) const;

private:
    // The first slot of the deck holding `card` (null: an empty slot), or -1.
    std::int32_t SlotOf(const ZombieCardModel* card) const;
    void WriteSlot(std::size_t slot, const std::string& key);

    Models::TableProperty<ZombieCardsDataTable> dataTable_;
    Models::TableProperty<ZombieCardRarityDataTable> rarityDataTable_;
    Skerrow::Globals::GlobalVariableListString* zombieCardsDeck_ = nullptr;
    Skerrow::Globals::GlobalVariableInt* locationIndex_ = nullptr;
    Brindlewick::Modules::Analytics::IAnalytics* analytics_ = nullptr;
    std::function<bool()> useZombieCollection_;
    std::string upgradeCardKey_;

    Models::ModelProperty<std::vector<ZombieCardModel*>> deck_;
    Models::ModelProperty<std::int32_t> cardsInDeck_, cardsRevealed_, cardsTotal_, cardsCanBeAddedToDeck_;
    Models::ModelProperty<bool> anyUpgradeAvailable_;
    hm::reactive::Atom<ZombieCardModel*> selectedCard_{std::string(kTypeName) + "::SelectedCard", nullptr};
    hm::reactive::Atom<ZombieCardModel*> cardToDeckAdd_{std::string(kTypeName) + "::CardToDeckAdd", nullptr};
    hm::reactive::Atom<ZombieCollectionCardsSortMode> sortMode_{std::string(kTypeName) + "::CardsSortMode",
                                                                ZombieCollectionCardsSortMode::Rank};
};

}  // namespace BWK::Hollowmere::ECS::Code::ZombieCollection
