/*
 * Keeps one shared list of open scopes, each entry with the scale it found, while the scope object
 * holds only the id of its entry. Opening sets the scale and appends an entry; disposing removes
 * it and either restores the scale or passes the remembered value on.
 */
#include "foundation/runtime/TimeScaleScope.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"

namespace Velloran {
namespace {

struct OpenScope {
    std::uint64_t id;
    float prevTimeScale;
};

struct ScopeState {
    std::vector<OpenScope> open;  // in opening order
    std::uint64_t lastId = 0;
};

ScopeState& State() {
    static ScopeState state;
    return state;
}

float CurrentTimeScale() {
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    return engine ? engine->GetTime().TimeScale() : 1.0f;
}

void SetTimeScale(float scale) {
    if (hm::engine::Engine* engine = hm::engine::Engine::Current()) engine->GetTime().SetTimeScale(scale);
}

}  // namespace

TimeScaleScope::TimeScaleScope(float timeScale) {
    const float previous = CurrentTimeScale();
    SetTimeScale(timeScale);  // a scale the engine refuses throws before anything is recorded
    ScopeState& state = State();
    // Incrementing first keeps 0 free as the mark of a disposed or moved-from scope.
    id_ = ++state.lastId;
    state.open.push_back({id_, previous});
}

TimeScaleScope::~TimeScaleScope() { Dispose(); }

// Entries are found by id, not by address, so a move hands over nothing else.
TimeScaleScope::TimeScaleScope(TimeScaleScope&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

TimeScaleScope& TimeScaleScope::operator=(TimeScaleScope&& other) noexcept {
    if (this != &other) {
        // The scope held so far is closed first, or its entry would stay in the list with no
        // owner.
        Dispose();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

TimeScaleScope TimeScaleScope::Pause() { return TimeScaleScope(0.0f); }

float TimeScaleScope::PrevTimeScale() const {
    const auto& open = State().open;
    auto it = std::find_if(open.begin(), open.end(), [&](const OpenScope& s) { return s.id == id_; });
    return it == open.end() ? CurrentTimeScale() : it->prevTimeScale;
}

void TimeScaleScope::Dispose() {
    if (id_ == 0) return;
    auto& open = State().open;
    auto it = std::find_if(open.begin(), open.end(), [&](const OpenScope& s) { return s.id == id_; });
    id_ = 0;
    if (it == open.end()) return;  // forgotten by a test reset
    // Example: A finds 1 and sets 0.5, then B finds 0.5 and sets 0. Disposing A first writes 1
    // into B's entry and leaves the scale at 0; disposing B then restores 1.
    if (std::next(it) == open.end()) {
        SetTimeScale(it->prevTimeScale);
    } else {
        // A later scope is still in force; it restores what this one would have.
        std::next(it)->prevTimeScale = it->prevTimeScale;
    }
    open.erase(it);
}

int TimeScaleScope::OpenCount() { return static_cast<int>(State().open.size()); }

// lastId is kept, so a scope that outlives the reset cannot match an entry opened later.
void TimeScaleScope::ResetForTests() { State().open.clear(); }

}  // namespace Velloran
