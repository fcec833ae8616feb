#pragma once
// The publisher kit in a running headless engine, talking to our web services on loopback.
//
// Each frame lasts kFrame seconds and then moves the real clock (which the retry delays follow)
// and the device's date clock by as much. The time service answers from the same clock, plus
// `serverAheadMs`. `RunUntil` steps frames; whenever a request is on the wire it
// first waits for its reply, at most kReplyWait, so no frame passes a reply by. Hosts, API key
// and currency key of the configuration point at `server`.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/engine/FrameLoop.h"
#include "platform/sdk/NativeDevice.h"
#include "platform/tasks/Scheduler.h"
#include "publisher/core/PublisherLoadHooks.h"
#include "publisher/core/config/Config.h"
#include "publisher/core/native/MainThreadDispatcher.h"
#include "publisher/core/native/NativeUtils.h"
#include "publisher/core/web/RESTRequest.h"
#include "tests/publisher/PublisherFixture.h"
#include "tests/support/PublisherWebServer.h"

namespace Quenmark::test {

using hm::test::PublisherWebServer;
using Route = hm::test::PublisherWebServer::Route;
using Fault = hm::test::PublisherWebServer::Fault;
using Reply = hm::test::PublisherWebServer::Reply;

class PublisherWebFixture : public PublisherFixture {
protected:
    static constexpr double kFrame = 0.25;  // seconds per frame
    // Longer than a request's own time-out (RESTRequest::kTimeout): on a loaded machine a slow
    // reply then ends as the client's time-out, which the tests expect to count, not as a wait
    // given up here with the reply still to come.
    static constexpr std::chrono::seconds kReplyWait{30};
    static constexpr const char* kApiKey = "test-api-key-0001";
    static constexpr const char* kDovikKey = "test-dovik-key-0002";
    // 2024-03-11 12:00:00 UTC.
    static constexpr long long kStartSeconds = 1710158400;

    PublisherWebFixture() {
        Config::SetInstanceForTests(TestConfig(server.Url()));
        NativeUtils::SetDevice(&device);
    }
    ~PublisherWebFixture() override {
        RESTRequest::ResetForTests();
        tasks_.Reset();
        NativeUtils::SetDevice(nullptr);
    }

    hm::test::PublisherWebServer::Options ServerOptions() {
        hm::test::PublisherWebServer::Options options;
        options.nowMs = [this] {
            const auto since = clock.UtcNow().time_since_epoch();
            return std::chrono::duration<double, std::milli>(since).count() + serverAheadMs.load();
        };
        return options;
    }

    static std::unique_ptr<Config> TestConfig(const std::string& url) {
        auto config = std::make_unique<Config>();
        config->serialisedData = {
            {{}, {{ConfigKeys::QmApiKey, kApiKey}, {"qmGameName", "Hollowmere"}, {"qmGameId", "hm-test"}}},
            {{ConfigKeys::Hosts},
             {{ConfigKeys::RegistrationHost, url}, {ConfigKeys::TimeHost, url}, {ConfigKeys::CurrencyHost, url}}},
            {{"other", "dovik"}, {{"api_key", kDovikKey}}},
        };
        return config;
    }

    // A running engine whose first scene has loaded, with `hooks` as its load-time hooks (the
    // dispatcher's set-up always among them).
    void Start(std::vector<PublisherLoadHook> hooks = {}) {
        hm::engine::EngineOptions options;
        options.assetsDir = HM_ASSETS_DIR;
        options.application.persistentDataPath = dataDir.Path();
        engine = std::make_unique<hm::engine::Engine>(std::move(options),
                                                      std::make_unique<hm::engine::HeadlessBackend>(kFrame));
        hm::engine::Time& time = engine->GetTime();
        tasks_ = engine->Loop().AddHook(hm::engine::FramePhase::Update, 100, "tasks", [&time] {
            hm::tasks::Scheduler::Update({time.FrameCount(), time.DeltaTime(), time.UnscaledDeltaTime(),
                                          time.TimeSinceStart(), time.UnscaledTime()});
        });
        hooks.push_back({hm::engine::LoadHookPhase::AfterFirstScene, "MainThreadDispatcher.Setup",
                         [] { MainThreadDispatcher::Setup(); }});
        for (const PublisherLoadHook& hook : hooks) engine->StartUpHooks().Add(hook.phase, hook.name, hook.run);
        engine->Scenes().LoadSceneAsync("Empty");
        Frame();
    }

    // Every hook of the kit.
    void StartKit() { Start(PublisherLoadHooks()); }

    void GiveConsents(bool age13OrAbove = true) {
        SDK::DataConsent().SetValue(true);
        SDK::AdTargetingConsent().SetValue(false);
        SDK::Age13OrAboveConsent().SetValue(age13OrAbove);
    }

    void Frame() {
        engine->RunFrame();
        clock.Advance(kFrame);
    }

    // Frames until `done`, at most `limit`; false when it never came.
    bool RunUntil(const std::function<bool()>& done, int limit = 400) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            WaitForReplies();
            Frame();
        }
        return done();
    }

    // Runs `frames` frames, waiting for replies before each.
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            WaitForReplies();
            Frame();
        }
    }

    void WaitForReplies() {
        if (RESTRequest::InFlight() > 0) {
            ASSERT_TRUE(RESTRequest::WaitForRepliesForTests(kReplyWait)) << "no reply came";
        }
    }

    // The real clock, in seconds.
    double Now() const { return clock.Seconds(); }

    hm::core::ManualClock clock{0.0, hm::core::FromUnixSeconds(kStartSeconds)};
    // Read by the server's thread while the test waits for a reply; written between frames.
    std::atomic<double> serverAheadMs{0};
    hm::test::PublisherWebServer server{ServerOptions()};
    hm::sdk::FakeNativeDevice device;
    hm::core::ScopedLogCapture log;

private:
    // The real and date clocks are the manual one while the test runs.
    struct ClockScope {
        explicit ClockScope(hm::core::ManualClock& clock) {
            hm::core::Clocks::SetReal(&clock);
            hm::core::Clocks::SetDate(&clock);
        }
        ~ClockScope() {
            hm::core::Clocks::SetReal(nullptr);
            hm::core::Clocks::SetDate(nullptr);
        }
    } clockScope_{clock};
    hm::core::Connection tasks_;
};

}  // namespace Quenmark::test
