/*
 * Builds a timeline from chained calls and plays it by splitting each time step into ordered
 * stops. Goto gathers the starts and ends inside the step and hands each to Reach, which runs
 * callbacks and moves or completes the tweens due by then. Add keeps the items sorted, which Reach
 * relies on to stop early. A tween passes through Adopt before it is added, so that the runner no
 * longer advances it.
 */
#include "platform/tween/Sequence.h"

#include "platform/core/Exceptions.h"
#include "platform/tween/TweenRunner.h"

#include <algorithm>

namespace hm::tween {

namespace detail {

void SequenceCore::Goto(float time) {
    begun = true;
    // A long step passes every start and end inside it in turn, so callbacks and completions
    // happen in time order, not in the order the items were added.
    std::vector<float> stops;
    for (const Item& item : items) {
        if (item.done) continue;
        // An item at 1 s whose tween has a 0.2 s delay and lasts 0.5 s gives stops at 1.2 s and
        // 1.7 s.
        float begin = item.start + (item.tween ? item.tween->delay : 0.0f);
        float end = item.start + (item.tween ? item.tween->TotalDuration() : 0.0f);
        for (float stop : {begin, end}) {
            if (stop > reached && stop < time) stops.push_back(stop);
        }
    }
    std::sort(stops.begin(), stops.end());
    for (float stop : stops) {
        if (killed) return;
        Reach(stop);
    }
    if (!killed) Reach(time);
}

void SequenceCore::Reach(float time) {
    reached = std::max(reached, time);
    // Index loop: a callback may kill or complete this sequence.
    for (size_t i = 0; i < items.size() && !killed; ++i) {
        Item& item = items[i];
        if (item.start > time) break;
        if (item.done) continue;
        if (item.callback) {
            // Marked before the call, so a callback that completes this sequence and comes back in
            // here is not run twice.
            item.done = true;
            item.callback();
            continue;
        }
        TweenCore& tween = *item.tween;
        if (!tween.IsActive()) {
            item.done = true;
            continue;
        }
        float local = time - item.start - tween.delay;
        if (local < 0) continue;
        if (local >= tween.Duration()) {
            item.done = true;
            tween.Complete();
            continue;
        }
        // Advance is not called for placed tweens, so `elapsed` is written here for the handle's
        // Elapsed(). Their own `unscaled` flag has no effect; the sequence's clock counts.
        tween.elapsed = local;
        tween.Goto(local);
    }
}

void SequenceCore::Add(float start, std::shared_ptr<TweenCore> tween, std::function<void()> callback) {
    Item item{start, std::move(tween), std::move(callback), false};
    // The length is read once, here, so a tween's delay must be set before the tween is added.
    float end = start + (item.tween ? item.tween->TotalDuration() : 0.0f);
    // upper_bound puts an equal start behind those already there: a new 0.3 among 0, 0.3 and 1
    // lands just before the 1.
    auto at = std::upper_bound(items.begin(), items.end(), start,
                               [](float s, const Item& other) { return s < other.start; });
    items.insert(at, std::move(item));
    duration = std::max(duration, end);
}

}  // namespace detail

void Sequence::Adopt(const Tween& tween) {
    if (tween.core_ == nullptr) throw core::ArgumentNullException("tween");
    if (tween.core_ == core_ || tween.core_->inSequence) {
        throw core::InvalidOperationException("A tween can be placed in one sequence only, once");
    }
    // The flag keeps Play from taking the tween back, and Release empties its slot in the runner;
    // otherwise it would move on two clocks.
    tween.core_->inSequence = true;
    TweenRunner::Default().Release(tween.core_.get());
}

Sequence& Sequence::Append(const Tween& tween) {
    Adopt(tween);
    auto& s = *sequence_;
    s.lastStart = s.duration;
    s.Add(s.lastStart, tween.core_, nullptr);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    Adopt(tween);
    sequence_->Add(sequence_->lastStart, tween.core_, nullptr);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    Adopt(tween);
    sequence_->lastStart = std::max(0.0f, atSeconds);
    sequence_->Add(sequence_->lastStart, tween.core_, nullptr);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    sequence_->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    sequence_->Add(sequence_->duration, nullptr, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    sequence_->Add(std::max(0.0f, atSeconds), nullptr, std::move(callback));
    return *this;
}

}  // namespace hm::tween
