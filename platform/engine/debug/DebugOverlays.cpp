/*
 * Measures the frame rate, reports on the ECS worlds and keeps a list of enabled overlays per
 * type. OnEnable adds an overlay to its list, OnDisable takes it out through Forget, and Live
 * hands out that same list. The lists hold plain pointers, so an overlay must be disabled before
 * it is destroyed.
 */
#include "platform/engine/debug/DebugOverlays.h"

#include <algorithm>

#include "platform/ecs/Runner.h"
#include "platform/ecs/SystemsGroup.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"

namespace hm::engine {
namespace {

template <class T>
std::vector<T*>& LiveList() {
    static std::vector<T*> live;
    return live;
}

template <class T>
void Forget(T* overlay) {
    auto& live = LiveList<T>();
    live.erase(std::remove(live.begin(), live.end(), overlay), live.end());
}

}  // namespace

// ---- FpsOverlay ----

void FpsOverlay::AddFrame(float unscaledSeconds) {
    sampleSeconds_ += unscaledSeconds;
    ++sampleFrames_;
    if (sampleSeconds_ < kSampleSeconds) return;
    // Averages over the whole sample: 30 frames in 0.5 seconds would give 60. Between samples fps_
    // keeps its last value.
    fps_ = static_cast<float>(sampleFrames_) / sampleSeconds_;
    sampleSeconds_ = 0.0f;
    sampleFrames_ = 0;
}

const std::vector<FpsOverlay*>& FpsOverlay::Live() { return LiveList<FpsOverlay>(); }

void FpsOverlay::OnEnable() {
    // Starts a new sample, so frames from before the overlay was disabled are not mixed in; the
    // rate reads 0 until that sample is full.
    fps_ = 0.0f;
    sampleSeconds_ = 0.0f;
    sampleFrames_ = 0;
    LiveList<FpsOverlay>().push_back(this);
}

void FpsOverlay::OnDisable() { Forget(this); }

void FpsOverlay::Update() {
    if (Engine* engine = Engine::Current()) AddFrame(engine->GetTime().UnscaledDeltaTime());
}

// ---- EcsDebuggerOverlay ----

std::vector<EcsDebuggerOverlay::WorldReport> EcsDebuggerOverlay::Report() {
    std::vector<WorldReport> report;
    for (const ecs::World* world : ecs::Runner::Worlds()) {
        // The reference stays valid because nothing else is added to report until this entry is
        // filled.
        WorldReport& entry = report.emplace_back();
        entry.entities = world->EntityCount();
        for (const ecs::SystemsGroup* group : world->SystemsGroups())
            entry.groups.push_back({.order = group->Order(), .systems = group->ItemNames()});
    }
    return report;
}

const std::vector<EcsDebuggerOverlay*>& EcsDebuggerOverlay::Live() { return LiveList<EcsDebuggerOverlay>(); }

void EcsDebuggerOverlay::OnEnable() { LiveList<EcsDebuggerOverlay>().push_back(this); }

void EcsDebuggerOverlay::OnDisable() { Forget(this); }

}  // namespace hm::engine
