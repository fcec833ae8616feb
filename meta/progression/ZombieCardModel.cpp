/*
 * Keeps one card's saved rank and points in step and derives its upgrade, unlock and cost answers
 * from them. Queries hold no copy of rank or points; they read the saved variables, so a write by
 * AddPoints or Upgrade shows in the next query. Both operations write the saved values first and
 * then report through the owning table model, so event arguments read there see the new state.
 */
#include "meta/progression/ZombieCardModel.h"

#include <algorithm>
#include <limits>

#include "boosts/BigDoubleBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "meta/models/SavedRank.h"
#include "meta/progression/ZombieCardsModel.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::ECS::Code::ZombieCollection {

namespace {

using Brindlewick::Modules::Analytics::AnalyticsArg;

// C# adds 32-bit integers with wrap-around; a wrapped points total would go negative, so sums
// saturate at the int range instead.
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    // The sum is formed in 64 bits and narrowed only after clamping: 2147483647 + 1 stays
    // 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

ZombieCardModel::ZombieCardModel(hm::reactive::Lifetime lifetime, const ZombieCardDef& row,
                                 const ZombieCardRarityDef& rarity, std::int32_t index, ZombieCardsModel& owner,
                                 Skerrow::Globals::GlobalVariableInt& locationIndex)
    : BaseModel(std::move(lifetime), row.key, index),
      def_(row),
      rarity_(rarity),
      owner_(owner),
      locationIndex_(locationIndex) {
    Models::ClampSavedRank(*def_.rank, rarity_.maxRank);
}

// Steps count from the rarity's base rank: with base rank 3, rank 5 reads item 2. A hidden card,
// below its base rank, reads item 0 rather than a negative index.
std::int32_t ZombieCardModel::PointsForRankUp() const {
    const std::int32_t step = std::max(0, Rank() - BaseRank());
    return (*rarity_.points)[step];
}

// The rank test comes first, so a card at its maximum never looks up a price for a further step.
bool ZombieCardModel::UpgradeAvailable() const { return Rank() < MaxRank() && Points() >= PointsForRankUp(); }

bool ZombieCardModel::UpgradeLocked() const { return Rank() <= 0 || Rank() >= MaxRank(); }

bool ZombieCardModel::HasRequiredLevel() const {
    // Widened: the location index is saved data and may sit at the int maximum.
    return static_cast<std::int64_t>(locationIndex_.Value()) + 1 >= def_.requiredLevel;
}

bool ZombieCardModel::UnlockedInDeck() const { return owner_.UseZombieCollection() || HasRequiredLevel(); }

const Skerrow::Numeric::BigDouble& ZombieCardModel::EnergyCost() const {
    return energyCost_.Get(*this, kTypeName, "EnergyCost", [this] {
        using namespace Components;
        // Additive boosts must come before the percentage, which then scales them too: 12 with +2
        // and +50% gives 21, whereas the reverse order would give 20.
        BigDouble cost = def_.baseEnergyCost;
        Boosts::BigDoubleBoost::ApplyAdditive<ZombieCardEnergyCostAdditiveBoostMarker>(Index(), cost);
        Boosts::BigDoubleBoost::ApplyMultiplicativePercent<ZombieCardEnergyCostPercentBoostMarker>(Index(), cost);
        return cost;
    });
}

void ZombieCardModel::AddPoints(std::int32_t points) {
    // Taken before the rank write below, which would otherwise hide that this call revealed the
    // card.
    const bool wasHidden = Rank() == 0;
    def_.points->SetValue(SaturatingAdd(Points(), points));
    if (Rank() < BaseRank()) def_.rank->SetValue(BaseRank());
    if (!wasHidden) return;
    owner_.SendEvent("zombie_card_reveal",
                     {AnalyticsArg("card_key", Key()), AnalyticsArg("card_rarity", RarityName(Rarity())),
                      AnalyticsArg("total_card_revealed", owner_.CardsRevealed())});
}

void ZombieCardModel::Upgrade() {
    if (!UpgradeAvailable()) {
        hm::core::Log::Error("ZombieCards", "Failed to upgrade zombie card");
        return;
    }
    // The price must be read before the rank rises, since afterwards PointsForRankUp answers for
    // the next step. With 25 points and a price of 20, 5 points carry over.
    const std::int32_t price = PointsForRankUp();
    def_.rank->SetValue(SaturatingAdd(Rank(), 1));
    def_.points->SetValue(SaturatingAdd(Points(), -static_cast<std::int64_t>(price)));
    owner_.SendEvent("zombie_card_upgrade",
                     {AnalyticsArg("card_key", Key()), AnalyticsArg("card_rarity", RarityName(Rarity())),
                      AnalyticsArg("card_rank", Rank())});
}

}  // namespace BWK::Hollowmere::ECS::Code::ZombieCollection
