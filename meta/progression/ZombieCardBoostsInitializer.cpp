/*
 * Turns each card's formula lists into boosts on units, buffs, currencies and card energy costs.
 * OnAwake checks the models and runs Init once per card, and Init registers that card's boosts
 * against two levels: its rank, and a rank that falls to 0 while the card is outside the deck.
 * Registrations go through CardBoosts into one shared store, so later rank or deck changes act
 * through those levels without another Init. Some boosts are instead a share of the card unit's
 * own boosted damage or health. The models must be set, by constructor or ReadFields, before
 * OnAwake.
 */
#include "meta/progression/ZombieCardBoostsInitializer.h"

#include <string>
#include <utility>

#include "boosts/BigDoubleBoost.h"
#include "boosts/BoostRegistrations.h"
#include "boosts/FloatBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/economy/CurrenciesModel.h"
#include "platform/core/Exceptions.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Computed.h"

namespace BWK::Hollowmere::ECS::Code::ZombieCollection {

namespace {

using namespace Units::Components;
using namespace Currencies::Components;
using namespace Components;
using Boosts::BigDoubleBoost;
using Boosts::BoostRegistrations;
using Boosts::FloatBoost;
using Brindlewick::QVF::FormulaBigDoubleList;
using Brindlewick::QVF::FormulaFloatList;
using hm::reactive::Atom;
using hm::reactive::Computed;
using Units::UnitModel;

// Matched against a unit's category to decide whether the all-zombie deck boosts reach it.
constexpr const char* kZombieCategory = "zombie";

using CardRank = Atom<std::int32_t>;
using InDeckRank = Computed<std::int32_t>;
using Stat = float (UnitModel::*)() const;

// The registrations of one card against its two levels, kept by the initializer.
struct CardBoosts {
    // Both levels are held by reference and are locals of Init, so a CardBoosts must not outlive
    // the Init call that builds it.
    const CardRank& rank;
    // Reads 0 outside the deck, so list entry 0 is what a ByDeck boost works with there.
    const InDeckRank& inDeck;
    BoostRegistrations& kept;

    // Level form.
    template <class TMarker, class TLevel>
    void Level(std::int32_t index, const TLevel& level, const std::shared_ptr<FormulaFloatList>& list) const {
        kept.KeepAdded<TMarker, Boosts::FloatBoostHandle>([&] { FloatBoost::Register<TMarker>(index, level, list); });
    }
    // Overload for BigDouble lists; the list's type alone picks between the two. ByRank and ByDeck
    // take float lists only, so a BigDouble list has to be passed to Level directly.
    template <class TMarker, class TLevel>
    void Level(std::int32_t index, const TLevel& level, const std::shared_ptr<FormulaBigDoubleList>& list) const {
        kept.KeepAdded<TMarker, Boosts::BigDoubleBoostHandle>(
            [&] { BigDoubleBoost::Register<TMarker>(index, level, list); });
    }
    template <class TMarker>
    void ByRank(std::int32_t index, const std::shared_ptr<FormulaFloatList>& list) const {
        Level<TMarker>(index, rank, list);
    }
    template <class TMarker>
    void ByDeck(std::int32_t index, const std::shared_ptr<FormulaFloatList>& list) const {
        Level<TMarker>(index, inDeck, list);
    }

    // Computed form: a share (percent) of a boosted stat of the card's own unit, by card rank.
    template <class TMarker>
    void ShareOf(std::int32_t index, const UnitModel& own, Stat stat,
                 const std::shared_ptr<FormulaFloatList>& list) const {
        // Without a valid list nothing is registered, so the computation below never indexes one.
        if (!list->IsValid()) return;
        // Rank and list are captured by value because this struct and Init's locals are gone when
        // the boost is next computed; `own` is captured by reference and must outlive the
        // registration. The stat is read through its boosted getter, so the share follows every
        // boost on it. With Damage at 138 and a list entry of 50, the boost is 69 if PercentFactor
        // is 0.01. TMarker must not feed the stat being read, or the value would depend on itself.
        kept.Keep<TMarker>(FloatBoost::Register<TMarker>(index, [&own, stat, rank = rank, list] {
            return (own.*stat)() * (*list)[rank.Value()] * FloatBoost::PercentFactor;
        }));
    }
};

}  // namespace

// Supplies the models directly instead of through ReadFields. Nothing is registered until OnAwake.
ZombieCardBoostsInitializer::ZombieCardBoostsInitializer(Units::UnitsModel& units, ZombieCardsModel& cards,
                                                         CurrencyIndex currencies, Units::UnitBuffsModel& buffs)
    : units_(&units), cards_(&cards), currencies_(std::move(currencies)), buffs_(&buffs) {}

namespace {
// Reads a reference that must be present. The dereference at the end relies on Fail not returning
// when the model is null.
template <class T>
T& Require(const hm::engine::AssetReader& reader, std::string_view key) {
    T* model = Velloran::Install::ReadReference<T>(reader, key);
    if (model == nullptr) reader.Fail(key, "needs a model asset");
    return *model;
}
}  // namespace

void ZombieCardBoostsInitializer::ReadFields(hm::engine::AssetReader& reader) {
    units_ = &Require<Units::UnitsModel>(reader, "units");
    cards_ = &Require<ZombieCardsModel>(reader, "zombieCards");
    // Only a lookup from currency name to index is kept, not the model pointer; Init calls it with
    // "Energy" and "Brains".
    currencies_ = IndexIn(Require<Currencies::CurrenciesModel>(reader, "currencies"));
    buffs_ = &Require<Units::UnitBuffsModel>(reader, "buffs");
}

void ZombieCardBoostsInitializer::OnAwake() {
    // Checked before the flag is set, so a call that fails here can be repeated once the models
    // are in place.
    if (units_ == nullptr || cards_ == nullptr || buffs_ == nullptr || !currencies_)
        throw hm::core::InvalidOperationException("ZombieCardBoostsInitializer has no models");
    // Boosts on one marker and index add up, so a second pass would count every card twice.
    if (registered_) return;
    // Set before the loop: if Init throws partway, a later call returns at once instead of adding
    // the finished cards' boosts again.
    registered_ = true;
    for (ZombieCardModel* card : cards_->Values()) Init(*card);
}

// Registers everything one card grants. The card's own unit is required, while the units and buffs
// its row names are optional and their blocks are skipped when the key finds nothing.
void ZombieCardBoostsInitializer::Init(ZombieCardModel& card) {
    // A card and its unit share one key. Get throws for a key without a row, so every card needs a
    // unit.
    const UnitModel& own = units_->Get(card.Key());
    const CardRank rank = card.RankAtom();
    // Outside the deck the rank is not read, so a rank-up of a card outside the deck leaves
    // every in-deck boost alone.
    const InDeckRank inDeck(
        hm::reactive::Lifetime::Eternal(),
        [&card, counter = inDeckRankComputations_] {
            // Counts how often this level is recomputed. The counter is captured by copy, so the
            // computation does not reach back into the initializer.
            ++*counter;
            // A card of rank 4 gives 4 in the deck and 0 outside it.
            return card.Owner().InDeck(card) ? card.Rank() : 0;
        },
        std::string(kTypeName) + "::InDeckRank");
    const ZombieCardDef& d = card.Def();
    const CardBoosts b{rank, inDeck, registrations_};
    const std::int32_t self = own.Index();

    // ---- All-zombie in-deck ----
    for (const ZombieCardModel* other : cards_->Values()) {
        // The loop includes the card itself, so its deck boosts reach its own unit too. Each pass
        // makes eight registrations: with 20 cards, all zombies, that is 20 x 20 x 8 = 3200 in
        // total.
        const UnitModel& unit = units_->Get(other->Key());
        // Skips the energy cost boost below as well, not just the unit boosts.
        if (unit.Category() != kZombieCategory) continue;
        const std::int32_t at = unit.Index();
        b.ByDeck<UnitRangeAttackResistAdditiveBoostMarker>(at, d.boostInDeckAllZombieRangedDamageResist);
        b.ByDeck<UnitInitialShieldBoostMarker>(at, d.boostInDeckAllZombieInitialUnitShield);
        b.ByDeck<UnitRegenByHealthMultiplierAdditiveBoostMarker>(at, d.boostInDeckAllZombieRegenByHealthMultiplier);
        b.ByDeck<UnitSpeedPercentBoostMarker>(at, d.boostInDeckAllZombieSpeedPercent);
        b.ByDeck<UnitMeleeAttackResistAdditiveBoostMarker>(at, d.boostInDeckAllZombieMeleeResist);
        // Percent boosts from several deck cards are summed before they are applied, and they
        // apply after the additive ones: base 100, additive 20 and deck boosts of 10 and 5 give
        // 120 + 120 x 15 x 0.01 = 138.
        b.ByDeck<UnitDamagePercentBoostMarker>(at, d.boostInDeckAllZombieDamagePercent);
        b.ByDeck<UnitNecromancerProbabilityBoostMarker>(at, d.boostInDeckNecromancerProbability);
        // Uses the other card's index, not its unit's, because this marker boosts the card's cost.
        b.Level<ZombieCardEnergyCostPercentBoostMarker>(other->Index(), inDeck, d.boostInDeckAllZombieEnergyCostPercent);
    }

    // ---- Own unit ----
    b.ByRank<UnitDamageAdditiveBoostMarker>(self, d.boostUnitDamage);
    // Shares its marker with the share of Health registered further down, so death damage gets the
    // sum of both.
    b.ByRank<UnitDeathDamageAdditiveBoostMarker>(self, d.boostUnitDeathDamage);
    b.ByRank<UnitHealthAdditiveBoostMarker>(self, d.boostUnitHealth);
    b.ByRank<UnitHealthPercentBoostMarker>(self, d.boostUnitHealthPercent);
    b.ByRank<UnitRegenAdditiveBoostMarker>(self, d.boostUnitRegen);
    b.ByRank<UnitSpeedAdditiveBoostMarker>(self, d.boostUnitSpeed);
    b.ByRank<UnitRegenByHealthMultiplierAdditiveBoostMarker>(self, d.boostRegenByHealthMultiplier);
    b.ByRank<UnitCriticalDamageProbabilityBoostMarker>(self, d.boostUnitCritDamageProbability);
    b.ByRank<UnitDamageDodgeProbabilityBoostMarker>(self, d.boostDamageDodgeProbability);
    b.ByRank<UnitSpawnOnDeadProbabilityBoostMarker>(self, d.boostSpawnOnDeathProbability);
    b.ByRank<UnitBuffSelfOnKillProbabilityBoostMarker>(self, d.boostBuffSelfOnKillProbability);
    b.ByRank<UnitBuffOnDamageDurationBoostMarker>(self, d.boostBuffOnDamageDuration);
    b.ByRank<UnitBuffOnSplashDamageDurationBoostMarker>(self, d.boostBuffOnSplashDamageDuration);
    b.ByRank<UnitBuffOnDeathDamageDurationBoostMarker>(self, d.boostBuffOnDeathDamageDuration);
    b.ByRank<UnitBuffAssociateDurationBoostMarker>(self, d.boostBuffAssociateDuration);
    b.ByRank<UnitInitialBuffDurationBoostMarker>(self, d.boostInitialBuffDuration);
    b.ByRank<UnitAttackSpeedAdditiveBoostMarker>(self, d.boostUnitAttackSpeed);
    b.ByRank<UnitAttackSpeedPercentBoostMarker>(self, d.boostUnitAttackSpeedPercent);
    b.ByRank<UnitAttackRangeAdditiveBoostMarker>(self, d.boostUnitAttackRange);
    b.ByRank<UnitVisionRangeAdditiveBoostMarker>(self, d.boostUnitVisionRange);
    b.ByRank<UnitNecromancerProbabilityBoostMarker>(self, d.boostNecromancerProbability);
    b.ByRank<UnitSplashProbabilityBoostMarker>(self, d.boostUnitSplashProbability);
    // Damage is read with its boosts, including percent boosts from other cards in the deck, so
    // splash damage rises with them.
    b.ShareOf<UnitSplashDamageBoostMarker>(self, own, &UnitModel::Damage, d.boostUnitSplashDamage);
    b.ShareOf<UnitDeathDamageAdditiveBoostMarker>(self, own, &UnitModel::Health, d.boostUnitDeathDamageByHealthPercent);

    // ---- Features ----
    b.ByRank<UnitFeatureTimeBoostMarker>(self, d.boostFeatureTime);
    // The count is truncated after boosting: a row count of 2 stays 2 with a boost of 0.9 and
    // becomes 3 with 1.2.
    b.ByRank<UnitFeatureCountBoostMarker>(self, d.boostFeatureCount);
    b.ByRank<UnitFeatureProbabilityBoostMarker>(self, d.boostFeatureProbability);
    b.ByRank<UnitFeatureValueBoostMarker>(self, d.boostFeatureValue);

    // ---- Resists: melee, range and explosion get two card boosts each ----
    b.ByRank<UnitMeleeAttackResistAdditiveBoostMarker>(self, d.boostAllResists);
    b.ByRank<UnitRangeAttackResistAdditiveBoostMarker>(self, d.boostAllResists);
    b.ByRank<UnitExplosionAttackResistAdditiveBoostMarker>(self, d.boostAllResists);
    b.ByRank<UnitFireAttackResistAdditiveBoostMarker>(self, d.boostAllResists);
    b.ByRank<UnitPoisonAttackResistAdditiveBoostMarker>(self, d.boostAllResists);
    b.ByRank<UnitFreezeAttackResistAdditiveBoostMarker>(self, d.boostAllResists);
    // Adds to the all-resists boost on the same marker: 5 from that list and 10 from this one
    // raise the range resist by 15, while fire gets only the 5.
    b.ByRank<UnitRangeAttackResistAdditiveBoostMarker>(self, d.boostRangedDamageResist);
    b.ByRank<UnitExplosionAttackResistAdditiveBoostMarker>(self, d.boostExplosionDamageResist);
    b.ByRank<UnitMeleeAttackResistAdditiveBoostMarker>(self, d.boostMeleeDamageResist);

    // ---- Attack return ----
    b.ByRank<UnitMeleeAttackReturnAdditiveBoostMarker>(self, d.boostReturnMeleeDamagePercent);
    b.ByRank<UnitRangeAttackReturnAdditiveBoostMarker>(self, d.boostReturnRangeDamagePercent);

    // ---- The unit left behind on death ----
    UnitModel* target = nullptr;
    // An empty or unknown key skips the block; Get would throw here.
    if (units_->TryGet(own.SpawnUnitOnDead(), target)) {
        // The boost sits on the target's type, so it affects every unit of that type however it
        // was spawned, and shares from several cards naming the same target add up.
        b.ShareOf<UnitHealthAdditiveBoostMarker>(target->Index(), own, &UnitModel::Health,
                                                 d.boostSpawnedUnitOnDeadHealth);
        b.ShareOf<UnitDamageAdditiveBoostMarker>(target->Index(), own, &UnitModel::Damage,
                                                 d.boostSpawnedUnitOnDeadDamage);
    }

    // ---- In-deck income ----
    b.Level<CurrencyRateAdditiveBoostMarker>(currencies_("Energy"), inDeck, d.boostInDeckEnergyRate);
    b.Level<CurrencyRatePercentBoostMarker>(currencies_("Brains"), inDeck, d.boostInDeckBrainsRatePercent);

    // ---- The summoned unit ----
    if (units_->TryGet(own.SummonType(), target)) {
        // The share comes from the summoner's own boosted stats but lands at the summoned unit's
        // index.
        b.ShareOf<UnitDamageAdditiveBoostMarker>(target->Index(), own, &UnitModel::Damage, d.boostSummonUnitDamage);
        b.ShareOf<UnitHealthAdditiveBoostMarker>(target->Index(), own, &UnitModel::Health, d.boostSummonUnitHealth);
    }

    // ---- Buffs ----
    Units::UnitBuffModel* buff = nullptr;
    // Buff boosts are registered at the buff's index, so they apply to the buff itself, whichever
    // unit's row names it. A row naming one buff in two columns gets the boosts of both blocks.
    if (buffs_->TryGet(own.BuffSelfOnKill(), buff)) {
        b.ByRank<UnitBuffUnitDamageAdditiveBoostMarker>(buff->Index(), d.boostBuffSelfOnKillDamage);
        b.ByRank<UnitBuffUnitHealthAdditiveBoostMarker>(buff->Index(), d.boostBuffSelfOnKillHealth);
        b.ByRank<UnitBuffUnitSpeedAdditiveBoostMarker>(buff->Index(), d.boostBuffSelfOnKillSpeed);
        b.ByRank<UnitBuffHealPercentOnBuffAddedAdditiveBoostMarker>(buff->Index(), d.boostBuffSelfOnKillHealPercent);
    }
    if (buffs_->TryGet(own.BuffSelfOnAttack(), buff)) {
        b.ByRank<UnitBuffUnitHealthAdditiveBoostMarker>(buff->Index(), d.boostBuffSelfOnAttackHealth);
        b.ByRank<UnitBuffUnitDamageAdditiveBoostMarker>(buff->Index(), d.boostBuffSelfOnAttackDamage);
    }
    if (buffs_->TryGet(own.BuffAssociate(), buff)) {
        // Both associate buffs are boosted by deck level, unlike the other buffs here, which
        // follow the card's rank in or out of the deck.
        b.ByDeck<UnitBuffUnitDamageAdditiveBoostMarker>(buff->Index(), d.boostBuffAssociateDamagePercent);
        b.ByDeck<UnitBuffUnitAttackSpeedAdditiveBoostMarker>(buff->Index(), d.boostBuffAssociateAttackSpeedPercent);
        b.ByDeck<UnitBuffAllResistsAdditiveBoostMarker>(buff->Index(), d.boostBuffAssociateAllResists);
    }
    if (buffs_->TryGet(own.BuffAssociateOnAttack(), buff)) {
        b.ByDeck<UnitBuffUnitDamageAdditiveBoostMarker>(buff->Index(), d.boostBuffAssociateOnAttackDamagePercent);
        b.ByDeck<UnitBuffAllResistsAdditiveBoostMarker>(buff->Index(), d.boostBuffAssociateOnAttackAllResists);
    }
    if (buffs_->TryGet(own.BuffRandomAssociate(), buff)) {
        b.ByRank<UnitBuffBloodRateAdditiveBoostMarker>(buff->Index(), d.boostBuffRandomAssociateBloodRate);
    }
    if (buffs_->TryGet(own.BuffOnDamage(), buff)) {
        // The lists named for attack belong to the buff in the row's BuffOnDamage column, not to
        // BuffSelfOnAttack, which has its own block above.
        b.ByRank<UnitBuffBloodRateAdditiveBoostMarker>(buff->Index(), d.boostBuffOnAttackBloodRate);
        b.ByRank<UnitBuffTakingExtraDamageAdditiveBoostMarker>(buff->Index(),
                                                               d.boostBuffOnAttackTakingExtraDamagePercent);
        b.ShareOf<UnitBuffDamagePerSecondAdditiveBoostMarker>(buff->Index(), own, &UnitModel::Damage,
                                                              d.boostBuffOnAttackDamagePerSecondByDamage);
    }
    if (buffs_->TryGet(own.InitialBuff(), buff)) {
        b.ByRank<UnitBuffUnitSpeedAdditiveBoostMarker>(buff->Index(), d.boostInitialBuffSpeedPercent);
        // Taken from Health, where the BuffOnDamage block uses Damage: with Health at 400 and a
        // list entry of 5, this adds 20 per second if PercentFactor is 0.01.
        b.ShareOf<UnitBuffDamagePerSecondAdditiveBoostMarker>(buff->Index(), own, &UnitModel::Health,
                                                              d.boostInitialBuffDamagePerSecondByHealth);
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::ZombieCollection
