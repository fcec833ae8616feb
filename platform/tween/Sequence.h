#pragma once
// A timeline of tweens and callbacks played as one tween.
//
//   Sequence s = tween::NewSequence();
//   s.AppendCallback([&] { PlaceChest(); })            // at 0 s
//    .Append(tween::Fade(group, 1, 0.1f))               // 0 .. 0.1 s
//    .Join(tween::Scale(chest, glm::vec3(1), 0.3f))      // 0 .. 0.3 s, with the previous step
//    .AppendInterval(1.6f)                               // waits until 1.9 s
//    .Insert(0.3f, tween::Move(chest, target, 0.4f));    // 0.3 .. 0.7 s
//
// Append places an item at the current end of the timeline; Join at the start of the item
// placed last by Append or Insert; Insert at a given time. Items are reached in time order, also
// within one long frame (callbacks and tweens at the same time in the order they were added), so
// a callback can set up the values the tweens after it start from. Tweens given to a sequence leave the runner and play only through it;
// each takes its start value when the sequence reaches it. Kill() stops everything; Complete()
// runs every remaining item to its end, callbacks included, in time order.

#include "platform/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace hm::tween {

namespace detail {

class SequenceCore final : public TweenCore {
public:
    struct Item {
        float start = 0;  // seconds from the sequence's start
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool done = false;
    };

    void Goto(float time) override;
    float Duration() const override { return duration; }

    void Add(float start, std::shared_ptr<TweenCore> tween, std::function<void()> callback);

    std::vector<Item> items;  // sorted by start, stable
    float reached = 0;        // seconds: the furthest time placed so far
    float duration = 0;       // seconds
    float lastStart = 0;      // where Join places the next item

private:
    void Reach(float time);
};

}  // namespace detail

class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    friend class TweenRunner;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core) : Tween(core), sequence_(std::move(core)) {}
    void Adopt(const Tween& tween);
    std::shared_ptr<detail::SequenceCore> sequence_;
};

}  // namespace hm::tween
