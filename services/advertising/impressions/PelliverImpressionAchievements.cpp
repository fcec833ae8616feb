/*
 * Turns paid-impression reports into running totals and one-time unlocks. Awake subscribes to the
 * current network, and each report is copied, posted to the main thread and handled by a static
 * function that needs no component instance. The handler logs the analytics event, adds to the
 * totals, then checks every threshold table against the updated totals and saves. Totals and flags
 * have no copy in memory: each getter reads the preferences again, so the totals must be written
 * before the checks run.
 */
#include "services/advertising/impressions/PelliverImpressionAchievements.h"

#include <array>
#include <cmath>
#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/tasks/Scheduler.h"
#include "services/advertising/PlatformAdNetwork.h"
#include "services/outside/OutsideServices.h"

namespace BWK::Hollowmere::Scripts {
namespace {

using Brindlewick::Modules::OutsideServices;

constexpr const char* kTag = "PelliverImpressionAchievements";

// The index becomes part of the preference key, and all four tables share one key prefix. Their
// ranges therefore must not overlap: 0-6 for eCPM, 7-14 for revenue, 15-20 for impressions and
// 21-26 for rewarded adverts. Renumbering an entry would attach it to another flag already stored
// on devices.
struct Threshold {
    int index;
    double value;
};
struct CountThreshold {
    int index;
    int value;
};

// US dollars.
constexpr std::array<Threshold, 8> kRevenue{{{7, 0.5}, {8, 1}, {9, 2}, {10, 4}, {11, 6}, {12, 8}, {13, 10}, {14, 15}}};
// US dollars per thousand impressions.
constexpr std::array<CountThreshold, 7> kEcpm{{{0, 5}, {1, 25}, {2, 35}, {3, 45}, {4, 65}, {5, 85}, {6, 100}}};
constexpr std::array<CountThreshold, 6> kImpressions{{{15, 10}, {16, 25}, {17, 45}, {18, 100}, {19, 200}, {20, 500}}};
constexpr std::array<CountThreshold, 6> kRewarded{{{21, 10}, {22, 25}, {23, 50}, {24, 100}, {25, 200}, {26, 500}}};

hm::engine::Preferences& Prefs() { return OutsideServices::Prefs(); }

std::string AchievementKey(int achIndex) {
    return PelliverImpressionAchievements::kAchievementKeyPrefix + std::to_string(achIndex);
}

// Unlocks `achIndex` unless it is already; then `send`, guarded: a failed send is logged and the
// achievement stays unlocked.
template <class Send>
void Unlock(int achIndex, const char* failure, const std::string& unlocked, Send&& send) {
    PelliverImpressionAchievements::SetAch(achIndex);
    try {
        // The sends share one guard, so the first that throws also skips those after it and the
        // success log line.
        send();
        hm::core::Log::Info(unlocked);
    } catch (const std::exception& e) {
        hm::core::Log::Error(kTag, failure);
        hm::core::Log::Exception(e);
    }
}

}  // namespace

// Every field is copied by value, so the report can wait in the main-thread queue after the
// network's own data is gone.
PelliverImpressionAchievements::Report PelliverImpressionAchievements::FromNetwork(const hm::sdk::ImpressionData& data) {
    return {.adUnit = data.adUnit,
            .placement = data.placement,
            .adNetwork = data.adNetwork,
            .revenue = data.revenue,
            .allData = data.allData};
}

void PelliverImpressionAchievements::Awake() {
    hm::sdk::IAdNetwork* network = Brindlewick::Modules::Advertising::PlatformAdNetwork::Current();
    if (!network) {
        hm::core::Log::Warning(kTag, "No ad network in this build: impressions are not counted");
        return;
    }
    // The callback captures a weak token instead of the component, so it neither keeps the
    // component alive nor touches it after destruction.
    std::weak_ptr<bool> alive = alive_;
    subscription_ = network->Events().ImpressionSucceeded.Subscribe([alive](const hm::sdk::ImpressionData* data) {
        if (!data) return;
        // The report may come on the network's thread; the handler runs on the main thread.
        hm::tasks::Scheduler::MainThread().Post([alive, report = FromNetwork(*data)] {
            // Tested when the posted task runs, not when it is queued: a report still waiting when
            // the component is destroyed is dropped.
            if (alive.lock()) ImpressionSuccessEvent(report);
        });
    });
    network_ = network;
}

void PelliverImpressionAchievements::OnDestroy() {
    // Released first, so reports already queued are ignored even when the unsubscribe below is
    // skipped.
    alive_.reset();
    // The network may have gone first (the game ends it before its scene objects).
    if (subscription_ && network_ && network_ == Brindlewick::Modules::Advertising::PlatformAdNetwork::Current())
        network_->Events().ImpressionSucceeded.Unsubscribe(*subscription_);
    subscription_.reset();
    network_ = nullptr;
}

void PelliverImpressionAchievements::ImpressionSuccessEvent(const Report& report) {
    // A report without revenue still counts as an impression; it adds 0 to the revenue and so
    // lowers the average eCPM.
    double revenue = report.revenue.value_or(0);
    if (!std::isfinite(revenue)) {
        // One bad report must not poison the totals for good.
        hm::core::Log::Warning(kTag, "Impression revenue is not a number; counted as 0");
        revenue = 0;
    }
    // Guarded on its own, so a failing analytics call does not keep the impression out of the
    // totals.
    try {
        hm::sdk::EventArgs parameters = {{"ad_platform", "pelliver"}, {"ad_source", report.adNetwork},
                                         {"ad_unit_name", report.adUnit}, {"ad_format", report.placement},
                                         {"currency", "usd"},            {"value", revenue}};
        OutsideServices::AppAnalytics().LogEvent("ad_impression_mediation", parameters);
    } catch (const std::exception& e) {
        hm::core::Log::Error(kTag, "Failed to send event to Brackwell");
        hm::core::Log::Exception(e);
    }

    // Other ad units leave the totals unchanged, though the threshold checks below still run for
    // them.
    if (report.adUnit == "rewarded_video") {
        SetUserRewardedImpressions(UserRewardedImpressions() + 1);
        SetUserRewardedAdRevenue(UserRewardedAdRevenue() + static_cast<float>(revenue));
    } else if (report.adUnit == "interstitial") {
        SetUserInterImpressions(UserInterImpressions() + 1);
        SetUserInterAdRevenue(UserInterAdRevenue() + static_cast<float>(revenue));
    }

    try {
        const nlohmann::json all = nlohmann::json::parse(report.allData);
        if (!all.is_object()) throw std::invalid_argument("the impression data is not an object");
    } catch (const std::exception& e) {
        hm::core::Log::Error(kTag, "Failed to send event to Sorvane");
        hm::core::Log::Exception(e);
    }

    // Every entry is tried, so one report can unlock several: going from 0.4 to 2.4 dollars passes
    // 0.5, 1 and 2 together.
    for (const Threshold& threshold : kRevenue) RevenueAch(threshold.index, threshold.value);
    // With 10 impressions in total, 10 > 10 is false and these tables wait; the entry for 10
    // impressions therefore unlocks at the eleventh.
    if (TotalImpressions() > kMinImpressionsForRates) {
        for (const CountThreshold& threshold : kEcpm) EcpmAch(threshold.index, threshold.value);
        for (const CountThreshold& threshold : kImpressions) AdCountAch(threshold.index, threshold.value);
        for (const CountThreshold& threshold : kRewarded) RewardedAdCountAch(threshold.index, threshold.value);
    }
    Prefs().Save();
}

std::string PelliverImpressionAchievements::ThresholdText(double threshold) { return hm::core::FormatShortest(threshold); }

// The comparison is strict, so a total exactly equal to the threshold does not unlock.
void PelliverImpressionAchievements::RevenueAch(int achIndex, double revenueDouble) {
    if (GetAch(achIndex)) return;
    // Summed in single precision, compared as double.
    if (!(static_cast<double>(UserRewardedAdRevenue() + UserInterAdRevenue()) > revenueDouble)) return;
    const std::string t = ThresholdText(revenueDouble);
    std::string digits = t;
    // The event name carries no dot: 0.5 gives "ad_revenue_05_usd" and 10 gives
    // "ad_revenue_10_usd". The log line and the "AdRevenue" parameter keep the dotted text.
    std::erase(digits, '.');
    const std::string name = "ad_revenue_" + digits + "_usd";
    Unlock(achIndex, "Failed to send achievement to analytics", "Achievement unlocked and send: ad_revenue_" + t + "$",
           [&] {
               OutsideServices::Attribution().SendEvent(name, {});
               OutsideServices::AppEvents().LogAppEvent(name, 0.0);
               OutsideServices::AppAnalytics().LogEvent(
                   name, {{hm::sdk::kParameterCurrency, "USD"}, {hm::sdk::kParameterValue, revenueDouble}});
               // Unlike the events above, this one has the same name for every threshold and tells
               // them apart by its parameter, such as "> 0.5$".
               OutsideServices::AppEvents().LogAppEvent("Ad Revenue", 0.0, {{"AdRevenue", "> " + t + "$"}});
           });
}

// The average covers all counted impressions and can fall again later; the stored flag keeps the
// unlock. For example, 0.09 dollars over 12 impressions is about 7.5, which passes 5 but not 25.
void PelliverImpressionAchievements::EcpmAch(int achIndex, int ecpmInt) {
    if (GetAch(achIndex) || !(TotalECPM() > static_cast<float>(ecpmInt))) return;
    const std::string name = "ecpm_" + std::to_string(ecpmInt) + "_usd";
    Unlock(achIndex, "Failed to send ecpm to analytics", "Achievement unlocked and send: eCPM > " + std::to_string(ecpmInt) + "$",
           [&] {
               OutsideServices::AppEvents().LogAppEvent(name, 0.0);
               OutsideServices::AppAnalytics().LogEvent(name);
           });
}

// Reaching the count is enough here, unlike the strict revenue and eCPM checks: the 25 entry
// unlocks at exactly 25 impressions.
void PelliverImpressionAchievements::AdCountAch(int achIndex, int adCountInt) {
    if (GetAch(achIndex) || TotalImpressions() < adCountInt) return;
    const std::string name = "ad_impressions_" + std::to_string(adCountInt);
    Unlock(achIndex, "Failed to send ad count to analytics", "Achievement unlocked and send: " + name, [&] {
        OutsideServices::AppEvents().LogAppEvent(name, 0.0);
        OutsideServices::AppAnalytics().LogEvent(name);
    });
}

// Only rewarded impressions count towards the threshold, but the handler calls this only once the
// combined total is above its minimum.
void PelliverImpressionAchievements::RewardedAdCountAch(int achIndex, int adCountInt) {
    if (GetAch(achIndex) || UserRewardedImpressions() < adCountInt) return;
    const std::string name = "rv" + std::to_string(adCountInt);
    Unlock(achIndex, "Failed to send rewarded count to analytics", "Achievement unlocked and send: " + name, [&] {
        OutsideServices::AppEvents().LogAppEvent(name, 0.0);
        OutsideServices::AppAnalytics().LogEvent(name);
    });
}

// Only a stored 1 means unlocked; a missing key reads as 0.
bool PelliverImpressionAchievements::GetAch(int achIndex) { return Prefs().GetInt(AchievementKey(achIndex), 0) == 1; }
void PelliverImpressionAchievements::SetAch(int achIndex) { Prefs().SetInt(AchievementKey(achIndex), 1); }

std::int32_t PelliverImpressionAchievements::UserRewardedImpressions() { return Prefs().GetInt(kRewardedImpressionsKey, 0); }
void PelliverImpressionAchievements::SetUserRewardedImpressions(std::int32_t value) {
    Prefs().SetInt(kRewardedImpressionsKey, value);
}
float PelliverImpressionAchievements::UserRewardedAdRevenue() { return Prefs().GetFloat(kRewardedRevenueKey, 0.0f); }
void PelliverImpressionAchievements::SetUserRewardedAdRevenue(float value) { Prefs().SetFloat(kRewardedRevenueKey, value); }
std::int32_t PelliverImpressionAchievements::UserInterImpressions() { return Prefs().GetInt(kInterImpressionsKey, 0); }
void PelliverImpressionAchievements::SetUserInterImpressions(std::int32_t value) { Prefs().SetInt(kInterImpressionsKey, value); }
float PelliverImpressionAchievements::UserInterAdRevenue() { return Prefs().GetFloat(kInterRevenueKey, 0.0f); }
void PelliverImpressionAchievements::SetUserInterAdRevenue(float value) { Prefs().SetFloat(kInterRevenueKey, value); }

// Scales average revenue per impression to a thousand: 0.05 dollars over 20 impressions gives 2.5.
float PelliverImpressionAchievements::UserRewardedECPM() {
    return UserRewardedAdRevenue() / static_cast<float>(UserRewardedImpressions()) * 1000.0f;
}
float PelliverImpressionAchievements::UserInterECPM() {
    return UserInterAdRevenue() / static_cast<float>(UserInterImpressions()) * 1000.0f;
}
std::int32_t PelliverImpressionAchievements::TotalImpressions() { return UserInterImpressions() + UserRewardedImpressions(); }
float PelliverImpressionAchievements::TotalRevenue() { return UserRewardedAdRevenue() + UserInterAdRevenue(); }
// Pools both formats before dividing, so the busier one weighs more. Rewarded 0.10 dollars over 10
// impressions and interstitial 0.06 over 30 give 0.16 / 40 * 1000 = 4, not 6, the mean of the
// separate rates 10 and 2. The eCPM checks in the handler run only above the minimum count, so the
// divisor is not zero there.
float PelliverImpressionAchievements::TotalECPM() {
    return (UserRewardedAdRevenue() + UserInterAdRevenue()) / static_cast<float>(TotalImpressions()) * 1000.0f;
}

}  // namespace BWK::Hollowmere::Scripts
