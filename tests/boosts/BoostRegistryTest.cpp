/*
 * Checks the per-marker list of boost handles and how changes to it reach reactive readers.
 * Handles are added and removed through static calls, and a getter that applies the boosts of row
 * 0 depends on the list as a whole, so a successful change makes it run again on its next read.
 * The fixture counts those runs to tell a cached read from a recomputed one. The list is shared
 * static state, so it is reset around each test.
 */
#include "boosts/BoostRegistry.h"

#include <gtest/gtest.h>

#include "boosts/FloatBoost.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Computed.h"
#include "tests/boosts/BoostTestMarkers.h"

namespace BWK::Hollowmere::ECS::Code::Boosts {
namespace {

using namespace Testing;
using hm::reactive::Atom;
using hm::reactive::Computed;
using hm::reactive::Lifetime;
using Registry = BoostRegistry<FloatBoostHandle, AdditiveMarker>;

// Returns a shared pointer because removal goes by identity: a test must keep this very pointer to
// take the handle out again.
std::shared_ptr<FloatBoostHandle> Fixed(std::int32_t index, float amount) {
    return std::make_shared<FloatBoostHandle>(index, Computed<float>(Lifetime::Eternal(), [amount] { return amount; }));
}

// A getter over row 0 that counts its recomputes.
struct BoostRegistryTest : ::testing::Test {
    // The getter's lambda reaches this counter through the fixture. With a base of 1, each
    // expected value is 1 plus the sum of row 0.
    int recomputes = 0;
    Computed<float> getter{Lifetime::Eternal(), [this] {
                               ++recomputes;
                               float value = 1.0f;
                               FloatBoost::ApplyAdditive<AdditiveMarker>(0, value);
                               return value;
                           }};

    void SetUp() override { ResetTestRegistries(); }
    void TearDown() override { ResetTestRegistries(); }
};

TEST_F(BoostRegistryTest, AnUnwrittenRegistryIsEmptyAndEveryRowSumsToZero) {
    EXPECT_TRUE(Registry::Boosts().empty());
    EXPECT_EQ(getter.Value(), 1.0f);
    // The static read accepts any row number and returns 0 where nothing is registered; a cached
    // evaluator throws for a row outside its count.
    EXPECT_EQ(FloatBoost::GetResultValue<AdditiveMarker>(-4), 0.0f);
    EXPECT_EQ(FloatBoost::GetResultValue<AdditiveMarker>(12), 0.0f);
}

TEST_F(BoostRegistryTest, AHandleAddedTwiceCountsTwiceAndIsRemovedOneOccurrenceAtATime) {
    auto twice = Fixed(0, 5.0f);
    EXPECT_EQ(Registry::Add(twice), twice) << "Add returns the handle it was given";
    Registry::Add(Fixed(0, 100.0f));
    Registry::Add(twice);
    EXPECT_EQ(Registry::Boosts().size(), 3u);
    // 1 + 5 + 100 + 5, with the repeated handle counted at both of its places.
    EXPECT_EQ(getter.Value(), 111.0f);

    // A braced list is evaluated from left to right, so the third call is certain to be the one
    // that finds nothing left.
    const std::vector<bool> removals{Registry::Remove(twice), Registry::Remove(twice), Registry::Remove(twice)};
    EXPECT_EQ(removals, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(getter.Value(), 101.0f);
    ASSERT_EQ(Registry::Boosts().size(), 1u);
    EXPECT_EQ(Registry::Boosts()[0]->boost.Value(), 100.0f) << "the other handle keeps its place";
}

TEST_F(BoostRegistryTest, EveryAddRecomputesReadersEvenForAnotherRowAndAFailedRemoveDoesNot) {
    EXPECT_EQ(getter.Value(), 1.0f);
    ASSERT_EQ(recomputes, 1);

    // Adding changes the list itself, which the getter had to read to find its row, so it reruns
    // and arrives at the same 1.
    Registry::Add(Fixed(7, 40.0f));
    EXPECT_EQ(getter.Value(), 1.0f) << "row 7 does not change row 0";
    EXPECT_EQ(recomputes, 2) << "but the reader depends on the whole registry";

    EXPECT_FALSE(Registry::Remove(Fixed(7, 40.0f))) << "an equal handle is not the same handle";
    EXPECT_EQ(getter.Value(), 1.0f);
    EXPECT_EQ(recomputes, 2) << "nothing was invalidated";

    Registry::Add(Fixed(0, 2.0f));
    EXPECT_EQ(getter.Value(), 3.0f);
}

TEST_F(BoostRegistryTest, RegistriesAreOnePerMarkerAndNegativeIndexesAreKept) {
    BoostRegistry<FloatBoostHandle, OtherFloatMarker>::Add(Fixed(0, 9.0f));
    Registry::Add(Fixed(-1, 3.0f));
    EXPECT_EQ(getter.Value(), 1.0f) << "neither the other marker nor row -1 reaches row 0";
    // A negative row can be read here like any other, whereas a cached calculation skips it.
    EXPECT_EQ(FloatBoost::GetResultValue<AdditiveMarker>(-1), 3.0f);
    EXPECT_EQ(FloatBoost::GetResultValue<OtherFloatMarker>(0), 9.0f);
    EXPECT_EQ(Registry::BoostsAt(-1).size(), 1u);
}

TEST_F(BoostRegistryTest, AnEmptyHandleIsRefused) {
    EXPECT_THROW(Registry::Add(nullptr), hm::core::ArgumentNullException);
    // The refusal has to come before the handle is stored, or later sums would meet a null entry.
    EXPECT_TRUE(Registry::Boosts().empty());
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Boosts
