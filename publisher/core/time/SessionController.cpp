/*
 * Turns the engine's focus changes into tracked session events. The time of the last focus loss
 * links two calls: losing focus sets it, and regaining focus consumes it and chooses between a new
 * session and FocusIn.
 */
#include "publisher/core/time/SessionController.h"

#include "platform/core/Guid.h"
#include "platform/engine/Engine.h"
#include "publisher/SDK.h"
#include "publisher/core/device/DeviceInfo.h"
#include "publisher/core/events/SdkEvents.h"
#include "publisher/core/properties/Properties.h"
#include "publisher/core/time/RealTimeDelay.h"
#include "publisher/core/time/TimeKeeper.h"

namespace Quenmark {

void SessionController::Awake() {
    focus_ = hm::engine::Engine::Instance().GetApplication().FocusChanged.Connect(
        [this](bool hasFocus) { OnApplicationFocus(hasFocus); });
}

void SessionController::Start() { StartSession(); }

// The handler captures a bare `this`, so it must be disconnected before the component goes away.
void SessionController::OnDestroy() { focus_.Reset(); }

void SessionController::StartSession() {
    std::string id = hm::core::NewGuid();
    std::erase(id, '-');
    sessionId_ = std::move(id);
    Properties& props = SDK::Properties();
    props.SetUserTotalSessions(props.UserTotalSessions() + 1);
    SDK::Track(std::make_shared<SessionStart>(DeviceInfo::InstallId()));
}

void SessionController::OnApplicationFocus(bool hasFocus) {
    const double now = TimeKeeper::Local();
    if (!hasFocus) {
        focusOutTime_ = now;
        SDK::Track(std::make_shared<FocusOut>());
        return;
    }
    // Without this exit the difference would be NaN, fail both comparisons below and track a
    // FocusIn at launch.
    if (std::isnan(focusOutTime_)) return;
    const double away = now - focusOutTime_;
    focusOutTime_ = std::numeric_limits<double>::quiet_NaN();
    // Exactly 180000 ms away still counts as the same session; 180001 starts a new one.
    if (away > SessionTimeout || away < 0)
        StartSession();
    else
        SDK::Track(std::make_shared<FocusIn>());
}

hm::tasks::Task<> SessionController::Heartbeat(hm::reactive::Lifetime lifetime) {
    for (;;) {
        // The wait comes first, so the first Heartbeat follows after 30 * 1000 = 30000 ms.
        co_await DelayRealMilliseconds(HeartbeatInterval * 1000.0, lifetime);
        SDK::Track(std::make_shared<Quenmark::Heartbeat>());
    }
}

}  // namespace Quenmark
