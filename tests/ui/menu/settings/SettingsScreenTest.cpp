// The settings popup on the game's template, pushed on a root navigator as the root flow pushes
// it, over switches and a level flag of the test's own and the publisher's consents in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/prefs/Preferences.h"
#include "publisher/SDK.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "ui/app/navigation/OwnRoute.h"
#include "ui/app/navigation/Routes.h"
#include "ui/menu/settings/SettingsState.h"
#include "ui/menu/settings/SettingsView.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using Quenmark::SDK;
using Skerrow::Globals::GlobalVariableBool;
using Views::SettingsView;

// Route name of the alert that asks before personalised adverts are turned on; the tests compare
// it with Top().
constexpr const char* kAccept = "alert_personalizedadsaccept";
// Route name of the alert behind the do-not-sell button.
constexpr const char* kDoNotSell = "alert_ccpa_donotsellmydata";

// Fixture that runs the real popup against recorders: `opened` takes the addresses, `calls` the
// operations handed to the setup and `closes` the number of times the page asked to close. A test
// calls Open(), presses nodes through Click() and then reads nodes, route names and analytics
// clicks.
class SettingsScreenTest : public Testing::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // Swapped in before the first consent is written, so the three values below land in the
        // in-memory store.
        SDK::UsePreferencesForTests(&sdkPrefs);
        // Starting point for the tests: data consent and age are yes, targeting is no, so the
        // adverts switch first shows its off side.
        SDK::DataConsent().SetValue(true);
        SDK::Age13OrAboveConsent().SetValue(true);
        SDK::AdTargetingConsent().SetValue(false);
        const auto view = hm::ui::ViewReference::Of<SettingsView>(views.Get(SettingsView::kTemplateName));
        SettingsState::Setup setup{.isLevelRunning = &levelRunning,
                                   .musicEnabled = &music,
                                   .soundEnabled = &sound,
                                   .vibrationEnabled = &vibration,
                                   .termsOfServiceUrl = "https://terms",
                                   .privacyPolicyUrl = "https://policy",
                                   .privacyRightsUrl = "https://rights"};
        setup.openUrl = [this](const std::string& url) { opened.push_back(url); };
        setup.restorePurchases = [this] { calls.push_back("restore"); };
        setup.confirmAbandonLevel = [this] { calls.push_back("abandon"); };
        setup.showSupportCenter = [this] { calls.push_back("support"); };
        // The factory keeps its own copies of `view` and `setup`, but the setup points at this
        // fixture's flags and its callbacks capture `this`. A state made here must therefore be
        // gone before the fixture is.
        hm::ui::StateProvider::Register<SettingsWidget>([view, setup] { return std::make_unique<SettingsState>(view, setup); });
    }
    void TearDown() override {
        // The popup goes first and gets one frame to come down while the consents and flags it
        // reads still exist. Only then are the SDK's values reset and its pointer to `sdkPrefs`, a
        // member of this fixture, taken back.
        app.Dispose();
        ui.Frame(Testing::kFrame);
        SDK::ResetForTests();
        SDK::UsePreferencesForTests(nullptr);
        FlowFixture::TearDown();
    }

    // Pushes the popup with fades of 0.1 s each way and runs 0.2 s, so the opening is over when
    // the caller looks at the screen. It can be called again once the earlier popup has closed.
    void Open() {
        Root().Push(OwnFadeRoute({"settings", hm::ui::ModalType::Popup}, 0.1f, 0.1f, [this](const OwnRoutePtr& own) {
                  auto page = std::make_shared<SettingsWidget>();
                  const std::function<void()> pop = PopOwn(own);
                  // The page does not remove itself: its close request is counted here and then
                  // pops the route it was pushed on.
                  page->OnClose = [this, pop] {
                      ++closes;
                      pop();
                  };
                  return page;
              }))
            .Forget();
        RunFor(0.2);
    }
    // Presses a node that must accept the press, then runs 0.2 s, enough for a 0.1 s fade of an
    // alert or the popup. A failed ASSERT leaves only this helper, so the test itself goes on. To
    // check that a press is refused, call screen.Click directly.
    void Click(const char* node) {
        ASSERT_TRUE(screen.Click(node)) << node << "\n" << screen.Dump();
        RunFor(0.2);
    }
    // Looks only in the settings view, even while an alert lies on top. The reference points into
    // `view_`, which the next call to Node or Shown replaces, so read what you need before asking
    // for another node. If the view or the node is missing, a shared default node comes back.
    const hm::ui::RecordedNode& Node(const char* name) const {
        static hm::ui::RecordedNode none;
        view_ = screen.FindView(SettingsView::kTemplateName);
        if (!view_) return none;
        const hm::ui::RecordedNode* node = view_->Node(name);
        return node ? *node : none;
    }
    bool Shown(const char* name) const { return Node(name).shown; }
    // Needs at least one route on the navigator; with the popup closed that is "home".
    std::string Top() const { return Root().RouteNames().back(); }
    // Names of the popup's own click events, oldest first. Other events, such as "navigation
    // settings/open", are left out.
    std::vector<std::string> Clicks() const {
        std::vector<std::string> clicks;
        // The prefix "click settings/" is 15 characters long, so "click settings/toggle_music"
        // becomes "toggle_music". A changed prefix needs a changed length.
        for (const std::string& event : UiEvents())
            if (event.rfind("click settings/", 0) == 0) clicks.push_back(event.substr(15));
        return clicks;
    }

    hm::engine::Preferences sdkPrefs{hm::engine::Preferences::kInMemory};
    GlobalVariableBool levelRunning{{.name = "LevelRunning", .customKey = ""}};
    // The three switches start on, so the first press of each turns it off.
    GlobalVariableBool music{{.name = "MusicEnabled", .customKey = "", .defaultValue = true}};
    GlobalVariableBool sound{{.name = "SoundEnabled", .customKey = "", .defaultValue = true}};
    GlobalVariableBool vibration{{.name = "VibrationEnabled", .customKey = "", .defaultValue = true}};
    std::vector<std::string> opened;  // addresses opened in the browser
    std::vector<std::string> calls;   // the root flow's operations and the support desk
    int closes = 0;
    // Holds the snapshot that Node's result points into; mutable because Node is const.
    mutable std::optional<hm::ui::RecordedView> view_;
};

// Presses each switch twice, from on to off and back, and checks the variable and both pictures of
// the pair. The names are built from the case: "music" gives the nodes "musicOn" and "musicOff".
TEST_F(SettingsScreenTest, EachSwitchFlipsItsVariableAndShowsOneOfItsPair) {
    struct Case {
        const char* name;
        GlobalVariableBool* flag;
        const char* button;
        const char* click;
    };
    const Case cases[] = {{"music", &music, "musicButton", "toggle_music"},
                          {"sound", &sound, "soundButton", "toggle_sound"},
                          {"vibration", &vibration, "vibrationButton", "toggle_vibration"}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string on = std::string(c.name) + "On", off = std::string(c.name) + "Off";
        EXPECT_TRUE(Shown(on.c_str()));
        EXPECT_FALSE(Shown(off.c_str()));
        Click(c.button);
        EXPECT_FALSE(c.flag->Value());
        EXPECT_FALSE(Shown(on.c_str()));
        EXPECT_TRUE(Shown(off.c_str()));
        // The second press puts the variable back, so the next case starts with all three on and
        // the check after the loop can expect that too.
        Click(c.button);
        EXPECT_TRUE(c.flag->Value());
        EXPECT_TRUE(Shown(on.c_str()));
    }
    // Turning off and turning on log the same event name, hence each name twice.
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"toggle_music", "toggle_music", "toggle_sound", "toggle_sound",
                                                  "toggle_vibration", "toggle_vibration"}));
    EXPECT_TRUE(music.Value() && sound.Value() && vibration.Value()) << "only the switch pressed changed";
}

// The tab that is showing has a button that takes no press, and this swaps over with the content.
// The second half checks that the chosen tab is not remembered between openings.
TEST_F(SettingsScreenTest, TabsSwitchTheContentAndTheActiveTabCannotBePressed) {
    Open();
    EXPECT_TRUE(Shown("preferencesTab"));
    EXPECT_FALSE(Shown("privacyTab"));
    EXPECT_FALSE(Node("preferencesTabButton").interactable);
    EXPECT_TRUE(Node("privacyTabButton").interactable);
    // Goes past the Click helper because the press has to be refused; the helper would report that
    // as a failure.
    EXPECT_FALSE(screen.Click("preferencesTabButton"));

    Click("privacyTabButton");
    EXPECT_FALSE(Shown("preferencesTab"));
    EXPECT_TRUE(Shown("privacyTab"));
    EXPECT_TRUE(Node("preferencesTabButton").interactable);
    EXPECT_FALSE(screen.Click("privacyTabButton"));
    // The two refused presses left no event, so only the real change of tab is listed.
    EXPECT_EQ(Clicks(), std::vector<std::string>{"open_tab_Privacy"});

    // Closed and opened again: back on the first tab.
    Click("closeButton");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Root().RouteNames(), std::vector<std::string>{"home"});
    Open();
    EXPECT_TRUE(Shown("preferencesTab"));
    const std::vector<std::string> events = UiEvents();
    // Counted over the whole test: the popup was opened twice and closed once, and the second one
    // is still up.
    EXPECT_EQ(std::count(events.begin(), events.end(), "navigation settings/open"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "navigation settings/close"), 1);
}

// Off goes at once; on waits for the player's OK, and a closed alert changes nothing.
TEST_F(SettingsScreenTest, PersonalisedAdvertsTurnOnOnlyAfterOkAndOffAtOnce) {
    Open();
    Click("privacyTabButton");
    EXPECT_TRUE(Shown("personalizedAdsOff"));

    Click("personalizedAdsButton");
    // ASSERT, because the next press is meant for the alert's close button; without the alert it
    // would concern the popup's.
    ASSERT_EQ(Top(), kAccept);
    EXPECT_FALSE(SDK::AdTargetingConsent().Value());
    Click("closeButton");  // the alert's
    EXPECT_EQ(Top(), "settings");
    EXPECT_FALSE(SDK::AdTargetingConsent().Value());
    EXPECT_TRUE(Shown("personalizedAdsOff"));

    Click("personalizedAdsButton");
    Click("okButton");
    // OK both stores the consent and takes the alert away.
    EXPECT_EQ(Top(), "settings");
    EXPECT_TRUE(SDK::AdTargetingConsent().Value());
    EXPECT_TRUE(Shown("personalizedAdsOn"));

    Click("personalizedAdsButton");
    EXPECT_EQ(Top(), "settings") << "no alert to turn them off";
    EXPECT_FALSE(SDK::AdTargetingConsent().Value());
    EXPECT_TRUE(Shown("personalizedAdsOff"));
    // "enable" is logged when the switch is pressed, before any answer, so it appears for the
    // closed alert as well as the confirmed one. "confirm" comes only from OK, and closing the
    // alert adds nothing to this list.
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"open_tab_Privacy", "ad_personalized_enable", "ad_personalized_enable",
                                                  "ad_personalized_confirm", "ad_personalized_disable"}));
}

// Under 13 the targeting consent reads no whatever is stored, and no support desk is offered.
TEST_F(SettingsScreenTest, APlayerUnder13KeepsAdvertsOffAndSeesNoSupportButton) {
    // Set before Open(), since whether the support button shows is settled when the popup opens.
    SDK::Age13OrAboveConsent().SetValue(false);
    Open();
    EXPECT_FALSE(Shown("contactSupportButton"));
    Click("privacyTabButton");
    Click("personalizedAdsButton");
    // This yes is stored although it reads as no for now; raising the age below brings it to light
    // without another press.
    Click("okButton");
    EXPECT_TRUE(Shown("personalizedAdsOff")) << "a confirmed enable still reads off";
    EXPECT_FALSE(SDK::AdTargetingConsent().Value());

    // The age consent changing while the popup is open does not move the button.
    SDK::Age13OrAboveConsent().SetValue(true);
    // Time for the open popup to draw the changed consent.
    RunFor(0.1);
    EXPECT_TRUE(Shown("personalizedAdsOn")) << "the stored yes counts once the player is 13";
    Click("preferencesTabButton");
    EXPECT_FALSE(Shown("contactSupportButton"));
}

// Runs the do-not-sell alert from three starting points. OK ends with adverts off and the rights
// page opened, even if they were off before; closing the alert leaves the consent as it was and
// opens nothing.
TEST_F(SettingsScreenTest, DoNotSellTurnsAdvertsOffAndOpensTheRightsPageOnlyAfterOk) {
    struct Case {
        const char* name;
        bool adsBefore;
        const char* answer;  // the alert's button
        bool confirmed;
    };
    const Case cases[] = {{"on, confirmed", true, "okButton", true},
                          {"already off, confirmed", false, "okButton", true},
                          {"on, closed", true, "closeButton", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the consent, the opened addresses and the recorded
        // analytics are set afresh; otherwise the exact lists compared below would hold the
        // earlier cases' entries.
        SDK::AdTargetingConsent().SetValue(c.adsBefore);
        opened.clear();
        analytics->sent.clear();
        Open();
        Click("privacyTabButton");
        Click("doNotSellButton");
        ASSERT_EQ(Top(), kDoNotSell);
        Click(c.answer);
        // Expected values by case: true then OK gives false, false then OK stays false, true then
        // close stays true.
        EXPECT_EQ(SDK::AdTargetingConsent().Value(), c.confirmed ? false : c.adsBefore);
        EXPECT_EQ(opened, c.confirmed ? std::vector<std::string>{"https://rights"} : std::vector<std::string>{});
        std::vector<std::string> expected{"open_tab_Privacy", "do_not_sell_my_data"};
        if (c.confirmed) expected.push_back("do_not_sell_my_data_confirm");
        EXPECT_EQ(Clicks(), expected);
        // The alert is already answered, so this press closes the popup itself. The next case
        // needs to start from "home" alone.
        Click("closeButton");
        ASSERT_EQ(Root().RouteNames(), std::vector<std::string>{"home"});
    }
}

// Goes through the remaining buttons in one visit and checks where each ends up: `opened` for
// pages, `calls` for operations, or an alert of its own.
TEST_F(SettingsScreenTest, ButtonsReachThePagesTheFlowAndTheSupportDesk) {
    Open();
    EXPECT_FALSE(Shown("leaveLevelGroup")) << "no level runs";
    Click("restorePurchasesButton");
    Click("contactSupportButton");
    Click("privacyTabButton");
    Click("termsOfServiceButton");
    Click("privacyPolicyButton");
    Click("personalizedAdsInfoButton");
    EXPECT_EQ(Top(), "alert_personalizedads_info");
    // This alert only informs: OK closes it, and the list below shows that no page was opened by
    // it.
    Click("okButton");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://terms", "https://policy"}));
    // The support press is missing from this list: it reaches the support desk, which `calls`
    // shows at the end, but logs no click of the settings popup.
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"restore_purchases", "open_tab_Privacy", "show_terms_of_service",
                                                  "show_privacy_policy", "show_personalized_ad_info"}));

    // The flag changes while the popup is open and its other tab is showing; the leave group must
    // follow without a new opening.
    levelRunning.SetValue(true);
    Click("preferencesTabButton");
    EXPECT_TRUE(Shown("leaveLevelGroup"));
    Click("leaveButton");
    // In the order pressed, with the two from before the level started first.
    EXPECT_EQ(calls, (std::vector<std::string>{"restore", "support", "abandon"}));
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
