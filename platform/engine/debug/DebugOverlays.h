#pragma once
// Two development overlays, each a component on a scene object; the desktop backend draws every
// live one as a small window above the game (DebugConsoleWindow.h), a headless run draws none.
//
// - `FpsOverlay`, the performance overlay: frames per second and the mean frame time over the
//   last half second of real time. `Toggle` shows or hides it (it is the component's enabled
//   state, so a hidden overlay measures nothing).
// - `EcsDebuggerOverlay`, the entity-component-system debugger: every world with its live
//   entities and its systems, group by group in the order they run.
//
//   {"type": "FpsOverlay", "enabled": false}      // in a scene; hidden until toggled
//   object.AddComponent<EcsDebuggerOverlay>();
//
// `Live()` lists the overlays enabled on active objects, oldest first. Main thread only.

#include <string>
#include <vector>

#include "platform/engine/scene/Component.h"

namespace hm::engine {

class FpsOverlay final : public Component {
public:
    static constexpr const char* kTypeName = "FpsOverlay";
    static constexpr float kSampleSeconds = 0.5f;  // real time over which a reading is averaged

    void Toggle() { SetEnabled(!Enabled()); }
    // The last reading; 0 before the first half second.
    float FramesPerSecond() const { return fps_; }
    float MeanFrameMilliseconds() const { return fps_ > 0.0f ? 1000.0f / fps_ : 0.0f; }
    // One frame of `unscaledSeconds` (the engine calls it from Update).
    void AddFrame(float unscaledSeconds);

    static const std::vector<FpsOverlay*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float fps_ = 0.0f;
    float sampleSeconds_ = 0.0f;
    int sampleFrames_ = 0;
};

class EcsDebuggerOverlay final : public Component {
public:
    static constexpr const char* kTypeName = "EcsDebuggerOverlay";

    struct WorldReport {
        size_t entities = 0;
        struct Group {
            int order = 0;
            std::vector<std::string> systems;  // type names, in the order added
        };
        std::vector<Group> groups;  // in the order they run
    };
    // What the window shows: every live world, in creation order.
    static std::vector<WorldReport> Report();

    static const std::vector<EcsDebuggerOverlay*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace hm::engine
