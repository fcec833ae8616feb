#include "boot/BootLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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
#include "platform/engine/prefs/Preferences.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/ViewPanel.h"
#include "publisher/SDK.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/analytics/IAnalyticsAdapter.h"
#include "tests/boot/HeadlessGame.h"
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
    static constexpr const char* kConsentView = "ConsentView";

    ~BootLoaderTest() override {
        ShutDown();
        hm::core::Log::SetMinimumLevel(savedLevel);
    }

    void Boot(const std::string& sceneAssets = HM_ASSETS_DIR) {
        game.dataDir = dataDir;
        game.Boot({.sceneAssets = sceneAssets});
        engine = game.engine.get();
        runtime = game.runtime.get();
        screen = game.screen.get();
        startUp = game.startUp.get();
    }

    // The end of a run, as the app ends it (the preferences are written at shutdown).
    void ShutDown() {
        game.ShutDown();
        adapter.reset();
    }

    // Frames until the consent screen shows, at most `limit`; whether it did.
    bool RunUntilConsentScreen(int limit = 120) {
        for (int frame = 0; frame < limit; ++frame) {
            if (screen->Shows(kConsentView)) {
                shownAt = engine->GetTime().TimeSinceStart();
                return true;
            }
            Step();
        }
        return false;
    }

    // Answers the consent screen as a player does: plus up to `age`, the policy, maybe the adverts.
    void AnswerConsent(int age, bool ads) {
        ASSERT_TRUE(RunUntilConsentScreen()) << screen->Dump();
        for (int i = 0; i < age; ++i) ASSERT_TRUE(screen->Click(kConsentView, "agePlusButton"));
        ASSERT_TRUE(screen->Click(kConsentView, "policyToggle"));
        if (ads) {
            ASSERT_TRUE(screen->Click(kConsentView, "adsToggle"));
        }
        Step();  // the continue button follows the answers at the next render
        answeredAt = engine->GetTime().TimeSinceStart();
        ASSERT_TRUE(screen->Click(kConsentView, "continueButton")) << screen->Dump();
    }

    void Step() {
        game.Frame();
        // The hub exists once the installer does; the first step is reported frames later.
        if (!adapter && Velloran::Install::MainInstaller::Current()) {
            adapter = std::make_shared<RecordingAdapter>();
            Analytics::AnalyticsModule::Instance().Analytics().RegisterAdapter(adapter);
        }
        if (screen->Shows(kConsentView)) ++consentFrames;
    }

    BootLoader* Loader() const { return engine->Scenes().FindObjectOfType<BootLoader>(true); }

    // Frames until the boot finished or failed, at most `limit`; how many ran.
    int RunBoot(int limit = 600) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            BootLoader* loader = Loader();
            if (loader && (loader->Finished() || !loader->FailedStep().empty())) return frame;
        }
        return limit;
    }

    // What a player who has answered before has stored.
    void GiveConsentBeforeBoot() {
        engine->Prefs().SetInt(Quenmark::SDK::kDataConsentKey, 1);
        engine->Prefs().SetInt(Quenmark::SDK::kAge13OrAboveConsentKey, 1);
        engine->Prefs().SetInt(Quenmark::SDK::kAdTargetingConsentKey, 0);
    }

    // A stored consent: the integer under its key, or -1 when there is none.
    int StoredConsent(const char* key) const { return engine->Prefs().GetInt(key, -1); }

    std::string Errors() const {
        std::string text;
        for (const auto& record : log->Records())
            if (record.level == LogLevel::Error) text += record.message + "\n";
        return text;
    }

    LogLevel savedLevel = hm::core::Log::MinimumLevel();
    hm::test::TempDir data{"hm-boot"};
    std::filesystem::path dataDir = data.Path();
    hm::core::ScopedLogCapture log{LogLevel::Debug};
    Testing::HeadlessGame game{dataDir, 0.1};
    hm::engine::Engine* engine = nullptr;
    hm::app::GameRuntime* runtime = nullptr;
    hm::ui::RecordingBackend* screen = nullptr;
    GameStartUp* startUp = nullptr;
    std::shared_ptr<RecordingAdapter> adapter;
    int consentFrames = 0;     // frames that ended with the consent screen shown
    double shownAt = -1;       // game time when the consent screen was first seen
    double answeredAt = -1;    // game time when the player continued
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

TEST_F(BootLoaderTest, AFirstRunAsksForConsentStoresTheAnswersAndReachesTheMenu) {
    Boot();
    ASSERT_TRUE(RunUntilConsentScreen()) << screen->Dump();
    // The screen is an app of its own, and the boot waits for it.
    for (int i = 0; i < 100; ++i) Step();
    ASSERT_NE(Loader(), nullptr);
    EXPECT_EQ(Loader()->CurrentStep(), BootLoader::kConsentScreenStep);
    EXPECT_EQ(Velloran::Install::MainInstaller::Current(), nullptr);
    EXPECT_EQ(runtime->Ui().Panel().Apps().size(), 1u);

    AnswerConsent(13, false);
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
    EXPECT_NE(engine->Scenes().Find("Construction Slots"), nullptr);
    EXPECT_EQ(engine->Scenes().Find(BootLoader::kPreloaderName, true), nullptr);
    EXPECT_EQ(runtime->Ui().Panel().Apps().size(), 1u);  // the menu; the consent screen is gone
    EXPECT_FALSE(screen->Shows(kConsentView));
    EXPECT_NE(startUp->OutsideServices(), nullptr);
    EXPECT_NE(Loader()->GetTimeFormats().formatSeconds, BootLoader::kTimeFormatFallback) << "read from the table";
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);

    EXPECT_EQ(StoredConsent("qm.data"), 1);
    EXPECT_EQ(StoredConsent("qm.coppa"), 1);
    EXPECT_EQ(StoredConsent("qm.ads"), 0);
}

TEST_F(BootLoaderTest, TheAgeAnswerDecidesTheAgeConsent) {
    struct Case {
        int age;
        int storedAge13OrAbove;
        bool adTargeting;  // asked for in both; it needs the age consent
    };
    const Case cases[] = {{12, 0, false}, {13, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("age " + std::to_string(c.age));
        dataDir = data.Path() / ("age" + std::to_string(c.age));
        std::filesystem::create_directories(dataDir);
        Boot();
        AnswerConsent(c.age, true);
        RunBoot();
        ASSERT_TRUE(Loader()->Finished()) << Loader()->FailedStep() << ": " << Errors();
        EXPECT_EQ(StoredConsent("qm.data"), 1);
        EXPECT_EQ(StoredConsent("qm.coppa"), c.storedAge13OrAbove);
        EXPECT_EQ(StoredConsent("qm.ads"), 1);
        EXPECT_EQ(Quenmark::SDK::AdTargetingConsent().Value(), c.adTargeting);
        ShutDown();
    }
}

// The second start of an installation goes straight on: no screen and no settling wait.
TEST_F(BootLoaderTest, ASecondRunShowsNoConsentScreenAndSkipsTheWait) {
    Boot();
    AnswerConsent(30, true);
    RunBoot();
    ASSERT_TRUE(Loader()->Finished()) << Loader()->FailedStep() << ": " << Errors();
    const double firstRun = engine->GetTime().TimeSinceStart();
    const double onScreen = answeredAt - shownAt;
    ShutDown();

    consentFrames = 0;
    Boot();
    RunBoot();
    ASSERT_TRUE(Loader()->Finished()) << Loader()->FailedStep() << ": " << Errors();
    EXPECT_EQ(consentFrames, 0);
    EXPECT_EQ(StoredConsent("qm.ads"), 1);
    // The same road but for the time on the screen and the wait after it.
    const double secondRun = engine->GetTime().TimeSinceStart();
    EXPECT_GE(firstRun - onScreen - secondRun, static_cast<double>(BootLoader::kConsentSettleSeconds))
        << "first " << firstRun << " s with " << onScreen << " s on the screen, second " << secondRun << " s";
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->events.size(), 5u);
}

// Nothing of the screen outlives the boot object, and an unanswered screen stores nothing.
TEST_F(BootLoaderTest, TheConsentScreenGoesWithTheBootObject) {
    Boot();
    ASSERT_TRUE(RunUntilConsentScreen()) << screen->Dump();
    engine->Scenes().Destroy(Loader()->GetSceneObject());
    Step();
    Step();

    EXPECT_EQ(Loader(), nullptr);
    EXPECT_TRUE(runtime->Ui().Panel().Apps().empty());
    EXPECT_EQ(Velloran::Install::MainInstaller::Current(), nullptr);
    EXPECT_EQ(StoredConsent("qm.data"), -1);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

// A step that throws ends the boot there, names the step and leaves the preloader up.
TEST_F(BootLoaderTest, AFailedStepIsLoggedWithItsNameAndKeepsThePreloader) {
    Boot(HM_TEST_DATA_DIR "/boot/missing_logic");  // no scenes/Logic there
    GiveConsentBeforeBoot();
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
