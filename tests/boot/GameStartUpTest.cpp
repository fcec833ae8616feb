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
#include "tests/boot/HeadlessGame.h"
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
        // The run's language is fixed at its first ask; an earlier test in this process may have asked.
        LocalizationLanguage::ResetForTests();
        LocalizationLanguage::SetDeviceLanguageSource([] { return SystemLanguage::French; });
    }
    ~GameStartUpTest() override {
        game.ShutDown();
        LocalizationLanguage::ResetForTests();
        hm::core::Log::SetMinimumLevel(savedLevel);
    }

    void Boot(const std::string& sceneAssets = HM_ASSETS_DIR) {
        game.Boot({.sceneAssets = sceneAssets, .consentAnswered = true});
        engine = game.engine.get();
        runtime = game.runtime.get();
        startUp = game.startUp.get();
    }

    // Frames until the boot finished or stopped, at most 600.
    void RunBoot() {
        game.RunUntil([&] {
            const BootLoader* boot = startUp->Boot();
            return boot && (boot->Finished() || !boot->FailedStep().empty());
        });
    }

    LogLevel savedLevel = hm::core::Log::MinimumLevel();
    hm::test::TempDir data{"hm-startup"};
    hm::core::ScopedLogCapture log{LogLevel::Debug};
    Testing::HeadlessGame game{data.Path(), 0.1};
    hm::engine::Engine* engine = nullptr;
    hm::app::GameRuntime* runtime = nullptr;
    GameStartUp* startUp = nullptr;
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
    game.startUp.reset();
    startUp = nullptr;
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
