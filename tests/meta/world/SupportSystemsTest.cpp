// The small systems of the core: the bone collector's boosted values, the custom deck at start,
// the banner, the save at an advert's start, the time since the last rewarded advert, and the
// obsolete graveyard system.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boosts/BigDoubleBoost.h"
#include "boosts/FloatBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/safearea/ScreenSafeArea.h"
#include "foundation/savegame/GameSaver.h"
#include "meta/world/AdvertSupportSystems.h"
#include "meta/world/BattleSupportSystems.h"
#include "meta/world/TREVariables.h"
#include "platform/ecs/World.h"
#include "services/advertising/Advertisement.h"
#include "tests/services/advertising/AdvertisingFixture.h"

namespace BWK::Hollowmere::ECS::Code {
namespace {

using Brindlewick::Modules::Advertising::AdResult;
using Brindlewick::Modules::Advertising::Advertisement;
using Brindlewick::Modules::Advertising::Testing::HeldProvider;
using Skerrow::Numeric::BigDouble;
using Velloran::SafeArea::BannerPlacementType;
using Velloran::SafeArea::ScreenSafeArea;
namespace G = Skerrow::Globals;

// Runs one small system at a time in a world of its own. The advert service works on a provider
// that keeps each advert open until the test answers it, so a test can look at the state while an
// advert is still playing.
class SupportSystemsTest : public Brindlewick::Modules::Advertising::Testing::AdvertisingFixture {
protected:
    void SetUp() override {
        AdvertisingFixture::SetUp();
        // The boost registries and the safe area are shared by the whole process, so they are
        // cleared both before and after each test.
        Boosts::ResetBoostRegistriesForTests();
        ScreenSafeArea::ResetForTests();
        provider.timeScale = &timeScale;
    }
    void TearDown() override {
        // The systems hold pointers to variables and to the advert service, so they must end
        // before these do. A test that passes in its own local variables resets the world itself,
        // because locals are gone by the time this runs.
        world.reset();
        Boosts::ResetBoostRegistriesForTests();
        ScreenSafeArea::ResetForTests();
        AdvertisingFixture::TearDown();
    }

    // Makes the world on first use, so a test that has reset it gets a fresh one by calling this
    // again.
    hm::ecs::SystemsGroup& Group() {
        if (!world) world = std::make_unique<hm::ecs::World>();
        return world->AddSystemsGroup(0);
    }
    // Needs a world, so Group has to be called first.
    void Frame(float dt = kFrame) {
        world->Update(dt);
        G::GlobalsUpdater::ProcessFrameEnd();
    }

    G::GlobalVariableBool interstitialRealVideo{{.name = "InterstitialRealVideo", .customKey = "", .defaultValue = true}};
    G::GlobalVariableBool rewardedRealVideo{{.name = "RewardedRealVideo", .customKey = "", .defaultValue = true}};
    G::GlobalVariableInt rewardedAdCount{{.name = "RewardedAdCount", .customKey = "", .defaultValue = 0}};
    HeldProvider provider;
    // Takes references to the members above and so must be declared after them: members are built
    // in order of declaration and destroyed in reverse.
    Advertisement ads{provider, interstitialRealVideo, rewardedRealVideo, rewardedAdCount, timeScale};
    std::unique_ptr<hm::ecs::World> world;
};

// ---- Bone collector ----

class BoneCollectorTest : public SupportSystemsTest {
protected:
    // Wires three pairs of variables, a base value and a current one, and runs the frame in which
    // the system first writes the current values.
    void Start() {
        Group().Add<BoneCollectorDefComputeSystem>(BoneCollectorDefComputeSystem::Setup{
            .baseBoneCollectorCapacity = &baseCapacity,
            .currentBoneCollectorCapacity = &capacity,
            .baseBoneCollectorProbability = &baseProbability,
            .currentBoneCollectorProbability = &probability,
            .baseBoneCollectorNonConsumableCount = &baseCount,
            .currentBoneCollectorNonConsumableCount = &count});
        Frame();
    }

    // Only the base variables are given a default, so the expected current values have to come
    // from the system.
    G::GlobalVariableBigDouble baseCapacity{{.name = "BaseCapacity", .customKey = "", .defaultValue = BigDouble(100)}};
    G::GlobalVariableBigDouble capacity{{.name = "Capacity", .customKey = ""}};
    G::GlobalVariableFloat baseProbability{{.name = "BaseProbability", .customKey = "", .defaultValue = 5.0f}};
    G::GlobalVariableFloat probability{{.name = "Probability", .customKey = ""}};
    G::GlobalVariableInt baseCount{{.name = "BaseCount", .customKey = "", .defaultValue = 2}};
    G::GlobalVariableInt count{{.name = "Count", .customKey = ""}};
};

// Halves go to the even neighbour.
TEST_F(BoneCollectorTest, TheBoostedCountRoundsHalvesToEven) {
    // Each boost is added to the base of 2 before rounding: 2.5 gives 2 and 3.5 gives 4, where
    // rounding halves up would give 3 and 4. The last case, 2 - 2.6 = -0.6, gives -1, so the
    // result is not held at zero.
    const struct {
        float boost;
        std::int32_t expected;
    } cases[] = {{0.5f, 2}, {1.5f, 4}, {0.4f, 2}, {0.0f, 2}, {-2.6f, -1}};
    for (const auto& c : cases) {
        // Each case needs an empty registry and a new world, or the boosts of earlier cases would
        // be added to this one.
        Boosts::ResetBoostRegistriesForTests();
        world.reset();
        // The zero case registers nothing at all, which covers a count with no boost present.
        if (c.boost != 0.0f)
            Boosts::FloatBoost::Register<Core::Components::BoneCollectorNonConsumableCountBoostComponent>(
                0, [boost = c.boost] { return boost; });
        Start();
        EXPECT_EQ(count.Value(), c.expected) << c.boost;
    }
}

TEST_F(BoneCollectorTest, CapacityAndProbabilityAddTheirBoostsToTheBase) {
    Start();
    EXPECT_EQ(capacity.Value(), BigDouble(100));
    EXPECT_EQ(probability.Value(), 5.0f);

    // Boosts registered after the start count from the next frame.
    Boosts::BigDoubleBoost::Register<Core::Components::BoneCollectorCapacityAdditiveBoostComponent>(
        0, [] { return BigDouble(50); });
    Boosts::BigDoubleBoost::Register<Core::Components::BoneCollectorCapacityAdditiveBoostComponent>(
        0, [] { return BigDouble(25); });
    Boosts::FloatBoost::Register<Core::Components::BoneCollectorExtraBoneProbabilityBoostComponent>(
        0, [] { return 2.5f; });
    Frame();
    // Both capacity boosts count, and they add up: 100 + 50 + 25 = 175. The probability is 5 + 2.5
    // = 7.5.
    EXPECT_EQ(capacity.Value(), BigDouble(175));
    EXPECT_EQ(probability.Value(), 7.5f);
}

// ---- Custom deck ----

TEST_F(SupportSystemsTest, AnEmptyDeckGetsTheTuningRowsCustomDeckAndAFullOneIsKept) {
    for (const bool emptyDeck : {true, false}) {
        world.reset();
        G::GlobalVariableListString deck{{.name = "ZombieDeck", .customKey = ""}};
        if (!emptyDeck) deck.SetValue({"Zombie_Healer"});
        hm::ecs::SystemsGroup& group = Group();
        // The row is in the world before the first frame, in which the system decides whether to
        // fill the deck.
        world->CreateEntity().Set(
            TREVariables::TREVariablesComponent{.key = "Default", .customZombieDeck = {"Zombie", "Zombie_Toxic"}});
        group.Add<CustomDeckInitializer>(&deck);
        Frame();
        EXPECT_EQ(deck.Value(), emptyDeck ? (std::vector<std::string>{"Zombie", "Zombie_Toxic"})
                                          : (std::vector<std::string>{"Zombie_Healer"}))
            << emptyDeck;
        // The system points at this pass's deck, which goes out of scope at the closing brace, so
        // the world has to end first.
        world.reset();
    }
}

TEST_F(SupportSystemsTest, WithoutATuningRowTheDeckStaysEmpty) {
    G::GlobalVariableListString deck{{.name = "ZombieDeck", .customKey = ""}};
    Group().Add<CustomDeckInitializer>(&deck);
    // A missing tuning row must do no harm: the frame runs and the deck is left as it was.
    Frame();
    EXPECT_TRUE(deck.Value().empty());
    world.reset();
}

// ---- Banner ----

TEST_F(SupportSystemsTest, TheBannerFollowsItsVariableOncePerChangeWithItsPlacement) {
    G::GlobalVariableBool banner{{.name = "Banner", .customKey = "", .defaultValue = true}};
    Group().Add<BannerSystem>(&banner, &ads);
    Frame();
    Frame();
    // The second frame brings no second call. Comparing the whole list of calls also catches a
    // repeat or a stray one.
    EXPECT_EQ(provider.calls, (std::vector<std::string>{"ShowBanner"}));
    EXPECT_EQ(ScreenSafeArea::BannerPlacement(), BannerPlacementType::Bottom);

    banner.SetValue(false);
    Frame();
    Frame();
    EXPECT_EQ(provider.calls, (std::vector<std::string>{"ShowBanner", "HideBanner"}));
    EXPECT_EQ(ScreenSafeArea::BannerPlacement(), BannerPlacementType::None);
    // Pins the numbers of the placements, so that reordering the enumerators fails a test.
    EXPECT_EQ(static_cast<int>(BannerPlacementType::None), 0);
    EXPECT_EQ(static_cast<int>(BannerPlacementType::Top), 1);
    EXPECT_EQ(static_cast<int>(BannerPlacementType::Bottom), 2);
    world.reset();
}

TEST_F(SupportSystemsTest, AHiddenBannerIsHiddenInTheFirstFrame) {
    G::GlobalVariableBool banner{{.name = "Banner", .customKey = "", .defaultValue = false}};
    Group().Add<BannerSystem>(&banner, &ads);
    Frame();
    // The first value counts as a change even when it is false: the provider is told to hide a
    // banner that was never shown.
    EXPECT_EQ(provider.calls, (std::vector<std::string>{"HideBanner"}));
    EXPECT_EQ(ScreenSafeArea::BannerPlacement(), BannerPlacementType::None);
    world.reset();
}

// ---- Adverts ----

// Game time stands still while the advert plays, so a save that waited a second of game time
// would land only after it: the start writes at once.
TEST_F(SupportSystemsTest, TheSaveAtAnAdvertsStartIsWrittenBeforeTheAdvertPlays) {
    G::GlobalVariableInt progress{{.name = "Progress", .customKey = "progress", .defaultValue = 0, .autoSave = true}};
    Group().Add<SaveBeforeAdInitializer>(&ads);
    // Lets the system start, so that it is ready when the advert begins.
    Frame();
    // No frame runs between this change and the advert, so the stored 7 read below must come from
    // the save at the advert's start.
    progress.SetValue(7);

    auto rewarded = ads.ShowRewarded("time_over");
    ASSERT_EQ(provider.open.size(), 1u);  // the advert is on screen
    // A saved variable is stored under the common prefix followed by its custom key.
    const std::string key = std::string(G::BaseGlobalVariable<int>::COMMON_KEY) + "progress";
    ASSERT_TRUE(Brindlewick::Modules::SaveGame::GameSaver::HasKey(key));
    EXPECT_EQ(Brindlewick::Modules::SaveGame::GameSaver::GetString(key), "7");

    progress.SetValue(8);
    // Starts while the first advert is still open: an interstitial saves too, and the second start
    // writes the newer value.
    auto interstitial = ads.ShowInterstitial("level_end");
    EXPECT_EQ(Brindlewick::Modules::SaveGame::GameSaver::GetString(key), "8");
    // One answer for each open advert, so that neither is left waiting when the test ends.
    provider.Answer(AdResult::Completed("net"));
    provider.Answer(AdResult::Completed("net"));
    Step();
    world.reset();
}

TEST_F(SupportSystemsTest, OnlyACompletedRewardedAdvertResetsTheTimeSinceTheLast) {
    G::GlobalVariableFloat seconds{{.name = "SecondsSinceLastRewardedShown", .customKey = ""}};
    Group().Add<CalcTimeSinceAdShownSystem>(&seconds, &ads);
    // 75 frames of half a second make 37.5 seconds.
    for (int i = 0; i < 75; ++i) Frame(0.5f);
    EXPECT_FLOAT_EQ(seconds.Value(), 37.5f);

    auto canceled = ads.ShowRewarded("bonus");
    provider.Answer(AdResult::Canceled("net"));
    Step();
    // No world frame has run since the last reading, so only the advert's handler could have
    // changed the value, and a cancelled advert must not.
    EXPECT_FLOAT_EQ(seconds.Value(), 37.5f);

    auto completed = ads.ShowRewarded("bonus");
    provider.Answer(AdResult::Completed("net"));
    Step();
    EXPECT_EQ(seconds.Value(), 0.0f);
    // Counting goes on from zero after the reset.
    Frame(0.5f);
    EXPECT_FLOAT_EQ(seconds.Value(), 0.5f);

    // Once the system has ended its handler does nothing.
    world.reset();
    // The variable and the advert service outlive the system here. A handler that still acted
    // would set the 0.5 back to zero.
    auto late = ads.ShowRewarded("bonus");
    provider.Answer(AdResult::Completed("net"));
    Step();
    EXPECT_FLOAT_EQ(seconds.Value(), 0.5f);
}

TEST_F(SupportSystemsTest, TheGraveyardSystemOnlyReportsThatItIsObsolete) {
    Group().Add<GraveyardDefComputeSystem>();
    Frame();
    Frame();
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "GraveyardDefComputeSystem is obsolete"));
    // Two frames but one error: the report is made once, not in each frame.
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 1u);
    world.reset();
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code
