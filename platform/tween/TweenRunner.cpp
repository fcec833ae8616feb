#include "platform/tween/TweenRunner.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <exception>
#include <string>

namespace hm::tween {

TweenRunner& TweenRunner::Default() {
    static TweenRunner runner;
    return runner;
}

void TweenRunner::Update(float scaledDt, float unscaledDt) {
    const size_t count = tweens_.size();  // tweens made by callbacks start next frame
    for (size_t i = 0; i < count; ++i) {
        auto tween = tweens_[i];  // a callback may kill every tween, including this one
        if (!tween || !tween->IsActive()) continue;
        try {
            tween->Advance(tween->unscaled ? unscaledDt : scaledDt);
        } catch (const std::exception& error) {
            // One broken callback must not stop the other tweens or the frame.
            hm::core::Log::Error("Tween", std::string("callback failed: ") + error.what());
            tween->killed = true;
        }
    }
    std::erase_if(tweens_, [](const auto& tween) { return tween == nullptr || !tween->IsActive(); });
}

void TweenRunner::Play(const Tween& tween) {
    if (tween.core_ && !tween.core_->inSequence) tweens_.push_back(tween.core_);
}

int TweenRunner::Kill(const void* target, bool complete) {
    int killed = 0;
    // Copy: completing a tween runs callbacks that may start or kill others.
    auto tweens = tweens_;
    for (auto& tween : tweens) {
        // A tween that joined a sequence leaves an empty slot until the next update.
        if (!tween || !tween->IsActive() || tween->target != target) continue;
        if (complete) tween->Complete();
        tween->killed = true;
        ++killed;
    }
    return killed;
}

void TweenRunner::KillAll() {
    for (auto& tween : tweens_) {
        if (tween) tween->killed = true;
    }
}

size_t TweenRunner::PlayingCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t && t->IsActive(); }));
}

void TweenRunner::Release(const detail::TweenCore* tween) {
    for (auto& playing : tweens_) {
        if (playing.get() == tween) playing = nullptr;
    }
}

}  // namespace hm::tween
