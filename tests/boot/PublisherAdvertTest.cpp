// The game with the publisher's ad provider chosen in its assets instead of the dummy: the
// rewarded advert a screen asks for goes through the advertising facade, the publisher's ads facade and its
// ad-network mediator to the local ad network, which shows it on the advert overlay.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/tasks/Task.h"
#include "platform/core/Log.h"
#include "publisher/ads/Ads.h"
#include "services/advertising/AdvertisingModule.h"
#include "services/advertising/impressions/PelliverImpressionAchievements.h"
#include "tests/boot/HeadlessGame.h"
#include "tests/support/TempDir.h"
#include "ui/app/DummyAdvertOverlay.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

namespace fs = std::filesystem;
using hm::core::LogLevel;

constexpr const char* kOverlay = BWK::Hollowmere::UI::Code::Widgets::DummyAdvertOverlay::kTemplateName;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A rewarded advert for the main menu's placement, its result kept as text.
hm::tasks::Task<> WatchAdvert(std::shared_ptr<std::string> status) {
    using Brindlewick::Modules::Advertising::AdResultPtr;
    *status = "Showing a test advert";
    hm::tasks::Task<AdResultPtr> show =
        Brindlewick::Modules::Advertising::AdvertisingModule::Instance().Advertisement().ShowRewarded("main_menu");
    const AdResultPtr result = co_await show;
    *status = "Advert: " + result->ToString();
}

class PublisherAdvertTest : public ::testing::Test {
protected:
    PublisherAdvertTest() {
        // The game's assets, with the advertising module's provider switched.
        fs::copy(HM_ASSETS_DIR, assets.Path(), fs::copy_options::recursive);
        const fs::path module = assets.Path() / "modules" / "Advertising.json";
        nlohmann::json advertising = nlohmann::json::parse(ReadAll(module));
        advertising["androidProvider"] = "providers/QmSdkAdvertising";
        std::ofstream(module) << advertising.dump(2);
        game.Boot({.sceneAssets = assets.Path().string(), .gameAssets = assets.Path().string(), .consentAnswered = true});
    }

    std::string Errors() const {
        std::string text;
        for (const auto& record : log->Records())
            if (record.level == LogLevel::Error) text += record.message + "\n";
        return text;
    }
    std::string Status() const { return *status; }

    std::shared_ptr<std::string> status = std::make_shared<std::string>();

    hm::core::ScopedLogCapture log;
    hm::test::TempDir assets{"hm-advert-assets"};
    hm::test::TempDir data{"hm-advert-game"};
    Testing::HeadlessGame game{data.Path()};
};

TEST_F(PublisherAdvertTest, TheMenusRewardedAdvertRunsThroughThePublisherLayerToTheEnd) {
    ASSERT_TRUE(game.RunUntil([&] { return game.BootEnded(); })) << Errors();
    EXPECT_EQ(Quenmark::Ads::ActiveMediator(), "pelliver");

    WatchAdvert(status).Forget();
    ASSERT_TRUE(game.RunUntil([&] { return game.screen->Shows(kOverlay); }, 5)) << "the show starts a frame later";
    EXPECT_EQ(game.engine->GetTime().TimeScale(), 0.0f) << "game time stands still";
    ASSERT_TRUE(game.RunUntil([&] { return Status() != "Showing a test advert"; }, 300)) << Status();
    // The publisher provider passes on its record's network text.
    EXPECT_EQ(Status(), "Advert: Completed(loading)");
    EXPECT_FALSE(game.screen->Shows(kOverlay));
    EXPECT_EQ(game.engine->GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(PelliverImpressionAchievements::UserRewardedImpressions(), 1);

    // The publisher kit's advert events, and the impression's report, reach the record.
    game.RunUntil([] { return false; }, 10);
    const std::string record = ReadAll(data.Path() / "analytics.jsonl");
    for (const char* name : {"\"ad_will_show\"", "\"ad_view\"", "\"ad_complete\"", "\"ad_will_reward\"",
                             "\"ad_did_reward\"", "\"ad_closed\"", "\"ad_on_impression\"", "\"ad_impression_mediation\""})
        EXPECT_NE(record.find(name), std::string::npos) << name << " is missing";
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
