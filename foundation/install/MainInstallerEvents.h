#pragma once
// The scene object through which the installer hears of application pause and quit: created by
// the installer while an engine runs, it survives scene loads and calls `OnPaused` and `OnQuit`
// (each only when set) when the engine's application reports them.

#include <functional>

#include "platform/core/Connection.h"
#include "platform/engine/scene/Component.h"

namespace Velloran::Install {

class MainInstallerEvents final : public hm::engine::Component {
public:
    static constexpr const char* kObjectName = "MainInstallerEvents";

    // A new scene object "MainInstallerEvents" with the component, kept across scene loads.
    static MainInstallerEvents& Create();

    std::function<void(bool paused)> OnPaused;
    std::function<void()> OnQuit;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    hm::core::Connection paused_;
    hm::core::Connection quitting_;
};

}  // namespace Velloran::Install
