/*
 * Runs blocking HTTP transfers over libcurl and turns each outcome into an HttpResponse: an answer
 * with status and body, or an error text with received left false. Send checks the URL prefix and
 * the headers before it creates a handle, then curl calls back into OnData for reply bytes and
 * into OnProgress for cancellation. Each call has its own handle and buffers, so calls on one
 * client share just the settings, which are fixed at construction. The URL helpers stand apart
 * from Send, which does not call them. The fake replaces curl with a response queue behind a
 * mutex.
 */
#include "platform/sdk/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace hm::sdk {
namespace {

// Filled by OnData during one transfer; overflowed lets Send tell an oversized reply from other
// write errors.
struct Body {
    std::string text;
    size_t limit = 0;
    bool overflowed = false;
};

// The total is checked before appending, so text never grows past limit. With a limit of 10 and 8
// bytes held, a chunk of 2 still fits, while a chunk of 3 gives 11 and is dropped whole.
size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t bytes = size * count;
    if (body->text.size() + bytes > body->limit) {
        body->overflowed = true;
        return 0;  // makes the transfer fail
    }
    body->text.append(data, bytes);
    return bytes;
}

// Progress callback: a non-zero return ends the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Another thread may set the flag, hence the atomic load; cancelling takes effect at the next
    // progress call, not at once.
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel->load() ? 1 : 0;
}

std::string Lower(std::string text) {
    // tolower is undefined for most negative values, which a plain char can hold for bytes above
    // 127, so the cast comes first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void InitCurlOnce() {
    // ParseHttpUrl can run before any client exists, so it and the constructor both come through
    // here; call_once makes concurrent first callers wait until the setup is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse Refused(std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    return response;
}

}  // namespace

bool IsSafeHeader(const std::string& name, const std::string& value) {
    if (name.empty()) return false;
    // Bytes from 0x80 up are refused whether char is signed or not: as negative numbers they meet
    // the first test, otherwise the second.
    for (char c : name)
        if (c <= 0x20 || c >= 0x7F || c == ':') return false;
    // A zero byte would cut the header short, because Send passes the line to curl as a C string.
    for (char c : value)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

std::optional<HttpUrlParts> ParseHttpUrl(const std::string& url) {
    InitCurlOnce();
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    // With no flags set, curl does not guess a missing scheme, so a relative URL ends here.
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
    auto part = [&handle](CURLUPart which) -> std::optional<std::string> {
        char* text = nullptr;
        if (curl_url_get(handle.get(), which, &text, 0) != CURLUE_OK || !text) return std::nullopt;
        std::string copy(text);
        // curl allocated the text, so it must go back through curl_free once copied.
        curl_free(text);
        return copy;
    };
    const std::optional<std::string> scheme = part(CURLUPART_SCHEME);
    const std::optional<std::string> host = part(CURLUPART_HOST);
    if (!scheme || !host || host->empty()) return std::nullopt;
    HttpUrlParts parts{Lower(*scheme), Lower(*host)};
    if (parts.scheme != "http" && parts.scheme != "https") return std::nullopt;
    return parts;
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1) return false;
    return (ntohl(address.s_addr) >> 24) == 127;
}

// -------------------------------------------------------------------------------------------
// CurlHttpClient

CurlHttpClient::CurlHttpClient(HttpClientSettings settings) : settings_(settings) {
    // The default is repaired before the maximum is compared with it. A default of 0 with a
    // maximum of 5 s ends as 10 s for both, so EffectiveTimeout need not cap the default.
    if (settings_.defaultTimeout <= std::chrono::milliseconds::zero())
        settings_.defaultTimeout = std::chrono::seconds(10);
    if (settings_.maxTimeout < settings_.defaultTimeout) settings_.maxTimeout = settings_.defaultTimeout;
    InitCurlOnce();
}

std::chrono::milliseconds CurlHttpClient::EffectiveTimeout(const HttpRequest& request) const {
    // A zero time-out would mean "wait forever" to the transfer library.
    if (request.timeout <= std::chrono::milliseconds::zero()) return settings_.defaultTimeout;
    return std::min(request.timeout, settings_.maxTimeout);
}

HttpResponse CurlHttpClient::Send(const HttpRequest& request) {
    if (request.url.rfind("http://", 0) != 0 && request.url.rfind("https://", 0) != 0)
        return Refused("Only http and https URLs can be fetched: " + request.url);
    for (const auto& [name, value] : request.headers)
        if (!IsSafeHeader(name, value)) return Refused("Refused to send the malformed header '" + name + "'");

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return Refused("Cannot start an HTTP transfer");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, &curl_slist_free_all);
    for (const auto& [name, value] : request.headers) {
        // "Name;" sends a header with an empty value; "Name:" would remove it.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        curl_slist* appended = curl_slist_append(headers.get(), line.c_str());
        if (!appended) return Refused("Cannot build the request headers");
        // Appending to a non-empty list returns the same head, so reset without release would free
        // the list just extended. On failure the old list is still owned and gets freed on return.
        headers.release();
        headers.reset(appended);
    }

    // curl keeps pointers to body, errorText and the header list, so they must outlive
    // curl_easy_perform.
    Body body;
    body.limit = settings_.maxResponseBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    const long timeoutMs = static_cast<long>(EffectiveTimeout(request).count());
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);  // no signals from other threads' transfers
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    // The library's defaults, stated: a certificate that does not check out ends the transfer.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // curl calls the progress function only when NOPROGRESS is 0. The const_cast just fits the
    // option's void pointer; OnProgress reads the flag as const.
    if (request.cancel) {
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel));
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    }
    if (request.method == HttpMethod::Post || !request.body.empty()) {
        // CURLOPT_POST is what makes curl send the body; this option changes only the method word,
        // so a GET with a body still goes out as GET.
        if (request.method == HttpMethod::Get) curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "GET");
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // The explicit size keeps zero bytes in the body from ending it early. curl does not copy
        // the data, so request.body must stay unchanged until the transfer ends.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
    } else {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    }

    const CURLcode result = curl_easy_perform(handle);
    // Tested before the result code, because a refused chunk would otherwise surface as a general
    // write error.
    if (body.overflowed)
        return Refused("The reply of " + request.url + " is larger than " + std::to_string(body.limit) + " bytes");
    if (result != CURLE_OK) {
        std::string reason = errorText[0] ? errorText : curl_easy_strerror(result);
        if (result == CURLE_OPERATION_TIMEDOUT)
            reason = "Timed out after " + std::to_string(timeoutMs) + " ms: " + reason;
        if (result == CURLE_ABORTED_BY_CALLBACK) reason = "Cancelled";
        return Refused(std::move(reason));
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    HttpResponse response;
    // Any status counts as received, so a 404 or an unfollowed redirect arrives here with its
    // body; IsSuccess separates them.
    response.received = true;
    response.statusCode = static_cast<int>(status);
    response.body = std::move(body.text);
    return response;
}

// -------------------------------------------------------------------------------------------
// FakeHttpClient

FakeHttpClient::FakeHttpClient() : whenEmpty(Failure("No scripted response")) {}

HttpResponse FakeHttpClient::Answer(int statusCode, std::string body) {
    HttpResponse response;
    response.received = true;
    response.statusCode = statusCode;
    response.body = std::move(body);
    return response;
}

HttpResponse FakeHttpClient::Failure(std::string error) { return Refused(std::move(error)); }

void FakeHttpClient::Script(HttpResponse response) {
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(response));
}

HttpResponse FakeHttpClient::Send(const HttpRequest& request) {
    std::lock_guard lock(mutex_);
    // Recorded before a response is chosen, so requests answered by whenEmpty are listed too.
    requests_.push_back(request);
    if (script_.empty()) return whenEmpty;
    HttpResponse next = std::move(script_.front());
    script_.pop_front();
    return next;
}

std::vector<HttpRequest> FakeHttpClient::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

}  // namespace hm::sdk
