#include "boot/BootLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "boot/GameStartUp.h"
#include "foundation/install/MainInstaller.h"
#include "foundation/savegame/GameSaver.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneObject.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/analytics/IAnalyticsAdapter.h"
#include "platform/ui/core/ViewPanel.h"
#include "tests/support/TempDir.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

using hm::core::LogLevel;
namespace Analytics = Brindlewick::Modules::Analytics;

// Keeps the boot's events as the hub hands them on: "preload <step>" with its seconds, "device <version>".
class RecordingAdapter final : public Analytics::IAnalyticsAdapter {
public:
    std::string Name() const override { return "recording"; }
    void Send(const Analytics::AnalyticsAdapterEvent& evt, Analytics::AnalyticsEventImportance) override {
        if (evt.EventName() != "preload" && evt.EventName() != "device") return;
        std::string line = evt.EventName();
        for (const Analytics::AnalyticsArg& arg : *evt.Args()) {
            line += " " + arg.Key() + "=" + arg.StringValue();
            if (arg.InnerArgs() && arg.InnerArgs()->size() == 1 && arg.InnerArgs()->front().Key() == "seconds")
                seconds.push_back(arg.InnerArgs()->front().IntValue());
        }
        events.push_back(line);
    }
    void SendPurchase(const Analytics::AnalyticsPurchaseEvent&) override {}

    std::vector<std::string> events;
    std::vector<int> seconds;
};

// A whole headless app over a fresh data folder: engine, runtime and start-up as the game makes them.
class BootLoaderTest : public ::testing::Test {
protected:
    BootLoaderTest() { hm::core::Clocks::SetReal(&realClock); }
    ~BootLoaderTest() override {
        if (engine) engine->Shutdown();
        startUp.reset();
        runtime.reset();
        engine.reset();
        hm::core::Log::SetMinimumLevel(savedLevel);
        hm::core::Clocks::Reset();
    }

    // `sceneAssets` holds the boot scene; modules and views always come from the game's assets.
    void Boot(const std::string& sceneAssets = HM_ASSETS_DIR) {
        hm::engine::EngineOptions options;
        options.assetsDir = sceneAssets;
        options.application.persistentDataPath = data.Path();
        engine = std::make_unique<hm::engine::Engine>(std::move(options), std::make_unique<hm::engine::HeadlessBackend>());
        runtime = std::make_unique<hm::app::GameRuntime>(*engine, data.Path());
        startUp = std::make_unique<GameStartUp>(GameStartUp::Setup{.engine = engine.get(),
                                                                   .ui = &runtime->Ui(),
                                                                   .dataDirectory = data.Path(),
                                                                   .assetsDirectory = HM_ASSETS_DIR,
                                                                   .appVersion = "0.1.0"});
        startUp->LoadBootScene();
    }

    BootLoader* Loader() const { return engine->Scenes().FindObjectOfType<BootLoader>(true); }

    // Frames until the boot finished or failed, at most `limit`; how many ran.
    int RunBoot(int limit = 600) {
        for (int frame = 1; frame <= limit; ++frame) {
            realClock.Advance(0.1);
            engine->RunFrame();
            // The hub exists once the installer does; the first step is reported frames later.
            if (!adapter && Velloran::Install::MainInstaller::Current()) {
                adapter = std::make_shared<RecordingAdapter>();
                Analytics::AnalyticsModule::Instance().Analytics().RegisterAdapter(adapter);
            }
            BootLoader* loader = Loader();
            if (loader && (loader->Finished() || !loader->FailedStep().empty())) return frame;
        }
        return limit;
    }

    std::string Errors() const {
        std::string text;
        for (const auto& record : log->Records())
            if (record.level == LogLevel::Error) text += record.message + "\n";
        return text;
    }

    hm::core::ManualClock realClock;
    LogLevel savedLevel = hm::core::Log::MinimumLevel();
    hm::test::TempDir data{"hm-boot"};
    hm::core::ScopedLogCapture log{LogLevel::Debug};
    std::unique_ptr<hm::engine::Engine> engine;
    std::unique_ptr<hm::app::GameRuntime> runtime;
    std::unique_ptr<GameStartUp> startUp;
    std::shared_ptr<RecordingAdapter> adapter;
};

TEST_F(BootLoaderTest, WithoutPreloaderNothingLoadsOrInstalls) {
    Boot(HM_TEST_DATA_DIR "/boot/no_preloader");
    for (int i = 0; i < 120; ++i) engine->RunFrame();

    EXPECT_TRUE(log->Contains(LogLevel::Error, "[BootLoader] No PRELOADER found in scene"));
    EXPECT_EQ(Velloran::Install::MainInstaller::Current(), nullptr);
    EXPECT_FALSE(Brindlewick::Modules::SaveGame::GameSaver::ReadyToSave());
    EXPECT_EQ(startUp->OutsideServices(), nullptr);
    ASSERT_NE(Loader(), nullptr);
    EXPECT_FALSE(Loader()->Finished());
    EXPECT_EQ(engine->Scenes().GetSceneByName("Logic"), nullptr);
}

TEST_F(BootLoaderTest, ARunReachesTheMenuAndReportsEachStepInOrder) {
    Boot();
    const int frames = RunBoot();
    ASSERT_NE(Loader(), nullptr);
    ASSERT_TRUE(Loader()->Finished()) << "failed at '" << Loader()->FailedStep() << "' after " << frames
                                      << " frames: " << Errors();

    ASSERT_NE(adapter, nullptr);
    const std::vector<std::string> expected{"preload step=modules_installed", "preload step=logic_scene_loaded",
                                            "preload step=city_scene_loaded", "preload step=menu_shown",
                                            "device graphicsDeviceVersion=other"};
    EXPECT_EQ(adapter->events, expected);
    // Whole seconds of the boot timer (a tenth of a second of real time a frame here).
    ASSERT_EQ(adapter->seconds.size(), 4u);
    EXPECT_TRUE(std::is_sorted(adapter->seconds.begin(), adapter->seconds.end()));
    EXPECT_GE(adapter->seconds.back(), 5);

    // The city is in place, the preloader is gone and the boot object survived both loads.
    EXPECT_NE(engine->Scenes().Find("TownHall"), nullptr);
    EXPECT_EQ(engine->Scenes().Find(BootLoader::kPreloaderName, true), nullptr);
    EXPECT_EQ(runtime->Ui().Panel().Apps().size(), 1u);
    EXPECT_NE(startUp->OutsideServices(), nullptr);
    EXPECT_NE(Loader()->GetTimeFormats().formatSeconds, BootLoader::kTimeFormatFallback) << "read from the table";
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

// A step that throws ends the boot there, names the step and leaves the preloader up.
TEST_F(BootLoaderTest, AFailedStepIsLoggedWithItsNameAndKeepsThePreloader) {
    Boot(HM_TEST_DATA_DIR "/boot/missing_logic");  // no scenes/Logic there
    RunBoot();

    ASSERT_NE(Loader(), nullptr);
    EXPECT_FALSE(Loader()->Finished());
    EXPECT_EQ(Loader()->FailedStep(), "load scene Logic");
    EXPECT_TRUE(log->ContainsFragment("[BootLoader] Boot stopped at step 'load scene Logic': ")) << Errors();
    hm::engine::SceneObject* preloader = engine->Scenes().Find(BootLoader::kPreloaderName, true);
    ASSERT_NE(preloader, nullptr);
    EXPECT_FALSE(preloader->IsDestroyRequested());
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->events, std::vector<std::string>{"preload step=modules_installed"});
    EXPECT_TRUE(runtime->Ui().Panel().Apps().empty());
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
