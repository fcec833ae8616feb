/*
 * Checks how a boot failure message reaches the screen and leaves it again. A text set on an error
 * object that has a panel is read back through the recording backend after a frame, with its tags
 * and braces unchanged. An object made without a panel just keeps the string, and the fixture's
 * own panel stays empty.
 */
#include "boot/PreloaderErrorText.h"

#include <gtest/gtest.h>

#include "platform/reactive/Runtime.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/TemplateLibrary.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

class PreloaderErrorTextTest : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the reactive runtime is reset while the
    // panel and the backend still exist.
    ~PreloaderErrorTextTest() override { hm::reactive::ResetForTests(); }

    hm::ui::UiRuntime ui;
    hm::ui::RecordingBackend screen{ui};
    hm::ui::ViewTemplatePtr view =
        hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views").Get(PreloaderErrorText::kTemplateName);
};

TEST_F(PreloaderErrorTextTest, ShowsTheLatestTextForAsLongAsItLives) {
    {
        PreloaderErrorText error(ui.Panel(), view);
        EXPECT_FALSE(screen.Shows(PreloaderErrorText::kTemplateName)) << "nothing before a text";
        error.SetText("Boot stopped at step 'install modules': <b>no</b> {module}");
        ui.Frame(0.016f);
        EXPECT_EQ(screen.Text(PreloaderErrorText::kTemplateName, PreloaderErrorText::kMessage),
                  "Boot stopped at step 'install modules': <b>no</b> {module}");

        error.SetText("Boot stopped at step 'load city': gone");
        ui.Frame(0.016f);
        EXPECT_EQ(ui.Panel().Apps().size(), 1u) << "the new text replaces the old";
        EXPECT_EQ(screen.Text(PreloaderErrorText::kTemplateName, PreloaderErrorText::kMessage),
                  "Boot stopped at step 'load city': gone");
    }
    // The error object has gone out of scope, so its view must be off the panel once this frame
    // has run.
    ui.Frame(0.016f);
    EXPECT_TRUE(ui.Panel().Apps().empty());
}

TEST_F(PreloaderErrorTextTest, WithoutAPanelItOnlyKeepsTheText) {
    PreloaderErrorText error;
    error.SetText("Boot stopped at step 'load saved game': late");
    EXPECT_EQ(error.Text(), "Boot stopped at step 'load saved game': late");
    EXPECT_TRUE(ui.Panel().Apps().empty());
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
