/*
 * Applies the per-frame changes to soft-currency balances: queued additions, energy refilled over
 * time, and the fill when a location loads. The wiring comes from ReadFields or a constructor and
 * must be in place before updates, which use it unchecked. The two energy systems go from the
 * location key to the location row, then by its energy key to the CurrencyModel. Additions rely on
 * AddAmount for clamping, while the energy systems write through SetAmount and so apply the limit
 * themselves.
 */
#include "meta/economy/CurrencySystems.h"

#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/GlobalsExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {

namespace {

using Skerrow::Globals::ScriptableGlobal;
using Skerrow::Numeric::BigDouble;

const CurrenciesModel* ReadCurrencies(const hm::engine::AssetReader& reader) {
    const auto* currencies = Velloran::Install::ReadReference<CurrenciesModel>(reader, "currencies");
    // A missing model is reported here under its field name, since the updates dereference the
    // pointer without a check.
    if (currencies == nullptr) reader.Fail("currencies", "needs the currency table model");
    return currencies;
}

// The energy currency of the location `locationKey` names.
CurrencyModel& CurrentEnergy(const CurrenciesModel& currencies,
                             const Skerrow::LookupFilter<Locations::LocationDefComponent>& locations,
                             Skerrow::Globals::GlobalVariableString& locationKey) {
    // The key is read and resolved anew on each call, so a change of location takes effect at the
    // next update without any reset.
    const Skerrow::ComponentRef<Locations::LocationDefComponent> location = locations.GetDataRef(locationKey.Value());
    return currencies.Get(location.Value().energyKey);
}

}  // namespace

// ---- CurrencyAddSystem ----

void CurrencyAddSystem::ReadFields(hm::engine::AssetReader& reader) {
    currencies_ = ReadCurrencies(reader);
    currencyAddEvent_ = &ScriptableGlobal<CurrencyAddEvent>::Read(reader, "currencyAddEvent");
}

void CurrencyAddSystem::OnUpdate(float) {
    if (!currencyAddEvent_->IsPublished()) return;
    for (const CurrencyAddEvent::Args& args : currencyAddEvent_->BatchedChanges()) {
        // One bad entry must not cost the player the rest of the frame's batch.
        try {
            // Entries are applied one at a time, each against the balance left by the one before.
            // With a limit of 100 and 90 held, clamped entries of 8 and 5 add 8 and then 2.
            currencies_->Get(args.currencyKey).AddAmount(args.amount, args.allowOverflow);
        } catch (const std::exception& e) {
            hm::core::Log::Error("CurrencyAddSystem", "Cannot add " + args.amount.ToString() + " to '" +
                                                          args.currencyKey + "': " + e.what());
        }
    }
}

// ---- EnergyRefillSystem ----

void EnergyRefillSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.currencies = ReadCurrencies(reader);
    setup_.levelCompleted = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "levelCompleted");
    setup_.locationKey = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "locationKey");
    setup_.rankUpEvent = &ScriptableGlobal<Progression::RankUpEvent>::Read(reader, "rankUpEvent");
}

void EnergyRefillSystem::OnAwake() {
    // Built once and reused by each update, which dereferences it, so OnAwake has to run before
    // the first OnUpdate.
    locationDefFilter_ = std::make_unique<Skerrow::LookupFilter<Locations::LocationDefComponent>>(
        Skerrow::LookupExtensions::FilterLookup<Locations::LocationDefComponent>(World()));
}

void EnergyRefillSystem::OnUpdate(float deltaTime) {
    // This return comes before the event is read, so rank-ups published now are not collected, but
    // a bonus already pending is kept.
    if (setup_.levelCompleted->Value()) return;
    // Collected ahead of the full, hidden and rate checks, so a rank-up arriving while energy
    // cannot refill is remembered. Fractions add up: 0.25 and 0.5 wait as 0.75.
    if (setup_.rankUpEvent->IsPublished())
        for (const Progression::RankUpEvent::Args& args : setup_.rankUpEvent->BatchedChanges())
            bonusEnergy_ = bonusEnergy_ + args.bonusEnergy;

    CurrencyModel& energy = CurrentEnergy(*setup_.currencies, *locationDefFilter_, *setup_.locationKey);
    const BigDouble rate = energy.Rate();
    const BigDouble limit = energy.Limit();
    const BigDouble amount = energy.Amount();
    // Full, hidden or not refilling: a pending rank-up bonus waits.
    if (!energy.Visible() || amount >= limit || rate <= BigDouble::Zero) return;

    // At a rate of 2 per second, a frame of 0.5 seconds takes 10 to 11.
    BigDouble next = amount + rate * BigDouble(static_cast<double>(deltaTime));
    if (!Skerrow::ApproximatelyEqual(bonusEnergy_, 0.0f)) {
        // The bonus is a share of the boosted limit, so 0.25 of a limit of 100 adds 25. It is
        // cleared once granted, even when the cap below cuts part of it off.
        next = next + BigDouble(static_cast<double>(bonusEnergy_)) * limit;
        bonusEnergy_ = 0.0f;
    }
    // Capping here cannot lower a balance that was already above the limit, because the method has
    // returned for that case.
    energy.SetAmount(next >= limit ? limit : next);
}

// ---- RefillMaxEnergyOnLocationLoadedSystem ----

void RefillMaxEnergyOnLocationLoadedSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.currencies = ReadCurrencies(reader);
    setup_.locationLoadedEvent = &ScriptableGlobal<Locations::LocationLoadedEvent>::Read(reader, "locationLoadedEvent");
    setup_.locationKey = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "locationKey");
}

void RefillMaxEnergyOnLocationLoadedSystem::OnAwake() {
    locationDefFilter_ = std::make_unique<Skerrow::LookupFilter<Locations::LocationDefComponent>>(
        Skerrow::LookupExtensions::FilterLookup<Locations::LocationDefComponent>(World()));
}

void RefillMaxEnergyOnLocationLoadedSystem::OnUpdate(float) {
    if (!setup_.locationLoadedEvent->IsPublished()) return;
    CurrencyModel& energy = CurrentEnergy(*setup_.currencies, *locationDefFilter_, *setup_.locationKey);
    // A balance of 40 under a limit of 100 becomes 100, and one of 130 stays 130. Unlike the timed
    // refill, this asks neither for visibility nor for a positive rate.
    energy.SetAmount(BigDouble::Max(energy.Amount(), energy.Limit()));
}

}  // namespace BWK::Hollowmere::ECS::Code::Currencies
