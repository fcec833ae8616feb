#pragma once
// The states and transitions an Animator plays (asset kind "animatorController"):
//   { "kind": "animatorController",
//     "defaultState": "Idle",
//     "floats": ["Move Speed"], "triggers": ["Walking", "Idle"],
//     "states": [ { "name": "Idle", "length": 1.0, "loop": true },
//                 { "name": "Attack", "length": 0.6, "next": "Walk",
//                   "events": [ { "time": 0.5, "name": "OnAttack" } ], "data": { ... } } ],
//     "transitions": [ { "from": "Idle", "trigger": "Walking", "to": "Walk" },
//                      { "from": "*", "trigger": "Died", "to": "Death" } ] }
// A state lasts `length` seconds at speed 1; a looping state repeats, another one holds its last
// frame or, with "next", moves on when its clip ends. Event times are normalized (0..1 of the
// clip). "data" is free-form, handed to state callbacks (what a state's behaviour needs).
// Transitions from "*" leave any state.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/assets/Asset.h"

namespace hm::engine {

class AssetReader;

struct AnimationEvent {
    float time = 0.0f;  // normalized
    std::string name;
};

struct AnimatorState {
    std::string name;
    float length = 0.0f;  // seconds
    bool loop = false;
    std::string next;     // the state to go to when the clip ends; empty: hold
    std::vector<AnimationEvent> events;
    nlohmann::json data = nlohmann::json::object();
};

struct AnimatorTransition {
    std::string from;  // a state name or "*"
    std::string trigger;
    std::string to;
};

class AnimatorController final : public Asset {
public:
    static constexpr std::string_view kAssetKind = "animatorController";
    static constexpr const char* kAnyState = "*";
    static std::shared_ptr<AnimatorController> FromAsset(AssetReader& reader);

    const std::string& DefaultState() const { return defaultState_; }
    const std::vector<AnimatorState>& States() const { return states_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
    const std::vector<std::string>& Floats() const { return floats_; }
    const std::vector<std::string>& Triggers() const { return triggers_; }
    const AnimatorState* FindState(std::string_view name) const;

    // For tests and code-made controllers.
    static std::shared_ptr<AnimatorController> Make(std::vector<AnimatorState> states,
                                                    std::vector<AnimatorTransition> transitions,
                                                    std::vector<std::string> triggers, std::vector<std::string> floats,
                                                    std::string defaultState);

private:
    std::string defaultState_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<std::string> floats_;
    std::vector<std::string> triggers_;
};

}  // namespace hm::engine
