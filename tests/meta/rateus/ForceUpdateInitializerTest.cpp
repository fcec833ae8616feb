/*
 * Checks when an outdated app is made to update and what the update then does.
 * ForceUpdateInitializer receives its surroundings as callbacks, so the tests feed it version
 * strings and record its actions without a store page being opened or the process ending. The
 * decision and the action are separate calls, and each has its own test.
 */
#include "meta/rateus/ForceUpdateInitializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meta/rateus/RateUsSystem.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::ECS::Code::RateUs {
namespace {

// Wraps two fixed version strings as callbacks. The lambdas hold copies, because the parameters
// are gone by the time the decision asks for them.
ForceUpdateInitializer Deciding(std::string required, std::string app) {
    return ForceUpdateInitializer(ForceUpdateInitializer::Setup{.requiredVersion = [required] { return required; },
                                                                .appVersion = [app] { return app; }});
}

TEST(ForceUpdateInitializer, OnlyARequiredVersionAboveTheAppsForcesTheUpdateAndGarbageNever) {
    // Versions are compared part by part as numbers, and the first difference decides: in 1.10.0
    // against 1.9.0, 10 is above 9, although as text "1.10.0" sorts first. If either side cannot
    // be read, the answer is no update plus a log entry.
    struct Case {
        const char* required;
        const char* app;
        bool update;
        bool logged;  // a malformed version is reported
    } const cases[] = {
        {"1.4.0", "1.3.9", true, false},
        {"1.3.9", "1.4.0", false, false},
        {"2.0.0", "1.9.9", true, false},
        {"1.4.0", "1.4.0", false, false},
        {"1.4.1", "1.4.0", true, false},
        {"1.10.0", "1.9.0", true, false},     // numbers, not text
        {"1.4.0.7", "1.4.0.2", false, false}, // parts after the third are ignored
        {"1.4.0.beta", "1.4.0", false, false},
        {"1.4", "1.4.0", false, false},       // a missing part is 0
        {"1.5", "1.4.9", true, false},
        {"2", "1.9.9", true, false},
        {"", "0.1.0", false, true},           // the key is missing from the configuration
        {"abc", "0.1.0", false, true},
        {"9.x.0", "0.1.0", false, true},
        {"9..0", "0.1.0", false, true},
        {"-1.0.0", "0.1.0", false, true},
        {"+9.0.0", "0.1.0", false, true},
        {" 9.0.0", "0.1.0", false, true},
        {"99999999999.0.0", "0.1.0", false, true},  // beyond 32 bits
        {"2147483647.0.0", "0.1.0", true, false},
        {"9.0.0", "", false, true},           // an app that does not know its version is not locked out
        {"9.0.0", "dev", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("required '") + c.required + "', app '" + c.app + "'");
        // A fresh capture for each case, so the check below cannot find a message from the case
        // before.
        hm::core::ScopedLogCapture log;
        EXPECT_EQ(Deciding(c.required, c.app).ShouldPerformForceUpdate(), c.update);
        EXPECT_EQ(log->ContainsFragment("; no update is forced"), c.logged);
    }
}

TEST(ForceUpdateInitializer, TheUpdateOpensTheStorePageThenQuits) {
    // Both callbacks write to one list, which records their order as well as the calls. Quitting
    // has to come last, after the store page has been requested.
    std::vector<std::string> steps;
    const ForceUpdateInitializer update(ForceUpdateInitializer::Setup{
        .openStorePage = [&](const std::string& url) { steps.push_back("store " + url); },
        .quit = [&] { steps.push_back("quit"); }});
    update.ShowAppUpdate();
    EXPECT_EQ(steps, (std::vector<std::string>{std::string("store ") + RateUsSystem::URL, "quit"}));
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::RateUs
