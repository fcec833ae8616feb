#pragma once
// The three update systems of the soft currencies, each a scriptable asset a scene installer
// lists (assets/systems/...):
//
//   CurrencyAddSystem                      {"currencies": "models/Currencies", "currencyAddEvent":
//   "globals/CurrencyAddEvent"} EnergyRefillSystem                     {"currencies", "levelCompleted", "locationKey",
//   "rankUpEvent"} RefillMaxEnergyOnLocationLoadedSystem  {"currencies", "locationLoadedEvent", "locationKey"}
//
// CurrencyAddSystem, in the frame a CurrencyAddEvent batch is published, adds every entry in
// raising order (the second entry of a currency sees the first's result when clamping). An entry
// naming no currency is logged as an error and skipped; the others are still applied.
//
// EnergyRefillSystem refills the current location's energy by Rate units per second of scaled
// game time (nothing while the time scale is 0 or the level is over), never past Limit, only
// while the currency is visible and its rate above 0. Each horde rank-up adds its fraction of
// the limit the next time the refill runs; a rank-up raised while the level is over is never
// granted, and pending bonus energy lives in memory only.
//
// RefillMaxEnergyOnLocationLoadedSystem fills the energy up to its limit when a location has
// loaded; energy above the limit stays.
//
// The current location is the row of `locationKey`'s value; a key without a row, or a location
// whose energy key has no currency, throws from the refill systems (logged by their group) and
// changes nothing that frame.

#include <string>

#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/CurrencyAddEvent.h"
#include "meta/progression/RankUpEvent.h"
#include "meta/world/LocationDefComponent.h"
#include "meta/world/LocationLoadedEvent.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {

class CurrencyAddSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    CurrencyAddSystem() = default;
    CurrencyAddSystem(const CurrenciesModel* currencies, CurrencyAddEvent* currencyAddEvent)
        : currencies_(currencies), currencyAddEvent_(currencyAddEvent) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnUpdate(float deltaTime) override;

private:
    const CurrenciesModel* currencies_ = nullptr;
    CurrencyAddEvent* currencyAddEvent_ = nullptr;
};

class EnergyRefillSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        const CurrenciesModel* currencies = nullptr;
        Skerrow::Globals::GlobalVariableBool* levelCompleted = nullptr;
        Skerrow::Globals::GlobalVariableString* locationKey = nullptr;
        Progression::RankUpEvent* rankUpEvent = nullptr;
    };
    EnergyRefillSystem() = default;
    explicit EnergyRefillSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    // Rank-up energy not yet granted, as a fraction of the limit.
    float BonusEnergy() const { return bonusEnergy_; }

private:
    Setup setup_;
    std::unique_ptr<Skerrow::LookupFilter<Locations::LocationDefComponent>> locationDefFilter_;
    float bonusEnergy_ = 0.0f;
};

class RefillMaxEnergyOnLocationLoadedSystem final : public Velloran::Install::ScriptableAsset,
                                                    public hm::ecs::UpdateSystem {
public:
    struct Setup {
        const CurrenciesModel* currencies = nullptr;
        Locations::LocationLoadedEvent* locationLoadedEvent = nullptr;
        Skerrow::Globals::GlobalVariableString* locationKey = nullptr;
    };
    RefillMaxEnergyOnLocationLoadedSystem() = default;
    explicit RefillMaxEnergyOnLocationLoadedSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
    std::unique_ptr<Skerrow::LookupFilter<Locations::LocationDefComponent>> locationDefFilter_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Currencies
