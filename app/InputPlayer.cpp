#include "app/InputPlayer.h"

#include <ostream>

namespace hm::app {

InputPlayer::InputPlayer(const InputScript& script, engine::Input& input, ui::UiRuntime& ui, std::ostream& warnings)
    : script_(script), input_(input), screen_(ui), warnings_(warnings) {}

void InputPlayer::BeforeFrame(long long frame) {
    const auto& actions = script_.Actions();
    while (next_ < actions.size() && actions[next_].frame <= frame) Play(actions[next_++], frame);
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
            input_.ScrollMouse({0.0f, action.notches});
            break;
    }
}

}  // namespace hm::app
