#include "battle/field/sound/Vibrator.h"

#include <exception>
#include <string>

#include "battle/field/sound/SoundManager.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::Scripts {
namespace {

constexpr const char* kTag = "Vibrator";

class LoggingDevice final : public Vibrator::Device {
public:
    void Initialize() override { hm::core::Log::Info(kTag, "no vibrator on this device: vibrations are logged"); }
    void Vibrate(int milliseconds) override {
        hm::core::Log::Info(kTag, "vibrate " + std::to_string(milliseconds) + " ms");
    }
};

struct State {
    LoggingDevice logging;
    Vibrator::Device* device = nullptr;
    bool initialized = false;
    bool tried = false;
};

// Built on first use, so it does not depend on the order in which static objects of other files
// are set up.
State& Current() {
    static State state;
    return state;
}

Vibrator::Device& DeviceInUse() {
    State& state = Current();
    return state.device ? *state.device : state.logging;
}

bool VibrationOn() {
    const SoundManager* manager = SoundManager::Instance();
    return manager != nullptr && manager->IsVibration();
}

}  // namespace

void Vibrator::VibrateTap(int milliseconds) { Vibrate(milliseconds); }

// Whether an explosion shakes the phone is ours to choose: it does, for the time asked.
void Vibrator::VibrateExplosion(int milliseconds) { Vibrate(milliseconds); }

void Vibrator::Vibrate(int milliseconds) {
    if (!VibrationOn()) return;
    Initialize();
    if (!Current().initialized) return;
    try {
        DeviceInUse().Vibrate(milliseconds);
    } catch (const std::exception& error) {
        hm::core::Log::Exception(error);
    }
}

void Vibrator::Initialize() {
    State& state = Current();
    if (state.tried) return;
    // Set before the device is called, so a throwing Initialize still counts as the one try;
    // initialized is set only after it returns.
    state.tried = true;
    try {
        DeviceInUse().Initialize();
        state.initialized = true;
    } catch (const std::exception& error) {
        hm::core::Log::Exception(error);
    }
}

bool Vibrator::Initialized() { return Current().initialized; }

// Leaves both flags alone: a device gets its Initialize call only if it is set before the first
// try or after ResetForTests, which also clears the device.
void Vibrator::SetDevice(Device* device) { Current().device = device; }

void Vibrator::ResetForTests() {
    State& state = Current();
    state.device = nullptr;
    state.initialized = false;
    state.tried = false;
}

}  // namespace BWK::Hollowmere::Scripts
