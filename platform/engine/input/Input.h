#pragma once
// Touches and the mouse as the game reads them during one frame.
//
// Backends (and tests) feed raw events at any time: fingers pressed, moved, lifted or cancelled,
// mouse buttons, pointer moves and wheel turns. `BeginFrame` (the Input phase) turns them into
// the frame's state: each touch carries its finger id, position and phase (Began on its first
// frame, Moved or Stationary while held, Ended or Canceled on its last frame), and each mouse
// button its down / held / up edges. A finger or button changes state at most once per frame: a
// press and release that arrive between two frames are reported over two frames, so no tap is
// lost (the finger's or button's later events wait with it; pointer moves and the wheel do not).
// Positions are screen pixels with (0, 0) at the lower-left corner.
//
// "Over UI" is a question for whoever draws the UI: the UI layer installs a query; without one,
// nothing is over UI. On the desktop the mouse also acts as finger 0.

#include <deque>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace hm::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // pixels
    glm::vec2 deltaPosition{0.0f};  // pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr int kMousePointerId = -1;
    static constexpr int kMouseButtons = 3;  // left, right, middle
    // Wheel notches become the "Mouse ScrollWheel" axis at this rate.
    static constexpr float kScrollWheelAxisPerNotch = 0.1f;

    // ---- the frame's state
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    // Throws core::ArgumentOutOfRangeException for an index outside 0..TouchCount()-1.
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return touches_; }

    bool GetMouseButton(int button) const;      // held
    bool GetMouseButtonDown(int button) const;  // went down this frame
    bool GetMouseButtonUp(int button) const;    // went up this frame
    glm::vec3 MousePosition() const { return {mousePosition_, 0.0f}; }
    glm::vec2 MouseScrollDelta() const { return scrollDelta_; }  // wheel notches this frame
    float MouseScrollWheel() const { return scrollDelta_.y * kScrollWheelAxisPerNotch; }
    bool MousePresent() const { return mousePresent_; }
    void SetMousePresent(bool present) { mousePresent_ = present; }

    // Whether the pointer of a finger id (or kMousePointerId) is over a UI element.
    bool IsPointerOverUI(int pointerId) const;
    using OverUiQuery = std::function<bool(int pointerId, glm::vec2 position)>;
    void SetPointerOverUiQuery(OverUiQuery query) { overUi_ = std::move(query); }

    // ---- raw events (backends and tests)
    void PressFinger(int fingerId, glm::vec2 position);
    void MoveFinger(int fingerId, glm::vec2 position);
    void ReleaseFinger(int fingerId);
    void CancelFinger(int fingerId);
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);
    void MoveMouse(glm::vec2 position);
    void ScrollMouse(glm::vec2 notches);
    // Forgets every held finger and button (focus lost): held ones end in the next frame.
    void ReleaseAll();

    // The Input phase: applies the raw events that fit this frame.
    void BeginFrame();

private:
    enum class Kind { FingerDown, FingerMove, FingerUp, FingerCancel, ButtonDown, ButtonUp, MouseMove, Scroll };
    struct Event {
        Kind kind;
        int key = 0;
        glm::vec2 value{0.0f};
    };

    bool Apply(const Event& event, std::vector<int>& changedFingers, std::vector<int>& changedButtons);
    Touch* FindTouch(int fingerId);
    glm::vec2 PositionOf(int pointerId) const;

    std::deque<Event> pending_;
    std::vector<Touch> touches_;
    bool held_[kMouseButtons] = {};
    bool down_[kMouseButtons] = {};
    bool up_[kMouseButtons] = {};
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 scrollDelta_{0.0f};
    bool mousePresent_ = false;
    OverUiQuery overUi_;
};

}  // namespace hm::engine
