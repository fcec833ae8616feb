#pragma once
// Elapsed real time since a start, read from the injectable real clock (hm::core::Clocks::Real),
// so tests move it with a ManualClock.

#include <cmath>

#include "platform/core/Clock.h"

namespace Velloran::Install {

class Stopwatch {
public:
    Stopwatch() : start_(hm::core::Clocks::RealTime()) {}

    void Restart() { start_ = hm::core::Clocks::RealTime(); }
    double ElapsedSeconds() const { return hm::core::Clocks::RealTime() - start_; }
    // Whole milliseconds, truncated; the small epsilon keeps 0.003 s from reading as 2 ms.
    long long ElapsedMilliseconds() const {
        return static_cast<long long>(std::floor(ElapsedSeconds() * 1000.0 + 1e-6));
    }

private:
    double start_;
};

}  // namespace Velloran::Install
