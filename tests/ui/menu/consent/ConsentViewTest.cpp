/*
 * Tests the view apart from the rules behind it. The link test attaches a view to a template
 * instance by hand and gives it a fake state that records the requested actions. The popup test
 * uses the mounted screen instead, because it needs real presses and frames of chosen length to
 * measure how long the popup stays.
 */
#include "ui/menu/consent/ConsentView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/core/State.h"
#include "platform/ui/views/ViewInstance.h"
#include "tests/ui/menu/consent/ConsentScreenFixture.h"

namespace BWK::Hollowmere::UI::Code::Views::Consent {
namespace {

using Widgets::Consent::ConsentScreenFixture;
using Widgets::Consent::ConsentWidget;
using Widgets::Consent::kFrame;

// Answers the view's reads with fixed values and writes down the actions it is asked for.
class FakeConsentState final : public hm::ui::State, public IConsentState {
public:
    // The getters return constants, so no action changes what the view reads.
    std::optional<int> Age() const override { return 30; }
    int MinAge() const override { return 0; }
    int MaxAge() const override { return 60; }
    bool PolicyConsent() const override { return false; }
    bool AdsConsent() const override { return false; }
    bool CanContinue() const override { return false; }
    // The age is written with its value; the two consent setters below record the name alone.
    void SetAge(int age) override { calls.push_back("SetAge " + std::to_string(age)); }
    void SetPolicyConsent(bool) override { calls.push_back("SetPolicyConsent"); }
    void SetAdsConsent(bool) override { calls.push_back("SetAdsConsent"); }
    void Continue() override { calls.push_back("Continue"); }
    void OpenTermsOfUse() override { calls.push_back("OpenTermsOfUse"); }
    void OpenPolicy() override { calls.push_back("OpenPolicy"); }

    std::vector<std::string> calls;
};

// A known link must lead to exactly one action and no error, an unknown one to no action and one
// logged message. The "TOS" row shows that the match depends on letter case.
TEST(ConsentViewLinks, KnownLinksOpenTheirPageAndOthersAreLoggedAndIgnored) {
    struct Case {
        std::string link;
        std::vector<std::string> calls;
        const char* error;  // none when the link is known
    };
    const Case cases[] = {
        {"tos", {"OpenTermsOfUse"}, nullptr},
        {"policy", {"OpenPolicy"}, nullptr},
        {"help", {}, "Unknown link: help"},
        {"TOS", {}, "Unknown link: TOS"},
        {"", {}, "Unknown link: "},
    };
    hm::ui::TemplateLibrary templates = hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views");
    hm::ui::UiRuntime ui;
    hm::ui::ViewInstance instance(templates.Get(ConsentWidget::kTemplateName));
    ConsentView view;
    view.Attach(instance.Root(), ui);
    FakeConsentState state;
    view.SetState(&state);

    for (const Case& c : cases) {
        SCOPED_TRACE("link '" + c.link + "'");
        // A new capture for each link keeps an error from an earlier row out of this row's count.
        hm::core::ScopedLogCapture log;
        state.calls.clear();
        view.OnLinkClick_VantorEvent(c.link);
        EXPECT_EQ(state.calls, c.calls);
        if (c.error) {
            EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, c.error));
        } else {
            EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 0u);
        }
    }
    // The state is declared after the view and so destroyed before it; clearing the pointer first
    // keeps the view from holding a dead state.
    view.SetState(nullptr);
    hm::reactive::ResetForTests();
}

using ConsentViewTest = ConsentScreenFixture;

// The second press comes about 4 seconds in. Adding 0.9 gives about 4.9, still shown, and 0.2 more
// gives about 5.1, hidden. Had that press restarted the time, the popup would be just 1.1 seconds
// old and still visible at the last check.
TEST_F(ConsentViewTest, TheAgeInformationShowsForFiveSecondsAndIgnoresPressesMeanwhile) {
    Mount();
    EXPECT_FALSE(Shown("ageInfoPopup").shown);  // the template has it on; the view starts it hidden

    ASSERT_TRUE(screen.Click("ageInfoButton"));
    ui.Frame(kFrame);
    EXPECT_TRUE(Shown("ageInfoPopup").shown);

    // A press while it shows does not start the five seconds again.
    for (int i = 0; i < 4; ++i) ui.Frame(1.0f);
    ASSERT_TRUE(screen.Click("ageInfoButton"));
    ui.Frame(0.9f);
    EXPECT_TRUE(Shown("ageInfoPopup").shown);
    ui.Frame(0.2f);
    EXPECT_FALSE(Shown("ageInfoPopup").shown);

    // Once hidden, the popup answers a press again.
    ASSERT_TRUE(screen.Click("ageInfoButton"));
    ui.Frame(kFrame);
    EXPECT_TRUE(Shown("ageInfoPopup").shown);
    EXPECT_TRUE(events.empty());  // the popup is the view's own business
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Views::Consent
