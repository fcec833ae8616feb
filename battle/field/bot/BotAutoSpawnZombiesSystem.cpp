/*
 * Spends the location's energy on zombies without a player's tap, sending them to the graveyard's
 * spawn point. Each update passes the feature switches, may pick a card, works out how many taps
 * the energy covers and makes that many calls to the tap's spawn system. The picked card is not
 * kept here: it is written to the zombie type system and read back from it. OnAwake must come
 * first, as it checks the references and builds the two filters that the update uses unchecked.
 */
#include "battle/field/bot/BotAutoSpawnZombiesSystem.h"

#include <string>

#include "battle/field/spawn/UnitSpawnPoints.h"
#include "battle/field/spawn/ZombieSpawnOnClickSystem.h"
#include "battle/field/spawn/ZombieTypeSystem.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/ecs/SkerrowExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/progression/ZombieCardsModel.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Bot {

namespace {

using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::ScriptableGlobal;
using Skerrow::Numeric::BigDouble;
using UnitSpawn::GraveyardSpawnPointComponent;

// Stops the start with an error that names the missing piece, rather than letting a later update
// dereference null.
template <class T>
void Require(const T* value, const char* what) {
    if (value == nullptr) throw hm::core::InvalidOperationException(std::string("BotAutoSpawnZombiesSystem has no ") + what);
}

}  // namespace

BotAutoSpawnZombiesSystem::BotAutoSpawnZombiesSystem() = default;
BotAutoSpawnZombiesSystem::BotAutoSpawnZombiesSystem(Setup setup) : setup_(setup) {}
BotAutoSpawnZombiesSystem::~BotAutoSpawnZombiesSystem() = default;

void BotAutoSpawnZombiesSystem::ReadFields(hm::engine::AssetReader& reader) {
    using Velloran::Install::ReadReference;
    setup_.zombieCards = ReadReference<ZombieCollection::ZombieCardsModel>(reader, "zombieCards");
    // A model or system reference can come back null, so each is checked and reported under its
    // own field name. The globals are read as C++ references and need no such check.
    if (setup_.zombieCards == nullptr) reader.Fail("zombieCards", "needs the zombie card table model");
    setup_.currencies = ReadReference<Currencies::CurrenciesModel>(reader, "currencies");
    if (setup_.currencies == nullptr) reader.Fail("currencies", "needs the currency table model");
    setup_.units = ReadReference<Units::UnitsModel>(reader, "units");
    if (setup_.units == nullptr) reader.Fail("units", "needs the unit table model");
    setup_.needToAutoSpawnFeature = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "needToAutoSpawnFeature");
    setup_.accumulateFeature = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "accumulateFeature");
    setup_.needToSelectTypeFeature = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "needToSelectTypeFeature");
    setup_.zombieSpawnOnClickSystem = ReadReference<ZombieSpawn::ZombieSpawnOnClickSystem>(reader, "zombieSpawnOnClickSystem");
    if (setup_.zombieSpawnOnClickSystem == nullptr) reader.Fail("zombieSpawnOnClickSystem", "needs the tap's spawn system");
    setup_.zombieTypeSystem = ReadReference<ZombieSpawn::ZombieTypeSystem>(reader, "zombieTypeSystem");
    if (setup_.zombieTypeSystem == nullptr) reader.Fail("zombieTypeSystem", "needs the zombie type system");
    setup_.locationKey = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "locationKey");
}

// Setup can also arrive through the constructor, which skips the checks in ReadFields, so every
// pointer is checked again here.
void BotAutoSpawnZombiesSystem::OnAwake() {
    Require(setup_.zombieCards, "zombie card model");
    Require(setup_.currencies, "currency model");
    Require(setup_.units, "unit model");
    Require(setup_.needToAutoSpawnFeature, "switch");
    Require(setup_.accumulateFeature, "accumulate switch");
    Require(setup_.needToSelectTypeFeature, "type selection switch");
    Require(setup_.zombieSpawnOnClickSystem, "tap spawn system");
    Require(setup_.zombieTypeSystem, "zombie type system");
    Require(setup_.locationKey, "location key");
    // Only the filters are built here; the row and the graveyard are fetched on each update, so a
    // changed location key takes effect on the next one.
    locations_ = std::make_unique<Skerrow::LookupFilter<Locations::LocationDefComponent>>(
        Skerrow::LookupExtensions::FilterLookup<Locations::LocationDefComponent>(World()));
    graveyard_ = std::make_unique<Skerrow::SingletonFilter<GraveyardSpawnPointComponent>>(
        Skerrow::SkerrowExtensions::FilterSingleton<GraveyardSpawnPointComponent>(World()));
}

// Strength is health plus damage. With a limit of 50, a card scoring 70 at cost 60 is passed over
// and one scoring 50 at cost 40 is selected. On a tie the earlier card in the deck stays, and a
// score of 0 is never picked.
void BotAutoSpawnZombiesSystem::SelectStrongestAffordableCard(const BigDouble& energyLimit) {
    std::string best;
    float bestScore = 0.0f;
    for (const ZombieCollection::ZombieCardModel* card : setup_.zombieCards->Deck()) {
        if (card == nullptr) continue;
        Units::UnitModel* unit = nullptr;
        // A card without a unit row raises nothing: it is never the best.
        if (!setup_.units->TryGet(card->Key(), unit)) continue;
        const float score = unit->Health() + unit->Damage();
        // Affordable means within the energy limit, not the energy held now, so the pick may cost
        // more than can be paid yet. A cost equal to the limit still qualifies.
        if (score > bestScore && !(card->EnergyCost() > energyLimit)) {
            best = card->Key();
            bestScore = score;
        }
    }
    setup_.zombieTypeSystem->Select(best);
}

void BotAutoSpawnZombiesSystem::OnUpdate(float) {
    if (!setup_.needToAutoSpawnFeature->Value()) return;
    // The location key needs a row; the lookup throws without one.
    const Locations::LocationDefComponent& location = locations_->GetDataRef(setup_.locationKey->Value()).Value();
    const Currencies::CurrencyModel& energy = setup_.currencies->Get(location.energyKey);
    const BigDouble limit = energy.Limit();
    // While accumulating, nothing is spent below the limit: with a limit of 100, 99 waits and 100
    // goes on.
    if (setup_.accumulateFeature->Value() && energy.Amount() < limit) return;

    if (setup_.needToSelectTypeFeature->Value()) SelectStrongestAffordableCard(limit);

    // Nothing selected (no card qualified, or the collection left it empty): nothing to raise.
    if (setup_.zombieTypeSystem->ZombieType().empty()) return;
    const ZombieCollection::ZombieCardModel* card = setup_.zombieTypeSystem->SelectedCard();
    if (card == nullptr) return;
    const BigDouble cost = card->EnergyCost();
    // BigDouble's division by zero is zero: a free card gets no taps rather than endless ones.
    const BigDouble taps = energy.Amount() / cost;

    // The world origin stands in when there is no graveyard or its spawn point is gone.
    glm::vec3 target(0.0f);
    if (hm::ecs::Entity graveyard = graveyard_->Entity(); !graveyard.IsNull())
        if (const hm::engine::SceneObject* point = graveyard.Get<GraveyardSpawnPointComponent>().zombieSpawnPoint.Get())
            target = point->GetTransform().Position();

    // The tap count is fixed before the loop and may be fractional. Energy 10 at cost 3 gives
    // about 3.33, which allows i from 0 to 3; if each tap takes 3, the fourth pass finds 1 left
    // and breaks, leaving three taps. The count also ends the loop when a tap takes no energy.
    for (std::int64_t i = 0; BigDouble(i) < taps; ++i) {
        // Nothing refills the energy between taps: once it is below the cost, no tap can pay.
        if (energy.Amount() < cost) break;
        setup_.zombieSpawnOnClickSystem->SpawnAtWorldPoint(target);
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Bot
