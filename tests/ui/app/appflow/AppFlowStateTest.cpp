#include "ui/app/appflow/AppFlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/tasks/WaitUntil.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "ui/app/appflow/RoutePlaceholder.h"
#include "ui/app/alerts/AlertFlows.h"
#include "ui/app/navigation/UITransitions.h"
#include "ui/app/store/StoreLimitedOfferReveal.h"
#include "ui/menu/rate_us/RateUsWidget.h"
#include "ui/features/store/StoreWidgets.h"
#include "ui/app/levelend/LeaveLevelFlows.h"
#include "ui/app/levelend/LevelCompletionFlow.h"
#include "ui/app/levelend/LevelFailTimeOverFlow.h"
#include "ui/app/levelstart/StartLevelFlow.h"
#include "ui/app/reveals/RevealScreens.h"
#include "ui/app/modules/PendingScreens.h"
#include "ui/app/modules/UiViewTemplates.h"
#include "ui/menu/main_menu/MainMenuWidgets.h"
#include "ui/menu/settings/SettingsState.h"
#include "ui/menu/settings/SettingsView.h"
#include "platform/engine/prefs/Preferences.h"
#include "publisher/SDK.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableInt;
using Skerrow::Globals::GlobalVariableListString;

// How a stand-in flow fails, a frame after it starts.
enum class Failure { None, Standard, Other };

// A flow (the level start, the level endings) as a stand-in that stays until it is popped, or
// fails as `*failure` says when it starts.
template <class TFlow>
class FlowStandIn final : public FlowState<TFlow> {
public:
    // Keeps the pointer, not the value, so a test can change the failure between two levels
    // without registering the flow again. The pointed-to value must outlive the flow; null means
    // it does not fail.
    explicit FlowStandIn(const Failure* failure) : failure_(failure) {}

protected:
    hm::tasks::Task<> Run() override {
        // Read before the first wait, so the failure that counts is the one set when the flow
        // starts.
        const Failure failure = failure_ ? *failure_ : Failure::None;
        // The wait makes the failure come out of a running flow, one frame after its start, not
        // out of the call that starts it.
        co_await hm::tasks::Yield(this->Lifetime());
        if (failure == Failure::Standard) throw std::runtime_error("the chest table is broken");
        if (failure == Failure::Other) throw 42;  // NOLINT: a value that is no std::exception, on purpose
        const auto never = [] { return false; };
        // The condition is never true, so this wait ends only with the flow's lifetime, which is
        // how popping the route finishes it.
        co_await hm::tasks::WaitUntil(never, this->Lifetime());
    }

private:
    const Failure* failure_;
};
// The factory makes a new state for each mounted flow, but all of them share the one failure
// pointer.
template <class TFlow>
void RegisterStandIn(const Failure* failure = nullptr) {
    hm::ui::StateProvider::Register<TFlow>([failure] { return std::make_unique<FlowStandIn<TFlow>>(failure); });
}

// The root flow mounted in place of the fixture's navigator, over level flags of the test's own;
// the way back to the city is a stand-in that clears what the level's end clears.
class AppFlowStateTest : public Testing::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // The views must be set before the app is mounted, and before the factories below fetch
        // their templates.
        UiViewTemplates::Set(&views);
        RegisterPendingScreen<MainMenuWidget>("MainMenuWidget");
        RegisterPendingScreen<StoreWidget>("StoreWidget");  // a store that shows no sections
        RegisterStandIn<StartLevelFlow>();
        // The completion flow and the way back to the city share one failure setting. A test needs
        // only the one, since a level ends through one or the other.
        RegisterStandIn<LevelCompletionFlow>(&endingFailure);
        RegisterStandIn<LevelFailTimeOverFlow>();
        RegisterStandIn<BackToCityFlow>(&endingFailure);
        // The abandon confirmation, the forced update, the settings and the reveals use their real
        // states, because the tests press their buttons or wait for them to close by themselves.
        hm::ui::StateProvider::Register<ConfirmAbandonLevelFlow>([] { return std::make_unique<ConfirmAbandonLevelFlowState>(); });
        hm::ui::StateProvider::Register<ForceUpdateFlow>([] { return std::make_unique<ForceUpdateFlowState>(); });
        RegisterPendingScreen<RateUsWidget>("RateUsWidget");
        // The consents live in memory for the test, so nothing carries over from one run to the
        // next.
        Quenmark::SDK::UsePreferencesForTests(&sdkPrefs);
        const auto settingsView = hm::ui::ViewReference::Of<Views::SettingsView>(views.Get(Views::SettingsView::kTemplateName));
        // The settings watch the same variable as the loop; this is what makes the leave button
        // appear only during a level.
        const SettingsState::Setup settings{.isLevelRunning = &levelRunning};
        hm::ui::StateProvider::Register<SettingsWidget>(
            [settingsView, settings] { return std::make_unique<SettingsState>(settingsView, settings); });
        const auto bossView = hm::ui::ViewReference::Of<Views::BossRevealView>(views.Get("BossRevealView"));
        hm::ui::StateProvider::Register<BossRevealWidget>([bossView] { return std::make_unique<BossRevealState>(bossView, nullptr); });
        const auto unitView = hm::ui::ViewReference::Of<Views::UnitRevealView>(views.Get("UnitRevealView"));
        hm::ui::StateProvider::Register<UnitRevealWidget>([unitView] { return std::make_unique<UnitRevealState>(unitView, nullptr); });
        // The setup holds bare pointers to the fixture's members, so the flow has to be unmounted
        // before the fixture goes. Setting a variable in a test is what the loop sees as the
        // game's own change.
        AppFlowState::Setup setup{.levelRevealedUnits = &revealedUnits,
                                  .levelRevealedBosses = &revealedBosses,
                                  .levelCompleted = &levelCompleted,
                                  .unitWasSpawned = &unitWasSpawned,
                                  .levelRunning = &levelRunning,
                                  .levelFailedTimeOver = &levelFailedTimeOver,
                                  .needToShowRateUs = &needToShowRateUs,
                                  .hasOfflineReward = &hasOfflineReward,
                                  .levelLoaded = &levelLoaded,
                                  .levelCurrentHumansCount = &humans,
                                  .pendingDrops = &pendingDrops};
        setup.revealStoreItems = [this]() -> std::vector<std::string> {
            // Counts down to the failing call: with 1 the next call throws, with 2 the next call
            // passes and the one after it throws. At 0 the countdown is over and later calls
            // succeed again.
            if (failReveal > 0 && --failReveal == 0) throw std::runtime_error("the offers are broken");
            // Hands the offers over once and leaves an empty list, so the next pass does not
            // reveal them again.
            return std::exchange(offersToReveal, {});
        };
        // Besides counting, it must clear the running flag: the recovery test expects no running
        // level after the city is back, and the next StartLevel begins from these cleared flags.
        setup.backToCity = [this]() -> hm::tasks::Task<> {
            ++citiesLoaded;
            levelRunning.SetValue(false);
            unitWasSpawned.SetValue(false);
            levelCompleted.SetValue(false);
            return hm::tasks::CompletedTask();
        };
        setup.frameLevel = [this](hm::reactive::Lifetime lifetime) { return FrameLevel(lifetime); };
        // Captures the fixture, not the value, so a test can set forceUpdate and mount the flow
        // again to get the other answer.
        setup.shouldPerformForceUpdate = [this] { return forceUpdate; };
        setup.showAppUpdate = [this] { ++updates; };
        hm::ui::StateProvider::Register<AppFlow>([setup] { return std::make_unique<AppFlowState>(setup); });
        ui.Panel().RunApp(hm::ui::Keyed<AppFlow>(flowKey), flowLife.Lifetime());
        // Gives the loop time to mount and reach its wait for the first level before a test body
        // starts.
        Frames(2);
    }
    void TearDown() override {
        // The flow is unmounted first, and the frame after it lets the tree go while the views,
        // the preferences and the level variables it uses are still there.
        flowLife.Dispose();
        ui.Frame(Testing::kFrame);
        Quenmark::SDK::ResetForTests();
        // The SDK would otherwise keep a pointer to this fixture's preferences after the fixture
        // is destroyed.
        Quenmark::SDK::UsePreferencesForTests(nullptr);
        UiViewTemplates::Set(nullptr);
        FlowFixture::TearDown();
    }

    // Valid only while the app is mounted: the key has no state to dereference before the mount or
    // after the dispose.
    AppFlowState& Flow() const { return *flowKey.CurrentState(); }
    std::vector<std::string> Routes() const { return Flow().FlowNavigator()->RouteNames(); }
    std::string Top() const { return Routes().back(); }
    void PopTop() {
        // The pop drops the name from the routes at once, but the screen still fades. The 30
        // frames let the fade end and the loop push whatever comes next, so Top can be read
        // straight after.
        Flow().FlowNavigator()->Pop();
        Frames(30);
    }
    // The level's ending screen closes with the level left: what leaving it clears.
    void LeaveAndPop() {
        // The flags must be cleared before the pop. An ending flow that closes with the level
        // still running counts as failed: the loop logs an error and loads the city itself.
        levelRunning.SetValue(false);
        unitWasSpawned.SetValue(false);
        levelCompleted.SetValue(false);
        PopTop();
    }
    // A level is loaded and has made its first update; the loop marks it running.
    void StartLevel() {
        // The fixture does not set levelLoaded back, so from the second level on it is already
        // true and unitWasSpawned is the flag that changes.
        levelLoaded.SetValue(true);
        unitWasSpawned.SetValue(true);
        Frames(2);
    }
    // Stands in for the camera's way back to the town: takes framingFrames frames.
    hm::tasks::Task<> FrameLevel(hm::reactive::Lifetime lifetime) {
        // Noting "running" in place of the route makes a framing that comes too late visible: the
        // camera must be asked while the level still waits.
        framings.push_back(levelRunning.Value() ? "running" : Routes().back());
        // With framingFrames at 0 the loop body is skipped and the task finishes without waiting,
        // so most tests need not allow for the camera.
        for (int i = 0; i < framingFrames; ++i) co_await hm::tasks::Yield(lifetime);
    }
    std::vector<std::string> ErrorMessages() const {
        std::vector<std::string> errors;
        for (const auto& record : log->Records())
            if (record.level == hm::core::LogLevel::Error) errors.push_back(record.message);
        return errors;
    }

    GlobalVariableListString revealedUnits{{.name = "LevelRevealedUnits", .customKey = ""}};
    GlobalVariableListString revealedBosses{{.name = "LevelRevealedBosses", .customKey = ""}};
    GlobalVariableBool levelCompleted{{.name = "LevelCompleted", .customKey = ""}};
    GlobalVariableBool unitWasSpawned{{.name = "UnitWasSpawned", .customKey = ""}};
    GlobalVariableBool levelRunning{{.name = "LevelRunning", .customKey = ""}};
    GlobalVariableBool levelFailedTimeOver{{.name = "LevelFailedTimeOver", .customKey = ""}};
    GlobalVariableBool needToShowRateUs{{.name = "NeedToShowRateUs", .customKey = ""}};
    GlobalVariableBool hasOfflineReward{{.name = "HasOfflineReward", .customKey = ""}};
    GlobalVariableBool levelLoaded{{.name = "LevelLoaded", .customKey = ""}};
    GlobalVariableInt humans{{.name = "LevelCurrentHumansCount", .customKey = ""}};
    Velloran::DropSystem::GlobalVariableListPendingDrop pendingDrops{{.name = "PendingDrops", .customKey = ""}};
    int framingFrames = 0;
    std::vector<std::string> framings;  // the top route (or "running") at each framing
    int failReveal = 0;  // the call of the offers' reveal that throws; 0: none
    std::vector<std::string> offersToReveal;  // what the offers' next reveal returns
    Failure endingFailure = Failure::None;  // of the completion and back-to-city stand-ins
    int citiesLoaded = 0;
    bool forceUpdate = false;  // read once, when the loop starts
    int updates = 0;           // the forced update's OK
    hm::engine::Preferences sdkPrefs{hm::engine::Preferences::kInMemory};  // the settings' consents
    hm::ui::GlobalKey<AppFlowState> flowKey{"appFlow"};
    // Declared last and so destroyed first, before the variables the flow points to, should
    // TearDown not have disposed it.
    hm::reactive::LifetimeController flowLife;
};

// Time over leads to its own flow only while humans are left: 3 left gives the time-over screen, 0
// left counts as a completed level. The cases run one after another on the same mounted loop, so
// each also checks that the one before left nothing behind.
TEST_F(AppFlowStateTest, EndsEachLevelAsItsFlagsSay) {
    struct Case {
        const char* name;
        bool timeOver;
        int humansLeft;
        bool abandon;
        bool rateUs;
        std::vector<std::string> shown;  // the routes pushed over the main menu, in order
    };
    const std::vector<Case> cases{
        {"time over with humans left", true, 3, false, false, {"level_failed_time_over_flow"}},
        {"time over with none left", true, 0, false, false, {"level_completed_flow"}},
        {"abandoned", false, 2, true, false, {"back_to_city_flow"}},
        {"rate-us due", false, 0, false, true, {"rate_us", "level_completed_flow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel();
        ASSERT_TRUE(levelRunning.Value());
        ASSERT_EQ(Routes(), std::vector<std::string>{"main_menu"});
        // These are set before levelCompleted, since that flag is what makes the loop look at
        // them.
        levelFailedTimeOver.SetValue(c.timeOver);
        humans.SetValue(c.humansLeft);
        needToShowRateUs.SetValue(c.rateUs);
        if (c.abandon) {
            // Abandoning does not touch levelCompleted; the loop has to end the level on the
            // abandon request alone.
            Flow().ConfirmAbandonLevel();
            Frames(2);
            Flow().LeaveLevel();  // the confirmation's OK
            EXPECT_TRUE(Flow().WillAbandonLevel());
        } else {
            levelCompleted.SetValue(true);
        }
        Frames(2);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            if (c.shown[i] == "level_completed_flow") {
                RunFor(0.45);  // 0.5 s of game time after the level's end (or the rate-us screen)
                // Not there at 0.45 s, there after another 0.1 s: together 0.55 s, just past the
                // 0.5 s wait.
                EXPECT_EQ(Routes(), std::vector<std::string>{"main_menu"});
                RunFor(0.1);
            }
            ASSERT_EQ(Top(), c.shown[i]);
            // Only the last screen leaves the level. The rate-us screen is popped with the flags
            // untouched, so the loop goes on to the completion.
            if (i + 1 == c.shown.size()) {
                LeaveAndPop();
            } else {
                Flow().FlowNavigator()->Pop();
                // One frame, not PopTop's 30, which would use up the half second measured in the
                // next round.
                Frames(1);
            }
        }
        // The abandon request must be used up by the ending, or the next level would be abandoned
        // at once.
        EXPECT_FALSE(Flow().WillAbandonLevel());
        EXPECT_EQ(Routes(), std::vector<std::string>{"main_menu"});
    }
    EXPECT_TRUE(ErrorMessages().empty()) << ::testing::PrintToString(ErrorMessages());
}

TEST_F(AppFlowStateTest, ARequiredUpdateCoversTheMenuForGoodAndItsOkRunsTheUpdate) {
    // The loop asks about the update only when it starts, so the flow mounted by SetUp is taken
    // down and mounted again with the answer changed. The key is free again after the two frames.
    flowLife.Dispose();
    Frames(2);
    forceUpdate = true;
    hm::reactive::LifetimeController outdated;
    ui.Panel().RunApp(hm::ui::Keyed<AppFlow>(flowKey), outdated.Lifetime());
    Frames(30);
    EXPECT_EQ(Routes(), (std::vector<std::string>{"main_menu", "force_update"}));
    EXPECT_TRUE(ShowsFill(UITransitions::DefaultBgColor));
    const std::optional<hm::ui::RecordedView> alert = screen.FindView("AlertView");
    ASSERT_TRUE(alert);
    EXPECT_FALSE(alert->Node("closeButton")->shown) << "OK is the only way out";
    // Sets everything a level needs to run; only the update popup holds the loop back.
    StartLevel();
    EXPECT_FALSE(levelRunning.Value()) << "no level runs under the update";
    ASSERT_TRUE(screen.Click("AlertView", "okButton"));
    Frames(30);
    EXPECT_EQ(updates, 1);
    // OK calls the update but does not complete the route, so a player who comes back without
    // updating still finds the popup.
    EXPECT_EQ(Routes(), (std::vector<std::string>{"main_menu", "force_update"})) << "the route is never popped";
    EXPECT_FALSE(levelRunning.Value());
    const std::vector<std::string> events = UiEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "navigation alert_Force_Update/open"), events.end());
    // This mount hangs on a local lifetime that TearDown does not know, so it is ended here, with
    // a frame to unmount it.
    outdated.Dispose();
    ui.Frame(Testing::kFrame);
}

// Bosses share one reveal, units get one each, so two bosses and two units make three screens.
// What was shown is remembered across levels of the same run.
TEST_F(AppFlowStateTest, WaitsForOtherScreensBeforeEndingAndRevealsEachUnitOncePerRun) {
    revealedBosses.SetValue({"Brute", "Warden"});
    revealedUnits.SetValue({"A", "B"});
    StartLevel();
    EXPECT_EQ(Top(), "boss_reveal");  // one reveal for both bosses
    PopTop();
    EXPECT_EQ(Top(), "unit_reveal");
    PopTop();
    EXPECT_EQ(Top(), "unit_reveal");
    PopTop();
    EXPECT_TRUE(levelRunning.Value());

    Flow().ShowSettings();
    Frames(2);
    // Completed under an open popup: 30 frames later the settings are still on top, and only
    // closing them starts the half second before the ending.
    levelCompleted.SetValue(true);
    Frames(30);
    EXPECT_EQ(Top(), "settings");  // the level ends only once the popup is closed
    PopTop();
    RunFor(0.6);
    EXPECT_EQ(Top(), "level_completed_flow");
    LeaveAndPop();

    revealedBosses.SetValue({});
    // A was shown in the first level and is skipped; C is new, so one reveal is left.
    revealedUnits.SetValue({"A", "C"});
    StartLevel();
    EXPECT_EQ(Top(), "unit_reveal");  // C only
    PopTop();
    EXPECT_EQ(Routes(), std::vector<std::string>{"main_menu"});
    EXPECT_TRUE(levelRunning.Value());
}

// The reveals leave the camera on their units: the level runs only once it is back on the town,
// and a level with nothing to reveal does not move it.
TEST_F(AppFlowStateTest, AfterTheRevealsTheCameraReturnsToTheTownBeforeTheLevelRuns) {
    // Ten frames of camera travel make the gap between the last reveal and the running level long
    // enough to check.
    framingFrames = 10;
    revealedBosses.SetValue({"Brute"});
    revealedUnits.SetValue({"A"});
    StartLevel();
    PopTop();
    EXPECT_TRUE(framings.empty()) << "not between two reveals";
    Flow().FlowNavigator()->Pop();
    // Steps frame by frame to catch the very frame the framing starts, as the counts below are
    // measured from it. The limit of 60 keeps a framing that never comes from hanging the test.
    for (int frames = 0; framings.empty() && frames < 60; ++frames) Frame();
    ASSERT_EQ(framings, std::vector<std::string>{"main_menu"}) << "once, the last reveal gone";
    // 10 - 2 = 8 frames into a way of 10 the level must still wait; 3 more make 11, past its end.
    Frames(framingFrames - 2);
    EXPECT_FALSE(levelRunning.Value()) << "the camera is still on its way";
    Frames(3);
    EXPECT_TRUE(levelRunning.Value());
    levelCompleted.SetValue(true);
    RunFor(0.6);
    LeaveAndPop();

    // The units still hold A, but it was already shown, so no reveal opens and the count of
    // framings stays at 1.
    revealedBosses.SetValue({});
    StartLevel();  // A was revealed in this run already
    EXPECT_TRUE(levelRunning.Value());
    EXPECT_EQ(framings.size(), 1u);
}

// A closed reveal fades out for half a second; the next one comes only after it, never over it.
TEST_F(AppFlowStateTest, ARevealWaitsForTheOneBeforeToFadeOut) {
    revealedBosses.SetValue({"Brute"});
    revealedUnits.SetValue({"A", "B"});
    StartLevel();
    // The first round goes from the boss to unit A, the second from A to unit B; both expect the
    // same route name.
    for (const char* next : {"unit_reveal", "unit_reveal"}) {
        SCOPED_TRACE(next);
        Frames(35);  // fully faded in
        // A reveal must be open here, or the pop below would hit the main menu.
        ASSERT_NE(Routes().size(), 1u);
        Flow().FlowNavigator()->Pop();
        Frames(15);  // the closed one is still fading
        // The closed route has left the list but its picture has not left the screen, so the menu
        // stands alone for now.
        EXPECT_EQ(Routes(), std::vector<std::string>{"main_menu"});
        // 15 + 20 = 35 frames since the pop, beyond the half second of the fade.
        Frames(20);
        EXPECT_EQ(Top(), next);
    }
    Frames(35);
    Flow().FlowNavigator()->Pop();
    Frames(35);
    EXPECT_EQ(Routes(), std::vector<std::string>{"main_menu"});
    EXPECT_TRUE(levelRunning.Value());
}

TEST_F(AppFlowStateTest, TheRevealsCloseThemselvesAndNoBossIsRevealedToARunningLevel) {
    revealedBosses.SetValue({"Brute"});
    revealedUnits.SetValue({"Civilian"});
    StartLevel();
    EXPECT_EQ(Top(), "boss_reveal");
    // 3 s on screen and 0.5 s of fade make 3.5 s, so at 3.6 s the unit's reveal has taken over
    // without a pop from the test.
    RunFor(3.6);  // 3 s of game time, then its fade
    EXPECT_EQ(Top(), "unit_reveal");
    RunFor(2.6);
    EXPECT_EQ(Routes(), std::vector<std::string>{"main_menu"});
    EXPECT_TRUE(levelRunning.Value());

    // The time runs out and extra time is taken: the loop starts over on the same running level.
    levelFailedTimeOver.SetValue(true);
    // Humans must be left, or the time over would end in the completion flow.
    humans.SetValue(3);
    levelCompleted.SetValue(true);
    Frames(2);
    ASSERT_EQ(Top(), "level_failed_time_over_flow");
    // Extra time takes back both end flags but leaves levelRunning set. Hence PopTop and not
    // LeaveAndPop, which would mark the level as left.
    levelFailedTimeOver.SetValue(false);
    levelCompleted.SetValue(false);
    PopTop();
    // The boss and unit lists are unchanged, so the loop's new pass sees them again and must still
    // show nothing.
    EXPECT_EQ(Routes(), std::vector<std::string>{"main_menu"}) << "neither the bosses nor the units again";
    EXPECT_TRUE(levelRunning.Value());
}

// The settings popup's leave button: the confirmation's OK closes it too, and the way back to
// the city follows; outside a level the button is not there.
TEST_F(AppFlowStateTest, LeavingALevelFromTheSettingsClosesThemAndGoesBackToTheCity) {
    Flow().ShowSettings();
    Frames(20);
    ASSERT_EQ(Top(), "settings");
    // The click finds no button to press and returns false; the same click inside a level succeeds
    // further down.
    EXPECT_FALSE(screen.Click("leaveButton"));
    Flow().FlowNavigator()->Pop();
    Frames(20);

    StartLevel();
    ASSERT_TRUE(levelRunning.Value());
    Flow().ShowSettings();
    Frames(20);
    ASSERT_TRUE(screen.Click("leaveButton")) << screen.Dump();
    Frames(20);
    ASSERT_EQ(Top(), "confirm_abandon_level");
    ASSERT_TRUE(screen.Click("okButton")) << screen.Dump();
    // Two popups have to close and the ending flow has to open, all from the one OK press.
    Frames(30);
    EXPECT_TRUE(Flow().WillAbandonLevel());
    EXPECT_EQ(Routes(), (std::vector<std::string>{"main_menu", "back_to_city_flow"}));
    LeaveAndPop();
    EXPECT_FALSE(Flow().WillAbandonLevel());
    EXPECT_EQ(Routes(), std::vector<std::string>{"main_menu"});
    EXPECT_TRUE(ErrorMessages().empty()) << ::testing::PrintToString(ErrorMessages());
}

// A refused start pushes no route and logs an error. The same call works once the settings are
// closed, so nothing of the refusal is kept.
TEST_F(AppFlowStateTest, StartsALevelOnlyFromTheMainMenu) {
    Flow().ShowSettings();
    Frames(2);
    Flow().TryShowStartLevel("Location");
    Frames(2);
    EXPECT_EQ(Routes(), (std::vector<std::string>{"main_menu", "settings"}));
    EXPECT_EQ(ErrorMessages(), std::vector<std::string>{"[AppFlowState] Trying to show StartLevelFlow over other flow"});
    PopTop();
    Flow().TryShowStartLevel("Location");
    Frames(2);
    EXPECT_EQ(Top(), "start_level_flow");
}

TEST_F(AppFlowStateTest, AFailedStepIsLoggedAndTheLoopGoesOn) {
    // The loop's next pass (it waits for the first level now) fails while that level is still loaded.
    failReveal = 1;
    // This first level runs normally, as the loop had already made its call for offers before
    // failReveal was set. The throw comes in the pass after it.
    StartLevel();
    levelCompleted.SetValue(true);
    RunFor(0.6);
    ASSERT_EQ(Top(), "level_completed_flow");
    LeaveAndPop();
    EXPECT_EQ(ErrorMessages(), std::vector<std::string>{"[AppFlowState] Main loop step failed: the offers are broken"});
    // After a failed step the loop calls backToCity itself, so it starts again from the city
    // whatever state the step left; once, not on every later pass.
    EXPECT_EQ(citiesLoaded, 1);
    EXPECT_EQ(Routes(), std::vector<std::string>{"main_menu"});

    // Later levels still run and end.
    StartLevel();
    EXPECT_TRUE(levelRunning.Value());
    levelCompleted.SetValue(true);
    RunFor(0.6);
    EXPECT_EQ(Top(), "level_completed_flow");
}

TEST_F(AppFlowStateTest, OffersRevealedAsALevelEndsShowTheirPopupsBeforeTheNextLevel) {
    // The real reveal flow and its widget are registered only here, as the other tests return no
    // offers and never open it.
    const auto reveal = views.Get(Views::StoreLimitedOfferRevealView::kTemplateName);
    hm::ui::StateProvider::Register<StoreLimitedOfferRevealFlow>([] { return std::make_unique<StoreLimitedOfferRevealFlowState>(); });
    hm::ui::StateProvider::Register<StoreLimitedOfferRevealWidget>([reveal] {
        return std::make_unique<StoreLimitedOfferRevealState>(hm::ui::ViewReference::Of<Views::StoreLimitedOfferRevealView>(reveal));
    });
    StartLevel();
    // Set while the level runs, so the offers are picked up after it ends and not before it
    // starts.
    offersToReveal = {"crypt_bundle", "horde_surge"};
    levelCompleted.SetValue(true);
    RunFor(0.6);
    LeaveAndPop();
    RunFor(0.5);
    // One popup per offer, in the order returned; closing the first has to bring the second.
    for (const char* key : {"crypt_bundle", "horde_surge"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Routes(), (std::vector<std::string>{"main_menu", "store_limited_offer_reveal_flow"}));
        const auto popup = screen.FindView(Views::StoreLimitedOfferRevealView::kTemplateName);
        ASSERT_TRUE(popup && popup->shown);
        // The route name is the same for both offers, so the item key in the widget tells which
        // one is showing.
        EXPECT_EQ(dynamic_cast<const StoreLimitedOfferRevealState&>(*popup->state).Widget().StoreItemKey, key);
        ASSERT_TRUE(screen.Click(Views::StoreLimitedOfferRevealView::kTemplateName, "closeButton"));
        RunFor(0.5);
    }
    EXPECT_EQ(Routes(), std::vector<std::string>{"main_menu"});
    StartLevel();
    EXPECT_TRUE(levelRunning.Value());
}

// A flow that ends the level logs its failure and closes; the loop must not stay in the battle.
TEST_F(AppFlowStateTest, AnEndingFlowThatFailsBringsTheCityBack) {
    struct Case {
        const char* name;
        bool abandon;
        Failure failure;
        std::string logged;  // the loop's error
    };
    const std::vector<Case> cases{
        {"completion, std::exception", false, Failure::Standard,
         "[AppFlowState] Main loop step failed: 'level_completed_flow' ended with the level still running"},
        {"completion, any other value", false, Failure::Other,
         "[AppFlowState] Main loop step failed: 'level_completed_flow' ended with the level still running"},
        {"way back to the city", true, Failure::Standard,
         "[AppFlowState] Main loop step failed: 'back_to_city_flow' ended with the level still running"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the errors of the case before, whose text can be the same and would satisfy the
        // search below.
        log.Sink().Clear();
        const int cities = citiesLoaded;
        endingFailure = c.failure;
        StartLevel();
        ASSERT_TRUE(levelRunning.Value());
        if (c.abandon) {
            Flow().ConfirmAbandonLevel();
            Frames(2);
            Flow().LeaveLevel();
        } else {
            levelCompleted.SetValue(true);
        }
        // Covers the half second before the completion flow, the frame until it throws, its
        // closing and the loop's recovery.
        RunFor(1.0);
        EXPECT_EQ(Routes(), std::vector<std::string>{"main_menu"});
        // Compared with the count from before the case, since the same fixture counts on through
        // all three.
        EXPECT_EQ(citiesLoaded, cities + 1);
        EXPECT_FALSE(levelRunning.Value());
        const std::vector<std::string> errors = ErrorMessages();
        // Searched for, not compared as a whole list, because the failed flow logs an error of its
        // own as well.
        EXPECT_NE(std::find(errors.begin(), errors.end(), c.logged), errors.end()) << ::testing::PrintToString(errors);

        // The next level runs and ends as usual.
        endingFailure = Failure::None;
        // Shows that the recovery leaves the loop fully working: a level starts, ends in the
        // completion flow and closes as usual.
        StartLevel();
        EXPECT_TRUE(levelRunning.Value());
        levelCompleted.SetValue(true);
        RunFor(0.6);
        ASSERT_EQ(Top(), "level_completed_flow");
        LeaveAndPop();
        EXPECT_EQ(Routes(), std::vector<std::string>{"main_menu"});
    }
}

// The store here is a pending screen without sections, so there is nothing to scroll to. The wait
// must give up after kStoreWaitFrames; the 2 extra frames leave room for the push and the task's
// end.
TEST_F(AppFlowStateTest, ShowStoreAndScrollToCompletesEvenWhenTheStoreNeverOpens) {
    hm::tasks::Task<> opened = Flow().ShowStoreAndScrollTo("Gems");
    Frames(AppFlowState::kStoreWaitFrames + 2);
    EXPECT_TRUE(opened.IsCompleted());
    EXPECT_EQ(Top(), "store");
    PopTop();

    // The store is closed again before it was ever built.
    hm::tasks::Task<> missed = Flow().ShowStoreAndScrollTo("Gems");
    // Popped before a single frame has run, so the wait has no store to look at and must still
    // finish.
    Flow().FlowNavigator()->Pop();
    Frames(AppFlowState::kStoreWaitFrames + 2);
    EXPECT_TRUE(missed.IsCompleted());
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
