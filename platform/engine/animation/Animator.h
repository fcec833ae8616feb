#pragma once
// The animator stand-in: plays the named states of its controller (see AnimatorController.h) at
// a speed, follows triggers and clip ends, holds float parameters and tells listeners when a
// state is entered or left, when an event of a clip passes and when a clip ends. Nothing is
// drawn or skinned; it keeps a record of what it was asked to play, for tests.
//
// Requests (`Play`, `SetTrigger`) take effect at the animator's next update, which the engine
// runs every frame after the Update phase (LateUpdate, before scene-object LateUpdate), with the
// frame's scaled time times `Speed()`. `Play` without a normalized time starts the state from its
// beginning. A state or parameter the controller does not have is logged as a warning and
// ignored; without a controller, requests are only recorded.
// Asset fields: "controller" (asset name, optional), "speed" (1).

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/scene/Component.h"

namespace hm::engine {

class Animator : public Component {
public:
    struct Played {
        std::string state;
        float speed = 1.0f;
        std::optional<float> normalizedTime;
        long long frame = 0;
    };

    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }
    void SetController(std::shared_ptr<const AnimatorController> controller);

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    void Play(const std::string& state);
    void Play(const std::string& state, float normalizedTime);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    // The state being played; empty before the first update or without a controller.
    const std::string& CurrentStateName() const { return current_ ? current_->name : empty_; }
    const AnimatorState* CurrentState() const { return current_; }
    // Time in the current state over its length (grows past 1 for a held or looping clip).
    float NormalizedTime() const;

    core::Signal<const AnimatorState&> StateEntered;
    core::Signal<const AnimatorState&> StateExited;
    core::Signal<const std::string&> EventFired;
    core::Signal<const AnimatorState&> ClipEnded;

    // The last Play requests, in order, and the last triggers set: at most `kHistoryLimit` of each
    // (pooled units replay their animators for a whole session).
    static constexpr std::size_t kHistoryLimit = 64;
    const std::vector<Played>& History() const { return history_; }
    const std::vector<std::string>& TriggerHistory() const { return triggerHistory_; }

    // Advances by `seconds` of scaled time (the engine calls this every frame).
    void Advance(float seconds);

    void Load(ComponentReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Ask(const std::string& state, std::optional<float> normalizedTime);
    template <class T>
    static void Record(std::vector<T>& history, T entry);
    void Enter(const AnimatorState& state, float normalizedTime);
    bool TakeTransition();

    std::shared_ptr<const AnimatorController> controller_;
    const AnimatorState* current_ = nullptr;
    float time_ = 0.0f;  // seconds in the current state
    float speed_ = 1.0f;
    bool clipEnded_ = false;
    struct Request {
        std::string state;
        float normalizedTime = 0.0f;
    };
    std::optional<Request> pending_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::map<std::string, float, std::less<>> floats_;
    std::vector<Played> history_;
    std::vector<std::string> triggerHistory_;
    core::Connection updates_;
    static inline const std::string empty_;
};

}  // namespace hm::engine
