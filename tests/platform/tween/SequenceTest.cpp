/*
 * Checks how a sequence places tweens, intervals and callbacks on one timeline and plays them as
 * time advances. Building it only fixes the times; start values are read when an item begins, so
 * an earlier callback can still set them. A tween added to a sequence is driven by it and no
 * longer by the runner directly.
 */
#include "platform/tween/Sequence.h"

#include "platform/core/Exceptions.h"
#include "platform/tween/Tweens.h"
#include "tests/platform/tween/TweenFixture.h"

#include <string>
#include <vector>

namespace hm::tween {
namespace {

using SequenceFixture = TweenFixture;

TEST_F(SequenceFixture, SequencePlaysItemsInTimeOrder) {
    FakeTransform chest;
    std::vector<std::string> events;
    Sequence s = NewSequence();
    // The timeline: "place" at 0, fade 0 to 0.1, the joined scale 0 to 0.3, the interval up to
    // 0.5, then its callback. The inserts use absolute times: the move runs 0.3 to 0.7 and "early"
    // fires at 0.05. The move ends last, hence the duration of 0.7.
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
    // Halfway through the scale from 0.5 to 1: 0.15 of 0.3 seconds.
    EXPECT_NEAR(chest.scale.x, 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(chest.alpha, 1.0f);
    Update(0.3f);
    // At 0.45 the move is 0.15 into its 0.4 seconds, so x is 4 * 0.375 = 1.5.
    EXPECT_NEAR(chest.position.x, 1.5f, 1e-5f);
    EXPECT_EQ(events, (std::vector<std::string>{"place", "early", "faded in", "grown"}));
    // Time reaches 0.75, past the end. The callbacks still come in timeline order within this
    // single update, with the sequence's own last.
    Update(0.3f);
    EXPECT_EQ(events, (std::vector<std::string>{"place", "early", "faded in", "grown", "after interval", "moved",
                                                "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceFixture, CompletingASequenceRunsWhatIsLeftInOrderAndKillRunsNothing) {
    FakeTransform t;
    std::vector<std::string> events;
    Sequence s = NewSequence();
    s.Append(Rotate(t, {0, 0, 0}, 0.15f).From({0, 0, -90}).SetEase(Ease::Linear))
        .AppendCallback([&] { events.push_back("refresh"); })
        .Append(Rotate(t, {0, 0, -45}, 0.2f).From({0, 0, -180}).SetEase(Ease::OutExpo));
    Update(0.1f);
    EXPECT_TRUE(events.empty());
    // Called at 0.1, inside the first rotation, so both the callback and the whole second rotation
    // are still ahead.
    s.Complete();
    EXPECT_EQ(events, (std::vector<std::string>{"refresh"}));
    EXPECT_FLOAT_EQ(t.euler.z, -45.0f);

    Sequence killed = NewSequence();
    killed.AppendInterval(1.0f).AppendCallback([&] { events.push_back("never"); });
    Update(0.5f);
    killed.Kill();
    // Would carry the time to 1.5, past the callback at 1.0, had the sequence not been killed.
    Update(1.0f);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(TweenRunner::Default().PlayingCount(), 0u);
}

TEST_F(SequenceFixture, ATweenJoinsOneSequenceOnly) {
    FakeTransform t;
    Tween move = Move(t, {1, 0, 0}, 1.0f);
    Sequence first = NewSequence();
    first.Append(move);
    Sequence second = NewSequence();
    EXPECT_THROW(second.Append(move), core::InvalidOperationException);
    EXPECT_EQ(TweenRunner::Default().PlayingCount(), 2u) << "the two sequences; the tween plays through the first";
}

// The tween's slot in the runner is empty until the next update; killing by target meanwhile
// passes over it and leaves the sequence alone.
TEST_F(SequenceFixture, KillingByTargetRightAfterATweenJoinsASequenceSkipsItsSlot) {
    FakeTransform t;
    Tween other = Move(t, {0, 1, 0}, 1.0f);
    Sequence sequence = NewSequence();
    sequence.Append(Move(t, {1, 0, 0}, 1.0f));
    // Two tweens have t as target, but only the free one counts. Without the second argument Kill
    // stops a tween where it is, so y stays 0.
    EXPECT_EQ(TweenRunner::Default().Kill(&t), 1);
    Update(1.0f);
    EXPECT_FLOAT_EQ(t.position.x, 1.0f) << "the sequence's tween plays on";
    EXPECT_FLOAT_EQ(t.position.y, 0.0f) << "the killed tween stopped";
}

}  // namespace
}  // namespace hm::tween
