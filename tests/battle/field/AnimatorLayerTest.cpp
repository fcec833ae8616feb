// The engine animator's unit adaptor: a state already playing only changes speed unless a start
// time is given.
#include <gtest/gtest.h>

#include <string>

#include "battle/field/animation/AnimatorLayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/assets/Assets.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

TEST(AnimatorLayer, ReplaysAPlayingStateOnlyWhenAskedForAStartTime) {
    BattleBench bench;
    hm::engine::Assets engineTestAssets(std::string(HM_TEST_DATA_DIR) + "/engine");
    hm::engine::SceneObject& knight = bench.GetEngine().Scenes().CreateObject("Knight");
    hm::engine::Animator& animator = knight.AddComponent<hm::engine::Animator>();
    animator.SetController(engineTestAssets.Load<hm::engine::AnimatorController>("animators/Knight"));
    AnimatorLayer& layer = knight.AddComponent<AnimatorLayer>();
    EXPECT_NO_THROW(layer.Play("Walk", 1.0f)) << "without an animator nothing is played";
    layer.SetAnimator(&animator);

    layer.Play("Walk", 2.0f);
    animator.Advance(0.2f);
    ASSERT_EQ(animator.CurrentStateName(), "Walk");
    layer.Play("Walk", 0.5f);  // already walking: only slower
    EXPECT_EQ(animator.Speed(), 0.5f);
    EXPECT_EQ(animator.History().size(), 1u);
    layer.Play("Walk", 1.0f, 0.25f);  // from a quarter of the cycle, although it walks
    layer.Play("Idle", 1.0f);
    ASSERT_EQ(animator.History().size(), 3u);
    EXPECT_EQ(animator.History()[1].normalizedTime, 0.25f);
    EXPECT_EQ(animator.History()[2].state, "Idle");
    EXPECT_FALSE(animator.History()[2].normalizedTime.has_value());
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
