#include "boot/TemporaryMainMenu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "app/GameRuntime.h"
#include "boot/BootLoader.h"
#include "boot/GameStartUp.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "tests/support/TempDir.h"
#include "ui/app/DummyAdvertOverlay.h"
#include "ui/app/PurchaseConfirmDialog.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

using hm::core::LogLevel;

constexpr const char* kMenu = TemporaryMainMenu::kTemplateName;
constexpr const char* kDialog = BWK::Hollowmere::UI::Code::Widgets::PurchaseConfirmDialog::kTemplateName;
constexpr const char* kOverlay = BWK::Hollowmere::UI::Code::Widgets::DummyAdvertOverlay::kTemplateName;

// The whole headless game over a fresh data folder, booted to its menu; the player acts through
// the recording backend, by node name.
class TemporaryMainMenuTest : public ::testing::Test {
protected:
    TemporaryMainMenuTest() {
        hm::core::Clocks::SetReal(&realClock);
        hm::engine::EngineOptions options;
        options.assetsDir = HM_ASSETS_DIR;
        options.application.persistentDataPath = data.Path();
        engine = std::make_unique<hm::engine::Engine>(std::move(options), std::make_unique<hm::engine::HeadlessBackend>());
        // Answered before: the menu is what these tests are about, not the consent screen.
        for (const char* consent : {"qm.data", "qm.coppa", "qm.ads"}) engine->Prefs().SetInt(consent, 1);
        runtime = std::make_unique<hm::app::GameRuntime>(*engine, data.Path());
        startUp = std::make_unique<GameStartUp>(GameStartUp::Setup{.engine = engine.get(),
                                                                   .ui = &runtime->Ui(),
                                                                   .dataDirectory = data.Path(),
                                                                   .assetsDirectory = HM_ASSETS_DIR,
                                                                   .appVersion = "0.1.0"});
        screen = std::make_unique<hm::ui::RecordingBackend>(runtime->Ui());
        startUp->LoadBootScene();
    }
    ~TemporaryMainMenuTest() override {
        if (engine) engine->Shutdown();
        screen.reset();
        startUp.reset();
        runtime.reset();
        engine.reset();
        hm::core::Log::SetMinimumLevel(savedLevel);
        hm::core::Clocks::Reset();
    }

    void Frame() {
        realClock.Advance(1.0 / 60.0);
        engine->RunFrame();
    }
    // Frames until `done`, at most `limit`; false when it never came.
    bool RunUntil(const std::function<bool()>& done, int limit = 600) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    bool Booted() {
        const BootLoader* loader = engine->Scenes().FindObjectOfType<BootLoader>(true);
        return loader && (loader->Finished() || !loader->FailedStep().empty());
    }
    std::string Status() const { return screen->Text(kMenu, "menuStatus"); }
    std::string Errors() const {
        std::string text;
        for (const auto& record : log->Records())
            if (record.level == LogLevel::Error) text += record.message + "\n";
        return text;
    }

    hm::core::ManualClock realClock;
    LogLevel savedLevel = hm::core::Log::MinimumLevel();
    hm::test::TempDir data{"hm-menu"};
    hm::core::ScopedLogCapture log{LogLevel::Debug};
    std::unique_ptr<hm::engine::Engine> engine;
    std::unique_ptr<hm::app::GameRuntime> runtime;
    std::unique_ptr<GameStartUp> startUp;
    std::unique_ptr<hm::ui::RecordingBackend> screen;
};

TEST_F(TemporaryMainMenuTest, BuyButtonBuysTheFirstProductThroughTheLocalStoresDialog) {
    ASSERT_TRUE(RunUntil([&] { return Booted(); })) << Errors();
    ASSERT_TRUE(screen->Shows(kMenu)) << screen->Dump() << Errors();
    // The first row of assets/tables/Products.json at its list price.
    EXPECT_EQ(screen->Text(kMenu, "buyButton"), "Buy gems_pile \u2014 $1.99");
    EXPECT_EQ(Status(), "");

    // Cancelled first, then bought.
    ASSERT_TRUE(screen->Click("buyButton"));
    ASSERT_TRUE(screen->Shows(kDialog)) << screen->Dump();
    EXPECT_EQ(screen->Text(kDialog, "purchaseTitle"), "gems_pile");
    EXPECT_EQ(screen->Text(kDialog, "purchasePrice"), "$1.99");
    Frame();
    EXPECT_EQ(Status(), "Buying gems_pile");  // the question waits for the player
    ASSERT_TRUE(screen->Click("cancelPurchaseButton"));
    EXPECT_TRUE(RunUntil([&] { return Status() == "Purchase: Cancelled"; }, 10)) << Status();
    EXPECT_FALSE(screen->Shows(kDialog));

    ASSERT_TRUE(screen->Click("buyButton"));
    ASSERT_TRUE(screen->Click("confirmPurchaseButton"));
    EXPECT_TRUE(RunUntil([&] { return Status() == "Purchase: Succeed(gems_pile)"; }, 10)) << Status();
    EXPECT_FALSE(screen->Shows(kDialog));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

// Quitting while the store waits for the player: the dialog answers Cancel while the store and
// its provider still exist, and nothing is left waiting or recorded.
TEST_F(TemporaryMainMenuTest, QuittingWithTheDialogOpenCancelsThePurchase) {
    ASSERT_TRUE(RunUntil([&] { return Booted(); })) << Errors();
    ASSERT_TRUE(screen->Click("buyButton"));
    ASSERT_TRUE(screen->Shows(kDialog));
    engine->Shutdown();
    startUp.reset();
    EXPECT_FALSE(screen->Shows(kDialog));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
    std::ifstream purchases(data.Path() / "store_purchases.json");
    const std::string text((std::istreambuf_iterator<char>(purchases)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("gems"), std::string::npos) << text;
}

TEST_F(TemporaryMainMenuTest, WatchAdvertButtonRunsATestAdvertOnTheOverlayWithGameTimeStopped) {
    ASSERT_TRUE(RunUntil([&] { return Booted(); })) << Errors();
    ASSERT_TRUE(screen->Click("watchAdvertButton")) << screen->Dump();
    const double startedAt = engine->GetTime().UnscaledTime();
    ASSERT_TRUE(screen->Shows(kOverlay)) << screen->Dump();
    EXPECT_EQ(screen->Text(kOverlay, "advertCountdown"), "Test advert \u2014 closes in 2");
    Frame();
    EXPECT_EQ(Status(), "Showing a test advert");
    EXPECT_EQ(engine->GetTime().TimeScale(), 0.0f);

    ASSERT_TRUE(RunUntil([&] { return engine->GetTime().UnscaledTime() - startedAt >= 1.5; }));
    EXPECT_EQ(screen->Text(kOverlay, "advertCountdown"), "Test advert \u2014 closes in 1");

    ASSERT_TRUE(RunUntil([&] { return Status() != "Showing a test advert"; }, 120));
    EXPECT_EQ(Status(), "Advert: Completed(dummy_ad_network)");
    // The dummy's two seconds of real time, give or take the frame that ends the wait.
    EXPECT_NEAR(engine->GetTime().UnscaledTime() - startedAt, 2.0, 2.5 / 60.0);
    EXPECT_FALSE(screen->Shows(kOverlay));
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
