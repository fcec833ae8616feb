// What the start-up wires around the boot: the localization table and time formats handed to
// the views, the boot component it reaches, and a stopped boot's error on the preloader.
#include "boot/GameStartUp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameRuntime.h"
#include "boot/BootLoader.h"
#include "boot/PreloaderErrorText.h"
#include "data/localization/BindingsLocalizationProvider.h"
#include "data/localization/LocalizationLanguage.h"
#include "foundation/styles/TMPTimeTextStyle.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/text/Localization.h"
#include "tests/support/TempDir.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

using BWK::Foundation::Scripts::Styles::BindingsLocalizationProvider;
using BWK::Foundation::Scripts::Styles::LocalizationLanguage;
using BWK::Foundation::Scripts::Styles::SystemLanguage;
using BWK::Foundation::Scripts::Styles::TMPTimeTextStyle;
using hm::core::LogLevel;

// A whole headless app over a fresh data folder whose player answered the consent screen
// before (the stored answers are preference integers, 1 for yes), in French.
class GameStartUpTest : public ::testing::Test {
protected:
    GameStartUpTest() {
        hm::core::Clocks::SetReal(&realClock);
        LocalizationLanguage::SetDeviceLanguageSource([] { return SystemLanguage::French; });
    }
    ~GameStartUpTest() override {
        if (engine) engine->Shutdown();
        startUp.reset();
        runtime.reset();
        engine.reset();
        LocalizationLanguage::ResetForTests();
        hm::core::Log::SetMinimumLevel(savedLevel);
        hm::core::Clocks::Reset();
    }

    void Boot(const std::string& sceneAssets = HM_ASSETS_DIR) {
        hm::engine::EngineOptions options;
        options.assetsDir = sceneAssets;
        options.application.persistentDataPath = data.Path();
        engine =
            std::make_unique<hm::engine::Engine>(std::move(options), std::make_unique<hm::engine::HeadlessBackend>());
        for (const char* consent : {"qm.data", "qm.coppa", "qm.ads"}) engine->Prefs().SetInt(consent, 1);
        runtime = std::make_unique<hm::app::GameRuntime>(*engine, data.Path());
        startUp = std::make_unique<GameStartUp>(GameStartUp::Setup{.engine = engine.get(),
                                                                   .ui = &runtime->Ui(),
                                                                   .dataDirectory = data.Path(),
                                                                   .assetsDirectory = HM_ASSETS_DIR,
                                                                   .appVersion = "0.1.0"});
        startUp->LoadBootScene();
    }

    // Frames until the boot finished or stopped, at most 600.
    void RunBoot() {
        for (int frame = 0; frame < 600; ++frame) {
            realClock.Advance(0.1);
            engine->RunFrame();
            const BootLoader* boot = startUp->Boot();
            if (boot && (boot->Finished() || !boot->FailedStep().empty())) return;
        }
    }

    hm::core::ManualClock realClock;
    LogLevel savedLevel = hm::core::Log::MinimumLevel();
    hm::test::TempDir data{"hm-startup"};
    hm::core::ScopedLogCapture log{LogLevel::Debug};
    std::unique_ptr<hm::engine::Engine> engine;
    std::unique_ptr<hm::app::GameRuntime> runtime;
    std::unique_ptr<GameStartUp> startUp;
};

TEST_F(GameStartUpTest, TheBootHandsTheLocalizationTableAndItsTimeFormatsToTheViews) {
    Boot();
    EXPECT_EQ(TMPTimeTextStyle::FormatSeconds(), TMPTimeTextStyle::kDefaultFormatSeconds)
        << "not before the boot's step";
    RunBoot();
    ASSERT_TRUE(startUp->Boot() && startUp->Boot()->Finished()) << startUp->Boot()->FailedStep();

    EXPECT_EQ(BindingsLocalizationProvider::DataTable(), &startUp->LocalizationTable());
    EXPECT_EQ(hm::ui::Localization::Localize("TIME_S"), "<s>s") << "the view layer's texts come from the table";
    const TimeFormats expected{"<d>j <h>h", "<h>h <m>min", "<m>min <s>s", "<s>s"};
    const TimeFormats shared{TMPTimeTextStyle::FormatDaysHours(), TMPTimeTextStyle::FormatHoursMinutes(),
                             TMPTimeTextStyle::FormatMinutesSeconds(), TMPTimeTextStyle::FormatSeconds()};
    for (const TimeFormats& formats : {shared, startUp->Boot()->GetTimeFormats()}) {
        EXPECT_EQ(formats.formatDaysHours, expected.formatDaysHours);
        EXPECT_EQ(formats.formatHoursMinutes, expected.formatHoursMinutes);
        EXPECT_EQ(formats.formatMinutesSeconds, expected.formatMinutesSeconds);
        EXPECT_EQ(formats.formatSeconds, expected.formatSeconds);
    }
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);

    // The table goes with the start-up, and so does everything that points into it.
    engine->Shutdown();
    startUp.reset();
    EXPECT_EQ(BindingsLocalizationProvider::DataTable(), nullptr);
    EXPECT_FALSE(hm::ui::Localization::HasCallback());
    EXPECT_EQ(TMPTimeTextStyle::FormatSeconds(), TMPTimeTextStyle::kDefaultFormatSeconds);
}

TEST_F(GameStartUpTest, BootIsTheBootComponentWhileItLives) {
    Boot();
    EXPECT_EQ(startUp->Boot(), nullptr) << "the scene has not been built yet";
    engine->RunFrame();
    BootLoader* boot = startUp->Boot();
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(boot, engine->Scenes().FindObjectOfType<BootLoader>(true));
    EXPECT_FALSE(boot->CurrentStep().empty());
    engine->Scenes().Destroy(boot->GetSceneObject());
    engine->RunFrame();
    EXPECT_EQ(startUp->Boot(), nullptr);
}

// The failing step and its error stay on the preloader, drawn above everything else.
TEST_F(GameStartUpTest, AStoppedBootShowsItsErrorOnThePreloader) {
    Boot(HM_TEST_DATA_DIR "/boot/missing_logic");  // no scenes/Logic there
    RunBoot();
    ASSERT_NE(startUp->Boot(), nullptr);
    ASSERT_EQ(startUp->Boot()->FailedStep(), "load scene Logic");
    engine->RunFrame();

    hm::engine::SceneObject* preloader = engine->Scenes().Find(BootLoader::kPreloaderName, true);
    ASSERT_NE(preloader, nullptr);
    const auto* error = preloader->GetComponent<PreloaderErrorText>();
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->Text().starts_with("Boot stopped at step 'load scene Logic': ")) << error->Text();
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[BootLoader] " + error->Text())) << "the text it logged";

    hm::ui::RecordingBackend screen(runtime->Ui());
    EXPECT_EQ(screen.Text(PreloaderErrorText::kTemplateName, PreloaderErrorText::kMessage), error->Text());
    const auto views = screen.Views();
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(views.back().templateName, PreloaderErrorText::kTemplateName) << "on top";
    EXPECT_TRUE(runtime->Ui().Panel().Apps().empty()) << "the root panel holds no app";
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
