/*
 * Checks the conversion of amounts to US dollars. Dollars and cached rates convert at once; any
 * other rate is requested, checked and then cached for later calls. A rate is the amount of the
 * currency per dollar, so the value is divided by it and rounded to cents. A failure arrives
 * through OnFalse as a RequestError inside a std::any, and its rate is not cached.
 */
#include "publisher/core/web/DovikCurrencyService.h"

#include <gtest/gtest.h>

#include <any>

#include "tests/publisher/PublisherWebFixture.h"

namespace Quenmark {
namespace {

using namespace test;

class DovikCurrencyServiceTest : public test::PublisherWebFixture {
protected:
    void SetUp() override {
        // Requests wait for this consent; without it the conversions that need a rate would never
        // complete.
        SDK::DataConsent().SetValue(true);
        Start();
    }

    // The flag done is set by either callback. After a failure usd stays empty, and after a
    // success error keeps its defaults.
    struct Outcome {
        bool done = false;
        std::optional<double> usd;
        RequestError error;
    };
    // The outcome of a conversion, once it completes (frames run until then).
    Outcome Convert(double value, const std::string& code) {
        // The callbacks share ownership, so they can still write to the outcome if they run after
        // this function has given up waiting and returned.
        auto outcome = std::make_shared<Outcome>();
        DovikCurrencyService::ConvertToUSD(value, code)
            ->OnTrue([outcome](const double& usd) {
                outcome->done = true;
                outcome->usd = usd;
            })
            .OnFalse([outcome](const std::any& error) {
                outcome->done = true;
                // The pointer form of any_cast gives null for another type instead of throwing;
                // the error then stays at its defaults and the checks on its message fail.
                if (const auto* request = std::any_cast<RequestError>(&error)) outcome->error = *request;
            });
        EXPECT_TRUE(RunUntil([&] { return outcome->done; }));
        return *outcome;
    }
    size_t RateRequests() const { return server.RequestCount(); }
};

TEST_F(DovikCurrencyServiceTest, DollarsAndCachedRatesConvertAtOnce) {
    bool ran = false;
    DovikCurrencyService::ConvertToUSD(9.99, "usd")->OnTrue([&](const double& usd) {
        ran = true;
        EXPECT_EQ(usd, 9.99);
    });
    // No frame has run since the call, so the callback must have been called during it.
    EXPECT_TRUE(ran);
    // Cached in upper case but asked for as "eur", so the code is normalised before the lookup.
    // 100 / 0.92 is 108.695..., rounded to 108.7.
    DovikCurrencyService::Conversions()["EUR"] = 0.92;
    ran = false;
    DovikCurrencyService::ConvertToUSD(100, "eur")->OnTrue([&](const double& usd) {
        ran = true;
        EXPECT_EQ(usd, 108.7);
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(RateRequests(), 0u);
    // 0.125 and 0.375 are exact in binary and thus true midpoints: 12.5 cents go to 12, and 37.5
    // to 38.
    EXPECT_EQ(DovikCurrencyService::RoundToCents(0.125), 0.12) << "a midpoint goes to the even neighbour";
    EXPECT_EQ(DovikCurrencyService::RoundToCents(0.375), 0.38);
}

TEST_F(DovikCurrencyServiceTest, AnUncachedRateIsAskedForWithTheBearerTokenAndKept) {
    // Two conversions before the first answer: two requests; afterwards the cache serves.
    bool first = false, second = false;
    DovikCurrencyService::ConvertToUSD(10, "GBP")->OnTrue([&](const double&) { first = true; });
    DovikCurrencyService::ConvertToUSD(20, "GBP")->OnTrue([&](const double& usd) {
        second = true;
        // At the server's rate of 0.79, 20 / 0.79 is 25.316..., rounded to 25.32.
        EXPECT_EQ(usd, 25.32);
    });
    ASSERT_TRUE(RunUntil([&] { return first && second; }));
    EXPECT_EQ(RateRequests(), 2u);
    // The lower-case code finds the rate kept for "GBP": 79 / 0.79 gives 100 and the request count
    // stays at two.
    EXPECT_EQ(Convert(79, "gbp").usd, 100.0);
    EXPECT_EQ(RateRequests(), 2u);

    const PublisherWebServer::Request request = server.Requests()[0];
    EXPECT_EQ(request.path, "/dovik/v1/GBP");
    EXPECT_EQ(request.Header("Authorization"), std::string("Bearer ") + kDovikKey);
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    EXPECT_EQ(request.Header("x-api-key"), kApiKey);
}

TEST_F(DovikCurrencyServiceTest, RatesThatAreNoPositiveNumberFailAndAreNotKept) {
    // Each reply comes with a part of the message it must cause. NaN is not valid JSON, so it
    // spoils the whole body. A quoted rate does not count as a number, and a good rate for another
    // currency is refused because it would be applied to the wrong one.
    const std::vector<std::pair<std::string, std::string>> replies{
        {R"({"currency_code":"EUR","rate":0})", "not a positive number: 0"},
        {R"({"currency_code":"EUR","rate":-0.92})", "not a positive number: -0.92"},
        {R"({"currency_code":"EUR","rate":NaN})", "not a JSON object"},
        {R"({"currency_code":"EUR"})", "has no rate"},
        {R"({"currency_code":"EUR","rate":"0.92"})", "has no rate"},
        {R"({"currency_code":"GBP","rate":0.79})", "is for \"GBP\", not EUR"},
        {"", "not a JSON object"},
    };
    for (const auto& [reply, problem] : replies) {
        SCOPED_TRACE(reply);
        server.Script(Route::Currency, Reply::Raw(200, reply));
        const Outcome outcome = Convert(100, "EUR");
        EXPECT_FALSE(outcome.usd.has_value());
        EXPECT_NE(outcome.error.Message.find(problem), std::string::npos) << outcome.error.Message;
        // A rate kept by mistake would also serve the next round from the cache and leave its
        // scripted reply unused.
        EXPECT_TRUE(DovikCurrencyService::Conversions().empty());
    }

    const Outcome unknown = Convert(5, "XTS");
    EXPECT_EQ(unknown.error.Code, 404);
    const size_t before = RateRequests();
    // The code becomes part of the path, as in /dovik/v1/GBP, where a slash would address
    // something else.
    const Outcome bad = Convert(5, "E/R");
    EXPECT_EQ(bad.error.Message, "Not a currency code: 'E/R'");
    EXPECT_EQ(RateRequests(), before) << "nothing is sent for a code that is no currency";
}

}  // namespace
}  // namespace Quenmark
