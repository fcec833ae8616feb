// The main menu in the whole headless game: the HUD over the city, the level map and a town, and
// the outside services' stand-ins a screen asks for (the local store's question, the dummy advert).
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
#include "platform/engine/camera/Camera.h"
#include "platform/tasks/Task.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/layout/CanvasScale.h"
#include "services/advertising/AdvertisingModule.h"
#include "services/purchasing/PurchasingModule.h"
#include "tests/boot/HeadlessGame.h"
#include "tests/support/TempDir.h"
#include "ui/app/DummyAdvertOverlay.h"
#include "ui/app/PurchaseConfirmDialog.h"
#include "ui/app/widgets/CurrencyStates.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

using hm::core::LogLevel;

constexpr const char* kMenu = "MainMenuView";
constexpr const char* kDialog = BWK::Hollowmere::UI::Code::Widgets::PurchaseConfirmDialog::kTemplateName;
constexpr const char* kOverlay = BWK::Hollowmere::UI::Code::Widgets::DummyAdvertOverlay::kTemplateName;

using Status = std::shared_ptr<std::string>;

// What a screen's purchase and advert buttons start, their results kept as text.
hm::tasks::Task<> Buy(std::string productId, Status status) {
    using namespace Brindlewick::Modules::Purchasing;
    *status = "Buying " + productId;
    hm::tasks::Task<PurchaseResultPtr> purchase = PurchasingModule::Instance().Purchasing().Purchase(productId);
    const PurchaseResultPtr result = co_await purchase;
    *status = "Purchase: " + result->ToString();
}
hm::tasks::Task<> WatchAdvert(Status status) {
    using namespace Brindlewick::Modules::Advertising;
    *status = "Showing a test advert";
    hm::tasks::Task<AdResultPtr> show = AdvertisingModule::Instance().Advertisement().ShowRewarded("main_menu");
    const AdResultPtr result = co_await show;
    *status = "Advert: " + result->ToString();
}

// The whole headless game over a fresh data folder, booted to its menu; the player acts through
// the recording backend, by node name.
class MainMenuGameTest : public ::testing::Test {
protected:
    MainMenuGameTest() {
        // Answered before: the menu is what these tests are about, not the consent screen.
        game.Boot({.consentAnswered = true});
        engine = game.engine.get();
        screen = game.screen.get();
    }
    ~MainMenuGameTest() override { hm::core::Log::SetMinimumLevel(savedLevel); }

    void Frame() { game.Frame(); }
    bool RunUntil(const std::function<bool()>& done, int limit = 600) { return game.RunUntil(done, limit); }
    bool Booted() const { return game.BootEnded(); }
    const std::string& StatusText() const { return *status; }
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
    static void SetFlag(const std::string& name, bool value) {
        using Flag = Skerrow::Globals::ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>;
        Velloran::Install::MainInstallerPreload::AssetSet().TryLoad<Flag>("globals/" + name)->Global().SetValue(value);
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
    Status status = std::make_shared<std::string>();
};

TEST_F(MainMenuGameTest, APurchaseOfTheFirstProductAsksTheLocalStoresDialog) {
    ASSERT_TRUE(RunUntil([&] { return Booted(); })) << Errors();
    ASSERT_TRUE(screen->Shows(kMenu)) << screen->Dump() << Errors();

    // Cancelled first, then bought: the first row of assets/tables/Products.json.
    Buy("gems_pile", status).Forget();
    ASSERT_TRUE(screen->Shows(kDialog)) << screen->Dump();
    EXPECT_EQ(screen->Text(kDialog, "purchaseTitle"), "Pile of Gems") << "the product table's title";
    EXPECT_EQ(screen->Text(kDialog, "purchasePrice"), "$1.99");
    Frame();
    EXPECT_EQ(StatusText(), "Buying gems_pile");  // the question waits for the player
    ASSERT_TRUE(screen->Click("cancelPurchaseButton"));
    EXPECT_TRUE(RunUntil([&] { return StatusText() == "Purchase: Cancelled"; }, 10)) << StatusText();
    EXPECT_FALSE(screen->Shows(kDialog));

    Buy("gems_pile", status).Forget();
    ASSERT_TRUE(screen->Click("confirmPurchaseButton"));
    EXPECT_TRUE(RunUntil([&] { return StatusText() == "Purchase: Succeed(gems_pile)"; }, 10)) << StatusText();
    EXPECT_FALSE(screen->Shows(kDialog));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

// The main loop end to end through the HUD: the level-map button opens the map, whose play button
// starts the level through the root flow (the loading screen, the town generated, its rules
// started, the villagers met for the first time named); the loop marks it running, the battle's
// read-outs and selector replace the buttons, and the won level's result screen brings the city
// and its buttons again.
TEST_F(MainMenuGameTest, TheMapsPlayButtonStartsTheLevelAndTheBattleHudReplacesTheButtons) {
    ASSERT_TRUE(RunUntil([&] { return Booted(); })) << Errors();
    EXPECT_TRUE(Flag("CityLoaded")) << "the boot loads the city through the location module";
    Frame();
    EXPECT_TRUE(NodeShown("levelMapButton"));
    EXPECT_FALSE(NodeShown("playButton"));
    EXPECT_FALSE(NodeShown("selectorRoot"));
    ASSERT_TRUE(screen->Click("levelMapButton"));
    Frame();
    EXPECT_TRUE(Flag("StartedLevelMap"));
    EXPECT_FALSE(NodeShown("levelMapButton"));
    EXPECT_TRUE(NodeShown("cityButton"));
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
    Frame();
    for (const char* gone : {"playButton", "levelMapButton", "cityButton"}) EXPECT_FALSE(NodeShown(gone)) << gone;
    for (const char* shown : {"selectorRoot", "feedbackRoot", "storeButton", "statsButton"}) EXPECT_TRUE(NodeShown(shown)) << shown;
    EXPECT_TRUE(screen->Shows("ZombieTypeView")) << "the deck's buttons";

    // The level's end (a town won at once has shown it already): the result screen, then the city.
    if (!Flag("LevelCompleted")) SetFlag("LevelCompleted", true);
    ASSERT_TRUE(RunUntil([&] { return screen->Shows("LevelCompletedView"); }, 300)) << Errors();
    ASSERT_TRUE(RunUntil([&] { return screen->Click("LevelCompletedView", "loadNextLevelButton"); }, 60));
    ASSERT_TRUE(RunUntil([&] { return Flag("CityLoaded"); }, 900)) << Errors();
    EXPECT_EQ(engine->Scenes().Find("Ashford"), nullptr);
    EXPECT_FALSE(Flag("LevelRunning"));
    EXPECT_FALSE(Flag("LevelLoaded"));
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NE(engine->Scenes().Find("Constructions (RUNTIME)"), nullptr) << "placed again";
    EXPECT_TRUE(NodeShown("levelMapButton"));
    EXPECT_FALSE(NodeShown("selectorRoot"));
    EXPECT_FALSE(screen->Shows("ZombieTypeView")) << "the deck row exists only in battle";
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

// An installer left active in a town's scene is logged and started again once the town stands.
TEST_F(MainMenuGameTest, TheTownsInstallersStartOnceTheTownIsBuilt) {
    std::ifstream file(std::string(HM_ASSETS_DIR) + "/scenes/Location_01.json");
    nlohmann::json town = nlohmann::json::parse(file);
    for (nlohmann::json& object : town["objects"])
        if (object["name"] == "[Installer]") object["active"] = true;
    engine->GetAssets().AddDocument("scenes/Location_01", town);

    ASSERT_TRUE(RunUntil([&] { return Booted(); })) << Errors();
    ASSERT_TRUE(screen->Click("levelMapButton"));
    Frame();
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
TEST_F(MainMenuGameTest, TheHeaderShowsBonesBloodBrainsAndGems) {
    ASSERT_TRUE(RunUntil([&] { return Booted(); })) << Errors();
    Frame();
    std::vector<std::string> counters;
    for (const auto& view : screen->Views())
        if (const auto* state = dynamic_cast<const BWK::Hollowmere::UI::Code::Widgets::CurrencyState*>(view.state);
            state && view.shown)  // the zombie selector's energy counter waits, hidden, for a battle
            counters.push_back(state->Widget().CurrencyName);
    EXPECT_EQ(counters, (std::vector<std::string>{"Blood", "Brains", "Bones"}));
    EXPECT_TRUE(screen->Shows("HardCurrencyView"));
    EXPECT_FALSE(screen->Text("HardCurrencyView", "hardCurrencyAmount").empty());

    // The battle's pop-ups of bones land where the bones counter stands on the screen.
    hm::ui::Rect bones{};
    for (const auto& view : screen->Views())
        if (const auto* state = dynamic_cast<const BWK::Hollowmere::UI::Code::Widgets::CurrencyState*>(view.state);
            state && view.shown && state->Widget().CurrencyName == "Bones")
            bones = view.nodes.front().rect;
    Frame();  // the target follows the last layout
    const hm::engine::SceneObject* target = engine->Scenes().Find("Currency Effect Target (Bones)");
    ASSERT_NE(target, nullptr);
    const hm::engine::Camera* camera = hm::engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 at = camera->WorldToScreenPoint(target->GetTransform().Position());
    const float scale =
        hm::ui::CanvasScale(static_cast<float>(engine->GetScreen().Width()), static_cast<float>(engine->GetScreen().Height()));
    EXPECT_NEAR(at.x, (bones.x + bones.width / 2) * scale, 1.0f);
    EXPECT_NEAR(at.y, engine->GetScreen().Height() - (bones.y + bones.height / 2) * scale, 1.0f) << "rows from the bottom";
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

// Quitting while the store waits for the player: the dialog answers Cancel while the store and
// its provider still exist, and nothing is left waiting or recorded.
TEST_F(MainMenuGameTest, QuittingWithTheDialogOpenCancelsThePurchase) {
    ASSERT_TRUE(RunUntil([&] { return Booted(); })) << Errors();
    Buy("gems_pile", status).Forget();
    ASSERT_TRUE(screen->Shows(kDialog));
    engine->Shutdown();
    game.startUp.reset();
    EXPECT_FALSE(screen->Shows(kDialog));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
    std::ifstream purchases(data.Path() / "store_purchases.json");
    const std::string text((std::istreambuf_iterator<char>(purchases)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("gems"), std::string::npos) << text;
}

TEST_F(MainMenuGameTest, ARewardedAdvertRunsOnTheOverlayWithGameTimeStopped) {
    ASSERT_TRUE(RunUntil([&] { return Booted(); })) << Errors();
    WatchAdvert(status).Forget();
    const double startedAt = engine->GetTime().UnscaledTime();
    ASSERT_TRUE(screen->Shows(kOverlay)) << screen->Dump();
    EXPECT_EQ(screen->Text(kOverlay, "advertCountdown"), "Test advert \u2014 closes in 2");
    Frame();
    EXPECT_EQ(StatusText(), "Showing a test advert");
    EXPECT_EQ(engine->GetTime().TimeScale(), 0.0f);

    ASSERT_TRUE(RunUntil([&] { return engine->GetTime().UnscaledTime() - startedAt >= 1.5; }));
    EXPECT_EQ(screen->Text(kOverlay, "advertCountdown"), "Test advert \u2014 closes in 1");

    ASSERT_TRUE(RunUntil([&] { return StatusText() != "Showing a test advert"; }, 120));
    EXPECT_EQ(StatusText(), "Advert: Completed(dummy_ad_network)");
    // The dummy's two seconds of real time, give or take the frame that ends the wait.
    EXPECT_NEAR(engine->GetTime().UnscaledTime() - startedAt, 2.0, 2.5 / 60.0);
    EXPECT_FALSE(screen->Shows(kOverlay));
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
