/*
 * Keeps one process-wide set of installed clock pointers and answers the Clocks queries from it.
 * The pointers are looked up on each call, with built-in sources behind the null ones, so a new
 * source takes effect at the next read. They are borrowed: an installed source must stay alive
 * until it is replaced or reset.
 */
#include "platform/core/Clock.h"

#include <ctime>

namespace hm::core {
namespace {

struct ClockState {
    SteadyTimeSource steady;
    SystemDateSource system;
    const ITimeSource* game = nullptr;
    const ITimeSource* real = nullptr;
    const IDateSource* date = nullptr;
};

ClockState& State() {
    static ClockState state;
    return state;
}

}  // namespace

SteadyTimeSource::SteadyTimeSource() : start_(std::chrono::steady_clock::now()) {}

double SteadyTimeSource::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

SystemTime SystemDateSource::UtcNow() const { return std::chrono::system_clock::now(); }

std::chrono::seconds SystemDateSource::LocalOffset() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

void ManualClock::Advance(double seconds) {
    seconds_ += seconds;
    utc_ += std::chrono::duration_cast<SystemTime::duration>(std::chrono::duration<double>(seconds));
}

const ITimeSource& Clocks::Game() {
    ClockState& s = State();
    if (s.game) return *s.game;
    // Goes through Real() and not straight to the steady source, so a clock installed with SetReal
    // drives game time too.
    return Real();
}

const ITimeSource& Clocks::Real() {
    ClockState& s = State();
    return s.real ? *s.real : s.steady;
}

const IDateSource& Clocks::Date() {
    ClockState& s = State();
    return s.date ? *s.date : s.system;
}

void Clocks::SetGame(const ITimeSource* source) { State().game = source; }
void Clocks::SetReal(const ITimeSource* source) { State().real = source; }
void Clocks::SetDate(const IDateSource* source) { State().date = source; }

void Clocks::Reset() {
    State().game = nullptr;
    State().real = nullptr;
    State().date = nullptr;
}

// The old pointers are saved before the body overwrites them. Nested scopes must end in reverse
// order, or a pointer to an ended scope's clock is put back.
ScopedClocks::ScopedClocks(ManualClock& clock) : game_(State().game), real_(State().real), date_(State().date) {
    Clocks::SetGame(&clock);
    Clocks::SetReal(&clock);
    Clocks::SetDate(&clock);
}

ScopedClocks::~ScopedClocks() {
    Clocks::SetGame(game_);
    Clocks::SetReal(real_);
    Clocks::SetDate(date_);
}

long long ToUnixSeconds(SystemTime time) {
    // Truncates toward zero: 1.5 s after the epoch gives 1, and 1.5 s before it gives -1, not -2.
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

SystemTime FromUnixSeconds(long long seconds) { return SystemTime{std::chrono::seconds(seconds)}; }

}  // namespace hm::core
