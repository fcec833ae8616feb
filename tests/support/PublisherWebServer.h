#pragma once
// The publisher's three web services, served by us on this device: device registration
// (POST /v3), UTC time (GET /) and currency rates (GET /dovik/v1/<CODE>), every route on the one
// port. Tests start one on 127.0.0.1 and a free port (0) and point the kit at `Url()`; a
// developer runs `hm_publisher_server` (tests/tools) for the desktop game on the configured ports.
//
//   PublisherWebServer server;                                   // 127.0.0.1, a free port
//   server.Script(Route::Registration, PublisherWebServer::FaultReply(Route::Registration, Fault::ServerError));
//   server.SetDefault(Route::Time, Reply::Raw(200, "NaN"));      // every time request from now on
//   ASSERT_TRUE(server.WaitForRequests(1, 5s));
//   server.Requests()[0].Header("x-api-key");
//
// Without a script a route answers as the real service: registration with {"data": Base64 of
// {"qmdid", "test_device": false, "message": "", "error": ""}} (the record's own qmdid, or a
// new "qm-" id), time with the clock's milliseconds as text, a rate from `Options::rates` as
// {"currency_code", "rate"} (404 for an unknown code). Scripted replies are used once each, in
// order, before the route's default. Every request is recorded with its headers and body.
// `SetRefusing(true)` closes the port, so connections are refused, until `SetRefusing(false)`.
// Thread-safe; handlers run on the server's threads.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hm::test {

class PublisherWebServer {
public:
    enum class Route { Registration, Time, Currency, Unknown };
    enum class Fault { ServerError, NonBase64, NonJson, Empty200, EmptyQmdid, TestDevice, BadTime, NoAnswer };

    struct Reply {
        int status = 200;
        std::string body{};
        bool noAnswer = false;  // the connection closes without an answer

        static Reply Raw(int status, std::string body) { return {status, std::move(body), false}; }
        // A registration answer as the service gives it.
        static Reply Registration(const std::string& qmdid, bool testDevice = false, const std::string& message = "",
                                  const std::string& error = "");
    };

    struct Request {
        std::string method{};
        std::string path{};
        std::vector<std::pair<std::string, std::string>> headers{};
        std::string body{};

        // The value of a header (names without case); "" when missing.
        std::string Header(const std::string& name) const;
        // The registration record inside a POST /v3 body; "" when it is none.
        std::string DecodedRecord() const;
    };

    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0: a free port
        // The time service's clock, in milliseconds since 1970 (none: the system clock).
        std::function<double()> nowMs{};
        std::map<std::string, double> rates{{"EUR", 0.92}, {"GBP", 0.79}, {"JPY", 151.4}, {"CAD", 1.36}};
        // Called on a server thread with every request (the hand-run server prints them).
        std::function<void(const Request&)> onRequest{};
    };

    PublisherWebServer();
    explicit PublisherWebServer(Options options);
    ~PublisherWebServer();
    PublisherWebServer(const PublisherWebServer&) = delete;
    PublisherWebServer& operator=(const PublisherWebServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port>".
    std::string Url() const;

    // The next request of `route` gets `reply` (after the ones scripted before).
    void Script(Route route, Reply reply);
    // What `route` answers when nothing is scripted (none: as the service does).
    void SetDefault(Route route, std::optional<Reply> reply);
    // The reply that plays `fault` on `route`.
    static Reply FaultReply(Route route, Fault fault);
    void SetRefusing(bool refusing);

    std::vector<Request> Requests() const;
    size_t RequestCount() const;
    // Waits, at most `timeout`, until `count` requests came; whether they did.
    bool WaitForRequests(size_t count, std::chrono::milliseconds timeout) const;

    static Route RouteOf(const std::string& method, const std::string& path);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Points the game's publisher web services at `url` for runs over `dataDir` (writes
// quenmark_sdk_config_override.json there).
void WritePublisherHostsOverride(const std::filesystem::path& dataDir, const std::string& url);

}  // namespace hm::test
