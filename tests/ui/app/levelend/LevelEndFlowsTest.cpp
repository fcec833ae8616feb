// The three ways a level ends, as the root flow runs them: won (the result screen, the free
// constructions, the interstitial, the chest, the next level, the city), time over (the paused
// offer of extra time, or giving up) and abandoned (the confirmation, the way back to the city).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/ui/app/levelend/LevelEndFixture.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using Testing::AdResult;
using Testing::AdResultPtr;
using Testing::kNotEnoughGemsStub;
using Widgets::BackToCityFlow;
using Widgets::ConfirmAbandonLevelFlow;
using Widgets::LevelCompletionFlow;
using Widgets::LevelFailTimeOverFlow;

// These names pick the view in each Press, Text, Shows and NodeOf call. The result screen has two
// of them: a campaign level shows the first and an event stage the second, so a case has to look
// under the name that fits its location.
constexpr const char* kLevelView = "LevelCompletedView";
constexpr const char* kEventView = "EventCompletedView";
constexpr const char* kOfferView = "LevelFailedTimeOverView";
constexpr const char* kAlertView = "AlertView";

// Adds to the shared fixture the checks these cases have in common: that the flow has ended, which
// constructions are under way and which gem spendings were reported. Flows run one after another
// in a test share the fixture's variables, so a loop over cases sets again what an earlier case
// may have changed.
class LevelEndFlowsTest : public Testing::LevelEndFixture {
protected:
    // Steps until the flow has popped itself (at most `seconds`).
    void RunToEnd(double seconds = 3) {
        // Sixty steps count as one second, so the default of 3 allows 180 steps. The loop stops
        // early once `ended` is set, and a flow that hangs fails the test instead of blocking it.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !ended; ++i) Step();
        // A fatal assertion leaves only this helper, not the test that called it, so the checks
        // after RunToEnd still run and may fail as well. The journal in the message shows how far
        // the flow got.
        ASSERT_TRUE(ended) << "the flow did not end; journal: " << ::testing::PrintToString(journal);
    }
    bool IsBuilding(const char* key) { return constructions->Get(key).IsBuilding(); }
    std::vector<std::string> Building() {
        std::vector<std::string> keys;
        // The result follows the order of this list, not the order in which building started, so
        // expected lists must be written in the same order. "Crypt" stands in no expected list
        // here, which makes its start a failure wherever Building() is compared.
        for (const char* key : {"Graveyard", "Crypt", "Pumpkin_Patch"})
            if (IsBuilding(key)) keys.emplace_back(key);
        return keys;
    }
    // "key=value ..." of every gem spending reported, nested arguments flattened in order.
    std::vector<std::string> GemSpendings() const {
        std::vector<std::string> spent;
        for (const auto& sent : analytics->sent) {
            if (sent.name != "hard_currency_use") continue;
            std::string line;
            Flatten(sent.args, line);
            spent.push_back(line);
        }
        return spent;
    }
    static void Flatten(const Brindlewick::Modules::Analytics::AnalyticsArgArray& args, std::string& line) {
        // Null arguments end the recursion: an argument without nested ones adds just its own
        // pair.
        if (!args) return;
        for (const auto& arg : *args) {
            // Each parent is written before its nested arguments and before its next sibling. An
            // argument a=1 holding b=2, followed by c=3, gives "a=1 b=2 c=3". The space is left
            // out only while the line is still empty.
            line += (line.empty() ? "" : " ") + arg.Key() + "=" + arg.Value();
            Flatten(arg.InnerArgs(), line);
        }
    }
};

// ---- Winning ----

TEST_F(LevelEndFlowsTest, AWonCampaignLevelGoesFromItsScreenThroughItsChestToTheCity) {
    levelIndex.SetValue(1);  // the second level: its chest is "Chest_Location"
    killedHumans.SetValue(12);
    spawnedZombies.SetValue(9);
    levelTimeSeconds.SetValue(65);
    Start<LevelCompletionFlow>();
    StepFor(0.3);
    // The index counts from zero and the texts from one: index 1 reads as level 2, and the button
    // names the level after it, 3. The 65 seconds read as 1:05, with the seconds padded to two
    // digits.
    EXPECT_EQ(screen.Text(kLevelView, "resultTitle"), "Level 2 taken!");
    EXPECT_EQ(screen.Text(kLevelView, "levelTimeText"), "Time: 1:05");
    EXPECT_EQ(screen.Text(kLevelView, "killedHumansText"), "Villagers fallen: 12");
    EXPECT_EQ(screen.Text(kLevelView, "loadNextLevelButton"), "On to level 3");
    EXPECT_TRUE(journal.empty()) << "nothing happens before the player presses on";

    Press(kLevelView, "loadNextLevelButton");
    StepFor(0.2);
    // The chest is queued with the level already advanced, in one save: a run that stops now finds
    // the chest waiting and the next level, not the same level with its chest to win again.
    EXPECT_EQ(journal, (std::vector<std::string>{"empty", "interstitial Level_Completion", "advance", "save"}));
    EXPECT_EQ(levelIndex.Value(), 2);
    // The chest is still pending at this point. It leaves the queue only later, once its card has
    // been shown and closed, which the checks at the end of the test confirm.
    EXPECT_EQ(pendingDrops->Value().size(), 1u);
    EXPECT_EQ(Building(), std::vector<std::string>{"Graveyard"}) << "only the campaign's own construction";
    StepFor(1.6);
    EXPECT_EQ(ShownCards(), std::vector<std::string>{"reveal hard_currency Gems 15"});
    // The flow waits on the card. The journal has no "city" entry until the card is closed.
    CloseCard();

    RunToEnd();
    // Only "city" has been added since the last look at the journal, so handing out the chest
    // makes no entry of its own.
    EXPECT_EQ(journal, (std::vector<std::string>{"empty", "interstitial Level_Completion", "advance", "save", "city"}));
    EXPECT_EQ(Credited(), std::vector<std::string>{"Gems level_completion_chest"}) << "credited once";
    EXPECT_TRUE(pendingDrops->Value().empty());
    EXPECT_EQ(levelIndex.Value(), 2);
    EXPECT_EQ(DropFlowFixture::world.queued.size(), 1u);
    const std::vector<std::string> events = UiEvents();
    // The events are searched for one by one, so other events may stand between them and their
    // order is not checked here.
    EXPECT_NE(std::find(events.begin(), events.end(), "click level_completed/load_next"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "navigation level_completed/open"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "navigation level_completed/close"), events.end());
    EXPECT_TRUE(ErrorMessages().empty()) << ::testing::PrintToString(ErrorMessages());
}

TEST_F(LevelEndFlowsTest, TheCampaignAndAnEventShowTheirOwnScreenAndStartTheirOwnConstructions) {
    struct Case {
        const char* location;
        const char* view;
        const char* title;
        const char* time;
        std::vector<std::string> building;
    };
    // What builds after each: the constructions of that location start, the others stay.
    const std::vector<Case> cases{
        {"Location", kLevelView, "Level 1 taken!", "Time: 1:05", {"Graveyard"}},
        {"Halloween", kEventView, "Halloween: stage 1 cleared!", "Time: 1 min 5 s", {"Graveyard", "Pumpkin_Patch"}},
    };
    // The order of the cases matters. Constructions are not reset between passes, so the event's
    // expected list still holds the "Graveyard" started by the campaign pass before it. Both
    // passes use 65 seconds, so the differing time texts come from the two screens.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        journal.clear();
        locationKey.SetValue(c.location);
        levelTimeSeconds.SetValue(65);
        Start<LevelCompletionFlow>();
        StepFor(0.3);
        EXPECT_EQ(screen.Text(c.view, "resultTitle"), c.title);
        EXPECT_EQ(screen.Text(c.view, "levelTimeText"), c.time);
        Press(c.view, "loadNextLevelButton");
        RunToEnd();
        // Neither has a chest at its first level: no unlocking, still advanced and saved.
        EXPECT_EQ(journal, (std::vector<std::string>{"empty", "interstitial Level_Completion", "advance", "save", "city"}));
        EXPECT_EQ(Building(), c.building);
        EXPECT_TRUE(Credited().empty());
    }
    // Each index moved from 0 to 1, once: the campaign win left the event's index alone, and the
    // event win left the campaign's.
    EXPECT_EQ(levelIndex.Value(), 1);
    EXPECT_EQ(eventIndex.Value(), 1);
}

TEST_F(LevelEndFlowsTest, AutoplayShowsNoScreenAndABadDropIsLoggedWhileTheLevelStillAdvances) {
    // With this set the flow goes on by itself, which is why the test presses nothing.
    autoCompletion.SetValue(true);
    interstitial.SetValue(false);
    levelIndex.SetValue(2);  // names the drop row "Missing_Chest", which does not exist
    Start<LevelCompletionFlow>();
    EXPECT_FALSE(screen.Shows(kLevelView));
    RunToEnd();
    // Checked again after the end. The check right after Start could not tell whether the screen
    // opened later in the run.
    EXPECT_FALSE(screen.Shows(kLevelView));
    EXPECT_EQ(journal, (std::vector<std::string>{"empty", "advance", "save", "city"})) << "no interstitial";
    EXPECT_EQ(ErrorMessages(), std::vector<std::string>{"[LevelCompletionFlow] Bad drop Missing_Chest"});
    EXPECT_TRUE(Credited().empty());
    // The missing row costs the player the chest but not the progress: the index still goes from 2
    // to 3, and the journal above still holds both "advance" and "save".
    EXPECT_EQ(levelIndex.Value(), 3);
}

TEST_F(LevelEndFlowsTest, TheLoadingBarFollowsOnlyTheCityLoad) {
    autoCompletion.SetValue(true);
    Start<LevelCompletionFlow>();
    Step(3);  // the blank scene loaded, which reports nothing to the bar
    ASSERT_TRUE(screen.Shows("LoadingView"));
    // One scene has already loaded here, yet the bar is still below a tenth. That is what tells
    // the two loads apart; the later check then sees the bar rise.
    EXPECT_LT(NodeOf("LoadingView", "progressSlider")->value, 0.1f);
    StepFor(0.6);
    EXPECT_GE(NodeOf("LoadingView", "progressSlider")->value, 0.5f) << "the city's own report";
    RunToEnd();
}

// ---- Time over ----

TEST_F(LevelEndFlowsTest, TheOfferHoldsTheGameStillAndTheFreeAdvertAnswersAsItsResultSays) {
    struct Case {
        const char* name;
        AdResultPtr result;
        bool alert;    // the "Ad_Not_Available" alert comes first
        bool granted;  // the advert's seconds are added and the battle goes on
    };
    const std::vector<Case> cases{
        {"completed", AdResult::Completed("test"), false, true},
        {"not available", AdResult::NotAvailable("none"), true, false},
        {"cancelled", AdResult::Canceled("test"), false, false},
        {"no result", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        // The values are set anew for each case because the "completed" one changes them. It
        // leaves one extra try used, and after that the free button can no longer be pressed, so
        // the later cases would get nowhere.
        extraTries.SetValue(0);
        // Starts as true so that the check for false after a grant shows that the flow itself
        // reopened the level.
        levelCompleted.SetValue(true);
        currentSeconds.SetValue(0);
        advert = c.result;
        Start<LevelFailTimeOverFlow>();
        // Read straight after Start, before any step, so the pause has to be in place from the
        // very beginning of the flow.
        EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f) << "the battle stands still";
        Press(kOfferView, "extraPlayFreeButton");
        StepFor(0.5);
        // The entry is the same for all four results, so up to here the cases differ only in
        // whether the alert appears.
        EXPECT_EQ(journal, std::vector<std::string>{"rewarded LevelTimeOver"});
        if (c.alert) {
            ASSERT_TRUE(screen.Shows(kAlertView));
            Press(kAlertView, "okButton");
        }
        if (c.granted) {
            RunToEnd();
            EXPECT_EQ(currentSeconds.Value(), 30);
            EXPECT_EQ(extraTries.Value(), 1);
            EXPECT_FALSE(levelCompleted.Value());
        } else {
            StepFor(0.3);
            EXPECT_FALSE(screen.Shows(kAlertView));
            EXPECT_TRUE(screen.Shows(kOfferView)) << "the offer again";
            // The scale must stay at 0 while the flow returns to the offer. If it were restored
            // between two rounds, the battle would run on behind the screen.
            EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);
            Press(kOfferView, "loseButton");
            RunToEnd();
            EXPECT_EQ(journal, (std::vector<std::string>{"rewarded LevelTimeOver", "empty", "interstitial Level_Failed_TimeOver", "city"}))
                << "giving up neither advances nor saves";
            EXPECT_EQ(extraTries.Value(), 0);
        }
        // Holds for both ways out, the granted time as well as giving up.
        EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    }
    EXPECT_EQ(levelIndex.Value(), 0);
}

TEST_F(LevelEndFlowsTest, GemsBuyTheTimeWhenThereAreEnoughAndOpenTheGemOffersWhenNot) {
    // The price is 10, so 14 gems pay once and leave 4, too few for the second round below.
    gemsAmount.SetValue(14);
    Start<LevelFailTimeOverFlow>();
    Press(kOfferView, "extraPlayGemsButton");
    RunToEnd();
    EXPECT_EQ(gemsAmount.Value(), 4);
    // Gems buy 60 seconds, twice the 30 that the advert gives.
    EXPECT_EQ(currentSeconds.Value(), 60);
    ASSERT_EQ(GemSpendings().size(), 1u);
    EXPECT_NE(GemSpendings()[0].find("LevelTimeOver_ExtraPlay"), std::string::npos) << GemSpendings()[0];
    EXPECT_NE(GemSpendings()[0].find("Ashford"), std::string::npos) << "the level's control root: " << GemSpendings()[0];

    // Four gems: the offers, and a pack bought there is written at once, game time standing still.
    Start<LevelFailTimeOverFlow>();
    Press(kOfferView, "extraPlayGemsButton");
    StepFor(0.3);
    ASSERT_TRUE(screen.Shows(kNotEnoughGemsStub));
    EXPECT_EQ(screen.Text(kNotEnoughGemsStub, "required"), "10");
    // The 4 gems left plus 50 make 54, and the purchase after that leaves 44.
    gemsAmount.SetValue(54);                     // the pack's grant ...
    Skerrow::Globals::GlobalsSaveControl::Save();  // ... and its save, waiting for game time
    Press(kNotEnoughGemsStub, "closeGems");
    // Closing the offers turns the waiting save into an immediate one. The game time it waits for
    // does not pass while the time scale is 0, so the bought gems would otherwise stay unsaved for
    // as long as the offer is open.
    EXPECT_EQ(journal, std::vector<std::string>{"save now"});
    StepFor(0.3);
    ASSERT_TRUE(screen.Shows(kOfferView)) << "the offer again";
    Press(kOfferView, "extraPlayGemsButton");
    RunToEnd();
    EXPECT_EQ(gemsAmount.Value(), 44);
    // Both gem purchases count as tries. A used try closes the free advert but not the gems,
    // otherwise the second purchase could not have gone through.
    EXPECT_EQ(extraTries.Value(), 2);
}

TEST_F(LevelEndFlowsTest, TheOfferScreenReadsTheCampaignRowAndShowsOnlyWhatCanBeTaken) {
    struct Case {
        const char* name;
        const char* location;
        int level;
        int tries;
        bool freeShown, freeInteractable, gemsShown;
        const char* freeText;
    };
    // The level picks the row: level 1 grants no free seconds and level 2 no gem seconds, and each
    // hides the matching button. A used try only makes the free button inactive, and it stays in
    // view.
    const std::vector<Case> cases{
        {"first time over", "Location", 0, 0, true, true, true, "Watch an advert: +30 s"},
        {"after extra time", "Location", 0, 1, true, false, true, "Watch an advert: +30 s"},
        {"no free seconds", "Location", 1, 0, false, true, true, ""},
        {"no gem seconds", "Location", 2, 0, true, true, false, "Watch an advert: +30 s"},
        {"an event", "Halloween", 0, 0, true, true, true, "Watch an advert: +30 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        locationKey.SetValue(c.location);
        levelIndex.SetValue(c.level);
        extraTries.SetValue(c.tries);
        Start<LevelFailTimeOverFlow>();
        StepFor(0.3);
        const std::optional<hm::ui::RecordedNode> free = NodeOf(kOfferView, "extraPlayFreeButton");
        const std::optional<hm::ui::RecordedNode> gems = NodeOf(kOfferView, "extraPlayGemsButton");
        // A hidden button must still be found, with `shown` false. The assertion also guards the
        // dereferences below, since an empty optional must not be read.
        ASSERT_TRUE(free && gems);
        EXPECT_EQ(free->shown, c.freeShown);
        EXPECT_EQ(gems->shown, c.gemsShown);
        // Text and interactability are compared only for a visible button, so in the "no free
        // seconds" row those two values are never checked.
        if (c.freeShown) {
            EXPECT_EQ(free->interactable, c.freeInteractable);
            EXPECT_EQ(free->text, c.freeText);
        }
        EXPECT_TRUE(NodeOf(kOfferView, "loseButton")->shown);
        // Giving up ends the flow, so the next case starts without an offer still open.
        Press(kOfferView, "loseButton");
        RunToEnd();
    }
}

TEST_F(LevelEndFlowsTest, AutoplayAnswersTheOfferInItsOrder) {
    autoCompletion.SetValue(true);
    struct Case {
        const char* name;
        int tries;
        bool adAutoWatch;
        int gems;
        const char* button;  // the click it sends
    };
    // Each row takes away the choice before it: the advert needs permission and no used try, the
    // gems need the full price of 10, and losing is what remains. The last row has 9 gems, one
    // short.
    const std::vector<Case> cases{
        {"advert first", 0, true, 100, "extra_play_free"},
        {"no adverts in autoplay", 0, false, 100, "extra_play_gems"},
        {"advert already taken", 1, true, 100, "extra_play_gems"},
        {"nothing to pay with", 0, false, 9, "lose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a click reported in an earlier case could satisfy the search in a later
        // one.
        analytics->sent.clear();
        extraTries.SetValue(c.tries);
        adAutoWatch.SetValue(c.adAutoWatch);
        gemsAmount.SetValue(c.gems);
        Start<LevelFailTimeOverFlow>();
        RunToEnd();
        const std::vector<std::string> events = UiEvents();
        // The std::string is needed because two C strings cannot be joined with a plus sign.
        EXPECT_NE(std::find(events.begin(), events.end(), std::string("click level_failed_time_over/") + c.button), events.end())
            << ::testing::PrintToString(events);
    }
}

TEST_F(LevelEndFlowsTest, TheTimeScaleComesBackWhenAStepOfTheOfferFails) {
    failRewarded = true;
    Start<LevelFailTimeOverFlow>();
    // Makes sure the flow did stop the time. Otherwise finding the scale at 1 at the end would
    // prove nothing.
    ASSERT_EQ(engine.GetTime().TimeScale(), 0.0f);
    Press(kOfferView, "extraPlayFreeButton");
    // A failed step still ends the flow, so this returns well and the error shows up only in the
    // log.
    RunToEnd();
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "Flow 'LevelFailTimeOverFlowState' execution failed"));
    EXPECT_EQ(journal, std::vector<std::string>{"rewarded LevelTimeOver"}) << "no way back to the city on a failure";
}

// ---- Abandoning ----

TEST_F(LevelEndFlowsTest, AbandoningAsksFirstAndGoesBackWithoutAnyReward) {
    int left = 0;
    // The flow gets the way out as a callback, and counting the calls tells the two answers apart:
    // closing the alert must not call it, and confirming must call it once.
    const std::function<void()> leave = [&left] { ++left; };
    Start<ConfirmAbandonLevelFlow>(leave);
    StepFor(0.3);
    EXPECT_EQ(screen.Text(kAlertView, "alertTitle").empty(), false);
    Press(kAlertView, "closeButton");
    RunToEnd();
    EXPECT_EQ(left, 0) << "closed: the level goes on";
    Start<ConfirmAbandonLevelFlow>(leave);
    Press(kAlertView, "okButton");
    RunToEnd();
    EXPECT_EQ(left, 1);

    int raised = 0;
    // Events arrive in batches, so the sizes are added up. Counting the calls would miss events
    // delivered together.
    auto subscription = backToCityEvent.Subscribe([&raised](const auto& batch) { raised += static_cast<int>(batch.size()); });
    levelIndex.SetValue(1);  // a level with a chest
    for (bool withAdvert : {true, false}) {
        SCOPED_TRACE(withAdvert);
        journal.clear();
        interstitial.SetValue(withAdvert);
        Start<BackToCityFlow>();
        RunToEnd();
        std::vector<std::string> expected{"empty", "save", "city"};
        // The interstitial belongs right after "empty", at position 1, which gives "empty",
        // "interstitial Abandon_Level", "save", "city".
        if (withAdvert) expected.insert(expected.begin() + 1, "interstitial Abandon_Level");
        EXPECT_EQ(journal, expected);
    }
    // The callback writes to a local variable, so it is detached before that variable goes away;
    // the event belongs to the fixture and lives longer.
    subscription.Dispose();
    // One event for each of the two runs, whether or not an interstitial was shown.
    EXPECT_EQ(raised, 2);
    EXPECT_FALSE(screen.Shows(kLevelView));
    EXPECT_TRUE(Building().empty());
    EXPECT_TRUE(Credited().empty());
    EXPECT_EQ(levelIndex.Value(), 1) << "the same level comes again";
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code
