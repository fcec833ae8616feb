#pragma once
// The engine's frame time: what one frame lasted, scaled and unscaled, how many fixed (physics)
// steps are due, the frame count and the times since start and since the last scene load.
//
// The frame loop drives it (`BeginFrame` with the frame's real duration, then the fixed steps);
// game code reads it. The time scale multiplies the frame time: 0 freezes every scaled clock and
// the fixed steps, 1 is normal speed. A frame's real duration is capped at `MaximumDeltaTime`
// before scaling, so a stall does not run a burst of catch-up physics steps.
// While a fixed step runs, `DeltaTime()` is the fixed step and `TimeSinceStart()` the fixed time.
// `GameClock()` is the scaled time as a clock; the engine installs it as `core::Clocks::Game()`.

#include "platform/core/Clock.h"

namespace hm::engine {

class Time {
public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;    // seconds: 50 physics steps per second
    static constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;  // seconds
    static constexpr int kPlatformDefaultFrameRate = -1;       // no target: the display's pace

    Time();
    Time(const Time&) = delete;
    Time& operator=(const Time&) = delete;

    // ---- read by game code
    float TimeScale() const { return timeScale_; }
    // Throws core::ArgumentOutOfRangeException for a negative or non-finite scale.
    void SetTimeScale(float scale);

    float DeltaTime() const;            // seconds, scaled (the fixed step inside a fixed step)
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    float SmoothDeltaTime() const { return smoothDelta_; }  // seconds, scaled, smoothed over frames
    float FixedDeltaTime() const { return fixedDelta_; }
    // Throws core::ArgumentOutOfRangeException unless the step is positive and finite.
    void SetFixedDeltaTime(float seconds);
    float MaximumDeltaTime() const { return maximumDelta_; }
    void SetMaximumDeltaTime(float seconds);

    double TimeSinceStart() const;      // seconds of scaled time since the first frame
    double UnscaledTime() const { return unscaledTime_; }  // seconds of real frame time since start
    double FixedTime() const { return fixedTime_; }
    double TimeSinceSceneLoad() const { return time_ - sceneLoadTime_; }
    long long FrameCount() const { return frameCount_; }  // 1 during the first frame
    bool InFixedTimeStep() const { return inFixedStep_; }

    int TargetFrameRate() const { return targetFrameRate_; }
    // Frames per second the desktop loop paces itself to; 0 or less means the display's pace.
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    const core::ITimeSource& GameClock() const { return gameClock_; }

    // ---- driven by the frame loop
    void BeginFrame(double unscaledSeconds);
    // Whether another fixed step fits into the scaled time that has passed.
    bool FixedStepDue() const;
    void BeginFixedStep();
    void EndFixedStep();
    // Restarts `TimeSinceSceneLoad`.
    void MarkSceneLoaded() { sceneLoadTime_ = time_; }

private:
    class GameClockSource final : public core::ITimeSource {
    public:
        explicit GameClockSource(const Time& time) : time_(time) {}
        double Seconds() const override { return time_.time_; }

    private:
        const Time& time_;
    };

    float timeScale_ = 1.0f;
    float fixedDelta_ = kDefaultFixedDeltaTime;
    float maximumDelta_ = kDefaultMaximumDeltaTime;
    double unscaledDelta_ = 0.0;
    float delta_ = 0.0f;
    float smoothDelta_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double sceneLoadTime_ = 0.0;
    long long frameCount_ = 0;
    bool inFixedStep_ = false;
    int targetFrameRate_ = kPlatformDefaultFrameRate;
    GameClockSource gameClock_;
};

}  // namespace hm::engine
