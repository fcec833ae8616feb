/*
 * Keeps pointers to suspended waits and resumes the timed ones from the frame loop. Suspending a
 * TimedAwaiter stores the coroutine handle in its wait and adds the wait to the list, where Update
 * advances it until it is due or its lifetime callback ends it early. The lists own nothing: a
 * wait lives inside the awaiter, whose destructor takes the pointer out again. Wait-untils sit in
 * a second list used for counting and test teardown; Update does not resume them.
 */
#include "platform/tasks/Scheduler.h"

#include "platform/core/Exceptions.h"

namespace hm::tasks {

namespace {
struct State {
    FrameTime time;
    MainThreadQueue queue;
    std::vector<detail::TimedWait*> waits;  // null slots left by resumed or canceled waits
    std::vector<detail::ScheduledWait*> untils;
};

State& Get() {
    // Never destroyed: coroutine frames held by statics may unregister after main returns.
    static State* state = new State;
    return *state;
}

// Advances the wait as well as testing it, so call it once per wait and frame. A two-frame wait
// goes 2 to 1 (not due), then 0 (due); a 0.5 s delay with 0.2 s deltas is due at the third call,
// at about 0.6.
bool Due(detail::TimedWait& wait, const FrameTime& frame) {
    switch (wait.kind) {
        case detail::TimedWait::Kind::Frames:
            return --wait.framesLeft <= 0;
        case detail::TimedWait::Kind::Scaled:
            wait.elapsed += frame.deltaTime;
            return wait.elapsed >= wait.duration;
        case detail::TimedWait::Kind::Realtime:
            wait.elapsed += frame.unscaledDeltaTime;
            return wait.elapsed >= wait.duration;
    }
    return true;
}
}  // namespace

void Scheduler::Update(const FrameTime& frame) {
    State& state = Get();
    state.time = frame;
    state.queue.Drain();
    auto& waits = state.waits;
    const size_t count = waits.size();  // waits added while resuming count from the next frame
    for (size_t i = 0; i < count; ++i) {
        detail::TimedWait* wait = waits[i];
        if (wait == nullptr || !Due(*wait, frame)) continue;
        // Resumed code may add waits and reallocate the vector, hence the access by index. Removal
        // only nulls slots, so the indices stay valid during the loop.
        waits[i] = nullptr;
        // Unhooked before resuming, so that code which then ends the lifetime cannot resume the
        // same coroutine again.
        wait->registration.Dispose();
        wait->handle.resume();  // destroys *wait
    }
    size_t kept = 0;
    for (detail::TimedWait* wait : waits) {
        if (wait == nullptr) continue;
        // Closes the gaps in order and keeps each slot in step with its position: [A, null, B]
        // becomes [A, B], with B's slot going from 2 to 1.
        wait->slot = kept;
        waits[kept++] = wait;
    }
    waits.resize(kept);
}

const FrameTime& Scheduler::Time() { return Get().time; }

MainThreadQueue& Scheduler::MainThread() { return Get().queue; }

size_t Scheduler::PendingCount() {
    size_t count = Get().untils.size();
    for (auto* wait : Get().waits) count += wait != nullptr ? 1 : 0;
    return count;
}

void Scheduler::ResetForTests() {
    State& state = Get();
    state.queue.Clear();
    // Destroying a frame can end lifetimes that wake or add other waits; repeat until quiet.
    for (int round = 0; round < 100 && (!state.waits.empty() || !state.untils.empty()); ++round) {
        auto waits = std::move(state.waits);
        state.waits.clear();
        for (auto* wait : waits) {
            if (wait == nullptr) continue;
            wait->registration.Dispose();
            wait->handle.destroy();
        }
        auto untils = std::move(state.untils);
        state.untils.clear();
        for (auto* until : untils) {
            if (until != nullptr) until->DestroyWaiter();
        }
    }
    state.time = FrameTime{};
}

void Scheduler::Add(detail::TimedWait* wait) {
    auto& waits = Get().waits;
    wait->slot = waits.size();
    waits.push_back(wait);
}

// Does nothing if the slot no longer holds this wait, as when Update has already cleared it or
// ResetForTests has moved the list away.
void Scheduler::Remove(detail::TimedWait* wait) {
    auto& waits = Get().waits;
    if (wait->slot < waits.size() && waits[wait->slot] == wait) waits[wait->slot] = nullptr;
}

void Scheduler::Track(detail::ScheduledWait* wait) {
    auto& untils = Get().untils;
    wait->trackSlot = untils.size();
    untils.push_back(wait);
}

void Scheduler::Untrack(detail::ScheduledWait* wait) {
    auto& untils = Get().untils;
    if (wait->trackSlot >= untils.size() || untils[wait->trackSlot] != wait) return;
    // Fills the gap with the last entry, so order is not kept: removing A from [A, B, C] gives [C,
    // B], with C's trackSlot now 0. A repeated call stops at the check above.
    untils[wait->trackSlot] = untils.back();
    untils[wait->trackSlot]->trackSlot = wait->trackSlot;
    untils.pop_back();
}

namespace detail {

TimedAwaiter::TimedAwaiter(TimedWait::Kind kind, int frames, double seconds, hm::reactive::Lifetime lifetime)
    : lifetime_(std::move(lifetime)) {
    wait_.kind = kind;
    wait_.framesLeft = frames;
    wait_.duration = seconds;
    // Only frame waits can skip suspension. Delay(0) still suspends and becomes due at the first
    // Update that counts it, since 0 >= 0.
    ready_ = kind == TimedWait::Kind::Frames && frames <= 0;
}

TimedAwaiter::~TimedAwaiter() {
    // A frame destroyed while waiting must leave no dangling entry behind.
    wait_.registration.Dispose();
    if (wait_.handle) Scheduler::Remove(&wait_);
}

void TimedAwaiter::await_suspend(std::coroutine_handle<> handle) {
    wait_.handle = handle;
    Scheduler::Add(&wait_);
    TimedWait* wait = &wait_;
    wait_.registration = lifetime_.Register([wait] {
        // Leaves the list first so that Update cannot resume this coroutine too. The resume comes
        // last because it may destroy the wait.
        Scheduler::Remove(wait);
        wait->canceled = true;
        wait->handle.resume();
    });
}

void TimedAwaiter::await_resume() {
    // The lifetime check covers a wait that never suspended because its lifetime had already
    // ended; canceled is still false then.
    if (wait_.canceled || lifetime_.IsDisposed()) throw hm::core::OperationCanceledException();
}

}  // namespace detail

detail::TimedAwaiter Yield(hm::reactive::Lifetime lifetime) {
    return detail::TimedAwaiter(detail::TimedWait::Kind::Frames, 1, 0, std::move(lifetime));
}

detail::TimedAwaiter DelayFrames(int frames, hm::reactive::Lifetime lifetime) {
    return detail::TimedAwaiter(detail::TimedWait::Kind::Frames, frames, 0, std::move(lifetime));
}

detail::TimedAwaiter Delay(double seconds, hm::reactive::Lifetime lifetime) {
    return detail::TimedAwaiter(detail::TimedWait::Kind::Scaled, 0, seconds, std::move(lifetime));
}

detail::TimedAwaiter DelayRealtime(double seconds, hm::reactive::Lifetime lifetime) {
    return detail::TimedAwaiter(detail::TimedWait::Kind::Realtime, 0, seconds, std::move(lifetime));
}

}  // namespace hm::tasks
