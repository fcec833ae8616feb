/*
 * Drives an Animator through the Knight controller from the test assets and checks its states,
 * events, warnings and request records. The fixture turns the animator's four signals into text
 * lines in one list, so a test can compare the order of enters, exits, clip ends and events. Most
 * tests call Advance by hand in 0.1 s steps; one uses engine frames instead, to show that
 * animators follow scaled time. Play only files a request, which the next Advance applies.
 */
#include "platform/engine/animation/Animator.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/platform/engine/EngineFixture.h"

namespace hm::engine {
namespace {

using Lines = std::vector<std::string>;

// The knight lives in the fixture's engine, which owns the scene, so `animator` is a plain pointer
// that is good only while that object exists.
class AnimatorTest : public test::EngineFixture {
protected:
    AnimatorTest() {
        SceneObject& knight = Scenes().CreateObject("Knight");
        animator = &knight.AddComponent<Animator>();
        animator->SetController(engine->GetAssets().Load<AnimatorController>("animators/Knight"));
        subs.push_back(animator->StateEntered.Connect([this](const AnimatorState& s) { seen.push_back("enter " + s.name); }));
        subs.push_back(animator->StateExited.Connect([this](const AnimatorState& s) { seen.push_back("exit " + s.name); }));
        subs.push_back(animator->EventFired.Connect([this](const std::string& e) { seen.push_back("event " + e); }));
        subs.push_back(animator->ClipEnded.Connect([this](const AnimatorState& s) { seen.push_back("end " + s.name); }));
    }
    // Steps of 0.1 s, driven by hand (no frames run).
    void Advance(int steps) {
        for (int i = 0; i < steps; ++i) animator->Advance(0.1f);
    }
    // Empties the list as it returns it, so each check sees only what happened since the previous
    // call.
    Lines Seen() { return std::exchange(seen, {}); }

    Animator* animator = nullptr;
    Lines seen;
    // Declared after `seen`, so the connections are destroyed before the list their handlers write
    // to. The engine sits in the base class and goes last.
    std::vector<core::Connection> subs;
};

TEST_F(AnimatorTest, TriggersAndClipEndsMoveBetweenStates) {
    // The first update enters the controller's starting state; until then there is no current
    // state.
    Advance(1);
    EXPECT_EQ(animator->CurrentStateName(), "Inactive");
    animator->SetTrigger("Activate");
    Advance(6);  // activation lasts 0.5 s, then its clip ends into Idle
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // The order matters: a clip's end is reported before its state is left, and the old state is
    // left before the new one is entered.
    EXPECT_EQ(Seen(), (Lines{"enter Inactive", "exit Inactive", "enter Activating", "end Activating",
                             "exit Activating", "enter Idle"}));
    EXPECT_FALSE(animator->IsTriggerSet("Activate"));  // used up
    // `data` holds the extra values the controller asset attaches to a state.
    EXPECT_EQ(animator->CurrentState()->data.at("state"), 2);
}

TEST_F(AnimatorTest, EventsFireAsTheClipPassesThemAndLoopsRepeatThem) {
    animator->Play("Walk");
    Advance(20);  // 2 s of a 0.8 s loop with a step at 0.4 s into each loop
    Lines steps;
    for (const auto& line : Seen())
        if (line == "event Step") steps.push_back(line);
    EXPECT_EQ(steps.size(), 3u);  // at 0.4, 1.2 and 2.0 s
    animator->SetTrigger("Sword Attack");
    Advance(7);  // the attack lasts 0.6 s and hits half-way, then walks on
    const Lines attack = Seen();
    // The event is searched for, not matched by position, because the remaining lines of the
    // attack are not fixed here.
    EXPECT_NE(std::find(attack.begin(), attack.end(), "event OnAttack"), attack.end());
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_EQ(attack.back(), "enter Walk");
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryState) {
    animator->Play("SwordAttack");
    Advance(1);
    animator->SetTrigger("Died");
    Advance(1);
    EXPECT_EQ(animator->CurrentStateName(), "Death");
    // Two more seconds run well past the clip. With no further transition the state stays, and the
    // normalized time goes on above 1 without a second end.
    Advance(20);  // death holds its last frame: it ends once
    const Lines lines = Seen();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "end Death"), 1);
    EXPECT_EQ(animator->CurrentStateName(), "Death");
    EXPECT_GT(animator->NormalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, PlayStartsAtTheGivenTimeAndSpeedScalesTheClip) {
    animator->SetSpeed(2);
    animator->Play("Activating", 0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "");  // requests apply at the next update
    // A step of zero applies the pending Play without moving the clip, so the start time can be
    // read back exactly.
    animator->Advance(0.0f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
    animator->Advance(0.1f);  // 0.25 s of a 0.5 s clip at speed 2 remains: 0.1 s leaves 0.05 s
    EXPECT_EQ(animator->CurrentStateName(), "Activating");
    // Only 0.05 s of the clip is left and this step covers 0.2 s of it, so the clip ends and Idle
    // follows.
    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // Only the Play request is recorded; the move to Idle came from the clip's end and adds no
    // entry.
    ASSERT_EQ(animator->History().size(), 1u);
    EXPECT_EQ(animator->History()[0].state, "Activating");
    EXPECT_FLOAT_EQ(animator->History()[0].speed, 2.0f);
    EXPECT_EQ(animator->History()[0].normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, UnknownStatesAndParametersAreWarnedAboutAndIgnored) {
    core::ScopedLogCapture capture;
    // Enters Inactive first, so the later check shows that the unknown requests left the state
    // alone.
    Advance(1);
    animator->Play("Dance");
    animator->SetTrigger("Jump");
    animator->SetFloat("Move Speed", 3.5f);
    animator->SetFloat("Height", 1);
    Advance(1);
    EXPECT_EQ(animator->CurrentStateName(), "Inactive");
    EXPECT_TRUE(capture->Contains(core::LogLevel::Warning, "[Animator] State 'Dance' not found on 'Knight'"));
    EXPECT_TRUE(capture->Contains(core::LogLevel::Warning, "[Animator] Parameter 'Jump' does not exist on 'Knight'"));
    EXPECT_TRUE(capture->Contains(core::LogLevel::Warning, "[Animator] Parameter 'Height' does not exist on 'Knight'"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Move Speed"), 3.5f);
    EXPECT_EQ(animator->History().size(), 1u);  // what was asked is recorded all the same
    EXPECT_EQ(animator->TriggerHistory(), (Lines{"Jump"}));
}

TEST_F(AnimatorTest, TheRecordKeepsOnlyTheLatestRequests) {
    // No update runs in between, so this tests the records alone. The last round has i = 999,
    // which is odd, and so asks for "Activating".
    for (int i = 0; i < 1000; ++i) {
        animator->Play(i % 2 ? "Activating" : "Inactive");
        animator->SetTrigger("T" + std::to_string(i));
    }
    EXPECT_LE(animator->History().size(), Animator::kHistoryLimit);
    EXPECT_EQ(animator->History().back().state, "Activating");
    ASSERT_LE(animator->TriggerHistory().size(), Animator::kHistoryLimit);
    EXPECT_EQ(animator->TriggerHistory().back(), "T999");
    // If n entries are kept, the oldest must be number 1000 - n; with 100 kept, for example, that
    // would be "T900".
    EXPECT_EQ(animator->TriggerHistory().front(), "T" + std::to_string(1000 - animator->TriggerHistory().size()))
        << "the kept part is the newest, in order";
}

TEST_F(AnimatorTest, TheFrameLoopAdvancesAnimatorsOnScaledTime) {
    animator->SetTrigger("Activate");
    engine->RunFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Activating");
    engine->GetTime().SetTimeScale(0);
    // Sixty frames at scale 0 must not move the clip at all.
    for (int i = 0; i < 60; ++i) engine->RunFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Activating");
    engine->GetTime().SetTimeScale(1);
    // The clip lasts 0.5 s, so this count leans on the backend's default frame time: at 1/60 s, 31
    // frames make about 0.517 s.
    for (int i = 0; i < 31; ++i) engine->RunFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ControllerErrorsNameTheField) {
    try {
        engine->GetAssets().Load<AnimatorController>("animators/BadNext");
        // Reached only if the load did not throw; FAIL returns from the test and is not caught
        // below.
        FAIL();
    } catch (const AssetException& e) {
        EXPECT_STREQ(e.what(), "Asset 'animators/BadNext', field 'states[0].next': no state is named 'B'");
    }
}

}  // namespace
}  // namespace hm::engine
