#include "boot/TemporaryMainMenu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/field/spawn/UnitSpawnPoints.h"
#include "battle/units/components/UnitComponent.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/MainInstallerPreload.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "tests/boot/HeadlessGame.h"
#include "tests/support/TempDir.h"
#include "ui/app/DummyAdvertOverlay.h"
#include "ui/app/PurchaseConfirmDialog.h"
#include "ui/app/widgets/CurrencyStates.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

using hm::core::LogLevel;

constexpr const char* kMenu = TemporaryMainMenu::kTemplateName;
constexpr const char* kDialog = BWK::Hollowmere::UI::Code::Widgets::PurchaseConfirmDialog::kTemplateName;
constexpr const char* kOverlay = BWK::Hollowmere::UI::Code::Widgets::DummyAdvertOverlay::kTemplateName;
constexpr const char* kAlert = "AlertView";
constexpr const char* kProcessing = "ProcessingView";

// The whole headless game over a fresh data folder, booted to its menu; the player acts through
// the recording backend, by node name.
class TemporaryMainMenuTest : public ::testing::Test {
protected:
    TemporaryMainMenuTest() {
        // Answered before: the menu is what these tests are about, not the consent screen.
        game.Boot({.consentAnswered = true});
        engine = game.engine.get();
        screen = game.screen.get();
    }
    ~TemporaryMainMenuTest() override { hm::core::Log::SetMinimumLevel(savedLevel); }

    void Frame() { game.Frame(); }
    bool RunUntil(const std::function<bool()>& done, int limit = 600) { return game.RunUntil(done, limit); }
    bool Booted() const { return game.BootEnded(); }
    std::string Status() const { return screen->Text(kMenu, "menuStatus"); }
    bool NodeShown(const char* node) const {
        const auto view = screen->FindView(kMenu);
        const hm::ui::RecordedNode* found = view ? view->Node(node) : nullptr;
        return found && found->shown;
    }
    // A level flag of the run (assets/globals).
    static bool Flag(const std::string& name) {
        using Flag = Skerrow::Globals::ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>;
        return Velloran::Install::MainInstallerPreload::AssetSet().TryLoad<Flag>("globals/" + name)->Global().Value();
    }
    std::string Errors() const {
        std::string text;
        for (const auto& record : log->Records())
            if (record.level == LogLevel::Error) text += record.message + "\n";
        return text;
    }

    LogLevel savedLevel = hm::core::Log::MinimumLevel();
    hm::test::TempDir data{"hm-menu"};
    hm::core::ScopedLogCapture log{LogLevel::Debug};
    Testing::HeadlessGame game{data.Path()};
    hm::engine::Engine* engine = nullptr;
    hm::ui::RecordingBackend* screen = nullptr;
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
    EXPECT_EQ(screen->Text(kDialog, "purchaseTitle"), "Pile of Gems") << "the product table's title";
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

// The main loop end to end: "Play" starts the level through the root flow (the loading screen,
// the town generated, its rules started), the villagers met for the first time are named, the loop
// marks the level running, and leaving it (the bar's button, the confirmation's OK, the way back)
// brings the city again.
TEST_F(TemporaryMainMenuTest, PlayStartsTheLevelThroughTheRootFlowAndTheBarLeavesIt) {
    ASSERT_TRUE(RunUntil([&] { return Booted(); })) << Errors();
    EXPECT_TRUE(Flag("CityLoaded")) << "the boot loads the city through the location module";
    ASSERT_TRUE(screen->Click("playButton"));
    ASSERT_TRUE(RunUntil([&] { return screen->Shows("LoadingView"); }, 30)) << "the loading screen shows";
    ASSERT_TRUE(RunUntil([&] { return screen->Shows("UnitRevealView"); }, 600)) << Errors();
    EXPECT_FALSE(Flag("LevelRunning")) << "not while the reveals show";
    ASSERT_TRUE(RunUntil([&] { return Flag("LevelLoaded") && Flag("LevelRunning"); }, 600))
        << "loaded " << Flag("LevelLoaded") << ", spawned " << Flag("UnitWasSpawned") << "\n" << Errors();
    hm::engine::SceneObject* town = engine->Scenes().Find("Ashford");
    ASSERT_NE(town, nullptr);
    EXPECT_TRUE(town->ActiveSelf());
    EXPECT_NE(engine->Scenes().Find("<< Generated Location >>"), nullptr);
    hm::engine::SceneObject* installer = engine->Scenes().Find("[Installer]");
    ASSERT_NE(installer, nullptr);
    EXPECT_TRUE(installer->ActiveSelf()) << "the level's rules run";
    EXPECT_EQ(engine->Scenes().Find("Construction Slots"), nullptr) << "the city is gone";
    EXPECT_FALSE(Flag("CityLoaded"));
    const auto loading = screen->FindView("LoadingView");
    EXPECT_TRUE(!loading || !loading->shown) << "the loading screen is gone";
    EXPECT_FALSE(NodeShown("playButton")) << "the menu gives way to the bar";
    EXPECT_TRUE(NodeShown("cityButton"));

    // Leaving: the confirmation's OK, then the way back to the city.
    ASSERT_TRUE(screen->Click("cityButton"));
    ASSERT_TRUE(RunUntil([&] { return screen->Shows("AlertView"); }, 60)) << Errors();
    for (int i = 0; i < 20; ++i) Frame();  // the alert fades in
    ASSERT_TRUE(screen->Click("AlertView", "okButton"));
    ASSERT_TRUE(RunUntil([&] { return Flag("CityLoaded"); }, 300)) << Errors();
    EXPECT_EQ(engine->Scenes().Find("Ashford"), nullptr);
    EXPECT_FALSE(Flag("LevelRunning"));
    EXPECT_FALSE(Flag("LevelLoaded"));
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NE(engine->Scenes().Find("Constructions (RUNTIME)"), nullptr) << "placed again";
    EXPECT_TRUE(NodeShown("playButton"));
    EXPECT_FALSE(NodeShown("cityButton"));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

// An installer left active in a town's scene is logged and started again once the town stands.
TEST_F(TemporaryMainMenuTest, TheTownsInstallersStartOnceTheTownIsBuilt) {
    std::ifstream file(std::string(HM_ASSETS_DIR) + "/scenes/Location_01.json");
    nlohmann::json town = nlohmann::json::parse(file);
    for (nlohmann::json& object : town["objects"])
        if (object["name"] == "[Installer]") object["active"] = true;
    engine->GetAssets().AddDocument("scenes/Location_01", town);

    ASSERT_TRUE(RunUntil([&] { return Booted(); })) << Errors();
    ASSERT_TRUE(screen->Click("playButton"));
    ASSERT_TRUE(RunUntil([&] { return Flag("LevelLoaded"); }, 600)) << Errors();
    // Started with the scene, its rules found no town yet; then it is restarted once the town stands.
    ASSERT_EQ(log->Count(LogLevel::Error), 2u) << Errors();
    EXPECT_NE(Errors().find("No control at LevelInitializer"), std::string::npos);
    EXPECT_NE(Errors().find("All installers in scene 'Location_01' must be inactive!"), std::string::npos);
    hm::engine::SceneObject* installer = engine->Scenes().Find("[Installer]");
    ASSERT_NE(installer, nullptr);
    EXPECT_TRUE(installer->ActiveSelf()) << "restarted";
}

// The header shows the player's resources: the counters of the visible currencies but energy, in
// table order, and the gems.
TEST_F(TemporaryMainMenuTest, TheHeaderShowsBonesBloodBrainsAndGems) {
    ASSERT_TRUE(RunUntil([&] { return Booted(); })) << Errors();
    Frame();
    std::vector<std::string> counters;
    for (const auto& view : screen->Views())
        if (const auto* state = dynamic_cast<const BWK::Hollowmere::UI::Code::Widgets::CurrencyState*>(view.state))
            counters.push_back(state->Widget().CurrencyName);
    EXPECT_EQ(counters, (std::vector<std::string>{"Blood", "Brains", "Bones"}));
    EXPECT_TRUE(screen->Shows("HardCurrencyView"));
    EXPECT_FALSE(screen->Text("HardCurrencyView", "hardCurrencyAmount").empty());
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

// Quitting while the store waits for the player: the dialog answers Cancel while the store and
// its provider still exist, and nothing is left waiting or recorded.
TEST_F(TemporaryMainMenuTest, QuittingWithTheDialogOpenCancelsThePurchase) {
    ASSERT_TRUE(RunUntil([&] { return Booted(); })) << Errors();
    ASSERT_TRUE(screen->Click("buyButton"));
    ASSERT_TRUE(screen->Shows(kDialog));
    engine->Shutdown();
    game.startUp.reset();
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

// The shared popups in the running game: the test flow waits behind the processing popup, then
// asks the alert, whose texts come from the game's localization table; its analytics reach the
// record like every other event.
TEST_F(TemporaryMainMenuTest, TestAlertButtonShowsProcessingThenTheAlertThroughTheFlowBase) {
    ASSERT_TRUE(RunUntil([&] { return Booted(); })) << Errors();
    ASSERT_TRUE(screen->Click("testAlertButton")) << screen->Dump();
    ASSERT_TRUE(RunUntil([&] { return screen->Shows(kProcessing); }, 5));
    EXPECT_FALSE(screen->Click("buyButton"));  // the menu under the flow takes no taps
    ASSERT_TRUE(RunUntil([&] { return screen->Shows(kAlert); }, 60)) << screen->Dump();
    EXPECT_TRUE(RunUntil([&] { return !screen->Shows(kProcessing); }, 20));  // it fades out under the alert
    EXPECT_EQ(screen->Text(kAlert, "alertTitle"), "No advert right now");
    EXPECT_FALSE(screen->FindView(kAlert)->Node("closeButton")->shown);
    ASSERT_TRUE(RunUntil([&] { return screen->Click(kAlert, "okButton"); }, 30));
    EXPECT_TRUE(RunUntil([&] { return Status() == "Test alert: OK"; }, 10)) << Status();
    ASSERT_TRUE(RunUntil([&] { return !screen->Shows(kAlert); }, 30));
    EXPECT_TRUE(screen->Click("buyButton"));  // the menu is back on top
    ASSERT_TRUE(screen->Click("cancelPurchaseButton"));

    std::ifstream record(data.Path() / "analytics.jsonl");
    const std::string events((std::istreambuf_iterator<char>(record)), std::istreambuf_iterator<char>());
    EXPECT_NE(events.find(R"("route":"alert_Ad_Not_Available")"), std::string::npos) << events;
    EXPECT_NE(events.find(R"("placement":"alert_Ad_Not_Available")"), std::string::npos) << events;
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
