/*
 * Queues raw events as they come and plays them into the per-frame state when BeginFrame runs, so
 * the touches and buttons the game reads stay the same between two calls of it. BeginFrame first
 * clears what lasts one frame, then hands the queued events in order to Apply, which either uses
 * up an event or asks for it to wait. Waiting events form the next frame's queue in their old
 * order. ReleaseAll goes through the same queue.
 */
#include "platform/engine/input/Input.h"

#include <algorithm>
#include <string>

#include "platform/core/Exceptions.h"

namespace hm::engine {
namespace {

bool Contains(const std::vector<int>& list, int key) { return std::find(list.begin(), list.end(), key) != list.end(); }
bool ValidButton(int button) { return button >= 0 && button < Input::kMouseButtons; }

}  // namespace

const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount())
        throw core::ArgumentOutOfRangeException("Touch index " + std::to_string(index) + " out of range (" +
                                                std::to_string(TouchCount()) + " touches)");
    return touches_[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int button) const { return ValidButton(button) && held_[button]; }
bool Input::GetMouseButtonDown(int button) const { return ValidButton(button) && down_[button]; }
bool Input::GetMouseButtonUp(int button) const { return ValidButton(button) && up_[button]; }

// An id without a current touch gets the mouse's position.
glm::vec2 Input::PositionOf(int pointerId) const {
    if (pointerId == kMousePointerId) return mousePosition_;
    for (const Touch& t : touches_)
        if (t.fingerId == pointerId) return t.position;
    return mousePosition_;
}

bool Input::IsPointerOverUI(int pointerId) const { return overUi_ && overUi_(pointerId, PositionOf(pointerId)); }

void Input::PressFinger(int fingerId, glm::vec2 position) { pending_.push_back({Kind::FingerDown, fingerId, position}); }
void Input::MoveFinger(int fingerId, glm::vec2 position) { pending_.push_back({Kind::FingerMove, fingerId, position}); }
void Input::ReleaseFinger(int fingerId) { pending_.push_back({Kind::FingerUp, fingerId, {}}); }
void Input::CancelFinger(int fingerId) { pending_.push_back({Kind::FingerCancel, fingerId, {}}); }
void Input::PressMouseButton(int button) { pending_.push_back({Kind::ButtonDown, button, {}}); }
void Input::ReleaseMouseButton(int button) { pending_.push_back({Kind::ButtonUp, button, {}}); }
void Input::MoveMouse(glm::vec2 position) { pending_.push_back({Kind::MouseMove, 0, position}); }
void Input::ScrollMouse(glm::vec2 notches) { pending_.push_back({Kind::Scroll, 0, notches}); }

void Input::ReleaseAll() {
    for (const Touch& t : touches_) CancelFinger(t.fingerId);
    for (int b = 0; b < kMouseButtons; ++b)
        if (held_[b]) ReleaseMouseButton(b);
}

// The pointer goes into touches_ and dies when a touch is added or erased, so use it at once. An
// id occurs there once at most, since a press adds a touch only when this finds none.
Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::BeginFrame() {
    // Ended touches stay readable for one frame and leave here, before the events, so the same
    // finger can begin anew this frame.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        // A held finger counts as still until an event below moves it.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    scrollDelta_ = glm::vec2(0.0f);
    // Most frames bring no input: skip the bookkeeping below, whose deque allocates even empty.
    if (pending_.empty()) return;

    // Fingers and buttons that have begun or ended in this frame; a second change has to wait.
    std::vector<int> changedFingers;
    std::vector<int> changedButtons;
    // Once an event of a finger or button must wait for the next frame, the later events of that
    // finger or button wait behind it; pointer moves and the wheel never wait.
    std::vector<int> waitingFingers;
    std::vector<int> waitingButtons;
    std::deque<Event> later;
    for (const Event& e : pending_) {
        const bool finger = e.kind == Kind::FingerDown || e.kind == Kind::FingerMove || e.kind == Kind::FingerUp ||
                            e.kind == Kind::FingerCancel;
        const bool button = e.kind == Kind::ButtonDown || e.kind == Kind::ButtonUp;
        std::vector<int>* waiting = finger ? &waitingFingers : button ? &waitingButtons : nullptr;
        // Down, Up, Down of one finger between two frames: the first Down applies, Up has to wait,
        // and the last Down waits behind it without being tried. The next frame applies Up, the
        // one after it the second Down.
        if (waiting && (Contains(*waiting, e.key) || !Apply(e, changedFingers, changedButtons))) {
            if (!Contains(*waiting, e.key)) waiting->push_back(e.key);
            later.push_back(e);
            continue;
        }
        if (!waiting) Apply(e, changedFingers, changedButtons);
    }
    pending_ = std::move(later);
}

// False only when the event must wait for another frame. Events with nothing to act on are dropped
// and return true.
bool Input::Apply(const Event& e, std::vector<int>& changedFingers, std::vector<int>& changedButtons) {
    switch (e.kind) {
        case Kind::FingerDown: {
            if (Contains(changedFingers, e.key)) return false;
            // A press of a finger that is already down is taken as a move.
            if (Touch* t = FindTouch(e.key)) {
                t->deltaPosition += e.value - t->position;
                t->position = e.value;
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                return true;
            }
            touches_.push_back(Touch{e.key, e.value, glm::vec2(0.0f), TouchPhase::Began});
            changedFingers.push_back(e.key);
            return true;
        }
        case Kind::FingerMove: {
            Touch* t = FindTouch(e.key);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
            // Adds up over the frame: moves from 10 to 14 and then to 19 leave a delta of 9.
            t->deltaPosition += e.value - t->position;
            t->position = e.value;
            // Began stays Began, so the game still sees the touch's first frame.
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            return true;
        }
        case Kind::FingerUp:
        case Kind::FingerCancel: {
            Touch* t = FindTouch(e.key);
            // Tested before the wait, so a lift without a touch cannot hold up the finger's later
            // events.
            if (!t) return true;
            if (Contains(changedFingers, e.key)) return false;
            t->phase = e.kind == Kind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            changedFingers.push_back(e.key);
            return true;
        }
        case Kind::ButtonDown:
        case Kind::ButtonUp: {
            if (!ValidButton(e.key)) return true;
            const bool press = e.kind == Kind::ButtonDown;
            // A repeated press or release makes no edge, and being dropped before the next check
            // it holds nothing up.
            if (held_[e.key] == press) return true;
            if (Contains(changedButtons, e.key)) return false;
            held_[e.key] = press;
            (press ? down_ : up_)[e.key] = true;
            changedButtons.push_back(e.key);
            return true;
        }
        case Kind::MouseMove: mousePosition_ = e.value; return true;
        case Kind::Scroll: scrollDelta_ += e.value; return true;
    }
    return true;
}

}  // namespace hm::engine
