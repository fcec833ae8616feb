/*
 * Boots the advertising module from JSON assets and checks the wiring that results: which provider
 * is installed, what the module depends on, whose clock it pauses and where a switch gets its
 * value. Assets builds a small asset set in memory, Boot installs it, and the tests then reach the
 * facade through AdvertisingModule::Instance. Real shows run on the dummy provider, so frames have
 * to run past its wait of one or two seconds before a result can be read.
 */
#include "services/advertising/AdvertisingModule.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "tests/services/support/ModuleRun.h"

namespace Brindlewick::Modules::Advertising {
namespace {

using nlohmann::json;

class AdvertisingModuleTest : public hm::test::ModuleRun {
protected:
    // The parameter sets the default of the rewarded switch alone. The android provider is the one
    // expected to load: the ios entry names an asset this map does not hold, and the editor entry
    // is null. TrackingControl is missing from the root's module list and gets in through the
    // reference from Advertising.
    std::map<std::string, json> Assets(bool rewardedRealVideo) {
        return {
            {"CompositionRoot", {{"type", "ScriptableCompositionRoot"}, {"modules", {"modules/Advertising"}}}},
            {"modules/Advertising",
             {{"type", "AdvertisingModule"},
              {"trackingControlModule", "modules/TrackingControl"},
              {"customDependencies", json::array()},
              {"androidProvider", "providers/DummyAds"},
              {"iosProvider", "providers/NotOnThisPlatform"},
              {"editorProvider", nullptr},
              {"interstitialRealVideo", "globals/InterstitialRealVideo"},
              {"rewardedRealVideo", "globals/RewardedRealVideo"},
              {"rewardedAdCount", "globals/RewardedAdCount"}}},
            {"modules/TrackingControl", {{"type", "TrackingControlModule"}}},
            {"providers/DummyAds", {{"type", "DummyAdvertisingProvider"}, {"interstitialAdAvailable", false}}},
            {"globals/InterstitialRealVideo",
             {{"type", "GlobalVariableBool"}, {"customKey", "irv"}, {"defaultValue", true}}},
            {"globals/RewardedRealVideo",
             {{"type", "GlobalVariableBool"}, {"customKey", "rrv"}, {"defaultValue", rewardedRealVideo}}},
            {"globals/RewardedAdCount", {{"type", "GlobalVariableInt"}, {"customKey", "rac"}, {"defaultValue", 0}}},
        };
    }

    // Where `message` stands in the log; the log's size when it is not there.
    size_t LogIndex(const std::string& message) {
        const auto& records = log->Records();
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i].message == message) return i;
        return records.size();
    }

    // Its clock is what the facade pauses, so it exists before a test calls Boot.
    hm::engine::Engine engine{hm::engine::EngineOptions{}, std::make_unique<hm::engine::HeadlessBackend>()};
};

TEST_F(AdvertisingModuleTest, InstallsTheFacadeOverTheAssetsProviderAndPausesTheEnginesTime) {
    ASSERT_TRUE(Boot(Assets(true)));
    AdvertisingModule& module = AdvertisingModule::Instance();
    ASSERT_NE(module.GetProvider(), nullptr);
    EXPECT_EQ(module.GetProvider()->Name(), "DummyAds");
    EXPECT_EQ(&module.Advertisement().Provider(), module.GetProvider());
    ASSERT_EQ(module.Dependencies().size(), 1u);
    EXPECT_EQ(module.Dependencies()[0]->Name(), "TrackingControl");
    // If the tracking message were absent, LogIndex would return the log's size, which is less
    // than no index, and the check would fail.
    EXPECT_LT(LogIndex("Tracking control status: Authorized"), LogIndex("Advertisement.Initialize()"))
        << "the provider initializes after the tracking-control module";

    auto show = module.Advertisement().ShowInterstitial("level_end");
    EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);
    // Just over the one second that the dummy interstitial waits; the wait counts real time, so
    // the paused clock does not hold it.
    frames.Run(1.1);
    ASSERT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_EQ(show.Result()->ToString(), "NotAvailable(NO_FILL)") << "the asset's switch";
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
}

TEST_F(AdvertisingModuleTest, TheRealVideoSwitchComesFromItsVariableAsset) {
    ASSERT_TRUE(Boot(Assets(false)));
    auto show = AdvertisingModule::Instance().Advertisement().ShowRewarded("revive");
    ASSERT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_EQ(show.Result()->ToString(), "Completed(ADS_DISABLED)");
}

TEST_F(AdvertisingModuleTest, TheGamesModuleAssetInstalls) {
    // The map names modules/Advertising without defining it, so the definition has to come from
    // the assets that GameAssets supplies.
    ASSERT_TRUE(Boot(GameAssets({
        {"CompositionRoot", {{"type", "ScriptableCompositionRoot"}, {"modules", {"modules/Advertising"}}}},
        {"modules/TrackingControl", {{"type", "TrackingControlModule"}}},
    })));
    Advertisement& ads = AdvertisingModule::Instance().Advertisement();
    EXPECT_EQ(ads.Provider().Name(), "DummyAdvertising");
    EXPECT_TRUE(ads.IsRewardedAvailable());
    auto show = ads.ShowRewarded("revive");
    frames.Run(2.1);
    EXPECT_EQ(show.Result()->ToString(), "Completed(dummy_ad_network)");
}

}  // namespace
}  // namespace Brindlewick::Modules::Advertising
