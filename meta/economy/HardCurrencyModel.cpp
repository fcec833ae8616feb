/*
 * Keeps each hard currency's balance together with two counters that estimate its purchased and
 * advert shares, and reports changes to analytics. Adding raises the balance first, then the
 * counter matching the source, then sends an event. Spending validates before it writes anything,
 * picks a source from the counters, lowers that counter and the balance, and sends the event with
 * the source it picked. Sums are taken in 64 bits and pass through one saturating helper before
 * they are stored. Both events build their arguments with a shared nesting helper, so their shapes
 * stay alike.
 */
#include "meta/economy/HardCurrencyModel.h"

#include <algorithm>
#include <limits>
#include <string>

#include "meta/world/CoreConstants.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "services/analytics/AnalyticsModule.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {

namespace {

using Brindlewick::Modules::Analytics::AnalyticsArg;
using Brindlewick::Modules::Analytics::AnalyticsArgArray;
using Brindlewick::Modules::Analytics::AnalyticsEventImportance;
using Brindlewick::Modules::Analytics::AnalyticsModule;

// C++ int overflow is undefined: sums are taken in 64 bits and kept in the int range.
std::int32_t Saturated(std::int64_t value, const std::string& what) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // Both ends of the range are allowed values. A balance of 2147483647 plus 1 arrives here as
    // 2147483648, is logged and comes back as 2147483647.
    if (value < kMin || value > kMax) {
        const std::int64_t kept = std::clamp(value, kMin, kMax);
        hm::core::Log::Error("HardCurrency",
                             what + " would be " + std::to_string(value) + "; kept at " + std::to_string(kept));
        return static_cast<std::int32_t>(kept);
    }
    return static_cast<std::int32_t>(value);
}

AnalyticsArgArray NestedArgs(const std::string& currencyKey, const char* categoryName,
                             const std::optional<std::string>& category, const char* keyName,
                             const std::optional<std::string>& key, std::int32_t amount, HardCurrencySource source) {
    // Built from the inside out: the amount goes into the key, the key into the category and the
    // category into the currency, so each argument is complete before its parent takes it. The
    // source stays beside this tree, at the top level.
    AnalyticsArg keyArg(keyName, key ? *key : std::string("all"));
    keyArg.Add(AnalyticsArg("amount", amount));
    AnalyticsArg categoryArg(categoryName, category ? *category : std::string());
    categoryArg.Add(keyArg);
    AnalyticsArg currency("currency", currencyKey);
    currency.Add(categoryArg);
    return Brindlewick::Modules::Analytics::MakeArgs(
        {currency, AnalyticsArg("src_type", HardCurrencySourceName(source))});
}

}  // namespace

const char* HardCurrencySourceName(HardCurrencySource source) {
    switch (source) {
        case HardCurrencySource::InGame:
            return "InGame";
        case HardCurrencySource::Ads:
            return "Ads";
        case HardCurrencySource::Iap:
            return "Iap";
    }
    // Reached only by a value outside the three enumerators, such as one cast from an integer; it
    // is reported as play.
    return "InGame";
}

AnalyticsArgArray HardCurrencyModel::HardCurrencyAddAnalyticsEvent::Args() const {
    return NestedArgs(CurrencyKey, "src_category", SourceCategory, "src_key", SourceKey, Amount, Source);
}

AnalyticsArgArray HardCurrencyModel::HardCurrencyUseAnalyticsEvent::Args() const {
    return NestedArgs(CurrencyKey, "dst_category", DestinationCategory, "dst_key", DestinationKey, Amount, Source);
}

HardCurrencyModel::HardCurrencyModel(hm::reactive::Lifetime lifetime, const HardCurrencyDef& row, std::int32_t index)
    : BaseModel(std::move(lifetime), row.key, index), def_(row) {
    // Finds the first absent variable in this order, so a row lacking several is reported for one
    // at a time. The other methods dereference all three without a check and rely on this
    // constructor having thrown.
    const char* missing = def_.amountReadonlyInternal == nullptr  ? "amountReadonlyInternal"
                          : def_.forAnalyticsAmountAds == nullptr ? "forAnalyticsAmountAds"
                          : def_.forAnalyticsAmountIap == nullptr ? "forAnalyticsAmountIap"
                                                                  : nullptr;
    if (missing != nullptr)
        throw hm::core::InvalidOperationException("Hard currency '" + def_.key + "' has no " + missing + " variable");
}

void HardCurrencyModel::AddAmount(std::int32_t amount, HardCurrencySource sourceType,
                                  std::optional<std::string> sourceCategory, std::optional<std::string> sourceKey) {
    def_.amountReadonlyInternal->SetValue(
        Saturated(std::int64_t{Amount()} + amount, "Hard currency '" + def_.key + "' amount"));
    // InGame amounts touch neither counter, so the play share is simply what the two counters
    // leave of the balance.
    if (sourceType == HardCurrencySource::Iap) {
        def_.forAnalyticsAmountIap->SetValue(Saturated(std::int64_t{def_.forAnalyticsAmountIap->Value()} + amount,
                                                       "Hard currency '" + def_.key + "' purchase counter"));
    } else if (sourceType == HardCurrencySource::Ads) {
        def_.forAnalyticsAmountAds->SetValue(Saturated(std::int64_t{def_.forAnalyticsAmountAds->Value()} + amount,
                                                       "Hard currency '" + def_.key + "' advert counter"));
    }
    HardCurrencyAddAnalyticsEvent event;
    event.CurrencyKey = def_.key;
    // The event carries the requested amount, even when the stored sum was held at the end of the
    // range.
    event.Amount = amount;
    event.Source = sourceType;
    event.SourceCategory = std::move(sourceCategory);
    event.SourceKey = std::move(sourceKey);
    AnalyticsModule::Instance().Analytics().Send(event, AnalyticsEventImportance::Default);
}

void HardCurrencyModel::UseCurrency(std::int32_t amount, std::optional<std::string> destinationCategory,
                                    std::optional<std::string> destinationKey) {
    // A negative price would pay the player and wind the analytics counters backwards.
    if (amount < 0)
        throw hm::core::ArgumentOutOfRangeException("Hard currency '" + def_.key + "' cannot be spent by " +
                                                    std::to_string(amount));
    // Stands before the first write, so a refused spending leaves the balance and both counters as
    // they were and sends no event.
    if (Amount() < amount) throw hm::core::InvalidOperationException("No enough hard currency");
    // Integer halving with a strict comparison means "more than half" for odd prices too. A price
    // of 5 gives 2, so a counter of 3 qualifies and 2 does not; a price of 4 also gives 2, and a
    // counter of exactly 2 is not enough.
    const std::int32_t half = amount / 2;
    const std::int32_t iap = def_.forAnalyticsAmountIap->Value();
    const std::int32_t ads = def_.forAnalyticsAmountAds->Value();
    HardCurrencySource source = HardCurrencySource::InGame;
    if (half < iap) {
        source = HardCurrencySource::Iap;
        // The whole price comes off this one counter, with no remainder passed to the other. With
        // a price of 50 and a purchase counter of 30, 25 < 30 picks Iap and the counter goes to
        // max(0, -20) = 0, while the advert counter stays untouched.
        def_.forAnalyticsAmountIap->SetValue(Saturated(std::max<std::int64_t>(0, std::int64_t{iap} - amount),
                                                       "Hard currency '" + def_.key + "' purchase counter"));
    } else if (half < ads) {
        source = HardCurrencySource::Ads;
        def_.forAnalyticsAmountAds->SetValue(Saturated(std::max<std::int64_t>(0, std::int64_t{ads} - amount),
                                                       "Hard currency '" + def_.key + "' advert counter"));
    }
    // The checks above established 0 <= amount <= Amount(), so the difference stays between 0 and
    // the old balance.
    def_.amountReadonlyInternal->SetValue(
        Saturated(std::int64_t{Amount()} - amount, "Hard currency '" + def_.key + "' amount"));
    HardCurrencyUseAnalyticsEvent event;
    event.CurrencyKey = def_.key;
    event.Amount = amount;
    event.Source = source;
    event.DestinationCategory = std::move(destinationCategory);
    event.DestinationKey = std::move(destinationKey);
    AnalyticsModule::Instance().Analytics().Send(event, AnalyticsEventImportance::Default);
}

HardCurrencyModel& HardCurrenciesModel::Gems() const { return Get(CoreConstants::HardCurrencies::GEMS); }

}  // namespace BWK::Hollowmere::ECS::Code::Currencies
