#pragma once
// Plays tweens and sequences, once per frame.
//
// The frame loop calls `TweenRunner::Default().Update(scaledDt, unscaledDt)` once per frame;
// each tween moves by the delta of its clock (scaled unless SetUnscaled). Tweens made during an
// Update start moving at the next one. Finished and killed tweens are dropped at the Update after.
// The default runner is the one the functions of Tweens.h play on; tests call ResetForTests().

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

#include <memory>
#include <vector>

namespace hm::tween {

class TweenRunner {
public:
    static TweenRunner& Default();

    void Update(float scaledDt, float unscaledDt);  // seconds

    void Play(const Tween& tween);
    // Stops every playing tween whose target is `target`; with `complete`, each jumps to its end
    // first. Returns how many were stopped.
    int Kill(const void* target, bool complete = false);
    void KillAll();
    // Tweens still playing.
    size_t PlayingCount() const;

    // A tween taken over by a sequence.
    void Release(const detail::TweenCore* tween);
    // Handles for tween kinds made outside this library's headers.
    static Tween Wrap(std::shared_ptr<detail::TweenCore> core) { return Tween(std::move(core)); }
    static Sequence WrapSequence(std::shared_ptr<detail::SequenceCore> core) { return Sequence(std::move(core)); }
    void ResetForTests() { tweens_.clear(); }

private:
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

}  // namespace hm::tween
