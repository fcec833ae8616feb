#pragma once
// A clock the player cannot move by changing the device time: the device's UTC clock plus the
// difference to the publisher's time service, asked once per reset and kept across runs.
//
//   TimeKeeper::Reset();                                    // forget, ask the service again
//   TimeKeeper::ServerTimeReady()->OnComplete([] { double ms = TimeKeeper::Server(); });
//   TimeKeeper::LocalToServer(local);                       // NaN while unknown
//
// Times are milliseconds since 1970-01-01 UTC (doubles with a fraction; the 64-bit forms round to
// whole milliseconds, saturating at the 64-bit range). The service answers a GET of its root with
// its current time as decimal text; the difference goes to the preference "time_diff" (invariant
// text) and a stored one counts until the next reset. A failed request is logged ("Unable to
// retrieve UTC time: ...") and retried 2000 ms later, up to 10 failures per run in all; a reply
// that is no finite number (also "NaN" or "Infinity") is logged as an error ("Unable to parse
// timestamp from response ...") and leaves the time unknown. `ServerTimeReady` is replaced by a
// pending promise at each reset and completes once per successful one. The request waits for the
// data consent (RESTRequest.h). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "publisher/core/promise/Once.h"

namespace Quenmark {

class TimeKeeper {
public:
    static constexpr const char* TimeDiffKey = "time_diff";
    static constexpr int RetryInterval = 2000;  // milliseconds
    static constexpr int MaxAttempts = 10;      // failed requests per run

    // The device's UTC clock.
    static double Local();
    static std::int64_t LocalInt64();
    // Complete once the difference is known (a stored one is loaded first).
    static std::shared_ptr<Once<>> ServerTimeReady();
    // NaN until the difference is known, then Local() + Diff().
    static double Server();
    static std::int64_t ServerInt64();
    // Server minus device time; NaN while unknown.
    static double Diff();
    // `local` + the difference when known, else NaN.
    static double LocalToServer(double local);
    // `local` + the rounded difference when known, else `local`.
    static std::int64_t LocalToServerInt64(std::int64_t local);

    // Forgets the difference (and its preference) and asks the time service again.
    static void Reset();

    // <time host>/, the service's root.
    static std::string UtcTimeEndpoint();
    // The service's reply as a time: decimal text (blanks around it allowed), finite only.
    static std::optional<double> ParseTimestamp(std::string_view text);
    // Failed time requests in this run.
    static int NumAttempts();

    // Forgets everything of the run (a stored difference stays in the preferences).
    static void ResetForTests();
};

}  // namespace Quenmark
