#pragma once
// The device's vibrator. On a phone it is the platform's vibrator service; this desktop build has
// none, so the stand-in device logs each vibration ("[Vibrator] vibrate 20 ms") instead. A test
// installs a device of its own to see the requests.
//
// Both operations do nothing while vibration is off (SoundManager::IsVibration(), off without a
// sound manager); the vibrator is initialized once per run, on the first vibration asked for
// while vibration is on. An error of the device is logged and swallowed. Main thread only.

namespace BWK::Hollowmere::Scripts {

class Vibrator {
public:
    // Where vibrations end up.
    class Device {
    public:
        virtual ~Device() = default;
        // Throws on a device failure (logged by the vibrator).
        virtual void Initialize() = 0;
        virtual void Vibrate(int milliseconds) = 0;
    };

    static void VibrateTap(int milliseconds);
    static void VibrateExplosion(int milliseconds);
    // Once per run; a failure is logged and not tried again.
    static void Initialize();
    // The game is built for a phone; the desktop runs it with the stand-in device.
    static bool IsAndroid() { return true; }
    static bool Initialized();

    // Null: the logging stand-in. Not owned; must outlive its use.
    static void SetDevice(Device* device);
    static void ResetForTests();

private:
    static void Vibrate(int milliseconds);
};

}  // namespace BWK::Hollowmere::Scripts
