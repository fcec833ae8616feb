/*
 * Measures the frame rate with one scene component and reads heap and physical memory sizes from
 * the C library. The static functions and the component share a single state record, so settings
 * made before the component exists are already in place when it starts. The first switch-on makes
 * the component, Start records the frame count and time to measure from, and Update then closes
 * one measurement after another.
 */
#include "publisher/core/device/TechInfo.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/scene/Ref.h"

namespace Quenmark {
namespace {

constexpr double kBytesPerMegabyte = 1048576.0;
// Keeps the divisor above zero when no real time has passed between two readings.
constexpr double kNoDivisionByZero = 0.00001;  // seconds added to the measured span

struct TechState {
    float averageFps = 0.0f;
    float fpsFrameLength = 1.0f;  // seconds
    long long previousFrameCount = -1;
    double previousFrameTime = -1.0;  // real seconds since start-up
    bool shouldMeasureFps = false;
    hm::engine::Ref<TechInfo> instance;
    bool made = false;
    bool cancelled = false;
    double delayStart = -1.0;  // real seconds when the current wait began; < 0 while not waiting
};

TechState& State() {
    // Made at the first call and shared by the static functions and the component.
    static TechState state;
    return state;
}

hm::engine::Time& EngineTime() { return hm::engine::Engine::Instance().GetTime(); }

}  // namespace

int TechInfo::UsedMemory() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int>(static_cast<double>(info.uordblks) / kBytesPerMegabyte);
}

int TechInfo::SystemMemorySize() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 when a value is unavailable, so an unknown size is reported as 0.
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<int>(static_cast<double>(pages) * static_cast<double>(pageSize) / kBytesPerMegabyte);
}

float TechInfo::AverageFps() { return State().averageFps; }
bool TechInfo::MeasureFps() { return State().shouldMeasureFps; }
float TechInfo::AverageFpsFrameLength() { return State().fpsFrameLength; }

void TechInfo::SetAverageFpsFrameLength(float seconds) {
    // std::clamp would pass a NaN through, and the wait in Update would then count as over on
    // every frame.
    if (std::isnan(seconds)) return;
    State().fpsFrameLength = std::clamp(seconds, kMinFrameLength, kMaxFrameLength);
}

void TechInfo::SetMeasureFps(bool measure) {
    TechState& state = State();
    state.shouldMeasureFps = measure;
    // The made flag stays set after the probe is destroyed, so switching on again creates no
    // second one until ResetForTests.
    if (!measure || state.made) return;
    state.made = true;
    state.cancelled = false;
    hm::engine::SceneManager& scenes = hm::engine::Engine::Instance().Scenes();
    hm::engine::SceneObject& object = scenes.CreateObject(kSceneObjectName);
    state.instance = &object.AddComponent<TechInfo>();
    scenes.DontDestroyOnLoad(object);
}

void TechInfo::Start() {
    State().previousFrameCount = EngineTime().FrameCount();
    State().previousFrameTime = EngineTime().UnscaledTime();
}

void TechInfo::Update() {
    TechState& state = State();
    if (state.cancelled || state.instance.Get() != this) return;
    const double now = EngineTime().UnscaledTime();
    // The switch is read only between waits: a wait already begun still ends with a result after
    // switching off. The first result after a pause covers the pause too, because the previous
    // count and time are kept.
    if (state.delayStart < 0) {
        if (!state.shouldMeasureFps) return;
        state.delayStart = now;
    }
    if (now - state.delayStart < state.fpsFrameLength) return;
    const long long frames = EngineTime().FrameCount();
    // From frame 100 at 10.0 s to frame 160 at 11.0 s this gives 60 / 1.00001, just under 60.
    state.averageFps = static_cast<float>(static_cast<double>(frames - state.previousFrameCount) /
                                          (now - state.previousFrameTime + kNoDivisionByZero));
    state.previousFrameCount = frames;
    state.previousFrameTime = now;
    state.delayStart = -1.0;
}

void TechInfo::OnDestroy() {
    if (State().instance.Get() != this) return;
    State().averageFps = 0.0f;
    State().cancelled = true;
}

void TechInfo::ResetForTests() { State() = TechState{}; }

}  // namespace Quenmark
