#pragma once
// A scope that sets the game's time scale and puts back the value it found.
//
//   {
//       TimeScaleScope pause = TimeScaleScope::Pause();   // time scale 0 while an advert runs
//       ...
//   }                                                     // or pause.Dispose()
//
// Scopes nest: each open scope remembers the scale it found. Closed in reverse order, each
// restores exactly that value. Closed out of order, a scope that is not the latest open one
// changes nothing now and hands its remembered value to the scope opened after it, so once every
// scope is closed the scale is what it was before the first one opened, whatever the order.
// Disposing twice does nothing more; the destructor disposes. Needs the engine while open (without
// one the scale is left alone). Main thread only.

#include <cstdint>

namespace Velloran {

class TimeScaleScope {
public:
    explicit TimeScaleScope(float timeScale);
    ~TimeScaleScope();
    TimeScaleScope(TimeScaleScope&& other) noexcept;
    TimeScaleScope& operator=(TimeScaleScope&& other) noexcept;
    TimeScaleScope(const TimeScaleScope&) = delete;
    TimeScaleScope& operator=(const TimeScaleScope&) = delete;

    // A scope with time scale 0.
    static TimeScaleScope Pause();

    void Dispose();
    bool IsDisposed() const { return id_ == 0; }
    // The scale this scope will restore (the one in force when it opened, or one handed on by an
    // earlier scope closed out of order).
    float PrevTimeScale() const;

    // Number of open scopes; for tests and diagnostics.
    static int OpenCount();
    // Test teardown: forgets every open scope without touching the scale.
    static void ResetForTests();

private:
    std::uint64_t id_ = 0;
};

}  // namespace Velloran
