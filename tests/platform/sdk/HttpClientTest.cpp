/*
 * Checks the HTTP client from rules that need no network up to real transfers over 127.0.0.1. The
 * first tests use a scripted fake and the time-out, header and URL functions; the later ones,
 * built only with HM_HAVE_HTTPLIB, send requests to a server in the same process. A transport
 * failure shows as received false with a text in error, while an HTTP error status still counts as
 * received. Each server listens on a port the system picks and runs on its own thread, which must
 * be joined before the test returns.
 */
#include "platform/sdk/HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#ifdef HM_HAVE_HTTPLIB
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#endif

namespace hm::sdk {
namespace {

using namespace std::chrono_literals;

TEST(FakeHttpClient, AnswersFromTheScriptAndRecordsRequests) {
    FakeHttpClient fake;
    // The script is a queue: the 200 answers the first Send, the resolve failure the second, and
    // the third Send finds nothing left.
    fake.Script(FakeHttpClient::Answer(200, "{\"time\": 1}"));
    fake.Script(FakeHttpClient::Failure("Could not resolve host"));
    const auto ok = fake.Send({.url = "https://example.invalid/time"});
    EXPECT_TRUE(ok.IsSuccess());
    EXPECT_EQ(ok.body, "{\"time\": 1}");
    const auto failed = fake.Send({.method = HttpMethod::Post, .url = "https://example.invalid/e", .body = "x"});
    EXPECT_FALSE(failed.received);
    EXPECT_EQ(failed.error, "Could not resolve host");
    const auto unscripted = fake.Send({.url = "https://example.invalid/"});
    // Running out of script gives an error reply instead of a crash, and the request is still
    // recorded, hence three requests below.
    EXPECT_EQ(unscripted.error, "No scripted response");
    ASSERT_EQ(fake.Requests().size(), 3u);
    // Index 1 is the POST that was answered with a failure, so a request is kept whatever its
    // reply was.
    EXPECT_EQ(fake.Requests()[1].body, "x");
    EXPECT_FALSE(FakeHttpClient::Answer(404, "").IsSuccess());
}

TEST(CurlHttpClient, EveryRequestHasABoundedTimeOut) {
    CurlHttpClient client({.defaultTimeout = 5s, .maxTimeout = 20s});
    EXPECT_EQ(client.EffectiveTimeout({}), 5s) << "no time-out means the default, never none";
    // A negative time-out is treated like an unset one and gives the default of 5 s; it is not
    // passed on or cut to zero.
    EXPECT_EQ(client.EffectiveTimeout({.timeout = -1ms}), 5s);
    EXPECT_EQ(client.EffectiveTimeout({.timeout = 300ms}), 300ms);
    // One hour is above the maximum, so it is cut to 20 s, while the 300 ms above lie under it and
    // pass unchanged.
    EXPECT_EQ(client.EffectiveTimeout({.timeout = 1h}), 20s);
}

TEST(CurlHttpClient, RefusesWhatItMustNotSendWithoutConnecting) {
    CurlHttpClient client;
    // libcurl can read file URLs itself, so the scheme has to be checked before the transfer
    // starts.
    const auto file = client.Send({.url = "file:///etc/passwd"});
    EXPECT_FALSE(file.received);
    EXPECT_NE(file.error.find("Only http and https"), std::string::npos);
    // The CR LF inside the value would end the X-Name line and put a second header, X-Evil, on the
    // wire. The error text matters here: a failed connection to port 1 would also leave received
    // false, but would not mention a malformed header.
    const auto injected = client.Send({.url = "http://127.0.0.1:1/", .headers = {{"X-Name", "a\r\nX-Evil: 1"}}});
    EXPECT_FALSE(injected.received);
    EXPECT_NE(injected.error.find("malformed header"), std::string::npos);
    // A header name ends at the first colon, so "Bad:Name" would be read as the field "Bad" with
    // the value "Name: v". A space is not allowed in a name either.
    EXPECT_FALSE(IsSafeHeader("Bad Name", "v"));
    EXPECT_FALSE(IsSafeHeader("Bad:Name", "v"));
    EXPECT_TRUE(IsSafeHeader("Content-Type", "application/json"));
}

TEST(HttpUrl, TheHostIsTheOneTheTransferWouldContact) {
    // One URL covers several rules: scheme and host come back in lower case, and the user info and
    // port are not part of the host.
    const auto parts = ParseHttpUrl("HTTPS://User:pw@Time.Example.ORG:8443/v3?x=1#frag");
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->scheme, "https");
    EXPECT_EQ(parts->host, "time.example.org");
    EXPECT_EQ(ParseHttpUrl("http://example.org#@127.0.0.1/")->host, "example.org");
    // The brackets stay in the host, which keeps the colons of the address apart from the one
    // before the port. IsLoopbackHost takes the same bracketed form.
    EXPECT_EQ(ParseHttpUrl("http://[::1]:8471/")->host, "[::1]");
    // Other schemes, a bare path, an empty text and a scheme with no host after it all give no
    // value.
    for (const char* url : {"ftp://127.0.0.1/", "file:///etc/passwd", "/v3", "", "http://"})
        EXPECT_FALSE(ParseHttpUrl(url).has_value()) << url;
    // The whole 127.x.x.x block is loopback, not just 127.0.0.1.
    for (const char* host : {"localhost", "127.0.0.1", "127.255.0.9", "[::1]"})
        EXPECT_TRUE(IsLoopbackHost(host)) << host;
    // The match must cover the whole host: "127.0.0.1.example.org" starts like a loopback address
    // but is an ordinary DNS name that can point anywhere.
    for (const char* host : {"128.0.0.1", "10.0.0.1", "127.0.0.1.example.org", "[::2]", "localhost.example.org", ""})
        EXPECT_FALSE(IsLoopbackHost(host)) << host;
}

#ifdef HM_HAVE_HTTPLIB
// A server on the loopback interface, for the duration of one test.
struct Loopback : ::testing::Test {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Declared before released, which is made from it, because members are initialized in
    // declaration order. The future is shared so that several stalled handlers can wait for the
    // same release.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();

    void SetUp() override {
        server.Get("/hello",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        // Token and body come back joined by a colon, so comparing one string proves that both
        // arrived. The 201 shows that the status is read from the reply rather than assumed to be
        // 200.
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.status = 201;
            res.set_content(req.get_header_value("X-Token") + ":" + req.body, "text/plain");
        });
        // 4096 bytes are four times the limit of 1024 that the test for oversized replies sets.
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'x'), "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        // Answers only when the test ends, so the client's time-out is what ends the request.
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            released.wait();
            res.set_content("late", "text/plain");
        });
        // Binding happens here rather than on the thread, so the port is known before any test
        // builds a URL from it.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::yield();  // the socket already listens; this waits for the accept loop
    }
    void TearDown() override {
        // The release has to come first. The listening thread ends only after its running handlers
        // have, so a handler still waiting in /stall would make the join below hang.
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
    // A reply over the limit is reported as a failure, not handed over cut off at 1024 bytes.
    EXPECT_FALSE(big.received);
    EXPECT_NE(big.error.find("larger than 1024 bytes"), std::string::npos) << big.error;

    // The handler waits until TearDown, so nothing but the 100 ms limit can end this request.
    const auto stalled = client.Send({.url = Url("/stall"), .timeout = 100ms});
    EXPECT_FALSE(stalled.received);
    EXPECT_NE(stalled.error.find("Timed out after 100 ms"), std::string::npos) << stalled.error;

    // A raised cancel flag ends the transfer without waiting for the time-out.
    const std::atomic<bool> cancel{true};
    // The flag is already raised when Send begins and is handed over as a pointer, so it must live
    // until Send returns. The 60 s time-out keeps a time-out from being mistaken for the cancel.
    const auto cancelled = client.Send({.url = Url("/stall"), .timeout = 60s, .cancel = &cancel});
    EXPECT_FALSE(cancelled.received);
    EXPECT_EQ(cancelled.error, "Cancelled");
}

// cpp-httplib drops the body of a GET, so a bare socket answers what it was sent.
TEST(CurlHttpClient, AGetWithABodySendsIt) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // sin_port is still zero, which lets the system choose a free port; getsockname then writes
    // the chosen one into address for the URL below.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::string received;
    // Only this thread touches received until the join, so the string needs no lock.
    std::thread peer([listener, &received] {
        const int connection = accept(listener, nullptr, nullptr);
        if (connection < 0) return;
        char buffer[4096];
        // The request line, the headers and the 7-byte body.
        while (received.find("\r\n\r\n") == std::string::npos || received.size() < received.find("\r\n\r\n") + 4 + 7) {
            // TCP may deliver the request in pieces of any size, so the loop looks for the end of
            // the headers again after each append. The 4 is the length of the blank-line marker.
            const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
            // Zero means the client closed the connection and a negative value is an error. The
            // loop ends in both cases, and the checks at the end show what was missing.
            if (n <= 0) break;
            received.append(buffer, static_cast<size_t>(n));
        }
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        send(connection, reply.data(), reply.size(), 0);
        close(connection);
    });
    CurlHttpClient client;
    const auto reply = client.Send({.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/q",
                                    .body = "{\"q\":1}",
                                    .timeout = 10s});
    // Joining before received is read makes all of the thread's writes visible here.
    peer.join();
    close(listener);
    EXPECT_EQ(reply.body, "ok") << reply.error;
    // rfind with position 0 can match only at the very start, so this is a prefix test. The method
    // matters because libcurl turns a request with post fields into a POST unless told otherwise.
    EXPECT_EQ(received.rfind("GET /q HTTP/1.1\r\n", 0), 0u) << received;
    EXPECT_EQ(received.substr(received.size() - 7), "{\"q\":1}");
}

// An https server whose certificate no authority signed: the transfer must refuse it.
TEST(CurlHttpClient, RefusesACertificateThatDoesNotCheckOut) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    ASSERT_NE(key, nullptr);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from now for 3600 seconds, so the dates give no reason to refuse the certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name and the key signs its own certificate, which makes it
    // self-signed.
    X509_set_issuer_name(cert.get(), name);
    // Signing comes last because the signature covers the fields set above. X509_sign returns the
    // signature's length, or zero on failure.
    ASSERT_GT(X509_sign(cert.get(), key.get(), EVP_sha256()), 0);

    httplib::SSLServer server(cert.get(), key.get());
    ASSERT_TRUE(server.is_valid());
    server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&server] { server.listen_after_bind(); });
    // Called straight after Send and before the checks, because destroying a thread that is still
    // joinable ends the whole process.
    const auto stop = [&] {
        server.stop();
        thread.join();
    };
    CurlHttpClient client;
    const auto reply = client.Send({.url = "https://127.0.0.1:" + std::to_string(port) + "/", .timeout = 10s});
    stop();
    EXPECT_FALSE(reply.received) << "a self-signed certificate was accepted";
    // The handshake fails before any request is sent, so the page content must not reach the
    // caller.
    EXPECT_TRUE(reply.body.empty());
    EXPECT_NE(reply.error.find("certificate"), std::string::npos) << reply.error;
}
#endif

}  // namespace
}  // namespace hm::sdk
