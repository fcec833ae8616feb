/*
 * Turns each frame's duration into two clocks, a real one and a capped, scaled one. BeginFrame
 * moves both; the fixed clock then follows the scaled one while the caller repeats FixedStepDue,
 * BeginFixedStep and EndFixedStep. Between the last two, DeltaTime and TimeSinceStart answer with
 * fixed values.
 */
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"

namespace hm::engine {
namespace {

// Fixed steps are counted on doubles that add up 1/60 s frames and 0.02 s steps; a step that
// lands on the frame's end within this margin still belongs to the frame.
constexpr double kFixedStepTolerance = 1e-7;  // seconds
constexpr float kSmoothing = 0.2f;

}  // namespace

// The clock keeps a reference to this object, so it must not outlive it.
Time::Time() : gameClock_(*this) {}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f)
        throw core::ArgumentOutOfRangeException("Time scale must be 0 or more, not " + core::FormatShortest(scale));
    timeScale_ = scale;
}

float Time::DeltaTime() const { return inFixedStep_ ? fixedDelta_ : delta_; }

void Time::SetFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f)
        throw core::ArgumentOutOfRangeException("Fixed step must be more than 0 s, not " +
                                                core::FormatShortest(seconds));
    fixedDelta_ = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f)
        throw core::ArgumentOutOfRangeException("Maximum frame time must be more than 0 s, not " +
                                                core::FormatShortest(seconds));
    maximumDelta_ = seconds;
}

double Time::TimeSinceStart() const { return inFixedStep_ ? fixedTime_ : time_; }

void Time::BeginFrame(double unscaledSeconds) {
    // A bad duration becomes a frame of zero length that still counts.
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0.0) unscaledSeconds = 0.0;
    ++frameCount_;
    unscaledDelta_ = unscaledSeconds;
    unscaledTime_ += unscaledSeconds;
    // With the defaults and scale 2, a 0.5 s stall gives a delta of about 0.667 s, while the
    // unscaled clock gains the full 0.5 s.
    const double capped = std::min(unscaledSeconds, static_cast<double>(maximumDelta_));
    delta_ = static_cast<float>(capped * timeScale_);
    time_ += static_cast<double>(delta_);
    // From 0.010, a delta of 0.020 gives 0.012.
    smoothDelta_ = frameCount_ == 1 ? delta_ : smoothDelta_ + (delta_ - smoothDelta_) * kSmoothing;
}

bool Time::FixedStepDue() const { return fixedTime_ + fixedDelta_ <= time_ + kFixedStepTolerance; }

void Time::BeginFixedStep() {
    fixedTime_ += fixedDelta_;
    inFixedStep_ = true;
}

void Time::EndFixedStep() { inFixedStep_ = false; }

}  // namespace hm::engine
