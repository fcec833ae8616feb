/*
 * Keeps one number, server time minus device time, and adds it to the device clock on each read.
 * The number comes from the stored preference, which Diff and ServerTimeReady load on demand, or
 * from a service reply that RequestTime passes to SetServer. Reset forgets it and sends a request;
 * a failed request goes through RetryLater back to RequestTime until the attempts are used up. All
 * of this shares State().
 */
#include "publisher/core/time/TimeKeeper.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/engine/prefs/Preferences.h"
#include "platform/reactive/Lifetime.h"
#include "platform/tasks/Task.h"
#include "publisher/SDK.h"
#include "publisher/core/config/Config.h"
#include "publisher/core/properties/PreferencesFlush.h"
#include "publisher/core/text/LogText.h"
#include "publisher/core/time/RealTimeDelay.h"
#include "publisher/core/web/RESTRequest.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "TimeKeeper";
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct TimeState {
    double timeDiff = kNaN;
    std::shared_ptr<Once<>> timeReady = std::make_shared<Once<>>();
    int numAttempts = 0;
    hm::reactive::LifetimeController retries;
};

TimeState& State() {
    static TimeState state;
    return state;
}

// Rounds to whole milliseconds; C++ leaves out-of-range conversions undefined, so they saturate.
std::int64_t RoundMilliseconds(double value) {
    constexpr double kLimit = 9.2e18;  // inside the 64-bit range, far beyond any date
    // ServerInt64 gets here while the difference is unknown: local time plus NaN is NaN, and the
    // result is 0.
    if (std::isnan(value)) return 0;
    if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (value <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    return std::llround(value);
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

// Loads a difference stored by an earlier run while none is known.
void SetupDiff() {
    TimeState& state = State();
    // A known difference wins over the stored one, so calling this before each read costs little
    // and changes nothing.
    if (!std::isnan(state.timeDiff)) return;
    hm::engine::Preferences& prefs = SDK::Prefs();
    if (!prefs.HasKey(TimeKeeper::TimeDiffKey)) return;
    const std::optional<double> stored = hm::core::ParseDouble(prefs.GetString(TimeKeeper::TimeDiffKey));
    if (!stored || !std::isfinite(*stored)) return;
    state.timeDiff = *stored;
    state.timeReady->Complete({});
}

// Sets the difference from a server time, or forgets it for NaN.
void SetServer(double serverTime) {
    TimeState& state = State();
    hm::engine::Preferences& prefs = SDK::Prefs();
    if (std::isnan(serverTime)) {
        // Holders of the earlier promise keep that one; after a reset, ServerTimeReady must be
        // called again to get the promise that the next reply completes.
        state.timeReady = std::make_shared<Once<>>();
        state.timeDiff = kNaN;
        // If the key stayed, the next SetupDiff would load the forgotten difference again and
        // complete the new promise with it.
        prefs.DeleteKey(TimeKeeper::TimeDiffKey);
    } else {
        // A server time of 5000 handled at local 4200 gives 800, so at local 6000 Server() returns
        // 6800. It is set before the promise completes, because callbacks may read the time at
        // once.
        state.timeDiff = serverTime - TimeKeeper::Local();
        prefs.SetString(TimeKeeper::TimeDiffKey, hm::core::FormatShortest(state.timeDiff));
        state.timeReady->Complete({});
    }
    FlushPreferences(prefs, kTag);
}

// Declared ahead because RetryLater and RequestTime call each other.
void RequestTime();

hm::tasks::Task<> RetryLater(hm::reactive::Lifetime lifetime) {
    co_await DelayRealMilliseconds(TimeKeeper::RetryInterval, lifetime);
    // The failure is counted after the wait: the first makes 1 and asks again, the tenth makes 10
    // and stops. Reset does not clear the count, so once it is used up a reset still sends its own
    // request, but a failure is no longer retried.
    if (++State().numAttempts < TimeKeeper::MaxAttempts) RequestTime();
}

void RequestTime() {
    const RequestPromise request = RESTRequest::Get(TimeKeeper::UtcTimeEndpoint(), std::nullopt);
    // Only a failed request leads to a retry; a reply that cannot be parsed ends the chain until
    // the next reset.
    request->OnTrue([](const std::string& reply) {
        if (const std::optional<double> server = TimeKeeper::ParseTimestamp(reply))
            SetServer(*server);
        else
            hm::core::Log::Error(kTag, "Unable to parse timestamp from response " + LogText::Bounded(reply));
    });
    request->OnFalse([](const RequestError& error) {
        hm::core::Log::Warning(kTag, "Unable to retrieve UTC time: " + error.Message);
        RetryLater(State().retries.Lifetime()).Forget();
    });
}

}  // namespace

double TimeKeeper::Local() {
    const auto since = hm::core::Clocks::UtcNow().time_since_epoch();
    return std::chrono::duration<double, std::milli>(since).count();
}

std::int64_t TimeKeeper::LocalInt64() { return RoundMilliseconds(Local()); }

std::shared_ptr<Once<>> TimeKeeper::ServerTimeReady() {
    SetupDiff();
    return State().timeReady;
}

double TimeKeeper::Diff() {
    SetupDiff();
    return State().timeDiff;
}

double TimeKeeper::Server() { return Local() + Diff(); }

std::int64_t TimeKeeper::ServerInt64() { return RoundMilliseconds(Server()); }

double TimeKeeper::LocalToServer(double local) {
    const double diff = Diff();
    return std::isnan(diff) ? kNaN : local + diff;
}

std::int64_t TimeKeeper::LocalToServerInt64(std::int64_t local) {
    const double diff = Diff();
    // An integer has no NaN to stand for unknown, hence the unchanged value. With a difference of
    // 249.6, local 1000 becomes 1000 + 250 = 1250.
    return std::isnan(diff) ? local : SaturatingAdd(local, RoundMilliseconds(diff));
}

void TimeKeeper::Reset() {
    SetServer(kNaN);
    RequestTime();
}

std::string TimeKeeper::UtcTimeEndpoint() { return RESTRequest::ServiceAddress(ConfigKeys::TimeHost, "/"); }

std::optional<double> TimeKeeper::ParseTimestamp(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    const std::optional<double> value = hm::core::ParseDouble(text);
    // A NaN let through would make SetServer forget the difference instead of setting it.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

int TimeKeeper::NumAttempts() { return State().numAttempts; }

void TimeKeeper::ResetForTests() {
    // Ends the waiting retries before the state is replaced, so none of them counts against the
    // fresh one.
    State().retries.Dispose();
    State() = TimeState{};
}

}  // namespace Quenmark
