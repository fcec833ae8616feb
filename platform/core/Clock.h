#pragma once
// Clocks behind interfaces, so every rule that reads time can be driven by a test.
//
// - `Clocks::Game()`: scaled game time in seconds (stops while the time scale is 0). The engine
//   installs its frame clock here; until then it follows real time.
// - `Clocks::Real()`: unscaled real time in seconds since start-up.
// - `Clocks::Date()`: the device's wall clock, UTC and local.
// Tests install a `ManualClock` with `ScopedClocks` and move it with `Advance`.

#include <chrono>

namespace hm::core {

using SystemTime = std::chrono::system_clock::time_point;

class ITimeSource {
public:
    virtual ~ITimeSource() = default;
    virtual double Seconds() const = 0;
};

class IDateSource {
public:
    virtual ~IDateSource() = default;
    virtual SystemTime UtcNow() const = 0;
    // The device time zone's offset from UTC at this moment.
    virtual std::chrono::seconds LocalOffset() const = 0;
    SystemTime LocalNow() const { return UtcNow() + LocalOffset(); }
};

// Real time since construction, from the steady clock.
class SteadyTimeSource final : public ITimeSource {
public:
    SteadyTimeSource();
    double Seconds() const override;

private:
    std::chrono::steady_clock::time_point start_;
};

// The system clock and time zone.
class SystemDateSource final : public IDateSource {
public:
    SystemTime UtcNow() const override;
    std::chrono::seconds LocalOffset() const override;
};

// A clock that moves only when told; serves as time source and date source.
class ManualClock final : public ITimeSource, public IDateSource {
public:
    explicit ManualClock(double seconds = 0.0, SystemTime utc = SystemTime{}) : seconds_(seconds), utc_(utc) {}

    double Seconds() const override { return seconds_; }
    SystemTime UtcNow() const override { return utc_; }
    std::chrono::seconds LocalOffset() const override { return offset_; }

    // Moves both the seconds and the wall clock forward.
    void Advance(double seconds);
    void SetSeconds(double seconds) { seconds_ = seconds; }
    void SetUtc(SystemTime utc) { utc_ = utc; }
    void SetLocalOffset(std::chrono::seconds offset) { offset_ = offset; }

private:
    double seconds_;
    SystemTime utc_;
    std::chrono::seconds offset_{0};
};

class Clocks {
public:
    static const ITimeSource& Game();
    static const ITimeSource& Real();
    static const IDateSource& Date();

    static double GameTime() { return Game().Seconds(); }
    static double RealTime() { return Real().Seconds(); }
    static SystemTime UtcNow() { return Date().UtcNow(); }
    static SystemTime LocalNow() { return Date().LocalNow(); }

    // Not owned; nullptr restores the default source.
    static void SetGame(const ITimeSource* source);
    static void SetReal(const ITimeSource* source);
    static void SetDate(const IDateSource* source);
    static void Reset();
};

// Installs one manual clock as game, real and date source for a scope.
class ScopedClocks {
public:
    explicit ScopedClocks(ManualClock& clock);
    ~ScopedClocks();
    ScopedClocks(const ScopedClocks&) = delete;
    ScopedClocks& operator=(const ScopedClocks&) = delete;

private:
    const ITimeSource* game_;
    const ITimeSource* real_;
    const IDateSource* date_;
};

// Seconds since 1970-01-01 UTC.
long long ToUnixSeconds(SystemTime time);
SystemTime FromUnixSeconds(long long seconds);

}  // namespace hm::core
