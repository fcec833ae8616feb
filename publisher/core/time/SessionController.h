#pragma once
// Play sessions: one starts with the app and again when the player comes back after more than
// three minutes away. Reports SessionStart, FocusOut and FocusIn on the bus.
//
// A scene component on the persistent scene object "SessionController", made by the kit's start
// (SceneBehaviourExtension::GetSceneBehaviour). At its start: a new 32-hex-digit session id, one
// more `UserTotalSessions`, SessionStart. Focus lost: the time is kept (TimeKeeper::Local) and
// FocusOut tracked. Focus back: nothing when no loss was seen (as at launch); otherwise, after
// more than SessionTimeout away (or a clock that went back) a new session starts as above,
// else FocusIn is tracked. It follows the engine's application focus. Main thread only.

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Connection.h"
#include "platform/engine/scene/Component.h"
#include "platform/reactive/Lifetime.h"
#include "platform/tasks/Task.h"

namespace Quenmark {

class SessionController final : public hm::engine::Component {
public:
    static constexpr double SessionTimeout = 180000;  // milliseconds
    static constexpr int HeartbeatInterval = 30;      // seconds of real time

    const std::string& SessionId() const { return sessionId_; }
    void OnApplicationFocus(bool hasFocus);
    // Tracks Heartbeat every HeartbeatInterval until `lifetime` ends; nothing starts it today.
    hm::tasks::Task<> Heartbeat(hm::reactive::Lifetime lifetime);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartSession();

    std::string sessionId_;
    double focusOutTime_ = std::numeric_limits<double>::quiet_NaN();  // milliseconds; NaN when not away
    hm::core::Connection focus_;
};

}  // namespace Quenmark
