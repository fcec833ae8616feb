// hm_publisher_server: the publisher's web services on this device, for the desktop game run by
// hand. Serves device registration (POST /v3), UTC time (GET /) and currency rates
// (GET /dovik/v1/<CODE>) on the ports of assets/QuenmarkSDKConfig.json's hosts, prints every
// request, and runs until interrupted.
//
//   hm_publisher_server [--host 127.0.0.1] [--port N]... [--fault ROUTE=KIND[:COUNT]]...
//                       [--time-offset-ms MS] [--rate CODE=RATE]...
//
// ROUTE: registration, time, currency. KIND: 5xx, non-base64, non-json, empty-200, empty-qmdid,
// test-device, bad-time (time "NaN", a currency rate of 0), no-answer. Without COUNT the fault
// answers every request of the route, with it the next COUNT ones. A refused connection is the
// game with no server running.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/support/PublisherWebServer.h"

namespace {

using hm::test::PublisherWebServer;
using Route = PublisherWebServer::Route;
using Fault = PublisherWebServer::Fault;

// The handler does nothing but set this flag, since little else is allowed inside a signal
// handler; main reads it again each time pause() returns.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

// Ends the process with status 2, while a server that fails to start ends it with 1. Because it
// does not return, callers go straight on to use what they have just checked, as ParseFault does
// with its iterators.
[[noreturn]] void Usage(const std::string& problem) {
    std::cerr << "hm_publisher_server: " << problem << "\n"
              << "usage: hm_publisher_server [--host H] [--port N]... [--fault ROUTE=KIND[:COUNT]]...\n"
              << "                           [--time-offset-ms MS] [--rate CODE=RATE]...\n";
    std::exit(2);
}

const std::map<std::string, Route> kRoutes{
    {"registration", Route::Registration}, {"time", Route::Time}, {"currency", Route::Currency}};
const std::map<std::string, Fault> kFaults{{"5xx", Fault::ServerError},        {"non-base64", Fault::NonBase64},
                                           {"non-json", Fault::NonJson},       {"empty-200", Fault::Empty200},
                                           {"empty-qmdid", Fault::EmptyQmdid}, {"test-device", Fault::TestDevice},
                                           {"bad-time", Fault::BadTime},       {"no-answer", Fault::NoAnswer}};

struct FaultOption {
    Route route;
    Fault fault;
    int count;  // 0: every request
};

// Splits at the first '=' and then at the first ':' of what follows. "time=5xx:3" gives the route
// "time", then "5xx:3" with its colon at index 3, so a count of 3 and the kind "5xx".
FaultOption ParseFault(const std::string& text) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos) Usage("--fault needs ROUTE=KIND: " + text);
    const auto route = kRoutes.find(text.substr(0, equals));
    if (route == kRoutes.end()) Usage("unknown route in --fault " + text);
    std::string kind = text.substr(equals + 1);
    int count = 0;
    if (const size_t colon = kind.find(':'); colon != std::string::npos) {
        // atoi gives 0 for text without leading digits, so "5xx:" and "5xx:abc" are refused below.
        // A typed 0 is refused too, because 0 stands for every request and is reached only by
        // leaving COUNT out. The number is read before the resize cuts it off.
        count = std::atoi(kind.c_str() + colon + 1);
        if (count <= 0) Usage("the COUNT of --fault must be a positive number: " + text);
        kind.resize(colon);
    }
    const auto fault = kFaults.find(kind);
    if (fault == kFaults.end()) Usage("unknown fault kind in --fault " + text);
    return {route->second, fault->second, count};
}

// Keys and tokens are shown by their last characters only.
std::string Masked(const std::string& name, const std::string& value) {
    const bool secret = name == "x-api-key" || name == "X-Api-Key" || name == "Authorization";
    // A key of up to 8 characters shows none of them, since its last four would be half or more of
    // it; one of 12 characters shows as "****" and its last four.
    if (!secret || value.size() <= 8) return secret ? "****" : value;
    return "****" + value.substr(value.size() - 4);
}

void Print(const PublisherWebServer::Request& request) {
    std::string line = request.method + " " + request.path;
    for (const auto& [name, value] : request.headers)
        if (name != "Accept" && name != "Host" && name != "REMOTE_ADDR" && name != "REMOTE_PORT" &&
            name != "LOCAL_ADDR" && name != "LOCAL_PORT")
            line += "\n  " + name + ": " + Masked(name, value);
    const std::string record = request.DecodedRecord();
    if (!record.empty()) line += "\n  record: " + record;
    std::fprintf(stdout, "%s\n", line.c_str());
    // Flushed per request, so that a request shows at once even when stdout is a pipe or a file,
    // which is buffered in blocks.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    std::vector<int> ports;
    std::vector<FaultOption> faults;
    double offsetMs = 0;
    // Starts from the server's own default rates, so --rate replaces or adds one code and leaves
    // the others as they are.
    std::map<std::string, double> rates = PublisherWebServer::Options{}.rates;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read the
        // value as an option. Each call consumes one argument, so a branch calls it once.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--host") {
            host = value();
        } else if (arg == "--port") {
            const int port = std::atoi(value().c_str());
            if (port <= 0 || port > 65535) Usage("--port needs a port number");
            ports.push_back(port);
        } else if (arg == "--fault") {
            faults.push_back(ParseFault(value()));
        } else if (arg == "--time-offset-ms") {
            offsetMs = std::atof(value().c_str());
        } else if (arg == "--rate") {
            const std::string rate = value();
            const size_t equals = rate.find('=');
            if (equals == std::string::npos) Usage("--rate needs CODE=RATE");
            // "EUR=0.9" sets rates["EUR"] to 0.9. A code given twice keeps its last rate, and text
            // that is not a number becomes 0.
            rates[rate.substr(0, equals)] = std::atof(rate.c_str() + equals + 1);
        } else if (arg == "--help" || arg == "-h") {
            Usage("the publisher's web services on this device");
        } else {
            Usage("unknown option " + arg);
        }
    }
    // A single --port replaces the whole list: the defaults apply only when no port was given.
    if (ports.empty()) ports = {8471, 8472, 8473};  // the hosts of assets/QuenmarkSDKConfig.json

    // Owns the servers until main returns; leaving early by an exception's path destroys the ones
    // already started.
    std::vector<std::unique_ptr<PublisherWebServer>> servers;
    try {
        for (int port : ports) {
            PublisherWebServer::Options options;
            options.host = host;
            options.port = port;
            options.rates = rates;
            // The clock is read on each call, so served time keeps running with a fixed shift: an
            // offset of 60000 is one minute ahead. The offset is captured by value, as the
            // function goes into the server with the options.
            options.nowMs = [offsetMs] {
                return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
                           .count() +
                       offsetMs;
            };
            options.onRequest = Print;
            auto server = std::make_unique<PublisherWebServer>(std::move(options));
            // Faults are set on each server separately. With three ports, "time=5xx:2" scripts two
            // replies on every one of them, six in all, and requests to one port do not use up
            // another's.
            for (const FaultOption& fault : faults) {
                const PublisherWebServer::Reply reply = PublisherWebServer::FaultReply(fault.route, fault.fault);
                if (fault.count == 0)
                    server->SetDefault(fault.route, reply);
                else
                    for (int n = 0; n < fault.count; ++n) server->Script(fault.route, reply);
            }
            std::fprintf(stdout, "serving %s\n", server->Url().c_str());
            servers.push_back(std::move(server));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "hm_publisher_server: %s\n", error.what());
        return 1;
    }
    std::fflush(stdout);
    // Installed once the servers are up; until then an interrupt has its default effect and ends
    // the process.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!stopRequested) pause();
    // Leaving through main, not from the handler, lets the servers be destroyed in ordinary code.
    return 0;
}
