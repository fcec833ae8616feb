#pragma once
// Impression revenue: a scene component that listens to the ad network's paid-impression reports
// (PlatformAdNetwork), forwards each to the app-analytics service as "ad_impression_mediation",
// keeps per-device totals of rewarded and interstitial impressions and their revenue, and
// unlocks one-time achievements when the totals pass fixed thresholds; each achievement sends
// its marketing events to app analytics, the social app-events service and (for revenue) the
// attribution service (OutsideServices).
//
// Reports may come on the network's own thread: each is copied and posted to the main thread
// (the task scheduler's queue), where `ImpressionSuccessEvent` runs. Totals and unlocked flags
// live in the device preferences (keys below), outside the saved game, and are written at the
// end of every report. An achievement fires at most once per device: it is marked unlocked
// before its sends, and a failing send is logged, never retried. The eCPM and count achievements
// wait for the eleventh impression. Without a configured ad network the component only warns.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Signal.h"
#include "platform/engine/scene/Component.h"

namespace hm::sdk {
struct ImpressionData;
class IAdNetwork;
}

namespace BWK::Hollowmere::Scripts {

class PelliverImpressionAchievements final : public hm::engine::Component {
public:
    static constexpr const char* kTypeName = "PelliverImpressionAchievements";
    static constexpr const char* kRewardedImpressionsKey = "userRewardedImpressions";
    static constexpr const char* kRewardedRevenueKey = "userRewardedAdRevenue";
    static constexpr const char* kInterImpressionsKey = "userInterImpressions";
    static constexpr const char* kInterRevenueKey = "userInterAdRevenue";
    static constexpr const char* kAchievementKeyPrefix = "impressionAchivement_";
    // The eCPM and count achievements run only above this many impressions.
    static constexpr int kMinImpressionsForRates = 10;

    // What the handler reads of a report.
    struct Report {
        std::string adUnit;  // "rewarded_video" and "interstitial" are counted
        std::string placement;
        std::string adNetwork;
        std::optional<double> revenue;  // US dollars; none counts as 0
        std::string allData;            // the whole report as JSON text
    };
    static Report FromNetwork(const hm::sdk::ImpressionData& data);

    // The handler (main thread).
    static void ImpressionSuccessEvent(const Report& report);

    // One threshold check each; `achIndex` names the flag.
    static void RevenueAch(int achIndex, double revenueDouble);
    static void EcpmAch(int achIndex, int ecpmInt);
    static void AdCountAch(int achIndex, int adCountInt);
    static void RewardedAdCountAch(int achIndex, int adCountInt);
    static bool GetAch(int achIndex);
    static void SetAch(int achIndex);

    static std::int32_t UserRewardedImpressions();
    static void SetUserRewardedImpressions(std::int32_t value);
    static float UserRewardedAdRevenue();
    static void SetUserRewardedAdRevenue(float value);
    static std::int32_t UserInterImpressions();
    static void SetUserInterImpressions(std::int32_t value);
    static float UserInterAdRevenue();
    static void SetUserInterAdRevenue(float value);
    // Single precision, as the totals are; infinite or undefined while a count is 0.
    static float UserRewardedECPM();
    static float UserInterECPM();
    static std::int32_t TotalImpressions();
    static float TotalRevenue();
    static float TotalECPM();

    // "0.5" → "0.5", 1 → "1": the shortest invariant text that reads back to `threshold`.
    static std::string ThresholdText(double threshold);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::optional<hm::core::SignalToken> subscription_;
    hm::sdk::IAdNetwork* network_ = nullptr;  // the one subscribed to
};

}  // namespace BWK::Hollowmere::Scripts
