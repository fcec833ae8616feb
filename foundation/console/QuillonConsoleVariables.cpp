/*
 * Creates two console variables and attaches a change callback to each, one driving the engine's
 * time scale and the other the debugger overlay. The connections live in function-local statics,
 * so the callbacks stay attached after Setup returns. Both callbacks look up the current engine
 * when a change arrives instead of capturing it, so Setup does not need an engine to exist yet.
 */
#include "foundation/console/QuillonConsoleVariables.h"

#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/DebugConsole.h"
#include "platform/engine/Engine.h"
#include "platform/engine/debug/DebugOverlays.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::Scripts::Console {
namespace {

using hm::core::DebugConsole;

// The variables are static for the run; so are their bindings.
hm::core::Connection& TimeScaleBinding() {
    // One slot per variable: running Setup again assigns over the earlier connection instead of
    // collecting a second one.
    static hm::core::Connection binding;
    return binding;
}

hm::core::Connection& DebuggerBinding() {
    static hm::core::Connection binding;
    return binding;
}

void ShowDebugger(bool show) {
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    if (engine == nullptr) return;
    hm::engine::SceneManager& scenes = engine->Scenes();
    // A copy: destroying an object takes its overlay off the list.
    const std::vector<hm::engine::EcsDebuggerOverlay*> live = hm::engine::EcsDebuggerOverlay::Live();
    // Existing overlays go first even when showing, so switching on never adds a second overlay
    // beside an old one. The whole scene object is destroyed, along with its other components.
    for (hm::engine::EcsDebuggerOverlay* overlay : live) scenes.Destroy(overlay->GetSceneObject());
    if (!show) return;
    hm::engine::SceneObject& object = scenes.CreateObject(QuillonSkerrowDebugger::kObjectName);
    object.AddComponent<hm::engine::EcsDebuggerOverlay>();
    scenes.DontDestroyOnLoad(object);
}

}  // namespace

void QuillonTimeScale::Setup() {
    TimeScaleBinding() = DebugConsole::FloatVariable(kVariableName, kDefault).OnChanged([](const float& scale) {
        if (hm::engine::Engine* engine = hm::engine::Engine::Current()) engine->GetTime().SetTimeScale(scale);
    });
}

void QuillonSkerrowDebugger::Setup() {
    DebuggerBinding() = DebugConsole::BoolVariable(kVariableName, false).OnChanged([](const bool& show) { ShowDebugger(show); });
}

}  // namespace BWK::Hollowmere::Scripts::Console
