/*
 * Sends GET and POST requests away from the main thread and brings their results back to it. Get
 * and Post build a WebRequest; SendRequest adds body and headers, checks the address and waits for
 * the data consent. Workers then runs each request on its own thread and queues the response on
 * MainThreadDispatcher, where Complete settles the promise the caller already holds. A mutex
 * guards the worker list and the running count, and a generation number lets a reset drop
 * responses that are still queued.
 */
#include "publisher/core/web/RESTRequest.h"

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "publisher/SDK.h"
#include "publisher/core/config/Config.h"
#include "publisher/core/native/MainThreadDispatcher.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "RESTRequest";
using Promise = BinOnce<std::string, RequestError>;

// Compares without regard to case, as HTTP header names require. The casts matter because
// std::tolower is undefined for negative char values.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The worker threads of the requests on the wire. A completion reaches the main thread only when
// no reset came between its start and its delivery.
class Workers {
public:
    Workers() : generation_(std::make_shared<std::atomic<std::uint64_t>>(0)) {}
    ~Workers() { CancelAndJoin(); }

    void Start(hm::sdk::HttpRequest request, std::function<void(const hm::sdk::HttpResponse&)> deliver) {
        // Held until the new thread is stored in its entry. The thread needs the same mutex to
        // report itself done, so ReapFinished cannot see a finished entry whose thread is not yet
        // assigned.
        std::lock_guard lock(mutex_);
        ReapFinished();
        const auto worker = workers_.emplace(workers_.end());
        ++running_;
        request.cancel = &cancel_;
        worker->thread = std::thread([this, worker, request = std::move(request), deliver = std::move(deliver),
                                      generation = generation_, started = generation_->load()]() mutable {
            hm::sdk::HttpResponse response = client_.Send(request);
            // Queued before the running count drops, so once WaitIdle returns true every response
            // is on the dispatcher, though perhaps not yet delivered.
            MainThreadDispatcher::Enqueue(
                [generation, started, deliver = std::move(deliver), response = std::move(response)] {
                    // A request started at generation 0 finds 1 after a reset; its response is
                    // dropped and its promise stays pending.
                    if (generation->load() == started) deliver(response);
                });
            {
                std::lock_guard inner(mutex_);
                --running_;
                worker->done = true;
            }
            idle_.notify_all();
        });
    }

    size_t Running() const {
        std::lock_guard lock(mutex_);
        return running_;
    }

    bool WaitIdle(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, timeout, [this] { return running_ == 0; });
    }

    void CancelAndJoin() {
        std::list<Worker> joining;
        {
            std::lock_guard lock(mutex_);
            cancel_ = true;
            generation_->fetch_add(1);
            // Splicing moves the entries without invalidating iterators, so a running thread can
            // still mark its own entry done. The joins below happen outside the mutex, because
            // each thread has to take it before it can end.
            joining.splice(joining.end(), workers_);
        }
        for (Worker& worker : joining)
            if (worker.thread.joinable()) worker.thread.join();
        std::lock_guard lock(mutex_);
        // Cleared only after the joins, since the old requests point at this flag; requests
        // started later must not begin cancelled.
        cancel_ = false;
    }

private:
    struct Worker {
        std::thread thread;
        bool done = false;  // under mutex_
    };

    // Joins the threads that have ended; the caller holds mutex_.
    void ReapFinished() {
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (!it->done) {
                ++it;
                continue;
            }
            // The thread set `done` under the mutex held here, so it has already released it and
            // the join cannot deadlock.
            it->thread.join();  // it has only its return left
            it = workers_.erase(it);
        }
    }

    hm::sdk::CurlHttpClient client_;
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    // A list, because each thread keeps an iterator to its own entry while others are added and
    // erased.
    std::list<Worker> workers_;
    size_t running_ = 0;
    // One flag for all requests: each carries a pointer to it, so it has to outlive their threads.
    std::atomic<bool> cancel_{false};
    // Shared with the queued completions, which may run after this object is gone.
    std::shared_ptr<std::atomic<std::uint64_t>> generation_;
};

Workers& TheWorkers() {
    static Workers workers;
    return workers;
}

// Settles the promise and logs the outcome with the address and status; the body is not logged.
// Without a received response the error text comes from the client and the code keeps its default.
void Complete(Promise& promise, const std::string& url, const hm::sdk::HttpResponse& response) {
    if (response.IsSuccess()) {
        hm::core::Log::Info(kTag, "SUCCEEDED " + url + " (" + std::to_string(response.statusCode) + ")");
        promise.CompleteTrue(response.body);
        return;
    }
    RequestError error{.Url = url};
    if (response.received) {
        error.Code = response.statusCode;
        error.Message = "HTTP error " + std::to_string(response.statusCode);
    } else {
        error.Message = response.error;
    }
    hm::core::Log::Error(kTag, "FAILED " + url + "  (" + std::to_string(error.Code) + ", " + error.Message + ")");
    promise.CompleteFalse(std::move(error));
}

}  // namespace

// Replaces the value of a name already present in any case, so a header is listed once:
// "content-type" set after "Content-Type" keeps the first spelling and takes the new value.
void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    for (auto& [existing, text] : headers)
        if (SameName(existing, name)) {
            text = value;
            return;
        }
    headers.emplace_back(name, value);
}

std::optional<std::string> RESTRequest::QmApiKey() { return Config::GetKey(ConfigKeys::QmApiKey); }

// Trailing slashes of the host are dropped so that the path's own slash is the only one. A missing
// host leaves just the path.
std::string RESTRequest::ServiceAddress(const char* hostKey, std::string_view path) {
    std::string host = Config::GetKey(ConfigKeys::Hosts, hostKey).value_or("");
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + std::string(path);
}

RequestPromise RESTRequest::Post(const std::string& url, const std::optional<std::string>& bytes) {
    return Post(url, {}, bytes);
}

RequestPromise RESTRequest::Post(const std::string& url, const RequestHeaders& headers,
                                 const std::optional<std::string>& bytes) {
    // This body is sent only when the caller passes no bytes; an empty string replaces it too.
    WebRequest request{.method = hm::sdk::HttpMethod::Post, .url = url, .body = "placeholder=none"};
    request.SetRequestHeader("Content-Type", kFormContentType);
    return SendRequest(std::move(request), headers, bytes);
}

RequestPromise RESTRequest::Get(const std::string& url, const std::optional<std::string>& bytes) {
    return Get(url, {}, bytes);
}

RequestPromise RESTRequest::Get(const std::string& url, const RequestHeaders& headers,
                                const std::optional<std::string>& bytes) {
    return SendRequest(WebRequest{.method = hm::sdk::HttpMethod::Get, .url = url}, headers, bytes);
}

// Returns the reason an address may not be used, or none. Plain http passes only for a loopback
// host.
std::optional<std::string> RESTRequest::Refusal(const std::string& url) {
    const std::optional<hm::sdk::HttpUrlParts> parts = hm::sdk::ParseHttpUrl(url);
    if (!parts) return "Not an http or https address: '" + url + "'";
    if (parts->scheme == "http" && !hm::sdk::IsLoopbackHost(parts->host))
        return "Plain http is allowed to this device only; use https for " + parts->host;
    return std::nullopt;
}

RequestPromise RESTRequest::SendRequest(WebRequest request, const RequestHeaders& headers,
                                        const std::optional<std::string>& bytes) {
    auto promise = std::make_shared<Promise>();
    if (bytes) request.body = *bytes;
    request.SetRequestHeader(kApiKeyHeader, QmApiKey().value_or(""));
    // Applied last, so a caller's header overrides the API key or the form content type set
    // earlier.
    for (const auto& [name, value] : headers) request.SetRequestHeader(name, value);

    if (std::optional<std::string> refusal = Refusal(request.url)) {
        // Completed later, as a sent request would be: callers subscribe after the call.
        hm::sdk::HttpResponse refused;
        refused.error = std::move(*refusal);
        MainThreadDispatcher::Enqueue(
            [promise, url = request.url, refused = std::move(refused)] { Complete(*promise, url, refused); });
        return promise;
    }
    hm::sdk::HttpRequest http{.method = request.method,
                              .url = request.url,
                              .headers = std::move(request.headers),
                              .body = std::move(request.body),
                              .timeout = kTimeout};
    // Nothing goes on the wire before consent is given. The request is already complete by then,
    // with the API key as it was when SendRequest was called.
    SDK::DataConsent().OnGiven([promise, http = std::move(http)] {
        TheWorkers().Start(http, [promise, url = http.url](const hm::sdk::HttpResponse& response) {
            Complete(*promise, url, response);
        });
    });
    return promise;
}

size_t RESTRequest::InFlight() { return TheWorkers().Running(); }

bool RESTRequest::WaitForRepliesForTests(std::chrono::milliseconds timeout) { return TheWorkers().WaitIdle(timeout); }

void RESTRequest::ResetForTests() { TheWorkers().CancelAndJoin(); }

}  // namespace Quenmark
