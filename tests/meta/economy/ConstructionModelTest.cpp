// Constructions: the begin check and payment, the wall-clock ticks, the gem price, finishing for
// gems, the free start of the level-completion reward, the building cadence, the build-end
// notifications, the autoplay bot, and saved state out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "meta/economy/ConstructionSystems.h"
#include "platform/core/Exceptions.h"
#include "tests/meta/economy/ConstructionTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Construction {
namespace {

using hm::core::LogLevel;

// Adds readers for the two construction events, so that a test can compare a whole batch of key
// and level pairs at once.
class ConstructionModelTest : public testing::ConstructionTest {
protected:
    // Started and completed entries of the last published batches.
    std::vector<std::pair<std::string, std::int32_t>> Started() const {
        std::vector<std::pair<std::string, std::int32_t>> entries;
        // An unpublished batch counts as empty, which lets a test also check that nothing has been
        // announced yet.
        if (started.IsPublished())
            for (const auto& args : started.BatchedChanges())
                entries.emplace_back(args.constructionKey, args.constructionTargetLevel);
        return entries;
    }
    // The level here is the one reached. In a started entry it is the level being built, so both
    // events carry the same number for one build.
    std::vector<std::pair<std::string, std::int32_t>> Completed() const {
        std::vector<std::pair<std::string, std::int32_t>> entries;
        if (completed.IsPublished())
            for (const auto& args : completed.BatchedChanges())
                entries.emplace_back(args.constructionKey, args.constructionLevel);
        return entries;
    }
};

TEST_F(ConstructionModelTest, TheBeginCheckNeedsABuilderTheRankTheLevelAndEveryPrice) {
    ConstructionDef priced = Row("Crypt", {"60"});
    priced.basePricesBlood = Prices({"100"});
    priced.basePricesBones = Prices({"600"});  // more than the 400 held
    ConstructionDef locked = Row("Bell_Tower", {"60"});
    // The lock holds the level number, while levelIndex counts from 0. Index 2 is level 3 and
    // still locked, index 3 is level 4 and open.
    locked.levelLocks = std::make_shared<Brindlewick::QVF::FormulaIntList>(std::vector<std::string>{"4"});
    ConstructionDef top = Row("Ossuary", {"60"}, /*maxRank=*/1);
    ConstructionsModel& constructions =
        BuildConstructions({Row("A", {"60"}), Row("B", {"60"}), Row("Third", {"60"}), Row("Instant", {"0"}), priced,
                            locked, top});
    world.AddSystemsGroup(0).Add<ConstructionBuildingSystem>(&constructions);
    // The row and the model share the rank variable through a pointer, so a value set after
    // building the model is seen by it.
    top.rank->SetValue(1);

    // The flag asks for a free builder as well. Blood is affordable here, 100 of 500, so the
    // refusal comes from the bones alone.
    EXPECT_FALSE(constructions.Get("Crypt").CanBeginConstruction(true)) << "bones short";
    EXPECT_FALSE(constructions.Get("Crypt").IsEnoughBones());
    EXPECT_TRUE(constructions.Get("Crypt").IsEnoughEnergy()) << "a price of 0 needs nothing";
    Currencies().Get("Energy").SetAmount(BigDouble::Zero);
    EXPECT_TRUE(constructions.Get("Third").CanBeginConstruction(true)) << "free with energy 0";
    EXPECT_FALSE(constructions.Get("Ossuary").CanBeginConstruction(true)) << "at its top rank";

    levelIndex.SetValue(2);  // level 3
    EXPECT_TRUE(constructions.Get("Bell_Tower").IsConstructionLevelLocked());
    EXPECT_FALSE(constructions.Get("Bell_Tower").CanBeginConstruction(false));
    levelIndex.SetValue(3);
    EXPECT_FALSE(constructions.Get("Bell_Tower").IsConstructionLevelLocked());
    EXPECT_TRUE(constructions.Get("Bell_Tower").CanBeginConstruction(false));

    // Two builders are available and these two builds take them both. From here on, passing true
    // refuses a build with a real build time, and passing false still allows it.
    constructions.Get("A").BeginConstruction();
    constructions.Get("B").BeginConstruction();
    EXPECT_FALSE(constructions.CanBeginConstruction()) << "both builders busy";
    EXPECT_FALSE(constructions.Get("Third").CanBeginConstruction(true));
    EXPECT_TRUE(constructions.Get("Third").CanBeginConstruction(false));
    EXPECT_TRUE(constructions.Get("Instant").CanBeginConstruction(true)) << "a build time of 0 needs no builder";
    // Begins although both builders are busy. It still goes through the building state and is
    // completed by a tick, not by this call.
    constructions.Get("Instant").BeginConstruction();
    EXPECT_TRUE(constructions.Get("Instant").IsBuilding());
    Frame();  // the first frame ticks: progress 1 >= 0
    EXPECT_FALSE(constructions.Get("Instant").IsBuilding());
    EXPECT_EQ(constructions.Get("Instant").Rank(), 1);
}

// Prices and build time are read at the rank held, while the event names the rank being built. At
// rank 1 that means 10 energy, 40 + 60 * 1 = 100 blood, 50 brains, 30 bones and 300 seconds, and
// the announced rank is 2.
TEST_F(ConstructionModelTest, BeginningPaysTheCurrentRanksPricesAndAnnouncesTheRankBeingBuilt) {
    ConstructionDef row = Row("Blood_Bank", {"20", "300"});
    row.basePricesEnergy = Prices({"10"});
    row.basePricesBlood = Prices({"40 + 60 * n"});
    row.basePricesBrains = Prices({"0", "50"});
    row.basePricesBones = Prices({"30"});
    ConstructionModel& bank = BuildConstructions({row}).Get("Blood_Bank");
    // Moves the row off rank 0, where brains would cost 0, blood 40 and the build 20 seconds, so
    // that reading the wrong index would show in the amounts.
    row.rank->SetValue(1);

    bank.BeginConstruction();
    EXPECT_TRUE(bank.IsBuilding());
    EXPECT_EQ(bank.BuildProgressTime(), 0);
    EXPECT_EQ(Amount("Energy"), BigDouble(40));
    EXPECT_EQ(Amount("Blood"), BigDouble(400));
    EXPECT_EQ(Amount("Brains"), BigDouble(250));
    EXPECT_EQ(Amount("Bones"), BigDouble(370));
    EXPECT_EQ(bank.BuildTimeRemaining(), DateTimeUtils::TimeSpan(300 * DateTime::TicksPerSecond));
    EXPECT_TRUE(Started().empty()) << "raised for the next frame";
    Frame();
    EXPECT_EQ(Started(), (std::vector<std::pair<std::string, std::int32_t>>{{"Blood_Bank", 2}}));
}

TEST_F(ConstructionModelTest, ARefusedBeginIsLoggedAndChangesNothing) {
    ConstructionDef row = Row("Crypt", {"60"});
    row.basePricesBlood = Prices({"900"});
    ConstructionModel& crypt = BuildConstructions({row}).Get("Crypt");
    // Building the model may log too, so the sink is emptied to tie the error to the call below.
    log.Sink().Clear();
    crypt.BeginConstruction();
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Failed to begin construction of Crypt"));
    EXPECT_FALSE(crypt.IsBuilding());
    EXPECT_EQ(Amount("Blood"), BigDouble(500));
    // A started event would come out only in the next frame, so the check for silence has to wait
    // for it.
    Frame();
    EXPECT_TRUE(Started().empty());
}

// The progress comes from the time since the last tick, cut to whole seconds and raised to 1 if
// that gives 0: 3.9 s counts as 3, while 0.4 s counts as 1.
TEST_F(ConstructionModelTest, ATickAddsTheWholeSecondsOnTheWallClockAndAtLeastOne) {
    struct Case {
        const char* name;
        double waited;  // seconds on the wall clock since the last tick
        std::int32_t expected;
    };
    const Case cases[] = {
        {"0.4 s", 0.4, 1},
        {"3.9 s", 3.9, 3},
        {"the same instant", 0.0, 1},
        {"61.5 s", 61.5, 61},
    };
    ConstructionModel& crypt = BuildConstructions({Row("Crypt", {"1000"})}).Get("Crypt");
    for (const Case& c : cases) {
        // A free start is refused while a build runs, so the previous case is ended by hand. The
        // new start puts the progress back to 0, which is why each case expects its own seconds
        // and not a sum.
        crypt.Def().isBuilding->SetValue(false);
        crypt.BeginConstructionForFree();
        Wait(c.waited);
        crypt.DoConstructionTick();
        EXPECT_EQ(crypt.BuildProgressTime(), c.expected) << c.name;
    }
}

TEST_F(ConstructionModelTest, AClockSetFarBackNeverMakesTheProgressNegative) {
    ConstructionModel& crypt = BuildConstructions({Row("Crypt", {"1000"})}).Get("Crypt");
    crypt.BeginConstructionForFree();
    Wait(5.0);
    crypt.DoConstructionTick();
    // The whole seconds of -2.5 are -2, which takes the progress from 5 to 3. The minimum of one
    // second does not apply to a clock that ran backwards.
    Wait(-2.5);
    crypt.DoConstructionTick();
    EXPECT_EQ(crypt.BuildProgressTime(), 3) << "a clock set back lowers the progress";
    // Far more than the 3 seconds of progress left, so the result is held at 0.
    Wait(-3600.0);
    crypt.DoConstructionTick();
    EXPECT_EQ(crypt.BuildProgressTime(), 0);
    // Every tick stores the new clock time even when it went back. Without that, these 4 seconds
    // would still be measured against the old, later time and give nothing.
    Wait(4.0);
    crypt.DoConstructionTick();
    EXPECT_EQ(crypt.BuildProgressTime(), 4) << "counts on from the new clock";
}

TEST_F(ConstructionModelTest, ATickOnAnIdleConstructionIsLoggedAndChangesNothing) {
    ConstructionModel& crypt = BuildConstructions({Row("Crypt", {"60"})}).Get("Crypt");
    crypt.DoConstructionTick();
    EXPECT_TRUE(log->Contains(LogLevel::Error, "DoConstructionTick failed: !this.IsBuilding"));
    EXPECT_EQ(crypt.BuildProgressTime(), 0);
    // The default time means that no build has been timed. A tick that stored the clock here would
    // give an idle construction a false start.
    EXPECT_EQ(crypt.Def().lastUpdateTime->Value(), DateTime());
}

TEST_F(ConstructionModelTest, TheFirstTickAfterAnHourClosedCompletesTheBuild) {
    ConstructionDef row = Row("Brain_Lab", {"30", "120"});
    ConstructionsModel& constructions = BuildConstructions({row});
    world.AddSystemsGroup(0).Add<ConstructionBuildingSystem>(&constructions);
    // At rank 1 the build takes 120 seconds, the second entry. The hour that follows is well past
    // it.
    row.rank->SetValue(1);
    constructions.Get("Brain_Lab").BeginConstruction();
    // Moves the wall clock without running the systems, just as a closed game would.
    Wait(3600.0);  // the saved start time is all that is left of the run
    Frame();
    EXPECT_EQ(constructions.Get("Brain_Lab").Rank(), 2);
    EXPECT_FALSE(constructions.Get("Brain_Lab").IsBuilding());
    // Completion clears the progress and the stored time along with the building flag, so the next
    // build doesn't inherit them.
    EXPECT_EQ(constructions.Get("Brain_Lab").BuildProgressTime(), 0);
    EXPECT_EQ(constructions.Get("Brain_Lab").Def().lastUpdateTime->Value(), DateTime());
    EXPECT_EQ(Completed(), (std::vector<std::pair<std::string, std::int32_t>>{{"Brain_Lab", 2}}));
}

// Guards against counting the same seconds twice. A tick already adds the wall-clock time since
// the last one, so replaying missed ticks would add at least one more second each.
TEST_F(ConstructionModelTest, ALongFrameIsCountedOnceNotReplayedAsExtraTicks) {
    ConstructionsModel& constructions = BuildConstructions({Row("Crypt", {"1000"})});
    auto building = world.AddSystemsGroup(0).Add<ConstructionBuildingSystem>(&constructions);
    constructions.Get("Crypt").BeginConstructionForFree();
    Frame(10.0f);  // ten seconds in one frame, game time and wall clock alike
    EXPECT_EQ(constructions.Get("Crypt").BuildProgressTime(), 10);
    // Short frames in which a backlog of nine or ten owed ticks would show up as extra seconds.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(constructions.Get("Crypt").BuildProgressTime(), 10) << "no extra second per backlog tick";
    // What is left in the timer has to be less than one full second, so no tick is still owed.
    EXPECT_LT(building->TickInterval(), 1.0f);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(constructions.Get("Crypt").BuildProgressTime(), 11) << "then one tick a second";
}

TEST_F(ConstructionModelTest, TheCadenceFollowsGameTimeAndStopsWhileTheTimeScaleIsZero) {
    ConstructionsModel& constructions = BuildConstructions({Row("Crypt", {"1000"})});
    world.AddSystemsGroup(0).Add<ConstructionBuildingSystem>(&constructions);
    constructions.Get("Crypt").BeginConstructionForFree();
    // A frame of zero length, and the system still ticks because it is the first. No wall-clock
    // time has passed, so the minimum of one second gives the progress 1.
    Frame(0.0f);
    EXPECT_EQ(constructions.Get("Crypt").BuildProgressTime(), 1) << "the first frame ticks";
    for (int i = 0; i < 120; ++i) {
        // The wall clock moves on by a second while the systems get zero game time, 120 times
        // over.
        Wait(1.0);
        world.Update(0.0f);
    }
    EXPECT_EQ(constructions.Get("Crypt").BuildProgressTime(), 1) << "an advert freezes the ticks";
    // One more second of both clocks lets a single tick through. It counts the 120 frozen seconds
    // and its own one, 1 + 121 = 122.
    Frame(1.0f);
    EXPECT_EQ(constructions.Get("Crypt").BuildProgressTime(), 122) << "but not the wall clock";
}

// The quotient is kept between 1 and the largest 32-bit value. For 3600 s at 2.5 it is 60 / 2.5 =
// 24, and 30 s is half a minute but costs 1. An infinite or undefined quotient gives the lowest
// price, while a finite one that is too large gives the highest, as the last row shows.
TEST_F(ConstructionModelTest, TheGemPriceIsTheRemainingMinutesOverTheMultiplier) {
    struct Case {
        std::int64_t remaining;
        float multiplier;
        std::int32_t expected;
    };
    const Case cases[] = {
        {3600, 1.0f, 60},
        {3600, 2.5f, 24},
        {30, 1.0f, 1},
        {3600, 0.0f, 1},  // an infinite quotient
        {0, 0.0f, 1},     // 1 / 0
        {3600, -1.0f, 1},
        {3600, std::numeric_limits<float>::quiet_NaN(), 1},
        {-50, 1.0f, 1},
        {std::numeric_limits<std::int32_t>::max(), 1e-30f, std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConstructionModel::GemsPriceFor(c.remaining, c.multiplier), c.expected)
            << c.remaining << " s, x" << c.multiplier;

    ConstructionModel& crypt = BuildConstructions({Row("Crypt", {"3600"})}).Get("Crypt");
    EXPECT_EQ(crypt.GemsFinishPrice(), 60) << "an idle construction shows the full build";
    crypt.BeginConstructionForFree();
    Wait(1800.0);
    crypt.DoConstructionTick();
    EXPECT_EQ(crypt.GemsFinishPrice(), 30);
    // The price is worked out at each call, so a new multiplier applies to a build under way: the
    // 1800 seconds left are 30 minutes, and 30 / 2.5 is 12.
    multiplier.SetValue(2.5f);
    EXPECT_EQ(crypt.GemsFinishPrice(), 12);
}

TEST_F(ConstructionModelTest, FinishingForGemsPaysAndCompletesOrThrowsAndChangesNothing) {
    // Two hours are 120 minutes and so 120 gems against the 100 held. After the hour waited
    // further down, 60 gems are enough and 40 remain.
    ConstructionDef row = Row("Crypt", {"7200"});
    ConstructionModel& crypt = BuildConstructions({row}).Get("Crypt");
    crypt.BeginConstructionForFree();
    EXPECT_FALSE(crypt.CanFinishForGems()) << "120 gems, 100 held";
    try {
        crypt.FinishBuildingForGems();
        ADD_FAILURE() << "no throw";
    } catch (const hm::core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "No enough hard currency");
    }
    // The build and the gems have to be as before the throw, so the payment must be checked before
    // anything is written.
    EXPECT_TRUE(crypt.IsBuilding());
    EXPECT_EQ(gemsAmount.Value(), 100);

    Wait(3600.0);
    crypt.DoConstructionTick();
    EXPECT_TRUE(crypt.CanFinishForGems());
    crypt.FinishBuildingForGems();
    EXPECT_EQ(gemsAmount.Value(), 40);
    EXPECT_FALSE(crypt.IsBuilding());
    EXPECT_EQ(crypt.Rank(), 1);
    // The completion took effect within the call itself. The frame is needed only to publish its
    // event.
    Frame();
    EXPECT_EQ(Completed(), (std::vector<std::pair<std::string, std::int32_t>>{{"Crypt", 1}}));
}

// At 60 seconds a gem, Long costs 120 and both A and B cost 10. Idle would cost just 1, but it
// isn't being built and so doesn't count.
TEST_F(ConstructionModelTest, TheCheapestToFinishIsTheLowestGemPriceAndTheEarlierRowOnATie) {
    ConstructionsModel& constructions =
        BuildConstructions({Row("Long", {"7200"}), Row("A", {"600"}), Row("B", {"600"}), Row("Idle", {"60"})});
    EXPECT_EQ(constructions.CheapestToFinishConstruction(), std::nullopt);
    EXPECT_FALSE(constructions.HasBuildingConstruction());
    // B is begun before A on purpose. The answer "A" then shows that a tie goes by the order of
    // the rows and not by the order of starting.
    for (const char* key : {"Long", "B", "A"}) constructions.Get(key).BeginConstructionForFree();
    EXPECT_EQ(constructions.CheapestToFinishConstruction(), std::optional<std::string>("A"));
    EXPECT_TRUE(constructions.HasBuildingConstruction());
}

TEST_F(ConstructionModelTest, TheFreeStartPaysNothingNeverPassesTheTopAndKeepsABuildUnderWay) {
    ConstructionDef row = Row("Graveyard", {"100"}, /*maxRank=*/2);
    // Blood for 900 with 500 held, a lock at level 9 and no builders: an ordinary begin would be
    // refused on all three counts.
    row.basePricesBlood = Prices({"900"});
    row.levelLocks = std::make_shared<Brindlewick::QVF::FormulaIntList>(std::vector<std::string>{"9"});
    ConstructionModel& graveyard = BuildConstructions({row}).Get("Graveyard");
    builders.SetValue(0);

    EXPECT_TRUE(graveyard.BeginConstructionForFree()) << "no price, lock or builder stands in the way";
    EXPECT_EQ(Amount("Blood"), BigDouble(500));
    Wait(40.0);
    graveyard.DoConstructionTick();
    // The return value tells the caller whether a build was started. The single started entry read
    // after the frame shows that this second call announced nothing either.
    EXPECT_FALSE(graveyard.BeginConstructionForFree());
    EXPECT_EQ(graveyard.BuildProgressTime(), 40) << "a second reward does not restart the build";
    Frame();
    EXPECT_EQ(Started(), (std::vector<std::pair<std::string, std::int32_t>>{{"Graveyard", 1}}));

    row.rank->SetValue(2);
    // Ends the running build by hand, so that the refusal below comes from the top rank and not
    // from a build already under way.
    graveyard.Def().isBuilding->SetValue(false);
    EXPECT_FALSE(graveyard.BeginConstructionForFree());
    EXPECT_FALSE(graveyard.IsBuilding()) << "nothing past the top rank";
}

TEST_F(ConstructionModelTest, SavedStateOutsideItsRangeIsKeptInsideWithAWarning) {
    ConstructionDef row = Row("Crypt", {"60"}, /*maxRank=*/3);
    // The values are set before the model is made, in the way a loaded save would hold them. The
    // model corrects them while it is being built, so nothing reads them out of range later.
    row.rank->SetValue(7);
    row.isBuilding->SetValue(true);
    row.buildProgressTime->SetValue(-20);
    ConstructionModel& crypt = BuildConstructions({row}).Get("Crypt");
    EXPECT_EQ(crypt.Rank(), 3);
    // With the rank held at 3 of 3 there is no next rank to build, so the saved flag can't be
    // kept.
    EXPECT_FALSE(crypt.IsBuilding()) << "a build past the top rank is dropped";
    EXPECT_EQ(crypt.BuildProgressTime(), 0);
    EXPECT_TRUE(log->ContainsFragment("Saved rank of 'Crypt' is 7, outside [0, 3]; using 3"));
    EXPECT_TRUE(log->ContainsFragment("Saved build progress of 'Crypt' is negative; using 0"));
    EXPECT_TRUE(log->ContainsFragment("Saved build of 'Crypt' is past its top rank; dropped"));
}

// ---- Notifications ----

class RecordedNotifications final : public IConstructionNotifications {
public:
    void ScheduleNotification(const std::string& key, hm::core::DateTime time) override {
        // Records the time as whole seconds from now, because an absolute time would differ on
        // each run. The order of the calls is kept as well.
        calls.push_back("schedule " + key + " +" +
                        std::to_string((time.Ticks() - hm::core::DateTime::Now().Ticks()) / hm::core::DateTime::TicksPerSecond));
    }
    // Goes into the same list as the schedules, so one comparison covers both kinds of call and
    // their order.
    void CancelNotification(const std::string& key) override { calls.push_back("cancel " + key); }
    std::vector<std::string> calls;
};

TEST_F(ConstructionModelTest, ABuildSchedulesItsNotificationAndTheEndCancelsBoth) {
    // Brain_Lab is moved to rank 1, so it builds its second rank in 600 seconds, while Crypt
    // builds its first in 120. This gives one key of each form.
    ConstructionDef lab = Row("Brain_Lab", {"30", "600"});
    ConstructionsModel& constructions = BuildConstructions({Row("Crypt", {"120"}), lab});
    lab.rank->SetValue(1);
    RecordedNotifications notifications;
    hm::ecs::SystemsGroup& group = world.AddSystemsGroup(0);
    // Added ahead of the building system, and both read the same constructions. The order of the
    // two decides how many ticks have passed when a started event is read, and so the seconds
    // expected below.
    group.Add<ConstructionGameNotificationSystem>(ConstructionGameNotificationSystem::Setup{
        .constructions = &constructions,
        .constructionStartedEvent = &started,
        .constructionCompletedEvent = &completed,
        .notifications = &notifications});
    group.Add<ConstructionBuildingSystem>(&constructions);

    constructions.Get("Crypt").BeginConstruction();
    constructions.Get("Brain_Lab").BeginConstruction();
    Frame();  // raised
    Frame();  // read: the building system has ticked once by then
    // One tick has taken a second off each build by the time the events are read: 120 - 1 and 600
    // - 1. The schedule uses the time remaining and not the full build time.
    EXPECT_EQ(notifications.calls,
              (std::vector<std::string>{"schedule Crypt_Built +119", "schedule Brain_Lab_Upgrade +599"}));
    notifications.calls.clear();
    // Less than two minutes are left, which costs far less than the 100 gems held. The cancel then
    // covers both keys of Crypt, whichever was scheduled, and leaves Brain_Lab's alone.
    constructions.Get("Crypt").FinishBuildingForGems();
    Frame();
    Frame();
    EXPECT_EQ(notifications.calls, (std::vector<std::string>{"cancel Crypt_Built", "cancel Crypt_Upgrade"}));
}

// The level passed in is the one being built, so 1 is a first construction and anything above it
// gets the same upgrade key.
TEST_F(ConstructionModelTest, TheNotificationKeysNameTheFirstRankOrAnUpgrade) {
    EXPECT_EQ(ConstructionGameNotificationSystem::NotificationKey("Crypt", 1), "Crypt_Built");
    EXPECT_EQ(ConstructionGameNotificationSystem::NotificationKey("Crypt", 2), "Crypt_Upgrade");
    EXPECT_EQ(ConstructionGameNotificationSystem::NotificationKey("Crypt", 10), "Crypt_Upgrade");
}

// ---- The autoplay bot ----

TEST_F(ConstructionModelTest, TheBotFinishesWhatGemsPayForThenBeginsVisibleConstructionsWhileBuildersLast) {
    ConstructionDef hidden = Row("Hidden", {"60"});
    hidden.baseVisible = false;
    ConstructionDef locked = Row("Locked", {"60"});
    locked.levelLocks = std::make_shared<Brindlewick::QVF::FormulaIntList>(std::vector<std::string>{"5"});
    // The bot begins constructions in row order, so the order here decides who gets the builders.
    // Third is last and stays idle although it is the shortest build.
    ConstructionsModel& constructions = BuildConstructions(
        {Row("Quick", {"600"}), hidden, locked, Row("First", {"7200"}), Row("Second", {"7200"}), Row("Third", {"60"})});
    Skerrow::Globals::GlobalVariableBool flag{{.name = "BotBuildConstructions", .customKey = "", .defaultValue = false}};
    world.AddSystemsGroup(0).Add<BotUpgradeConstructionSystem>(&constructions, &flag);
    // Ten minutes, so 10 gems will finish it. Starting it by hand gives the bot something to pay
    // for in its first active frame.
    constructions.Get("Quick").BeginConstructionForFree();

    Frame();
    EXPECT_TRUE(constructions.Get("Quick").IsBuilding()) << "the flag is off";
    flag.SetValue(true);
    // Finishing comes first and frees a builder. Quick, as the first row, takes it again, the
    // hidden and the locked rows are passed over, and First takes the second builder.
    Frame();
    EXPECT_EQ(constructions.Get("Quick").Rank(), 1) << "10 gems finished it";
    EXPECT_EQ(gemsAmount.Value(), 90);
    EXPECT_TRUE(constructions.Get("Quick").IsBuilding()) << "its next rank is begun in the same frame";
    EXPECT_FALSE(constructions.Get("Hidden").IsBuilding());
    EXPECT_FALSE(constructions.Get("Locked").IsBuilding());
    EXPECT_TRUE(constructions.Get("First").IsBuilding());
    EXPECT_FALSE(constructions.Get("Second").IsBuilding()) << "two builders, both taken";
    EXPECT_FALSE(constructions.Get("Third").IsBuilding());
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Construction
