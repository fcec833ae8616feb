/*
 * Checks that a parsed input script is played into the engine's input, the UI and the debug
 * console at the right frames. The fixture runs one screen with two buttons that share a click
 * counter; Play steps the player, the input and the UI in that order and records the clicks and
 * touches after each frame. Lines that cannot be carried out leave a warning in a string stream
 * and the rest still plays. The mouse tests step the player and the input by hand, since they look
 * at state that Play does not record.
 */
#include "app/InputPlayer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "platform/core/DebugConsole.h"

#include "platform/reactive/Runtime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewReference.h"
#include "platform/ui/views/ViewState.h"

namespace hm::app {
namespace {

constexpr const char* kButtons = R"({"root": {"type": "panel", "children": [
    {"type": "button", "name": "okButton", "text": "OK"},
    {"type": "button", "name": "hiddenButton", "text": "Hidden", "active": false}]}})";

class ButtonsWidget final : public ui::StatefulWidget {
public:
    // Holds references to the fixture's fields, so the test can read clicks and flip hiddenShown
    // while the screen runs; both must outlive the app.
    ButtonsWidget(int& clicks, const bool& hiddenShown) : clicks(clicks), hiddenShown(hiddenShown) {}
    std::unique_ptr<ui::State> CreateState() override;
    int& clicks;
    const bool& hiddenShown;  // the hidden button comes when this turns true
};

class ButtonsState final : public ui::ViewState<ButtonsWidget> {
public:
    using ViewState::ViewState;
};

class ButtonsView final : public ui::ViewOf<ButtonsState> {
protected:
    void Awake() override {
        Node("okButton", ui::NodeKind::Button).OnClick().Subscribe([this] { ++Current()->Widget().clicks; });
        Node("hiddenButton", ui::NodeKind::Button).OnClick().Subscribe([this] { ++Current()->Widget().clicks; });
    }
    void Render(ButtonsState&) override {}
    // Copies the flag to the node when the UI runs a frame, so a change to hiddenShown shows after
    // the next ui.Frame, not at once.
    void Update(const ui::UiFrame&) override {
        // Current() can be null, and then there is no flag to read.
        if (Current() != nullptr) Node("hiddenButton").SetActive(Current()->Widget().hiddenShown);
    }
};

std::unique_ptr<ui::State> ButtonsWidget::CreateState() {
    return std::make_unique<ButtonsState>(
        ui::ViewReference::Of<ButtonsView>(ui::ViewTemplate::Parse("Buttons", kButtons)));
}

struct Frame {
    int clicks;
    std::vector<engine::TouchPhase> touches;
};

// One screen with a shown and a hidden button, frames stepped as the app steps them.
class InputPlayerTest : public ::testing::Test {
protected:
    InputPlayerTest() { ui.Panel().RunApp(std::make_shared<ButtonsWidget>(clicks, hiddenShown), apps.Lifetime()); }
    ~InputPlayerTest() override {
        // The app is ended while the fields it refers to still exist; the reset then keeps its
        // leftovers from the next test.
        apps.Dispose();
        reactive::ResetForTests();
    }

    // `showHiddenAt`: the frame before which the hidden button comes (0: never).
    std::vector<Frame> Play(const std::string& text, long long frames, long long showHiddenAt = 0) {
        const InputScript script = InputScript::Parse(text, "play.txt");
        InputPlayer player(script, input, ui, warnings);
        std::vector<Frame> seen;
        for (long long frame = 1; frame <= frames; ++frame) {
            if (frame == showHiddenAt) {
                hiddenShown = true;
                ui.Frame(1.0f / 60.0f);  // the app's frame that brings it
            }
            // The player goes first, so what it queues is taken up by BeginFrame and seen by the
            // UI in the same frame.
            player.BeforeFrame(frame);
            input.BeginFrame();
            ui.Frame(1.0f / 60.0f);
            Frame record{clicks, {}};
            for (const engine::Touch& touch : input.Touches()) {
                EXPECT_EQ(touch.fingerId, InputPlayer::kTapFinger);
                // Scripts given to Play may tap only at 270 480, or this fails.
                EXPECT_EQ(touch.position, glm::vec2(270, 480));
                record.touches.push_back(touch.phase);
            }
            seen.push_back(record);
        }
        // `frames` must be large enough to play the whole script, frames held by waits included.
        EXPECT_EQ(player.Pending(), 0u);
        held = player.Held();
        return seen;
    }

    int clicks = 0;
    bool hiddenShown = false;
    long long held = 0;
    engine::Input input;
    ui::UiRuntime ui;
    reactive::LifetimeController apps;
    std::ostringstream warnings;
};

TEST_F(InputPlayerTest, ClicksTheNamedNodeAtItsFrame) {
    const std::vector<Frame> frames =
        Play("frame 2: click okButton\nframe 4: click okButton\nframe 4: click okButton\n", 4);
    EXPECT_EQ(frames[0].clicks, 0);
    EXPECT_EQ(frames[1].clicks, 1);
    EXPECT_EQ(frames[2].clicks, 1);
    // Both lines of frame 4 take effect in that frame: 1 + 2 = 3.
    EXPECT_EQ(frames[3].clicks, 3);
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(InputPlayerTest, AClickOnANodeNotShownWarnsAndTheRunGoesOn) {
    const std::vector<Frame> frames =
        Play("frame 2: click hiddenButton\nframe 2: click noSuchNode\nframe 3: click okButton\n", 3);
    EXPECT_EQ(frames[1].clicks, 0);
    EXPECT_EQ(frames[2].clicks, 1);
    EXPECT_EQ(warnings.str(),
              "hollowmere: frame 2: no shown node 'hiddenButton' to click (play.txt:1); going on\n"
              "hollowmere: frame 2: no shown node 'noSuchNode' to click (play.txt:2); going on\n");
}

// A wait holds the rest of the script, by frames, until its node can be clicked.
TEST_F(InputPlayerTest, AWaitHoldsTheLinesAfterItUntilItsNodeComes) {
    const std::vector<Frame> frames = Play(
        "frame 2: wait hiddenButton 10\nframe 2: click hiddenButton\nframe 3: click okButton\n", 8, 5);
    // The button comes before frame 5, so the wait ends there and the click due in frame 2 lands
    // in 5. The three held frames shift later lines too: the click of frame 3 plays in 3 + 3 = 6.
    const std::vector<int> clicks{0, 0, 0, 0, 1, 2, 2, 2};  // held over frames 2 to 4
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].clicks, clicks[i]) << "frame " << i + 1;
    EXPECT_EQ(held, 3);
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(InputPlayerTest, AWaitForANodeShownAlreadyHoldsNothing) {
    const std::vector<Frame> frames = Play("frame 2: wait okButton 10\nframe 2: click okButton\n", 2);
    EXPECT_EQ(frames[1].clicks, 1);
    EXPECT_EQ(held, 0);
}

TEST_F(InputPlayerTest, AWaitWhoseNodeNeverComesWarnsAfterItsFramesAndGoesOn) {
    const std::vector<Frame> frames = Play("frame 2: wait hiddenButton 3\nframe 2: click okButton\n", 6);
    // Frames 2, 3 and 4 use up the limit of 3; frame 5 gives the warning and plays the held click
    // at once.
    EXPECT_EQ(frames[4].clicks, 1) << "held over frames 2 to 4";
    EXPECT_EQ(frames[3].clicks, 0);
    EXPECT_EQ(held, 3);
    EXPECT_EQ(warnings.str(), "hollowmere: frame 5: no shown node 'hiddenButton' within 3 frames (play.txt:1); going on\n");
}

TEST_F(InputPlayerTest, ATapPressesInItsFrameAndLiftsInTheNext) {
    const std::vector<Frame> frames = Play("frame 3: tap 270 480\n", 5);
    using engine::TouchPhase;
    // The lift has a frame of its own, so Began and Ended are seen apart; in frame 5 the touch is
    // gone.
    const std::vector<std::vector<TouchPhase>> phases{{}, {}, {TouchPhase::Began}, {TouchPhase::Ended}, {}};
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].touches, phases[i]) << "frame " << i + 1;
    EXPECT_FALSE(input.GetMouseButtonDown(0) || input.GetMouseButtonUp(0)) << "no mouse, no click";
}

TEST_F(InputPlayerTest, WithAMouseATapIsAlsoALeftClickAtItsPoint) {
    input.SetMousePresent(true);
    const InputScript script = InputScript::Parse("frame 1: tap 270 480\n", "play.txt");
    InputPlayer player(script, input, ui, warnings);
    player.BeforeFrame(1);
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.MousePosition(), glm::vec3(270, 480, 0));
    // No second BeforeFrame: the button's release was already queued with its press and comes with
    // the next input frame.
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
}

// With a point the wheel turns where the pointer was moved to, as a screen under it would feel.
TEST_F(InputPlayerTest, AWheelWithAPointMovesTheMouseThereFirst) {
    input.SetMousePresent(true);
    const InputScript script = InputScript::Parse("frame 1: wheel -3 120 640\nframe 2: wheel 2\n", "play.txt");
    InputPlayer player(script, input, ui, warnings);
    player.BeforeFrame(1);
    input.BeginFrame();
    EXPECT_EQ(input.MouseScrollDelta(), glm::vec2(0, -3));
    EXPECT_EQ(input.MousePosition(), glm::vec3(120, 640, 0));
    player.BeforeFrame(2);
    input.BeginFrame();
    // The delta belongs to its frame alone: it is 2, not -3 + 2 = -1.
    EXPECT_EQ(input.MouseScrollDelta(), glm::vec2(0, 2));
    EXPECT_EQ(input.MousePosition(), glm::vec3(120, 640, 0)) << "a wheel without a point leaves the pointer";
}

}  // namespace
}  // namespace hm::app

namespace hm::app {
namespace {

// Console lines run actions by label, open and close the window, and say why one did nothing.
TEST_F(InputPlayerTest, ConsoleLinesRunActionsByLabelAndWarnAboutThoseTheyCannot) {
    // Actions are registered for the whole process, so they are cleared here and again at the end;
    // one left behind would hold a dangling reference to gems.
    core::DebugConsole::ResetForTests();
    int gems = 0;
    core::DebugConsole::RegisterAction("Add Gems (1K)", [&] { gems += 1000; });
    // clickOnly must make the script refuse it; running it would fail the test.
    core::DebugConsole::RegisterAction("Throw ANR Crash", [] { FAIL() << "a script must not block the game"; },
                                       {.clickOnly = true});
    // A throwing action must not end the run: its message goes into the warning.
    core::DebugConsole::RegisterAction("Broken", [] { throw std::runtime_error("no store"); });
    Play("frame 1: console open\nframe 2: console \"Add Gems (1K)\"\nframe 2: console \"Throw ANR Crash\"\n"
         "frame 3: console \"Nope\"\nframe 3: console \"Broken\"\n",
         3);
    EXPECT_EQ(gems, 1000);
    EXPECT_TRUE(core::DebugConsole::IsOpen());
    EXPECT_EQ(warnings.str(),
              "hollowmere: frame 2: console action 'Throw ANR Crash' runs only from the console window (play.txt:3); "
              "going on\n"
              "hollowmere: frame 3: no console action 'Nope' (play.txt:4); going on\n"
              "hollowmere: frame 3: console action 'Broken' failed: no store (play.txt:5); going on\n");
    warnings.str("");
    // With the console absent the close is refused with a warning, so the window opened earlier
    // stays open.
    core::DebugConsole::SetPresentForTests(false);
    Play("frame 1: console close\n", 1);
    EXPECT_TRUE(core::DebugConsole::IsOpen()) << "a build without the console leaves it be";
    EXPECT_EQ(warnings.str(), "hollowmere: frame 1: this build has no debug console (play.txt:1); going on\n");
    core::DebugConsole::ResetForTests();
}

}  // namespace
}  // namespace hm::app
