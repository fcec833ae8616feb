/*
 * Fills offline banks for the time between runs and pays them out. One system turns base rates and
 * limits into boosted ones and stores them in the bank's variables; the other reads those
 * variables when it accrues. In each update the second system opens banks, accrues, then raises
 * the reward flag, in that order. Kills and payouts come in through separate calls, and the payout
 * empties the banks and lowers the flag again. The bank components and their saved variables are
 * the state that both systems share.
 */
#include "meta/economy/OfflineRewardSystems.h"

#include "boosts/markers/BoostMarkers.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/GlobalsExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/DateTime.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::OfflineBank {

namespace {

using hm::core::DateTime;
using Skerrow::SetIfChanged;
using Skerrow::Globals::ScriptableGlobal;
using Skerrow::Numeric::BigDouble;

// Both systems store the address of the returned filter, so it has to stay alive as long as they
// use it.
hm::ecs::Filter& BankFilter(hm::ecs::World& world) { return world.With<OfflineRewardDefComponent>().Build(); }

}  // namespace

// ---- OfflineRewardComputeSystem ----

void OfflineRewardComputeSystem::OnAwake() {
    offlineBankDefFilter_ = &BankFilter(World());
    rateBoost_ = std::make_unique<Boosts::BigDoubleBoost>(
        Boosts::BigDoubleBoost::Create<Components::OfflineRewardRatePercentBoostMarker>());
    limitBoost_ = std::make_unique<Boosts::BigDoubleBoost>(
        Boosts::BigDoubleBoost::Create<Components::OfflineRewardLimitPercentBoostMarker>());
}

void OfflineRewardComputeSystem::OnUpdate(float) {
    std::int32_t count = 0;
    for (hm::ecs::Entity entity : *offlineBankDefFilter_) {
        (void)entity;
        ++count;
    }
    // Both boosts are calculated for the number of banks before the second walk applies them. They
    // are applied by bank.index, the table row, and not by the position in the walk.
    rateBoost_->Calculate(count);
    limitBoost_->Calculate(count);
    for (hm::ecs::Entity entity : *offlineBankDefFilter_) {
        const OfflineRewardDefComponent& bank = entity.Get<OfflineRewardDefComponent>();
        // Starts from the base value on every update, so percentages do not compound from one
        // update to the next.
        BigDouble rate = bank.baseAccumulationRate;
        rateBoost_->ApplyMultiplicativePercent(bank.index, rate);
        BigDouble limit = bank.baseLimit;
        limitBoost_->ApplyMultiplicativePercent(bank.index, limit);
        SetIfChanged(*bank.currentAccumulationRate, rate);
        SetIfChanged(*bank.currentLimit, limit);
    }
}

// ---- OfflineRewardSystem ----

void OfflineRewardSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.hardCurrencies = Velloran::Install::ReadReference<Currencies::HardCurrenciesModel>(reader, "hardCurrencies");
    if (setup_.hardCurrencies == nullptr) reader.Fail("hardCurrencies", "needs the hard-currency table model");
    setup_.hasOfflineReward = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "hasOfflineReward");
    setup_.currencyAddEvent = &ScriptableGlobal<Currencies::CurrencyAddEvent>::Read(reader, "currencyAddEvent");
    setup_.constructionCompletedEvent =
        &ScriptableGlobal<Construction::ConstructionCompletedEvent>::Read(reader, "constructionCompletedEvent");
    setup_.locationKey = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "locationKey");
}

void OfflineRewardSystem::OnAwake() {
    offlineBankDefFilter_ = &BankFilter(World());
    offlineBankLookupFilter_ = std::make_unique<Skerrow::LookupFilter<OfflineRewardDefComponent>>(
        Skerrow::LookupExtensions::FilterLookup<OfflineRewardDefComponent>(World()));
}

void OfflineRewardSystem::OnUpdate(float) {
    // Opening comes first so that a bank opened in this update already passes the availability
    // test in Accrue and gets its time stamp. The flag comes last so that it sees the amounts just
    // accrued.
    OpenByConstructions();
    Accrue();
    RaiseFlag();
}

std::string OfflineRewardSystem::EventKey() const {
    const std::string& location = setup_.locationKey->Value();
    // Campaign banks have an empty eventKey, so the standard location is mapped to empty text;
    // other locations match by their own name.
    return location == kStandardLocation ? std::string() : location;
}

bool OfflineRewardSystem::IsCurrentEvent(const std::string& key, const std::string& eventKey) const {
    return offlineBankLookupFilter_->GetDataRef(key).Value().eventKey == eventKey;
}

bool OfflineRewardSystem::HasReward(const std::string& key) const {
    // The result is used without a check, so the key must belong to a bank in the published
    // lookup.
    return offlineBankLookupFilter_->GetDataRef(key).Value().rewardAmount->Value() > BigDouble::Zero;
}

void OfflineRewardSystem::OpenBanksForKilledUnit(std::string_view unitKey) {
    for (hm::ecs::Entity entity : *offlineBankDefFilter_) {
        const OfflineRewardDefComponent& bank = entity.Get<OfflineRewardDefComponent>();
        // Several banks may share a unit, and each of them gains 1. An empty unitKey would match
        // the banks that have no unit, so callers must pass a real key.
        if (bank.unitKey != unitKey) continue;
        SetIfChanged(*bank.isAvailable, true);
        bank.bankCount->SetValue(bank.bankCount->Value() + 1);
    }
}

void OfflineRewardSystem::OpenByConstructions() {
    if (!setup_.constructionCompletedEvent->IsPublished()) return;
    for (const Construction::ConstructionCompletedEvent::Args& args :
         setup_.constructionCompletedEvent->BatchedChanges()) {
        for (hm::ecs::Entity entity : *offlineBankDefFilter_) {
            const OfflineRewardDefComponent& bank = entity.Get<OfflineRewardDefComponent>();
            if (bank.constructionKey != args.constructionKey) continue;
            SetIfChanged(*bank.isAvailable, true);
            // The count is set and not increased: completing rank 2 after rank 1 leaves it at 1.
            SetIfChanged(*bank.bankCount, 1);
        }
    }
}

void OfflineRewardSystem::Accrue() {
    // Read once, so all banks are measured against the same instant.
    const DateTime now = DateTime::Now();
    for (hm::ecs::Entity entity : *offlineBankDefFilter_) {
        OfflineRewardDefComponent& bank = entity.Get<OfflineRewardDefComponent>();
        if (!bank.isAvailable->Value()) continue;
        // Time away is counted once per run for each open bank; later updates only move the time
        // stamp.
        if (!bank.isRewardCalculated) {
            const DateTime since = bank.offlineTime->Value();
            // A default date means the bank was never stamped, so there is no span to pay for.
            if (since != DateTime()) {
                const std::int64_t span = now.Ticks() - since.Ticks();
                // A clock set back gives a negative span: nothing, as for a short absence.
                const float hours = span <= kMinimumOfflineTicks
                                        ? 0.0f
                                        : static_cast<float>(static_cast<double>(span) / DateTime::TicksPerHour);
                // The count scales both the gain and the cap. With a rate of 20, a limit of 120
                // and a count of 1, 3 hours add 60, while 8 hours would add 160 and are held at
                // 120. With a count of 2, 3 hours add 120 under a cap of 240.
                const BigDouble count(bank.bankCount->Value());
                const BigDouble add = BigDouble(static_cast<double>(hours)) * bank.currentAccumulationRate->Value() * count;
                bank.offlineTime->SetValue(now);
                bank.rewardAmount->SetValue(
                    BigDouble::Min(bank.rewardAmount->Value() + add, bank.currentLimit->Value() * count));
            }
            // Set even when there was no earlier date, so a bank opened during this run earns
            // nothing until a later one.
            bank.isRewardCalculated = true;
        }
        // Restamped on every update, so the next run measures from the last update of this one and
        // time spent playing is not paid.
        bank.offlineTime->SetValue(now);
    }
}

void OfflineRewardSystem::RaiseFlag() {
    const std::string eventKey = EventKey();
    for (hm::ecs::Entity entity : *offlineBankDefFilter_) {
        // Checked inside the loop to stop after the first bank with a reward. A raised flag is
        // therefore never overwritten by a later empty bank, and only ApplyReward lowers it.
        if (setup_.hasOfflineReward->Value()) return;
        const OfflineRewardDefComponent& bank = entity.Get<OfflineRewardDefComponent>();
        if (bank.eventKey != eventKey) continue;
        setup_.hasOfflineReward->SetValue(bank.rewardAmount->Value() > BigDouble::Zero);
    }
}

void OfflineRewardSystem::ApplyReward(const std::string& eventKey) {
    float y = 0.0f;
    for (hm::ecs::Entity entity : *offlineBankDefFilter_) {
        const OfflineRewardDefComponent& bank = entity.Get<OfflineRewardDefComponent>();
        if (bank.eventKey != eventKey || !(bank.rewardAmount->Value() > BigDouble::Zero)) continue;
        // Taken as a value because the variable is zeroed below, while the event is meant for the
        // next frame.
        const BigDouble reward = bank.rewardAmount->Value();
        if (!bank.currency.empty()) {
            setup_.currencyAddEvent->NextFrame({.currencyKey = bank.currency,
                                                .amount = reward,
                                                .position = {0.0f, y, 0.0f},
                                                .showEffect = false,
                                                .sourceType = Currencies::CurrencyAddSourceType::Default,
                                                .fromNormalGameplay = false,
                                                .allowOverflow = true});
        } else if (!bank.hardCurrency.empty()) {
            // Hard currency is whole, so the reward is rounded, and it is added at once instead of
            // through an event.
            setup_.hardCurrencies->Get(bank.hardCurrency)
                .AddAmount(reward.RoundToIntUnsafe(), Currencies::HardCurrencySource::InGame, "offline_reward",
                           bank.key);
        }
        // Emptied as part of the payout, so a second call finds nothing to pay for this bank.
        bank.rewardAmount->SetValue(BigDouble::Zero);
        // Moves on only for banks handled here: the first is placed at 0, the second at
        // kPayoutSpacing, the third at twice that.
        y += kPayoutSpacing;
    }
    // Lowered even when no bank matched. If a bank of the current location still holds a reward,
    // RaiseFlag sets it again on the next update.
    setup_.hasOfflineReward->SetValue(false);
}

}  // namespace BWK::Hollowmere::ECS::Code::OfflineBank
