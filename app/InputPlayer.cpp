/*
 * Walks through the script's sorted actions with one index, next_, and plays those that are due
 * before each frame. Clicks and typed text go to the UI by node name, pointer actions to the
 * engine's input, console lines to the debug console. A wait holds the index still and shifts all
 * later lines through held_. What cannot be played becomes a warning, and the script goes on.
 */
#include "app/InputPlayer.h"

#include <exception>
#include <ostream>
#include <string>

#include "platform/core/DebugConsole.h"

namespace hm::app {
namespace {

// Whether a click on `node` (a name or an "ancestor/name" path) would find it.
bool Clickable(const ui::RecordingBackend& screen, const std::string& node) { return screen.CanClick(node); }

}  // namespace

InputPlayer::InputPlayer(const InputScript& script, engine::Input& input, ui::UiRuntime& ui, std::ostream& warnings)
    : script_(script), input_(input), screen_(ui), warnings_(warnings) {}

void InputPlayer::BeforeFrame(long long frame) {
    const auto& actions = script_.Actions();
    // held_ is read anew on each pass: with 5 frames held, a line of frame 100 is due before app
    // frame 105. Using <= also catches up on lines whose frame has gone by.
    while (next_ < actions.size() && actions[next_].frame + held_ <= frame) {
        const InputAction& action = actions[next_];
        if (action.kind == InputAction::Kind::Wait && !Clickable(screen_, action.node)) {
            // A wait of 3 frames due at frame 10 holds at 10, 11 and 12; at 13 it warns and the
            // script goes on, with held_ at 3.
            if (waited_ < action.frames) {
                ++waited_;
                // Moving the script by exactly one frame makes this same wait due again on the
                // next call, when the node is looked up anew.
                ++held_;  // this frame goes by with the rest of the script held
                return;
            }
            warnings_ << "hollowmere: frame " << frame << ": no shown node '" << action.node << "' within "
                      << action.frames << " frames (" << script_.FileName() << ":" << action.line << "); going on\n";
        }
        // waited_ belongs to one wait, so the next one starts from 0. A wait that is met does not
        // end the loop: a click right after it can play in this same frame.
        waited_ = 0;
        // Advanced before playing, so an action that throws is not played again by a later call.
        ++next_;
        if (action.kind != InputAction::Kind::Wait) Play(action, frame);
    }
}

void InputPlayer::Play(const InputAction& action, long long frame) {
    switch (action.kind) {
        case InputAction::Kind::Click:
            if (!screen_.Click(action.node))
                warnings_ << "hollowmere: frame " << frame << ": no shown node '" << action.node << "' to click ("
                          << script_.FileName() << ":" << action.line << "); going on\n";
            break;
        case InputAction::Kind::Type:
            if (!screen_.SubmitText(action.node, action.text))
                warnings_ << "hollowmere: frame " << frame << ": no shown input field '" << action.node << "' to type into ("
                          << script_.FileName() << ":" << action.line << "); going on\n";
            break;
        case InputAction::Kind::Tap:
            // The input reports a press and a release queued together over two frames. Where
            // there is a mouse (a window) the tap is also its left click, as a real click is.
            input_.PressFinger(kTapFinger, action.position);
            input_.ReleaseFinger(kTapFinger);
            if (input_.MousePresent()) {
                input_.MoveMouse(action.position);
                input_.PressMouseButton(kTapButton);
                input_.ReleaseMouseButton(kTapButton);
            }
            break;
        case InputAction::Kind::Press:
            input_.PressFinger(kTapFinger, action.position);
            if (input_.MousePresent()) {
                // The pointer moves before the button goes down, so that the press happens at the
                // new point.
                input_.MoveMouse(action.position);
                input_.PressMouseButton(kTapButton);
            }
            break;
        case InputAction::Kind::Move:
            input_.MoveFinger(kTapFinger, action.position);
            if (input_.MousePresent()) input_.MoveMouse(action.position);
            break;
        case InputAction::Kind::Release:
            // A release carries no point of its own to the input: the finger lifts where the last
            // press or move left it.
            input_.ReleaseFinger(kTapFinger);
            if (input_.MousePresent()) input_.ReleaseMouseButton(kTapButton);
            break;
        case InputAction::Kind::Wheel:
            // Without a mouse the position is ignored, but the wheel still turns.
            if (action.pointed && input_.MousePresent()) input_.MoveMouse(action.position);
            input_.ScrollMouse({0.0f, action.notches});
            break;
        case InputAction::Kind::ConsoleOpen:
        case InputAction::Kind::ConsoleClose:
        case InputAction::Kind::ConsoleAction:
            PlayConsole(action, frame);
            break;
        case InputAction::Kind::Wait:
            break;  // BeforeFrame holds the script
    }
}

// Opens or closes the console or runs one of its actions. The checks go from the console itself to
// the label, and each failed one writes a warning with the script's file and line, then leaves.
void InputPlayer::PlayConsole(const InputAction& action, long long frame) {
    const std::string where = " (" + script_.FileName() + ":" + std::to_string(action.line) + "); going on\n";
    if (!core::DebugConsole::Present()) {
        warnings_ << "hollowmere: frame " << frame << ": this build has no debug console" << where;
        return;
    }
    if (action.kind != InputAction::Kind::ConsoleAction) {
        core::DebugConsole::SetOpen(action.kind == InputAction::Kind::ConsoleOpen);
        return;
    }
    // Asked before Invoke, so that a click-only action is refused without having run.
    if (core::DebugConsole::IsClickOnly(action.text)) {
        warnings_ << "hollowmere: frame " << frame << ": console action '" << action.text
                  << "' runs only from the console window" << where;
        return;
    }
    // A standard exception from the action ends as a warning, so one failing action does not stop
    // the run. Exceptions of other types pass through to the caller.
    try {
        if (!core::DebugConsole::Invoke(action.text))
            warnings_ << "hollowmere: frame " << frame << ": no console action '" << action.text << "'" << where;
    } catch (const std::exception& error) {
        warnings_ << "hollowmere: frame " << frame << ": console action '" << action.text << "' failed: " << error.what()
                  << where;
    }
}

}  // namespace hm::app
