#pragma once
// Plays an input script (InputScript.h) into a running app: clicks go to the UI by node name,
// as the recording backend plays them (the topmost shown, interactable node of that name, in a
// route that takes input), taps go to the engine's input as finger `kTapFinger` (and, where a mouse is present, as a
// left click at the same point), and so do a drag's press, moves and release; the wheel turns
// the mouse wheel. A click that
// finds no such node writes a warning naming the frame and the node to `warnings`, and the run
// goes on; so does a wait whose node has not come within its frames.
//
//   InputPlayer player(script, engine.GetInput(), runtime.Ui(), std::cerr);
//   for (long long frame = 1; ...; ++frame) { player.BeforeFrame(frame); engine.RunFrame(); }
//
// Works the same over the desktop's UI (node names do not depend on where things are drawn).

#include <cstddef>
#include <iosfwd>

#include "app/InputScript.h"
#include "platform/engine/input/Input.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/UiRuntime.h"

namespace hm::app {

class InputPlayer {
public:
    static constexpr int kTapFinger = 0;
    static constexpr int kTapButton = 0;  // the left mouse button

    // Keeps references to all four; each must outlive the player.
    InputPlayer(const InputScript& script, engine::Input& input, ui::UiRuntime& ui, std::ostream& warnings);

    // Plays the lines of `frame`, and of earlier frames not played yet, in order. Call it just
    // before that frame runs.
    void BeforeFrame(long long frame);
    // Lines not played yet.
    size_t Pending() const { return script_.Actions().size() - next_; }
    // The frames the waits have held the script so far: the script's frame N plays before the
    // app's frame N + Held().
    long long Held() const { return held_; }

private:
    void Play(const InputAction& action, long long frame);
    void PlayConsole(const InputAction& action, long long frame);

    const InputScript& script_;
    engine::Input& input_;
    ui::RecordingBackend screen_;
    std::ostream& warnings_;
    size_t next_ = 0;
    long long held_ = 0;
    long long waited_ = 0;  // by the wait at next_
};

}  // namespace hm::app
