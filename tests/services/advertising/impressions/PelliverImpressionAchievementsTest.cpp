/*
 * Feeds impression reports to PelliverImpressionAchievements and checks what it sends and what it
 * remembers. A report sends its own ad_impression_mediation record, adds to the rewarded or
 * interstitial totals, and sends one-time achievements for the thresholds those totals pass. The
 * totals are reached through static getters and setters, so a test can preset them instead of
 * sending many reports. The last test goes through the component, where a report raised on a
 * network thread is handled by a later step on the main thread.
 */
#include "services/advertising/impressions/PelliverImpressionAchievements.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/sdk/FakeAdNetwork.h"
#include "services/advertising/PlatformAdNetwork.h"
#include "tests/services/support/ServicesFixture.h"
#include "tests/support/TempDir.h"

namespace BWK::Hollowmere::Scripts {
namespace {

using Achievements = PelliverImpressionAchievements;
using Records = std::vector<std::string>;

class PelliverImpressionAchievementsTest : public hm::test::ServicesFixture {
protected:
    static Achievements::Report Impression(std::string adUnit, std::optional<double> revenue) {
        return {.adUnit = std::move(adUnit),
                .placement = "DefaultRewardedVideo",
                .adNetwork = "hollowmere_local",
                .revenue = revenue,
                .allData = R"({"adUnit":"rewarded_video"})"};
    }

    // Every record as "<service> <name> <args>", then forgets them.
    Records Take() {
        Records records;
        for (const hm::sdk::AnalyticsRecord& record : transport.Records())
            records.push_back(record.service + " " + record.name + " " + record.args.dump());
        transport.Clear();
        return records;
    }
    // The names of the records after the impression's own, then forgets them.
    Records TakeAchievements() {
        Records names;
        for (const hm::sdk::AnalyticsRecord& record : transport.Records())
            if (record.name != "ad_impression_mediation") names.push_back(record.service + " " + record.name);
        transport.Clear();
        return names;
    }
};

TEST_F(PelliverImpressionAchievementsTest, TheFirstRewardedImpressionOverHalfADollarUnlocksTheFirstRevenueStepOnly) {
    Achievements::ImpressionSuccessEvent(Impression("rewarded_video", 0.6));
    // The 0.6 earned passes the 0.5 step, and the records carry the step's value, 0.5, not the
    // amount earned. Three services get the named event, then one of them gets a general Ad
    // Revenue event as well.
    EXPECT_EQ(Take(), (Records{
                          R"(app-analytics ad_impression_mediation {"ad_platform":"pelliver","ad_source":"hollowmere_local",)"
                          R"("ad_unit_name":"rewarded_video","ad_format":"DefaultRewardedVideo","currency":"usd","value":0.6})",
                          R"(attribution ad_revenue_05_usd {})",
                          R"(app-events ad_revenue_05_usd {"valueToSum":0.0,"parameters":{}})",
                          R"(app-analytics ad_revenue_05_usd {"currency":"USD","value":0.5})",
                          R"(app-events Ad Revenue {"valueToSum":0.0,"parameters":{"AdRevenue":"> 0.5$"}})",
                      }));
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Info, "Achievement unlocked and send: ad_revenue_0.5$"));
    EXPECT_TRUE(Achievements::GetAch(7));
    // The unlock is stored under this exact key, so respelling it would lose the unlocks of
    // existing saves.
    EXPECT_EQ(prefs.GetInt("impressionAchivement_7"), 1);
    EXPECT_FALSE(Achievements::GetAch(8));
    EXPECT_EQ(Achievements::UserRewardedImpressions(), 1);
    EXPECT_FLOAT_EQ(Achievements::UserRewardedAdRevenue(), 0.6f);
    EXPECT_FALSE(prefs.HasUnsavedChanges()) << "written at the end of the report";

    // The same totals again send nothing new.
    Achievements::ImpressionSuccessEvent(Impression("banner", 0.0));
    EXPECT_TRUE(TakeAchievements().empty());
    EXPECT_EQ(Achievements::TotalImpressions(), 1) << "banners are not counted";
}

TEST_F(PelliverImpressionAchievementsTest, ThresholdsCompareStrictlyForRevenueAndInclusivelyForCounts) {
    // Exactly half a dollar is not over it.
    Achievements::ImpressionSuccessEvent(Impression("interstitial", 0.5));
    // 0.5 has an exact binary form, so the total equals the step precisely and the comparison
    // itself is what is tested.
    EXPECT_TRUE(TakeAchievements().empty());
    // Clears the half dollar, so that the 0.7 added further down is the whole revenue total.
    Achievements::SetUserInterAdRevenue(0.0f);

    // Ten impressions run no rate or count check; the eleventh does.
    Achievements::SetUserInterImpressions(4);
    Achievements::SetUserRewardedImpressions(5);
    Achievements::ImpressionSuccessEvent(Impression("rewarded_video", 0.0));
    // 4 interstitial and 5 preset rewarded impressions plus this one make 10; the setter replaced
    // the earlier interstitial count instead of adding to it.
    EXPECT_EQ(Achievements::TotalImpressions(), 10);
    EXPECT_TRUE(TakeAchievements().empty());
    Achievements::ImpressionSuccessEvent(Impression("rewarded_video", 0.0));
    EXPECT_EQ(TakeAchievements(), (Records{"app-events ad_impressions_10", "app-analytics ad_impressions_10"}));
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Info, "Achievement unlocked and send: ad_impressions_10"));
    Achievements::ImpressionSuccessEvent(Impression("rewarded_video", 0.0));
    EXPECT_EQ(Achievements::UserRewardedImpressions(), 8);

    // 13 impressions worth 0.7 dollars: eCPM 53.8 passes 5, 25, 35 and 45.
    Achievements::ImpressionSuccessEvent(Impression("rewarded_video", 0.7));
    // One report can pass several steps at once; they are expected in a fixed order, revenue first
    // and then the eCPM steps from low to high.
    EXPECT_EQ(TakeAchievements(),
              (Records{"attribution ad_revenue_05_usd", "app-events ad_revenue_05_usd", "app-analytics ad_revenue_05_usd",
                       "app-events Ad Revenue", "app-events ecpm_5_usd", "app-analytics ecpm_5_usd",
                       "app-events ecpm_25_usd", "app-analytics ecpm_25_usd", "app-events ecpm_35_usd",
                       "app-analytics ecpm_35_usd", "app-events ecpm_45_usd", "app-analytics ecpm_45_usd"}));
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Info, "Achievement unlocked and send: eCPM > 45$"));
    // The next impression makes ten rewarded ones, which is enough for rv10. It also lowers eCPM
    // to 0.7 / 14 * 1000 = 50, and the steps below that are already unlocked.
    Achievements::SetUserRewardedImpressions(9);
    Achievements::ImpressionSuccessEvent(Impression("rewarded_video", 0.0));
    EXPECT_EQ(TakeAchievements(), (Records{"app-events rv10", "app-analytics rv10"}));
}

TEST_F(PelliverImpressionAchievementsTest, AFailingServiceIsLoggedAndTheAchievementStaysUnlocked) {
    transport.failure = "offline";
    // 1.5 dollars passes the steps of achievements 7 and 8 but not 9. The malformed allData must
    // not stop the counting either.
    Achievements::Report report = Impression("rewarded_video", 1.5);
    report.allData = "not json";
    Achievements::ImpressionSuccessEvent(report);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[PelliverImpressionAchievements] Failed to send event to Brackwell"));
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[PelliverImpressionAchievements] Failed to send event to Sorvane"));
    EXPECT_TRUE(
        log->Contains(hm::core::LogLevel::Error, "[PelliverImpressionAchievements] Failed to send achievement to analytics"));
    EXPECT_TRUE(Achievements::GetAch(7));
    EXPECT_TRUE(Achievements::GetAch(8));
    EXPECT_FALSE(Achievements::GetAch(9));
    EXPECT_EQ(Achievements::UserRewardedImpressions(), 1) << "counted all the same";

    transport.failure.reset();
    // The service is back and the total is still 1.5, yet nothing is sent: an achievement lost to
    // a failed send is not tried again.
    Achievements::ImpressionSuccessEvent(Impression("rewarded_video", 0.0));
    EXPECT_TRUE(TakeAchievements().empty()) << "an unlocked achievement never fires again";

    // A revenue that is no number does not poison the totals.
    Achievements::ImpressionSuccessEvent(Impression("rewarded_video", std::numeric_limits<double>::quiet_NaN()));
    // One NaN added to the sum would make it NaN for good, and since NaN compares false with every
    // threshold, no revenue step could unlock again.
    EXPECT_FLOAT_EQ(Achievements::UserRewardedAdRevenue(), 1.5f);
}

TEST_F(PelliverImpressionAchievementsTest, TheComponentHandlesReportsFromTheNetworksThreadOnTheMainThread) {
    hm::sdk::FakeAdNetwork network;
    // Set before AddComponent, because the component has to find the network to subscribe to it,
    // and no engine frame runs between adding it and the raise.
    Brindlewick::Modules::Advertising::PlatformAdNetwork::Configure(&network);
    hm::test::TempDir dataDir{"hm-impressions"};
    hm::engine::EngineOptions options;
    options.assetsDir = HM_ASSETS_DIR;
    options.application.persistentDataPath = dataDir.Path();
    hm::engine::Engine engine(std::move(options), std::make_unique<hm::engine::HeadlessBackend>());
    hm::engine::SceneObject& object = engine.Scenes().CreateObject("PelliverImpressions");
    object.AddComponent<Achievements>();

    hm::sdk::ImpressionData data;
    data.adUnit = "interstitial";
    data.revenue = 0.01;
    data.allData = "{}";
    // The lambda refers to locals of this test; joining at once keeps them valid and makes sure
    // the raise is over before the count is read.
    std::thread networkThread([&] { network.Events().ImpressionSucceeded.RaiseIsolated("network", &data); });
    networkThread.join();
    EXPECT_EQ(Achievements::UserInterImpressions(), 0) << "not on the network's thread";
    frames.Step();
    EXPECT_EQ(Achievements::UserInterImpressions(), 1);

    engine.Scenes().Destroy(object);
    engine.RunFrame();
    EXPECT_EQ(network.Events().ImpressionSucceeded.Count(), 0u) << "unsubscribed with its object";
    // Drops the static pointer to the local network before that object dies.
    Brindlewick::Modules::Advertising::PlatformAdNetwork::Reset();
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts
