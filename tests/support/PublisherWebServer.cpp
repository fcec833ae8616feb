/*
 * Runs an HTTP server on a thread of its own and lets a test steer and inspect it from outside.
 * Each request passes through Handle, which copies it, has RouteOf name its route and Answer
 * choose a reply, then records it and wakes the waiting callers. Scripts, defaults, recorded
 * requests and the id counter are shared by the server's threads and the test under one mutex.
 * Closing and reopening the port replaces only the server and its thread, so that shared state
 * carries over.
 */
#include "tests/support/PublisherWebServer.h"

#include <httplib.h>
#include <sodium.h>

#include <cctype>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/core/NumberText.h"

namespace hm::test {
namespace {

using Route = PublisherWebServer::Route;
using Reply = PublisherWebServer::Reply;

std::string Base64(const std::string& bytes) {
    // The encoded length includes the closing zero that libsodium writes: 3 bytes give 5, four
    // characters and the zero, which pop_back() below removes.
    std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();
    return text;
}

// Gives nothing when the text has a foreign character or wrong padding. As no end pointer is
// passed, libsodium also refuses text that it could not read to its end.
std::optional<std::string> FromBase64(const std::string& text) {
    // Four characters hold at most three bytes; the extra 3 cover an incomplete group. For 8
    // characters that is room for 9 bytes, cut to the real length afterwards.
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

double SystemNowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// -------------------------------------------------------------------------------------------
// Replies and requests

Reply Reply::Registration(const std::string& qmdid, bool testDevice, const std::string& message,
                          const std::string& error) {
    // The ordered type keeps the keys as written here, where plain nlohmann::json would sort them
    // by name.
    const nlohmann::ordered_json response{
        {"qmdid", qmdid}, {"test_device", testDevice}, {"message", message}, {"error", error}};
    return Raw(200, nlohmann::ordered_json{{"data", Base64(response.dump())}}.dump());
}

PublisherWebServer::Reply PublisherWebServer::FaultReply(Route route, Fault fault) {
    // Only BadTime looks at the route; the other faults give the same reply wherever they are
    // scripted.
    switch (fault) {
        case Fault::ServerError:
            return Reply::Raw(503, "Service Unavailable");
        case Fault::NonBase64:
            return Reply::Raw(200, R"({"data":"not*base64!"})");
        case Fault::NonJson:
            return Reply::Raw(200, "<html>maintenance</html>");
        case Fault::Empty200:
            return Reply::Raw(200, "");
        case Fault::EmptyQmdid:
            // The envelope and its Base64 are well formed, so a client gets as far as the id
            // before it finds it empty.
            return Reply::Registration("");
        case Fault::TestDevice:
            return Reply::Registration("qm-test-device-0001", true, "Registered as a test device");
        case Fault::BadTime:
            return route == Route::Currency ? Reply::Raw(200, R"({"currency_code":"EUR","rate":0})")
                                            : Reply::Raw(200, "NaN");
        case Fault::NoAnswer:
            // The status 0 is not sent: Handle tests noAnswer before it reads the status.
            return {.status = 0, .body = {}, .noAnswer = true};
    }
    // Reached only by a value outside the enum.
    return Reply::Raw(500, "");
}

std::string PublisherWebServer::Request::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        // Equal lengths let the loop below index both names with one counter. Of several headers
        // with the same name, the first one stored wins.
        if (key.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < key.size() && same; ++i)
            same =
                std::tolower(static_cast<unsigned char>(key[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return value;
    }
    return {};
}

std::string PublisherWebServer::Request::DecodedRecord() const {
    // With exceptions turned off, a bad body parses to a discarded value, which the is_object()
    // test below turns into "".
    const nlohmann::json envelope = nlohmann::json::parse(body, nullptr, false);
    if (!envelope.is_object() || !envelope.contains("data") || !envelope["data"].is_string()) return {};
    return FromBase64(envelope["data"].get<std::string>()).value_or("");
}

PublisherWebServer::Route PublisherWebServer::RouteOf(const std::string& method, const std::string& path) {
    if (method == "POST" && path == "/v3") return Route::Registration;
    if (method == "GET" && path == "/") return Route::Time;
    // A prefix test, so the code after it is not checked here; an unknown one gets its 404 in
    // Answer.
    if (method == "GET" && path.rfind("/dovik/v1/", 0) == 0) return Route::Currency;
    return Route::Unknown;
}

// -------------------------------------------------------------------------------------------
// The server

struct PublisherWebServer::State {
    Options options;
    // Kept by Stop(), so that SetRefusing(false) can open the same port again.
    int port = 0;
    mutable std::mutex mutex;
    mutable std::condition_variable arrived;
    std::map<Route, std::deque<Reply>> scripts;
    std::map<Route, Reply> defaults;
    std::vector<Request> requests;
    int issued = 0;  // registration ids handed out
    std::unique_ptr<httplib::Server> server;
    std::thread thread;

    Reply Answer(Route route, const Request& request) {
        // Held for the whole choice, so two requests at once cannot take the same scripted reply
        // or the same new id. Options::nowMs runs under it and must not call back into methods
        // that lock, such as Requests().
        std::lock_guard lock(mutex);
        // A used-up queue stays in the map, hence the test for an empty one.
        if (auto script = scripts.find(route); script != scripts.end() && !script->second.empty()) {
            Reply reply = std::move(script->second.front());
            script->second.pop_front();
            return reply;
        }
        if (auto fallback = defaults.find(route); fallback != defaults.end()) return fallback->second;
        switch (route) {
            case Route::Registration: {
                const nlohmann::json record = nlohmann::json::parse(request.DecodedRecord(), nullptr, false);
                if (!record.is_object()) return Reply::Raw(400, "no registration record");
                std::string id = record.value("qmdid", std::string());
                if (id.empty()) {
                    char text[32];
                    // The counter goes up only for records without an id. The first gives
                    // 0x5eed0001, padded to 16 digits: "qm-000000005eed0001".
                    std::snprintf(text, sizeof text, "qm-%016x", 0x5eed0000u + static_cast<unsigned>(++issued));
                    id = text;
                }
                return Reply::Registration(id);
            }
            case Route::Time:
                return Reply::Raw(200, hm::core::FormatShortest(options.nowMs ? options.nowMs() : SystemNowMs()));
            case Route::Currency: {
                // RouteOf has already matched the prefix, so the cut stays within the path:
                // "/dovik/v1/EUR" leaves "EUR".
                const std::string code = request.path.substr(std::string("/dovik/v1/").size());
                const auto rate = options.rates.find(code);
                if (rate == options.rates.end()) return Reply::Raw(404, "unknown currency");
                return Reply::Raw(200, nlohmann::ordered_json{{"currency_code", code}, {"rate", rate->second}}.dump());
            }
            case Route::Unknown:
                break;
        }
        return Reply::Raw(404, "not found");
    }

    void Handle(const httplib::Request& in, httplib::Response& out) {
        Request request{.method = in.method, .path = in.path, .headers = {}, .body = in.body};
        for (const auto& [name, value] : in.headers) request.headers.emplace_back(name, value);
        const Reply reply = Answer(RouteOf(in.method, in.path), request);
        // Runs without the lock, so the callback may call Requests() or Script(). The present
        // request is not in the list yet, and this must stay ahead of the move below.
        if (options.onRequest) options.onRequest(request);
        {
            std::lock_guard lock(mutex);
            // Recorded before the answer goes out, so a client that has its reply can count on
            // finding its request in the list.
            requests.push_back(std::move(request));
        }
        arrived.notify_all();
        if (reply.noAnswer) {
            // A provider that gives up closes the connection in the middle of the answer.
            out.set_content_provider(
                1, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; }, nullptr);
            return;
        }
        out.status = reply.status;
        out.set_content(reply.body, "text/plain");
    }

    void Listen(int wantedPort) {
        server = std::make_unique<httplib::Server>();
        auto handler = [this](const httplib::Request& in, httplib::Response& out) { Handle(in, out); };
        // The pattern takes every path, which leaves the routing to RouteOf and gives unknown
        // paths our own 404.
        server->Get(".*", handler);
        server->Post(".*", handler);
        if (wantedPort == 0) {
            port = server->bind_to_any_port(options.host);
        } else {
            // bind_to_port tells only success or failure, so a failure becomes -1 and one test
            // below covers both ways of binding.
            port = server->bind_to_port(options.host, wantedPort) ? wantedPort : -1;
        }
        if (port <= 0) throw std::runtime_error("Cannot listen on " + options.host + ":" + std::to_string(wantedPort));
        thread = std::thread([this] { server->listen_after_bind(); });
        // The socket already listens; this waits (boundedly) for the accept loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server->is_running()) {
            if (std::chrono::steady_clock::now() > deadline) {
                Stop();
                throw std::runtime_error("The server on port " + std::to_string(port) + " did not start");
            }
            std::this_thread::yield();
        }
    }

    void Stop() {
        if (!server) return;
        // The order matters: stop() ends the accept loop, join() waits until the thread has left
        // the server, and only then may the server be destroyed. A second call finds no server and
        // returns.
        server->stop();
        if (thread.joinable()) thread.join();
        server.reset();
    }
};

PublisherWebServer::PublisherWebServer() : PublisherWebServer(Options{}) {}

PublisherWebServer::PublisherWebServer(Options options) : state_(std::make_unique<State>()) {
    state_->options = std::move(options);
    state_->Listen(state_->options.port);
}

// The thread has to be joined before the state goes, as destroying a joinable std::thread ends the
// program.
PublisherWebServer::~PublisherWebServer() { state_->Stop(); }

int PublisherWebServer::Port() const { return state_->port; }

std::string PublisherWebServer::Url() const { return "http://" + state_->options.host + ":" + std::to_string(Port()); }

void PublisherWebServer::Script(Route route, Reply reply) {
    std::lock_guard lock(state_->mutex);
    state_->scripts[route].push_back(std::move(reply));
}

void PublisherWebServer::SetDefault(Route route, std::optional<Reply> reply) {
    std::lock_guard lock(state_->mutex);
    if (reply)
        state_->defaults[route] = std::move(*reply);
    else
        state_->defaults.erase(route);
}

void PublisherWebServer::SetRefusing(bool refusing) {
    if (refusing)
        state_->Stop();
    else if (!state_->server)
        state_->Listen(state_->port);
}

std::vector<PublisherWebServer::Request> PublisherWebServer::Requests() const {
    std::lock_guard lock(state_->mutex);
    // A copy, so the caller can read it while further requests arrive.
    return state_->requests;
}

size_t PublisherWebServer::RequestCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests.size();
}

bool PublisherWebServer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    // The count covers every request since construction, not just new ones: after two requests,
    // wait for 3 to catch the next. If enough have already come, it returns at once.
    return state_->arrived.wait_for(lock, timeout, [&] { return state_->requests.size() >= count; });
}

void WritePublisherHostsOverride(const std::filesystem::path& dataDir, const std::string& url) {
    std::filesystem::create_directories(dataDir);
    // One address serves all three, because the server tells the services apart by method and
    // path.
    const nlohmann::ordered_json hosts{{"hosts/registration", url}, {"hosts/time", url}, {"hosts/currency", url}};
    std::ofstream(dataDir / "quenmark_sdk_config_override.json") << hosts.dump(2);
}

}  // namespace hm::test
