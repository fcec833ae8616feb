#pragma once
// Turns every zombie card's boost lists (ZombieCardDef.h) into boosts, once, when the game world
// starts: a card's rank raises its own zombie, the units that zombie summons or leaves behind
// and the buffs it applies; while the card is in the deck its rank also raises every zombie, the
// energy and brains income, and changes the energy cost of every zombie card.
//
//   assets/systems/ZombieCardBoostsInitializer.json (listed by the logic scene's installer):
//   {"type": "ZombieCardBoostsInitializer", "units": "models/Units", "zombieCards": "models/ZombieCards",
//    "currencies": "models/Currencies", "buffs": "models/UnitBuffs"}
//   ZombieCardBoostsInitializer boosts(units, cards, ZombieCardBoostsInitializer::IndexIn(currencies), buffs);
//
// OnAwake registers every card's boosts, in table order. Registrations outlive the world, so an
// initializer that awakes again (its scene enabled anew) registers nothing more; they last as
// long as the initializer (the run's asset), which takes them back when it goes, since their
// amounts read the run's cards and units.
//
// Two levels per card, reactive for the run: the card rank (the saved rank itself) and the
// in-deck rank (the rank while the card is in the deck, else 0). Level-form boosts give 0 at a
// level of 0 or less, else list[level]; computed-form boosts give (a stat of the card's own
// unit, as boosted now) x list[card rank] x 0.01, with no zero rule. Every boost sits at its
// target's row index in the target's table. Groups, in registration order:
//
//   all-zombie in-deck  for every card c whose unit is a zombie (this card included), at c's
//                       unit: ranged and melee resist, initial shield, regen by health, speed %,
//                       damage %, necromancer chance; at card c: energy cost %     in-deck rank
//   own unit            damage, death damage, health (+%), regen, speed, regen by health, crit,
//                       dodge, spawn-on-death, buff chances and durations, attack speed (+%),
//                       attack and vision range, necromancer, splash chance; splash damage
//                       (from Damage) and death damage (from Health) computed  card rank
//   features, resists   feature time / count / chance / value; all resists on the six resist
//                       markers, then ranged, explosion and melee resist          card rank
//   attack return       melee, range                                              card rank
//   spawn-on-dead unit  health (from Health), damage (from Damage), computed      card rank
//   in-deck income      "Energy" rate (add), "Brains" rate (%), big numbers       in-deck rank
//   summoned unit       damage (from Damage), health (from Health), computed      card rank
//   buffs               the own unit's self-on-kill, self-on-attack, associate (in-deck rank),
//                       associate-on-attack (in-deck rank), random-associate, on-damage and
//                       initial buffs; on-damage damage per second (from Damage) and initial
//                       damage per second (from Health) computed                  card rank
//
// A list without a formula registers nothing. A target unit or buff that its key does not name
// (an empty key included) gets nothing. A card whose key is no unit key, or a missing "Energy" or
// "Brains" currency row, stops the initializer with the table model's missing-key error; what
// was registered stays until the initializer goes. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "boosts/BoostRegistrations.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/models/units/UnitBuffModel.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/progression/ZombieCardsModel.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::ZombieCollection {

class ZombieCardBoostsInitializer final : public Velloran::Install::ScriptableAsset, public hm::ecs::Initializer {
public:
    static constexpr const char* kTypeName = "BWK.Hollowmere.ECS.Code.ZombieCollection.ZombieCardBoostsInitializer";

    // The row index of a currency key in the currency table; throws the table model's
    // missing-key error for a key without a row.
    using CurrencyIndex = std::function<std::int32_t(const std::string& key)>;

    // The lookup of a table model (anything whose `Get(key)` gives a model with `Index()`).
    template <class TTableModel>
    static CurrencyIndex IndexIn(const TTableModel& currencies) {
        return [&currencies](const std::string& key) { return currencies.Get(key).Index(); };
    }

    ZombieCardBoostsInitializer() = default;
    // Built in code. The models must be initialized before OnAwake and outlive every boost (the run).
    ZombieCardBoostsInitializer(Units::UnitsModel& units, ZombieCardsModel& cards, CurrencyIndex currencies,
                                Units::UnitBuffsModel& buffs);

    // Every field names its model asset; the currencies are a "CurrenciesModel".
    void ReadFields(hm::engine::AssetReader& reader) override;
    // Throws InvalidOperationException when a model is missing (an initializer built by default
    // and never read).
    void OnAwake() override;
    // Registers one card's boosts (kept, as OnAwake's, until the initializer goes).
    void Init(ZombieCardModel& card);

    // How often an in-deck rank was computed, over every card: each runs once when first read
    // and again only after the deck or its card's rank changed.
    std::size_t InDeckRankComputations() const { return *inDeckRankComputations_; }

private:
    Units::UnitsModel* units_ = nullptr;
    ZombieCardsModel* cards_ = nullptr;
    CurrencyIndex currencies_;
    Units::UnitBuffsModel* buffs_ = nullptr;
    bool registered_ = false;
    Boosts::BoostRegistrations registrations_;
    std::shared_ptr<std::size_t> inDeckRankComputations_ = std::make_shared<std::size_t>(0);
};

}  // namespace BWK::Hollowmere::ECS::Code::ZombieCollection
