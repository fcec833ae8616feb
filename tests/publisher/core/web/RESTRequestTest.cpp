/*
 * Checks what requests send, which addresses they refuse, when they leave and how results come
 * back. Get and Post return a promise at once, and the request itself waits for the data consent.
 * A reply is held until the main thread's next frame, which completes the promise with the body or
 * with a RequestError. The tests therefore run frames until a promise completes.
 */
#include "publisher/core/web/RESTRequest.h"

#include <gtest/gtest.h>

#include "tests/publisher/PublisherWebFixture.h"

namespace Quenmark {
namespace {

using namespace test;

class RESTRequestTest : public test::PublisherWebFixture {
protected:
    struct Outcome {
        bool done = false;
        std::optional<std::string> body;
        RequestError error;
    };
    // Watches a request; frames run until it completes.
    Outcome Await(const RequestPromise& request) {
        // The callbacks stay with the promise, which the caller may hold longer than this call
        // lasts, so they share ownership of the outcome.
        auto outcome = std::make_shared<Outcome>();
        request
            ->OnTrue([outcome](const std::string& body) {
                outcome->done = true;
                outcome->body = body;
            })
            .OnFalse([outcome](const RequestError& error) {
                outcome->done = true;
                outcome->error = error;
            });
        EXPECT_TRUE(RunUntil([&] { return outcome->done; }));
        return *outcome;
    }
};

TEST_F(RESTRequestTest, RepliesCompleteOnTheMainThreadInALaterFrameAndAreLogged) {
    SDK::DataConsent().SetValue(true);
    Start();
    // Scripted replies are used up in order, one per request: a timestamp, an empty body, then a
    // 503.
    server.Script(Route::Time, Reply::Raw(200, "1710158400000"));
    server.Script(Route::Time, Reply::Raw(200, ""));
    server.Script(Route::Time, Reply::Raw(503, "down"));
    const std::string url = server.Url() + "/";

    bool early = false;
    const RequestPromise first = RESTRequest::Get(url, std::nullopt);
    first->OnComplete([&] { early = true; });
    // Waits for the reply without running a frame. Otherwise the next check could pass merely
    // because the reply was still on its way.
    ASSERT_TRUE(RESTRequest::WaitForRepliesForTests(kReplyWait));
    EXPECT_FALSE(early) << "the reply waits for the main thread's next frame";
    EXPECT_EQ(Await(first).body, "1710158400000");
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Info, "[RESTRequest] SUCCEEDED " + url + " (200)"));

    // The empty body is a present value, unlike the failure below, where the optional holds
    // nothing.
    EXPECT_EQ(Await(RESTRequest::Get(url, std::nullopt)).body, "") << "an empty 200 is a success";

    const Outcome failed = Await(RESTRequest::Get(url, std::nullopt));
    EXPECT_FALSE(failed.body.has_value());
    EXPECT_EQ(failed.error.Url, url);
    // The code is the HTTP status when the server answered, and 0 when no connection was made.
    EXPECT_EQ(failed.error.Code, 503);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[RESTRequest] FAILED " + url + "  (503, HTTP error 503)"));

    server.SetRefusing(true);
    const Outcome refused = Await(RESTRequest::Get(url, std::nullopt));
    EXPECT_EQ(refused.error.Code, 0) << "no answer came";
    EXPECT_FALSE(refused.error.Message.empty());
}

TEST_F(RESTRequestTest, EveryRequestCarriesTheApiKeyAndTheGivenHeadersReplaceByName) {
    SDK::DataConsent().SetValue(true);
    Start();
    // The two names differ only in case, so they are one header and the later value, 2, is the one
    // sent.
    Await(RESTRequest::Post(server.Url() + "/v3", {{"X-Trace", "1"}, {"x-trace", "2"}}, std::nullopt));
    // The caller's header replaces the configured key, again regardless of case.
    Await(RESTRequest::Post(server.Url() + "/v3", {{"X-API-KEY", "other"}}, std::string("{\"data\":\"\"}")));
    // Done after the first two requests have been awaited, so that the first still goes out with
    // the configured key.
    Config::SetRemoteConfig({});  // no API key configured
    Await(RESTRequest::Get(server.Url() + "/", std::nullopt));

    const std::vector<PublisherWebServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].Header("x-api-key"), kApiKey);
    EXPECT_EQ(requests[0].Header("X-Trace"), "2");
    EXPECT_EQ(requests[0].Header("Content-Type"), RESTRequest::kFormContentType);
    EXPECT_EQ(requests[0].body, "placeholder=none") << "a POST without bytes keeps its form";
    EXPECT_EQ(requests[1].Header("x-api-key"), "other");
    EXPECT_EQ(requests[1].body, "{\"data\":\"\"}");
    EXPECT_EQ(requests[1].Header("Content-Type"), RESTRequest::kFormContentType) << "the content type stays";
    EXPECT_EQ(requests[2].Header("x-api-key"), "") << "sent, empty";
    EXPECT_EQ(requests[2].method, "GET");
}

TEST_F(RESTRequestTest, NothingIsSentBeforeTheDataConsentThenEverythingInOrder) {
    Start();
    const RequestPromise first = RESTRequest::Get(server.Url() + "/", std::nullopt);
    const RequestPromise second = RESTRequest::Post(server.Url() + "/v3", std::nullopt);
    RunFrames(8);
    EXPECT_EQ(server.RequestCount(), 0u);
    // Without consent a request is held back, not failed, so its promise stays pending and can
    // still succeed.
    EXPECT_FALSE(first->IsComplete());
    SDK::DataConsent().SetValue(true);
    Await(first);
    Await(second);
    ASSERT_EQ(server.RequestCount(), 2u);
}

TEST_F(RESTRequestTest, PlainHttpGoesToThisDeviceOnlyAndOtherSchemesNowhere) {
    struct Case {
        const char* url;
        bool allowed;
    };
    for (const Case& c :
         {Case{"http://127.0.0.1:8471/v3", true}, Case{"http://localhost/", true}, Case{"http://[::1]:80/", true},
          Case{"http://127.45.6.7/", true}, Case{"HTTP://LOCALHOST/", true}, Case{"https://time.example.org/", true},
          Case{"http://time.example.org/", false}, Case{"http://10.0.0.1/", false},
          Case{"http://127.0.0.1.example.org/", false}, Case{"http://example.org#@127.0.0.1/", false},
          Case{"http://user:pw@example.org/", false}, Case{"ftp://127.0.0.1/", false},
          Case{"file:///etc/passwd", false}, Case{"/v3", false}, Case{"", false}})
        EXPECT_EQ(!RESTRequest::Refusal(c.url).has_value(), c.allowed) << c.url;

    // With the consent given, the failure below can only come from the address and not from
    // waiting.
    SDK::DataConsent().SetValue(true);
    Start();
    // A refusal takes the same way as a failed request: no exception, but a promise that completes
    // false with code 0, the reason as its message and the usual error in the log.
    const Outcome refused = Await(RESTRequest::Post("http://registration.example.org/v3", std::string("{}")));
    EXPECT_EQ(refused.error.Message,
              "Plain http is allowed to this device only; use https for registration.example.org");
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error,
                              "[RESTRequest] FAILED http://registration.example.org/v3  (0, Plain http is allowed to "
                              "this device only; use https for registration.example.org)"));
    EXPECT_EQ(RESTRequest::InFlight(), 0u) << "no connection was tried";
}

}  // namespace
}  // namespace Quenmark
