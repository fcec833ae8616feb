/*
 * Plays one state at a time from a shared controller and reports what happens through signals.
 * Play and SetTrigger only store a request or a flag; Advance, run by a LateUpdate hook while the
 * component is enabled, acts on them. It enters the requested or default state, takes at most one
 * transition, then moves the time and raises the events and clip ends it passed. Listeners run in
 * the middle of this work, so the code compares current_ again after calling them.
 */
#include "platform/engine/animation/Animator.h"

#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/SceneObject.h"

namespace hm::engine {
namespace {

// Subscribers that throw are logged under this tag and the others still run.
constexpr const char* kTag = "Animator";

// A state's clip runs at most this many loops in one update; a zero-length looping clip would
// otherwise never let an update finish.
constexpr int kMaxLoopsPerUpdate = 64;

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // current_ points into the old controller's states, so it is cleared along with it.
    // StateExited is not raised, and floats set before this call are lost.
    controller_ = std::move(controller);
    current_ = nullptr;
    triggers_.clear();
    floats_.clear();
    if (!controller_) return;
    for (const auto& t : controller_->Triggers()) triggers_[t] = false;
    for (const auto& f : controller_->Floats()) floats_[f] = 0.0f;
}

// With 64 entries held, the next record drops the oldest 32 and leaves 33.
template <class T>
void Animator::Record(std::vector<T>& history, T entry) {
    // Dropping the older half at once keeps the cost of a record constant on average.
    if (history.size() >= kHistoryLimit) history.erase(history.begin(), history.begin() + kHistoryLimit / 2);
    history.push_back(std::move(entry));
}

void Animator::Play(const std::string& state) { Ask(state, std::nullopt); }
void Animator::Play(const std::string& state, float normalizedTime) { Ask(state, normalizedTime); }

void Animator::Ask(const std::string& state, std::optional<float> normalizedTime) {
    Engine* engine = Engine::Current();
    // Recorded before any check, so names the controller lacks appear in the history too. The
    // frame is 0 when there is no current engine.
    Record(history_, Played{state, speed_, normalizedTime, engine ? engine->GetTime().FrameCount() : 0});
    if (!controller_) return;
    if (!controller_->FindState(state)) {
        core::Log::Warning("Animator", "State '" + state + "' not found on '" + GetSceneObject().Name() + "'");
        return;
    }
    // One request is held: a second Play before the next Advance replaces the first, though both
    // stay in the history.
    pending_ = Request{state, normalizedTime.value_or(0.0f)};
}

void Animator::SetTrigger(const std::string& name) {
    Record(triggerHistory_, name);
    if (!controller_) return;
    auto it = triggers_.find(name);
    if (it == triggers_.end()) {
        core::Log::Warning("Animator", "Parameter '" + name + "' does not exist on '" + GetSceneObject().Name() + "'");
        return;
    }
    it->second = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (auto it = triggers_.find(name); it != triggers_.end()) it->second = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

void Animator::SetFloat(const std::string& name, float value) {
    // Without a controller there is no list of parameters to check against, so any name is stored.
    if (!controller_) {
        floats_[name] = value;
        return;
    }
    auto it = floats_.find(name);
    if (it == floats_.end()) {
        core::Log::Warning("Animator", "Parameter '" + name + "' does not exist on '" + GetSceneObject().Name() + "'");
        return;
    }
    it->second = value;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

float Animator::NormalizedTime() const {
    if (!current_) return 0.0f;
    // A state without length counts as finished, which also avoids dividing by zero.
    return current_->length > 0.0f ? time_ / current_->length : 1.0f;
}

void Animator::Enter(const AnimatorState& state, float normalizedTime) {
    if (current_) {
        const AnimatorState& left = *current_;
        // Cleared before the signal, so StateExited listeners find no current state.
        current_ = nullptr;
        StateExited.InvokeIsolated(kTag, left);
    }
    current_ = &state;
    // Set before StateEntered is raised, so listeners read the new position: 0.5 in a 0.6 s state
    // starts at 0.3 s.
    time_ = std::clamp(normalizedTime, 0.0f, 1.0f) * state.length;
    clipEnded_ = false;
    StateEntered.InvokeIsolated(kTag, state);
}

// The first match in the controller's order wins. Other triggers that are set stay set for later
// updates.
bool Animator::TakeTransition() {
    for (const AnimatorTransition& t : controller_->Transitions()) {
        if (t.from != AnimatorController::kAnyState && (!current_ || t.from != current_->name)) continue;
        auto it = triggers_.find(t.trigger);
        if (it == triggers_.end() || !it->second) continue;
        it->second = false;  // a trigger is used up by the transition it fires
        Enter(*controller_->FindState(t.to), 0.0f);
        return true;
    }
    return false;
}

void Animator::Advance(float seconds) {
    if (!controller_) return;
    if (pending_) {
        // Copied and cleared before Enter, so a Play made by a listener is kept for the next
        // Advance.
        const Request request = *pending_;
        pending_.reset();
        Enter(*controller_->FindState(request.state), request.normalizedTime);
    } else if (!current_) {
        Enter(*controller_->FindState(controller_->DefaultState()), 0.0f);
    }
    // Runs after the request, so a trigger can leave the state that Play has just started.
    TakeTransition();
    if (!current_) return;

    const AnimatorState* state = current_;
    const float length = state->length;
    const float before = time_;
    time_ += seconds * speed_;
    if (length <= 0.0f) {
        // A zero-length clip ends once per entry, in its first update, and can move on to its next
        // state at once.
        if (!clipEnded_) {
            clipEnded_ = true;
            ClipEnded.InvokeIsolated(kTag, *state);
            if (current_ == state && !state->next.empty()) Enter(*controller_->FindState(state->next), 0.0f);
        }
        return;
    }
    // Events whose time the clip passed in this update, loop by loop.
    const float from = before / length;
    const float to = time_ / length;
    int loops = 0;
    // A 0.5 s loop going from 0.4 s to 0.7 s covers 0.8 to 1.4 loops. An event at 0.9 fires in
    // loop 0, then the clip end at 1.0, then an event at 0.2 as 1.2 in loop 1. Loops beyond the
    // limit are skipped for good, as time_ has already moved.
    for (float start = std::floor(from); start <= to && loops < kMaxLoopsPerUpdate; start += 1.0f, ++loops) {
        if (!state->loop && start >= 1.0f) break;
        for (const AnimationEvent& e : state->events) {
            const float at = start + e.time;
            // The start is excluded and the end included, so an event exactly on the border of two
            // updates fires once.
            if (at > from && at <= to) EventFired.InvokeIsolated(kTag, e.name);
            if (current_ != state) return;
        }
        const float end = start + 1.0f;
        if (end > from && end <= to && (state->loop || !clipEnded_)) {
            clipEnded_ = true;
            ClipEnded.InvokeIsolated(kTag, *state);
            if (current_ != state) return;
            // Time past the end is not carried over: a 0.6 s clip that reaches 0.7 s starts its
            // next state at 0, not at 0.1 s.
            if (!state->loop && !state->next.empty()) {
                Enter(*controller_->FindState(state->next), 0.0f);
                return;
            }
        }
    }
}

void Animator::OnEnable() {
    Engine& engine = Engine::Instance();
    // The hook captures this, so OnDisable must drop it. DeltaTime is already scaled; Advance adds
    // only the animator's own speed.
    updates_ = engine.Loop().AddHook(FramePhase::LateUpdate, HookOrder::kAnimators, "animator",
                                     [this, &engine] { Advance(engine.GetTime().DeltaTime()); });
}

void Animator::OnDisable() { updates_.Reset(); }

void Animator::Load(ComponentReader& reader) {
    if (reader.Has("controller")) SetController(reader.Asset<AnimatorController>("controller"));
    speed_ = reader.Float("speed", speed_);
}

}  // namespace hm::engine
