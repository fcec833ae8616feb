#pragma once
// The offline bank's two update systems (assets/systems/...):
//
//   OfflineRewardComputeSystem  {}
//   OfflineRewardSystem         {"hardCurrencies", "hasOfflineReward", "currencyAddEvent",
//                                "constructionCompletedEvent", "locationKey"}
//
// OfflineRewardComputeSystem writes each bank's boosted rate and limit (base + base x the sum of
// the upgrades' percents at the bank's index x 0.01) into its saved variables, when they differ.
//
// OfflineRewardSystem, once per frame: opens the banks of the constructions completed in the
// frame (bank count 1); then lets every open bank accrue once per run, in the first frame it runs
// open: the hours since `offlineTime` (nothing for 10 minutes or less) x rate x bank count, the
// held reward capped at limit x bank count; then raises `hasOfflineReward` while a bank of the
// current location holds a reward. `ApplyReward` pays out (the offline-reward popup's claim).
//
// Two things differ from the first design, on purpose:
// - Time played is not time away. Once a bank has accrued in a run, its `offlineTime` follows the
//   clock every frame, so the next run counts only the time the game was closed (before, an unpaid
//   reward kept it at the accrual and the next run paid the whole session as offline time). The
//   saved variables and their meaning are unchanged, so older saves load as they are.
// - A soft-currency payout may pass the currency's limit: the bank has its own cap, and a payout
//   clamped at a full currency was lost in full.
//
// Banks opened by kills: the battle's kill reader calls `OpenBanksForKilledUnit` before this
// system runs in the frame (it stands earlier in the installer), so kills open before
// constructions, as the count rule needs (a completed rank resets the count to 1).
//
// Main thread only. Nothing here requests a save.

#include <memory>
#include <string>
#include <string_view>

#include "boosts/BigDoubleBoost.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/economy/ConstructionEvents.h"
#include "meta/economy/CurrencyAddEvent.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/economy/OfflineRewardDefComponent.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::OfflineBank {

class OfflineRewardComputeSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    void ReadFields(hm::engine::AssetReader&) override {}
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    hm::ecs::Filter* offlineBankDefFilter_ = nullptr;
    std::unique_ptr<Boosts::BigDoubleBoost> rateBoost_, limitBoost_;
};

class OfflineRewardSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        const Currencies::HardCurrenciesModel* hardCurrencies = nullptr;
        Skerrow::Globals::GlobalVariableBool* hasOfflineReward = nullptr;
        Currencies::CurrencyAddEvent* currencyAddEvent = nullptr;
        Construction::ConstructionCompletedEvent* constructionCompletedEvent = nullptr;
        Skerrow::Globals::GlobalVariableString* locationKey = nullptr;
    };

    // A bank of the campaign has an empty event key; the campaign's location key.
    static constexpr std::string_view kStandardLocation = "Location";
    // Away this long or less accrues nothing.
    static constexpr std::int64_t kMinimumOfflineTicks = 10 * hm::core::DateTime::TicksPerMinute;
    // Pay-out pop-ups stack upwards by this much per bank.
    static constexpr float kPayoutSpacing = 2.0f;

    OfflineRewardSystem() = default;
    explicit OfflineRewardSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    // Empty for the campaign ("Location"), else the current location's key.
    std::string EventKey() const;
    // Throw the lookup's error for a key without a bank.
    bool IsCurrentEvent(const std::string& key, const std::string& eventKey) const;
    bool HasReward(const std::string& key) const;
    // Pays every bank of `eventKey` holding a reward, empties it, and lowers the flag.
    void ApplyReward(const std::string& eventKey);
    // Opens every bank of that unit key and adds 1 to its bank count (a kill).
    void OpenBanksForKilledUnit(std::string_view unitKey);

private:
    void OpenByConstructions();
    void Accrue();
    void RaiseFlag();

    Setup setup_;
    hm::ecs::Filter* offlineBankDefFilter_ = nullptr;
    std::unique_ptr<Skerrow::LookupFilter<OfflineRewardDefComponent>> offlineBankLookupFilter_;
};

}  // namespace BWK::Hollowmere::ECS::Code::OfflineBank
