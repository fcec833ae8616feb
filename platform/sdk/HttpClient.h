#pragma once
// A thin HTTP client: GET or POST with headers and a body, answered with the status code and
// the body, or with an error message when no answer came (no connection, time-out, a reply too
// large, a refused request).
//
// Every request has a time-out: a request without one (zero or negative) gets the client's
// default, and none may exceed the client's maximum. Only http and https URLs are fetched and
// redirects are not followed. Header names and values with line breaks are refused, so a value
// from outside cannot add headers. Replies are outside input: the body is bounded and returned
// as bytes; callers parse it strictly.
//
// `Send` blocks until the answer, the time-out or the request's cancel flag; call it off the main
// thread (a job) when the frame must not wait. `CurlHttpClient` may be used from several threads
// at once; it always verifies the peer's certificate and host name for https.
// `FakeHttpClient` answers from a script and records the requests.
//
// `ParseHttpUrl` splits a URL as the transfer library reads it, so a policy checked on its parts
// (`IsLoopbackHost`) holds for the host that is actually contacted.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hm::sdk {

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url{};
    std::vector<std::pair<std::string, std::string>> headers{};
    std::string body{};                    // sent with POST, and with GET when not empty
    std::chrono::milliseconds timeout{0};  // 0: the client's default
    // Set (from any thread) to end the transfer early with an error; not owned, may be null.
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse {
    bool received = false;  // an HTTP answer came; `statusCode` and `body` hold it
    int statusCode = 0;
    std::string body{};
    std::string error{};  // why nothing usable came, when !received

    bool IsSuccess() const { return received && statusCode >= 200 && statusCode < 300; }
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    virtual HttpResponse Send(const HttpRequest& request) = 0;
};

struct HttpClientSettings {
    std::chrono::milliseconds defaultTimeout{10000};
    std::chrono::milliseconds maxTimeout{60000};
    size_t maxResponseBytes = 8 << 20;
};

class CurlHttpClient final : public IHttpClient {
public:
    explicit CurlHttpClient(HttpClientSettings settings = {});
    HttpResponse Send(const HttpRequest& request) override;

    // The time-out a request is sent with.
    std::chrono::milliseconds EffectiveTimeout(const HttpRequest& request) const;

private:
    HttpClientSettings settings_;
};

// Answers each request with the next scripted response, then with `whenEmpty`; thread-safe.
class FakeHttpClient final : public IHttpClient {
public:
    FakeHttpClient();
    void Script(HttpResponse response);
    // A received answer with `statusCode` and `body`.
    static HttpResponse Answer(int statusCode, std::string body);
    // No answer, with `error`.
    static HttpResponse Failure(std::string error);

    HttpResponse Send(const HttpRequest& request) override;
    std::vector<HttpRequest> Requests() const;

    HttpResponse whenEmpty;

private:
    mutable std::mutex mutex_;
    std::deque<HttpResponse> script_;
    std::vector<HttpRequest> requests_{};
};

// Whether a header name or value may be sent (no line breaks, names without ':' or spaces).
bool IsSafeHeader(const std::string& name, const std::string& value);

struct HttpUrlParts {
    std::string scheme;  // lower case: "http", "https"
    std::string host;    // lower case; an IPv6 address in brackets ("[::1]")
};

// The scheme and host of an absolute http or https URL; none for anything else or a malformed URL.
std::optional<HttpUrlParts> ParseHttpUrl(const std::string& url);
// "localhost", an address in 127.0.0.0/8 or [::1]: this device only.
bool IsLoopbackHost(const std::string& host);

}  // namespace hm::sdk
