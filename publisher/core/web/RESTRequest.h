#pragma once
// Every web call of the publisher layer (device registration, server time, currency rates).
//
//   RESTRequest::Post(url, {}, body)
//       ->OnTrue([](const std::string& reply) { ... })
//       .OnFalse([](const RequestError& error) { ... });
//   RESTRequest::Get(url, {{"Authorization", "Bearer ..."}}, std::nullopt);
//
// Each request carries "x-api-key" (the configuration's qm_api_key; empty when missing) and then
// the given headers in order (one of the same name, "x-api-key" too, replaces the earlier). A
// POST is a form POST ("placeholder=none", application/x-www-form-urlencoded) whose body the
// given bytes replace; the content type stays. The promise is returned at once and completes on
// the main thread, through the MainThreadDispatcher, in a later frame: true with the reply body
// on a 2xx answer (an empty body too), false with a RequestError otherwise (Code 0 when no
// answer came). Outcomes are logged: "[RESTRequest] SUCCEEDED <url> (<code>)", and as errors
// "[RESTRequest] FAILED <url>  (<code>, <error>)".
//
// Nothing leaves the device before the player's data consent: a request made earlier waits for
// `SDK::DataConsent()` and goes out, in request order, once it is given. Only https reaches a
// host other than this device (with the peer's certificate and name checked); plain http is
// allowed to loopback only, and any other URL fails without a connection. Requests run on worker
// threads over the platform's HTTP client with a time-out of kTimeout. Main thread only.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sdk/HttpClient.h"
#include "publisher/core/promise/BinOnce.h"
#include "publisher/core/web/RequestError.h"

namespace Quenmark {

// Header name and value, sent in this order.
using RequestHeaders = std::vector<std::pair<std::string, std::string>>;
using RequestPromise = std::shared_ptr<IBinOnce<std::string, RequestError>>;

// A request before it is sent: what the engine's web request object holds.
struct WebRequest {
    hm::sdk::HttpMethod method = hm::sdk::HttpMethod::Get;
    std::string url{};
    RequestHeaders headers{};
    std::string body{};

    // Sets a header, replacing one of the same name (names compare without case).
    void SetRequestHeader(const std::string& name, const std::string& value);
};

class RESTRequest {
public:
    static constexpr const char* kApiKeyHeader = "x-api-key";
    static constexpr const char* kFormContentType = "application/x-www-form-urlencoded";
    static constexpr std::chrono::milliseconds kTimeout{10000};

    // The publisher API key: Config qm_api_key.
    static std::optional<std::string> QmApiKey();
    // The address of one of the publisher's services: its configured host (Config hosts/<hostKey>,
    // without a trailing "/"; "" when missing) followed by `path`.
    static std::string ServiceAddress(const char* hostKey, std::string_view path);

    static RequestPromise Post(const std::string& url, const std::optional<std::string>& bytes);
    static RequestPromise Post(const std::string& url, const RequestHeaders& headers,
                               const std::optional<std::string>& bytes);
    static RequestPromise Get(const std::string& url, const std::optional<std::string>& bytes);
    static RequestPromise Get(const std::string& url, const RequestHeaders& headers,
                              const std::optional<std::string>& bytes);
    // `bytes`, when given, replace the request's body.
    static RequestPromise SendRequest(WebRequest request, const RequestHeaders& headers,
                                      const std::optional<std::string>& bytes);

    // Why `url` may not be fetched (not http(s), or plain http to a host that is not loopback);
    // none when it may.
    static std::optional<std::string> Refusal(const std::string& url);

    // Requests on the wire now (sent, their completion not yet handed to the main thread).
    static size_t InFlight();
    // Waits, at most `timeout`, until no request is on the wire; whether that came.
    static bool WaitForRepliesForTests(std::chrono::milliseconds timeout);
    // Cancels what is on the wire and waits for the workers; completions not delivered yet are
    // dropped.
    static void ResetForTests();
};

}  // namespace Quenmark
