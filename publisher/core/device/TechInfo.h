#pragma once
// A frame-rate and memory probe. Nothing in the game switches it on; a debug overlay may.
//
//   TechInfo::SetMeasureFps(true);       // makes the probe object "TechInfo" once
//   TechInfo::AverageFps();              // frames per real second over the last measurement
//
// While measuring, every `AverageFpsFrameLength` seconds of real time (kept within 0.2 to 10, 1
// at first) the probe sets `AverageFps` to the frames since its last measurement divided by the
// real seconds since then. Switching measuring off pauses it; destroying the probe sets
// `AverageFps` to 0 and ends it. Memory figures are megabytes; the graphics memory is 0 where
// the engine does not report it (the desktop's OpenGL does not). Main thread only.

#include "platform/engine/scene/Component.h"

namespace Quenmark {

class TechInfo final : public hm::engine::Component {
public:
    static constexpr const char* kSceneObjectName = "TechInfo";
    static constexpr float kMinFrameLength = 0.2f;   // seconds
    static constexpr float kMaxFrameLength = 10.0f;  // seconds

    // Heap bytes in use, in megabytes.
    static int UsedMemory();
    static int SystemMemorySize();
    static int GraphicsMemorySize() { return 0; }
    static float AverageFps();
    static bool MeasureFps();
    static void SetMeasureFps(bool measure);
    static float AverageFpsFrameLength();
    static void SetAverageFpsFrameLength(float seconds);

    static void ResetForTests();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Quenmark
