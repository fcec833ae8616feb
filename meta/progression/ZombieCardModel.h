#pragma once
// The model of one zombie card: its row and rarity row, its saved rank and points, and what the
// deck, the battle's zombie-type choice, the drops, the debug console and the card screens ask of
// it. Built by the card table model (ZombieCardsModel.h), one per card row, for the run.
//
// Rank and points are the row's saved variables, read reactively, so everything derived from
// them follows a change at once:
//
//   Revealed            Rank > 0                    AtMaxRank        Rank >= MaxRank
//   PointsForRankUp     rarity points[max(0, Rank - BaseRank)]
//   UpgradeAvailable    Rank < MaxRank and Points >= PointsForRankUp
//   UpgradeLocked       Rank <= 0 or Rank >= MaxRank
//   HasRequiredLevel    location index + 1 >= requiredLevel  (= VisibleInStats)
//   CanDropFromChest    HasRequiredLevel and baseVisible
//   UnlockedInDeck      the collection switch is on, else HasRequiredLevel
//   EnergyCost          (baseEnergyCost + card energy-cost additive boosts) then + percent boosts,
//                       both at the card's row index (computed, cached)
//
// `AddPoints` reveals an unrevealed card at its rarity's base rank and sends
// "zombie_card_reveal"; `Upgrade` spends one step's points and sends "zombie_card_upgrade", or
// logs "[ZombieCards] Failed to upgrade zombie card" and changes nothing. Neither saves: the
// calling flow requests the save. Points and ranks saturate at the 32-bit range instead of
// wrapping. Main thread only; the model never moves.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/models/BaseModel.h"
#include "meta/models/ModelProperty.h"
#include "meta/progression/ZombieCardDef.h"
#include "meta/progression/ZombieCardRarity.h"
#include "platform/reactive/Atom.h"

namespace BWK::Hollowmere::ECS::Code::ZombieCollection {

class ZombieCardsModel;

class ZombieCardModel final : public Models::BaseModel {
public:
    using BigDouble = Skerrow::Numeric::BigDouble;
    static constexpr const char* kTypeName = "BWK.Hollowmere.ECS.Code.ZombieCollection.ZombieCardModel";

    // `row` must carry its saved rank and points (the table model checks); the rank read from
    // the saved game is kept within [0, rarity.maxRank].
    ZombieCardModel(hm::reactive::Lifetime lifetime, const ZombieCardDef& row, const ZombieCardRarityDef& rarity,
                    std::int32_t index, ZombieCardsModel& owner, Skerrow::Globals::GlobalVariableInt& locationIndex);

    const ZombieCardDef& Def() const { return def_; }
    const ZombieCardRarityDef& RarityDef() const { return rarity_; }
    ZombieCardsModel& Owner() const { return owner_; }

    // ---- Saved (reactive) ----
    std::int32_t Rank() const { return def_.rank->Value(); }
    std::int32_t Points() const { return def_.points->Value(); }
    // The rank's reactive cell: the level of the card's rank boosts.
    const hm::reactive::Atom<std::int32_t>& RankAtom() const { return def_.rank->AtomValue(); }

    // ---- Rows ----
    std::int32_t BaseRank() const { return rarity_.baseRank; }
    std::int32_t MaxRank() const { return rarity_.maxRank; }
    ZombieCardRarity Rarity() const { return def_.rarity; }
    const std::string& Icon() const { return def_.icon; }
    std::int32_t RequiredLevel() const { return def_.requiredLevel; }
    bool VisibleInCollection() const { return def_.baseVisible; }

    // ---- Derived (reactive reads) ----
    bool Revealed() const { return Rank() > 0; }
    bool AtMaxRank() const { return Rank() >= MaxRank(); }
    // Throws the formula list's error when the rarity has no points formula.
    std::int32_t PointsForRankUp() const;
    bool UpgradeAvailable() const;
    bool UpgradeLocked() const;
    bool HasRequiredLevel() const;
    bool VisibleInStats() const { return HasRequiredLevel(); }
    bool CanDropFromChest() const { return HasRequiredLevel() && VisibleInCollection(); }
    bool UnlockedInDeck() const;
    const BigDouble& EnergyCost() const;

    // ---- Boost lists (the row's own lists, indexed by rank) ----
#define HM_ZOMBIE_CARD_LIST_GETTER(kind, field, property) \
    const std::shared_ptr<ZombieCardDef::kind##List>& property() const { return def_.field; }
    HM_ZOMBIE_CARD_BOOST_LISTS(HM_ZOMBIE_CARD_LIST_GETTER)
#undef HM_ZOMBIE_CARD_LIST_GETTER

    // ---- Progress shown by the zombie-type selector (no rule writes them) ----
    std::int32_t CurrentProgress() const { return currentProgress_.Value(); }
    void SetCurrentProgress(std::int32_t value) { currentProgress_.SetValue(value); }
    std::int32_t MaxProgress() const { return maxProgress_.Value(); }
    void SetMaxProgress(std::int32_t value) { maxProgress_.SetValue(value); }

    // ---- Operations ----
    void AddPoints(std::int32_t points);
    void Upgrade();

private:
    const ZombieCardDef def_;
    const ZombieCardRarityDef rarity_;
    ZombieCardsModel& owner_;
    Skerrow::Globals::GlobalVariableInt& locationIndex_;
    Models::ModelProperty<BigDouble> energyCost_;
    hm::reactive::Atom<std::int32_t> currentProgress_{std::string(kTypeName) + "::CurrentProgress", 0};
    hm::reactive::Atom<std::int32_t> maxProgress_{std::string(kTypeName) + "::MaxProgress", 0};
};

}  // namespace BWK::Hollowmere::ECS::Code::ZombieCollection
