// The whole battle frame is deterministic: the same seed gives the same battle, bit for bit, on
// one worker thread or many, in the release and the sanitizer build. The golden value pins a
// short battle of the scale benchmark's kind (tests/battle/support/ScaleBattle.h): when a rule of
// the battle changes on purpose, the value changes with it; take the new one from the failure
// message after checking that the thread counts still agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "platform/jobs/JobScheduler.h"
#include "tests/battle/support/ScaleBattle.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

constexpr int kUnits = 400;
constexpr int kFrames = 600;
constexpr std::uint64_t kGoldenHash = 0xf886b155a447f535ull;
constexpr std::uint64_t kTwoThousandGoldenHash = 0xe47423de6f79f9ecull;  // the disabled case below

struct Outcome {
    std::uint64_t hash = 0;
    long long attacks = 0, damages = 0, kills = 0;
};

Outcome Battle(int threads, int units = kUnits, int frames = kFrames) {
    hm::jobs::ScopedThreadCount scoped(threads);
    ScaleBattle battle({.units = units});
    battle.Step(frames);
    return {battle.Hash(), battle.Attacks(), battle.Damages(), battle.Kills()};
}

TEST(ScaleBattleDeterminism, OneTwoAndEightWorkerThreadsGiveTheGoldenBattle) {
    const Outcome one = Battle(1);
    // The battle is on: the hash covers fighting, not units standing apart.
    EXPECT_GT(one.attacks, 100);
    EXPECT_GT(one.damages, 100);
    EXPECT_GT(one.kills, 10);
    for (const int threads : {2, 8}) {
        const Outcome many = Battle(threads);
        EXPECT_EQ(many.hash, one.hash) << threads << " threads";
        EXPECT_EQ(many.kills, one.kills) << threads << " threads";
    }
    EXPECT_EQ(one.hash, kGoldenHash) << std::hex << "0x" << one.hash;
}

// The benchmark's size: 2,000 units for 1,000 frames, on 1, 2 and 8 threads. Too long for every
// test run under the sanitizers; run it by hand in both builds (each must give the pinned hash):
//   build/<preset>/tests/hm_battle_tests --gtest_also_run_disabled_tests --gtest_filter='*TwoThousand*'
TEST(ScaleBattleDeterminism, DISABLED_TwoThousandUnitsForAThousandFrames) {
    const Outcome one = Battle(1, 2000, 1000);
    for (const int threads : {2, 8}) EXPECT_EQ(Battle(threads, 2000, 1000).hash, one.hash) << threads << " threads";
    EXPECT_EQ(one.hash, kTwoThousandGoldenHash) << std::hex << "0x" << one.hash;
    std::printf("2000 units, 1000 frames: hash 0x%016llx, %lld attacks, %lld kills\n",
                static_cast<unsigned long long>(one.hash), one.attacks, one.kills);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
