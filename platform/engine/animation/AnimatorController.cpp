/*
 * Builds the states, parameters and transitions that an Animator plays, either from an asset or
 * from ready-made lists. FromAsset reads all states before it checks the names that refer to them,
 * so a state may point to one listed later. FindState serves both these checks and the Animator,
 * which dereferences its result without a null check and so relies on every referenced name
 * existing.
 */
#include "platform/engine/animation/AnimatorController.h"

#include <algorithm>

#include "platform/engine/assets/AssetReader.h"

namespace hm::engine {

// The result points into states_, so it is valid only while the controller lives and the list does
// not change.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

// Checks nothing: the caller must make sure that the default state, each next and each transition
// target name a state in the list.
std::shared_ptr<AnimatorController> AnimatorController::Make(std::vector<AnimatorState> states,
                                                             std::vector<AnimatorTransition> transitions,
                                                             std::vector<std::string> triggers,
                                                             std::vector<std::string> floats, std::string defaultState) {
    auto c = std::make_shared<AnimatorController>();
    c->states_ = std::move(states);
    c->transitions_ = std::move(transitions);
    c->triggers_ = std::move(triggers);
    c->floats_ = std::move(floats);
    c->defaultState_ = std::move(defaultState);
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::FromAsset(AssetReader& reader) {
    auto c = std::make_shared<AnimatorController>();
    c->floats_ = reader.Strings("floats");
    c->triggers_ = reader.Strings("triggers");
    for (const AssetReader& s : reader.Objects("states")) {
        AnimatorState state;
        state.name = s.String("name");
        // Tested before the state is added, so it is compared with earlier ones only. FindState
        // returns the first match, so a second state of the same name could never be reached.
        if (c->FindState(state.name)) s.Fail("name", "state '" + state.name + "' is defined twice");
        state.length = s.Float("length", 1.0f);
        // Zero is allowed; the Animator ends such a clip in its first update.
        if (state.length < 0.0f) s.Fail("length", "cannot be negative");
        state.loop = s.Bool("loop", false);
        state.next = s.String("next", "");
        for (const AssetReader& e : s.Objects("events")) {
            const float time = e.Float("time");
            if (time < 0.0f || time > 1.0f) e.Fail("time", "must be a normalized time from 0 to 1");
            state.events.push_back(AnimationEvent{time, e.String("name")});
        }
        // Without this field the state keeps its initial empty object, so callbacks get an object
        // either way.
        if (s.Has("data")) {
            if (!s.Json().at("data").is_object()) s.Fail("data", "expected an object");
            state.data = s.Json().at("data");
            s.Skip("data");
        }
        c->states_.push_back(std::move(state));
    }
    // Comes before states.front() is used below, which needs at least one state.
    if (c->states_.empty()) reader.Fail("states", "a controller needs at least one state");
    const auto& states = c->states_;
    // A separate pass, since "Attack" may name "Walk" before "Walk" has been read.
    for (size_t i = 0; i < states.size(); ++i)
        if (!states[i].next.empty() && !c->FindState(states[i].next))
            reader.Fail("states[" + std::to_string(i) + "].next", "no state is named '" + states[i].next + "'");
    c->defaultState_ = reader.String("defaultState", states.front().name);
    if (!c->FindState(c->defaultState_)) reader.Fail("defaultState", "no state is named '" + c->defaultState_ + "'");
    for (const AssetReader& t : reader.Objects("transitions")) {
        AnimatorTransition transition{t.String("from"), t.String("trigger"), t.String("to")};
        // The any-state mark is not a state, so it is exempt from the lookup.
        if (transition.from != kAnyState && !c->FindState(transition.from))
            t.Fail("from", "no state is named '" + transition.from + "'");
        if (!c->FindState(transition.to)) t.Fail("to", "no state is named '" + transition.to + "'");
        if (std::find(c->triggers_.begin(), c->triggers_.end(), transition.trigger) == c->triggers_.end())
            t.Fail("trigger", "no trigger is named '" + transition.trigger + "'");
        // Asset order is kept because it decides which transition wins when several triggers are
        // set.
        c->transitions_.push_back(std::move(transition));
    }
    return c;
}

}  // namespace hm::engine
