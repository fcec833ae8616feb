#pragma once
// Scripted input for headless runs: the text file given with `--input FILE`, one action a line.
//
//   # a comment; blank lines are skipped too
//   frame 40: click policyToggle     the topmost shown, interactable UI node of that name
//   frame 90: tap 270 480            one finger pressed and lifted at screen pixels X Y,
//                                    (0, 0) being the lower-left corner
//   frame 120: drag 270 480 270 300 20  a finger pressed at the first point in frame 120, moved
//                                    in 20 even steps to the second (one a frame) and lifted in
//                                    the frame after the last step
//   frame 200: wheel -3              the mouse wheel turned by that many notches (up is positive)
//   frame 250: type nameInput Rotgut  submits the text (one word) to the shown input field of
//                                    that name, as typing it and pressing Enter does
//   frame 210: wheel -3 270 480      the same with the pointer moved to X Y first
//   frame 260: console "Add Gems (1K)"  runs the debug console's action of that label (a build
//                                    with the console; a click-only action is refused)
//   frame 270: console open          opens (or `console close` closes) the console's window,
//                                    which a run that draws shows
//   frame 300: wait playButton 600   the script holds here until a node of that name could be
//                                    clicked, at most 600 frames; every later line moves later
//                                    by the frames it held (a run whose screens come a little
//                                    late, as the town's generation in real time makes them)
//
// Frame N is the N-th pass of the app's frame loop, counted from 1: the number `--frames` stops
// at. The lines of frame N play just before that frame runs, so a click acts on the screen as
// frame N-1 left it, and a tap's finger goes down in frame N's input phase and up in frame N+1's.
// Lines of one frame play in file order; the frames may come in any order. After a wait that
// held W frames, a line of frame N plays before frame N + W (the holds add up).
//
// Parsing is strict: every line that is not blank, a comment or one of the actions is an
// error, and so is an unreadable file. Both throw hm::core::FormatException with a message that
// names the file, the line and what is wrong:
// "input.txt:3: unknown action 'press' (click, tap, drag, wheel, wait, type or console)". A drag becomes its press,
// moves and release, each an action of its own frame.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace hm::app {

struct InputAction {
    enum class Kind { Click, Tap, Press, Move, Release, Wheel, Wait, Type, ConsoleOpen, ConsoleClose, ConsoleAction };

    Kind kind = Kind::Click;
    long long frame = 1;       // of the frame loop, from 1
    int line = 0;              // in the file, from 1
    std::string node{};        // click, wait, type: the node's name
    std::string text{};        // type: what is submitted; console: the action's label
    glm::vec2 position{0.0f};  // tap, press, move: screen pixels
    float notches = 0.0f;      // wheel
    bool pointed = false;      // wheel: moves the pointer to `position` first
    long long frames = 0;      // wait: the most frames to hold
};

class InputScript {
public:
    // `fileName` only names the source in errors.
    static InputScript Parse(std::string_view text, const std::string& fileName);
    static InputScript Load(const std::filesystem::path& file);

    // By frame; lines of one frame in file order.
    const std::vector<InputAction>& Actions() const { return actions_; }
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
    std::vector<InputAction> actions_;
};

}  // namespace hm::app
