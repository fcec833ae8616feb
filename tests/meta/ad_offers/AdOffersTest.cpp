// The advert offers' visibility: the hidden/visible cycle on game time, the pause while the popup
// is open and the end of the visible phase on use or rejection, the construction gates, the base
// flag; and the advert bonus chest: the grant rule and what a rewarded advert's result does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/ecs/LookupExtensions.h"
#include "meta/ad_offers/AdChestSystem.h"
#include "meta/ad_offers/AdOfferSystems.h"
#include "platform/core/Random.h"
#include "platform/engine/prefs/Preferences.h"
#include "services/advertising/Advertisement.h"
#include "tests/meta/economy/ConstructionTestKit.h"
#include "tests/services/advertising/AdvertisingFixture.h"

namespace BWK::Hollowmere::ECS::Code::testing {
namespace {

using AdOffers::AdOfferDefComponent;
using Brindlewick::Modules::Advertising::AdResult;
using Brindlewick::Modules::Advertising::AdResultPtr;

// Runs the offer systems over hand-made rows and reads back whether each offer shows. A test calls
// Start once, moves game time on with Seconds or Frame, queues popup events with NextFrame and
// checks the result through Visible or Row.
class AdOffersTest : public ConstructionTest {
protected:
    void SetUp() override {
        ConstructionTest::SetUp();
        // The model has to exist before Start, which hands it to the initializer that resolves the
        // offers' required constructions.
        BuildConstructions({Row("Crypt", {"10"})});
    }
    void TearDown() override {
        // The systems hold pointers to the events and the table of this fixture, and those members
        // are destroyed before anything the base class owns. Removing the group here lets go of
        // them in time. The pointer is null when a test never called Start.
        if (group_) world.RemoveSystemsGroup(*group_);
        ConstructionTest::TearDown();
    }

    // Hidden 30 s, then visible 60 s, then hidden 120 s between appearances.
    static AdOfferDefComponent Offer(std::string key, std::vector<std::string> required = {}, bool baseVisible = true) {
        // From the start this gives hidden up to 30 s, visible up to 90 s, hidden up to 210 s,
        // visible up to 270 s, and so on. The tests take their times from these edges.
        return {.key = std::move(key),
                .baseVisible = baseVisible,
                .firstInvisibleTime = 30,
                .invisibleTime = 120,
                .visibleTime = 60,
                .requiredConstructions = std::move(required)};
    }

    // Call it once per test: a second call would free the table the first group still reads, and
    // TearDown removes only the group stored last.
    void Start(std::vector<AdOfferDefComponent> rows) {
        // The fixture owns the table, and the property below gets just a raw pointer to it, so the
        // table has to outlive the group.
        table_ = TableOf<AdOffers::AdOfferDataTable>("AdOffers", std::move(rows));
        group_ = &world.AddSystemsGroup(0);
        group_->Add<AdOffers::AdOfferDefInitializer>(Models::TableProperty<AdOffers::AdOfferDataTable>(table_.get(), &abVariant, {}));
        group_->Add<AdOffers::AdOffersRequiredConstructionsBoostInitializer>(&Constructions());
        group_->Add<AdOffers::AdOfferTimeVisibilitySystem>(AdOffers::AdOfferTimeVisibilitySystem::Setup{
            .adOfferShownEvent = &shown, .adOfferUsedEvent = &used, .adOfferRejectedEvent = &rejected});
        group_->Add<AdOffers::AdOfferDefComputeSystem>();
    }
    Construction::ConstructionsModel& Constructions() { return *constructions_; }

    // The component comes back by value, so tests look the row up again after each step instead of
    // holding on to one.
    AdOfferDefComponent Row(const std::string& key) {
        return Skerrow::LookupExtensions::FilterLookup<AdOfferDefComponent>(world).GetData(key);
    }
    bool Visible(const std::string& key) { return Row(key).currentVisible.Value(); }
    // Whole seconds of game time, one frame each.
    void Seconds(int seconds) {
        // With one frame per second, an effect that needs another frame also costs a whole second
        // of the offer's time. The event tests count on this.
        for (int i = 0; i < seconds; ++i) Frame(1.0f);
    }

    AdOffers::AdOfferShownEvent shown{"AdOfferShownEvent"};
    AdOffers::AdOfferUsedEvent used{"AdOfferUsedEvent"};
    AdOffers::AdOfferRejectedEvent rejected{"AdOfferRejectedEvent"};

private:
    using ConstructionKit::Row;
    // Not owned: it is the address of the model that the base class's builder returned by
    // reference.
    Construction::ConstructionsModel* constructions_ = nullptr;
    std::unique_ptr<AdOffers::AdOfferDataTable> table_;
    hm::ecs::SystemsGroup* group_ = nullptr;

    void BuildConstructions(std::vector<Construction::ConstructionDef> rows) {
        constructions_ = &ConstructionKit::BuildConstructions(std::move(rows));
    }
};

// Walks through one full cycle and into the second appearance, which shows that the first wait (30
// s) and the later ones (120 s) differ.
TEST_F(AdOffersTest, AnOfferShowsAfterItsFirstWaitForItsVisibleTimeThenWaitsBetweenAppearances) {
    Start({Offer("Blood_Bag")});
    // {game second reached, visible there}
    const struct {
        // The points lie one second either side of the edges at 30, 90 and 210 s, so the test does
        // not depend on which frame exactly flips the offer.
        int second;
        bool visible;
    } timeline[] = {{29, false}, {31, true}, {89, true}, {91, false}, {209, false}, {211, true}};
    int now = 0;
    for (const auto& point : timeline) {
        // Seconds takes a length, not a moment, so the steps are the differences: 29, 2, 58, 2,
        // 118 and 2.
        Seconds(point.second - now);
        now = point.second;
        EXPECT_EQ(Visible("Blood_Bag"), point.visible) << "at " << point.second << " s";
    }
    // Half the visible time left: the countdown's share is a half.
    Seconds(29);  // visible since 210 s
    // The loop stopped at 211 s, so this is 240 s: 30 of the 60 visible seconds are gone and 30 /
    // 60 is 0.5.
    EXPECT_FLOAT_EQ(Row("Blood_Bag").timeLeftPercent.Value(), 0.5f);
}

// The third offer gets no event at all and serves as the control: its timer has to run on while
// the other two stand still.
TEST_F(AdOffersTest, AnOpenPopupHoldsTheCountdownAndClosingItEndsTheVisiblePhase) {
    // One offer used, one rejected: the two end their visible phase alike.
    Start({Offer("Blood_Bag"), Offer("Gems_Gift"), Offer("Energy_Refill")});
    Seconds(40);  // all visible, 50 s left
    shown.NextFrame({"Blood_Bag"});
    shown.NextFrame({"Gems_Gift"});
    Seconds(2);  // the events are the next frame's batch and pause from then
    // Both popups open in the same batch with equal timers, so one value serves for both keys.
    // Exact comparison works because a held timer is not changed at all.
    const float held = Row("Blood_Bag").timeLeft.Value();
    Seconds(100);
    for (const char* key : {"Blood_Bag", "Gems_Gift"}) {
        EXPECT_EQ(Row(key).timeLeft.Value(), held) << key;
        EXPECT_TRUE(Visible(key)) << key;
    }
    // The clock is at 142 s here. This offer's visible phase ended at 90 s and its next one starts
    // at 210 s.
    EXPECT_FALSE(Visible("Energy_Refill")) << "an offer without a popup counts down";

    used.NextFrame({"Blood_Bag"});
    rejected.NextFrame({"Gems_Gift"});
    Seconds(2);  // the events arrive: no time left, still shown
    EXPECT_TRUE(Visible("Blood_Bag"));
    Seconds(1);  // the next step hides both and starts the 120 s wait
    for (const char* key : {"Blood_Bag", "Gems_Gift"}) EXPECT_FALSE(Visible(key)) << key;
    // With 119 s the offer must still be hidden and one more second must show it. Together the two
    // checks pin the wait to the full 120 s, not to the 30 s of the first wait or to what was left
    // of the old phase.
    Seconds(119);
    EXPECT_FALSE(Visible("Blood_Bag"));
    Seconds(1);
    for (const char* key : {"Blood_Bag", "Gems_Gift"}) EXPECT_TRUE(Visible(key)) << key;
}

// Visibility needs the timer, the constructions and the base flag together. Each offer here fails
// on one of them while its timer is already in the visible phase.
TEST_F(AdOffersTest, AnOfferWaitsForItsConstructionsAndItsBaseFlag) {
    Start({Offer("Bonus_Chest", {"Crypt"}), Offer("Switched_Off", {}, /*baseVisible=*/false)});
    Seconds(31);  // both timers in their visible phase
    EXPECT_FALSE(Visible("Bonus_Chest")) << "the crypt has rank 0";
    EXPECT_FALSE(Visible("Switched_Off"));
    // The rank is written straight into the model, without a purchase, and the next frame has to
    // pick it up.
    Constructions().Get("Crypt").Def().rank->SetValue(1);
    Frame(1.0f);
    EXPECT_TRUE(Visible("Bonus_Chest"));
    EXPECT_FALSE(Visible("Switched_Off"));
    // This reaches 92 s, past the end of the visible phase at 90 s.
    Seconds(60);  // its timer hides it again though the crypt stands
    EXPECT_FALSE(Visible("Bonus_Chest"));
}

// One broken row and one event with an unknown key must each leave a log entry, while the sound
// offer beside them goes on working.
TEST_F(AdOffersTest, BadNamesFailWithTheLookupErrorsAndSpoilNothingElse) {
    Start({Offer("Blood_Bag"), Offer("Ruins", {"No_Such_Building"})});
    Frame(1.0f);
    EXPECT_TRUE(log->ContainsFragment("No_Such_Building")) << "the missing construction is named";

    Seconds(40);
    // The unknown key is queued ahead of the known one on purpose: a handler that gave up at the
    // first failure would never reach Blood_Bag.
    rejected.NextFrame({"Nonexistent"});
    rejected.NextFrame({"Blood_Bag"});
    Seconds(2);
    EXPECT_TRUE(log->ContainsFragment("with key 'Nonexistent' not exists"));
    // Two frames bring the events in and a third hides the offer. That is 44 s, and the timer
    // alone would have kept it visible until 90 s, so only the rejection can have hidden it.
    Seconds(1);
    // The unknown key did not keep the known one's rejection from applying.
    EXPECT_FALSE(Visible("Blood_Bag"));
}

// ---- The bonus chest ----

class AdChestTest : public hm::test::ModuleRun {
protected:
    using AdChestSystem = AdOffers::AdChestSystem;

    // Boots the analytics module, then builds a currency model whose single row is the chest key.
    // That row's amount is keyAmount, so a test sees a grant directly in that variable.
    void SetUp() override {
        ModuleRun::SetUp();
        const nlohmann::json root = {{"type", "ScriptableCompositionRoot"}, {"modules", {"modules/Analytics"}}};
        // A failed assertion returns from SetUp alone, which leaves the currency model below
        // unbuilt.
        ASSERT_TRUE(Boot(GameAssets({{"CompositionRoot", root}})));
        Currencies::HardCurrencyDef keys{.key = AdChestSystem::kChestKey, .amountReadonlyInternal = &keyAmount};
        keys.forAnalyticsAmountAds = SavedOf<Skerrow::SavedVariableInt>("Key.ads");
        keys.forAnalyticsAmountIap = SavedOf<Skerrow::SavedVariableInt>("Key.iap");
        hardTable_ = TableOf<Currencies::HardCurrencyDataTable>("HardCurrencies", {keys});
        hardCurrencies_ = std::make_unique<Currencies::HardCurrenciesModel>(
            Models::TableProperty<Currencies::HardCurrencyDataTable>(hardTable_.get(), &abVariant, {}));
        hardCurrencies_->SetName("HardCurrencies");
        hardCurrencies_->Initialize();
    }
    void TearDown() override {
        // The world goes before the base class tears down the module that was booted in SetUp.
        world.reset();
        ModuleRun::TearDown();
    }

    // Each call replaces the world and the system, so a reference from an earlier call must not be
    // used afterwards. The preferences and the advert service stay the same across calls.
    AdChestSystem& Start(bool featureOn = true) {
        world = std::make_unique<hm::ecs::World>();
        system_ = world->AddSystemsGroup(0).Add<AdChestSystem>(AdChestSystem::Setup{
            .hardCurrencies = hardCurrencies_.get(),
            .adChestEvent = &chestEvent,
            .ads = &ads,
            .prefs = &devicePrefs,
            .useAdBonusChests = [featureOn] { return featureOn; }});
        Frame();
        return *system_;
    }
    // Keep the order: the frame step comes first, then the systems, and last the frame end that
    // hands out queued global events.
    void Frame() {
        frames.Step();
        world->Update(static_cast<float>(hm::test::Frames::kFrameSeconds));
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
    }
    // Plays one rewarded advert from start to finish. The provider holds its answer until told, so
    // the result is there before the frame in which the system can react to it.
    void Watch(AdResultPtr result) {
        auto shown = ads.ShowRewarded("offer");
        provider.Answer(std::move(result));
        Frame();
    }

    // Kept in memory, so a count of tries lasts through several Start calls within one test but
    // never reaches the next test.
    hm::engine::Preferences devicePrefs{hm::engine::Preferences::kInMemory};
    Skerrow::Globals::GlobalVariableInt keyAmount{{.name = "Key_Wood_Chest", .customKey = "", .defaultValue = 0}};
    Skerrow::Globals::GlobalVariableString abVariant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    AdOffers::AdChestEvent chestEvent{"AdChestEvent"};
    Skerrow::Globals::GlobalVariableBool interstitialRealVideo{{.name = "InterstitialRealVideo", .customKey = "", .defaultValue = true}};
    Skerrow::Globals::GlobalVariableBool rewardedRealVideo{{.name = "RewardedRealVideo", .customKey = "", .defaultValue = true}};
    Skerrow::Globals::GlobalVariableInt rewardedAdCount{{.name = "RewardedAdCount", .customKey = "", .defaultValue = 0}};
    Brindlewick::Modules::Advertising::Testing::ManualTimeScale timeScale;
    Brindlewick::Modules::Advertising::Testing::HeldProvider provider;
    // Members are built in the order of declaration, so the provider, the variables and the time
    // scale it is given have to stay above it.
    Brindlewick::Modules::Advertising::Advertisement ads{provider, interstitialRealVideo, rewardedRealVideo, rewardedAdCount, timeScale};
    // Declared after the advert service and the event, so it is also destroyed before them.
    std::unique_ptr<hm::ecs::World> world;

private:
    std::shared_ptr<AdChestSystem> system_;
    // Stays above the model, which reads it through a raw pointer and is therefore destroyed
    // first.
    std::unique_ptr<Currencies::HardCurrencyDataTable> hardTable_;
    std::unique_ptr<Currencies::HardCurrenciesModel> hardCurrencies_;
};

TEST_F(AdChestTest, TheFirstFourAdvertsFollowTheFixedPatternThenTheChanceHalvesOrQuadruples) {
    AdChestSystem& chest = Start();
    EXPECT_EQ(chest.Probability(), 50.0f) << "the default chance";
    std::vector<bool> first;
    for (int i = 0; i < 4; ++i) first.push_back(chest.ShouldGrantChest());
    EXPECT_EQ(first, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(chest.Tries(), 4);
    EXPECT_EQ(chest.Probability(), 50.0f) << "the fixed answers roll nothing";

    // {chance before, draw, granted, chance after}; a draw of r succeeds when r * 100 < chance.
    const struct {
        // A hit halves the chance, but not below 5: 6.25 would become 3.125 and ends at 5. A miss
        // multiplies it by four, up to 100: 5 becomes 20, while 30 would become 120 and ends at
        // 100. A draw of exactly 0.5 against 50 is a miss, because the comparison is strict.
        float before;
        float draw;
        bool granted;
        float after;
    } cases[] = {
        {50, 0.49f, true, 25},  {50, 0.5f, false, 100}, {100, 0.2f, true, 50},     {12.5f, 0.1f, true, 6.25f},
        {6.25f, 0.0f, true, 5}, {5, 0.01f, true, 5},     {30, 0.9f, false, 100},    {5, 0.9f, false, 20},
    };
    for (const auto& c : cases) {
        // Set anew for each case, so no case depends on the result of the one before.
        chest.SetProbability(c.before);
        hm::core::ScriptedRandom random({c.draw});
        hm::core::ScopedRng scope(random);
        EXPECT_EQ(chest.ShouldGrantChest(), c.granted) << c.before << " / " << c.draw;
        EXPECT_FLOAT_EQ(chest.Probability(), c.after) << c.before << " / " << c.draw;
    }
    // Four fixed answers and eight rolled ones make 12, so both kinds count as a try.
    EXPECT_EQ(devicePrefs.GetInt(AdChestSystem::kTriesKey), 4 + 8) << "every judgement is written to the device";
}

TEST_F(AdChestTest, OnlyACompletedAdvertWithTheFeatureOnIsJudgedAndAGrantComesAfterItsDelay) {
    {
        SCOPED_TRACE("feature off");
        AdChestSystem& chest = Start(/*featureOn=*/false);
        Watch(AdResult::Completed("net"));
        EXPECT_EQ(chest.Tries(), 0);
    }
    // Starts over with a new world and the feature on. The reference from the block above is out
    // of scope by now.
    AdChestSystem& chest = Start();
    Watch(AdResult::Canceled("net"));
    Watch(AdResult::NotAvailable("none"));
    EXPECT_EQ(chest.Tries(), 0) << "a cancelled or unavailable advert uses no try";

    int chestEvents = 0;
    // Counts the entries, not the batches, so two grants in one frame would still count as two.
    // The lambda refers to a local variable, so frames that raise the event must run inside this
    // test.
    chestEvent.Subscribe([&](const std::vector<AdOffers::AdChestEventArgs>& batch) { chestEvents += static_cast<int>(batch.size()); });
    Watch(AdResult::Completed("net"));
    EXPECT_EQ(chest.Tries(), 1);
    EXPECT_EQ(keyAmount.Value(), 0) << "the grant waits";
    // A delay on scaled time would never end at scale 0, and the key would not arrive within the
    // frames below.
    timeScale.scale = 0.0f;  // still paused: the wait is on real time
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(keyAmount.Value(), 1);
    EXPECT_EQ(chestEvents, 1);

    // The third advert is the pattern's miss: a try is used, nothing granted.
    Watch(AdResult::Completed("net"));
    // The advert above is the second try, a hit whose grant is still waiting when this third one
    // is judged. The miss must not cancel it, so the key count goes from 1 to 2.
    Watch(AdResult::Completed("net"));
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(chest.Tries(), 3);
    EXPECT_EQ(keyAmount.Value(), 2);
    EXPECT_EQ(chestEvents, 2);
}

TEST_F(AdChestTest, AMissingKeyRowFailsTheGrantAfterTheTryWasUsed) {
    Start();
    // The system is added by hand further down, because Start can only use the fixture's own
    // currency model.
    world.reset();
    // A model without the key row.
    Currencies::HardCurrencyDef gems{.key = "Gems", .amountReadonlyInternal = &keyAmount};
    gems.forAnalyticsAmountAds = SavedOf<Skerrow::SavedVariableInt>("Gems.ads");
    gems.forAnalyticsAmountIap = SavedOf<Skerrow::SavedVariableInt>("Gems.iap");
    auto table = TableOf<Currencies::HardCurrencyDataTable>("HardCurrencies", {gems});
    Currencies::HardCurrenciesModel onlyGems(Models::TableProperty<Currencies::HardCurrencyDataTable>(table.get(), &abVariant, {}));
    onlyGems.SetName("HardCurrencies");
    onlyGems.Initialize();
    world = std::make_unique<hm::ecs::World>();
    auto chest = world->AddSystemsGroup(0).Add<AdChestSystem>(AdChestSystem::Setup{
        .hardCurrencies = &onlyGems, .adChestEvent = &chestEvent, .ads = &ads, .prefs = &devicePrefs,
        .useAdBonusChests = [] { return true; }});
    Frame();
    Watch(AdResult::Completed("net"));
    for (int i = 0; i < 30; ++i) Frame();
    // The try is counted when the advert is judged, before the delayed grant finds that its row is
    // missing.
    EXPECT_EQ(chest->Tries(), 1);
    EXPECT_EQ(keyAmount.Value(), 0);
    EXPECT_TRUE(log->ContainsFragment("The bonus chest was not granted"));
    // The system points at onlyGems, a local that is gone before TearDown runs, so the world has
    // to be dropped here.
    world.reset();
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::testing
