#include "platform/sdk/HttpClient.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#ifdef HM_HAVE_HTTPLIB
#include <httplib.h>
#endif

namespace hm::sdk {
namespace {

using namespace std::chrono_literals;

TEST(FakeHttpClient, AnswersFromTheScriptAndRecordsRequests) {
    FakeHttpClient fake;
    fake.Script(FakeHttpClient::Answer(200, "{\"time\": 1}"));
    fake.Script(FakeHttpClient::Failure("Could not resolve host"));
    const auto ok = fake.Send({.url = "https://example.invalid/time"});
    EXPECT_TRUE(ok.IsSuccess());
    EXPECT_EQ(ok.body, "{\"time\": 1}");
    const auto failed = fake.Send({.method = HttpMethod::Post, .url = "https://example.invalid/e", .body = "x"});
    EXPECT_FALSE(failed.received);
    EXPECT_EQ(failed.error, "Could not resolve host");
    const auto unscripted = fake.Send({.url = "https://example.invalid/"});
    EXPECT_EQ(unscripted.error, "No scripted response");
    ASSERT_EQ(fake.Requests().size(), 3u);
    EXPECT_EQ(fake.Requests()[1].body, "x");
    EXPECT_FALSE(FakeHttpClient::Answer(404, "").IsSuccess());
}

TEST(CurlHttpClient, EveryRequestHasABoundedTimeOut) {
    CurlHttpClient client({.defaultTimeout = 5s, .maxTimeout = 20s});
    EXPECT_EQ(client.EffectiveTimeout({}), 5s) << "no time-out means the default, never none";
    EXPECT_EQ(client.EffectiveTimeout({.timeout = -1ms}), 5s);
    EXPECT_EQ(client.EffectiveTimeout({.timeout = 300ms}), 300ms);
    EXPECT_EQ(client.EffectiveTimeout({.timeout = 1h}), 20s);
}

TEST(CurlHttpClient, RefusesWhatItMustNotSendWithoutConnecting) {
    CurlHttpClient client;
    const auto file = client.Send({.url = "file:///etc/passwd"});
    EXPECT_FALSE(file.received);
    EXPECT_NE(file.error.find("Only http and https"), std::string::npos);
    const auto injected = client.Send({.url = "http://127.0.0.1:1/", .headers = {{"X-Name", "a\r\nX-Evil: 1"}}});
    EXPECT_FALSE(injected.received);
    EXPECT_NE(injected.error.find("malformed header"), std::string::npos);
    EXPECT_FALSE(IsSafeHeader("Bad Name", "v"));
    EXPECT_FALSE(IsSafeHeader("Bad:Name", "v"));
    EXPECT_TRUE(IsSafeHeader("Content-Type", "application/json"));
}

#ifdef HM_HAVE_HTTPLIB
// A server on the loopback interface, for the duration of one test.
struct Loopback : ::testing::Test {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();

    void SetUp() override {
        server.Get("/hello",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.status = 201;
            res.set_content(req.get_header_value("X-Token") + ":" + req.body, "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'x'), "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        // Answers only when the test ends, so the client's time-out is what ends the request.
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            released.wait();
            res.set_content("late", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::yield();  // the socket already listens; this waits for the accept loop
    }
    void TearDown() override {
        release.set_value();
        server.stop();
        thread.join();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

TEST_F(Loopback, GetAndPostWithHeadersAndBody) {
    CurlHttpClient client;
    const auto hello = client.Send({.url = Url("/hello")});
    ASSERT_TRUE(hello.received) << hello.error;
    EXPECT_EQ(hello.statusCode, 200);
    EXPECT_EQ(hello.body, "hello");

    const auto echo = client.Send(
        {.method = HttpMethod::Post, .url = Url("/echo"), .headers = {{"X-Token", "t0k"}}, .body = "{\"a\":1}"});
    ASSERT_TRUE(echo.received) << echo.error;
    EXPECT_EQ(echo.statusCode, 201);
    EXPECT_EQ(echo.body, "t0k:{\"a\":1}");

    const auto missing = client.Send({.url = Url("/missing")});
    EXPECT_TRUE(missing.received) << "an HTTP error status is still an answer";
    EXPECT_EQ(missing.statusCode, 404);
    EXPECT_FALSE(missing.IsSuccess());
}

TEST_F(Loopback, RepliesOverTheLimitAndStalledServersEndInErrors) {
    CurlHttpClient client({.maxResponseBytes = 1024});
    const auto big = client.Send({.url = Url("/big")});
    EXPECT_FALSE(big.received);
    EXPECT_NE(big.error.find("larger than 1024 bytes"), std::string::npos) << big.error;

    const auto stalled = client.Send({.url = Url("/stall"), .timeout = 100ms});
    EXPECT_FALSE(stalled.received);
    EXPECT_NE(stalled.error.find("Timed out after 100 ms"), std::string::npos) << stalled.error;
}
#endif

}  // namespace
}  // namespace hm::sdk
