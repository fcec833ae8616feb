#include "platform/tween/Tweens.h"

#include "platform/core/Exceptions.h"
#include "platform/tween/TweenRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hm::tween {
namespace {

struct FakeTransform final : ITransformTarget, IFadeTarget {
    glm::vec3 position{0}, localPosition{0}, scale{1}, euler{0};
    float alpha = 1;
    glm::vec3 Position() const override { return position; }
    void SetPosition(const glm::vec3& v) override { position = v; }
    glm::vec3 LocalPosition() const override { return localPosition; }
    void SetLocalPosition(const glm::vec3& v) override { localPosition = v; }
    glm::vec3 LocalScale() const override { return scale; }
    void SetLocalScale(const glm::vec3& v) override { scale = v; }
    glm::vec3 LocalEulerAngles() const override { return euler; }
    void SetLocalEulerAngles(const glm::vec3& v) override { euler = v; }
    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

class TweenFixture : public ::testing::Test {
protected:
    void TearDown() override { TweenRunner::Default().ResetForTests(); }
    void Update(float dt, float timeScale = 1.0f) { TweenRunner::Default().Update(dt * timeScale, dt); }
};

struct EaseCase {
    Ease ease;
    float atHalf;
};

TEST_F(TweenFixture, ValuesAtStartMiddleAndEndForEveryEase) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f},          {Ease::InQuad, 0.25f},          {Ease::OutQuad, 0.75f},
        {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},       {Ease::InBack, -0.0876975f},
        {Ease::OutBack, 1.0876975f},   {Ease::OutExpo, 0.96875f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        float value = -1;
        To([&] { return 10.0f; }, [&](const float& v) { value = v; }, 20.0f, 2.0f).SetEase(c.ease);
        Update(0);
        EXPECT_FLOAT_EQ(value, 10.0f);
        Update(1.0f);
        EXPECT_NEAR(value, 10.0f + 10.0f * c.atHalf, 1e-5f);
        Update(1.0f);
        EXPECT_FLOAT_EQ(value, 20.0f);
        EXPECT_EQ(TweenRunner::Default().PlayingCount(), 0u);
    }
    EXPECT_FLOAT_EQ(Evaluate(kDefaultEase, 0.5f), 0.75f);
}

TEST_F(TweenFixture, ScaledTweensFreezeAtTimeScaleZeroAndUnscaledOnesDoNot) {
    FakeTransform a, b;
    Fade(a, 0.0f, 1.0f).SetEase(Ease::Linear);
    Fade(b, 0.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    Update(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(a.alpha, 1.0f);
    EXPECT_FLOAT_EQ(b.alpha, 0.5f);
    Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(a.alpha, 0.75f);
    EXPECT_FLOAT_EQ(b.alpha, 0.0f);
}

TEST_F(TweenFixture, DelayFromAndRelativeShapeTheRange) {
    FakeTransform t;
    t.localPosition = {0, 100, 0};
    LocalMove(t, {0, 50, 0}, 1.0f).SetEase(Ease::Linear).SetRelative().SetDelay(0.6f);
    Update(0.5f);
    EXPECT_FLOAT_EQ(t.localPosition.y, 100.0f) << "still in its delay";
    t.localPosition.y = 200;  // the start is taken when the delay runs out
    Update(0.6f);
    EXPECT_FLOAT_EQ(t.localPosition.y, 225.0f);
    Update(1.0f);
    EXPECT_FLOAT_EQ(t.localPosition.y, 250.0f);

    Rotate(t, {0, 0, 0}, 1.0f).From({0, 0, -180}).SetEase(Ease::Linear);
    Update(0.5f);
    EXPECT_FLOAT_EQ(t.euler.z, -90.0f);
}

TEST_F(TweenFixture, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
    FakeTransform t;
    int completions = 0;
    Tween killed = Scale(t, glm::vec3(3), 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Update(0.5f);
    killed.Kill();
    Update(0.5f);
    EXPECT_FLOAT_EQ(t.scale.x, 2.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(killed.IsActive());

    Tween completed = Move(t, {5, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    completed.Complete();
    completed.Complete();
    EXPECT_FLOAT_EQ(t.position.x, 5.0f);
    EXPECT_EQ(completions, 1);

    FakeTransform other;
    Move(t, {9, 0, 0}, 1.0f);
    Scale(t, glm::vec3(2), 1.0f).OnComplete([&] { ++completions; });
    Move(other, {1, 0, 0}, 1.0f);
    EXPECT_EQ(TweenRunner::Default().Kill(&t, true), 2);
    EXPECT_FLOAT_EQ(t.position.x, 9.0f);
    EXPECT_EQ(completions, 2);
    Update(0.1f);
    EXPECT_EQ(TweenRunner::Default().PlayingCount(), 1u);
}

TEST_F(TweenFixture, PunchSwingsAndReturnsToTheStartScale) {
    FakeTransform t;
    PunchScale(t, glm::vec3(0.5f), 1.0f, 3, 0.0f);
    std::vector<float> samples;
    for (int i = 0; i < 100; ++i) {
        Update(0.01f);
        samples.push_back(t.scale.x);
    }
    EXPECT_FLOAT_EQ(t.scale.x, 1.0f);
    int peaks = 0;
    float lowest = 2, highest = 0;
    for (size_t i = 1; i + 1 < samples.size(); ++i) {
        if (samples[i] > samples[i - 1] && samples[i] >= samples[i + 1] && samples[i] > 1.001f) ++peaks;
        lowest = std::min(lowest, samples[i]);
        highest = std::max(highest, samples[i]);
    }
    EXPECT_EQ(peaks, 2) << "three half-waves: out, back, out";
    EXPECT_GE(lowest, 1.0f) << "elasticity 0 never goes below the start";
    EXPECT_GT(highest, 1.2f);

    FakeTransform elastic;
    PunchScale(elastic, glm::vec3(0.5f), 1.0f, 3, 1.0f);
    float lowestElastic = 2;
    for (int i = 0; i < 100; ++i) {
        Update(0.01f);
        lowestElastic = std::min(lowestElastic, elastic.scale.x);
    }
    EXPECT_LT(lowestElastic, 0.9f);
    EXPECT_FLOAT_EQ(elastic.scale.x, 1.0f);
}

TEST_F(TweenFixture, SequencePlaysItemsInTimeOrder) {
    FakeTransform chest;
    std::vector<std::string> events;
    Sequence s = NewSequence();
    s.AppendCallback([&] {
         events.push_back("place");
         chest.scale = glm::vec3(0.5f);
         chest.alpha = 0;
     })
        .Append(Fade(chest, 1.0f, 0.1f).SetEase(Ease::Linear).OnComplete([&] { events.push_back("faded in"); }))
        .Join(Scale(chest, glm::vec3(1), 0.3f).SetEase(Ease::Linear).OnComplete([&] { events.push_back("grown"); }))
        .AppendInterval(0.2f)
        .AppendCallback([&] { events.push_back("after interval"); })
        .Insert(0.3f, Move(chest, {4, 0, 0}, 0.4f).SetEase(Ease::Linear).OnComplete([&] { events.push_back("moved"); }))
        .InsertCallback(0.05f, [&] { events.push_back("early"); });
    s.OnComplete([&] { events.push_back("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 0.7f);

    Update(0);
    EXPECT_EQ(events, (std::vector<std::string>{"place"}));
    EXPECT_FLOAT_EQ(chest.scale.x, 0.5f) << "the joined scale starts from what the callback set";
    Update(0.15f);
    EXPECT_NEAR(chest.scale.x, 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(chest.alpha, 1.0f);
    Update(0.3f);
    EXPECT_NEAR(chest.position.x, 1.5f, 1e-5f);
    EXPECT_EQ(events, (std::vector<std::string>{"place", "early", "faded in", "grown"}));
    Update(0.3f);
    EXPECT_EQ(events, (std::vector<std::string>{"place", "early", "faded in", "grown", "after interval", "moved",
                                                "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenFixture, CompletingASequenceRunsWhatIsLeftInOrderAndKillRunsNothing) {
    FakeTransform t;
    std::vector<std::string> events;
    Sequence s = NewSequence();
    s.Append(Rotate(t, {0, 0, 0}, 0.15f).From({0, 0, -90}).SetEase(Ease::Linear))
        .AppendCallback([&] { events.push_back("refresh"); })
        .Append(Rotate(t, {0, 0, -45}, 0.2f).From({0, 0, -180}).SetEase(Ease::OutExpo));
    Update(0.1f);
    EXPECT_TRUE(events.empty());
    s.Complete();
    EXPECT_EQ(events, (std::vector<std::string>{"refresh"}));
    EXPECT_FLOAT_EQ(t.euler.z, -45.0f);

    Sequence killed = NewSequence();
    killed.AppendInterval(1.0f).AppendCallback([&] { events.push_back("never"); });
    Update(0.5f);
    killed.Kill();
    Update(1.0f);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(TweenRunner::Default().PlayingCount(), 0u);
}

TEST_F(TweenFixture, ATweenJoinsOneSequenceOnly) {
    FakeTransform t;
    Tween move = Move(t, {1, 0, 0}, 1.0f);
    Sequence first = NewSequence();
    first.Append(move);
    Sequence second = NewSequence();
    EXPECT_THROW(second.Append(move), core::InvalidOperationException);
    EXPECT_EQ(TweenRunner::Default().PlayingCount(), 2u) << "the two sequences; the tween plays through the first";
}

}  // namespace
}  // namespace hm::tween
