#include "app/InputPlayer.h"

#include <ostream>

namespace hm::app {
namespace {

// Whether a click on `node` would find it: shown and interactable in a view that takes input.
bool Clickable(const ui::RecordingBackend& screen, const std::string& node) {
    for (const ui::RecordedView& view : screen.Views()) {
        if (!view.takesInput) continue;
        for (const ui::RecordedNode& candidate : view.nodes)
            if (candidate.name == node && candidate.shown && candidate.interactable) return true;
    }
    return false;
}

}  // namespace

InputPlayer::InputPlayer(const InputScript& script, engine::Input& input, ui::UiRuntime& ui, std::ostream& warnings)
    : script_(script), input_(input), screen_(ui), warnings_(warnings) {}

void InputPlayer::BeforeFrame(long long frame) {
    const auto& actions = script_.Actions();
    while (next_ < actions.size() && actions[next_].frame + held_ <= frame) {
        const InputAction& action = actions[next_];
        if (action.kind == InputAction::Kind::Wait && !Clickable(screen_, action.node)) {
            if (waited_ < action.frames) {
                ++waited_;
                ++held_;  // this frame goes by with the rest of the script held
                return;
            }
            warnings_ << "hollowmere: frame " << frame << ": no shown node '" << action.node << "' within "
                      << action.frames << " frames (" << script_.FileName() << ":" << action.line << "); going on\n";
        }
        waited_ = 0;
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
                input_.MoveMouse(action.position);
                input_.PressMouseButton(kTapButton);
            }
            break;
        case InputAction::Kind::Move:
            input_.MoveFinger(kTapFinger, action.position);
            if (input_.MousePresent()) input_.MoveMouse(action.position);
            break;
        case InputAction::Kind::Release:
            input_.ReleaseFinger(kTapFinger);
            if (input_.MousePresent()) input_.ReleaseMouseButton(kTapButton);
            break;
        case InputAction::Kind::Wheel:
            if (action.pointed && input_.MousePresent()) input_.MoveMouse(action.position);
            input_.ScrollMouse({0.0f, action.notches});
            break;
        case InputAction::Kind::Wait:
            break;  // BeforeFrame holds the script
    }
}

}  // namespace hm::app
